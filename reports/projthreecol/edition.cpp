/*
 * Holds the per-edition settings and turns a ledger request into its SQL text. A LedgerQuery value
 * doubles as two bits, 2 for the "JJCOA" chart and 1 for unposted lines: ChooseLedgerQuery
 * composes it, IsJJ and IsUnposted take it apart, and LedgerQueryText uses both to fill the
 * placeholders of one shared text.
 */
#include "reports/projthreecol/edition.h"

#include <stdexcept>

#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"
#include "projthreecol_sql.h"

namespace projthreecol {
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
  e.sql = {13, frame::Parity::Odd, 3};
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

}  // namespace

// The table entries are function statics, built on the first call and alive until exit, so callers
// may keep the reference. A value outside the enum falls back to plain.
const Edition& EditionOf(frame::Edition edition) {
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
    case LedgerQuery::AcctBooksUJJ: return "AcctBooksUJJ";
  }
  return {};
}

// "SEGMENT2" with unposted lines gives 2 + 1 = 3, AcctBooksUJJ. The enum's order must keep
// matching this sum.
LedgerQuery ChooseLedgerQuery(const std::string& segment, bool unposted) {
  return static_cast<LedgerQuery>((segment != "SEGMENT5" ? 2 : 0) + (unposted ? 1 : 0));
}

bool IsJJ(LedgerQuery q) { return (static_cast<int>(q) & 2) != 0; }
bool IsUnposted(LedgerQuery q) { return (static_cast<int>(q) & 1) != 0; }

std::string LedgerQueryText(const Edition& e, LedgerQuery q) {
  const bool jj = IsJJ(q), unposted = IsUnposted(q);
  // The "JJCOA" chart's texts are the same in every edition: cut 13, no parity rule.
  const frame::SqlConstants c = jj ? frame::SqlConstants{13, frame::Parity::None, 3} : e.sql;
  frame::SqlBlockMap m = frame::SqlBlocks(c);
  m["PT_PROJ_CC"] = jj ? "CC.SEGMENT2" : "CC.SEGMENT5";
  m["PT_STATUS"] = unposted ? "A" : "P";
  // Blanking the block after SqlBlocks has filled the map removes its text from queries that count
  // unposted lines.
  if (unposted) m["POSTED_L"] = "";
  const std::string_view text = projthreecol_sql("AcctBooks.sql");
  // Fails here rather than passing an empty statement on.
  if (text.empty()) throw std::logic_error("query text missing: AcctBooks.sql");
  return data::ExpandSql(text, m);
}

}  // namespace projthreecol
