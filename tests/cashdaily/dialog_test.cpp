// The Cashdaily dialog driven as a user would on the small ledger: start-up per edition,
// the day list by set of books, chart, year and month, what refills it and what does
// not, the checks with their messages, and the request with its query and report.
#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/cashdaily/dialog.h"
#include "tests/cashdaily/common.h"

namespace cd_test {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the user interface so no test waits for a person. Plain messages, message boxes
// and exceptions share one list, so an empty list also proves that no exception was shown.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  // Answers OK whichever buttons the caller offers.
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  // Keeps copies, one entry in each list per call, so reports[i] and options[i] belong together.
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& o) override {
    reports.push_back(prepared);
    options.push_back(o);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }

  Texts messages;
  std::vector<report::PreparedReport> reports;
  std::vector<rt::PreviewOptions> options;
};

// Gives the first match in page order. "<missing>" tells an absent memo from one that printed an
// empty text.
std::string Text(const report::PreparedReport& r, const std::string& memo) {
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) return std::string(o.text());
  return "<missing>";
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    previous_ = rt::App().SetFrontend(&capture_);
  }
  // The dialog closes while capture_ is still the front end. The previous one then goes back
  // before capture_ is destroyed with the fixture.
  void TearDown() override {
    Close();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }
  // Does nothing when no dialog is held, so Open can call it first and TearDown can call it at any
  // point.
  void Close() {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
  }

  // Starts a new session. The old dialog is closed before the globals are reset and the captured
  // lists cleared, so nothing its closing leaves there reaches the next case. The returned
  // reference is valid only until the next Open or Close, which destroys the dialog.
  cashdaily::TFrm_Cashdaily& Open(frame::Edition ed, int resp = ledger::kRespMain,
                                  int org = ledger::kOrgMain) {
    Close();
    frame::ResetGlobals();
    cashdaily::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    capture_.options.clear();
    const std::string logon = "sqlite:" + path_;
    // The callbacks hold copies of the values, since they may be called after this function's
    // locals are gone. Both ids are handed over as text.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Cashdaily";
    pkg.edition = ed;
    pkg.name = "Cashdaily" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<cashdaily::TFrm_Cashdaily>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  static Texts Items(const forms::ComboBox& cb) {
    Texts out;
    for (int i = 0; i < cb.Items().Count(); ++i) out.push_back(cb.Items()[i]);
    return out;
  }

  // The request the globals hold now (after the dialog's SetSQLParam).
  static Request FromGlobals() {
    Request r;
    r.sob_id = frame::SOB_ID;
    r.acct_id = frame::ACCT_ID;
    r.coa_id = frame::COA_ID;
    r.ins_code = frame::INS_CODE;
    r.cash_code = cashdaily::CASH_CODE;
    r.year = frame::YEAR;
    // The posted or unposted choice lives in MStatus and is not part of the request; a caller
    // comparing rows passes it separately through RulesOf.
    r.period = cashdaily::SelePeriod;
    r.date = cashdaily::SeleDate;
    return r;
  }

  // The day list the reference gives for the books, year and month.
  Texts ReferenceDays(frame::Edition ed, const Books& b, const std::string& year,
                      const std::string& month) {
    // The date stays empty because the days are the answer sought; year and month alone fix the
    // period.
    return ReferenceDates(path_, MakeRequest(cashdaily::EditionOf(ed), b, year, month, ""));
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<cashdaily::TFrm_Cashdaily> dlg_;
};

TEST_F(DialogTest, StartUpPerEdition) {
  // A combo that takes typed text shows the item equal to its text as chosen.
  struct Case {
    frame::Edition ed;
    const char* year;
    int year_index;
    int years;
    const char* last_year;
    const char* cash_code;
  };
  // For N, 2015 at index 0 and 2025 as the last of 11 items fit an unbroken run of years. Plain
  // ends with an empty item, which is the seventeenth.
  const Case cases[] = {
      {frame::Edition::N, "2015", 0, 11, "2025", "100101"},
      {frame::Edition::J, "2006", 1, 10, "2014", "10101"},
      {frame::Edition::Plain, "2006", 1, 17, "", "10101"},
  };
  for (const Case& c : cases) {
    cashdaily::TFrm_Cashdaily& d = Open(c.ed);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《库存现金日报表》");
    EXPECT_EQ(d.ClientWidth(), 465);
    EXPECT_EQ(d.ClientHeight(), 191);
    EXPECT_EQ(d.sobCB->Items().Count(), 2);
    EXPECT_EQ(d.sobCB->ItemIndex(), 0);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.YearCB.ItemIndex(), c.year_index);
    EXPECT_EQ(d.YearCB.Items().Count(), c.years);
    EXPECT_EQ(d.YearCB.Items()[c.years - 1], c.last_year);
    EXPECT_EQ(d.MonthCB.Text(), "01");
    EXPECT_EQ(d.MonthCB.ItemIndex(), 0);
    // Fourteen items: twelve months, the adjusting period 13 and an empty one that the user can
    // also choose.
    EXPECT_EQ(Items(d.MonthCB), (Texts{"01", "02", "03", "04", "05", "06", "07", "08", "09",
                                       "10", "11", "12", "13", ""}));
    EXPECT_EQ(d.DateCB.Style(), forms::ComboStyle::DropDownList);
    EXPECT_EQ(d.CheckBox1.Caption(), "包含未过帐");
    EXPECT_FALSE(d.CheckBox1.Checked());
    EXPECT_EQ(cashdaily::CASH_CODE, c.cash_code);
    const Texts days = ReferenceDays(c.ed, MainBooks(), c.year, "01");
    // Without this, two empty lists would agree and front() would have no element to return.
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(Items(d.DateCB), days);
    EXPECT_EQ(d.DateCB.ItemIndex(), 0);
    EXPECT_EQ(d.DateCB.Text(), days.front());
    EXPECT_EQ(cashdaily::SelePeriod, "01-" + std::string(c.year));
    EXPECT_EQ(cashdaily::MStatus, "P");
  }
}

