// The summary queries and the voucher-number list on the small ledger, every cell
// against the rows computed by plain loops over the raw rows: each set of books of the
// generated ledgers (the "JJCOA" one too, which the summary treats like the others),
// both journal sources, posted only and with unposted lines, whole and partial ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/datamodule.h"
#include "frame/family.h"
#include "ledger/facts.h"
#include "reports/jesumvch/edition.h"
#include "tests/jesumvch/common.h"

namespace jesumvch_test {
namespace {

// Named objects, because Case holds pointers to the source strings.
const std::string kCarry(ledger::kSourceCarryForward), kPayroll(ledger::kSourcePayroll);

// Gives each test a fresh data module on the generated ledger, under a fixed clock since the names
// shown depend on the current day.
class SmallLedgerQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    FixClock();
    // The queries take their parameters from globals, so values left by an earlier test are
    // cleared before the data module is made.
    frame::ResetGlobals();
    jesumvch::ResetFamilyGlobals();
    dm_ = ConnectedDM(path_);
  }
  // The clock is shared by the whole process; it is released so that later tests do not run on the
  // fixed time.
  void TearDown() override { rt::SetClock(nullptr); }
  std::string path_;
  std::unique_ptr<jesumvch::TDM> dm_;
};

// The other tests compare cells by position, so the order of the columns has to be pinned down by
// name first. The range covers any number of the month, because the query must find rows for the
// opening call to return true.
TEST_F(SmallLedgerQueries, ColumnsInOrder) {
  Request r = BooksRequest(Books::Main, "2016", "06", kCarry);
  r.ano1 = "记字1606-0001";
  r.ano2 = "记字1606-9999";
  SetGlobals(r);
  ASSERT_TRUE(dm_->OpenVoucher_By_ANo());
  const std::vector<std::string>& want = SummaryColumns();
  ASSERT_EQ(dm_->Voucher_By_ANo.FieldCount(), static_cast<int>(want.size()));
  for (int c = 0; c < dm_->Voucher_By_ANo.FieldCount(); ++c)
    {
    // A blank name marks the absolute debit, an expression whose column name is not fixed.
    if (!want[c].empty()) {
      EXPECT_EQ(dm_->Voucher_By_ANo.Column(c).name, want[c]) << c;
    }
  }
}

// One request in short form. Voucher numbers are given as list positions because the actual
// numbers depend on the generated ledger.
struct Case {
  Books books;
  const char* year;
  const char* month;
  const std::string* source;
  // Range: positions in the voucher-number list (from, to; -1 the last); an empty
  // range when from is -2.
  int from, to;
};

// For each case the range is taken from the reference list, then both queries run on the same
// request and are compared with the reference in row count, cells and order.
TEST_F(SmallLedgerQueries, EveryCellOfBothSummaryQueriesEqualsThePlainLoops) {
  const Case cases[] = {
      {Books::Main, "2016", "06", &kCarry, 0, -1},
      {Books::Main, "2016", "12", &kCarry, 1, 3},
      {Books::Main, "2006", "06", &kCarry, 0, -1},   // names from ATTRIBUTE5
      {Books::Main, "2015", "03", &kPayroll, 0, -1},
      {Books::Main, "2007", "13", &kCarry, 0, -1},   // the year-end period
      {Books::Second, "2015", "12", &kCarry, 0, -1},
      {Books::SecondUnit, "2016", "06", &kCarry, 0, -1},
      {Books::SecondUnit, "2014", "02", &kPayroll, 0, -1},
      {Books::JJ, "2007", "12", &kCarry, 0, -1},
      {Books::JJ, "2014", "01", &kPayroll, 0, -1},
      {Books::JJ, "2016", "05", &kPayroll, 2, 2},    // one voucher
      {Books::Main, "2016", "04", &kPayroll, -2, 0},  // no numbers bound
      {Books::Main, "2016", "04", &kCarry, 0, -1},   // a month without carry-forward
  };
  int rows = 0;
  for (const Case& c : cases) {
    Request r = BooksRequest(c.books, c.year, c.month, *c.source);
    const std::vector<Row> list = ReferenceVoucherHead(path_, r);
    // With from at -2, or with an empty list, the numbers stay as BooksRequest left them.
    if (c.from >= 0 && !list.empty()) {
      const int last = static_cast<int>(list.size()) - 1;
      // Positions are clamped to the list: the range 1 to 3 on a list of two rows becomes 1 to 1,
      // so a shorter list still gives a valid range.
      r.ano1 = list[std::min(c.from, last)][0].text;
      r.ano2 = list[c.to < 0 ? last : std::min(c.to, last)][0].text;
    }
    for (bool unposted : {false, true}) {
      const std::string what = r.period + " " + r.source + " sob " + std::to_string(r.sob_id) +
                               (unposted ? " U" : "") + " " + r.ano1 + ".." + r.ano2;
      SetGlobals(r);
      data::Query& q = unposted ? dm_->Voucher_By_ANoU : dm_->Voucher_By_ANo;
      // The opening call reports whether there are rows; the result is checked against the
      // reference below. It has to come before RowsOf(q), which reads the opened query.
      const bool any = unposted ? dm_->OpenVoucher_By_ANoU() : dm_->OpenVoucher_By_ANo();
      const std::vector<Row> want = ReferenceSummary(path_, unposted, r, kNow);
      EXPECT_EQ(any, !want.empty()) << what;
      const std::vector<Row> got = RowsOf(q);
      // The reference yields its rows in the order of its grouping key, not in that of the query,
      // so the query's order is checked separately below.
      ExpectSameRows(got, want, what);
      // By voucher number, then the absolute debit descending.
      for (size_t i = 1; i < got.size(); ++i) {
        const Row &a = got[i - 1], &b = got[i];
        // The number in column 4 must not decrease from one row to the next.
        ASSERT_LE(a[4].text, b[4].text) << what << " row " << i;
        if (a[4].text == b[4].text) {
          // Column 5 is the absolute debit. Credit rows hold 0 there and so follow the debit rows
          // of their voucher. The small allowance covers rounding in sums of doubles.
          EXPECT_GE(a[5].value, b[5].value - 1e-9) << what << " row " << i;
        }
      }
      rows += static_cast<int>(got.size());
    }
  }
  // Empty results agree with an empty reference, so without this the test would pass on a ledger
  // with no matching vouchers at all.
  EXPECT_GT(rows, 0);
}

