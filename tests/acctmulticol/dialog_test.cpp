// The Acctmulticol dialog driven as a user would: start-up per edition and logon
// context, the checks and their messages, the range emptied by a new set of books or
// year, the choice of the query pair, the silent end of an empty request, and typing
// into the account fields.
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
#include "reports/acctmulticol/dialog.h"
#include "reports/acctthreecol/range_pick.h"
#include "tests/acctmulticol/fixture_rows.h"
#include "tests/support/support.h"

namespace amc_test {
namespace {

using acctmulticol::MultiQuery;
using Texts = std::vector<std::string>;

// Records messages and reports; the code dictionary is answered with the next queued
// pick (found by its code on the tree page and taken with "确定").
class Capture : public rt::Frontend {
 public:
  // Plain messages, message boxes and exceptions go into one list, so a test can compare their
  // texts and their order in one step.
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  // Plays the user in a modal form. A form other than the code dictionary, or a dictionary opened
  // with no pick queued, is cancelled, so no test waits for input.
  int RunModal(forms::Form& form) override {
    auto* dict = dynamic_cast<frame::TCodeDictForm*>(&form);
    if (!dict || picks.empty()) return forms::mrCancel;
    const std::string code = picks.front();
    // One opening of the dictionary uses up one pick, in the order they were queued.
    picks.pop_front();
    // The dash ends the code: the search text "1002-" does not occur in an entry that begins
    // "100201-".
    dict->EditCode1.UserSetText(code + "-");
    dict->FindCodeBtn1.UserClick();
    dict->Button1.UserClick();
    return form.ModalResult();
  }
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions&) override {
    // Stores a copy, so the report can be examined after the dialog has moved on.
    reports.push_back(prepared);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }

