/*
 * Walks an opened query twice, first to count its rows and then to compare them by position with
 * the reference rows, so both sides must be in the same order.
 */
#include "tests/acctthreecol/compare.h"

#include <gtest/gtest.h>

#include <string>

namespace acct3_test {

void ExpectRows(data::Query& q, const std::vector<Row>& want) {
  ASSERT_EQ(q.FieldCount(), 22);
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) ++n;
  // A different count stops here, because the second pass uses the row number as an index into
  // `want`. The fatal failure ends this function only; the caller goes on.
  ASSERT_EQ(n, static_cast<int>(want.size()));
  int i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    const Row& w = want[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + " " + w.code + " " + w.periodname + " " +
                 w.adate);
    auto text = [&q](int col) { return q.Fields(col).AsString(); };
    auto num = [&q](int col) { return q.Fields(col).AsFloat(); };
    EXPECT_EQ(text(0), w.code);
    EXPECT_EQ(text(1), w.projno);
    EXPECT_EQ(text(2), w.periodname);
    EXPECT_EQ(q.Fields(3).IsNull(), w.adate.empty());
    if (!w.adate.empty()) {
      // Only the first ten characters, the date without a time of day, are compared.
      EXPECT_EQ(text(3).substr(0, 10), w.adate.substr(0, 10));
    }
    EXPECT_EQ(text(4), w.ayear);
    EXPECT_EQ(text(5), w.amonth);
    EXPECT_EQ(text(6), w.aday);
    EXPECT_EQ(text(7), w.zp);
    EXPECT_EQ(text(8), w.vouchername);
    EXPECT_EQ(text(9), w.name);
    EXPECT_EQ(text(10), w.note);
    EXPECT_NEAR(num(11), w.pdr, 1e-6);
    EXPECT_NEAR(num(12), w.pcr, 1e-6);
    EXPECT_EQ(text(13), w.status);
    EXPECT_EQ(text(14), w.astatus);
    // A row without an account must have all seven account columns null, and its values are then
    // not compared.
    for (int col = 15; col <= 21; ++col)
      EXPECT_EQ(q.Fields(col).IsNull(), !w.has_account) << "column " << col + 1;
    if (!w.has_account) continue;
    EXPECT_EQ(text(15), w.code2);
    EXPECT_EQ(text(16), w.codename);
    EXPECT_EQ(text(17), w.accttype);
    EXPECT_NEAR(num(18), w.bdr1, 1e-6);
    EXPECT_NEAR(num(19), w.bcr1, 1e-6);
    EXPECT_NEAR(num(20), w.ba0, 1e-6);
    EXPECT_NEAR(num(21), w.ba1, 1e-6);
  }
}

}  // namespace acct3_test
