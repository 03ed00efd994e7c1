// The voucher summary dialog driven as a user would, on the small ledger: start-up per
// edition, the lists of the two modes and their refills, the checks with their messages,
// and the requests with the table they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/vchsummary/dialog.h"
#include "reports/vchsummary/templates.h"
#include "tests/vchsummary/reference.h"

namespace vchsummary_test {
namespace {

using vchsummary::Mode;
using vchsummary::TFrm_Vchsummary;

// Drives the dialog through its controls and compares what it shows with figures that a Ledger
// reads from the same database file. Capture takes the place of the application's frontend and
// records messages and prepared reports, so a test can read what a user would have seen.
// DialogTest installs it before any dialog exists, and Open then builds a new dialog on reset
// globals for one edition, responsibility and organisation. The tests set controls, read the lists
// or press Button1, and look at the recordings. The lists follow set of books, period and mode, so
// the order of those steps matters.
class Capture : public rt::Frontend {
 public:
  // Plain messages, message boxes and exceptions all land in one list, so an empty list also shows
  // that no exception was reported.
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  // Answers at once without running the form, so a modal form cannot stall the test.
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  // Pushes to both lists together, so reports[i] and options[i] belong to the same preview.
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& o) override {
    reports.push_back(prepared);
    options.push_back(o);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
  std::vector<rt::PreviewOptions> options;
};

// The texts a memo printed, in page order.
std::vector<std::string> Texts(const report::PreparedReport& r, const std::string& memo) {
  std::vector<std::string> out;
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}
std::string Text(const report::PreparedReport& r, const std::string& memo) {
  const auto t = Texts(r, memo);
  // The marker keeps a memo that did not print apart from one that printed an empty text, as
  // StatusM does when unposted lines are left out.
  return t.empty() ? "<missing>" : t.front();
}

// The distinct items of a list, sorted (the list's own order is the list query's).
std::vector<std::string> Distinct(const forms::ComboBox& cb) {
  // The set folds repeated entries into one, so a batch listed twice still matches a reference
  // that names it once.
  std::set<std::string> s(cb.Items().begin(), cb.Items().end());
  return {s.begin(), s.end()};
}

std::string Money(double v) { return rt::FormatDisplay("%2.2n", v); }

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    // A skip in SetUp keeps the test body from running, so no test sees an empty path_.
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    ref_ = std::make_unique<Ledger>(path_);
    // capture_ is a member of the fixture, so the frontend it replaces is kept and put back in
    // TearDown before capture_ is destroyed.
    previous_ = rt::App().SetFrontend(&capture_);
  }
  void TearDown() override {
    // The dialog goes first, while capture_ is still installed, so anything it reports on closing
    // is recorded and does not reach the real frontend.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }

  TFrm_Vchsummary& Open(frame::Edition ed, int resp = ledger::kRespMain, int org = ledger::kOrgMain,
                        std::string logon = {}) {
    // A test may call Open repeatedly. The old dialog is closed and destroyed before the globals
    // it works with are reset, so a reference from an earlier call is dead after this point.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    vchsummary::ResetFamilyGlobals();
    rt::App().Reset();
    // Cleared after the old dialog has gone and before the new one exists, so what a test finds
    // here comes from the new dialog's start-up.
    capture_.messages.clear();
    capture_.reports.clear();
    capture_.options.clear();
    // An empty logon stands for the small ledger, so a case names a connection only when it wants
    // another one.
    if (logon.empty()) logon = "sqlite:" + path_;
    // The lambdas capture by value because the link outlives this call, and with it the
    // parameters.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Vchsummary";
    pkg.edition = ed;
    pkg.name = "Vchsummary" + std::string(frame::EditionSuffix(ed));
    // Host link and package identity are in place before the form is created, since start-up needs
    // the logon, the responsibility and the edition.
    dlg_ = forms::CreateForm<TFrm_Vchsummary>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  std::string path_;
  std::unique_ptr<Ledger> ref_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Vchsummary> dlg_;
};

TEST_F(DialogTest, StartUpPerEditionFillsTheBatchList) {
  struct Case {
    frame::Edition ed;
    const char *first, *last, *year;
    int year_index;
  };
  // The index follows from the first year: 2006 in a list from 2005 is item 1, while 2015 in a
  // list from 2015 is item 0.
  for (const Case& c : {Case{frame::Edition::N, "2015", "2025", "2015", 0},
                        Case{frame::Edition::J, "2005", "2014", "2006", 1},
                        Case{frame::Edition::Plain, "2005", "2020", "2006", 1}}) {
    TFrm_Vchsummary& d = Open(c.ed);
    // The streamed front() is evaluated only when the assertion fails, that is when there is a
    // message, so it never reads an empty vector.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《记帐凭证汇总表》");
    EXPECT_EQ(d.ClientWidth(), 461);
    EXPECT_EQ(d.ClientHeight(), 225);
    EXPECT_EQ(d.sobCB->Text(),
              std::string(ledger::kSobMainName) + "（" + std::string(ledger::kUnitMain) + "）");
    // Both ends are included: 2015 to 2025 gives 11 entries, 2005 to 2014 gives 10, and 2005 to
    // 2020 gives 16.
    EXPECT_EQ(d.YearCB.Items().Count(), std::stoi(c.last) - std::stoi(c.first) + 1);
    EXPECT_EQ(d.YearCB.Items()[0], c.first);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.YearCB.ItemIndex(), c.year_index);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    EXPECT_EQ(d.MonthCB1.Items().Count(), 13);
    const Request r = BooksRequest(false, c.year, "01");
    const auto batches = ref_->BatchNames(r);
    // Without this, an empty reference would match a list that was never filled.
    ASSERT_FALSE(batches.empty()) << c.year;
    EXPECT_EQ(Distinct(d.BatchesCB), batches);
    EXPECT_EQ(d.BatchesCB.ItemIndex(), 0);
    EXPECT_EQ(d.vnoCB1.Items().Count(), 0);
    EXPECT_EQ(d.vnoCB2.Items().Count(), 0);
    EXPECT_TRUE(d.RadioButton1.Checked());
    EXPECT_FALSE(d.RadioButton2.Checked());
    // At start-up the number lists are empty but still enabled; it takes a mode switch to disable
    // the lists of the other mode.
    for (forms::ComboBox* cb : {d.sobCB, &d.YearCB, &d.MonthCB1, &d.BatchesCB, &d.vnoCB1, &d.vnoCB2})
      EXPECT_TRUE(cb->Enabled()) << cb->Name();
    EXPECT_FALSE(d.CheckBox1.Checked());
    EXPECT_EQ(d.CheckBox1.Caption(), "包含未过账");
    EXPECT_EQ(d.RadioButton1.Caption(), "按日记帐批查询");
    EXPECT_EQ(d.RadioButton2.Caption(), "按记帐凭证查询");
  }
}

TEST_F(DialogTest, StartUpFailuresEndTheApplication) {
  struct Case {
    const char* what;
    int resp;
    std::string logon;
    std::string message;
  };
  // The second case leaves the logon empty, so it connects to the small ledger and fails on the
  // responsibility alone.
  const Case cases[] = {
      {"no connection", ledger::kRespMain, "sqlite:/nonexistent/ledger.db",
       std::string(frame::kMsgNoConnection)},
      {"no set of books", ledger::kRespNone, "", std::string(frame::kMsgNoAccess)},
  };
  for (const Case& c : cases) {
    TFrm_Vchsummary& d = Open(frame::Edition::N, c.resp, ledger::kOrgMain, c.logon);
    // Compares the whole list, so a second message after the first failure would also be an error.
    EXPECT_EQ(capture_.messages, std::vector<std::string>{c.message}) << c.what;
    EXPECT_TRUE(rt::App().Terminated()) << c.what;
    EXPECT_EQ(d.BatchesCB.Items().Count(), 0) << c.what;
  }
}

TEST_F(DialogTest, ModeSwitchesAndRefills) {
  TFrm_Vchsummary& d = Open(frame::Edition::N);
  // The typed year is followed by a month choice, and the list is checked after both, when it must
  // show the new period.
  d.YearCB.UserSetText("2016");
  d.MonthCB1.UserChoose("03");
  Request r = BooksRequest(false, "2016", "03");
  EXPECT_EQ(Distinct(d.BatchesCB), ref_->BatchNames(r));
  EXPECT_EQ(d.vnoCB1.Items().Count(), 0);

  d.RadioButton2.UserClick();
  EXPECT_EQ(d.BatchesCB.Items().Count(), 0);
  EXPECT_FALSE(d.BatchesCB.Enabled());
  EXPECT_TRUE(d.vnoCB1.Enabled());
  EXPECT_EQ(Distinct(d.vnoCB1), ref_->VoucherNumbers(r));
  EXPECT_EQ(Distinct(d.vnoCB2), ref_->VoucherNumbers(r));
  // Both ends start on the first number, so the initial range is a single voucher until the user
  // moves the last one.
  EXPECT_EQ(d.vnoCB1.ItemIndex(), 0);
  EXPECT_EQ(d.vnoCB2.ItemIndex(), 0);

  // The month reloads the list of the mode in force only; the check box reloads nothing.
  d.MonthCB1.UserChoose("04");
  r = BooksRequest(false, "2016", "04");
  EXPECT_EQ(Distinct(d.vnoCB1), ref_->VoucherNumbers(r));
  EXPECT_EQ(d.BatchesCB.Items().Count(), 0);
  // Moves the selection off item 0, where a refill would put it back, so an unchanged index after
  // the click shows that the check box left the list alone.
  d.vnoCB2.UserChoose(d.vnoCB2.Items()[d.vnoCB2.Items().Count() - 1]);
  d.CheckBox1.UserClick();
  EXPECT_EQ(d.vnoCB2.ItemIndex(), d.vnoCB2.Items().Count() - 1);

  d.RadioButton1.UserClick();
  EXPECT_EQ(d.vnoCB1.Items().Count(), 0);
  EXPECT_EQ(d.vnoCB2.Items().Count(), 0);
  EXPECT_FALSE(d.vnoCB1.Enabled());
  EXPECT_FALSE(d.vnoCB2.Enabled());
  EXPECT_TRUE(d.BatchesCB.Enabled());
  // r still holds April, so the refilled batch list must follow the month chosen while the number
  // mode was in force.
  EXPECT_EQ(Distinct(d.BatchesCB), ref_->BatchNames(r));
}

TEST_F(DialogTest, AnotherSetOfBooksReloadsTheListAtOnce) {
  TFrm_Vchsummary& d = Open(frame::Edition::N);
  ASSERT_GE(d.sobCB->Items().Count(), 2);
  d.YearCB.UserSetText("2016");
  d.MonthCB1.UserChoose("03");
  const std::vector<std::string> first = Distinct(d.BatchesCB);
  d.sobCB->UserChoose(d.sobCB->Items()[1]);
  EXPECT_NE(frame::SOB_ID, ledger::kSobMain);
  Request r = BooksRequest(false, "2016", "03");
  // The request takes over the ids the dialog has just set, so the reference looks at the newly
  // chosen books.
  r.sob_id = frame::SOB_ID;
  r.ins_code = frame::INS_CODE;
  EXPECT_EQ(Distinct(d.BatchesCB), ref_->BatchNames(r));
  // Guards the check above: if both sets of books had the same batches, a stale list would pass
  // unnoticed.
  EXPECT_NE(Distinct(d.BatchesCB), first);
}

TEST_F(DialogTest, ChecksShowTheirMessagesAndRefuse) {
  struct Case {
    const char* what;
    int mode;          // 1 batch, 2 numbers
    const char* year;  // a year without lines empties the lists
    bool reverse;      // choose an earlier last number than the first
    bool typed_sob;    // type a set-of-books text that names no item
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"batch mode, period without lines", 1, "2020", false, false, {vchsummary::kMsgNoVoucher}},
      {"number mode, period without lines (both indexes -1)", 2, "2020", false, false,
       {vchsummary::kMsgNoVoucher}},
      {"number mode, reversed range", 2, "2016", true, false, {vchsummary::kMsgRange}},
      {"typed set of books", 1, "2016", false, true, {frame::kMsgNoSetOfBooks}},
      {"batch mode, fine", 1, "2016", false, false, {}},
      {"number mode, fine", 2, "2016", false, false, {}},
  };
  for (const Case& c : cases) {
    TFrm_Vchsummary& d = Open(frame::Edition::N);
    // The mode is set before the period, so the year and month act on the list that the check will
    // look at.
    if (c.mode == 2) d.RadioButton2.UserClick();
    d.YearCB.UserSetText(c.year);
    d.MonthCB1.UserChoose("03");
    // Item 1 becomes the first number and item 0 the last, which needs at least two vouchers in
    // the month.
    if (c.reverse) {
      ASSERT_GE(d.vnoCB1.Items().Count(), 2);
      d.vnoCB1.UserChoose(d.vnoCB1.Items()[1]);
      d.vnoCB2.UserChoose(d.vnoCB2.Items()[0]);
    }
    if (c.typed_sob) d.sobCB->UserSetText("某帐套");
    // Drops whatever the preparation produced, so the comparison covers the messages of this click
    // alone.
    capture_.messages.clear();
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.messages) << c.what;
    // A request ends in exactly one report or in a message without a report, never in both.
    EXPECT_EQ(capture_.reports.size(), c.messages.empty() ? 1u : 0u) << c.what;
  }
}

