// The Projthreecol dialog driven as a user would: start-up per edition and chart with
// the project lists, reading a pick into its bounds, the year change, the checks and
// their messages, the choice among the four queries, and the empty project lists.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/acctthreecol/range_pick.h"
#include "reports/projlists/projlists.h"
#include "reports/projthreecol/dialog.h"
#include "tests/frame/both_charts.h"
#include "tests/frame/fixture.h"
#include "tests/projthreecol/common.h"
#include "tests/projthreecol/fixture_rows.h"
#include "tests/support/support.h"

namespace proj3_test {
namespace {

using projthreecol::LedgerQuery;
using Texts = std::vector<std::string>;

// Records messages and reports; the code dictionary is answered with the next queued
// code: found on the tree page by its node text's beginning and taken with "确定".
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  // Answers cancel for a form that is not the dictionary, or when no code is queued, so a test is
  // not left waiting for input. A dictionary that is answered uses up one code, in the order
  // queued.
  int RunModal(forms::Form& form) override {
    auto* dict = dynamic_cast<frame::TCodeDictForm*>(&form);
    if (!dict || picks.empty()) return forms::mrCancel;
    const std::string code = picks.front();
    picks.pop_front();
    // The added dash closes the code: a search for 1001- cannot stop at the node of 100101, which
    // also begins with 1001.
    dict->EditCode1.UserSetText(code + "-");
    dict->FindCodeBtn1.UserClick();
    dict->Button1.UserClick();
    return form.ModalResult();
  }
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions&) override {
    reports.push_back(prepared);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }

  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
  std::deque<std::string> picks;
};

// Returns the first match in page order. The marker keeps an absent memo apart from one that is
// present with empty text, and the empty-report checks depend on that difference.
std::string Text(const report::PreparedReport& r, const std::string& memo) {
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) return std::string(o.text());
  return "<missing>";
}

// Owns the dialog under test and puts capture_ in place of the application's frontend, so messages
// and reports can be inspected after the clicks.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    previous_ = rt::App().SetFrontend(&capture_);
  }
  void TearDown() override {
    // The dialog goes first, while capture_ is still installed; then the former frontend returns,
    // so the application does not keep a pointer to a destroyed fixture member.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }

  // May be called repeatedly in one test: the old dialog is closed and the globals, application
  // state and captured output are reset, so a case does not see the picks or messages of the one
  // before. The next call replaces dlg_, which ends the life of the reference returned here.
  projthreecol::TFrm_Projthreecol& Open(frame::Edition ed, int resp = ledger::kRespMain,
                                        int org = ledger::kOrgMain,
                                        const std::string& ledger_file = std::string()) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    frame::ResetCodeDictGlobals();
    projthreecol::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    const std::string logon = "sqlite:" + (ledger_file.empty() ? path_ : ledger_file);
    // The lambdas capture by value because they may be called after the locals of Open are gone.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Projthreecol";
    pkg.edition = ed;
    pkg.name = "Projthreecol" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<projthreecol::TFrm_Projthreecol>(pkg);
    dlg_->Show();
    return *dlg_;
  }
  // The code is queued before the click because the click opens the dictionary, and RunModal takes
  // the code during that call.
  void Pick(forms::SpeedButton& button, const std::string& code) {
    capture_.picks.push_back(code);
    button.UserClick();
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<projthreecol::TFrm_Projthreecol> dlg_;
};

