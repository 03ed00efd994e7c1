// Every cell of AP_Invoices in every edition, on the ordinary and the "JJCOA" set of
// books of the small ledger, against rows computed by plain loops over the raw rows;
// and the dialog's list queries likewise.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/paydetail/common.h"

namespace paydetail_test {
namespace {

// Ordered by counterparty number, then date (an empty date last).
void ExpectOrdered(const std::vector<Row>& rows, const std::string& what) {
  // Compares neighbours, starting at the second row, so an empty or one-row result passes.
  for (size_t i = 1; i < rows.size(); ++i) {
    const Row& a = rows[i - 1];
    const Row& b = rows[i];
    ASSERT_LE(a.no, b.no) << what << " at " << i;
    // The order by date starts afresh with each number; the dates of two different counterparties
    // say nothing about each other.
    if (a.no != b.no) continue;
    if (a.idate && b.idate) {
      EXPECT_LE(*a.idate, *b.idate) << what << " at " << i;
    }
    // Once a counterparty has shown a row without a date, a dated one may no longer follow.
    if (!a.idate) {
      EXPECT_FALSE(b.idate) << what << " at " << i;
    }
  }
}

// The name is only a label for failure messages; the request alone decides what is queried.
struct Case {
  const char* name;
  Request request;
};

std::vector<Case> Requests() {
  // The two sets of books use different account codes, so a range has to fit its books: 2301 to
  // 2305 or 202 to 207 on the main ones, 331 to 353 on the others.
  const Books m = MainBooks(), jj = JJBooks();
  return {
      {"new chart, 2016", On(m, "2016-01-01", "2016-12-31", "2301", "2305")},
      {"new chart, one quarter", On(m, "2016-04-01", "2016-06-30", "2302", "2302")},
      {"new chart, a short range: opening rows", On(m, "2016-12-30", "2016-12-31", "2302", "2302")},
      {"first code of four, last of six", On(m, "2015-03-01", "2016-02-29", "2302", "230201")},
      {"old chart, 2006-2014", On(m, "2006-01-01", "2014-12-31", "202", "207")},
      {"old chart, one year", On(m, "2007-01-01", "2007-12-31", "203", "203")},
      {"general-ledger-only lines alone", On(m, "2015-01-01", "2016-12-31", "2301", "2305", "99999")},
      {"no supplier list: the box's text", On(m, "2016-01-01", "2016-12-31", "2301", "2305", "VendorCB")},
      {"start after end", On(m, "2016-07-01", "2016-03-31", "2301", "2305")},
      {"empty range code", On(m, "2016-01-01", "2016-12-31", "", "2305")},
      {"JJCOA books", On(jj, "2014-01-01", "2016-12-31", "331", "353")},
      {"JJCOA books, a short range", On(jj, "2016-12-20", "2016-12-31", "331", "331")},
  };
}

class QueryTest : public ::testing::Test {
 protected:
  // GTEST_SKIP in SetUp keeps the test body from running, so the tests below can take path_ as
  // non-empty. Without the small ledger they are reported as skipped, not failed.
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
  }
  std::string path_;
};

TEST_F(QueryTest, EveryCellOfEveryEditionMatchesTheRawRows) {
  // Three editions times twelve requests. The module is made once per edition and reopened for
  // each request, so rows left over from an earlier request would show up as differences.
  for (frame::Edition e : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    auto dm = ConnectedDM(e, path_);
    for (const Case& c : Requests()) {
      const std::string what =
          std::string(c.name) + " (edition " + std::string(frame::EditionSuffix(e)) + ")";
      SetGlobals(c.request);
      const bool any = dm->OpenAPInvoices();
      const std::vector<Row> got = QueryRows(dm->AP_Invoices);
      // The return value must agree with the rows actually read: true with at least one row, false
      // with none.
      EXPECT_EQ(any, !got.empty()) << what;
      // Checks the order on the query's own rows, without leaning on the reference.
      ExpectOrdered(got, what);
      ExpectSameRows(got, ReferenceRows(path_, c.request, RulesOf(e)), what);
    }
  }
}

// The requests must reach the kinds of rows they exist for, or the comparison proves
// little: invoice and payment lines, general-ledger-only rows, empty rows, the JJCOA
// books.
TEST_F(QueryTest, TheRequestsReachEveryKindOfRow) {
  const Books m = MainBooks();
  const Rules n = RulesOf(frame::Edition::N);
  // A row falls into the first kind that fits. 99999 comes first, because its rows can have dates
  // and amounts like a supplier's and would otherwise pass for invoice or payment lines. A row
  // without a date is an empty row, and only then do debit and credit decide.
  int credits = 0, debits = 0, gl = 0, empty = 0;
  for (const Row& r : ReferenceRows(path_, On(m, "2016-01-01", "2016-12-31", "2301", "2305"), n)) {
    if (r.no == 99999) ++gl;
    else if (!r.idate) ++empty;
    else if (r.dr.value_or(0) != 0) ++debits;
    else if (r.cr.value_or(0) != 0) ++credits;
  }
  EXPECT_GT(credits, 0);
  EXPECT_GT(debits, 0) << "no payment line";
  // Adds to the count of the year's run. In a range of two days few suppliers have a movement, so
  // those with an opening balance tend to appear as empty rows.
  for (const Row& r : ReferenceRows(path_, On(m, "2016-12-30", "2016-12-31", "2302", "2302"), n))
    if (r.no != 99999 && !r.idate) ++empty;
  EXPECT_GT(empty, 0) << "no supplier with an opening balance and no movement";
  // The old chart's accounts are asked for under the rules of _J, since _N does not keep them.
  EXPECT_FALSE(ReferenceRows(path_, On(m, "2006-01-01", "2014-12-31", "202", "207"),
                             RulesOf(frame::Edition::J))
                   .empty());
  EXPECT_FALSE(ReferenceRows(path_, On(JJBooks(), "2014-01-01", "2016-12-31", "331", "353"),
                             RulesOf(frame::Edition::Plain))
                   .empty());
  // Printed, not asserted: a ledger without such rows in 2016 still passes.
  std::printf("general-ledger-only rows in 2016: %d\n", gl);
}

TEST_F(QueryTest, OneSupplierOnlyAndItsOpeningSums) {
  const Books m = MainBooks();
  const Rules n = RulesOf(frame::Edition::N);
  // Rows per supplier in the run over all suppliers, with the general-ledger-only number left out.
  std::map<long long, int> count;
  for (const Row& r : ReferenceRows(path_, On(m, "2016-01-01", "2016-12-31", "2301", "2305"), n))
    if (r.no != 99999) ++count[r.no];
  ASSERT_FALSE(count.empty());
  auto dm = ConnectedDM(frame::Edition::N, path_);
  // Asking for one supplier must give as many rows as that supplier has in the full run: if it has
  // 3 rows there, the single request must return 3. A filter that loses payments or lets in other
  // suppliers breaks this.
  for (const auto& [no, rows] : count) {
    const Request r = On(m, "2016-01-01", "2016-12-31", "2301", "2305", std::to_string(no));
    SetGlobals(r);
    dm->OpenAPInvoices();
    const std::vector<Row> got = QueryRows(dm->AP_Invoices);
    ASSERT_EQ(static_cast<int>(got.size()), rows) << no;
    // A NULL becomes an empty text here and so fails against the number instead of being passed
    // over.
    for (const Row& g : got) EXPECT_EQ(g.sele_vendor.value_or(""), std::to_string(no));
    ExpectSameRows(got, ReferenceRows(path_, r, n), "supplier " + std::to_string(no));
  }
}

TEST_F(QueryTest, AccountListsOfEveryEditionAndChart) {
  // The flag jj picks both the books and the list query. The codes, len and parity go to the
  // reference only; the query is given just the chart and the year.
  struct ListCase {
    frame::Edition edition;
    bool jj;
    std::vector<std::string> codes;
    int len, parity;
  };
  const std::vector<std::string> jj_codes = {"331", "332", "351", "352", "353"};
  const ListCase cases[] = {
      {frame::Edition::N, false, {"2305", "2302", "2301"}, 4, 2},
      {frame::Edition::J, false, {"207", "203", "202"}, 3, 0},
      {frame::Edition::Plain, false, {"207", "203", "202"}, 3, 0},
      {frame::Edition::N, true, jj_codes, 3, 0},
      {frame::Edition::J, true, jj_codes, 3, 0},
      {frame::Edition::Plain, true, jj_codes, 3, 0},
  };
  for (const ListCase& c : cases) {
    auto dm = ConnectedDM(c.edition, path_);
    const Books b = c.jj ? JJBooks() : MainBooks();
    for (const char* year : {"2006", "2007", "2016"}) {
      // Both globals must be set before the list is opened, as the Open calls take no arguments.
      frame::COA_ID = b.coa_id;
      frame::YEAR = year;
      data::Query& q = c.jj ? dm->AcctCode2 : dm->AcctCode1;
      const bool any = c.jj ? dm->OpenAcctCode2() : dm->OpenAcctCode1();
      std::vector<std::string> got;
      for (q.First(); !q.Eof(); q.Next())
        got.push_back(q.FieldByName("Code").AsString() + "-" + q.FieldByName("CodeName").AsString());
      const std::vector<std::string> want =
          recvpaytest::ReferenceAccountItems(path_, b.coa_id, year, c.codes, c.len, c.parity);
      const std::string what =
          std::string(frame::EditionSuffix(c.edition)) + (c.jj ? " JJ " : " ") + year;
      // Without this, two empty lists would compare equal and the case would prove nothing.
      EXPECT_FALSE(want.empty()) << what;
      EXPECT_EQ(any, !want.empty()) << what;
      EXPECT_EQ(got, want) << what;
    }
  }
}

TEST_F(QueryTest, SupplierListUpToADay) {
  auto dm = ConnectedDM(frame::Edition::N, path_);
  for (const Books& b : {MainBooks(), JJBooks()}) {
    for (const char* day : {"2006-01-01", "2015-06-30", "2016-12-31"}) {
      frame::SOB_ID = b.sob_id;
      // The list takes its last day from the end of the selected period; the start is not set
      // here.
      frame::SelePeriod2 = day;
      dm->OpenVendor();
      // Pairs in reading order, so the comparison covers the order of the list as well as numbers
      // and names.
      std::vector<std::pair<long long, std::string>> got;
      for (dm->Vendor.First(); !dm->Vendor.Eof(); dm->Vendor.Next())
        got.emplace_back(dm->Vendor.FieldByName("NO").AsInteger(),
                         dm->Vendor.FieldByName("NAME").AsString());
      EXPECT_EQ(got, recvpaytest::ReferenceVendors(path_, b.sob_id, day)) << b.sob_id << " " << day;
    }
  }
}

}  // namespace
}  // namespace paydetail_test