// Uses the books, period and source of a case; the range plays no part in the list. The months
// include one without carry-forward entries and the year-end period 13.
TEST_F(SmallLedgerQueries, VoucherListOfEachSourceEqualsThePlainLoops) {
  const Case cases[] = {
      {Books::Main, "2016", "06", &kCarry, 0, 0},   {Books::Main, "2016", "06", &kPayroll, 0, 0},
      {Books::Main, "2016", "13", &kCarry, 0, 0},   {Books::Second, "2014", "12", &kCarry, 0, 0}, {Books::SecondUnit, "2015", "06", &kCarry, 0, 0},
      {Books::Second, "2014", "03", &kPayroll, 0, 0}, {Books::JJ, "2006", "12", &kCarry, 0, 0},
      {Books::JJ, "2006", "02", &kPayroll, 0, 0},   {Books::Main, "2016", "07", &kCarry, 0, 0},
  };
  for (const Case& c : cases) {
    const Request r = BooksRequest(c.books, c.year, c.month, *c.source);
    SetGlobals(r);
    const bool any = dm_->OpenVoucherHead();
    const std::vector<Row> want = ReferenceVoucherHead(path_, r);
    const std::string what = r.period + " " + r.source + " sob " + std::to_string(r.sob_id);
    EXPECT_EQ(any, !want.empty()) << what;
    const std::vector<Row> got = RowsOf(dm_->VoucherHead);
    // Stops here on a difference in length, since the loop below indexes both lists alike. Rows
    // are compared in place, so the order counts too, by number and then status.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
      for (size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(got[i][k].null == want[i][k].null && got[i][k].text == want[i][k].text)
            << what << " row " << i + 1 << " " << got[i][k].text << " / " << want[i][k].text;
  }
}

}  // namespace
}  // namespace jesumvch_test

namespace jesumvch_test {
namespace {

// Compares the query texts themselves, without a ledger. Names and texts are matched by index, so
// a query added to one edition or moved in it fails here.
TEST(SummaryQueryTexts, BothEditionsRunTheSameQueries) {
  const frame::PackageIdentity n{"Jesumvch_N", "Jesumvch", frame::Edition::N};
  const frame::PackageIdentity j{"Jesumvch_J", "Jesumvch", frame::Edition::J};
  const std::vector<frame::QueryText> qn = frame::FamilyQueries(n), qj = frame::FamilyQueries(j);
  ASSERT_EQ(qn.size(), qj.size());
  std::vector<std::string> names;
  for (size_t i = 0; i < qn.size(); ++i) {
    EXPECT_EQ(qn[i].name, qj[i].name);
    EXPECT_EQ(qn[i].text, qj[i].text) << qn[i].name;
    names.push_back(qn[i].name);
  }
  // Fixes the set and order of the queries; one added to the family has to be added here as well.
  EXPECT_EQ(names, (std::vector<std::string>{"BookSets", "VoucherHead", "Voucher_By_ANo",
                                             "Voucher_By_ANoU"}));
  // The posted form differs from the other by the line status test alone.
  const std::string posted = jesumvch::VoucherSummaryText(false);
  const std::string any = jesumvch::VoucherSummaryText(true);
  // The status test must be in the posted text and absent from the other, or both queries would
  // return the same lines.
  EXPECT_NE(posted.find("L.STATUS = 'P'"), std::string::npos);
  EXPECT_EQ(any.find("L.STATUS = 'P'"), std::string::npos);
  // A "{{" left in the text would be a placeholder that was never filled in.
  EXPECT_EQ(posted.find("{{"), std::string::npos);
  // Just the exact item "结转" selects carry-forward. Everything else falls to payroll, including an
  // empty text and "结转 " with a trailing blank.
  EXPECT_EQ(jesumvch::JournalSourceOf("结转"), "Carry Forward");
  for (const char* other : {"工资单", "", "结转 ", "其他"})
    EXPECT_EQ(jesumvch::JournalSourceOf(other), "Payroll") << other;
}

}  // namespace
}  // namespace jesumvch_test