// The bound ends at the first dash, so dashes inside a name do no harm: 11010102-课题-乙 gives
// 11010102. A text with no dash gives an empty bound, not the whole text.
TEST(ProjectBound, TextBeforeTheFirstDash) {
  struct Case { const char* text; const char* bound; };
  const Case cases[] = {
      {"11010101-国家自然科学基金&面上项目", "11010101"},
      {"11010102-课题-乙", "11010102"},
      {"1101010201-子课题", "1101010201"},
      {"11010101", ""},
      {"", ""},
      {"-名称", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(projlists::ProjectBound(c.text), c.bound) << c.text;
}

// Covers three editions over two charts. The N case starts at 2015 with editable account codes,
// the other two at 2006 with read-only ones, and the JJ case takes the project from SEGMENT2.
TEST_F(DialogTest, StartUpFillsTheProjectListsPerChart) {
  struct Case {
    frame::Edition ed;
    int resp, org, proj_id;
    const char *segment, *year;
    int year_index;
    bool codes_editable;
  };
  const Case cases[] = {
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, ledger::kVsProject, "SEGMENT5",
       "2015", 0, true},
      {frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, ledger::kVsProject, "SEGMENT5",
       "2006", 1, false},
      {frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, ledger::kVsProjectJJ, "SEGMENT2",
       "2006", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    projthreecol::TFrm_Projthreecol& d = Open(c.ed, c.resp, c.org);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《课题三栏式明细帐》");
    EXPECT_EQ(d.Label7.Caption(), "课题起始：");
    EXPECT_EQ(d.Label8.Caption(), "课题终止：");
    EXPECT_EQ(frame::SEGMENT, c.segment);
    EXPECT_EQ(frame::PROJ_ID, c.proj_id);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.YearCB.ItemIndex(), c.year_index);
    EXPECT_EQ(d.CodeE1.ReadOnly(), !c.codes_editable);
    // The expected items are worked out from the ledger file, apart from the dialog. The next two
    // assertions keep an empty list from passing unnoticed and the indexing below in range.
    const auto want = ReferenceProjects(path_, c.proj_id);
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(static_cast<size_t>(d.ProjCB1.Items().Count()), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const std::string item = want[i].first + "-" + want[i].second;
      EXPECT_EQ(d.ProjCB1.Items()[static_cast<int>(i)], item);
      EXPECT_EQ(d.ProjCB2.Items()[static_cast<int>(i)], item);
    }
    EXPECT_EQ(d.ProjCB1.ItemIndex(), 0);
    EXPECT_EQ(d.ProjCB2.ItemIndex(), 0);
  }
}

// The whole message list is compared, so an extra message, a missing one or a changed order fails.
// A missing account does not end the checks: with codes "" and 1002 the level message follows the
// first one.
TEST_F(DialogTest, ChecksAndTheirMessagesInOrder) {
  struct Case {
    const char* what;
    const char *m1, *m2, *code1, *code2;
    Texts messages;
  };
  const Case cases[] = {
      {"months reversed", "05", "03", "1001", "1002", {acctrange::kMsgMonthRange}},
      {"no account", "01", "12", "", "", {acctrange::kMsgNoAccount}},
      {"one account missing: its level differs too", "01", "12", "", "1002",
       {acctrange::kMsgNoAccount, acctrange::kMsgLevel}},
      {"levels differ", "01", "12", "1001", "100201", {acctrange::kMsgLevel}},
      {"accounts reversed", "01", "12", "1002", "1001", {acctrange::kMsgOrder}},
      {"typed month", "1", "12", "1001", "1002", {frame::kMsgBadMonth}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    projthreecol::TFrm_Projthreecol& d = Open(frame::Edition::N);
    d.MonthCB1.UserSetText(c.m1);
    d.MonthCB2.UserSetText(c.m2);
    // Set directly instead of through Pick, so that bad combinations, such as one empty code, can
    // be put in place.
    frame::SeleCode1 = c.code1;
    frame::SeleCode2 = c.code2;
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.messages);
    // No report and a last query of -1 show that the request ended at the checks, before a query
    // was chosen.
    EXPECT_TRUE(capture_.reports.empty());
    EXPECT_EQ(d.LastQuery(), -1);
  }
  // A typed set-of-books text that names no item.
  projthreecol::TFrm_Projthreecol& d = Open(frame::Edition::N);
  // Two valid accounts in the right order carry the request past the account checks, leaving the
  // set-of-books text as the thing that fails.
  Pick(d.SpeedButton1, "1001");
  Pick(d.SpeedButton2, "1002");
  d.sobCB->UserSetText("另一账套");
  d.Button1.UserClick();
  EXPECT_EQ(capture_.messages, (Texts{frame::kMsgNoSetOfBooks}));
  EXPECT_TRUE(capture_.reports.empty());
}

// The cases cross two charts with posted and unposted lines, and each combination must lead to its
// own query. Title and project wording follow the chart, while StatusM follows the check box.
TEST_F(DialogTest, ChoosesTheQueryBySegmentAndPostingStatus) {
  struct Case {
    int resp, org;
    const char *code, *proj;
    bool unposted;
    LedgerQuery want;
    const char *title, *proj_line;
  };
  const Case cases[] = {
      {ledger::kRespMain, ledger::kOrgMain, "5001", "11010101", false, LedgerQuery::AcctBooks,
       "课题科目三栏式明细账", "课题：(11010101) "},
      {ledger::kRespMain, ledger::kOrgMain, "5001", "11010101", true, LedgerQuery::AcctBooksU,
       "课题科目三栏式明细账", "课题：(11010101) "},
      {ledger::kRespJJ, ledger::kOrgJJ, "511", "J0101001", false, LedgerQuery::AcctBooksJJ,
       "项目科目三栏式明细账", "项目：(J0101001) "},
      {ledger::kRespJJ, ledger::kOrgJJ, "511", "J0101001", true, LedgerQuery::AcctBooksUJJ,
       "项目科目三栏式明细账", "项目：(J0101001) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(projthreecol::QueryName(c.want));
    projthreecol::TFrm_Projthreecol& d = Open(frame::Edition::Plain, c.resp, c.org);
    d.YearCB.UserChoose("2016");
    d.MonthCB2.UserChoose("13");
    Pick(d.SpeedButton1, c.code);
    Pick(d.SpeedButton2, c.code);
    // The typed text need not be a list item: the bound is what stands before the dash, so the x
    // is dropped. The last list item serves as the upper bound.
    d.ProjCB1.UserSetText(std::string(c.proj) + "-x");
    d.ProjCB2.UserChoose(d.ProjCB2.Items().Count() - 1);
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.LastQuery(), static_cast<int>(c.want));
    EXPECT_EQ(projthreecol::UStatus, c.unposted ? "U" : "");
    EXPECT_EQ(projthreecol::SeleProj1, c.proj);
    EXPECT_EQ(frame::SeleCode1, c.code);
    ASSERT_EQ(capture_.reports.size(), 1u);
    const auto& r = capture_.reports.front();
    // The empty report has a single page, so more than one page shows that ledger rows were found.
    EXPECT_GT(r.pages.size(), 1u);
    EXPECT_EQ(Text(r, "TitleM"), c.title);
    // rfind with position 0 can match at the start alone, so this tests how the text begins and
    // ignores the project name after it.
    EXPECT_EQ(Text(r, "ProjM").rfind(c.proj_line, 0), 0u) << Text(r, "ProjM");
    EXPECT_EQ(Text(r, "StatusM"), c.unposted ? "含未过账" : "");
  }
}

TEST_F(DialogTest, YearChangeDropsTheAccountsAndKeepsTheProjectLists) {
  projthreecol::TFrm_Projthreecol& d = Open(frame::Edition::N);
  Pick(d.SpeedButton1, "5001");
  Pick(d.SpeedButton2, "5001");
  ASSERT_EQ(frame::SeleCode1, "5001");
  d.ProjCB1.UserChoose(2);
  d.ProjCB2.UserChoose(3);
  const std::string p1 = d.ProjCB1.Text(), p2 = d.ProjCB2.Text();
  const int items = d.ProjCB1.Items().Count();
  d.YearCB.UserChoose("2016");
  // The accounts must go from the edit boxes and the globals alike; a code left in a global could
  // still reach the next request while the box looks empty.
  EXPECT_EQ(d.CodeE1.Text(), "");
  EXPECT_EQ(d.CodeE2.Text(), "");
  EXPECT_EQ(frame::SeleCode1, "");
  EXPECT_EQ(frame::SeleName2, "");
  EXPECT_EQ(projthreecol::SeleProj1, "");
  EXPECT_TRUE(frame::NeedLoadCode);
  EXPECT_EQ(d.ProjCB1.Text(), p1);
  EXPECT_EQ(d.ProjCB2.Text(), p2);
  EXPECT_EQ(d.ProjCB1.Items().Count(), items);
  // The next request reads the bounds from the lists again.
  Pick(d.SpeedButton1, "5001");
  Pick(d.SpeedButton2, "5001");
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(projthreecol::SeleProj1, projlists::ProjectBound(p1));
  EXPECT_EQ(projthreecol::SeleProj2, projlists::ProjectBound(p2));
  // A typed project text without "-" gives an empty bound and an empty report.
  d.ProjCB1.UserSetText("11010101");
  d.Button1.UserClick();
  EXPECT_EQ(projthreecol::SeleProj1, "");
  // The earlier request in this test produced the first report, so the empty one is the second and
  // is read from the back.
  ASSERT_EQ(capture_.reports.size(), 2u);
  EXPECT_EQ(capture_.reports.back().pages.size(), 1u);
  EXPECT_EQ(Text(capture_.reports.back(), "MonthM"), "<missing>");
}

// A project value set whose values are all six characters or shorter: both lists stay
// empty, both bounds are empty, and the request shows the empty report.
TEST_F(DialogTest, NoProjectValuesGiveEmptyListsAndAnEmptyReport) {
  frametest::LedgerFixture fixture;
  FillFixture(fixture);
  // Removes the values long enough to be listed as projects. The accounts remain, so the picks
  // below still work.
  fixture.Exec("DELETE FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = 1005 "
               "AND LENGTH(FLEX_VALUE) > 6;");
  projthreecol::TFrm_Projthreecol& d = Open(frame::Edition::Plain, 50001, 81, fixture.Path());
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(d.ProjCB1.Items().Count(), 0);
  EXPECT_EQ(d.ProjCB2.Items().Count(), 0);
  EXPECT_EQ(d.ProjCB1.Text(), "");
  d.YearCB.UserChoose("2016");
  d.MonthCB2.UserChoose("13");
  Pick(d.SpeedButton1, "500101");
  Pick(d.SpeedButton2, "500101");
  // Proves that the account pick succeeded, so the empty report below comes from the empty project
  // bounds and not from a missing account.
  ASSERT_EQ(frame::SeleCode1, "500101");
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(projthreecol::SeleProj1, "");
  EXPECT_EQ(projthreecol::SeleProj2, "");
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(capture_.reports.front().pages.size(), 1u);
  EXPECT_EQ(Text(capture_.reports.front(), "MonthM"), "<missing>");
}

}  // namespace
}  // namespace proj3_test

