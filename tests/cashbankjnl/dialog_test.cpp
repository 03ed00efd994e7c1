// The Cashbankjnl dialog driven as a user would on the small ledger: start-up per
// edition, the account list by journal, chart, year and set of books, what refills it
// and what does not, the checks with their messages, the code taken from the list
// text, and the request with its query and report.
#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/cashbankjnl/dialog.h"
#include "tests/cashbankjnl/common.h"
#include "tests/frame/fixture.h"

namespace cbj_test {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the user interface and records what the dialog would show. Message boxes are
// answered with OK and modal forms with cancel, so no test waits for input. Exceptions go into the
// same list as messages, so an empty list also means that no exception was shown. A report and its
// preview options share the same index.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& o) override {
    reports.push_back(prepared);
    options.push_back(o);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }

  Texts messages;
  std::vector<report::PreparedReport> reports;
  std::vector<rt::PreviewOptions> options;
};

// Takes the first match in page order; "<missing>" tells an absent memo from one printed empty.
std::string Text(const report::PreparedReport& r, const std::string& memo) {
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) return std::string(o.text());
  return "<missing>";
}

// Runs each test on the small ledger with the frontend replaced by the capture. A test may open
// several dialogs one after another, but only one exists at a time.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    previous_ = rt::App().SetFrontend(&capture_);
  }
  void TearDown() override {
    // The dialog goes first, while the capture is still installed, so whatever closing it shows is
    // recorded too.
    Close();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }
  void Close() {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
  }

  // Starts the dialog afresh as the host would, with a responsibility, an organisation and a
  // ledger file (the small ledger if none is named). The previous dialog is destroyed first, so a
  // reference from an earlier call is no longer valid after the next one.
  cashbankjnl::TFrm_Cashbankjnl& Open(frame::Edition ed, int resp = ledger::kRespMain,
                                      int org = ledger::kOrgMain,
                                      const std::string& ledger_file = std::string()) {
    Close();
    // The request and list choices live in globals, so without these resets the previous dialog's
    // choices would carry over into the new start-up.
    frame::ResetGlobals();
    cashbankjnl::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    capture_.options.clear();
    const std::string logon = "sqlite:" + (ledger_file.empty() ? path_ : ledger_file);
    // The functions outlive this call, so they hold copies of the logon, responsibility and
    // organisation rather than references to locals.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Cashbankjnl";
    pkg.edition = ed;
    pkg.name = "Cashbankjnl" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<cashbankjnl::TFrm_Cashbankjnl>(pkg);
    // Start-up messages are recorded from here on, which is why callers check the messages right
    // after opening.
    dlg_->Show();
    return *dlg_;
  }

  static Texts Items(const forms::ComboBox& cb) {
    Texts out;
    for (int i = 0; i < cb.Items().Count(); ++i) out.push_back(cb.Items()[i]);
    return out;
  }

  // The list the reference gives for the books, year and journal in the edition.
  Texts ReferenceItems(frame::Edition ed, const Books& b, const std::string& year, bool cash) {
    Texts out;
    for (const ListRow& r : ReferenceList(path_, ListOf(ed, cash, b.jj, year, b.coa_id)))
      out.push_back(r.code + "-" + r.codename);
    return out;
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<cashbankjnl::TFrm_Cashbankjnl> dlg_;
};

