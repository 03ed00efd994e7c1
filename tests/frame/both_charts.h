#pragma once
// A user whose responsibility sees a set of books of each chart, for the tests of the
// reports that follow the chosen books' chart: books 1 "事业账套" on the plain chart 501 (accounts 1003, projects in SEGMENT5
// of 1005) and books 2 "基金账套" on the "JJCOA" chart 502 (accounts 2003, projects in
// SEGMENT2 of 2002), both of unit 0101; the cashiers of both charts' profiles; one
// account and one project value on each chart.
#include "tests/frame/fixture.h"

namespace vouchertest {

inline constexpr int kBothResp = 50001, kBothOrg = 81;
inline constexpr const char* kCashier = "出纳甲";      // gl_chuna
inline constexpr const char* kCashierJJ = "基金出纳";  // GLJJ_CHUNA

void AddBooksOfBothCharts(frametest::LedgerFixture& fx);

}  // namespace vouchertest
