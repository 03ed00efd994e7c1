/*
 * Seeds a fixture database with two sets of books on charts that keep their project codes in
 * different segments, and grants both to one responsibility. A test calls it once on its own
 * fixture before it opens a report.
 */
#include "tests/frame/both_charts.h"

#include <string>

namespace vouchertest {

void AddBooksOfBothCharts(frametest::LedgerFixture& fx) {
  fx.AddChart(501, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
  fx.AddChart(502, "NRV_JJCOA", "0101", 2003, "SEGMENT2", 2002);
  fx.AddSetOfBooks(1, "事业账套", 501);
  fx.AddSetOfBooks(2, "基金账套", 502);
  fx.AddUserContext("0101");
  fx.GrantSetOfBooks(kBothResp, 1);
  fx.GrantSetOfBooks(kBothResp, 2, 10003, 102);
  // The std::string around the first literal lets + append the cashier names, as two plain
  // literals cannot be added. The value sets must match the AddChart calls: combination 11 joins
  // account 10020101010101 to P01 in SEGMENT5, while 21 joins 2320101 to J01 in SEGMENT2.
  fx.Exec(std::string(
      "INSERT INTO FND_PROFILE_OPTIONS (APPLICATION_ID, PROFILE_OPTION_ID, PROFILE_OPTION_NAME)"
      " VALUES (101, 2001, 'gl_chuna'), (101, 2002, 'GLJJ_CHUNA');"
      "INSERT INTO FND_PROFILE_OPTION_VALUES (APPLICATION_ID, PROFILE_OPTION_ID, LEVEL_ID,"
      " LEVEL_VALUE, PROFILE_OPTION_VALUE) VALUES (101, 2001, 10001, 0, '") +
      kCashier + "'), (101, 2002, 10001, 0, '" + kCashierJJ + "');"
      "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG,"
      " SUMMARY_FLAG) VALUES (1003, '10020101010101', '银行存款', 'Y', 'N'),"
      " (1003, '23020101010101', '应付账款', 'Y', 'N'),"
      " (2003, '2320101', '基本户', 'Y', 'N'), (2003, '3310101', '应付资助款', 'Y', 'N'),"
      " (1005, 'P01', '所&课题甲', 'Y', 'N'), (2002, 'J01', '基金&项目乙', 'Y', 'N');"
      "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1,"
      " SEGMENT2, SEGMENT3, SEGMENT5, SUMMARY_FLAG) VALUES"
      " (11, 501, '0101', 'D1', '10020101010101', 'P01', 'N'),"
      " (12, 501, '0101', 'D1', '23020101010101', 'P01', 'N'),"
      " (21, 502, '0101', 'J01', '2320101', NULL, 'N'),"
      " (22, 502, '0101', 'J01', '3310101', NULL, 'N');");
}

}  // namespace vouchertest
