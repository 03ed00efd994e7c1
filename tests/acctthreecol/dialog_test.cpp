// The Acctthreecol dialog driven as a user would on the small ledger: start-up per
// edition, the choice among the four queries, the refused requests, a second request,
// and the empty report.
#include <gtest/gtest.h>

#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/dialog_util.h"
#include "reports/acctthreecol/range_pick.h"
#include "tests/acctthreecol/dialog_fixture.h"
#include "tests/acctthreecol/fixture_rows.h"
#include "tests/frame/fixture.h"

namespace acct3_test {
namespace {

using acctthreecol::LedgerQuery;
using Texts = std::vector<std::string>;

// Returns the first object of that name in page order. "<missing>" tells a memo that was not
// printed at all from one printed blank, a difference the tests below rely on for MonthM and
// StatusM.
std::string Text(const report::PreparedReport& r, const std::string& memo) {
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) return std::string(o.text());
  return "<missing>";
}

class DialogTest : public DialogFixture {};

TEST_F(DialogTest, StartUpPerEdition) {
  // A combo that takes typed text shows the item equal to its text as chosen.
  struct Case { frame::Edition ed; const char* year; int year_index; size_t years; };
  for (const Case& c : {Case{frame::Edition::N, "2015", 0, 11}, Case{frame::Edition::J, "2006", 1, 10},
                        Case{frame::Edition::Plain, "2006", 1, 16}}) {
    acctthreecol::TFrm_Acctthreecol& d = Open(c.ed);
    // The streamed front() is evaluated only when the assertion fails, and then the list has at
    // least one message.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《科目三栏式明细帐》");
    EXPECT_EQ(d.sobCB->Items().Count(), 2);
    EXPECT_EQ(d.sobCB->ItemIndex(), 0);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.YearCB.ItemIndex(), c.year_index);
    EXPECT_EQ(static_cast<size_t>(d.YearCB.Items().Count()), c.years);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    // Twelve months and the adjusting period 13.
    EXPECT_EQ(d.MonthCB2.Items().Count(), 13);
    EXPECT_EQ(frame::SEGMENT, "SEGMENT5");
    EXPECT_EQ(d.CheckBox1.Caption(), "包含未过帐");
    EXPECT_NE(frame::CodeDictForm, nullptr);
  }
}

// The responsibility and organisation decide the chart, and the check box decides whether unposted
// lines are included. The four cases reach each of the four queries once, spread over the three
// editions.
TEST_F(DialogTest, ChoosesTheQueryByChartAndPostingStatus) {
  struct Case {
    frame::Edition ed;
    int resp, org;
    const char *year, *code;
    bool unposted;
    LedgerQuery want;
    const char* ustatus;
  };
  const Case cases[] = {
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, "2016", "1002", false,
       LedgerQuery::AcctBooks, ""},
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, "2016", "1002", true,
       LedgerQuery::AcctBooksU, "U"},
      {frame::Edition::J, ledger::kRespJJ, ledger::kOrgJJ, "2014", "232", false,
       LedgerQuery::AcctBooksJJ, ""},
      {frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, "2006", "232", true,
       LedgerQuery::AcctBooksJJU, "U"},
  };
  for (const Case& c : cases) {
    acctthreecol::TFrm_Acctthreecol& d = Open(c.ed, c.resp, c.org);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    d.YearCB.UserSetText(c.year);
    d.MonthCB2.UserChoose("12");
    PickFirst(c.code);
    // Both ends are the same account, so the first page's AcctM is known beforehand.
    PickLast(c.code);
    // A click toggles the box, so this relies on the new dialog starting with it unchecked.
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.LastQuery(), static_cast<int>(c.want));
    EXPECT_EQ(acctthreecol::UStatus, c.ustatus);
    // The loop shows a report on every pass, so a count of one also requires that Open leaves
    // nothing of the previous case in capture_.
    ASSERT_EQ(capture_.reports.size(), 1u);
    const report::PreparedReport& r = capture_.reports[0];
    // rfind with position 0 can match only at the start of the text, so this is a prefix test; the
    // account name after the code is not compared.
    EXPECT_EQ(Text(r, "AcctM").rfind(std::string("科目名称：(") + c.code + ")", 0), 0u)
        << Text(r, "AcctM");
    EXPECT_EQ(Text(r, "StatusM"), c.unposted ? "含未过账" : "");
    EXPECT_EQ(Text(r, "ProjH"), c.resp == ledger::kRespJJ ? "项目编号" : "课题编号");
    // Periods are written month first, as "12-2016", from the month chosen above and the typed
    // year.
    EXPECT_EQ(frame::SelePeriod2, std::string("12-") + c.year);
  }
}

// Runs two requests in one dialog without picking the accounts again: changing the months must
// keep the range, and the second report must not reuse the heading or rows of the first.
TEST_F(DialogTest, SecondRequestIsPreparedAnew) {
  acctthreecol::TFrm_Acctthreecol& d = Open(frame::Edition::N);
  // The year goes before the picks, because choosing a year drops both ends of the account range.
  d.YearCB.UserChoose("2016");
  PickFirst("1001");
  PickLast("1002");
  d.Button1.UserClick();
  d.MonthCB1.UserChoose("03");
  d.MonthCB2.UserChoose("03");
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  ASSERT_EQ(capture_.reports.size(), 2u);
  // A range from January opens with the balance of the year's start, a range from March with that
  // of the period's start. Both can be checked here because Capture keeps a copy of each report.
  EXPECT_EQ(Text(capture_.reports[0], "OpenM"), "年初余额");
  EXPECT_EQ(Text(capture_.reports[1], "OpenM"), "期初余额");
  // Two accounts, 1001 and 1002, take a page each.
  EXPECT_EQ(capture_.reports[0].pages.size(), 2u);
}