TEST_F(DialogTest, TheDayListFollowsSetOfBooksYearAndMonthButNotTheStatus) {
  cashdaily::TFrm_Cashdaily& d = Open(frame::Edition::N);
  d.YearCB.UserSetText("2016");
  EXPECT_EQ(Items(d.DateCB), ReferenceDays(frame::Edition::N, MainBooks(), "2016", "01"));
  d.MonthCB.UserChoose("09");
  const Texts sept = Items(d.DateCB);
  // Two days are needed because the second one is chosen below.
  ASSERT_GE(sept.size(), 2u);
  EXPECT_EQ(sept, ReferenceDays(frame::Edition::N, MainBooks(), "2016", "09"));
  EXPECT_EQ(cashdaily::SelePeriod, "09-2016");

  // Checking "包含未过帐" leaves the list and the chosen day as they are.
  d.DateCB.UserChoose(1);
  // The second day is chosen beforehand so that a refill falling back to the first day would show
  // up in the index.
  d.CheckBox1.UserClick();
  EXPECT_TRUE(d.CheckBox1.Checked());
  EXPECT_EQ(Items(d.DateCB), sept);
  EXPECT_EQ(d.DateCB.ItemIndex(), 1);

  // The second set of books: its own days.
  d.sobCB->UserChoose(1);
  EXPECT_EQ(frame::SOB_ID, ledger::kSobSecond);
  // The request is read back from the globals the dialog has set, so the reference follows the
  // newly chosen books. The box is still checked, hence status "A" below.
  EXPECT_EQ(Items(d.DateCB), ReferenceDates(path_, FromGlobals()));
  EXPECT_EQ(cashdaily::MStatus, "A");

  // A "JJ" chart: the cash accounts under 233 in every edition.
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    // Open destroys the dialog that d refers to, so d must not be used from here on.
    cashdaily::TFrm_Cashdaily& j = Open(ed, ledger::kRespJJ, ledger::kOrgJJ);
    EXPECT_NE(frame::COA_NAME.find("JJ"), std::string::npos);
    EXPECT_EQ(cashdaily::CASH_CODE, "233");
    // These are the start-up years of the editions, so only the month has to be chosen.
    const std::string year = ed == frame::Edition::N ? "2015" : "2006";
    j.MonthCB.UserChoose("04");
    const Texts days = ReferenceDays(ed, JJBooks(), year, "04");
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(Items(j.DateCB), days);
  }
}

