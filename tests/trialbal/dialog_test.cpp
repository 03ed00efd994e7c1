// The Trialbal dialog driven as a user would, on the small ledger: lists, checks and
// their messages, the choice among the eight queries, and the report shown.
#include <gtest/gtest.h>

#include <memory>

#include "frame/codedict.h"
#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/trialbal/dialog.h"
#include "tests/frame/fixture.h"
#include "tests/trialbal/common.h"

namespace trialbal_test {
namespace {

using trialbal::BalanceQuery;
using trialbal::TFrm_Trialbal;

// Records messages and keeps the prepared reports.
class Capture : public rt::Frontend {
 public:
  // Message texts, message-box texts and exception texts share one list in call order, so a test
  // can compare a single vector and an unexpected exception also breaks its empty-list checks.
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  // Nothing is shown: a modal form counts as cancelled at once, so a test never waits for input.
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  // Stores a copy, so the report can still be read after this call returns and the dialog is
  // closed.
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions&) override {
    reports.push_back(prepared);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
};

// Returns the first match in page order. The fallback differs from an empty text, so expecting ""
// still fails when the memo is absent.
std::string Text(const report::PreparedReport& r, const std::string& memo) {
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) return std::string(o.text());
  return "<missing>";
}

// Counts over all pages, so a table split by a page break adds up. The tests only ask whether the
// result is zero.
int Rows(const report::PreparedReport& r) {
  int n = 0;
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == "Memo2") ++n;
  return n;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    // The skip returns from SetUp, and the test body then does not run.
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    previous_ = rt::App().SetFrontend(&capture_);
  }
  void TearDown() override {
    // The dialog goes first, while capture_ is still the frontend. The previous frontend must be
    // back before the fixture dies, since capture_ dies with it. A test that opened no dialog
    // leaves dlg_ null.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }

  // May be called repeatedly in one test. The returned reference is valid until the next call,
  // which replaces dlg_, so the loops close their dialog first.
  TFrm_Trialbal& Open(frame::Edition ed, int resp = ledger::kRespMain, int org = ledger::kOrgMain) {
    // These globals outlive a dialog. Without the resets, a case could see the set of books or
    // project left by the one before.
    frame::ResetGlobals();
    frame::ResetCodeDictGlobals();
    trialbal::ResetFamilyGlobals();
    rt::App().Reset();
    const std::string logon = "sqlite:" + path_;
    // The lambdas capture by value because they are kept after this function's locals are gone.
    // The ids travel as decimal text.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Trialbal";
    pkg.edition = ed;
    pkg.name = "Trialbal" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Trialbal>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Trialbal> dlg_;
};

TEST_F(DialogTest, StartUpFillsTheListsPerEdition) {
  struct Case { frame::Edition ed; const char* year; size_t code_len; };
  for (const Case& c : {Case{frame::Edition::N, "2015", 4}, Case{frame::Edition::J, "2006", 3},
                        Case{frame::Edition::Plain, "2006", 3}}) {
    TFrm_Trialbal& d = Open(c.ed);
    // The streamed part is evaluated only on failure, so front() is never called on an empty list.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.sobCB->Items().Count(), 2);
    EXPECT_EQ(d.sobCB->Text(),
              std::string(ledger::kSobMainName) + "（" + std::string(ledger::kUnitMain) + "）");
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    EXPECT_EQ(d.MonthCB2.Text(), "01");
    EXPECT_EQ(d.ComboBox1.Text(), "1");
    // Must stop here on an empty list, or the loop below would pass without checking anything.
    ASSERT_GT(d.CodeCB1.Items().Count(), 0);
    EXPECT_EQ(d.CodeCB1.Items().Count(), d.CodeCB2.Items().Count());
    for (const std::string& item : d.CodeCB1.Items()) {
      // Items read code, dash, name, so the position of the first dash is the code's length: 4 for
      // an item starting "1001-".
      const auto dash = item.find('-');
      ASSERT_NE(dash, std::string::npos) << item;
      EXPECT_EQ(dash, c.code_len) << item;
    }
    EXPECT_GT(d.CB5.Items().Count(), 0);
    // The project lists are filled but stay disabled until RadioButton2 is clicked.
    EXPECT_FALSE(d.CB5.Enabled());
    EXPECT_FALSE(d.CB6.Enabled());
    EXPECT_TRUE(d.RadioButton1.Checked());
    d.Close();
  }
}

TEST_F(DialogTest, ChecksShowTheirMessagesAndOpenNothing) {
  struct Case {
    const char* m1; const char* m2; const char* code1; const char* p1; const char* sob;
    std::vector<std::string> want;
  };
  // A null leaves the control at its start-up text, while "" empties it. Row two shows that the
  // checks carry on after a failure and report both messages. Row three shows that a one-digit
  // month gives the format message alone, without one about order.
  const Case cases[] = {
      {"05", "03", nullptr, nullptr, nullptr, {trialbal::kMsgMonthOrder}},
      {"05", "03", "", nullptr, nullptr, {trialbal::kMsgMonthOrder, trialbal::kMsgNoCode}},
      {"5", "10", nullptr, nullptr, nullptr, {frame::kMsgBadMonth}},
      {nullptr, nullptr, nullptr, "a", nullptr, {trialbal::kMsgBadLevel}},
      {nullptr, nullptr, nullptr, "", nullptr, {trialbal::kMsgBadLevel}},
      {nullptr, nullptr, nullptr, nullptr, "没有的帐套", {frame::kMsgNoSetOfBooks}},
      {nullptr, nullptr, "9", nullptr, nullptr, {trialbal::kMsgCodeOrder}},
  };
  for (const Case& c : cases) {
    TFrm_Trialbal& d = Open(frame::Edition::N);
    if (c.m1) d.MonthCB1.UserSetText(c.m1);
    if (c.m2) d.MonthCB2.UserSetText(c.m2);
    if (c.code1) d.CodeCB1.UserSetText(c.code1);
    if (c.p1) d.ComboBox1.UserSetText(c.p1);
    if (c.sob) d.sobCB->UserSetText(c.sob);
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.want);
    EXPECT_TRUE(capture_.reports.empty());
    // -1 means no query was opened: a failed check stops the request before the database is asked.
    EXPECT_EQ(d.LastQuery(), -1);
    // capture_ lives through the whole loop, so leftovers would join the next case's messages.
    capture_.messages.clear();
    d.Close();
  }
}