TEST_F(DialogTest, StartUpPerEdition) {
  // A combo that takes typed text shows the item equal to its text as chosen.
  struct Case {
    frame::Edition ed;
    const char* year;
    int year_index;
    int years;
    const char* first_item;
  };
  const Case cases[] = {
      {frame::Edition::N, "2015", 0, 11, "1001-库存现金"},
      {frame::Edition::J, "2006", 1, 10, "101-现金"},
      {frame::Edition::Plain, "2006", 1, 16, "101-现金"},
  };
  for (const Case& c : cases) {
    cashbankjnl::TFrm_Cashbankjnl& d = Open(c.ed);
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《现金/银行存款日记帐》");
    EXPECT_EQ(d.ClientWidth(), 499);
    EXPECT_EQ(d.ClientHeight(), 218);
    EXPECT_EQ(d.sobCB->Items().Count(), 2);
    EXPECT_EQ(d.sobCB->ItemIndex(), 0);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.YearCB.ItemIndex(), c.year_index);
    EXPECT_EQ(d.YearCB.Items().Count(), c.years);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    EXPECT_EQ(d.MonthCB2.Text(), "01");
    // Thirteen entries: the twelve months and the adjusting period 13.
    EXPECT_EQ(d.MonthCB2.Items().Count(), 13);
    EXPECT_TRUE(d.RadioButton1.Checked());
    EXPECT_FALSE(d.RadioButton2.Checked());
    EXPECT_EQ(d.RadioButton1.Caption(), "现金日记帐");
    EXPECT_EQ(d.RadioButton2.Caption(), "银行日记帐");
    EXPECT_EQ(d.CheckBox1.Caption(), "包含未过帐");
    EXPECT_FALSE(d.CheckBox1.Checked());
    EXPECT_EQ(d.CodeCB.Style(), forms::ComboStyle::DropDownList);
    // The whole list is checked against the reference, and its first item also against a literal
    // below, so the test does not rest on the reference alone.
    EXPECT_EQ(Items(d.CodeCB), ReferenceItems(c.ed, MainBooks(), c.year, true));
    EXPECT_EQ(d.CodeCB.ItemIndex(), 0);
    EXPECT_EQ(d.CodeCB.Text(), c.first_item);
    EXPECT_EQ(cashbankjnl::CodeType, "cash");
  }
}

TEST_F(DialogTest, TheListFollowsJournalChartYearAndSetOfBooks) {
  // _N, ordinary chart: the bank list holds 1002 and 1011 with their sub-accounts.
  cashbankjnl::TFrm_Cashbankjnl& d = Open(frame::Edition::N);
  d.YearCB.UserSetText("2016");
  d.RadioButton2.UserClick();
  Texts bank = Items(d.CodeCB);
  EXPECT_EQ(bank, ReferenceItems(frame::Edition::N, MainBooks(), "2016", false));
  ASSERT_FALSE(bank.empty());
  EXPECT_EQ(bank.front(), "1002-银行存款");
  // Only the leading code of the last item is checked, since sub-accounts of 1011 may follow it.
  EXPECT_EQ(bank.back().substr(0, 4), "1011");
  // The two codes the bank choice leaves in the globals; the list query is bound to these.
  EXPECT_EQ(cashbankjnl::ListCode1 + "," + cashbankjnl::ListCode2, "1002,1011");
  EXPECT_EQ(cashbankjnl::CodeType, "bank");
  d.RadioButton1.UserClick();
  EXPECT_EQ(Items(d.CodeCB), ReferenceItems(frame::Edition::N, MainBooks(), "2016", true));
  EXPECT_EQ(cashbankjnl::CodeType, "cash");

  // The second set of books is on the same chart: the same accounts.
  d.sobCB->UserChoose(1);
  // Shows that the choice reached the globals; the unchanged list below would not prove it.
  EXPECT_EQ(frame::SOB_ID, ledger::kSobSecond);
  EXPECT_EQ(Items(d.CodeCB), ReferenceItems(frame::Edition::N, MainBooks(), "2016", true));

  // The plain edition names 2006's accounts by ATTRIBUTE5, later years' by ATTRIBUTE6.
  cashbankjnl::TFrm_Cashbankjnl& p = Open(frame::Edition::Plain);
  EXPECT_EQ(p.CodeCB.Text(), "101-现金");
  p.YearCB.UserChoose("2007");
  EXPECT_EQ(p.CodeCB.Text(), "101-库存现金");
  EXPECT_EQ(Items(p.CodeCB), ReferenceItems(frame::Edition::Plain, MainBooks(), "2007", true));

  // A "JJ" chart: in _N the three-character codes are compared on four characters, so
  // only the level-1 values qualify; _J lists their sub-accounts.
  struct JJCase {
    frame::Edition ed;
    bool bank;
    Texts items;
  };
  const JJCase jj[] = {
      {frame::Edition::N, false, {"233-现金"}},
      {frame::Edition::N, true, {"232-银行存款", "234-其他货币资金"}},
      {frame::Edition::J, false, {"233-现金", "23301-现金-库存现金"}},
  };
  for (const JJCase& c : jj) {
    cashbankjnl::TFrm_Cashbankjnl& j = Open(c.ed, ledger::kRespJJ, ledger::kOrgJJ);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    if (c.bank) j.RadioButton2.UserClick();
    Texts items = Items(j.CodeCB);
    // The year is read from the dialog because the editions start on different years.
    EXPECT_EQ(items, ReferenceItems(c.ed, JJBooks(), j.YearCB.Text(), !c.bank));
    if (c.ed == frame::Edition::N) {
      EXPECT_EQ(items, c.items);
    } else {
      // The _J list can hold more sub-accounts than the case names, so the literals cover its
      // first two items only. The size is asserted first because both are indexed.
      ASSERT_GE(items.size(), 2u);
      EXPECT_EQ(items[0], c.items[0]);
      EXPECT_EQ(items[1].substr(0, 5), "23301");
    }
  }
}

