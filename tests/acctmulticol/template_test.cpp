// The multi-column ledger template prepared on the hand-made ledger: one group per head
// account and column page, the headings of each page, the opening row, the lines with
// the total and analysis columns, the month-total and running-balance rows, the page
// memo, the opening label, the posting marker and the directions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/report/prepared.h"
#include "reports/acctmulticol/templates.h"
#include "tests/acctmulticol/closings.h"
#include "tests/acctmulticol/common.h"
#include "tests/acctmulticol/fixture_rows.h"

namespace amc_test {
namespace {

using Texts = std::vector<std::string>;

Texts On(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts out;
  if (page >= r.pages.size()) return {"<no page>"};
  for (const auto& o : r.pages[page].objects)
    if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

// "<missing>" keeps a memo that was not printed apart from one printed blank, which gives "". The
// checks against "" below rely on that difference.
std::string First(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts t = On(r, page, memo);
  return t.empty() ? "<missing>" : t.front();
}

// The test framework builds a new fixture object for each test, so each starts from a newly filled
// ledger. Run may be called several times in one test; all its runs then read the same ledger.
class TemplateTest : public ::testing::Test {
 protected:
  // The frame globals outlive a single test, so they are reset first; a request left by an earlier
  // test would otherwise carry over.
  void SetUp() override {
    frame::ResetGlobals();
    FillFixture(fixture_);
  }

  // Takes one request from connection to prepared pages. The session ids are set before the book
  // sets open and the request globals before the two queries open. The template works on datasets
  // owned by dm_, so dm_ has to live until PrepareReport has returned; the next Run replaces it.
  report::PreparedReport Run(frame::Edition ed, bool unposted, const char* m1, const char* m2,
                             const char* code1, const char* code2) {
    const acctmulticol::Edition& e = acctmulticol::EditionOf(ed);
    dm_ = ConnectedDM(e, fixture_.Path());
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    EXPECT_TRUE(dm_->OpenBookSets());
    SetGlobals(MakeRequest({1001, 50101, 1003, "0101"}, "2016", m1, m2, code1, code2));
    const acctmulticol::QueryPair p = acctmulticol::ChoosePair(false, unposted);
    EXPECT_TRUE(dm_->OpenMulti(p.header));
    dm_->OpenMulti(p.line);
    dm_->frxDBDataset2.SetDataSet(&dm_->QueryOf(p.header));
    dm_->frxDBDataset3.SetDataSet(&dm_->QueryOf(p.line));
    report::Report rep;
    acctmulticol::BuildTemplate(rep, e, dm_->frxDBDataset2, dm_->frxDBDataset3, dm_->BookSetsF);
    rep.Validate();
    return rep.PrepareReport();
  }

  // Members are destroyed in reverse order, so the data module goes before the ledger it is
  // connected to. Keep this declaration first.
  frametest::LedgerFixture fixture_;
  std::unique_ptr<acctmulticol::TDM> dm_;
};

// Both column pages of 1221 (page 2's column a disabled value without a type) open and
// close with the head account's balance on its debit side: 141 opening, +10 on the
// disabled detail, -4.
TEST_F(TemplateTest, EveryColumnPageOfAHeadEndsWithTheSameBalance) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    SCOPED_TRACE(ed == frame::Edition::N ? "N" : "J");
    const report::PreparedReport r = Run(ed, false, "01", "12", "1221", "1221");
    ASSERT_EQ(r.pages.size(), 2u);
    for (size_t page = 0; page < 2; ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      EXPECT_EQ(On(r, page, "OpenTotalM"), Texts{"141.00"});
      EXPECT_EQ(On(r, page, "OpenDirM"), Texts{"借"});
      EXPECT_EQ(On(r, page, "TotalM"), (Texts{"10.00", "-4.00"}));
      EXPECT_EQ(On(r, page, "YearSumM"), Texts{"147.00"});
      EXPECT_EQ(On(r, page, "YearDirM"), Texts{"借"});
    }
    const auto closings = multicol_test::GroupClosings(r, "YearSumM", "YearDirM");
    ASSERT_EQ(closings.size(), 2u);
    EXPECT_DOUBLE_EQ(closings[0].balance, closings[1].balance);
    // The disabled column keeps its own side in its analysis column.
    EXPECT_EQ(On(r, 1, "P1M"), (Texts{"-10.00", ""}));
  }
}

// Account 5001 has thirteen analysis columns and a page holds twelve, so its single head account
// prints as two groups. Both editions must give the same pages.
TEST_F(TemplateTest, ThirteenColumnsPrintTwoGroupsWithEveryLine) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    SCOPED_TRACE(ed == frame::Edition::N ? "N" : "J");
    const auto r = Run(ed, false, "01", "12", "5001", "5001");
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(First(r, 0, "TitleM"), "科目多栏式明细账");
    EXPECT_EQ(First(r, 0, "StatusM"), "");
    EXPECT_EQ(First(r, 0, "projNameM"), "科目名称：5001-业务活动费用");
    EXPECT_EQ(First(r, 0, "YearH"), "2016年");
    EXPECT_EQ(First(r, 0, "AnalysisH"), "借（贷）方金额分析");
    EXPECT_EQ(First(r, 0, "NoteH"), "摘     要");
    EXPECT_EQ(First(r, 0, "ProjH"), "课题编号");
    EXPECT_EQ(First(r, 0, "OpenM"), "年初余额");
    EXPECT_EQ(First(r, 0, "H1M"), "岗位");
    EXPECT_EQ(First(r, 0, "H12M"), "项目12");
    EXPECT_EQ(First(r, 0, "pNoM"), "序号: 1页-1");
    // The opening total belongs to the account and not to the column page, which is why page 2
    // repeats 175.00 although its own first column opens blank.
    EXPECT_EQ(First(r, 0, "OpenTotalM"), "175.00");
    EXPECT_EQ(First(r, 0, "OpenDirM"), "借");
    EXPECT_EQ(First(r, 0, "OpenB1M"), "100.00");
    EXPECT_EQ(First(r, 0, "OpenB2M"), "");
    EXPECT_EQ(First(r, 0, "OpenB3M"), "3.00");
    EXPECT_EQ(On(r, 0, "MonthM"), (Texts{"01", "02", "02", "02", "04", "04"}));
    EXPECT_EQ(On(r, 0, "TotalM"), (Texts{"100.00", "40.00", "50.00", "-50.00", "10.00", "5.00"}));
    // The line on the page-2 column shows in the total column only.
    EXPECT_EQ(On(r, 0, "P1M"), (Texts{"100.00", "", "", "", "", ""}));
    EXPECT_EQ(On(r, 0, "P2M"), (Texts{"", "", "50.00", "-50.00", "", ""}));
    EXPECT_EQ(On(r, 0, "P5M"), (Texts{"", "", "", "", "10.00", "5.00"}));
    EXPECT_EQ(On(r, 0, "MonthTotalM"), (Texts{"本月合计", "本月合计", "本月合计"}));
    EXPECT_EQ(On(r, 0, "YearTotalM"), (Texts{"本年累计", "本年累计", "本年累计"}));
    // Each figure sums the month's lines: February is 40 + 50 - 50 = 40.00 and April 10 + 5 =
    // 15.00.
    EXPECT_EQ(On(r, 0, "MonthSumM"), (Texts{"100.00", "40.00", "15.00"}));
    EXPECT_EQ(On(r, 0, "MonthP1M"), (Texts{"100.00", "", ""}));
    // February's 50.00 and -50.00 in this column cancel out, and a zero sum prints blank just like
    // a month without lines.
    EXPECT_EQ(On(r, 0, "MonthP2M"), (Texts{"", "", ""}));
    EXPECT_EQ(On(r, 0, "MonthP5M"), (Texts{"", "", "15.00"}));
    // The running balance starts from the opening: 175 + 100 = 275, then + 40 = 315, then + 15 =
    // 330.
    EXPECT_EQ(On(r, 0, "YearSumM"), (Texts{"275.00", "315.00", "330.00"}));
    EXPECT_EQ(On(r, 0, "YearDirM"), (Texts{"借", "借", "借"}));
    // Column balances run the same way: the opening 100.00 plus January's 100.00 is 200.00,
    // repeated in later months that have no line in the column.
    EXPECT_EQ(On(r, 0, "YearP1M"), (Texts{"200.00", "200.00", "200.00"}));
    EXPECT_EQ(On(r, 0, "YearP5M"), (Texts{"5.00", "5.00", "20.00"}));

