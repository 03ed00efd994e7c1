// The project ledger template prepared on the hand-made ledger: a page per pair of
// project and account, the page header naming both, the opening line, months with lines
// only and their two footer lines, the pair with an opening and no lines, the unposted
// mark, the page-number text of each edition and the empty report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/report/prepared.h"
#include "reports/projthreecol/templates.h"
#include "tests/frame/fixture.h"
#include "tests/projthreecol/common.h"
#include "tests/projthreecol/fixture_rows.h"

namespace proj3_test {
namespace {

using projthreecol::LedgerQuery;
using Texts = std::vector<std::string>;

Texts On(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts out;
  if (page >= r.pages.size()) return {"<no page>"};
  for (const auto& o : r.pages[page].objects)
    if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

std::string First(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts t = On(r, page, memo);
  return t.empty() ? "<missing>" : t.front();
}

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetGlobals();
    projthreecol::ResetFamilyGlobals();
    FillFixture(fixture_);
  }

  report::PreparedReport Run(frame::Edition ed, LedgerQuery q, const char* m1, const char* m2,
                             const char* code1, const char* code2, const char* proj1,
                             const char* proj2) {
    const projthreecol::Edition& e = projthreecol::EditionOf(ed);
    dm_ = ConnectedDM(e, fixture_.Path());
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    frame::SEGMENT = "SEGMENT5";
    EXPECT_TRUE(dm_->OpenBookSets());
    SetGlobals(MakeRequest({1001, 50101, 1003, 1005, "0101", false}, "2016", m1, m2, code1,
                           code2, proj1, proj2));
    dm_->OpenLedger(q);
    dm_->frxDBDataset3.SetDataSet(&dm_->LedgerQueryOf(q));
    report::Report rep;
    projthreecol::BuildTemplate(rep, e, dm_->frxDBDataset3, dm_->BookSetsF);
    return rep.PrepareReport();
  }

