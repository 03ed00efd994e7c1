// Every cell of every query of every edition, on the small ledger, against the plain-loop
// reference: requests over the years, last months, account ranges, sets of books (the
// "JJCOA" chart's among them) and both posting states.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/genledg/common.h"

namespace genledg_test {
namespace {

using genledg::GenledgQuery;

// One request, given unchanged both to the queries, through the globals, and to the reference.
struct Case {
  frame::Edition edition;
  Books books;
  const char* year;
  const char* month;
  const char* code1;
  const char* code2;
};

std::vector<Case> Cases() {
  const Books main = MainBooks(), second = SecondBooks(), jj = JJBooks();
  using E = frame::Edition;
  // Full ranges follow the length of a level-1 code: four digits, "1000" to "9999", in the _N
  // edition and three, "100" to "999", in the other two. A new case needs bounds to match its
  // edition, unless short codes are the point.
  return {
      {E::N, main, "2016", "12", "1000", "9999"},
      {E::N, main, "2015", "13", "1000", "9999"},
      {E::N, main, "2016", "01", "1001", "1001"},
      {E::N, main, "2016", "06", "1", "2"},  // typed shorter than a level-1 code
      {E::N, second, "2016", "12", "1000", "9999"},
      {E::N, jj, "2016", "12", "1000", "9999"},
      {E::J, main, "2014", "13", "100", "999"},
      {E::J, main, "2006", "06", "100", "999"},
      {E::J, main, "2007", "12", "102", "108"},
      {E::J, jj, "2014", "12", "100", "999"},
      {E::J, jj, "2006", "03", "2", "3"},
      {E::Plain, main, "2006", "12", "100", "999"},
      {E::Plain, main, "2016", "13", "100", "999"},
      {E::Plain, main, "2014", "05", "101", "101"},
      {E::Plain, jj, "2016", "12", "100", "999"},
      {E::Plain, second, "2015", "12", "100", "999"},
  };
}

// Labels a failure with its whole request, since all cases run inside one test and the line alone
// would not tell them apart.
std::string Describe(const Case& c, bool unposted) {
  return std::string(frame::EditionSuffix(c.edition)) + " sob " + std::to_string(c.books.sob_id) +
         " " + c.year + "/" + c.month + " " + c.code1 + "-" + c.code2 +
         (unposted ? " unposted" : " posted");
}

// Sums of doubles added in a different order may differ in their last bits. The tolerance absorbs
// that, yet is far below a cent, so a difference of 0.01 still fails.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    // Requests travel through globals, so values left by an earlier test in the same process are
    // cleared first.
    frame::ResetGlobals();
    genledg::ResetFamilyGlobals();
  }
  std::string path_;
};

TEST_F(QueryTest, AccountListEqualsReference) {
  for (const Case& c : Cases()) {
    const genledg::Edition& e = genledg::EditionOf(c.edition);
    const Request r = MakeRequest(c.books, c.year, c.month, c.code1, c.code2, false);
    // The data module is given only the edition and the path, so the globals are the sole way for
    // the request to reach it. They must be set before a query is opened.
    SetGlobals(r);
    auto dm = ConnectedDM(e, path_);
    dm->OpenAcctCode();
    const auto want = ReferenceCodes(path_, r, RulesOf(e));
    // The loop below moves through the query and the expected rows in step. Equal counts are
    // asserted first so that each read falls on a real row. The order is tested as well, because
    // rows are compared by position.
    ASSERT_EQ(dm->AcctCode.RecordCount(), static_cast<int>(want.size())) << Describe(c, false);
    dm->AcctCode.First();
    for (const CodeRow& w : want) {
      EXPECT_EQ(dm->AcctCode.FieldByName("CODE").AsString(), w.code) << Describe(c, false);
      EXPECT_EQ(dm->AcctCode.FieldByName("CODENAME").AsString(), w.name) << w.code;
      EXPECT_EQ(dm->AcctCode.FieldByName("ACCTTYPE").AsString(), w.type) << w.code;
      EXPECT_EQ(dm->AcctCode.FieldByName("HASCHILD").AsString(), w.has_child) << w.code;
      EXPECT_EQ(dm->AcctCode.FieldByName("CODELEVEL").AsInteger(), w.level) << w.code;
      dm->AcctCode.Next();
    }
  }
}

TEST_F(QueryTest, BalancesAndPeriodRowsEqualReference) {
  int non_empty = 0;
  for (const Case& c : Cases()) {
    // Each request runs in both posting states, with a new data module each time, so no query
    // stays open from the run before.
    for (bool unposted : {false, true}) {
      const genledg::Edition& e = genledg::EditionOf(c.edition);
      const Request r = MakeRequest(c.books, c.year, c.month, c.code1, c.code2, unposted);
      const std::string what = Describe(c, unposted);
      SetGlobals(r);
      auto dm = ConnectedDM(e, path_);

      dm->OpenAcctBalance();
      const auto bal = ReferenceBalances(path_, r, RulesOf(e));
      ASSERT_EQ(dm->AcctBalance.RecordCount(), static_cast<int>(bal.size())) << what;
      dm->AcctBalance.First();
      for (const BalanceRow& w : bal) {
        EXPECT_EQ(dm->AcctBalance.FieldByName("CODE").AsString(), w.code) << what;
        EXPECT_EQ(dm->AcctBalance.FieldByName("CODENAME").AsString(), w.name) << what << w.code;
        EXPECT_EQ(dm->AcctBalance.FieldByName("ACCTTYPE").AsString(), w.type) << what << w.code;
        EXPECT_TRUE(Near(dm->AcctBalance.FieldByName("BA0").AsFloat(), w.ba0))
            << what << " " << w.code << " " << dm->AcctBalance.FieldByName("BA0").AsFloat()
            << " vs " << w.ba0;
        EXPECT_EQ(dm->AcctBalance.FieldByName("ASTATUS").AsString(), w.status) << what;
        dm->AcctBalance.Next();
      }

      // The posting state picks the query, and only that one is opened; reading the other would
      // not test this request.
      data::Query& books = unposted ? dm->AcctBooksU : dm->AcctBooks;
      unposted ? dm->OpenAcctBooksU() : dm->OpenAcctBooks();
      const auto rows = ReferenceBooks(path_, r, RulesOf(e));
      ASSERT_EQ(books.RecordCount(), static_cast<int>(rows.size())) << what;
      // Counted only once the number of rows has matched, so it measures real comparisons.
      if (!rows.empty()) ++non_empty;
      books.First();
      for (const BooksRow& w : rows) {
        // Read once per row, before Next moves on, because the messages below also name the
        // account.
        const std::string code = books.FieldByName("CODE").AsString();
        EXPECT_EQ(code, w.code) << what;
        EXPECT_EQ(books.FieldByName("PERIODNAME").AsString(), w.period) << what << " " << code;
        EXPECT_TRUE(Near(books.FieldByName("PDR").AsFloat(), w.pdr))
            << what << " " << code << " " << w.period;
        EXPECT_TRUE(Near(books.FieldByName("PCR").AsFloat(), w.pcr))
            << what << " " << code << " " << w.period;
        books.Next();
      }
    }
  }
  // The cases must exercise the queries, not compare empty results.
  EXPECT_GT(non_empty, 20);
}


}  // namespace
}  // namespace genledg_test
