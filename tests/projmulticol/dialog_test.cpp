// The Projmulticol dialog driven as a user would on the small ledger: the project lists
// per chart, the checks and their messages, the choice of the query pair, and the
// prepared report of a request (column pages, page memo, opening label, posting mark).
#include <gtest/gtest.h>

#include <algorithm>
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
#include "reports/projmulticol/dialog.h"
#include "reports/projmulticol/templates.h"
#include "tests/frame/both_charts.h"
#include "tests/frame/fixture.h"
#include "tests/support/support.h"

namespace pmc_test {
namespace {

using projmulticol::MultiQuery;
using Texts = std::vector<std::string>;

// Records messages and reports; the code dictionary is answered with the next queued
// pick (found by its code on the tree page and taken with "确定").
class Capture : public rt::Frontend {
 public:
  // Plain messages, message boxes and exceptions all go into the one list, so a test sees their
  // common order and an unexpected exception shows up as an extra message.
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  // Answers OK at once, so the code that asked carries on without a user.
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  // One queued pick is used per dictionary opened. Any other form, or a dictionary with no pick
  // waiting, is cancelled, so a test cannot hang on a modal window.
  int RunModal(forms::Form& form) override {
    auto* dict = dynamic_cast<frame::TCodeDictForm*>(&form);
    if (!dict || picks.empty()) return forms::mrCancel;
    // The code is copied before pop_front, which destroys the queued string.
    const std::string code = picks.front();
    picks.pop_front();
    dict->EditCode1.UserSetText(code + "-");
    dict->FindCodeBtn1.UserClick();
    dict->Button1.UserClick();
    // The result is whatever the form's own button set, so a pick that the form does not accept is
    // not reported as taken.
    return form.ModalResult();
  }
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions&) override {
    reports.push_back(prepared);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }

