// The three-column ledger template prepared on the hand-made ledger: one page per
// account, the opening line, the month-total and year-to-date lines with the running
// balance and its direction, the unposted mark, the adjusting period, the empty report
// and the page-number text of each edition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/report/prepared.h"
#include "reports/acctthreecol/templates.h"
#include "tests/acctthreecol/common.h"
#include "tests/acctthreecol/fixture_rows.h"
#include "tests/frame/fixture.h"

namespace acct3_test {
namespace {

using acctthreecol::LedgerQuery;
using Texts = std::vector<std::string>;

// The texts of a memo on one page, top to bottom.
Texts On(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts out;
  // An unknown page yields a text no memo prints, so a comparison fails with a readable value
  // instead of indexing past the end.
  if (page >= r.pages.size()) return {"<no page>"};
  for (const auto& o : r.pages[page].objects)
    if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

// A memo absent from the page gives "<missing>", which keeps it apart from a memo printed with
// empty text: the check of StatusM against "" passes only if the memo is there. Of several memos
// with the name, the topmost counts.
std::string First(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts t = On(r, page, memo);
  return t.empty() ? "<missing>" : t.front();
}

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetGlobals();
    FillFixture(fixture_);
    // A debit of 300 on the credit-normal 230201 in March: its balance turns to the
    // debit side.
    fixture_.Exec(
        "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID,"
        " CODE_COMBINATION_ID, PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR) VALUES"
        " (3, 3, 1001, 6, '03-2016', '2016-03-15 00:00:00', 'P', 300);");
  }

  // Prepares one report from the fixture ledger. The order matters: the responsibility and
  // organisation globals are set before the book sets are opened, the request's globals before the
  // ledger query, and the dataset points at that query before the template is built on it. The
  // result is returned by value, so a test may call this again, which replaces dm_.
  report::PreparedReport Run(frame::Edition ed, LedgerQuery q, const char* m1, const char* m2,
                             const char* code1, const char* code2) {
    const acctthreecol::Edition& e = acctthreecol::EditionOf(ed);
    dm_ = ConnectedDM(e, fixture_.Path());
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns a report.
    EXPECT_TRUE(dm_->OpenBookSets());
    SetGlobals(MakeRequest({1001, 50101, 1003, "0101", false}, "2016", m1, m2, code1, code2));
    dm_->OpenLedger(q);
    dm_->frxDBDataset3.SetDataSet(&dm_->LedgerQueryOf(q));
    report::Report rep;
    acctthreecol::BuildTemplate(rep, e, dm_->frxDBDataset3, dm_->BookSetsF);
    return rep.PrepareReport();
  }