TEST_F(DialogTest, RequestsChooseTheirQuery) {
  // The "JJCOA" chart's level-1 codes have three characters: its lists are those of
  // the _J and plain editions.
  struct Case {
    frame::Edition ed;
    const char* year;
    int resp, org;
    bool project, unposted;
    BalanceQuery want;
  };
  const int main = ledger::kRespMain, jj = ledger::kRespJJ;
  const int org = ledger::kOrgMain, org_jj = ledger::kOrgJJ;
  const frame::Edition N = frame::Edition::N, J = frame::Edition::J;
  // Each of the eight queries is wanted once. Chart, project and unposted flags select it, not the
  // edition: _N and _J both reach the main chart's queries, and the chart follows from the
  // responsibility and organisation.
  const Case cases[] = {
      {N, "2016", main, org, false, false, BalanceQuery::AcctBalance},
      {N, "2016", main, org, false, true, BalanceQuery::AcctBalanceU},
      {N, "2016", main, org, true, false, BalanceQuery::ProjAcctBalance},
      {J, "2014", main, org, true, true, BalanceQuery::ProjAcctBalanceU},
      {J, "2014", jj, org_jj, false, false, BalanceQuery::AcctBalanceJJ},
      {J, "2014", jj, org_jj, false, true, BalanceQuery::AcctBalanceJJU},
      {J, "2014", jj, org_jj, true, false, BalanceQuery::ProjAcctBalanceJJ},
      {frame::Edition::Plain, "2016", jj, org_jj, true, true, BalanceQuery::ProjAcctBalanceJJU},
  };
  for (const Case& c : cases) {
    TFrm_Trialbal& d = Open(c.ed, c.resp, c.org);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    d.YearCB.UserSetText(c.year);
    d.MonthCB2.UserChoose("12");
    // Only the upper code moves, to the last entry; CodeCB1 keeps its start-up text. Likewise the
    // levels run from the start-up "1" to 6.
    d.CodeCB2.UserChoose(d.CodeCB2.Items().Count() - 1);
    d.ComboBox2.UserSetText("6");
    if (c.project) {
      // Comes before the choice in CB6, because the click is what enables the project lists.
      d.RadioButton2.UserClick();
      EXPECT_TRUE(d.CB5.Enabled());
      d.CB6.UserChoose(d.CB6.Items().Count() - 1);
    }
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.LastQuery(), static_cast<int>(c.want)) << trialbal::QueryName(c.want);
    ASSERT_EQ(capture_.reports.size(), 1u);
    const report::PreparedReport& r = capture_.reports.front();
    EXPECT_EQ(Text(r, "TitleM"), "科目发生额及余额表");
    EXPECT_EQ(Text(r, "StatusM"), c.unposted ? "含未过账" : "");
    // This heading belongs to a request starting in month 01; a later first month is headed 期初余额
    // instead.
    EXPECT_EQ(Text(r, "Memo14"), "年初余额");
    EXPECT_EQ(Text(r, "PeriodM"), std::string("会计期间：") + c.year + "年01月-12月");
    EXPECT_GT(Rows(r), 0) << trialbal::QueryName(c.want);
    capture_.reports.clear();
    d.Close();
  }
}

