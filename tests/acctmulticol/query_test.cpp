// Every cell of the header and line queries of every variant and edition against the
// plain-loop reference, on the small ledger's ordinary and "JJCOA" sets of books.
#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "platform/data/portable.h"
#include "tests/acctmulticol/common.h"
#include "tests/support/support.h"

namespace amc_test {
namespace {

using acctmulticol::MultiQuery;
using acctmulticol::QueryPair;

struct Case {
  const char* what;
  bool jj_books;
  const char* year;
  const char* m1;
  const char* m2;
  const char* code1;
  const char* code2;
};

// Level-1 and level-2 head accounts, ranges starting in January and later, the adjusting
// period, the old chart's years and the 2006 names, the funds codes beginning with 9.
const Case kCases[] = {
    {"level 1 range, whole year", false, "2016", "01", "12", "1001", "2999"},
    {"expenses, March to 13", false, "2016", "03", "13", "5001", "5999"},
    {"level 2 range, first half", false, "2015", "01", "06", "100201", "121599"},
    {"months 13 to 13", false, "2016", "13", "13", "1001", "5999"},
    {"old chart, December and 13", false, "2014", "12", "13", "101", "504"},
    {"old chart, names of 2006", false, "2006", "01", "12", "101", "504"},
    {"old chart 2005 binds 2006", false, "2005", "01", "12", "101", "504"},
    {"funds accounts starting with 9", false, "2016", "01", "13", "970", "970"},
    {"JJ books, whole year", true, "2016", "01", "12", "231", "241"},
    {"JJ books, 2006 from May", true, "2006", "05", "13", "232", "331"},
};

const QueryPair kPairs[] = {
    {MultiQuery::ProjBooksH, MultiQuery::ProjBooksL},
    {MultiQuery::ProjBooksHU, MultiQuery::ProjBooksLU},
    {MultiQuery::ProjBooksH, MultiQuery::ProjBooksLJJ},
    {MultiQuery::ProjBooksHU, MultiQuery::ProjBooksLUJJ},
};

class QueryTest : public ::testing::TestWithParam<frame::Edition> {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    frame::ResetGlobals();
  }
  std::string path_;
};

TEST_P(QueryTest, EveryCellOfEveryVariantEqualsTheReference) {
  const acctmulticol::Edition& e = acctmulticol::EditionOf(GetParam());
  auto dm = ConnectedDM(e, path_);
  int with_rows = 0;
  for (const Case& c : kCases) {
    const Request r =
        MakeRequest(c.jj_books ? JJBooks() : MainBooks(), c.year, c.m1, c.m2, c.code1, c.code2);
    for (const QueryPair& pair : kPairs) {
      SCOPED_TRACE(std::string(c.what) + " / " + std::string(acctmulticol::QueryName(pair.header)) +
                   " + " + std::string(acctmulticol::QueryName(pair.line)));
      if (CheckPair(*dm, path_, r, e, pair) > 0) ++with_rows;
    }
  }
  // The cases are not all empty (the _N parity rule drops the odd codes).
  EXPECT_GT(with_rows, 16);
}

TEST_P(QueryTest, TextsArePortable) {
  const acctmulticol::Edition& e = acctmulticol::EditionOf(GetParam());
  for (int i = 0; i < acctmulticol::kMultiQueryCount; ++i) {
    const auto q = static_cast<MultiQuery>(i);
    EXPECT_EQ(data::CheckPortable(acctmulticol::QueryText(e, q)), std::vector<std::string>{})
        << acctmulticol::QueryName(q);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, QueryTest,
                         ::testing::Values(frame::Edition::N, frame::Edition::J),
                         [](const auto& info) {
                           return std::string(info.param == frame::Edition::N ? "N" : "J");
                         });

}  // namespace
}  // namespace amc_test