  Texts messages;
  std::vector<report::PreparedReport> reports;
  std::deque<std::string> picks;
};

// Runs each test on the small ledger with capture_ in place of the application's frontend. The
// dialog works through process-wide globals, so Open resets them before each new dialog, and a
// test may call Open several times.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    // After a skip the test body does not run but TearDown does, so Close has to cope with no
    // dialog.
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    previous_ = rt::App().SetFrontend(&capture_);
  }
  void TearDown() override {
    // The dialog goes while capture_ is still installed, so whatever it shows on closing is caught
    // there and does not reach the previous frontend.
    Close();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }
  void Close() {
    // A dialog whose start-up failed is already hidden and is just destroyed.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
  }
  // Starts a fresh dialog for an edition and logon context. The reference it returns holds until
  // the next Open or Close, which destroys the dialog.
  acctmulticol::TFrm_Acctmulticol& Open(frame::Edition ed, int resp = ledger::kRespMain,
                                        int org = ledger::kOrgMain,
                                        const std::string& logon = std::string()) {
    Close();
    frame::ResetGlobals();
    frame::ResetCodeDictGlobals();
    rt::App().Reset();
    // Cleared before the dialog is created, so messages from its start-up remain for the test to
    // check.
    capture_.messages.clear();
    capture_.reports.clear();
    const std::string text = logon.empty() ? "sqlite:" + path_ : logon;
    // The link must be in place before the form is created, which logs on through it. The lambdas
    // capture by value because they outlive this function's locals.
    frame::SetHostLink({[text] { return text; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Acctmulticol";
    pkg.edition = ed;
    pkg.name = "Acctmulticol" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<acctmulticol::TFrm_Acctmulticol>(pkg);
    dlg_->Show();
    return *dlg_;
  }
  // Fills both ends of the range through the dictionary, one queued pick per button click. Choose
  // the year first, since a change of year empties the range.
  void Pick(const std::string& first, const std::string& last) {
    capture_.picks.push_back(first);
    dlg_->SpeedButton1.UserClick();
    capture_.picks.push_back(last);
    dlg_->SpeedButton2.UserClick();
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<acctmulticol::TFrm_Acctmulticol> dlg_;
};

TEST_F(DialogTest, StartUpPerEditionAndChart) {
  struct Case {
    frame::Edition ed;
    int resp, org;
    const char* year;
    int years;
    const char* segment;
    bool editable;
  };
  // Years and editing follow the edition, the segment follows the chart: the two J rows differ in
  // their logon context and in the segment alone.
  const Case cases[] = {
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, "2015", 11, "SEGMENT5", true},
      {frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, "2006", 10, "SEGMENT5", false},
      {frame::Edition::J, ledger::kRespJJ, ledger::kOrgJJ, "2006", 10, "SEGMENT2", false},
  };
  for (const Case& c : cases) {
    // Leftovers of an earlier request; both must be gone once the new dialog is open.
    frame::SeleCode1 = "stale";
    frame::SelePeriod1 = "stale";
    acctmulticol::TFrm_Acctmulticol& d = Open(c.ed, c.resp, c.org);
    // The streamed front() is evaluated just when the assertion fails, that is, when there is a
    // message to show.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Caption(), "打印《科目多栏式明细账》");
    EXPECT_EQ(d.ClientWidth(), 499);
    EXPECT_EQ(d.ClientHeight(), 217);
    EXPECT_GE(d.sobCB->Items().Count(), 1);
    EXPECT_EQ(d.sobCB->ItemIndex(), 0);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.YearCB.Items().Count(), c.years);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    EXPECT_EQ(d.MonthCB2.Text(), "01");
    EXPECT_EQ(d.MonthCB2.Items().Count(), 13);
    EXPECT_EQ(d.MonthCB2.Parent(), &d);  // after the buttons in the tab order
    EXPECT_EQ(d.CheckBox1.Caption(), "包含未过账");
    EXPECT_FALSE(d.CheckBox1.Checked());
    EXPECT_EQ(d.CodeE1.Text(), "");
    EXPECT_EQ(d.CodeE1.ReadOnly(), !c.editable);
    EXPECT_EQ(frame::SEGMENT, c.segment);
    EXPECT_EQ(frame::SeleCode1, "");
    EXPECT_EQ(frame::SelePeriod1, "");
    EXPECT_LT(d.CodeE1.TabOrder(), d.sobCB->TabOrder());
    EXPECT_LT(d.CodeE2.TabOrder(), d.YearCB.TabOrder());
  }
}

// Two start-ups that must not end alike: a failed logon hides the dialog without a word and leaves
// the application running, while a user without access gets one message and the application ends.
TEST_F(DialogTest, FailedLogonClosesSilentlyAndNoAccessEndsTheApplication) {
  acctmulticol::TFrm_Acctmulticol& d = Open(frame::Edition::N, ledger::kRespMain,
                                            ledger::kOrgMain, "not a logon text");
  EXPECT_FALSE(d.Visible());
  EXPECT_TRUE(capture_.messages.empty());
  EXPECT_FALSE(rt::App().Terminated());

  // This destroys the dialog `d` refers to, so from here on the test looks at the messages and the
  // application state alone.
  Open(frame::Edition::N, ledger::kRespNone, ledger::kOrgMain);
  EXPECT_EQ(capture_.messages, (Texts{"您没有访问权限!"}));
  EXPECT_TRUE(rt::App().Terminated());
}

TEST_F(DialogTest, ChecksShowTheirMessagesAndQueryNothing) {
  struct Case {
    const char* what;
    const char* m1;
    const char* m2;
    const char* first;  // "" leaves the range empty
    const char* last;
    const char* sob_text;  // typed over the set-of-books list when not null
    Texts want;
  };
  // A failed check does not stop the later ones: months 05 to 04 with no accounts give the month
  // message and then the account message, in that order. The other rows break one rule at a time,
  // apart from the typed set of books.
  const Case cases[] = {
      {"no accounts", "01", "12", "", "", nullptr, {acctrange::kMsgNoAccount}},
      {"months reversed", "03", "02", "1002", "1002", nullptr, {acctrange::kMsgMonthRange}},
      {"levels differ", "01", "12", "1002", "100201", nullptr, {acctrange::kMsgLevel}},
      {"reversed range", "01", "12", "2302", "1002", nullptr, {acctrange::kMsgOrder}},
      {"typed month", "1", "12", "1002", "1002", nullptr, {frame::kMsgBadMonth}},
      // Typing over the list is a change of the set of books: the range is dropped too.
      {"typed set of books", "01", "12", "1002", "1002", "别的账套",
       {acctrange::kMsgNoAccount, frame::kMsgNoSetOfBooks}},
      {"several at once", "05", "04", "", "", nullptr,
       {acctrange::kMsgMonthRange, acctrange::kMsgNoAccount}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acctmulticol::TFrm_Acctmulticol& d = Open(frame::Edition::N);
    // Set ahead of the pick, because changing the year afterwards would empty the range; the
    // months may follow it.
    d.YearCB.UserSetText("2016");
    if (*c.first) Pick(c.first, c.last);
    d.MonthCB1.UserSetText(c.m1);
    d.MonthCB2.UserSetText(c.m2);
    if (c.sob_text) d.sobCB->UserSetText(c.sob_text);
    // Drops what came up while the fields were being filled, leaving just the messages of the
    // button press.
    capture_.messages.clear();
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.want);
    EXPECT_TRUE(capture_.reports.empty());
    // The checks come before the database work, so a refused request leaves the header query
    // closed.
    EXPECT_FALSE(d.DataModule()->ProjBooksH.Active());
  }
}

TEST_F(DialogTest, ANewSetOfBooksOrYearEmptiesTheRange) {
  for (int change = 0; change < 2; ++change) {
    acctmulticol::TFrm_Acctmulticol& d = Open(frame::Edition::N);
    d.YearCB.UserSetText("2016");
    Pick("1002", "1002");
    // Makes sure there is a range to lose; without it the empty fields below would prove nothing.
    ASSERT_EQ(frame::SeleCode1, "1002");
    EXPECT_FALSE(d.CodeE1.Text().empty());
    // Round 0 moves from the first set of books to the second, so the ledger must offer two; round
    // 1 moves from 2016 to 2017.
    if (change == 0)
      d.sobCB->UserChoose(d.sobCB->Items()[1]);
    else
      d.YearCB.UserChoose("2017");
    EXPECT_EQ(d.CodeE1.Text(), "");
    EXPECT_EQ(d.CodeE2.Text(), "");
    EXPECT_EQ(frame::SeleCode1, "");
    EXPECT_EQ(frame::SeleName2, "");
    EXPECT_TRUE(frame::NeedLoadCode);
    capture_.messages.clear();
    // The request must see the empty range too, not just the fields on the screen.
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, (Texts{acctrange::kMsgNoAccount}));
  }
}

