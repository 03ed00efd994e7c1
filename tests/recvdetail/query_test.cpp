// Every cell of AP_Invoices in every edition, on the ordinary and the "JJCOA" set of
// books of the small ledger, against rows computed by plain loops over the raw rows;
// and the dialog's list queries likewise.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "reports/recvpaycommon/recvpay.h"
#include "tests/recvdetail/common.h"

namespace recvdetail_test {
namespace {

// Ordered by counterparty number, then date (an empty date last).
void ExpectOrdered(const std::vector<Row>& rows, const std::string& what) {
  // Comparing neighbours is enough to prove the whole order, and starting at 1 lets an empty or
  // one-row result pass.
  for (size_t i = 1; i < rows.size(); ++i) {
    const Row& a = rows[i - 1];
    const Row& b = rows[i];
    ASSERT_LE(a.no, b.no) << what << " at " << i;
    // Dates are 'YYYY-MM-DD' text, so comparing the strings compares the days.
    if (a.no == b.no && a.idate && b.idate) {
      EXPECT_LE(*a.idate, *b.idate) << what << " at " << i;
    }
    // Once a number has a row without a date, its next row may not have one either. A dated row
    // followed by an undated one passes both tests, which is what puts empty dates last.
    if (a.no == b.no && !a.idate) {
      EXPECT_FALSE(b.idate) << what << " at " << i;
    }
  }
}

struct Case {
  const char* name;
  // Holds no edition: the same request is given to all of them, and RulesOf supplies the
  // difference on the reference side.
  Request request;
};

// The requests every edition runs; each edition's own account test decides what passes.
std::vector<Case> Requests() {
  // The requests mix old three-digit codes, new four-digit codes and the JJCOA books, so for some
  // editions a request may well match nothing. Where no counterparty is named, On falls back to
  // "ALL".
  const Books m = MainBooks(), jj = JJBooks();
  return {
      {"new chart, 2016, every counterparty", On(m, "2016-01-01", "2016-12-31", "1211", "1215")},
      {"new chart, one quarter", On(m, "2016-04-01", "2016-06-30", "1215", "1215")},
      {"new chart, a month without movement", On(m, "2016-10-01", "2016-10-31", "1215", "1215")},
      {"first code of four, last of six", On(m, "2015-03-01", "2016-02-29", "1212", "121501")},
      {"old chart, 2006-2014", On(m, "2006-01-01", "2014-12-31", "105", "110")},
      {"old chart, one year, 108 only", On(m, "2007-01-01", "2007-12-31", "108", "108")},
      {"general-ledger-only lines alone", On(m, "2016-01-01", "2016-12-31", "1211", "1215", "99999")},
      {"no supplier list: the box's text", On(m, "2016-01-01", "2016-12-31", "1211", "1215", "VendorCB")},
      {"start after end", On(m, "2016-07-01", "2016-03-31", "1211", "1215")},
      {"empty range code", On(m, "2016-01-01", "2016-12-31", "", "1215")},
      {"JJCOA books", On(jj, "2014-01-01", "2016-12-31", "121", "253")},
      {"JJCOA books, opening only", On(jj, "2016-10-01", "2016-12-31", "241", "241")},
  };
}

class QueryTest : public ::testing::Test {
 protected:
  // Skipping in SetUp also keeps the test body from running, so the tests may take path_ as a
  // usable file without checking it again.
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
  }
  std::string path_;
};

TEST_F(QueryTest, EveryCellOfEveryEditionMatchesTheRawRows) {
  // The data module is connected once per edition and reopened for each request, so rows left over
  // from an earlier request would show up as differences.
  for (frame::Edition e : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    auto dm = ConnectedDM(e, path_);
    for (const Case& c : Requests()) {
      const std::string what =
          std::string(c.name) + " (edition " + std::string(frame::EditionSuffix(e)) + ")";
      SetGlobals(c.request);
      const bool any = dm->OpenAPInvoices();
      const std::vector<Row> got = QueryRows(dm->AP_Invoices);
      // The flag returned by OpenAPInvoices is checked against the rows really read, in both
      // directions.
      EXPECT_EQ(any, !got.empty()) << what;
      // The order gets its own check, apart from the comparison of cells.
      ExpectOrdered(got, what);
      ExpectSameRows(got, ReferenceRows(path_, c.request, RulesOf(e)), what);
    }
  }
}

// The requests above must reach the classes of rows they exist for, or the comparison
// proves little (the small ledger has no accounting error on a receivable account: the
// fixture tests show the marker).
TEST_F(QueryTest, TheRequestsReachEveryKindOfRow) {
  // Works on the reference rows alone. Two empty results would also compare equal, so this test
  // shows that the main requests have something to compare.
  const Books m = MainBooks();
  const Rules n = RulesOf(frame::Edition::N);
  const auto year = ReferenceRows(path_, On(m, "2016-01-01", "2016-12-31", "1211", "1215"), n);
  int lines = 0, gl = 0, empty = 0;
  for (const Row& r : year) {
    // The number is tested before the date because general-ledger-only rows can be dated too and
    // would otherwise count as supplier lines.
    if (r.no == 99999) {
      ++gl;
    } else if (r.idate) {
      ++lines;
    } else {
      ++empty;
    }
  }
  EXPECT_GT(lines, 0);
  EXPECT_GT(gl, 0);
  // A single month on one account is more likely to leave suppliers with an opening and no
  // movement. Its empty rows are added to those of the year, so either request can satisfy the
  // check below.
  const auto quarter = ReferenceRows(path_, On(m, "2016-10-01", "2016-10-31", "1215", "1215"), n);
  for (const Row& r : quarter)
    if (r.no != 99999 && !r.idate) ++empty;
  EXPECT_GT(empty, 0) << "no supplier with an opening balance and no movement";
  EXPECT_TRUE(ReferenceRows(path_, On(m, "2016-01-01", "2016-12-31", "1211", "1215", "VendorCB"), n)
                  .empty());
  EXPECT_FALSE(ReferenceRows(path_, On(JJBooks(), "2014-01-01", "2016-12-31", "121", "253"),
                             RulesOf(frame::Edition::Plain))
                   .empty());
}

TEST_F(QueryTest, OneSupplierOnlyAndItsOpeningSums) {
  const Books m = MainBooks();
  const Rules n = RulesOf(frame::Edition::N);
  const auto all = ReferenceRows(path_, On(m, "2016-01-01", "2016-12-31", "1211", "1215"), n);
  // Counts the rows of each supplier in the full result. Asking for one supplier must then give
  // exactly that many, which shows that the filter neither drops nor adds rows.
  std::map<long long, int> count;
  for (const Row& r : all)
    if (r.no != 99999) ++count[r.no];
  // Without any supplier the loop below would pass without checking anything.
  ASSERT_FALSE(count.empty());
  auto dm = ConnectedDM(frame::Edition::N, path_);
  for (const auto& [no, n_rows] : count) {
    const Request r = On(m, "2016-01-01", "2016-12-31", "1211", "1215", std::to_string(no));
    SetGlobals(r);
    dm->OpenAPInvoices();
    const std::vector<Row> got = QueryRows(dm->AP_Invoices);
    // Ends the whole test at the first supplier with a wrong count, before its rows are compared.
    ASSERT_EQ(static_cast<int>(got.size()), n_rows) << no;
    for (const Row& g : got) {
      EXPECT_EQ(g.no, no);
      // Show puts a text in single quotes, so supplier 9 is expected as '9' with the quotes.
      EXPECT_EQ(Show(g.sele_vendor), "'" + std::to_string(no) + "'");
    }
    ExpectSameRows(got, ReferenceRows(path_, r, n), "supplier " + std::to_string(no));
  }
}

TEST_F(QueryTest, AccountListsOfEveryEditionAndChart) {
  struct ListCase {
    frame::Edition edition;
    bool jj;
    std::vector<std::string> codes;
    size_t len;
    // Follows the coding of Rules: 2 asks for codes of even length and 0 accepts any length. For N
    // on the main books, a code must begin with one of four 4-character prefixes and have an even
    // length.
    int parity;
  };
  // Shared by all three editions: on the JJ books the chart decides the list, not the edition.
  const std::vector<std::string> jj_codes = {"121", "241", "242", "251", "252", "253"};
  const ListCase cases[] = {
      {frame::Edition::N, false, {"1215", "1212", "1213", "1211"}, 4, 2},
      {frame::Edition::J, false, {"110", "106", "108", "105"}, 3, 0},
      {frame::Edition::Plain, false, {"110", "106", "108", "105"}, 3, 0},
      {frame::Edition::N, true, jj_codes, 3, 0},
      {frame::Edition::J, true, jj_codes, 3, 0},
      {frame::Edition::Plain, true, jj_codes, 3, 0},
  };
  for (const ListCase& c : cases) {
    auto dm = ConnectedDM(c.edition, path_);
    const Books b = c.jj ? JJBooks() : MainBooks();
    // The year takes part in the chart-year filter, so each list is opened for several years,
    // early and late.
    for (const char* year : {"2006", "2007", "2016"}) {
      // Both globals must be set before the list is opened, since the open calls take no
      // arguments.
      frame::COA_ID = b.coa_id;
      frame::YEAR = year;
      data::Query& q = c.jj ? dm->AcctCode2 : dm->AcctCode1;
      if (c.jj) dm->OpenAcctCode2();
      else dm->OpenAcctCode1();
      std::vector<std::string> got;
      // Joins code and name as "code-name", the form of the reference items, and keeps the query's
      // order so that it is compared too.
      for (q.First(); !q.Eof(); q.Next())
        got.push_back(q.FieldByName("Code").AsString() + "-" +
                      q.FieldByName("CodeName").AsString());
      const auto want =
          recvpaytest::ReferenceAccountItems(path_, b.coa_id, year, c.codes, c.len, c.parity);
      const std::string what = std::string(frame::EditionSuffix(c.edition)) +
                               (c.jj ? " JJ " : " ") + year;
      // Guards against a match between two empty lists.
      EXPECT_FALSE(want.empty()) << what;
      EXPECT_EQ(got, want) << what;
    }
  }
}

// The days run from the start of 2006 to one in 2030, so the list is taken at several stages of
// its growth. The set of books and the day are passed through globals, and the comparison includes
// the order by number.
TEST_F(QueryTest, SupplierListUpToADay) {
  auto dm = ConnectedDM(frame::Edition::N, path_);
  for (const Books& b : {MainBooks(), JJBooks()}) {
    for (const char* day : {"2006-01-01", "2015-06-30", "2016-12-31", "2030-01-01"}) {
      frame::SOB_ID = b.sob_id;
      frame::SelePeriod2 = day;
      dm->OpenVendor();
      std::vector<std::pair<long long, std::string>> got;
      for (dm->Vendor.First(); !dm->Vendor.Eof(); dm->Vendor.Next())
        got.emplace_back(dm->Vendor.FieldByName("NO").AsInteger(),
                         dm->Vendor.FieldByName("NAME").AsString());
      EXPECT_EQ(got, recvpaytest::ReferenceVendors(path_, b.sob_id, day)) << b.sob_id << " " << day;
    }
  }
}

}  // namespace
}  // namespace recvdetail_test