    // Column page 2: one heading, every line again, the same running balance.
    EXPECT_EQ(First(r, 1, "pNoM"), "序号: 1页-2");
    EXPECT_EQ(First(r, 1, "H1M"), "项目13");
    EXPECT_EQ(First(r, 1, "H2M"), "");
    EXPECT_EQ(First(r, 1, "OpenTotalM"), "175.00");
    EXPECT_EQ(First(r, 1, "OpenB1M"), "");
    EXPECT_EQ(On(r, 1, "TotalM"), On(r, 0, "TotalM"));
    EXPECT_EQ(On(r, 1, "P1M"), (Texts{"", "40.00", "", "", "", ""}));
    EXPECT_EQ(On(r, 1, "P2M"), (Texts{"", "", "", "", "", ""}));
    EXPECT_EQ(On(r, 1, "YearSumM"), On(r, 0, "YearSumM"));
    // This column has no opening and no January line, so it stays blank until February's 40.00 and
    // then carries that on.
    EXPECT_EQ(On(r, 1, "YearP1M"), (Texts{"", "40.00", "40.00"}));
    for (size_t p = 0; p < 2; ++p) {
      EXPECT_EQ(First(r, p, "OrgM"), "单位：Norvale单位0101");
      // Only the label is compared, because the rest of the text changes with the time of
      // printing.
      EXPECT_EQ(First(r, p, "DateM").rfind("打印时间：", 0), 0u);
    }
    // One outline entry per group: the head account's code followed by the number of the column
    // page.
    ASSERT_EQ(r.outline.size(), 2u);
    EXPECT_EQ(r.outline[0].text, "50011");
    EXPECT_EQ(r.outline[1].text, "50012");
  }
}