namespace proj3_test {
namespace {

// Choosing another set of books changes the bound ids but not the project items; the
// dictionary keeps what it built.
TEST_F(DialogTest, AnotherSetOfBooksKeepsTheProjectLists) {
  projthreecol::TFrm_Projthreecol& d = Open(frame::Edition::N);
  ASSERT_EQ(d.sobCB->Items().Count(), 2);
  const int items = d.ProjCB1.Items().Count();
  const std::string first = d.ProjCB1.Text();
  // Raised by hand, so that the false value after the choice can be put down to the choice itself.
  frame::NeedLoadCode = true;
  d.sobCB->UserChoose(1);
  EXPECT_FALSE(frame::NeedLoadCode);
  EXPECT_EQ(d.ProjCB1.Items().Count(), items);
  EXPECT_EQ(d.ProjCB1.Text(), first);
  Pick(d.SpeedButton1, "5001");
  Pick(d.SpeedButton2, "5001");
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  // SOB_NO counts from 1, so list item 1 is number 2. The project value set is the same for both
  // books, which is why the old project items still fit.
  EXPECT_EQ(frame::SOB_NO, 2);
  EXPECT_EQ(frame::SOB_ID, ledger::kSobSecond);
  EXPECT_EQ(frame::PROJ_ID, ledger::kVsProject);
  EXPECT_EQ(d.LastQuery(), static_cast<int>(LedgerQuery::AcctBooks));
}

}  // namespace
}  // namespace proj3_test

