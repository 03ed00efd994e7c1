// The Genledg dialog driven as a user would, on the small ledger: start-up and lists per
// edition, the refill on a change of the year or the set of books, the checks and their
// messages, and the request with and without unposted lines.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/genledg/dialog.h"
#include "tests/genledg/common.h"

namespace genledg_test {
namespace {

using genledg::TFrm_Genledg;

// Stands in for the user interface during a test: whatever the application would show is stored in
// vectors that the test reads afterwards. Plain messages, message boxes and exceptions share
// `messages`, so an empty `messages` means that none of the three reached the frontend.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  // Answers cancel at once without running the form, so a modal dialog cannot leave a test waiting
  // for input.
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& o) override {
    reports.push_back(prepared);
    options.push_back(o);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
  std::vector<rt::PreviewOptions> options;
};

// Collects the texts of one memo in page order, then object order. The size of the result is
// therefore the number of times the memo was printed, and a memo that was not printed gives an
// empty vector.
std::vector<std::string> Texts(const report::PreparedReport& r, const std::string& memo) {
  std::vector<std::string> out;
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    // The frontend that was installed before is kept, because `capture_` belongs to the fixture
    // and must not stay installed once the fixture is gone.
    previous_ = rt::App().SetFrontend(&capture_);
  }
  // The dialog is closed and destroyed while `capture_` is still installed, so anything it reports
  // on the way out is still recorded. `dlg_` is null when the test never called Open.
  void TearDown() override {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }

