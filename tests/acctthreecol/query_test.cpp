// Every cell of the four ledger queries of every edition against the plain-loop
// reference, on the small ledger's ordinary and "JJCOA" sets of books.
#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "platform/data/portable.h"
#include "tests/acctthreecol/common.h"
#include "tests/acctthreecol/compare.h"

namespace acct3_test {
namespace {

using acctthreecol::LedgerQuery;

// One account and month range to run against every edition and query. Both codes of a case have
// the same length, which lets the test judge the parity rule by code1 alone.
struct Case {
  const char* what;
  bool jj_books;
  const char* year;
  const char* m1;
  const char* m2;
  const char* code1;
  const char* code2;
};

// Level-1, level-2, level-4 and detail picks, ranges starting in January and later, the
// adjusting period, the old chart's years and the 2006 names.
const Case kCases[] = {
    {"level 1 range, whole year", false, "2016", "01", "12", "1001", "2999"},
    {"one level-1 account, March to 13", false, "2016", "03", "13", "1002", "1002"},
    {"level 2 range, first half", false, "2015", "01", "06", "100201", "100299"},
    {"level 4 range", false, "2016", "02", "13", "1002010101", "1002999999"},
    // Picked at the detail level: the account part of _N (14 characters) names them and
    // carries their openings; the 13 characters of _J and plain do not reach them.
    {"detail accounts of 14 characters", false, "2016", "01", "13", "10020101000000",
     "10029999999999"},
    {"old chart, December and 13", false, "2014", "12", "13", "101", "108"},
    {"old chart, names of 2006", false, "2006", "01", "12", "101", "203"},
    {"funds accounts starting with 9", false, "2016", "01", "13", "9700102", "9700106"},
    {"JJ books, whole year", true, "2016", "01", "12", "231", "241"},
    {"JJ books, 2006 from May", true, "2006", "05", "13", "232", "331"},
};

// The edition is the test parameter, so each test body runs once per edition.
class QueryTest : public ::testing::TestWithParam<frame::Edition> {
 protected:
  // A skip here returns at once and keeps the test body from running with an empty path.
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    frame::ResetGlobals();
  }
  std::string path_;
};

// One data module per edition runs all nine cases through each query, which also shows that
// reopening a query leaves no rows of the previous request behind.
TEST_P(QueryTest, EveryCellOfEveryVariantEqualsTheReference) {
  const acctthreecol::Edition& e = acctthreecol::EditionOf(GetParam());
  auto dm = ConnectedDM(e, path_);
  for (const Case& c : kCases) {
    const Request r =
        MakeRequest(c.jj_books ? JJBooks() : MainBooks(), c.year, c.m1, c.m2, c.code1, c.code2);
    // The queries take their range from the globals, so this must come before OpenLedger. One
    // setting serves all the variants of the case.
    SetGlobals(r);
    for (int i = 0; i < acctthreecol::kLedgerQueryCount; ++i) {
      const auto q = static_cast<LedgerQuery>(i);
      SCOPED_TRACE(std::string(c.what) + " / " + std::string(acctthreecol::QueryName(q)));
      const bool any = dm->OpenLedger(q);
      const std::vector<Row> want = ReferenceRows(path_, r, RulesOf(e, q));

      // Every case has rows, unless the _N parity rule drops the picked codes.
      const Rules rules = RulesOf(e, q);
      // Under the rule, 101 has three characters and does not start with 9, so it is dropped.
      // 9700102 is also odd in length but stays because of its 9, and 1001 stays because it is
      // even. An odd length also means the code is not empty, so reading its first character is
      // valid.
      const bool dropped = rules.even_or_9 && r.code1.size() % 2 == 1 && r.code1[0] != '9';
      if (!dropped) {
        // Without this, a query and a reference that both found nothing would agree and the case
        // would prove nothing.
        EXPECT_FALSE(want.empty());
      }
      EXPECT_EQ(any, !want.empty());
      ExpectRows(dm->LedgerQueryOf(q), want);
    }
  }
}

// Checks the SQL text alone and opens no query, yet SetUp still skips it when the small ledger is
// absent.
TEST_P(QueryTest, TextsArePortable) {
  const acctthreecol::Edition& e = acctthreecol::EditionOf(GetParam());
  for (int i = 0; i < acctthreecol::kLedgerQueryCount; ++i) {
    const auto q = static_cast<LedgerQuery>(i);
    const std::string text = acctthreecol::LedgerQueryText(e, q);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // findings.
    EXPECT_EQ(data::CheckPortable(text), std::vector<std::string>{}) << acctthreecol::QueryName(q);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, QueryTest,
                         ::testing::Values(frame::Edition::N, frame::Edition::J,
                                           frame::Edition::Plain),
                         [](const auto& info) {
                           // Test names must be unique within the suite. Any edition other than N
                           // and J is named Plain, so a further one needs its own branch here.
                           return std::string(info.param == frame::Edition::N   ? "N"
                                              : info.param == frame::Edition::J ? "J"
                                                                                : "Plain");
                         });

}  // namespace
}  // namespace acct3_test
