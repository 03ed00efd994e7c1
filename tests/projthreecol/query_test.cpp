// Every cell of the four ledger queries and of the project list of every edition
// against the plain-loop reference, on the small ledger's ordinary and "JJCOA" sets of
// books.
#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "platform/data/portable.h"
#include "reports/projlists/projlists.h"
#include "tests/projthreecol/common.h"
#include "tests/support/support.h"

namespace proj3_test {
namespace {

using projthreecol::LedgerQuery;

struct Case {
  const char* what;
  bool jj_books;
  const char* year;
  const char* m1;
  const char* m2;
  const char* code1;
  const char* code2;
  const char* proj1;
  const char* proj2;
};

// Level-1 and deeper picks, one project and ranges of projects, bounds of 8 and 10
// characters, a project without a value, the adjusting period, the old chart and its
// 2006 names, the funds accounts beginning with 9, and the "JJCOA" books.
const Case kCases[] = {
    {"expenses, all projects, whole year", false, "2016", "01", "12", "5001", "5001",
     "11010101", "11019901"},
    {"level-1 range, four projects, March to 13", false, "2016", "03", "13", "1001", "2999",
     "11010101", "11010104"},
    {"level-2 range, bounds of 8 and 10 characters", false, "2015", "01", "06", "500101",
     "500199", "11010102", "1101010201"},
    {"a sub-project of 10 characters", false, "2016", "02", "13", "5001", "5001",
     "1101010201", "1101010201"},
    // Picked at the detail level: the 14 characters of the _N account values name them
    // and give their type; the 13 of plain do not reach them.
    {"detail accounts of 14 characters", false, "2016", "01", "12", "50010201010000",
     "50010299999999", "11010101", "11019901"},
    {"a project code without a value", false, "2016", "01", "13", "1001", "9999", "T", "T"},
    {"old chart, December and 13", false, "2014", "12", "13", "504", "504", "11010101",
     "11019901"},
    {"old chart, names of 2006", false, "2006", "01", "12", "101", "970", "11010101",
     "11010204"},
    {"funds accounts beginning with 9", false, "2016", "01", "13", "9700102", "9700106",
     "11010101", "11019901"},
    {"first project after the last", false, "2016", "01", "12", "5001", "5001", "11010104",
     "11010101"},
    {"JJ books, whole year", true, "2016", "01", "12", "231", "341", "J0101001", "J0101104"},
    {"JJ books, 2006 from May", true, "2006", "05", "13", "232", "331", "J0101001",
     "J0101003"},
};

class QueryTest : public ::testing::TestWithParam<frame::Edition> {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    frame::ResetGlobals();
    projthreecol::ResetFamilyGlobals();
  }
  std::string path_;
};

TEST_P(QueryTest, EveryCellOfEveryVariantEqualsTheReference) {
  const projthreecol::Edition& e = projthreecol::EditionOf(GetParam());
  auto dm = ConnectedDM(e, path_);
  int nonempty = 0;
  for (const Case& c : kCases) {
    const Request r = MakeRequest(c.jj_books ? JJBooks() : MainBooks(), c.year, c.m1, c.m2,
                                  c.code1, c.code2, c.proj1, c.proj2);
    SetGlobals(r);
    for (int i = 0; i < projthreecol::kLedgerQueryCount; ++i) {
      const auto q = static_cast<LedgerQuery>(i);
      SCOPED_TRACE(std::string(c.what) + " / " + std::string(projthreecol::QueryName(q)));
      const bool any = dm->OpenLedger(q);
      const std::vector<Row> want = ReferenceRows(path_, r, RulesOf(e, q));
      if (!want.empty()) ++nonempty;
      EXPECT_EQ(any, !want.empty());
      ExpectRows(dm->LedgerQueryOf(q), want);
    }
  }
  // The cases are not vacuous: most variants that match their books yield rows.
  EXPECT_GE(nonempty, 10);
}

TEST_P(QueryTest, TextsArePortable) {
  const projthreecol::Edition& e = projthreecol::EditionOf(GetParam());
  for (int i = 0; i < projthreecol::kLedgerQueryCount; ++i) {
    const auto q = static_cast<LedgerQuery>(i);
    EXPECT_EQ(data::CheckPortable(projthreecol::LedgerQueryText(e, q)), std::vector<std::string>{})
        << projthreecol::QueryName(q);
  }
  EXPECT_EQ(data::CheckPortable(projlists::SeleListText()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Editions, QueryTest,
                         ::testing::Values(frame::Edition::N, frame::Edition::J,
                                           frame::Edition::Plain),
                         [](const auto& info) {
                           return std::string(info.param == frame::Edition::N   ? "N"
                                              : info.param == frame::Edition::J ? "J"
                                                                                : "Plain");
                         });

// Both list queries of both charts hold the values longer than six characters, in code
// order, with their names.
TEST(ProjectList, EqualsTheReferenceOnBothCharts) {
  const std::string path = testsupport::SmallLedger();
  if (path.empty()) GTEST_SKIP() << "small ledger not built";
  auto dm = ConnectedDM(projthreecol::EditionOf(frame::Edition::N), path);
  for (const Books& b : {MainBooks(), JJBooks()}) {
    for (data::Query* q : {&dm->SeleList, &dm->SeleListJJ}) {
      SCOPED_TRACE(std::to_string(b.proj_id) + " " + q->Name());
      frame::PROJ_ID = b.proj_id;
      const bool any = q == &dm->SeleList ? dm->OpenSeleList() : dm->OpenSeleListJJ();
      const auto want = ReferenceProjects(path, b.proj_id);
      ASSERT_FALSE(want.empty());
      EXPECT_TRUE(any);
      size_t i = 0;
      for (q->First(); !q->Eof(); q->Next(), ++i) {
        ASSERT_LT(i, want.size());
        EXPECT_EQ(q->FieldByName("PROJCODE").AsString(), want[i].first);
        EXPECT_EQ(q->FieldByName("PROJNAME").AsString(), want[i].second);
      }
      EXPECT_EQ(i, want.size());
    }
  }
}

}  // namespace
}  // namespace proj3_test
