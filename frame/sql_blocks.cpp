/*
 * Turns the constants of one edition into a map from placeholder name to SQL text. The cut and
 * level-1 lengths go in as digits and the parity rule as a condition. SqlBlocks fills the map from
 * top to bottom with the help of small text builders, and one entry reads another set earlier, so
 * that order has to stay. The result depends on the constants alone; bound values appear only as
 * names such as :YEAR.
 */
#include "frame/sql_blocks.h"

namespace frame {
namespace {

std::string Num(int n) { return std::to_string(n); }

// A month as in period names: "01" .. "13".
std::string Month(int i) { return (i < 10 ? "0" : "") + Num(i); }

// Account range on a code expression: the leading characters of the code, as many as
// the bound end has, compared as text with each end.
std::string RangeOn(const std::string& code, const std::string& from, const std::string& to) {
  // Cutting the code to the bound's length lets the upper end take in the codes below it: with an
  // upper bound of '1002', the code '100299' is compared as '1002' and passes, where a plain <=
  // would drop it. Each end uses its own length, so the two bounds may differ in length.
  return "SUBSTR(" + code + ", 1, LENGTH(:" + from + ")) >= :" + from + " AND SUBSTR(" + code +
         ", 1, LENGTH(:" + to + ")) <= :" + to;
}

// An empty condition must stay empty, or the query would be left with an AND and nothing after it.
std::string AndOrEmpty(const std::string& condition) {
  return condition.empty() ? std::string() : "AND " + condition;
}

// `levels` can be at most 5, the size of kLevelTexts. With `otherwise` at 0 there is no ELSE, so
// other texts give NULL. LevelCase(3, 4) maps the first three texts to 1 to 3 and anything else to
// 4, a missing hierarchy row included.
std::string LevelCase(int levels, int otherwise) {
  static const char* const kLevelTexts[] = {"一级科目", "二级科目", "三级科目", "四级科目",
                                            "五级科目"};
  std::string s = "CASE H.HIERARCHY_CODE";
  for (int i = 0; i < levels; ++i)
    s += std::string(" WHEN '") + kLevelTexts[i] + "' THEN " + Num(i + 1);
  if (otherwise > 0) s += " ELSE " + Num(otherwise);
  s += " END";
  return s;
}

}  // namespace

std::string ParityCondition(Parity parity, const std::string& column) {
  const std::string len = "LENGTH(" + column + ")";
  switch (parity) {
    case Parity::None: return {};
    case Parity::Even: return "MOD(" + len + ", 2) = 0";
    case Parity::Odd: return "MOD(" + len + ", 2) = 1";
    case Parity::EvenOr9:
      // The brackets hold the OR together once an AND stands in front; without them a first
      // character '9' would let a row past the query's other conditions.
      return "(MOD(" + len + ", 2) = 0 OR SUBSTR(" + column + ", 1, 1) = '9')";
    case Parity::OddOr9:
      return "(MOD(" + len + ", 2) = 1 OR SUBSTR(" + column + ", 1, 1) = '9')";
  }
  return {};
}

SqlBlockMap SqlBlocks(const SqlConstants& c) {
  SqlBlockMap m;
  const std::string cut = Num(c.cut);
  const std::string l1 = Num(c.level1_len);
  m["CUT"] = cut;
  m["LEVEL1_LEN"] = l1;
  m["CODE_V"] = "SUBSTR(V.FLEX_VALUE, 1, " + cut + ")";
  m["LEVEL1_CODE_V"] = "SUBSTR(V.FLEX_VALUE, 1, " + l1 + ")";
  m["LEVEL1_ONLY_V"] = "AND LENGTH(V.FLEX_VALUE) = " + l1;
  m["PARITY_V"] = AndOrEmpty(ParityCondition(c.parity, "V.FLEX_VALUE"));
  m["PARITY_CC"] = AndOrEmpty(ParityCondition(c.parity, "CC.SEGMENT3"));
  m["ENABLED_V"] = "AND V.ENABLED_FLAG = 'Y'";
  m["CODE_NAME_V"] =
      "NVL(CASE WHEN :YEAR = '2006' THEN V.ATTRIBUTE5 ELSE V.ATTRIBUTE6 END, V.DESCRIPTION)";
  m["ACCT_TYPE_V"] = "SUBSTR(V.COMPILED_VALUE_ATTRIBUTES, 5, 1)";
  m["HIER_JOIN_V"] =
      "LEFT JOIN FND_FLEX_HIERARCHIES H ON H.FLEX_VALUE_SET_ID = V.FLEX_VALUE_SET_ID "
      "AND H.HIERARCHY_ID = V.STRUCTURED_HIERARCHY_LEVEL";
  m["CODE_LEVEL_H"] = LevelCase(5, 6);
  m["CODE_LEVEL_H_JJ"] = LevelCase(3, 4);
  m["LEVEL1_H"] = LevelCase(1, 0);
  // StartDate is '2007' for values starting 2007-01-01 or 9999-01-01, else '2006';
  // EndDate is '2006' for values ending 2006-12-31, else '2007'. The year 2006 keeps
  // StartDate '2006', every other year keeps EndDate '2007'.
  m["CHART_YEAR_V"] =
      "AND ((:YEAR = '2006' AND NVL(TO_CHAR(V.START_DATE_ACTIVE, 'YYYY-MM-DD'), ' ') "
      "NOT IN ('9999-01-01', '2007-01-01')) OR (NVL(:YEAR, ' ') <> '2006' AND "
      "NVL(TO_CHAR(V.END_DATE_ACTIVE, 'YYYY-MM-DD'), ' ') <> '2006-12-31'))";
  m["BAL_JOIN"] =
      "GL_BALANCES B JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = "
      "B.CODE_COMBINATION_ID";
  m["BAL_FILTER"] =
      "B.SET_OF_BOOKS_ID = :SOB_ID AND B.ACTUAL_FLAG = 'A' AND B.CURRENCY_CODE = 'CNY' "
      "AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID AND CC.SEGMENT1 = :INS_CODE "
      "AND CC.SUMMARY_FLAG = 'N'";
  m["YEAR_FIRST_PERIOD_B"] = "B.PERIOD_NAME = '01-' || :YEAR";
  m["JE_JOIN"] =
      "GL_JE_LINES L JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID "
      "JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID";
  std::string year_periods;
  for (int i = 1; i <= 13; ++i)
    year_periods += std::string(i > 1 ? ", " : "") + "'" + Month(i) + "-' || :YEAR";
  m["YEAR_PERIODS_L"] = "L.PERIOD_NAME IN (" + year_periods + ")";
  // YEAR_PERIODS_L must be set before this: operator[] on a missing key would add an empty text
  // and leave two ANDs in a row.
  m["JE_FILTER"] =
      "L.SET_OF_BOOKS_ID = :SOB_ID AND " + m["YEAR_PERIODS_L"] + " "
      "AND CC.CHART_OF_ACCOUNTS_ID = :ACCT_ID AND CC.SEGMENT1 = :INS_CODE "
      "AND JH.ACTUAL_FLAG = 'A'";
  m["POSTED_L"] = "AND L.STATUS = 'P'";
  // Comparing months as text gives number order only because they have two digits.
  m["PERIOD_MONTHS_L"] =
      "SUBSTR(L.PERIOD_NAME, 1, 2) BETWEEN SUBSTR(:PERIOD_NAME1, 1, 2) AND "
      "SUBSTR(:PERIOD_NAME2, 1, 2)";
  m["YTD_MONTHS_L"] = "SUBSTR(L.PERIOD_NAME, 1, 2) <= SUBSTR(:PERIOD_NAME2, 1, 2)";
  // For these types a balance is debit minus credit, for the others credit minus debit. An opening
  // of 100 debit and 30 credit gives 70 for 'A' and -70 otherwise; a period of 50 debit and 20
  // credit then closes at 100 or -100.
  const std::string debit_normal = "AcctType IN ('A', 'E')";
  m["SIGNED_OPENING"] = "CASE WHEN " + debit_normal +
                        " THEN NVL(BDR1, 0) - NVL(BCR1, 0) ELSE NVL(BCR1, 0) - NVL(BDR1, 0) END";
  m["CLOSING"] = "CASE WHEN " + debit_normal +
                 " THEN (NVL(BDR1, 0) - NVL(BCR1, 0)) + (NVL(PDR, 0) - NVL(PCR, 0))"
                 " ELSE (NVL(BCR1, 0) - NVL(BDR1, 0)) + (NVL(PCR, 0) - NVL(PDR, 0)) END";
  // Has to name the same types as debit_normal, or the direction shown would not fit the sign of
  // the amounts.
  m["DIRECTION"] = "DECODE(AcctType, 'A', '借', 'E', '借', '贷')";
  m["VOUCHER_NO_JH"] = "SUBSTR(JH.NAME, 1, 11)";
  m["ACCT_RANGE_CODE"] = RangeOn("Code", "SELE_CODE1", "SELE_CODE2");
  m["ACCT_RANGE_V"] = RangeOn("V.FLEX_VALUE", "SELE_CODE1", "SELE_CODE2");
  m["ACCT_RANGE_CC"] = RangeOn("CC.SEGMENT3", "SELE_CODE1", "SELE_CODE2");
  m["PROJ_RANGE_PCODE"] = RangeOn("ProjCode", "SeleProj1", "SeleProj2");
  m["LEVEL_RANGE"] = "CodeLevel BETWEEN TO_NUMBER(:P1) AND TO_NUMBER(:P2)";
  std::string nonzero;
  for (const char* col : {"BAL1", "SDR", "SCR", "SDR1", "SCR1", "BAL"}) {
    if (!nonzero.empty()) nonzero += " OR ";
    nonzero += std::string("ROUND(NVL(") + col + ", 0), 6) <> 0";
  }
  m["NONZERO_ROW"] = "AND (" + nonzero + ")";
  std::string months;
  for (int i = 1; i <= 13; ++i) {
    if (!months.empty()) months += " UNION ALL ";
    months += "SELECT '" + Month(i) + "' MN FROM DUAL";
  }
  m["MONTHS"] = months;
  // DISTINCT works on the capped length: with a cut of 13, lengths 3, 13 and 15 give 3 and 13. A
  // second 13 would double the detail rows in the roll-up join.
  m["PREFIX_LENGTHS"] =
      "SELECT DISTINCT CASE WHEN LENGTH(PLV.FLEX_VALUE) > " + cut + " THEN " + cut +
      " ELSE LENGTH(PLV.FLEX_VALUE) END N FROM FND_FLEX_VALUES_VL PLV "
      "WHERE PLV.FLEX_VALUE_SET_ID = :COA_ID";
  m["PROJ_PREFIX_LENGTHS"] =
      "SELECT DISTINCT LENGTH(PPL.FLEX_VALUE) N FROM FND_FLEX_VALUES_VL PPL "
      "WHERE PPL.FLEX_VALUE_SET_ID = :PROJ_ID";
  return m;
}

}  // namespace frame