  // Starts a new dialog from reset globals, so one test can loop over several cases. The returned
  // reference points into `dlg_`: the next Open destroys that dialog, and the earlier reference
  // must not be used after it.
  TFrm_Genledg& Open(frame::Edition ed, int resp = ledger::kRespMain, int org = ledger::kOrgMain) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    genledg::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    const std::string logon = "sqlite:" + path_;
    // The host answers are installed before the form is created, so start-up sees this case's
    // logon, responsibility and organisation whenever it asks. The lambdas capture by value and
    // remain valid after Open returns.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Genledg";
    pkg.edition = ed;
    pkg.name = "Genledg" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Genledg>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  // The list items the reference gives for the dialog's current set of books and year.
  std::vector<std::string> ExpectedItems(const TFrm_Genledg& d, const Books& b) {
    // The year is read from the dialog at the time of the call, so the expectation has to be
    // computed again after each change of year or set of books.
    Request r = MakeRequest(b, d.YearCB.Text(), "01", "", "", false);
    std::vector<std::string> items;
    for (const CodeRow& row : ReferenceCodes(path_, r, RulesOf(d.GetEdition())))
      items.push_back(row.code + "-" + row.name);
    return items;
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Genledg> dlg_;
};

TEST_F(DialogTest, StartUpFillsTheListsPerEdition) {
  struct Case { frame::Edition ed; const char* year; size_t years; };
  for (const Case& c : {Case{frame::Edition::N, "2015", 11}, Case{frame::Edition::J, "2006", 10},
                        Case{frame::Edition::Plain, "2006", 16}}) {
    TFrm_Genledg& d = Open(c.ed);
    // The streamed front() is evaluated when the assertion fails, which is when `messages` has an
    // element; on success the empty vector is not touched.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《总分类帐》");
    EXPECT_EQ(d.sobCB->Items().Count(), 2);
    EXPECT_EQ(d.sobCB->ItemIndex(), 0);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(static_cast<size_t>(d.YearCB.Items().Count()), c.years);
    EXPECT_EQ(d.MonthCB.Text(), "01");
    EXPECT_EQ(d.MonthCB.Items().Count(), 13);
    EXPECT_FALSE(d.CheckBox1.Checked());
    EXPECT_EQ(d.CheckBox1.Caption(), "包含未过帐");
    const std::vector<std::string> want = ExpectedItems(d, MainBooks());
    // Without this check two empty lists would compare equal, and the comparisons below would pass
    // without proving anything.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(std::vector<std::string>(d.CodeCB1.Items().begin(), d.CodeCB1.Items().end()), want);
    EXPECT_EQ(std::vector<std::string>(d.CodeCB2.Items().begin(), d.CodeCB2.Items().end()), want);
    EXPECT_EQ(d.CodeCB1.ItemIndex(), 0);
    EXPECT_EQ(d.CodeCB2.ItemIndex(), 0);
  }
}

TEST_F(DialogTest, YearAndSetOfBooksChangesRefillTheLists) {
  TFrm_Genledg& d = Open(frame::Edition::J);
  d.YearCB.UserChoose("2014");
  EXPECT_EQ(std::vector<std::string>(d.CodeCB1.Items().begin(), d.CodeCB1.Items().end()),
            ExpectedItems(d, MainBooks()));
  // Choosing the second set must change both the global the queries bind and the lists; the
  // expectation uses whatever year the dialog shows after the change.
  d.sobCB->UserChoose(1);
  EXPECT_EQ(frame::SOB_ID, ledger::kSobSecond);
  EXPECT_EQ(std::vector<std::string>(d.CodeCB2.Items().begin(), d.CodeCB2.Items().end()),
            ExpectedItems(d, SecondBooks()));
  EXPECT_EQ(d.CodeCB2.ItemIndex(), 0);
  // A set of books whose chart has no level-1 code of the edition's length: empty lists.
  TFrm_Genledg& n = Open(frame::Edition::N, ledger::kRespJJ, ledger::kOrgJJ);
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(n.CodeCB1.Items().Count(), 0);
  EXPECT_EQ(n.CodeCB1.ItemIndex(), -1);
  // With no account to choose, the request still goes through: no message, and one report of a
  // single page that carries no account heading.
  n.Button1.UserClick();
  EXPECT_TRUE(capture_.messages.empty());
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(capture_.reports.front().pages.size(), 1u);
  EXPECT_TRUE(Texts(capture_.reports.front(), "AcctNameM").empty());
}

TEST_F(DialogTest, ChecksShowTheirMessagesAndRunNothing) {
  // A null member leaves that control as start-up filled it, so each case breaks one rule. Month
  // "3" is refused for its missing zero, since "06" is accepted elsewhere, and "14" lies past the
  // last period, 13.
  struct Case { const char* code1; const char* code2; const char* month; const char* sob; const char* want; };
  const Case cases[] = {
      {"2302-应付账款", "1001-库存现金", nullptr, nullptr, genledg::kMsgCodeOrder},
      {"9", "1", nullptr, nullptr, genledg::kMsgCodeOrder},
      {nullptr, nullptr, "3", nullptr, frame::kMsgBadMonth},
      {nullptr, nullptr, "14", nullptr, frame::kMsgBadMonth},
      {nullptr, nullptr, nullptr, "没有的帐套", frame::kMsgNoSetOfBooks},
  };
  for (const Case& c : cases) {
    TFrm_Genledg& d = Open(frame::Edition::N);
    if (c.code1) d.CodeCB1.UserSetText(c.code1);
    if (c.code2) d.CodeCB2.UserSetText(c.code2);
    if (c.month) d.MonthCB.UserSetText(c.month);
    if (c.sob) d.sobCB->UserSetText(c.sob);
    // Taken after the edits and just before the click, so a difference afterwards can come only
    // from the button's handler.
    const std::string period = genledg::PERIOD_NAME, code1 = frame::SeleCode1;
    d.Button1.UserClick();
    // Comparing the whole vector also proves that no second message followed the first.
    EXPECT_EQ(capture_.messages, std::vector<std::string>{c.want}) << c.want;
    EXPECT_TRUE(capture_.reports.empty());
    EXPECT_EQ(genledg::PERIOD_NAME, period) << "the request changed the globals";
    EXPECT_EQ(frame::SeleCode1, code1) << "the request changed the globals";
  }
}

TEST_F(DialogTest, RequestShowsOnePagePerAccountOfTheRange) {
  struct Case {
    frame::Edition ed; const char* year; const char* month; bool unposted; int first, last;
  };
  const Case cases[] = {
      {frame::Edition::N, "2016", "12", false, 0, -1},
      {frame::Edition::N, "2016", "06", true, 0, -1},
      {frame::Edition::J, "2014", "13", false, 0, -1},
      {frame::Edition::Plain, "2006", "03", true, 1, 1},  // start and end on one account
  };
  for (const Case& c : cases) {
    TFrm_Genledg& d = Open(c.ed);
    d.YearCB.UserSetText(c.year);
    d.MonthCB.UserChoose(c.month);
    d.CodeCB1.UserChoose(c.first);
    // A negative `last` selects the final item of the list, whose length depends on edition and
    // year; 0 with -1 therefore covers the full range.
    d.CodeCB2.UserChoose(c.last < 0 ? d.CodeCB2.Items().Count() - 1 : c.last);
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    // Open does not clear `options`, so entries of earlier cases remain and the newest one is the
    // one to check.
    EXPECT_EQ(capture_.options.back().title, "总分类账");
    EXPECT_EQ(genledg::PERIOD_NAME, std::string(c.month) + "-" + c.year);
    EXPECT_EQ(genledg::MStatus, c.unposted ? "A" : "P");
    // _N keeps four characters of the chosen account, _J and plain three.
    EXPECT_EQ(frame::SeleCode1, d.CodeCB1.Text().substr(0, c.ed == frame::Edition::N ? 4 : 3));
    genledg::TDM* dm = d.DataModule();
    data::Query& books = c.unposted ? dm->AcctBooksU : dm->AcctBooks;
    // Compares addresses: the report has to be bound to the very query that matches the check box,
    // not merely to one with equal rows.
    EXPECT_EQ(dm->frxDBDataset1.GetDataSet(), &books);
    // The query returns several rows per account; the set reduces them to distinct codes, which is
    // the number of pages expected.
    std::set<std::string> codes;
    for (books.First(); !books.Eof(); books.Next()) codes.insert(books.FieldByName("CODE").AsString());
    ASSERT_FALSE(codes.empty()) << c.year;
    const report::PreparedReport& r = capture_.reports.front();
    EXPECT_EQ(r.pages.size(), codes.size());
    EXPECT_EQ(Texts(r, "AcctNameM").size(), codes.size());
    EXPECT_EQ(Texts(r, "StatusM").front(), c.unposted ? "含未过账" : "");
    // Memo1 is printed once per row of the query, so a row lost or repeated at a page change would
    // show here.
    EXPECT_EQ(Texts(r, "Memo1").size(), static_cast<size_t>(books.RecordCount()));
    if (c.first == c.last) {
      ASSERT_EQ(codes.size(), 1u);
      // A find result of 0 means the heading starts with this text; the account name may follow
      // it.
      EXPECT_EQ(Texts(r, "AcctNameM").front().find("科目名称：（" + *codes.begin() + "）"), 0u);
    }
  }
}

}  // namespace
}  // namespace genledg_test
