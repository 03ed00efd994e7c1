/*
 * Holds the two edition records and turns two SQL files into the six query texts of the ledger.
 * QueryText derives flags from the requested query, fills a map of named blocks with SQL fragments
 * and has data::ExpandSql put them into the file text, so the variants of one file differ only in
 * their blocks. ChoosePair and IsJJChart decide which queries a request opens, and Year1 gives the
 * value bound to YEAR1.
 */
#include "reports/acctmulticol/edition.h"

#include <stdexcept>

#include "acctmulticol_sql.h"
#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"

namespace acctmulticol {
namespace {

Edition MakeN() {
  Edition e;
  e.edition = frame::Edition::N;
  e.years = frame::YearRange(2015, 2025);
  e.default_year = "2015";
  e.codes_editable = true;
  e.parity = frame::Parity::EvenOr9;
  return e;
}

Edition MakeJ() {
  Edition e;
  e.edition = frame::Edition::J;
  e.years = frame::YearRange(2005, 2014);
  e.default_year = "2006";
  e.parity = frame::Parity::None;
  e.two_pass = true;
  return e;
}

// A name that yields no text ends in a logic_error here, before an empty statement can reach a
// query.
std::string FileText(std::string_view name) {
  std::string_view text = acctmulticol_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

// "<sep><prefix>1<suffix>, ..." for the twelve columns, with N in `item` replaced by
// the column number.
std::string Columns(const std::string& item, const std::string& sep) {
  std::string out;
  for (int n = 1; n <= kColumnsPerPage; ++n) {
    std::string s = item;
    // The loop ends because the digits put in contain no #. The item "PV.H#" with the separator ",
    // " gives PV.H1, PV.H2 and so on up to PV.H12.
    for (size_t p; (p = s.find('#')) != std::string::npos;) s.replace(p, 1, std::to_string(n));
    if (n > 1) out += sep;
    out += s;
  }
  return out;
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  // Built once on first use and kept until the program ends, which lets the dialog and the data
  // module hold references to them.
  static const Edition n = MakeN(), j = MakeJ();
  return edition == frame::Edition::N ? n : j;
}

std::string_view QueryName(MultiQuery q) {
  switch (q) {
    case MultiQuery::ProjBooksH: return "ProjBooksH";
    case MultiQuery::ProjBooksHU: return "ProjBooksHU";
    case MultiQuery::ProjBooksL: return "ProjBooksL";
    case MultiQuery::ProjBooksLU: return "ProjBooksLU";
    case MultiQuery::ProjBooksLJJ: return "ProjBooksLJJ";
    case MultiQuery::ProjBooksLUJJ: return "ProjBooksLUJJ";
  }
  return {};
}

bool IsHeader(MultiQuery q) { return q == MultiQuery::ProjBooksH || q == MultiQuery::ProjBooksHU; }
bool IsUnposted(MultiQuery q) {
  return q == MultiQuery::ProjBooksHU || q == MultiQuery::ProjBooksLU ||
         q == MultiQuery::ProjBooksLUJJ;
}
bool IsJJ(MultiQuery q) { return q == MultiQuery::ProjBooksLJJ || q == MultiQuery::ProjBooksLUJJ; }

// Header and line must agree on unposted, because TDM::MasterOf links a line query to the header
// with the same status. A SEGMENT2 chart with unposted lines gives ProjBooksHU with ProjBooksLUJJ.
QueryPair ChoosePair(bool segment2_chart, bool unposted) {
  if (unposted)
    return {MultiQuery::ProjBooksHU,
            segment2_chart ? MultiQuery::ProjBooksLUJJ : MultiQuery::ProjBooksLU};
  return {MultiQuery::ProjBooksH, segment2_chart ? MultiQuery::ProjBooksLJJ : MultiQuery::ProjBooksL};
}

bool IsJJChart(std::string_view coa_name) {
  return coa_name.find("JJCOA") != std::string_view::npos;
}

// Text order equals number order for four-digit years: "2005" gives "2006" and "2015" stays. An
// empty year gives "2006" too.
std::string Year1(const std::string& year) { return year > "2006" ? year : "2006"; }

std::string QueryText(const Edition& e, MultiQuery q, bool all_heads) {
  const bool unposted = IsUnposted(q), jj = IsJJ(q);
  // The SEGMENT2 chart's line texts have no parity rule in either edition.
  const frame::Parity parity = jj ? frame::Parity::None : e.parity;
  frame::SqlBlockMap m = frame::SqlBlocks({14, parity, 4});
  if (unposted) m["POSTED_L"] = "";
  m["AM_STATUS"] = unposted ? "A" : "P";
  m["AM_PROJ_CC"] = jj ? "CC.SEGMENT2" : "CC.SEGMENT5";
  // The same months as the period names themselves, so an index on the period name
  // finds the lines.
  m["AM_PERIODS_L"] = "AND L.PERIOD_NAME IN (SELECT M.MN || '-' || :YEAR FROM (" + m["MONTHS"] +
                      ") M WHERE M.MN BETWEEN SUBSTR(:PERIOD_NAME1, 1, 2) AND "
                      "SUBSTR(:PERIOD_NAME2, 1, 2))";
  // The head dictionary keeps the chart-year filter for YEAR1, except with unposted
  // lines, where header and lines both list every enabled value.
  std::string year_filter = m["CHART_YEAR_V"];
  // The step of 6 passes over the :YEAR1 just written. It still contains :YEAR, so a search from
  // the same place would find it again without end.
  for (size_t p = 0; (p = year_filter.find(":YEAR", p)) != std::string::npos; p += 6)
    year_filter.replace(p, 5, ":YEAR1");
  m["HEAD_YEAR_V"] = unposted ? "" : year_filter;
  m["PIVOT_COLUMN_TYPES"] = Columns("-- column: H# text", "\n") + "\n" +
                            Columns("-- column: B# float", "\n");
  // MAX over CASE folds rows with one COLNO each into a single row of twelve columns; a COLNO
  // without a row leaves its heading NULL.
  m["PIVOT_HEADINGS"] =
      Columns("MAX(CASE WHEN CH.COLNO = # THEN CH.HEADING END) H#", ",\n         ");
  m["PIVOT_OPENINGS"] =
      Columns("MAX(CASE WHEN CH.COLNO = # THEN CH.COLBAL END) B#", ",\n         ");
  m["PIVOT_SELECT_H"] = Columns("PV.H#", ", ");
  m["PIVOT_SELECT_B"] = Columns("PV.B#", ", ");
  m["PIVOT_LINE_TYPES"] = Columns("-- column: P# float", "\n");
  m["AM_PDCR"] = "CASE WHEN CN.COLNO IS NULL THEN NULL ELSE (R.PDR - R.PCR) * HS.HSIGN END PDCR,";
  // With COLNO 3, debit 50, credit 20 and SIGN 1, P3 is 30 and the other eleven are 0. The sign is
  // the column account's, whereas PDCR above takes the head account's HSIGN.
  m["PIVOT_LINE_AMOUNTS"] = Columns(
      "CASE WHEN R.FILLER = 1 THEN NULL WHEN CN.COLNO = # THEN (R.PDR - R.PCR) * CN.SIGN "
      "ELSE 0 END P#",
      ",\n       ");
  // With SeleCode1 "5001" and head "5002", account "500201" passes: its first four characters are
  // "5002" and it lies between "5002" and "5002~". The all-heads text leaves out both this and the
  // R.HCODE test, since it has no single AcctCodeH to compare with.
  m["AM_ONE_HEAD_CC"] =
      all_heads ? ""
                : "AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) = :AcctCodeH\n"
                  "     AND CC.SEGMENT3 >= :AcctCodeH AND CC.SEGMENT3 < :AcctCodeH || '~'";
  m["AM_ONE_HEAD_R"] = all_heads ? "" : "WHERE R.HCODE = :AcctCodeH";
  return data::ExpandSql(FileText(IsHeader(q) ? "ProjBooksH.sql" : "ProjBooksL.sql"), m);
}

}  // namespace acctmulticol
