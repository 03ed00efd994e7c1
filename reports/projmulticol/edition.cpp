/*
 * Builds the SQL text of the ledger and project list queries and holds the settings of the two
 * editions. The eight ledger queries come from two SQL files: QueryText starts from the frame's
 * block map, overrides or adds blocks for the posting status, project segment and twelve-column
 * pivot, and expands the file with it. The query predicates and ChoosePair do arithmetic on the
 * enum's numeric order, so reordering MultiQuery breaks them. Within QueryText the blocks that
 * ColumnMap reads must be in the map before it is called.
 */
#include "reports/projmulticol/edition.h"

#include <stdexcept>

#include "frame/dialog_util.h"
#include "platform/data/sqlfile.h"
#include "projmulticol_sql.h"

namespace projmulticol {
namespace {

// Leaves two_pass at its default of false; the parity rule set here reaches the SEGMENT5 queries
// only.
Edition MakeN() {
  Edition e;
  e.edition = frame::Edition::N;
  e.years = frame::YearRange(2015, 2025);
  e.default_year = "2015";
  e.codes_editable = true;
  e.parity = frame::Parity::EvenOr9;
  return e;
}

// codes_editable keeps its default of false, so the account fields take no typing in this edition.
Edition MakeJ() {
  Edition e;
  e.edition = frame::Edition::J;
  e.years = frame::YearRange(2005, 2014);
  e.default_year = "2006";
  e.parity = frame::Parity::None;
  e.two_pass = true;
  return e;
}

// An empty text counts as a missing file and throws, so a wrong name stops here and not at the
// database as an empty statement.
std::string FileText(std::string_view name) {
  std::string_view text = projmulticol_sql(name);
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

// `item` for the twelve columns joined by `sep`, with every '#' replaced by the
// column number.
std::string Columns(const std::string& item, const std::string& sep) {
  std::string out;
  for (int n = 1; n <= kColumnsPerPage; ++n) {
    std::string s = item;
    // The loop ends because the inserted digits never contain '#'. For column 12, "PV.H#" becomes
    // "PV.H12".
    for (size_t p; (p = s.find('#')) != std::string::npos;) s.replace(p, 1, std::to_string(n));
    // The separator goes before each item but the first, so no trailing comma reaches the SELECT
    // list.
    if (n > 1) out += sep;
    out += s;
  }
  return out;
}

// The common table expressions both ledger queries start with: the filtered
// combinations (RC), their openings (OB) and activity (AR), openings per project (PO)
// and per project and account (AO), the projects of the run (PR), the column accounts
// (CA) with their type (TY), and the column map (CM, CN). `narrow` restricts the
// combinations to the line query's project.
std::string ColumnMap(const frame::SqlBlockMap& m, const std::string& seg, bool narrow) {
  const std::string posted = m.at("POSTED_L");
  const std::string parity = m.at("PARITY_CC");
  std::string s;
  // The text has no WITH of its own and ends in a comma, so the SQL around the block must supply
  // the WITH and at least one further expression.
  s += "RC AS (\n"
       "  -- The detail combinations of the unit in the project and account ranges.\n"
       "  SELECT CC.CODE_COMBINATION_ID, CC." + seg + " PCODE, CC.SEGMENT3\n"
       "    FROM GL_CODE_COMBINATIONS CC\n"
       "   WHERE CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID\n"
       "     AND CC.SEGMENT1 = :INS_CODE\n"
       "     AND CC.SUMMARY_FLAG = 'N'\n"
       "     AND CC." + seg + " >= :SeleProj1\n"
       "     AND CC." + seg + " <= :SeleProj2\n";
  // Narrowing leaves page and column numbers unchanged, because the accounts are ranked within
  // each project. The line query therefore puts an account in the same column as the header query,
  // which ranks all projects of the range.
  if (narrow) s += "     AND CC." + seg + " = :ProjCode\n";
  // CM ranks a project's accounts by code, and CN splits the rank into page and column: rank 12
  // gives TRUNC(23 / 12) = page 1, column 24 - 12 = 12; rank 13 gives TRUNC(24 / 12) = page 2,
  // column 25 - 24 = 1. Openings that round to zero at six decimals count as none. An account
  // without a row in TY stays in the map through the left join and gets the sign -1.
  s += "     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode1)) >= :SeleCode1\n"
       "     AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SeleCode2)) <= :SeleCode2\n"
       "     " + m.at("PM_CODE_SPAN_CC") + "\n"
       "     " + parity + "\n"
       "),\n"
       "OB AS (\n"
       "  -- The opening rows at the range's first period.\n"
       "  SELECT RC.PCODE, RC.SEGMENT3, B.BEGIN_BALANCE_DR BDR, B.BEGIN_BALANCE_CR BCR\n"
       "    FROM GL_BALANCES B\n"
       "    JOIN RC ON RC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID\n"
       "   WHERE B.SET_OF_BOOKS_ID = :SOB_ID\n"
       "     AND B.ACTUAL_FLAG = 'A'\n"
       "     AND B.CURRENCY_CODE = 'CNY'\n"
       "     AND B.PERIOD_NAME = :PERIOD_NAME1\n"
       "),\n"
       "AR AS (\n"
       "  -- The project and account pairs with activity in the month range.\n"
       "  SELECT DISTINCT RC.PCODE, RC.SEGMENT3\n"
       "    FROM GL_JE_LINES L\n"
       "    JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID\n"
       "    JOIN RC ON RC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID\n"
       "   WHERE L.SET_OF_BOOKS_ID = :SOB_ID\n"
       "     AND SUBSTR(L.PERIOD_NAME, 4, 4) = :YEAR\n"
       "     AND " + m.at("PERIOD_MONTHS_L") + "\n"
       "     " + m.at("PM_PERIODS_L") + "\n"
       "     AND JH.ACTUAL_FLAG = 'A'\n"
       "     " + posted + "\n"
       "),\n"
       "PO AS (\n"
       "  SELECT OB.PCODE, NVL(SUM(OB.BDR), 0) - NVL(SUM(OB.BCR), 0) OPENING\n"
       "    FROM OB\n"
       "   GROUP BY OB.PCODE\n"
       "),\n"
       "AO AS (\n"
       "  SELECT OB.PCODE, OB.SEGMENT3, NVL(SUM(OB.BDR), 0) - NVL(SUM(OB.BCR), 0) OPENING\n"
       "    FROM OB\n"
       "   GROUP BY OB.PCODE, OB.SEGMENT3\n"
       "),\n"
       "PR AS (\n"
       "  -- The projects of the run: an opening or at least one line.\n"
       "  SELECT PO.PCODE FROM PO WHERE ROUND(PO.OPENING, 6) <> 0\n"
       "  UNION\n"
       "  SELECT AR.PCODE FROM AR\n"
       "),\n"
       "CA AS (\n"
       "  -- The column accounts: an opening or at least one line.\n"
       "  SELECT AO.PCODE, AO.SEGMENT3 FROM AO WHERE ROUND(AO.OPENING, 6) <> 0\n"
       "  UNION\n"
       "  SELECT AR.PCODE, AR.SEGMENT3 FROM AR\n"
       "),\n"
       "TY AS (\n"
       "  -- The account type of the enabled values of the chart year.\n"
       "  SELECT V.FLEX_VALUE, SUBSTR(V.COMPILED_VALUE_ATTRIBUTES, 5, 1) ATYPE\n"
       "    FROM FND_FLEX_VALUES_VL V\n"
       "   WHERE V.FLEX_VALUE_SET_ID = :COA_ID\n"
       "     AND V.ENABLED_FLAG = 'Y'\n"
       "     " + m.at("CHART_YEAR_V") + "\n"
       "),\n"
       "CM AS (\n"
       "  SELECT DISTINCT P.FLEX_VALUE PROJCODE, P.DESCRIPTION PROJNAME, CA.SEGMENT3 ACCTCODE,\n"
       "         CASE WHEN TY.ATYPE IN ('A', 'E') THEN 1 ELSE -1 END ACCTTYPE,\n"
       "         DENSE_RANK() OVER (PARTITION BY P.FLEX_VALUE ORDER BY CA.SEGMENT3) R\n"
       "    FROM PR\n"
       "    JOIN FND_FLEX_VALUES_VL P ON P.FLEX_VALUE = PR.PCODE\n"
       "    JOIN CA ON CA.PCODE = PR.PCODE\n"
       "    LEFT JOIN TY ON TY.FLEX_VALUE = CA.SEGMENT3\n"
       "   WHERE P.FLEX_VALUE_SET_ID = :PROJ_ID\n"
       "     AND P.SUMMARY_FLAG = 'N'\n"
       "),\n"
       "CN AS (\n"
       "  -- Column page and column of each column account.\n"
       "  SELECT CM.PROJCODE, CM.PROJNAME, CM.ACCTCODE, CM.ACCTTYPE,\n"
       "         TRUNC((CM.R - 1 + 12) / 12) PAGENO,\n"
       "         (CM.R + 12) - TRUNC((CM.R - 1 + 12) / 12) * 12 COLNO\n"
       "    FROM CM\n"
       "),";
  return s;
}

}  // namespace

const Edition& EditionOf(frame::Edition edition) {
  // Both tables are built on the first call and live until the program ends, so callers may keep
  // the reference. Every value other than N gets the J table.
  static const Edition n = MakeN(), j = MakeJ();
  return edition == frame::Edition::N ? n : j;
}

std::string_view QueryName(MultiQuery q) {
  switch (q) {
    case MultiQuery::ProjBooksH: return "ProjBooksH";
    case MultiQuery::ProjBooksHU: return "ProjBooksHU";
    case MultiQuery::ProjBooksJJH: return "ProjBooksJJH";
    case MultiQuery::ProjBooksJJHU: return "ProjBooksJJHU";
    case MultiQuery::ProjBooksL: return "ProjBooksL";
    case MultiQuery::ProjBooksLU: return "ProjBooksLU";
    case MultiQuery::ProjBooksJJL: return "ProjBooksJJL";
    case MultiQuery::ProjBooksJJLU: return "ProjBooksJJLU";
  }
  // Reached only by a value outside the enum; the name is then empty.
  return {};
}

bool IsHeader(MultiQuery q) { return static_cast<int>(q) < 4; }
// Each posted-only query is followed directly by its unposted form, so the odd values are the
// unposted ones.
bool IsUnposted(MultiQuery q) { return static_cast<int>(q) % 2 == 1; }
// The remainder drops the header or line half: 2, 3, 6 and 7 are the JJ queries.
bool IsJJ(MultiQuery q) { return static_cast<int>(q) % 4 >= 2; }
MultiQuery LineOf(MultiQuery header) {
  // A line query stands four places after its header: ProjBooksJJH is 2 and gives 6, ProjBooksJJL.
  return static_cast<MultiQuery>(static_cast<int>(header) % 4 + 4);
}

QueryPair ChoosePair(const std::string& segment, bool unposted) {
  // Any segment other than "SEGMENT5" selects the JJ half. "SEGMENT2" with unposted lines gives 2
  // + 1 = 3, ProjBooksJJHU, paired with 7, ProjBooksJJLU.
  const int base = (segment == "SEGMENT5" ? 0 : 2) + (unposted ? 1 : 0);
  return {static_cast<MultiQuery>(base), static_cast<MultiQuery>(base + 4)};
}

// Text order equals number order for four-digit years: "2015" stays, while "2005" and an empty
// text become "2006".
std::string Year1(const std::string& year) { return year > "2006" ? year : "2006"; }

std::string QueryText(const Edition& e, MultiQuery q, bool all_projects) {
  const bool jj = IsJJ(q);
  // The SEGMENT2 chart's texts have no parity rule in either edition.
  frame::SqlBlockMap m = frame::SqlBlocks({14, jj ? frame::Parity::None : e.parity, 4});
  // Has to come before ColumnMap, which copies this condition into its activity rows; otherwise
  // the columns would still be chosen from posted lines only.
  if (IsUnposted(q)) m["POSTED_L"] = "";
  const std::string seg = jj ? "SEGMENT2" : "SEGMENT5";
  m["PM_PROJ_SEG"] = seg;
  // The same months and account range in forms an index answers: the period names
  // themselves, and the codes between the range's ends (codes are digits, before '~').
  m["PM_PERIODS_L"] = "AND L.PERIOD_NAME IN (SELECT M.MN || '-' || :YEAR FROM (" + m["MONTHS"] +
                      ") M WHERE M.MN BETWEEN SUBSTR(:PERIOD_NAME1, 1, 2) AND "
                      "SUBSTR(:PERIOD_NAME2, 1, 2))";
  // With SeleCode2 "5002" the code "500201" still falls below "5002~", so the sub-accounts of the
  // last code stay in the range.
  m["PM_CODE_SPAN_CC"] = "AND CC.SEGMENT3 >= :SeleCode1 AND CC.SEGMENT3 < :SeleCode2 || '~'";
  m["AM_STATUS"] = IsUnposted(q) ? "A" : "P";
  // The :ProjCode condition appears only in a line text for a single project; header texts and the
  // all_projects form get none from here, so there is no such parameter to bind for these blocks.
  const bool one_project = !IsHeader(q) && !all_projects;
  m["PM_COLUMN_MAP"] = ColumnMap(m, seg, one_project);
  m["PM_ONE_PROJECT_CC"] = one_project ? "AND CC." + seg + " = :ProjCode" : "";
  m["PM_ONE_PROJECT_R"] = one_project ? "WHERE R.PCODE = :ProjCode" : "";
  m["PIVOT_HEADING_TYPES"] = Columns("-- column: H# text", "\n");
  m["PIVOT_OPENING_TYPES"] = Columns("-- column: B# float", "\n");
  // A row of another column yields NULL, which MAX ignores, so each heading lands in its own
  // column and a column without an account stays NULL.
  m["PIVOT_HEADINGS"] =
      Columns("MAX(CASE WHEN CH.COLNO = # THEN CH.HEADING END) H#", ",\n         ");
  m["PIVOT_OPENINGS"] = Columns("MAX(CASE WHEN CH.COLNO = # THEN CH.BAL END) B#", ",\n         ");
  m["PIVOT_SELECT_H"] = Columns("PV.H#", ", ");
  m["PIVOT_SELECT_B"] = Columns("PV.B#", ", ");
  m["PIVOT_LINE_TYPES"] = Columns("-- column: P# float", "\n");
  // ACCTTYPE turns the amount to the account's normal side: a credit of 50 on an account of sign
  // -1 gives (0 - 50) * -1 = 50. The other columns of the row get 0, and a row with ZEROLINE 1
  // gets NULL in all twelve.
  m["PIVOT_LINE_AMOUNTS"] = Columns(
      "CASE WHEN R.ZEROLINE = 1 THEN NULL WHEN CN.COLNO = # THEN (R.PDR - R.PCR) * CN.ACCTTYPE "
      "ELSE 0 END P#",
      ",\n       ");
  return data::ExpandSql(FileText(IsHeader(q) ? "ProjBooksH.sql" : "ProjBooksL.sql"), m);
}

std::string SeleListText(bool jj) {
  frame::SqlBlockMap m;
  // The list text depends on the project segment alone, so both editions share it.
  m["PM_PROJ_SEG"] = jj ? "SEGMENT2" : "SEGMENT5";
  return data::ExpandSql(FileText("SeleList.sql"), m);
}

}  // namespace projmulticol
