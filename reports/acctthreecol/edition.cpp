/*
 * Holds each edition's settings for the three-column ledger and makes its four query texts from a
 * single SQL file. A LedgerQuery value works as two bits, chart and posting status, which
 * ChooseLedgerQuery combines and IsJJ and IsUnposted take apart. LedgerQueryText uses them to fill
 * the file's placeholders.
 */
#include "reports/acctthreecol/edition.h"

#include <stdexcept>

#include "acctthreecol_sql.h"
#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"

namespace acctthreecol {
namespace {

Edition MakeN() {
  Edition e;
  e.edition = frame::Edition::N;
  e.years = frame::YearRange(2015, 2025);
  e.default_year = "2015";
  e.codes_editable = true;
  e.sql = {14, frame::Parity::EvenOr9, 4};
  e.page_no_text = "[Page#]/[TotalPages#]";
  return e;
}

Edition MakeJ() {
  Edition e;
  e.edition = frame::Edition::J;
  e.years = frame::YearRange(2005, 2014);
  e.default_year = "2006";
  e.sql = {13, frame::Parity::None, 3};
  e.page_no_text = "[Page#]/[TotalPages#]";
  return e;
}

Edition MakePlain() {
  Edition e;
  e.edition = frame::Edition::Plain;
  e.years = frame::YearRange(2005, 2020);
  e.default_year = "2006";
  e.default_year_chosen = true;
  e.sql = {13, frame::Parity::None, 3};
  e.page_no_text = "第[Page#]页  共[TotalPages#]页";
  return e;
}

std::string FileText(std::string_view name) {
  std::string_view text = acctthreecol_sql(name);
  // An empty text counts as missing, so a wrong name fails here and not as an empty statement at
  // the database.
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  // Built once at the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const Edition n = MakeN(), j = MakeJ(), plain = MakePlain();
  switch (edition) {
    case frame::Edition::N: return n;
    case frame::Edition::J: return j;
    case frame::Edition::Plain: return plain;
  }
  return plain;
}

std::string_view QueryName(LedgerQuery q) {
  switch (q) {
    case LedgerQuery::AcctBooks: return "AcctBooks";
    case LedgerQuery::AcctBooksU: return "AcctBooksU";
    case LedgerQuery::AcctBooksJJ: return "AcctBooksJJ";
    case LedgerQuery::AcctBooksJJU: return "AcctBooksJJU";
  }
  return {};
}

LedgerQuery ChooseLedgerQuery(bool jj_chart, bool unposted) {
  // The JJ chart with unposted lines gives 2 + 1 = 3, AcctBooksJJU; the enum's order must keep to
  // these values.
  return static_cast<LedgerQuery>((jj_chart ? 2 : 0) + (unposted ? 1 : 0));
}

bool IsJJ(LedgerQuery q) { return (static_cast<int>(q) & 2) != 0; }
bool IsUnposted(LedgerQuery q) { return (static_cast<int>(q) & 1) != 0; }

bool IsJJChart(std::string_view coa_name) {
  return coa_name.find("JJCOA") != std::string_view::npos;
}

std::string LedgerQueryText(const Edition& e, LedgerQuery q) {
  const bool jj = IsJJ(q), unposted = IsUnposted(q);
  // The "JJCOA" chart's texts are the same in every edition: cut 13, no parity rule.
  const frame::SqlConstants c = jj ? frame::SqlConstants{13, frame::Parity::None, 3} : e.sql;
  frame::SqlBlockMap m = frame::SqlBlocks(c);
  m["AB_PROJ_CC"] = jj ? "CC.SEGMENT2" : "CC.SEGMENT5";
  m["AB_STATUS"] = unposted ? "A" : "P";
  // Blanks the posted-only condition so that unposted lines come through.
  if (unposted) m["POSTED_L"] = "";
  const std::string ap_parity =
      frame::ParityCondition(c.parity, "SUBSTR(V.FLEX_VALUE, 1, " + std::to_string(c.cut) + ")");
  // "AND" is added only when there is a rule, since an empty one would leave it dangling in the
  // SQL.
  m["AB_PARITY_AP"] = ap_parity.empty() ? "" : "AND " + ap_parity;
  return data::ExpandSql(FileText("AcctBooks.sql"), m);
}

}  // namespace acctthreecol