TEST_F(DialogTest, MonthsAndPostingStatusRefillNothing) {
  cashbankjnl::TFrm_Cashbankjnl& d = Open(frame::Edition::N);
  d.YearCB.UserSetText("2016");
  ASSERT_GE(d.CodeCB.Items().Count(), 3);
  // The third item, not the first: a refill chooses item 0, so only a later choice shows whether
  // one took place.
  d.CodeCB.UserChoose(2);
  const std::string chosen = d.CodeCB.Text();
  d.MonthCB1.UserChoose("03");
  d.MonthCB2.UserChoose("05");
  d.CheckBox1.UserClick();
  EXPECT_EQ(d.CodeCB.ItemIndex(), 2);
  EXPECT_EQ(d.CodeCB.Text(), chosen);
  // A change of the year refills the list and chooses its first item again.
  d.YearCB.UserSetText("2015");
  EXPECT_EQ(d.CodeCB.ItemIndex(), 0);
}

TEST_F(DialogTest, ChecksAndTheirMessages) {
  struct Case {
    const char *m1, *m2;
    const char* sob_text;  // typed into sobCB, or null
    Texts messages;
  };
  // The range check compares the months as text. "1" sorts before "12" and fails only the
  // two-digit check; "5" sorts after "12", and an empty second month sorts before "01", so these
  // fail both, with the range message first. 12 to 13 is a valid range, as is a single month. A
  // set of books that is not in the list gives its own message alone.
  const Case cases[] = {
      {"03", "02", nullptr, {"会计期间范围错误！"}},
      {"13", "12", nullptr, {"会计期间范围错误！"}},
      {"02", "02", nullptr, {}},
      {"12", "13", nullptr, {}},
      // Typed months: "1" would select "10" to "12"; "5" sorts after "12" too.
      {"1", "12", nullptr, {"月份应为01至13的两位数字！"}},
      {"5", "12", nullptr, {"会计期间范围错误！", "月份应为01至13的两位数字！"}},
      {"01", "", nullptr, {"会计期间范围错误！", "月份应为01至13的两位数字！"}},
      {"01", "12", "不存在的帐套", {"没有选择帐套！"}},
  };
  for (const Case& c : cases) {
    cashbankjnl::TFrm_Cashbankjnl& d = Open(frame::Edition::N);
    d.YearCB.UserSetText("2016");
    if (c.sob_text) d.sobCB->UserSetText(c.sob_text);
    // Cleared after the year and the set of books are entered, so that only messages from the
    // months and the button are compared.
    capture_.messages.clear();
    d.MonthCB1.UserSetText(c.m1);
    d.MonthCB2.UserSetText(c.m2);
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.messages) << c.m1 << "-" << c.m2;
    // A request that raised a message must not show a report as well.
    EXPECT_EQ(capture_.reports.size(), c.messages.empty() ? 1u : 0u) << c.m1 << "-" << c.m2;
  }
}

