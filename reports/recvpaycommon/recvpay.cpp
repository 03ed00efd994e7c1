#include "reports/recvpaycommon/recvpay.h"

#include <stdexcept>

#include "platform/data/sqlfile.h"
#include "recvpay_sql.h"

namespace recvpay {

std::string SELE_CODE1, SELE_CODE2, SELE_VENDOR;

void ResetFamilyGlobals() {
  SELE_CODE1.clear();
  SELE_CODE2.clear();
  SELE_VENDOR.clear();
}

std::string_view FamilyWord(Family f) {
  switch (f) {
    case Family::Recvdetail: return "Recvdetail";
    case Family::Paydetail: return "Paydetail";
    case Family::Recvdunning: return "Recvdunning";
    case Family::Paydunning: return "Paydunning";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new Family lacks its word.
  return {};
}

bool IsReceivables(Family f) { return f == Family::Recvdetail || f == Family::Recvdunning; }

AccountPrefixes PrefixesOf(Family f, frame::Edition e) {
  AccountPrefixes p;
  const bool recv = IsReceivables(f);
  // The JJ chart's codes depend on the family alone, so they are set before the edition is looked
  // at.
  p.list2 = recv ? std::vector<std::string>{"121", "241", "242", "251", "252", "253"}
                 : std::vector<std::string>{"331", "332", "351", "352", "353"};
  if (e == frame::Edition::N) {
    p.list1 = recv ? std::vector<std::string>{"1215", "1212", "1213", "1211"}
                   : std::vector<std::string>{"2305", "2302", "2301"};
    p.list1_len = 4;
    p.list1_parity = frame::Parity::Even;
    p.report = recv ? std::vector<std::string>{"1215", "1211", "1212", "1213"}
                    : std::vector<std::string>{"2301", "2302", "2305"};
    p.report_parity = frame::Parity::Even;
    return p;
  }
  p.list1 = recv ? std::vector<std::string>{"110", "106", "108", "105"}
                 : std::vector<std::string>{"207", "203", "202"};
  p.list1_len = 3;
  // Only J adds report prefixes at this point. For the plain edition the report list stays empty
  // and its parity None, which makes RP_PREFIX_CC ''.
  if (e == frame::Edition::J) {
    p.report = recv ? std::vector<std::string>{"105", "106", "108", "110"}
                    : std::vector<std::string>{"202", "203", "207"};
    p.report_parity = frame::Parity::Odd;
  }
  return p;
}

bool IsJJName(std::string_view coa_name) { return coa_name.find("JJ") != std::string_view::npos; }

namespace {

// Gives '121', '241' for the codes 121 and 241. Nothing is escaped, so the codes must be constants
// without quotes. An empty list would end as IN (), which is not valid SQL; PrefixesOf fills list1
// and list2 in each case.
std::string InList(const std::vector<std::string>& codes) {
  std::string s;
  for (const std::string& c : codes) s += (s.empty() ? "'" : ", '") + c + "'";
  return s;
}

std::string FileText(std::string_view name) {
  std::string_view text = recvpay_sql(name);
  // An empty text counts as missing and stops the build of the query here, before it could reach
  // the database.
  if (text.empty()) throw std::logic_error("query text missing: " + std::string(name));
  return std::string(text);
}

}  // namespace

frame::SqlBlockMap Blocks(Family f, frame::Edition e) {
  const AccountPrefixes p = PrefixesOf(f, e);
  frame::SqlBlockMap m = frame::SqlBlocks(frame::SqlConstants{});
  m["RP_LIST1_PREFIX_V"] = "AND SUBSTR(V.FLEX_VALUE, 1, " + std::to_string(p.list1_len) +
                           ") IN (" + InList(p.list1) + ")";
  const std::string list_parity = frame::ParityCondition(p.list1_parity, "V.FLEX_VALUE");
  m["RP_LIST1_PARITY_V"] = list_parity.empty() ? "" : "AND " + list_parity;
  m["RP_LIST2_PREFIX_V"] = "AND SUBSTR(V.FLEX_VALUE, 1, 3) IN (" + InList(p.list2) + ")";
  std::string prefix;
  for (const std::string& c : p.report)
    prefix += (prefix.empty() ? "" : " OR ") + std::string("CC.SEGMENT3 LIKE '") + c + "%'";
  if (!prefix.empty()) prefix = "AND (" + prefix + ")";
  const std::string parity = frame::ParityCondition(p.report_parity, "CC.SEGMENT3");
  if (!parity.empty()) prefix += " AND " + parity;
  m["RP_PREFIX_CC"] = prefix;
  m["RP_TYPE_TEXT_POV"] =
      "CASE POV.VENDOR_TYPE_LOOKUP_CODE WHEN 'NEI' THEN '内部' WHEN 'VENDOR' THEN '外部' "
      "WHEN 'EMPLOYEE' THEN '员工' ELSE '其它' END";
  m["RP_VENDOR_POV"] = "CASE WHEN :SELE_VENDOR = 'ALL' THEN 'ALL' ELSE TO_CHAR(POV.VENDOR_ID) END";
  m["RP_VENDOR_GL"] = "CASE WHEN :SELE_VENDOR = 'ALL' THEN 'ALL' ELSE '99999' END";
  m["RP_RANGE_CC"] =
      "FVL.FLEX_VALUE_SET_ID = :COA_ID "
      "AND FVL.FLEX_VALUE = SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) "
      "AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) BETWEEN :SELE_CODE1 AND :SELE_CODE2";
  // The chart's project segment: a "JJCOA" chart keeps its projects in SEGMENT2.
  m["RP_PROJ_CC"] =
      "CASE WHEN INSTR(:COA_NAME, 'JJCOA') > 0 THEN CC.SEGMENT2 ELSE CC.SEGMENT5 END";
  // The general-ledger-only lines of the counterparty 99999 with their journal, source,
  // account and range-level value, and the tests every query puts on them (no date test).
  // The few combinations of the accounts lead (CROSS JOIN keeps SQLite from starting at
  // the journals, which reads every line of the ledger); their lines are found by index.
  m["RP_GL_ONLY_FROM"] =
      "GL_CODE_COMBINATIONS CC\n"
      "          CROSS JOIN GL_JE_LINES L\n"
      "          JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID\n"
      "          JOIN GL_JE_SOURCES_TL GJS\n"
      "            ON GJS.JE_SOURCE_NAME = JH.JE_SOURCE AND GJS.LANGUAGE = 'ZHS'\n"
      "          JOIN FND_FLEX_VALUES_VL FVL ON " + m["RP_RANGE_CC"];
  m["RP_GL_ONLY_WHERE"] =
      "L.CODE_COMBINATION_ID = CC.CODE_COMBINATION_ID\n"
      "           AND L.SET_OF_BOOKS_ID = :SOB_ID\n"
      "           AND L.STATUS = 'P'\n"
      "           AND JH.ACTUAL_FLAG = 'A'\n"
      "           AND +L.GL_SL_LINK_ID IS NULL\n"
      "           AND CC.SEGMENT1 = :INS_CODE\n"
      "           " + prefix + "\n"
      "           AND " + m["RP_VENDOR_GL"] + " = :SELE_VENDOR";
  // The general-ledger-only lines as the row source GL, for the detail tables, which read
  // them three times (opening, empty row, lines of the range): one pass over the ledger.
  m["RP_GL_ONLY_LINES"] =
      "SELECT FVL.FLEX_VALUE CODE, FVL.DESCRIPTION CODENAME,\n"
      "               TO_CHAR(L.EFFECTIVE_DATE, 'YYYY-MM-DD') LDATE, " + m["VOUCHER_NO_JH"] +
      " VNO,\n"
      "               CC.SEGMENT3 ICODE, " + m["RP_PROJ_CC"] + " IPROJ,\n"
      "               GJS.DESCRIPTION SDESC, L.ACCOUNTED_DR DR, L.ACCOUNTED_CR CR\n"
      "          FROM " + m["RP_GL_ONLY_FROM"] + "\n"
      "         WHERE " + m["RP_GL_ONLY_WHERE"];
  // The detail tables' empty row of counterparty 99999: its opening before :SelePeriod1
  // is not zero and it has no line from :SelePeriod1 to :SelePeriod2 (rows of GL).
  m["RP_GL_ONLY_EMPTY_ROW"] =
      "SELECT NULL, NULL, " + m["RP_VENDOR_GL"] + ", '其它', 99999, '总帐',\n"
      "               NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL\n"
      "          FROM (SELECT SUM(NVL(GL.DR, 0)) - SUM(NVL(GL.CR, 0)) BAL\n"
      "                  FROM GL\n"
      "                 WHERE GL.LDATE < :SelePeriod1) G\n"
      "         WHERE ROUND(G.BAL, 6) <> 0\n"
      "           AND NOT EXISTS (SELECT 1 FROM GL\n"
      "                            WHERE GL.LDATE BETWEEN :SelePeriod1 AND :SelePeriod2)";
  // The detail tables' rows of counterparty 99999 in the range, one per account, project,
  // day and voucher number (rows of GL).
  m["RP_GL_ONLY_RANGE_ROWS"] =
      "SELECT GL.CODE, GL.CODENAME, " + m["RP_VENDOR_GL"] + ", '其它', 99999, '总帐',\n"
      "               GL.LDATE, ' ', GL.VNO,\n"
      "               GL.ICODE, GL.IPROJ, '总帐应收款业务：' || NVL(GL.SDESC, ''),\n"
      "               SUM(GL.DR), SUM(GL.CR), ' '\n"
      "          FROM GL\n"
      "         WHERE GL.LDATE BETWEEN :SelePeriod1 AND :SelePeriod2\n"
      "         GROUP BY GL.CODE, GL.CODENAME, GL.SDESC, GL.LDATE, GL.VNO, GL.ICODE, GL.IPROJ";
  return m;
}

std::string AcctCode1Text(Family f, frame::Edition e) {
  return data::ExpandSql(FileText("AcctCode1.sql"), Blocks(f, e));
}

std::string AcctCode2Text(Family f, frame::Edition e) {
  return data::ExpandSql(FileText("AcctCode2.sql"), Blocks(f, e));
}

std::string VendorText() { return FileText("Vendor.sql"); }
std::string AcctValueText() { return FileText("AcctValue.sql"); }

}  // namespace recvpay