TEST_F(DialogTest, TheRequestOpensThePairOfTheChartAndStatus) {
  struct Case {
    frame::Edition ed;
    int resp, org;
    const char* year;
    const char* code;
    bool unposted;
    MultiQuery header, line;
    const char* status;
  };
  // The header query depends on the posting status alone, the line query on the chart as well: for
  // the JJ chart with unposted lines the pair is ProjBooksHU and ProjBooksLUJJ.
  const Case cases[] = {
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, "2016", "1002", false,
       MultiQuery::ProjBooksH, MultiQuery::ProjBooksL, ""},
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, "2016", "1002", true,
       MultiQuery::ProjBooksHU, MultiQuery::ProjBooksLU, "含未过账"},
      {frame::Edition::J, ledger::kRespJJ, ledger::kOrgJJ, "2014", "232", false,
       MultiQuery::ProjBooksH, MultiQuery::ProjBooksLJJ, ""},
      {frame::Edition::J, ledger::kRespJJ, ledger::kOrgJJ, "2014", "232", true,
       MultiQuery::ProjBooksHU, MultiQuery::ProjBooksLUJJ, "含未过账"},
  };
  for (const Case& c : cases) {
    acctmulticol::TFrm_Acctmulticol& d = Open(c.ed, c.resp, c.org);
    d.YearCB.UserSetText(c.year);
    d.MonthCB2.UserChoose("12");
    Pick(c.code, c.code);
    // The box starts unchecked in a new dialog, so one click turns it on.
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    acctmulticol::QueryPair pair{};
    ASSERT_TRUE(d.LastPair(pair));
    EXPECT_EQ(pair.header, c.header);
    EXPECT_EQ(pair.line, c.line);
    acctmulticol::TDM* dm = d.DataModule();
    // Compares addresses: the report's datasets must point at the very queries of the chosen pair,
    // or the report would print the rows of another variant.
    EXPECT_EQ(dm->frxDBDataset2.GetDataSet(), &dm->QueryOf(c.header));
    EXPECT_EQ(dm->frxDBDataset3.GetDataSet(), &dm->QueryOf(c.line));
    ASSERT_EQ(capture_.reports.size(), 1u);
    const auto& r = capture_.reports[0];
    ASSERT_FALSE(r.pages.empty());
    for (const auto& o : r.pages[0].objects) {
      if (o.memo_name() == "StatusM") {
        EXPECT_EQ(o.text(), c.status);
      }
      if (o.memo_name() == "projNameM") {
        // rfind from position 0 tests the beginning of the text. The dash after the code keeps
        // "232" from matching an account such as "23201".
        EXPECT_EQ(o.text().rfind("科目名称：" + std::string(c.code) + "-", 0), 0u) << o.text();
      }
    }
    // A second press runs the same request again.
    const size_t pages = r.pages.size();
    // The page count is copied before this press because storing the second report can reallocate
    // the vector and leave `r` dangling.
    d.Button1.UserClick();
    ASSERT_EQ(capture_.reports.size(), 2u);
    EXPECT_EQ(capture_.reports[1].pages.size(), pages);
  }
}

