#pragma once
// What the four receivables and payables families share: their parameter globals, the
// account prefixes of each family and edition (for the dialog's account lists and for
// the report queries), the counterparty rules as SQL blocks, and the final texts of the
// shared list queries AcctCode1, AcctCode2 and Vendor.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace recvpay {

enum class Family { Recvdetail, Paydetail, Recvdunning, Paydunning };

// The family word ("Recvdetail", ...).
std::string_view FamilyWord(Family f);
// Receivables (Recvdetail, Recvdunning) or payables.
bool IsReceivables(Family f);

// Parameter globals these families add (COA_NAME, SelePeriod1 and SelePeriod2 are the
// frame's): the account range and the supplier filter of the request.
extern std::string SELE_CODE1;   // first account code of the range
extern std::string SELE_CODE2;   // last account code of the range
extern std::string SELE_VENDOR;  // "ALL", or the chosen supplier's number as text
// Puts them back to their load-time values (tests).
void ResetFamilyGlobals();

// The text of the supplier list's first item, which stands for every counterparty.
inline constexpr std::string_view kAllVendors = "全部供应商";
// SELE_VENDOR for every counterparty.
inline constexpr std::string_view kVendorAll = "ALL";
// The counterparty of the general-ledger-only lines.
inline constexpr int kGLOnlyNo = 99999;
inline constexpr std::string_view kGLOnlyName = "总帐";

// The account codes of one family and edition.
struct AccountPrefixes {
  // AcctCode1 (ordinary chart): values whose first list1_len characters are one of
  // these codes; list1_parity on the value's length.
  std::vector<std::string> list1;
  int list1_len = 3;
  frame::Parity list1_parity = frame::Parity::None;
  // AcctCode2 (a chart whose unit value set name contains "JJ"): first 3 characters.
  std::vector<std::string> list2;
  // The report queries: SEGMENT3 begins with one of these (none: no prefix test), and
  // report_parity on its length.
  std::vector<std::string> report;
  frame::Parity report_parity = frame::Parity::None;
};
AccountPrefixes PrefixesOf(Family f, frame::Edition e);

// Whether a unit value set name chooses the account list AcctCode2 ("JJ" anywhere).
bool IsJJName(std::string_view coa_name);

// The frame's blocks plus those of these families (constants only):
//   {{RP_LIST1_PREFIX_V}}  AND SUBSTR(V.FLEX_VALUE, 1, n) IN ('1215', ...)
//   {{RP_LIST1_PARITY_V}}  AND <list parity on LENGTH(V.FLEX_VALUE)>   ('' when none)
//   {{RP_LIST2_PREFIX_V}}  AND SUBSTR(V.FLEX_VALUE, 1, 3) IN ('121', ...)
//   {{RP_PREFIX_CC}}       AND (CC.SEGMENT3 LIKE '1215%' OR ...) and the report parity
//                          on LENGTH(CC.SEGMENT3)                       ('' when none)
//   {{RP_TYPE_TEXT_POV}}   the supplier type text of POV.VENDOR_TYPE_LOOKUP_CODE
//   {{RP_VENDOR_POV}}      'ALL' when :SELE_VENDOR is 'ALL', else TO_CHAR(POV.VENDOR_ID)
//   {{RP_VENDOR_GL}}       'ALL' when :SELE_VENDOR is 'ALL', else '99999'
//   {{RP_RANGE_CC}}        the account range on the leading part of CC.SEGMENT3 as long
//                          as :SELE_CODE1, joined to FVL (FND_FLEX_VALUES_VL of :COA_ID)
//   {{RP_PROJ_CC}}         the project code of CC: SEGMENT2 when :COA_NAME holds "JJCOA",
//                          else SEGMENT5
//   {{RP_GL_ONLY_FROM}}    the general-ledger-only lines L with JH, GJS (ZHS), CC and FVL
//   {{RP_GL_ONLY_WHERE}}   their tests (set of books, posted actual, no subledger link,
//                          unit, prefix, supplier filter); no date test
//   {{RP_GL_ONLY_EMPTY_ROW}} the detail tables' empty row of 99999 (a non-zero opening
//                          before :SelePeriod1, no line in the range)
frame::SqlBlockMap Blocks(Family f, frame::Edition e);

// Final texts (header included, placeholders expanded) of the shared list queries.
std::string AcctCode1Text(Family f, frame::Edition e);
std::string AcctCode2Text(Family f, frame::Edition e);
std::string VendorText();
std::string AcctValueText();

}  // namespace recvpay