TEST_F(DialogTest, RequestsShowTheSummaryTable) {
  struct Case {
    frame::Edition ed;
    int mode;
    bool unposted;
  };
  for (const Case& c : {Case{frame::Edition::N, 1, false}, Case{frame::Edition::N, 2, true},
                        Case{frame::Edition::J, 2, false}, Case{frame::Edition::J, 1, true},
                        Case{frame::Edition::Plain, 1, false}}) {
    // The year must be in the edition's list: _N starts at 2015, so 2007 is missing there, and _J
    // ends at 2014, so 2016 is.
    const std::string year = c.ed == frame::Edition::N ? "2016" : "2007";
    TFrm_Vchsummary& d = Open(c.ed);
    if (c.mode == 2) d.RadioButton2.UserClick();
    d.YearCB.UserChoose(year);
    d.MonthCB1.UserChoose("03");
    // The first number stays on item 0, so choosing the last item makes the range span the whole
    // list.
    if (c.mode == 2) d.vnoCB2.UserChoose(d.vnoCB2.Items()[d.vnoCB2.Items().Count() - 1]);
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    const report::PreparedReport& rep = capture_.reports[0];

    Request r = BooksRequest(false, year, "03");
    // Read from the controls, so the reference gets what the dialog was asked for; the lists of
    // the other mode are empty and give empty texts.
    r.batch = d.BatchesCB.Text();
    r.ano1 = d.vnoCB1.Text();
    r.ano2 = d.vnoCB2.Text();
    r.status = c.unposted ? "A" : "P";
    const Mode mode = c.mode == 1 ? Mode::ABatch : Mode::ANo;
    const auto want = ref_->Summary(d.GetEdition(), mode, r);
    // An empty reference would let the column comparisons below pass on an empty table.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(Text(rep, "TitleM"), "记账凭证汇总表");
    EXPECT_EQ(Text(rep, "StatusM"), c.unposted ? "含未过账" : "");
    EXPECT_EQ(Text(rep, "AcctNameM"), "会计期间：03-" + year);
    EXPECT_EQ(Text(rep, "Memo6"), c.mode == 1 ? "汇总批名：" + r.batch
                                              : "汇总凭证：" + r.ano1 + "—" + r.ano2);
    EXPECT_EQ(Text(rep, "OrgM"), "单位：Norvale" + std::string(ledger::kUnitMainName));
    EXPECT_EQ(Text(rep, "NameM"), "科目编码");
    EXPECT_EQ(Text(rep, "Memo10"), "发生笔数");
    EXPECT_EQ(Text(rep, "PageNoM"), c.ed == frame::Edition::Plain ? "第1页  共1页" : "1/1");

    // The rows and the total row.
    std::vector<std::string> codes, debits, counts;
    double tdr = 0, tcr = 0;
    long long n = 0;
    for (const Row& w : want) {
      codes.push_back(w.code);
      // A debit that rounds to zero prints as a blank cell: 0.004 gives an empty text, 0.005 gives
      // an amount. The total row has no such rule.
      debits.push_back(rt::RoundHalfAway(w.tdr, 2) == 0 ? "" : Money(w.tdr));
      counts.push_back(std::to_string(w.c));
      // Sums the unrounded amounts and formats them once, so the expected total carries no
      // rounding from single rows.
      tdr += w.tdr;
      tcr += w.tcr;
      n += w.c;
    }
    EXPECT_EQ(Texts(rep, "Memo1"), codes);
    EXPECT_EQ(Texts(rep, "Memo3"), debits);
    EXPECT_EQ(Texts(rep, "Memo5"), counts);
    EXPECT_EQ(Text(rep, "Memo8"), "借贷合计");
    EXPECT_EQ(Text(rep, "Memo9"), Money(tdr));
    EXPECT_EQ(Text(rep, "Memo11"), Money(tcr));
    EXPECT_EQ(Text(rep, "Memo12"), std::to_string(n));

    ASSERT_EQ(capture_.options.size(), 1u);
    EXPECT_EQ(capture_.options[0].package, d.Package().name);
    // The plain edition is the one whose preview must ask before overwriting a file.
    EXPECT_EQ(capture_.options[0].overwrite_without_asking, c.ed != frame::Edition::Plain);
  }
}