  frametest::LedgerFixture fixture_;
  std::unique_ptr<projthreecol::TDM> dm_;
};

TEST_F(TemplateTest, EachProjectAndAccountFromANewPage) {
  const auto r = Run(frame::Edition::N, LedgerQuery::AcctBooks, "01", "06", "100201", "500101",
                     "11010101", "11010199");
  // (11010101, 100201) opening only; (11010101, 500101) February and May; (11010102,
  // 100201) April; (11010102, 500101) the sub-project's March line; (11010199, 500101).
  ASSERT_EQ(r.pages.size(), 5u);
  const Texts proj = {"课题：(11010101) 课题甲", "课题：(11010101) 课题甲",
                      "课题：(11010102) 课题-乙", "课题：(11010102) 课题-乙",
                      "课题：(11010199) "};
  const Texts acct = {"科目：(100201) 工行", "科目：(500101) 工资", "科目：(100201) 工行",
                      "科目：(500101) 工资", "科目：(500101) 工资"};
  for (size_t p = 0; p < 5; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(First(r, p, "TitleM"), "课题科目三栏式明细账");
    EXPECT_EQ(First(r, p, "StatusM"), "");
    EXPECT_EQ(First(r, p, "ProjM"), proj[p]);
    EXPECT_EQ(First(r, p, "AcctM"), acct[p]);
    EXPECT_EQ(First(r, p, "YearH"), "2016年");
    EXPECT_EQ(First(r, p, "NoteH"), "摘     要");
    EXPECT_EQ(First(r, p, "OrgNameM").rfind("单位：Norvale", 0), 0u);
    EXPECT_EQ(First(r, p, "DateM").rfind("打印时间：", 0), 0u);
    EXPECT_EQ(First(r, p, "PageNoM"), std::to_string(p + 1) + "/5");
    EXPECT_EQ(On(r, p, "OpenM").size(), 1u);
  }
  // An opening and no lines: the opening line, one line with the month only, the two
  // footer lines with the opening figures.
  EXPECT_EQ(First(r, 0, "OpenM"), "年初余额");
  EXPECT_EQ(First(r, 0, "OpenBalM"), "500.00");
  EXPECT_EQ(First(r, 0, "OpenDirM"), "借");
  EXPECT_EQ(On(r, 0, "MonthM"), (Texts{"01"}));
  EXPECT_EQ(On(r, 0, "DayM"), (Texts{""}));
  EXPECT_EQ(On(r, 0, "DebitM"), (Texts{""}));
  EXPECT_EQ(On(r, 0, "MonthDebitM"), (Texts{"0.00"}));
  EXPECT_EQ(On(r, 0, "YearDebitM"), (Texts{"0.00"}));
  EXPECT_EQ(On(r, 0, "MonthBalM"), (Texts{"500.00"}));
  EXPECT_EQ(On(r, 0, "YearBalM"), (Texts{"500.00"}));
  // Lines in February and May of a January range: "期初余额" with the January opening,
  // two month groups only.
  EXPECT_EQ(First(r, 1, "OpenM"), "期初余额");
  EXPECT_EQ(First(r, 1, "OpenBalM"), "1,000.00");
  EXPECT_EQ(On(r, 1, "MonthM"), (Texts{"02", "05"}));
  EXPECT_EQ(On(r, 1, "HandlerM"), (Texts{"张三", " "}));
  EXPECT_EQ(On(r, 1, "MonthTotalM"), (Texts{"本月合计", "本月合计"}));
  EXPECT_EQ(On(r, 1, "YearTotalM"), (Texts{"本年累计", "本年累计"}));
  EXPECT_EQ(On(r, 1, "MonthDebitM"), (Texts{"100.00", "0.00"}));
  EXPECT_EQ(On(r, 1, "MonthCreditM"), (Texts{"0.00", "40.00"}));
  EXPECT_EQ(On(r, 1, "YearDebitM"), (Texts{"100.00", "100.00"}));
  EXPECT_EQ(On(r, 1, "YearCreditM"), (Texts{"0.00", "40.00"}));
  EXPECT_EQ(On(r, 1, "MonthBalM"), (Texts{"1,100.00", "1,060.00"}));
  EXPECT_EQ(On(r, 1, "MonthDirM"), (Texts{"借", "借"}));
  // First used in April (range from January): no balance at January, the balance at
  // the range's first month is 0, the running balance starts from BA0 = 0.
  EXPECT_EQ(First(r, 2, "OpenM"), "期初余额");
  EXPECT_EQ(First(r, 2, "OpenBalM"), "0.00");
  EXPECT_EQ(First(r, 2, "OpenDirM"), "平");
  EXPECT_EQ(On(r, 2, "MonthBalM"), (Texts{"5.00"}));
}

TEST_F(TemplateTest, UnpostedMarkAndPageNumbersByEdition) {
  struct Case { frame::Edition ed; LedgerQuery q; const char* status; const char* page; };
  const Case cases[] = {
      {frame::Edition::N, LedgerQuery::AcctBooksU, "含未过账", "1/1"},
      {frame::Edition::J, LedgerQuery::AcctBooks, "", "1/1"},
      {frame::Edition::Plain, LedgerQuery::AcctBooksU, "含未过账", "第1页  共1页"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // The _J edition accepts odd code lengths only: 100201 is refused there, so its
    // report is the empty one.
    const auto r = Run(c.ed, c.q, "05", "05", "500101", "500101", "1101010201", "1101010201");
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(First(r, 0, "StatusM"), c.status);
    EXPECT_EQ(First(r, 0, "PageNoM"), c.page);
    if (c.ed == frame::Edition::J) {
      EXPECT_EQ(On(r, 0, "MonthM"), Texts{});
    } else {
      EXPECT_EQ(On(r, 0, "StatusCellM"), (Texts{"*"}));
      EXPECT_EQ(On(r, 0, "DebitM"), (Texts{"7.00"}));
    }
  }
}

TEST_F(TemplateTest, EmptyResultGivesOnePageOfHeadings) {
  const auto r = Run(frame::Edition::Plain, LedgerQuery::AcctBooks, "01", "13", "100201",
                     "500101", "", "");
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(First(r, 0, "ProjM"), "课题：() ");
  EXPECT_EQ(First(r, 0, "AcctM"), "科目：() ");
  EXPECT_EQ(On(r, 0, "MonthM"), Texts{});
  EXPECT_EQ(First(r, 0, "PageNoM"), "第1页  共1页");
}

}  // namespace
}  // namespace proj3_test