namespace proj3_test {
namespace {

// A user who sees books of both charts: the request on the "JJCOA" books reads their own
// chart's ledger query and project value set, whichever chart the first set of books has.
TEST_F(DialogTest, TheQueryFollowsTheChosenSetOfBooksChart) {
  frametest::LedgerFixture fixture;
  vouchertest::AddBooksOfBothCharts(fixture);
  struct Case {
    int item;
    LedgerQuery want;
    std::int32_t proj_id;
  };
  // Item 1 comes before item 0 on one dialog that stays open, so the query has to become the JJ
  // one and then change back.
  const Case cases[] = {{1, LedgerQuery::AcctBooksJJ, 2002}, {0, LedgerQuery::AcctBooks, 1005}};
  projthreecol::TFrm_Projthreecol& d =
      Open(frame::Edition::Plain, vouchertest::kBothResp, vouchertest::kBothOrg, fixture.Path());
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  ASSERT_EQ(d.sobCB->Items().Count(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    d.sobCB->UserChoose(c.item);
    // The year is chosen before the account codes are set, because a year change clears them, as
    // the year test above expects.
    d.YearCB.UserChoose("2016");
    // The account range as a pick leaves it (the dictionary is not what this checks).
    frame::SeleCode1 = frame::SeleCode2 = "2320101";
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.LastQuery(), static_cast<int>(c.want));
    EXPECT_EQ(frame::PROJ_ID, c.proj_id);
  }
}

}  // namespace
}  // namespace proj3_test