TEST_F(DialogTest, EdgeRequestsPass) {
  struct Case { const char* p1; const char* p2; const char* m2; bool rows; };
  // Levels 3 to 1 pass the checks and yield a report without rows. Month 13, the adjustment
  // period, is accepted as an end month although it exceeds 12.
  for (const Case& c : {Case{"3", "1", "03", false}, Case{"1", "1", "13", true}}) {
    TFrm_Trialbal& d = Open(frame::Edition::N);
    d.YearCB.UserSetText("2016");
    d.MonthCB2.UserSetText(c.m2);
    d.ComboBox1.UserSetText(c.p1);
    d.ComboBox2.UserSetText(c.p2);
    d.CodeCB2.UserChoose(d.CodeCB2.Items().Count() - 1);
    d.Button1.UserClick();
    EXPECT_TRUE(capture_.messages.empty());
    ASSERT_EQ(capture_.reports.size(), 1u);
    EXPECT_EQ(Rows(capture_.reports.front()) > 0, c.rows) << c.p1 << ".." << c.p2;
    capture_.reports.clear();
    d.Close();
  }
}

TEST_F(DialogTest, ProjectTextWithoutDashBindsNoProject) {
  TFrm_Trialbal& d = Open(frame::Edition::N);
  d.YearCB.UserSetText("2016");
  d.RadioButton2.UserClick();
  d.CB5.UserSetText("11010101");
  d.Button1.UserClick();
  EXPECT_TRUE(capture_.messages.empty());
  // The project code is what stands before the dash. "11010101" has none, so the bound is empty
  // and the report comes out without rows, with no message.
  EXPECT_EQ(trialbal::SeleProj1, "");
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(Rows(capture_.reports.front()), 0);
}


// A user with sets of books of both charts: the project segment is fixed at start-up
// from the first set of books, yet a request on the "JJCOA" set must read its own
// project value set.
TEST(DialogBothCharts, ProjectValueSetFollowsTheChosenSetOfBooks) {
  frametest::LedgerFixture fx;
  // The charts differ in both project segment and value set: SEGMENT5 with 1005 here, SEGMENT2
  // with 2002 in the other, so a mix-up shows.
  fx.AddChart(501, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
  fx.AddChart(502, "NRV_JJCOA", "0101", 2003, "SEGMENT2", 2002);
  fx.AddSetOfBooks(1, "事业账套", 501);
  fx.AddSetOfBooks(2, "基金账套", 502);
  fx.AddUserContext("0101");
  fx.GrantSetOfBooks(50001, 1);
  fx.GrantSetOfBooks(50001, 2, 10003, 102);

  Capture capture;
  rt::Frontend* previous = rt::App().SetFrontend(&capture);
  frame::ResetGlobals();
  frame::ResetCodeDictGlobals();
  trialbal::ResetFamilyGlobals();
  const std::string logon = fx.Logon();
  // The responsibility must be the 50001 granted both sets of books above, or the list would not
  // hold two.
  frame::SetHostLink({[logon] { return logon; }, [] { return "50001"; }, [] { return "81"; }});
  frame::PackageIdentity pkg{"Trialbal_J", "Trialbal", frame::Edition::J};
  auto d = forms::CreateForm<TFrm_Trialbal>(pkg);
  d->Show();
  ASSERT_TRUE(capture.messages.empty()) << capture.messages.front();
  ASSERT_EQ(d->sobCB->Items().Count(), 2);
  EXPECT_EQ(frame::SEGMENT, "SEGMENT5");

  struct Case { int item; std::int32_t proj_id; int query; };
  // The second set comes first, so PROJ_ID has to leave its start-up chart for 2002. Going back to
  // item 0 in the same dialog must then restore 1005.
  for (const Case& c : {Case{1, 2002, static_cast<int>(BalanceQuery::ProjAcctBalanceJJ)},
                        Case{0, 1005, static_cast<int>(BalanceQuery::ProjAcctBalance)}}) {
    d->sobCB->UserChoose(c.item);
    // Typed bounds without a dash work for codes of both charts, as "1" to "9" spans them in text
    // order.
    d->CodeCB1.UserSetText("1");
    d->CodeCB2.UserSetText("9");
    // The button stays checked from the first round, so the second round skips the click.
    if (!d->RadioButton2.Checked()) d->RadioButton2.UserClick();
    d->Button1.UserClick();
    EXPECT_TRUE(capture.messages.empty()) << capture.messages.front();
    EXPECT_EQ(frame::PROJ_ID, c.proj_id) << c.item;
    EXPECT_EQ(d->LastQuery(), c.query) << c.item;
  }
  // Without a fixture class the clean-up is done here, in TearDown's order, before the local
  // capture goes out of scope.
  d->Close();
  d.reset();
  rt::App().SetFrontend(previous);
  rt::App().Reset();
}

}  // namespace
}  // namespace trialbal_test