// The picked codes in the frame globals decide what is printed, not the text in the fields. With
// 1002 picked and 5001 to 5999 typed over it, the second press still runs 1002 and gives as many
// pages as the first.
TEST_F(DialogTest, TypingIntoTheAccountFieldsChangesNothing) {
  acctmulticol::TFrm_Acctmulticol& d = Open(frame::Edition::N);
  d.YearCB.UserSetText("2016");
  d.MonthCB2.UserChoose("12");
  Pick("1002", "1002");
  d.Button1.UserClick();
  ASSERT_EQ(capture_.reports.size(), 1u);
  d.CodeE1.UserSetText("5001");
  d.CodeE2.UserSetText("5999");
  d.Button1.UserClick();
  ASSERT_EQ(capture_.reports.size(), 2u);
  EXPECT_TRUE(capture_.messages.empty());
  EXPECT_EQ(frame::SeleCode1, "1002");
  EXPECT_EQ(capture_.reports[1].pages.size(), capture_.reports[0].pages.size());
}

// An account that has no lines in the chosen months must produce neither a message nor a report,
// and the dialog must stay open and usable for another try.
TEST_F(DialogTest, ARangeWithNothingInTheMonthsEndsSilently) {
  frametest::LedgerFixture fixture;
  FillFixture(fixture);
  acctmulticol::TFrm_Acctmulticol& d = Open(frame::Edition::N, 50001, 81, fixture.Logon());
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  // The year and months are chosen before the range goes into the globals, since a change of year
  // would empty it again.
  d.YearCB.UserSetText("2016");
  d.MonthCB1.UserChoose("05");
  d.MonthCB2.UserChoose("12");
  // The picked range as the dictionary leaves it: 1215 has lines in March and April only.
  frame::SeleCode1 = frame::SeleCode2 = "1215";
  frame::SeleName1 = frame::SeleName2 = "其他应收款";
  d.Button1.UserClick();
  EXPECT_TRUE(capture_.messages.empty());
  EXPECT_TRUE(capture_.reports.empty());
  EXPECT_TRUE(d.Visible());
  // Shows where the request stopped: the header query was opened and found no rows, so the line
  // query was never reached.
  EXPECT_TRUE(d.DataModule()->ProjBooksH.Active());
  EXPECT_FALSE(d.DataModule()->ProjBooksL.Active());
  // Months 03 to 04 have its lines.
  d.MonthCB1.UserChoose("03");
  d.MonthCB2.UserChoose("04");
  // The range is still 1215, as changing the months does not drop it, so the months alone turn the
  // silent end into one report.
  d.Button1.UserClick();
  EXPECT_EQ(capture_.reports.size(), 1u);
}

}  // namespace
}  // namespace amc_test