  Texts messages;
  std::vector<report::PreparedReport> reports;
  std::deque<std::string> picks;
};

// An empty result means the page exists but has no such memo; a page number past the end gives a
// marker text instead, so the two failures read differently.
Texts On(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts out;
  if (page >= r.pages.size()) return {"<no page>"};
  for (const auto& o : r.pages[page].objects)
    if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

// Returns a marker instead of failing, so a missing memo shows up in the text of the failed
// comparison.
std::string First(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts t = On(r, page, memo);
  return t.empty() ? "<missing>" : t.front();
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    // The earlier frontend is kept so that TearDown can put it back for the tests that follow.
    previous_ = rt::App().SetFrontend(&capture_);
  }
  void TearDown() override {
    // The dialog is closed first, while capture_ is still installed to receive anything it shows.
    Close();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }
  // Does nothing without a dialog, so Open can call it before the first one exists and TearDown
  // after the last.
  void Close() {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
  }
  // Starts from a clean state each time, so one test can open several dialogs in turn. The
  // returned reference is good only until the next Open or Close, which destroys the dialog.
  projmulticol::TFrm_Projmulticol& Open(frame::Edition ed, int resp = ledger::kRespMain,
                                        int org = ledger::kOrgMain,
                                        const std::string& ledger_file = std::string()) {
    // The old dialog must be gone before the globals it works with are reset.
    Close();
    frame::ResetGlobals();
    frame::ResetCodeDictGlobals();
    projmulticol::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    const std::string text = "sqlite:" + (ledger_file.empty() ? path_ : ledger_file);
    // The lambdas hold copies of their values, because the locals and parameters end with this
    // call. The link is set before the form is created, so the form finds this test's ledger,
    // responsibility and organisation.
    frame::SetHostLink({[text] { return text; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Projmulticol";
    pkg.edition = ed;
    pkg.name = "Projmulticol" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<projmulticol::TFrm_Projmulticol>(pkg);
    dlg_->Show();
    return *dlg_;
  }
  // Each code is queued just before the click that opens the dictionary, and RunModal takes it
  // from there. The dialog thus goes through its normal pick path rather than having its fields
  // set.
  void Pick(const std::string& first, const std::string& last) {
    capture_.picks.push_back(first);
    dlg_->SpeedButton1.UserClick();
    capture_.picks.push_back(last);
    dlg_->SpeedButton2.UserClick();
  }
  // Items read 'code-name'. The dash is part of the search, so '5001' finds '5001-x' but not
  // '500101-y'; rfind from position 0 tests the start only. Returns -1 when there is no such item.
  int IndexOf(const forms::ComboBox& cb, const std::string& code) {
    for (int i = 0; i < static_cast<int>(cb.Items().Count()); ++i)
      if (cb.Items()[i].rfind(code + "-", 0) == 0) return i;
    return -1;
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  // Declared after capture_, so it is destroyed before it.
  std::unique_ptr<projmulticol::TFrm_Projmulticol> dlg_;
};

// The responsibility and organisation passed to Open decide the chart; each case checks the
// segment that follows from it and a project that must then be listed.
TEST_F(DialogTest, ProjectListsFollowTheChart) {
  struct Case {
    const char* what;
    int resp, org;
    std::string segment, project;
  };
  const Case cases[] = {
      {"ordinary chart: segment 5", ledger::kRespMain, ledger::kOrgMain, "SEGMENT5",
       std::string(ledger::kProjDetail)},
      {"JJCOA chart: segment 2", ledger::kRespJJ, ledger::kOrgJJ, "SEGMENT2",
       std::string(ledger::kProjJJ)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& d = Open(frame::Edition::N, c.resp, c.org);
    EXPECT_EQ(frame::SEGMENT, c.segment);
    ASSERT_FALSE((d.ProjCB1.Items().Count() == 0));
    // Both ends of the range offer the same projects and both start on the first one.
    EXPECT_EQ(d.ProjCB1.Items().Values(), d.ProjCB2.Items().Values());
    EXPECT_EQ(d.ProjCB1.ItemIndex(), 0);
    EXPECT_EQ(d.ProjCB2.ItemIndex(), 0);
    EXPECT_GE(IndexOf(d.ProjCB1, c.project), 0);
    // In code order; a summary value (the project group) is not listed.
    EXPECT_TRUE(std::is_sorted(d.ProjCB1.Items().begin(), d.ProjCB1.Items().end()));
    EXPECT_EQ(IndexOf(d.ProjCB1, std::string(ledger::kProjGroup)), -1);
    EXPECT_TRUE(capture_.messages.empty());
  }
}

// The lists are filled once: another set of books changes only what the next request
// copies.
TEST_F(DialogTest, AnotherSetOfBooksKeepsTheListsOfTheFirst) {
  auto& d = Open(frame::Edition::N);
  ASSERT_GE(d.sobCB->Items().Count(), 2);
  const std::vector<std::string> before = d.ProjCB1.Items().Values();
  d.sobCB->UserChoose(1);
  EXPECT_EQ(d.ProjCB1.Items().Values(), before);
  // Copies the dialog's current choices into the globals without running a report, so they can be
  // checked directly.
  d.SetSQLParam();
  // Item index 1 is the second set of books, and SOB_NO counts from 1.
  EXPECT_EQ(frame::SOB_NO, 2);
  EXPECT_EQ(frame::SOB_ID, ledger::kSobSecond);
  // The global takes only the part of the item before the first dash: '12345678-name' gives
  // '12345678'.
  EXPECT_EQ(projmulticol::SeleProj1, before.front().substr(0, before.front().find('-')));
}

TEST_F(DialogTest, ChecksShowTheirMessagesInOrder) {
  using projmulticol::kMsgAcctClass;
  using projmulticol::kMsgProjRange;
  struct Case {
    const char* what;
    int proj1, proj2;  // item index; -1: a typed text
    const char* edit1;
    const char* edit2;
    const char* code1;
    const char* code2;
    Texts messages;
  };
  // The project cases fit a comparison of item indexes in which typed text counts as -1: a typed
  // start gives -1 to 0 and passes, a typed end gives 0 to -1 and is refused.
  const Case cases[] = {
      {"valid", 0, 1, "5001-x", "5001-x", "5001", "5001", {}},
      {"same project start and end", 1, 1, "5001-x", "5002-y", "5001", "5002", {}},
      {"start after end", 1, 0, "5001-x", "5001-x", "5001", "5001", {kMsgProjRange}},
      {"typed end project", 0, -1, "5001-x", "5001-x", "5001", "5001", {kMsgProjRange}},
      {"typed start project", -1, 0, "5001-x", "5001-x", "5001", "5001", {}},
      {"different classes", 0, 0, "1001-x", "5001-y", "1001", "5001", {kMsgAcctClass}},
      {"no accounts", 0, 0, "", "", "", "", {acctrange::kMsgNoAccount}},
      {"levels differ", 0, 0, "5001-x", "500101-y", "5001", "500101", {acctrange::kMsgLevel}},
      {"start above end", 0, 0, "5002-x", "5001-y", "5002", "5001", {acctrange::kMsgOrder}},
      {"project, class and no accounts",
       1,
       0,
       "5",
       "",
       "",
       "",
       {kMsgProjRange, kMsgAcctClass, acctrange::kMsgNoAccount}},
  };
  auto& d = Open(frame::Edition::N);
  ASSERT_GE(d.ProjCB1.Items().Count(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    capture_.messages.clear();
    auto set = [](forms::ComboBox& cb, int i) {
      if (i >= 0)
        cb.SetItemIndex(i);
      else
        cb.SetText("12345678-typed");
    };
    set(d.ProjCB1, c.proj1);
    set(d.ProjCB2, c.proj2);
    d.CodeE1.SetText(c.edit1);
    d.CodeE2.SetText(c.edit2);
    // The codes are set apart from the edit texts because a case may need them to disagree: in the
    // last one the first edit holds '5' while both codes are empty.
    frame::SeleCode1 = c.code1;
    frame::SeleCode2 = c.code2;
    // The result must agree with the messages: true exactly when the case expects none.
    EXPECT_EQ(d.CheckInput(), c.messages.empty());
    EXPECT_EQ(capture_.messages, c.messages);
  }
  // Every test fails at once: the five messages one after another.
  capture_.messages.clear();
  d.ProjCB1.SetItemIndex(1);
  d.ProjCB2.SetItemIndex(0);
  d.CodeE1.SetText("2-x");
  d.CodeE2.SetText("1-y");
  frame::SeleCode1 = "2";
  frame::SeleCode2 = "";
  EXPECT_FALSE(d.CheckInput());
  EXPECT_EQ(capture_.messages, (Texts{kMsgProjRange, kMsgAcctClass, acctrange::kMsgNoAccount,
                                      acctrange::kMsgLevel, acctrange::kMsgOrder}));
  // Both codes are present now, so the message about missing accounts goes. Lengths 4 and 2 still
  // differ in level and '2002' still sorts above '10'; the projects and edit texts left from the
  // step before keep the first two messages.
  frame::SeleCode1 = "2002";
  frame::SeleCode2 = "10";
  capture_.messages.clear();
  EXPECT_FALSE(d.CheckInput());
  EXPECT_EQ(capture_.messages,
            (Texts{kMsgProjRange, kMsgAcctClass, acctrange::kMsgLevel, acctrange::kMsgOrder}));
}

// Typed month and set-of-books texts are checked as in the other ledger dialogs: a
// refused request shows its message and prints nothing.
TEST_F(DialogTest, TypedTextsAreChecked) {
  const char* const kBadMonth = "月份应为01至13的两位数字！";
  const char* const kNoBooks = "没有选择帐套！";
  struct Case {
    const char* m1;
    const char* m2;
    const char* sob;  // typed set-of-books text; nullptr: the first item
    Texts messages;
  };
  // Where both texts are wrong, the message about the set of books comes before the one about the
  // month.
  const Case cases[] = {
      {"01", "12", nullptr, {}},
      {"13", "13", nullptr, {}},
      {"05", "03", nullptr, {}},  // no month-order test in this dialog
      {"5", "12", nullptr, {kBadMonth}},
      {"5月", "12", nullptr, {kBadMonth}},
      {" 5", "12", nullptr, {kBadMonth}},
      {"01", "14", nullptr, {kBadMonth}},
      {"", "12", nullptr, {kBadMonth}},
      {"1", "2", nullptr, {kBadMonth}},  // one message for both
      {"01", "12", "某账套", {kNoBooks}},
      {"5", "12", "某账套", {kNoBooks, kBadMonth}},
  };
  auto& d = Open(frame::Edition::N);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.m1) + " / " + c.m2 + (c.sob ? std::string(" / ") + c.sob : ""));
    // Projects, accounts and set of books are put back to valid values for each case, so that only
    // the typed texts can cause a message.
    d.ProjCB1.SetItemIndex(0);
    d.ProjCB2.SetItemIndex(0);
    Pick("5001", "5001");
    if (c.sob) d.sobCB->SetText(c.sob);
    else d.sobCB->SetItemIndex(0);
    d.MonthCB1.SetText(c.m1);
    d.MonthCB2.SetText(c.m2);
    capture_.messages.clear();
    capture_.reports.clear();
    EXPECT_EQ(d.CheckInput(), c.messages.empty());
    EXPECT_EQ(capture_.messages, c.messages);
    // A valid request stops here; what it prints is checked in the tests that follow.
    if (c.messages.empty()) continue;
    // CheckInput has already recorded its messages, so the list is emptied to show that the button
    // gives them again, once each, and prints no report.
    capture_.messages.clear();
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.messages);
    EXPECT_TRUE(capture_.reports.empty());
  }
}

TEST_F(DialogTest, RequestPrintsEveryColumnPageOfTheProject) {
  struct Case {
    const char* what;
    frame::Edition ed;
    const char* year;
    const char* m1;
    const char* code;
    bool unposted;
    MultiQuery header;
    const char* opening;
    const char* status;
  };
  const Case cases[] = {
      {"N posted from January", frame::Edition::N, "2016", "01", "5001", false,
       MultiQuery::ProjBooksH, "年初余额", ""},
      {"N unposted from March", frame::Edition::N, "2016", "03", "5001", true,
       MultiQuery::ProjBooksHU, "期初余额", projmulticol::kUnpostedMark},
      {"J posted from January", frame::Edition::J, "2014", "01", "504", false,
       MultiQuery::ProjBooksH, "年初余额", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& d = Open(c.ed);
    d.YearCB.UserSetText(c.year);
    d.MonthCB1.UserChoose(c.m1);
    d.MonthCB2.UserChoose("12");
    // The same project is used at both ends, so the page counts below belong to one project only.
    const int p = IndexOf(d.ProjCB1, std::string(ledger::kProjDetail));
    ASSERT_GE(p, 0);
    d.ProjCB1.UserChoose(p);
    d.ProjCB2.UserChoose(p);
    Pick(c.code, c.code);
    // Open builds a new dialog for each case, so a click made in one case does not carry over into
    // the next.
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    // Messages are tested before reports, so a refused request fails with its own message instead
    // of a bare count.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    projmulticol::QueryPair pair;
    ASSERT_TRUE(d.LastPair(pair));
    EXPECT_EQ(pair.header, c.header);
    data::Query& h = d.DataModule()->QueryOf(pair.header);
    ASSERT_GT(h.RecordCount(), 0);
    h.First();
    // TOTPAGE is read from the first record, which is enough because the request covers one
    // project.
    const int pages = static_cast<int>(h.FieldByName("TOTPAGE").AsInteger());
    ASSERT_GT(pages, 1) << "the project books on more than 12 accounts";
    const report::PreparedReport& r = capture_.reports.front();
    EXPECT_EQ(First(r, 0, "TitleM"), projmulticol::kTitle);
    EXPECT_EQ(First(r, 0, "StatusM"), c.status);
    EXPECT_EQ(First(r, 0, "Memo59"), c.opening);
    // Only the label and the code are compared; the name after the dash is left open and printed
    // if the test fails.
    EXPECT_EQ(First(r, 0, "projNameM").rfind("课题名称：" + std::string(ledger::kProjDetail) + "-", 0),
              0u)
        << First(r, 0, "projNameM");
    // Each column page starts a sheet whose memo counts from 1.
    int starts = 0;
    for (size_t i = 0; i < r.pages.size(); ++i) {
      const std::string memo = First(r, i, "Memo3");
      // A sheet numbered 1 marks the start of a column page, so counting these sheets must give
      // the header's TOTPAGE. A column page running over two sheets still counts once.
      if (memo.rfind("序号: 1页-", 0) == 0) ++starts;
      EXPECT_EQ(memo.rfind("序号: ", 0), 0u) << memo;
    }
    EXPECT_EQ(starts, pages);
    // A column page longer than a sheet goes on with k = 2 and the same column page.
    if (r.pages.size() > static_cast<size_t>(pages)) {
      bool second = false;
      for (size_t i = 1; i < r.pages.size(); ++i) {
        const std::string before = First(r, i - 1, "Memo3"), memo = First(r, i, "Memo3");
        // Only second sheets are compared with the sheet before them. That is why the loop starts
        // at 1: the first sheet has none before it.
        if (memo.rfind("序号: 2页-", 0) != 0) continue;
        second = true;
        // Compares from '页-' onward, which leaves out the sheet number: '序号: 2页-3' after '序号:
        // 1页-3' gives '页-3' both times.
        EXPECT_EQ(memo.substr(memo.find("页-")), before.substr(before.find("页-"))) << memo;
      }
      EXPECT_TRUE(second);
    }
    // The first column heading must start with the requested account's code.
    EXPECT_EQ(First(r, 0, "H1M").rfind(c.code, 0), 0u) << First(r, 0, "H1M");
    EXPECT_FALSE(On(r, 0, "MonthTotalM").empty());
  }
}

}  // namespace
}  // namespace pmc_test

namespace pmc_test {
namespace {

// A user who sees books of both charts: the request on the "JJCOA" books reads their own
// chart's query pair and project value set, whichever chart the first set of books has.
TEST_F(DialogTest, ThePairFollowsTheChosenSetOfBooksChart) {
  // This test works on a ledger of its own, with books of both charts added, and passes its path
  // to Open in place of the small ledger.
  frametest::LedgerFixture fixture;
  vouchertest::AddBooksOfBothCharts(fixture);
  struct Case {
    int item;
    projmulticol::MultiQuery header;
    std::int32_t proj_id;
  };
  // The second set of books is requested first and the first one after it, in the same dialog, so
  // the test also covers switching back: the pair and the project value set must follow each
  // choice and not stay at the previous one.
  const Case cases[] = {{1, projmulticol::MultiQuery::ProjBooksJJH, 2002},
                        {0, projmulticol::MultiQuery::ProjBooksH, 1005}};
  auto& d = Open(frame::Edition::N, vouchertest::kBothResp, vouchertest::kBothOrg, fixture.Path());
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  ASSERT_EQ(d.sobCB->Items().Count(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    d.sobCB->UserChoose(c.item);
    d.YearCB.UserChoose("2016");
    // The account range as a pick leaves it (the dictionary is not what this checks).
    frame::SeleCode1 = frame::SeleCode2 = "232010";
    d.CodeE1.SetText("232010");
    d.CodeE2.SetText("232010");
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    projmulticol::QueryPair pair{projmulticol::MultiQuery::ProjBooksH,
                                 projmulticol::MultiQuery::ProjBooksL};
    ASSERT_TRUE(d.LastPair(pair));
    EXPECT_EQ(pair.header, c.header);
    // The project value set is read after the click, since the request is what copies it for the
    // chosen books.
    EXPECT_EQ(frame::PROJ_ID, c.proj_id);
  }
}

}  // namespace
}  // namespace pmc_test