TEST_F(DialogTest, ChecksRefuseWithTheirMessages) {
  // The message cases for July 2016 rest on the ledger having no cash entries in that month.
  ASSERT_TRUE(ReferenceDays(frame::Edition::N, MainBooks(), "2016", "07").empty());
  struct Case {
    const char* what;
    const char* year;   // typed
    const char* month;  // chosen; nullptr: typed_month
    const char* typed_month;
    const char* sob_text;  // typed, or nullptr
    Texts messages;
  };
  // The message repeats the year and month boxes as they stand: an empty month leaves nothing
  // between 年 and 月, and a typed "3" is not padded to "03". The last case shows that a failed day
  // check does not stop the set-of-books check, and that the day message comes first.
  const Case cases[] = {
      {"month without cash entries", "2016", "07", nullptr, nullptr,
       {"2016年07月没有现金业务发生!"}},
      {"the empty month item", "2016", "", nullptr, nullptr, {"2016年月没有现金业务发生!"}},
      {"a typed month", "2016", nullptr, "3", nullptr, {"2016年3月没有现金业务发生!"}},
      {"a year without periods", "1999", "01", nullptr, nullptr,
       {"1999年01月没有现金业务发生!"}},
      {"a typed set of books", "2016", "01", nullptr, "无此帐套", {"没有选择帐套！"}},
      {"both", "2016", "07", nullptr, "无此帐套",
       {"2016年07月没有现金业务发生!", "没有选择帐套！"}},
  };
  for (const Case& c : cases) {
    cashdaily::TFrm_Cashdaily& d = Open(frame::Edition::N);
    d.YearCB.UserSetText(c.year);
    if (c.month) d.MonthCB.UserChoose(c.month);
    else d.MonthCB.UserSetText(c.typed_month);
    // Typed last, after year and month have filled the day list, so the fifth case expects the
    // set-of-books message alone.
    if (c.sob_text) d.sobCB->UserSetText(c.sob_text);
    d.Button1.UserClick();
    // Comparing whole lists also catches an extra message or a changed order.
    EXPECT_EQ(capture_.messages, c.messages) << c.what;
    EXPECT_TRUE(capture_.reports.empty()) << c.what;
    EXPECT_TRUE(d.Visible()) << c.what;
  }
}

TEST_F(DialogTest, RequestRunsTheVariantAndShowsTheReport) {
  struct Case {
    frame::Edition ed;
    int resp, org;
    const char *year, *month;
    int day_index;
    bool unposted;
    const char* status;
  };
  const Case cases[] = {
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, "2015", "02", 2, false, ""},
      {frame::Edition::N, ledger::kRespJJ, ledger::kOrgJJ, "2016", "04", 1, true, "含未过账"},
      {frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, "2006", "03", 0, true,
       "含未过账"},
      {frame::Edition::Plain, ledger::kRespMain, ledger::kOrgMain, "2007", "01", 1, false, ""},
  };
  for (const Case& c : cases) {
    cashdaily::TFrm_Cashdaily& d = Open(c.ed, c.resp, c.org);
    // Year and month each refill the day list, so the day must be chosen after both. Day indexes
    // count from 0: index 2 needs at least three days.
    d.YearCB.UserSetText(c.year);
    d.MonthCB.UserChoose(c.month);
    ASSERT_GT(d.DateCB.Items().Count(), c.day_index);
    d.DateCB.UserChoose(c.day_index);
    const std::string day = d.DateCB.Text();
    // Clicking the box after choosing the day keeps that day, as the day list does not depend on
    // the status.
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    EXPECT_EQ(cashdaily::SeleDate, day);
    EXPECT_EQ(cashdaily::MStatus, c.unposted ? "A" : "P");
    cashdaily::TDM* dm = d.DataModule();
    // Posted and unposted requests run separate queries, and the report's dataset must point at
    // the one that ran.
    data::Query& ran = c.unposted ? dm->AcctBooksU : dm->AcctBooks;
    EXPECT_EQ(dm->frxDBDataset2.GetDataSet(), &ran);
    // CompareRows returns a text that is empty when all rows agree, so a failure prints the
    // difference itself.
    EXPECT_EQ(CompareRows(ran, ReferenceBooks(path_, FromGlobals(),
                                              RulesOf(d.GetEdition(), c.unposted))),
              "");
    const report::PreparedReport& rep = capture_.reports.front();
    EXPECT_EQ(Text(rep, "TitleM"), "库存现金日报表");
    EXPECT_EQ(Text(rep, "StatusM"), c.status);
    EXPECT_EQ(Text(rep, "Memo1"), "日期：" + day);
    EXPECT_EQ(capture_.options.front().title, "库存现金日报表");
    EXPECT_EQ(capture_.options.front().package, d.Package().name);
    // Only the plain edition leaves this option off.
    EXPECT_EQ(capture_.options.front().overwrite_without_asking,
              c.ed != frame::Edition::Plain);
    // A second request on the same dialog.
    d.Button1.UserClick();
    // The capture is not cleared between the clicks, so two reports mean that the second click
    // added exactly one.
    EXPECT_EQ(capture_.reports.size(), 2u);
  }
}

}  // namespace
}  // namespace cd_test