  // Declared before dm_, so it is destroyed after it: the data module is connected to this
  // fixture's ledger.
  frametest::LedgerFixture fixture_;
  std::unique_ptr<acctthreecol::TDM> dm_;
};

TEST_F(TemplateTest, AccountsFromANewPageWithMonthAndYearLines) {
  const auto r = Run(frame::Edition::N, LedgerQuery::AcctBooks, "01", "03", "1001", "1002");
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(First(r, 0, "TitleM"), "科目三栏式明细账");
  EXPECT_EQ(First(r, 0, "StatusM"), "");
  EXPECT_EQ(First(r, 0, "AcctM"), "科目名称：(1001) 库存现金");
  EXPECT_EQ(First(r, 0, "YearH"), "2016年");
  EXPECT_EQ(First(r, 0, "ProjH"), "课题编号");
  EXPECT_EQ(First(r, 0, "NoteH"), "摘     要");
  EXPECT_EQ(First(r, 0, "OpenM"), "年初余额");
  EXPECT_EQ(First(r, 0, "OpenDirM"), "借");
  EXPECT_EQ(First(r, 0, "OpenBalM"), "1,000.00");
  // January and February have no entries, yet each keeps one row so that its total lines print;
  // such a row has a blank day and blank amounts. March has three entries.
  EXPECT_EQ(On(r, 0, "MonthM"), (Texts{"01", "02", "03", "03", "03"}));
  EXPECT_EQ(On(r, 0, "DayM"), (Texts{"", "", "05", "05", "09"}));
  EXPECT_EQ(On(r, 0, "DebitM"), (Texts{"", "", "100.00", "100.00", ""}));
  EXPECT_EQ(On(r, 0, "CreditM"), (Texts{"", "", "", "", "30.00"}));
  EXPECT_EQ(On(r, 0, "MonthTotalM"), (Texts{"本月合计", "本月合计", "本月合计"}));
  EXPECT_EQ(On(r, 0, "YearTotalM"), (Texts{"本年累计", "本年累计", "本年累计"}));
  // The total lines print zero as 0.00, where the entry lines above leave the cell blank.
  EXPECT_EQ(On(r, 0, "MonthDebitM"), (Texts{"0.00", "0.00", "200.00"}));
  EXPECT_EQ(On(r, 0, "MonthCreditM"), (Texts{"0.00", "0.00", "30.00"}));
  EXPECT_EQ(On(r, 0, "YearDebitM"), (Texts{"0.00", "0.00", "200.00"}));
  EXPECT_EQ(On(r, 0, "YearCreditM"), (Texts{"0.00", "0.00", "30.00"}));
  // The opening 1,000.00 stands through two empty months; March then gives 1,000 + 200 - 30 =
  // 1,170.
  EXPECT_EQ(On(r, 0, "MonthBalM"), (Texts{"1,000.00", "1,000.00", "1,170.00"}));
  EXPECT_EQ(On(r, 0, "YearBalM"), (Texts{"1,000.00", "1,000.00", "1,170.00"}));
  EXPECT_EQ(On(r, 0, "MonthDirM"), (Texts{"借", "借", "借"}));
  EXPECT_EQ(First(r, 1, "AcctM"), "科目名称：(1002) 银行存款新");
  EXPECT_EQ(On(r, 1, "MonthBalM"), (Texts{"500.00", "500.00", "500.00"}));
  for (size_t p = 0; p < 2; ++p) {
    // Only the start of the text is compared here and for the print time, whose remainder changes
    // from run to run.
    EXPECT_EQ(First(r, p, "OrgNameM").rfind("单位：Norvale", 0), 0u) << First(r, p, "OrgNameM");
    EXPECT_EQ(First(r, p, "DateM").rfind("打印时间：", 0), 0u);
    EXPECT_EQ(First(r, p, "PageNoM"), std::to_string(p + 1) + "/2");
  }
  ASSERT_EQ(r.outline.size(), 2u);
  EXPECT_EQ(r.outline[0].text, "1001-库存现金");
}

TEST_F(TemplateTest, RangeFromMarchStartsFromThePeriodOpening) {
  struct Case {
    LedgerQuery q;
    const char* status;
    Texts year_debit, balance, marks;
  };
  // The year-to-date columns also count the months before the range: 1,000 at the start of the
  // year + 400 - 130 = 1,270, of which March alone adds 170 to the period opening of 1,100. The
  // unposted variant adds one more row, a debit of 50 marked with an asterisk, which brings the
  // balance to 1,320.
  const Case cases[] = {
      {LedgerQuery::AcctBooks, "", {"400.00"}, {"1,270.00"}, {"", "", ""}},
      {LedgerQuery::AcctBooksU, "含未过账", {"450.00"}, {"1,320.00"}, {"", "", "", "*"}},
  };
  for (const Case& c : cases) {
    const auto r = Run(frame::Edition::J, c.q, "03", "03", "1001", "1001");
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(First(r, 0, "StatusM"), c.status);
    EXPECT_EQ(First(r, 0, "OpenM"), "期初余额");
    EXPECT_EQ(First(r, 0, "OpenBalM"), "1,100.00");
    EXPECT_EQ(On(r, 0, "YearDebitM"), c.year_debit);
    EXPECT_EQ(On(r, 0, "YearCreditM"), (Texts{"130.00"}));
    EXPECT_EQ(On(r, 0, "MonthBalM"), c.balance);
    EXPECT_EQ(On(r, 0, "StatusCellM"), c.marks);
  }
}

TEST_F(TemplateTest, CreditNormalAccountWithADebitBalance) {
  const auto r = Run(frame::Edition::N, LedgerQuery::AcctBooks, "03", "03", "2302", "2302");
  EXPECT_EQ(First(r, 0, "OpenDirM"), "贷");
  EXPECT_EQ(First(r, 0, "OpenBalM"), "200.00");
  // 200 on the credit side less the debit of 300 added in SetUp. The direction stays the account's
  // normal side and the minus sign carries the reversal.
  EXPECT_EQ(On(r, 0, "MonthBalM"), (Texts{"-100.00"}));
  EXPECT_EQ(On(r, 0, "MonthDirM"), (Texts{"贷"}));
}

TEST_F(TemplateTest, AdjustingPeriodIsItsOwnMonth) {
  const auto r = Run(frame::Edition::Plain, LedgerQuery::AcctBooks, "12", "13", "5001", "5001");
  EXPECT_EQ(On(r, 0, "MonthM"), (Texts{"12", "12"}));
  EXPECT_EQ(On(r, 0, "MonthDebitM"), (Texts{"80.00", "20.00"}));
  // The year-to-date figure runs on through period 13: 600 from before December, + 80 = 680, + 20
  // = 700.
  EXPECT_EQ(On(r, 0, "YearDebitM"), (Texts{"680.00", "700.00"}));
  EXPECT_EQ(On(r, 0, "MonthBalM"), (Texts{"680.00", "700.00"}));
  EXPECT_EQ(First(r, 0, "PageNoM"), "第1页  共1页");
}

TEST_F(TemplateTest, EmptyResultIsOnePageOfHeadingsAndFooters) {
  const auto r = Run(frame::Edition::N, LedgerQuery::AcctBooks, "01", "12", "1011", "1011");
  ASSERT_EQ(r.pages.size(), 1u);
  // With no row to read, the code and name inside the heading's fixed text are empty.
  EXPECT_EQ(First(r, 0, "AcctM"), "科目名称：() ");
  EXPECT_EQ(First(r, 0, "BalanceH"), "余额");
  EXPECT_TRUE(On(r, 0, "MonthM").empty());
  EXPECT_TRUE(On(r, 0, "MonthTotalM").empty());
  EXPECT_EQ(First(r, 0, "OrgNameM").rfind("单位：Norvale", 0), 0u);
  EXPECT_EQ(First(r, 0, "PageNoM"), "1/1");
}

TEST(DirectionText, NormalSideOrLevel) {
  struct Case { const char* side; double balance; const char* want; };
  // A balance under half a cent either way counts as level, so 0.004 is level and 0.005 is not.
  // Otherwise the sign is ignored and the side decides; an empty side reads as credit.
  const Case cases[] = {
      {"借", 100, "借"}, {"贷", 100, "贷"}, {"贷", -100, "贷"}, {"借", 0, "平"},
      {"借", -0.004, "平"}, {"贷", 0.004, "平"}, {"借", 0.005, "借"}, {"", 5, "贷"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(acctthreecol::DirectionText(c.side, c.balance), c.want) << c.side << c.balance;
}

}  // namespace
}  // namespace acct3_test
