/*
 * Decides which account codes belong to each family and edition and writes those rules as SQL
 * text. PrefixesOf gives the codes and parities, Blocks turns them into named conditions, and the
 * two account list texts are query files whose placeholders are filled from that map. Vendor's
 * text is used without expansion. No query runs here; the request globals are only defined and
 * cleared.
 */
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
  // The frame's blocks go in first, so an entry set below replaces a frame block of the same name.
  frame::SqlBlockMap m = frame::SqlBlocks(frame::SqlConstants{});
  m["RP_LIST1_PREFIX_V"] = "AND SUBSTR(V.FLEX_VALUE, 1, " + std::to_string(p.list1_len) +
                           ") IN (" + InList(p.list1) + ")";
  const std::string list_parity = frame::ParityCondition(p.list1_parity, "V.FLEX_VALUE");
  // The AND is written only together with a condition; alone it would break the statement.
  m["RP_LIST1_PARITY_V"] = list_parity.empty() ? "" : "AND " + list_parity;
  m["RP_LIST2_PREFIX_V"] = "AND SUBSTR(V.FLEX_VALUE, 1, 3) IN (" + InList(p.list2) + ")";
  std::string prefix;
  for (const std::string& c : p.report)
    prefix += (prefix.empty() ? "" : " OR ") + std::string("CC.SEGMENT3 LIKE '") + c + "%'";
  // The brackets are needed because AND binds tighter than OR: without them the parity test would
  // apply to the last prefix only. Receivables in edition J give AND (CC.SEGMENT3 LIKE '105%' OR
  // ... LIKE '110%') followed by the parity.
  if (!prefix.empty()) prefix = "AND (" + prefix + ")";
  const std::string parity = frame::ParityCondition(p.report_parity, "CC.SEGMENT3");
  if (!parity.empty()) prefix += " AND " + parity;
  m["RP_PREFIX_CC"] = prefix;
  m["RP_TYPE_TEXT_POV"] =
      "CASE POV.VENDOR_TYPE_LOOKUP_CODE WHEN 'NEI' THEN '内部' WHEN 'VENDOR' THEN '外部' "
      "WHEN 'EMPLOYEE' THEN '员工' ELSE '其它' END";
  // TO_CHAR makes both branches of the CASE text, as Oracle requires.
  m["RP_VENDOR_POV"] = "CASE WHEN :SELE_VENDOR = 'ALL' THEN 'ALL' ELSE TO_CHAR(POV.VENDOR_ID) END";
  // '99999' is kGLOnlyNo written as text; the two must change together.
  m["RP_VENDOR_GL"] = "CASE WHEN :SELE_VENDOR = 'ALL' THEN 'ALL' ELSE '99999' END";
  // The first code alone sets how much of SEGMENT3 is compared: with '1211' to '1213', the value
  // '121205' is cut to '1212' and falls inside the range.
  m["RP_RANGE_CC"] =
      "FVL.FLEX_VALUE_SET_ID = :COA_ID "
      "AND FVL.FLEX_VALUE = SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) "
      "AND SUBSTR(CC.SEGMENT3, 1, LENGTH(:SELE_CODE1)) BETWEEN :SELE_CODE1 AND :SELE_CODE2";
  return m;
}

std::string AcctCode1Text(Family f, frame::Edition e) {
  return data::ExpandSql(FileText("AcctCode1.sql"), Blocks(f, e));
}

std::string AcctCode2Text(Family f, frame::Edition e) {
  return data::ExpandSql(FileText("AcctCode2.sql"), Blocks(f, e));
}

std::string VendorText() { return FileText("Vendor.sql"); }

}  // namespace recvpay