TEST_F(DialogTest, CodeIsTheListTextBeforeItsFirstDash) {
  struct Case {
    const char* item;
    const char* code;
  };
  // The cut is at the first dash, so "10-01-…" gives "10". A text that starts with a dash gives an
  // empty code, and so does one without a dash, rather than the whole text.
  const Case cases[] = {
      {"1001-库存现金", "1001"},
      {"10-01-带横线的代码", "10"},
      {"-名称", ""},
      {"没有横线", ""},
  };
  cashbankjnl::TFrm_Cashbankjnl& d = Open(frame::Edition::N);
  for (const Case& c : cases) {
    d.CodeCB.Items().Assign({c.item});
    d.CodeCB.SetItemIndex(0);
    // Called directly, so the code is derived without running a query or a report.
    d.SetSQLParam();
    EXPECT_EQ(cashbankjnl::SELE_CODE, c.code) << c.item;
  }
}

TEST_F(DialogTest, RequestRunsTheQueryOfThePostingStatusAndShowsTheJournal) {
  struct Case {
    frame::Edition ed;
    bool bank, unposted;
    const char *year, *m1, *m2;
    std::string title, status;
  };
  const Case cases[] = {
      {frame::Edition::N, false, false, "2016", "01", "03", "现金日记账", ""},
      {frame::Edition::N, true, true, "2016", "03", "03", "银行存款日记账", "含未过账"},
      {frame::Edition::J, true, false, "2014", "12", "13", "银行存款日记账", ""},
      {frame::Edition::Plain, false, true, "2006", "01", "01", "现金日记账", "含未过账"},
  };
  for (const Case& c : cases) {
    cashbankjnl::TFrm_Cashbankjnl& d = Open(c.ed);
    // The year comes before the journal and the account is read last, because both choices refill
    // the list.
    d.YearCB.UserSetText(c.year);
    if (c.bank) d.RadioButton2.UserClick();
    d.MonthCB1.UserChoose(c.m1);
    d.MonthCB2.UserChoose(c.m2);
    if (c.unposted) d.CheckBox1.UserClick();
    const std::string item = d.CodeCB.Text();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    const std::string code = item.substr(0, item.find('-'));
    EXPECT_EQ(cashbankjnl::SELE_CODE, code);
    EXPECT_EQ(frame::SelePeriod1, std::string(c.m1) + "-" + c.year);
    EXPECT_EQ(frame::SelePeriod2, std::string(c.m2) + "-" + c.year);
    cashbankjnl::TDM* dm = d.DataModule();
    // The first argument is false because these books are not on a "JJ" chart; the second selects
    // the posted or the unposted variant.
    data::Query& ran = dm->JournalQuery(false, c.unposted);
    EXPECT_EQ(dm->frxDBDataset3.GetDataSet(), &ran);
    // The report shows the journal the reference computes.
    const Request r = MakeRequest(MainBooks(), c.year, c.m1, c.m2, code, c.bank ? "bank" : "cash");
    // Reads the query the dialog itself opened, so this checks the parameters the dialog bound and
    // not only the printed titles. The comparison starts again from the first row, wherever the
    // report left the cursor.
    EXPECT_EQ(CompareRows(ran, ReferenceRows(path_, r, RulesOf(d.GetEdition(), c.unposted))), "");
    const report::PreparedReport& rep = capture_.reports.front();
    EXPECT_EQ(Text(rep, "TitleM"), c.title);
    EXPECT_EQ(Text(rep, "StatusM"), c.status);
    // A prefix check: the account's name follows the code and differs from case to case.
    EXPECT_EQ(Text(rep, "AcctNameM").rfind("账簿名称：(" + code + ") ", 0), 0u);
    EXPECT_EQ(capture_.options.front().title, c.title);
    // The title the exports and the print job carry.
    EXPECT_EQ(rep.title, c.title);
    // Only the plain edition asks before it overwrites an exported file.
    EXPECT_EQ(capture_.options.front().overwrite_without_asking,
              c.ed != frame::Edition::Plain);
    // A second request on the same dialog.
    d.Button1.UserClick();
    EXPECT_EQ(capture_.reports.size(), 2u);
  }
}