// The "JJCOA" chart's set of books runs the same queries: nothing in the summary
// depends on the chart's name. Its codes have odd lengths and three-character first
// levels in every year; the _N edition, which tries four characters first, still puts
// every line on its three-character account.
TEST_F(DialogTest, TheJJChartsSetOfBooksSummarisesTheSameWay) {
  struct Case {
    frame::Edition ed;
    const char* year;
    bool rows;
  };
  for (const Case& c : {Case{frame::Edition::N, "2016", true}, Case{frame::Edition::J, "2007", true},
                        Case{frame::Edition::Plain, "2016", true}}) {
    TFrm_Vchsummary& d = Open(c.ed, ledger::kRespJJ, ledger::kOrgJJ);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(frame::SOB_ID, ledger::kSobJJ);
    d.YearCB.UserChoose(c.year);
    d.MonthCB1.UserChoose("03");
    // Clicked after year and month, so the numbers are loaded for the period already chosen.
    d.RadioButton2.UserClick();
    ASSERT_GT(d.vnoCB2.Items().Count(), 0);
    d.vnoCB2.UserChoose(d.vnoCB2.Items()[d.vnoCB2.Items().Count() - 1]);
    d.Button1.UserClick();
    ASSERT_EQ(capture_.reports.size(), 1u);
    Request r = BooksRequest(true, c.year, "03");
    r.ano1 = d.vnoCB1.Text();
    r.ano2 = d.vnoCB2.Text();
    std::vector<std::string> codes;
    for (const Row& w : ref_->Summary(d.GetEdition(), Mode::ANo, r)) codes.push_back(w.code);
    // Checks that the reference has rows where the case expects them, so the next comparison
    // cannot succeed on two empty lists.
    EXPECT_EQ(codes.empty(), !c.rows) << c.year;
    EXPECT_EQ(Texts(capture_.reports[0], "Memo1"), codes) << c.year;
    EXPECT_EQ(Text(capture_.reports[0], "OrgM"), "单位：Norvale" + std::string(ledger::kUnitJJName));
  }
}