// Each case adds up what the pages show in page order, so the expected lists also fix how often a
// row prints. The 45-line group covers two pages yet gives one running balance, 1,550.00, ahead of
// the two of account 1215.
TEST_F(TemplateTest, OpeningLabelDirectionsAndPageMemos) {
  struct Case {
    const char* what;
    bool unposted;
    const char* m1;
    const char* m2;
    const char* code1;
    const char* code2;
    std::string status, open_label;
    Texts page_memos, year_sums, year_dirs;
  };
  const Case cases[] = {
      // The first line of the first head account is in March: "期初余额"; the balance
      // of a debit-normal account turns negative and keeps "借".
      {"negative debit balance", false, "01", "12", "1215", "1215", "", "期初余额",
       {"序号: 1页-1"}, {"100.00", "-50.00"}, {"借", "借"}},
      // An opening and no lines: one row with the month only, the month totals blank
      // and the running balance repeating the opening.
      {"opening and no lines", false, "02", "12", "1001", "1001", "", "期初余额",
       {"序号: 1页-1"}, {"300.00"}, {"借"}},
      // 45 lines run over two pages; the next group counts from 1 again.
      {"group over two pages", false, "01", "12", "1011", "1215", "", "年初余额",
       {"序号: 1页-1", "序号: 2页-1", "序号: 1页-1"}, {"1,550.00", "100.00", "-50.00"},
       {"借", "借", "借"}},
      // No balance row at 03-2016: the opening is 0, the unposted line counts.
      {"unposted lines marked", true, "03", "03", "5001", "5001", "含未过账", "期初余额",
       {"序号: 1页-1"}, {"7.00"}, {"借"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = Run(frame::Edition::N, c.unposted, c.m1, c.m2, c.code1, c.code2);
    // A wrong page count ends the test here, before the longer lists are compared.
    ASSERT_EQ(r.pages.size(), c.page_memos.size());
    Texts memos, sums, dirs;
    for (size_t p = 0; p < r.pages.size(); ++p) {
      memos.push_back(First(r, p, "pNoM"));
      EXPECT_EQ(First(r, p, "StatusM"), c.status);
      for (const auto& t : On(r, p, "YearSumM")) sums.push_back(t);
      for (const auto& t : On(r, p, "YearDirM")) dirs.push_back(t);
    }
    // Only the first page's label is checked. In the two-account case it is the label of 1011;
    // that of 1215 is covered by the first case.
    EXPECT_EQ(First(r, 0, "OpenM"), c.open_label);
    EXPECT_EQ(memos, c.page_memos);
    EXPECT_EQ(sums, c.year_sums);
    EXPECT_EQ(dirs, c.year_dirs);
  }
}

// The filler line carries the first month of the request and no figures. It has to print, since
// the month and running-balance rows hang on a month being present.
TEST_F(TemplateTest, OpeningWithoutLinesPrintsOneEmptyLine) {
  const auto r = Run(frame::Edition::N, false, "02", "12", "1001", "1001");
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(On(r, 0, "MonthM"), (Texts{"02"}));
  EXPECT_EQ(On(r, 0, "DayM"), (Texts{""}));
  EXPECT_EQ(On(r, 0, "TotalM"), (Texts{""}));
  EXPECT_EQ(On(r, 0, "P1M"), (Texts{""}));
  EXPECT_EQ(On(r, 0, "MonthSumM"), (Texts{""}));
  // The direction prints even though the month's sum beside it is blank.
  EXPECT_EQ(On(r, 0, "MonthDirM"), (Texts{"借"}));
  // The whole opening of 300.00 sits in the first analysis column.
  EXPECT_EQ(On(r, 0, "YearP1M"), (Texts{"300.00"}));
  EXPECT_EQ(First(r, 0, "OpenTotalM"), "300.00");
}

// The side follows the account type and not the sign of the balance: type 1 gives "借", while -1
// and 0 give "贷". A balance that rounds to 0.00 gives "平" whatever the type, so 0.004 is level and
// 0.005 is not.
TEST(DirectionTest, SideByTypeAndZeroByTwoDecimals) {
  struct Case {
    long long type;
    double balance;
    const char* want;
  };
  const Case cases[] = {
      {1, 10, "借"}, {1, -10, "借"}, {-1, 10, "贷"}, {-1, -10, "贷"},
      {1, 0.004, "平"}, {-1, -0.004, "平"}, {1, 0.005, "借"}, {0, 5, "贷"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(acctmulticol::DirectionText(c.type, c.balance), c.want) << c.type << " " << c.balance;
}

}  // namespace
}  // namespace amc_test