TEST_F(DialogTest, RefusedRequests) {
  struct Case {
    const char* what;
    const char* sob_text;  // typed into sobCB, or null
    const char *m1, *m2;
    bool pick;
    Texts messages;
  };
  // Months are compared as text. "9" sorts after "10", so that case gets the order message as well
  // as the bad month one; "1" sorts before "12" and gets only the latter. "14" is in order but
  // beyond 13.
  const Case cases[] = {
      {"typed set of books", "别的账套", "01", "12", true, {frame::kMsgNoSetOfBooks}},
      {"months reversed, nothing picked", nullptr, "05", "03", false,
       {acctrange::kMsgMonthRange, acctrange::kMsgNoAccount}},
      {"single-digit month typed", nullptr, "9", "10", true,
       {acctrange::kMsgMonthRange, frame::kMsgBadMonth}},
      {"single-digit month that sorts before", nullptr, "1", "12", true,
       {frame::kMsgBadMonth}},
      {"typed month past the adjusting period", nullptr, "01", "14", true,
       {frame::kMsgBadMonth}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acctthreecol::TFrm_Acctthreecol& d = Open(frame::Edition::N);
    if (c.pick) {
      PickFirst("1001");
      PickLast("1001");
    }
    // Null leaves the set of books chosen at start-up.
    if (c.sob_text) d.sobCB->UserSetText(c.sob_text);
    // The months are typed, not chosen, since values such as "9" or "14" are not items of the
    // list.
    d.MonthCB1.UserSetText(c.m1);
    d.MonthCB2.UserSetText(c.m2);
    d.Button1.UserClick();
    // Comparing the whole list checks the order of the messages too, and that no further one
    // follows.
    EXPECT_EQ(capture_.messages, c.messages);
    EXPECT_TRUE(capture_.reports.empty());
    // -1 means that no ledger query was opened, so the request was stopped before reaching the
    // database.
    EXPECT_EQ(d.LastQuery(), -1);
  }
}

// A year without data is not refused: the user gets one page with an empty code and name in the
// heading and no month lines, and no message.
TEST_F(DialogTest, NoLinesAndNoOpeningShowsTheEmptyReport) {
  acctthreecol::TFrm_Acctthreecol& d = Open(frame::Edition::N);
  d.YearCB.UserSetText("2025");
  PickFirst("1001");
  PickLast("1001");
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(capture_.reports[0].pages.size(), 1u);
  EXPECT_EQ(Text(capture_.reports[0], "AcctM"), "科目名称：() ");
  EXPECT_EQ(Text(capture_.reports[0], "MonthM"), "<missing>");
}

// A user who sees a set of books of the ordinary chart first and one of the "JJCOA"
// chart second: the dictionary shows the chosen set of books' accounts, and the request
// runs the query of the chosen chart.
TEST_F(DialogTest, LaterSetOfBooksOfTheOtherChart) {
  frametest::LedgerFixture fixture;
  FillFixture(fixture);
  fixture.AddChart(50201, "NRV_JJCOA", "0101", 2003, "SEGMENT2", 2002);
  fixture.AddSetOfBooks(1003, "基金管理账套", 50201);
  fixture.GrantSetOfBooks(50001, 1003, 10003, 102);
  // Adds level-1 account 232 with its detail account 23201, and one posted debit of 66 in 03-2016.
  // The fifth character of the compiled attributes, "A", makes both debit accounts. SEGMENT5 is
  // null and SEGMENT2 is J01, so a project number can come only from the segment that the JJ
  // queries read.
  fixture.Exec(R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES) VALUES
  (201, 2003, '232', '银行存款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (202, 2003, '23201', '基本户', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A');
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,
  SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT5) VALUES (21, 50201, 'N', '0101', 'J01', '23201', NULL);
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, ACTUAL_FLAG) VALUES
  (21, 1003, '记字0301-0021', 'A');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR) VALUES
  (21, 1, 1003, 21, '03-2016', '2016-03-08 00:00:00', 'P', 66);
)SQL");
  // The plain edition's dictionary lists codes of every length.
  acctthreecol::TFrm_Acctthreecol& d = Open(frame::Edition::Plain, 50001, 81, fixture.Path());
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  ASSERT_EQ(d.sobCB->Items().Count(), 2);
  EXPECT_EQ(frame::SEGMENT, "SEGMENT5");
  d.YearCB.UserChoose("2016");
  PickFirst("1001");  // the dictionary is built from the first set of books' chart
  EXPECT_EQ(frame::SeleCode1, "1001");
  d.sobCB->UserChoose(1);
  // 232 was added above under the second chart's value set, so finding it shows that the
  // dictionary was rebuilt after the set of books changed.
  PickFirst("232");
  PickLast("232");
  EXPECT_EQ(frame::SeleCode1, "232");
  EXPECT_EQ(frame::SeleCode2, "232");
  // The only line inserted lies in 03-2016, so the range is that single month.
  d.MonthCB1.UserChoose("03");
  d.MonthCB2.UserChoose("03");
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(d.LastQuery(), static_cast<int>(LedgerQuery::AcctBooksJJ));
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(Text(capture_.reports[0], "ProjH"), "项目编号");
  // J01 and 66.00 are the project and debit of the inserted line, which shows that the rows come
  // from the second set of books.
  EXPECT_EQ(Text(capture_.reports[0], "ProjM"), "J01");
  EXPECT_EQ(Text(capture_.reports[0], "DebitM"), "66.00");
}

}  // namespace
}  // namespace acct3_test