// A batch whose headers differ in status is listed once per status; either entry gives
// the same summary.
TEST_F(DialogTest, ABatchListedTwiceGivesOneSummary) {
  TFrm_Vchsummary& d = Open(frame::Edition::N);
  for (const char* year : {"2015", "2016"}) {
    d.YearCB.UserSetText(year);
    for (int m = 1; m <= 12; ++m) {
      d.MonthCB1.UserChoose(d.MonthCB1.Items()[m - 1]);
      const std::vector<std::string> items(d.BatchesCB.Items().begin(), d.BatchesCB.Items().end());
      for (size_t i = 0; i < items.size(); ++i) {
        // Looks for the same text behind position i. In a list A, B, A, i = 0 gives j = 2; without
        // a repeat j equals the size and the entry is passed over.
        const size_t j = std::find(items.begin() + i + 1, items.end(), items[i]) - items.begin();
        if (j == items.size()) continue;
        std::vector<std::string> figures[2];
        for (int k = 0; k < 2; ++k) {
          // Selects by position because the two entries have the same text and choosing by text
          // could not tell them apart.
          d.BatchesCB.SetItemIndex(static_cast<int>(k == 0 ? i : j));
          capture_.reports.clear();
          d.Button1.UserClick();
          ASSERT_EQ(capture_.reports.size(), 1u);
          figures[k] = Texts(capture_.reports[0], "Memo3");
          // The total joins the row debits, so one comparison covers both.
          figures[k].push_back(Text(capture_.reports[0], "Memo9"));
        }
        EXPECT_EQ(figures[0], figures[1]) << items[i];
        // The first repeated batch settles the test; the skip at the end is reached only when 24
        // months hold none.
        return;
      }
    }
  }
  GTEST_SKIP() << "no batch with headers of two statuses";
}

}  // namespace
}  // namespace vchsummary_test