// A "JJ" chart's codes have odd lengths: in the _N edition its journal leaves out the
// even-length rule and prints the lines of the level-1 account's sub-accounts.
TEST_F(DialogTest, JJChartJournalInTheNEdition) {
  for (bool unposted : {false, true}) {
    cashbankjnl::TFrm_Cashbankjnl& d = Open(frame::Edition::N, ledger::kRespJJ, ledger::kOrgJJ);
    d.YearCB.UserSetText("2016");
    d.RadioButton2.UserClick();
    ASSERT_EQ(d.CodeCB.Text(), "232-银行存款");
    // The first month keeps its start-up value "01", so the request covers 01-2016 to 12-2016.
    d.MonthCB2.UserChoose("12");
    if (unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    cashbankjnl::TDM* dm = d.DataModule();
    // The queries are named here rather than fetched through JournalQuery, so the test also fixes
    // which one serves each posting status on this chart.
    data::Query& ran = unposted ? dm->AcctBooksJJU : dm->AcctBooksJJ;
    EXPECT_EQ(dm->frxDBDataset3.GetDataSet(), &ran);
    const Request r = MakeRequest(JJBooks(), "2016", "01", "12", "232", "bank");
    const std::vector<Row> rows =
        ReferenceRows(path_, r, RulesOf(d.GetEdition(), unposted, true));
    // Two empty results would compare equal. More than one row, and a date on the first, make sure
    // that there are entries to compare.
    ASSERT_GT(rows.size(), 1u);
    EXPECT_FALSE(rows.front().adate.empty());
    EXPECT_EQ(CompareRows(ran, rows), "");
    EXPECT_EQ(Text(capture_.reports.front(), "AcctNameM"), "账簿名称：(232) 银行存款");
  }
}

// No account for the journal: the list stays empty, the code is empty and the report
// is empty, still titled by its journal.
TEST_F(DialogTest, NoAccountForTheJournalGivesAnEmptyReport) {
  // A ledger of its own with a single account, 101. That is the cash code of the _J edition; its
  // bank codes 102 and 103 do not exist here.
  frametest::LedgerFixture fixture;
  fixture.AddChart(50101, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
  fixture.AddSetOfBooks(1001, "研究所事业账套", 50101);
  fixture.AddUserContext("0101");
  fixture.GrantSetOfBooks(50001, 1001);
  fixture.Exec(
      "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,"
      " ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES) VALUES"
      " (901, 1003, '101', '现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A');");
  for (bool cash : {true, false}) {
    cashbankjnl::TFrm_Cashbankjnl& d = Open(frame::Edition::J, 50001, 81, fixture.Path());
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    if (!cash) d.RadioButton2.UserClick();
    EXPECT_EQ(Items(d.CodeCB), cash ? Texts{"101-现金"} : Texts{});
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    EXPECT_EQ(cashbankjnl::SELE_CODE, cash ? "101" : "");
    EXPECT_EQ(capture_.reports.front().pages.size(), 1u);
    EXPECT_EQ(Text(capture_.reports.front(), "TitleM"), cash ? "现金日记账" : "银行存款日记账");
    // Empty for both journals: cash has an account to choose but no entries, bank has no account
    // at all.
    EXPECT_EQ(d.DataModule()->AcctBooks.RecordCount(), 0);
  }
  // The fixture is local to this test and would be destroyed before TearDown runs, so the dialog
  // connected to it must be closed here.
  Close();
}

TEST_F(DialogTest, StartUpFailures) {
  struct Case {
    int resp, org;
    std::string message;
  };
  // A responsibility without a set of books and an organisation without a unit end in the same
  // message.
  const Case cases[] = {
      {ledger::kRespNone, ledger::kOrgMain, "您没有访问权限!"},
      {ledger::kRespMain, ledger::kOrgNoUnit, "您没有访问权限!"},
  };
  for (const Case& c : cases) {
    cashbankjnl::TFrm_Cashbankjnl& d = Open(frame::Edition::N, c.resp, c.org);
    // Exactly one message: start-up stops at the first failure. The form object still exists
    // afterwards, so its empty list can be examined.
    EXPECT_EQ(capture_.messages, Texts{c.message});
    EXPECT_TRUE(rt::App().Terminated());
    EXPECT_EQ(d.CodeCB.Items().Count(), 0);
  }
}

}  // namespace
}  // namespace cbj_test
