// The voucher print dialog driven as a user would, on the small ledger: start-up per
// edition, the lists and the mode switches, the checks and their messages in order,
// the choice among the twelve queries and the template, and the report shown.
#include <gtest/gtest.h>

#include <memory>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/jevchprint/dialog.h"
#include "tests/frame/both_charts.h"
#include "tests/jevchprint/common.h"
#include "tests/frame/fixture.h"

namespace jevchprint_test {
namespace {

using jevchprint::Mode;
using jevchprint::TFrm_Jevchprint;
using jevchprint::VoucherQuery;

// Records what the dialog shows so that no test waits for a user. Message boxes are answered with
// OK and modal forms with mrCancel. Exceptions land in the same list as messages, so an empty list
// also proves that none was shown.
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
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
  std::vector<rt::PreviewOptions> options;
};

// Searches the pages in order and returns the first match, so for a repeated cell it is the first
// row's text. The marker keeps an absent memo apart from one that is present but blank.
std::string Text(const report::PreparedReport& r, const std::string& memo) {
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) return std::string(o.text());
  return "<missing>";
}

std::vector<std::string> Items(const forms::ComboBox& cb) {
  return std::vector<std::string>(cb.Items().begin(), cb.Items().end());
}

// Runs the dialog against the small ledger with a fixed clock and a recording frontend. Dialog,
// globals, clock and frontend are process-wide or long-lived, so Open resets the state before each
// dialog and TearDown puts back what SetUp replaced.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    FixClock();
    // The previous frontend is kept because capture_ dies with the test and must not stay
    // installed.
    previous_ = rt::App().SetFrontend(&capture_);
  }
  void TearDown() override {
    // The dialog is closed and destroyed while the recording frontend is still in place, so
    // anything it shows on the way out is recorded too. The clock override goes last.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
    rt::SetClock({});
  }

  // Starts a fresh dialog as the given responsibility and organisation. The old dialog goes before
  // the globals are reset, and the globals and host link are set before the new form is created,
  // because start-up reads them. The reference is valid until the next Open or TearDown.
  TFrm_Jevchprint& Open(frame::Edition ed, int resp = ledger::kRespMain, int org = ledger::kOrgMain) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    jevchprint::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    const std::string logon = "sqlite:" + path_;
    // The callbacks copy their values, since the host link outlives this call.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Jevchprint";
    pkg.edition = ed;
    pkg.name = "Jevchprint" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Jevchprint>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  // The lists a period gives, from the reference.
  std::vector<std::string> Batches(bool jj, const std::string& year, const std::string& month) {
    std::vector<std::string> out;
    // The first column of the reference row is the text the combo box shows; the order is kept,
    // because the tests compare whole lists.
    for (const Row& r : ReferenceBatches(path_, BooksRequest(jj, year, month))) out.push_back(r[0].text);
    return out;
  }
  std::vector<std::string> Numbers(bool jj, const std::string& year, const std::string& month) {
    std::vector<std::string> out;
    for (const Row& r : ReferenceVoucherHead(path_, BooksRequest(jj, year, month)))
      out.push_back(r[0].text);
    return out;
  }

  std::string path_;
  Capture capture_;
  // Set by SetUp and given back by TearDown.
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Jevchprint> dlg_;
};

TEST_F(DialogTest, StartUpPerEditionFillsTheListsInBatchMode) {
  struct Case {
    frame::Edition ed;
    const char* first_year;
    const char* last_year;
    const char* year;
  };
  // The two editions differ in their years: N offers 2015 to 2025, which is 2025 - 2015 + 1 = 11
  // items, and J offers 2005 to 2014, which is 10. J starts on 2006, its second item, so the
  // selected year is checked apart from the first one.
  for (const Case& c : {Case{frame::Edition::N, "2015", "2025", "2015"},
                        Case{frame::Edition::J, "2005", "2014", "2006"}}) {
    TFrm_Jevchprint& d = Open(c.ed);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《总账记帐凭证》");
    EXPECT_EQ(d.sobCB->Text(),
              std::string(ledger::kSobMainName) + "（" + std::string(ledger::kUnitMain) + "）");
    EXPECT_EQ(d.YearCB.Items().Count(), std::stoi(c.last_year) - std::stoi(c.first_year) + 1);
    EXPECT_EQ(d.YearCB.Items()[0], c.first_year);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    EXPECT_EQ(d.MonthCB1.Items().Count(), 13);
    EXPECT_EQ(frame::SEGMENT, "SEGMENT5");
    // The expected lists use the start-up period, month 01 of the selected year, and the plain
    // chart.
    const auto batches = Batches(false, c.year, "01");
    const auto numbers = Numbers(false, c.year, "01");
    // Without this, an empty list would match an empty reference and front() below would be
    // undefined.
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(Items(d.BatchesCB), batches);
    EXPECT_EQ(d.BatchesCB.Text(), batches.front());
    EXPECT_EQ(Items(d.vnoCB1), numbers);
    EXPECT_EQ(Items(d.vnoCB2), numbers);
    EXPECT_EQ(d.vnoCB2.Text(), numbers.front());
    // Preparers are loaded at start-up but none is chosen, which is why a request in the preparer
    // mode can go out without a user.
    EXPECT_FALSE(d.UserCB.Rows().empty());
    EXPECT_FALSE(d.UserCB.HasKey());
    EXPECT_TRUE(d.RadioButton1.Checked());
    // Just the control of the checked mode is enabled, although both number lists are already
    // filled.
    EXPECT_TRUE(d.BatchesCB.Enabled());
    EXPECT_FALSE(d.vnoCB1.Enabled());
    EXPECT_FALSE(d.vnoCB2.Enabled());
    EXPECT_FALSE(d.UserCB.Enabled());
    EXPECT_FALSE(d.CheckBox1.Checked());
    EXPECT_EQ(d.CheckBox1.Caption(), "包含未过账");
  }
}

TEST_F(DialogTest, StartUpFailures) {
  // A logon the database refuses closes the dialog without a message; a user without a
  // set of books is told and the application ends.
  {
    // The link is set up by hand here, because Open uses the small ledger's path.
    frame::ResetGlobals();
    rt::App().Reset();
    frame::SetHostLink({[] { return std::string("sqlite:/nonexistent/ledger.db"); },
                        [] { return std::to_string(ledger::kRespMain); },
                        [] { return std::to_string(ledger::kOrgMain); }});
    frame::PackageIdentity pkg{"Jevchprint_N", "Jevchprint", frame::Edition::N};
    dlg_ = forms::CreateForm<TFrm_Jevchprint>(pkg);
    dlg_->Show();
    EXPECT_TRUE(capture_.messages.empty());
    EXPECT_FALSE(dlg_->Visible());
    EXPECT_FALSE(rt::App().Terminated());
  }
  // This user can log on but has no set of books. Open clears the messages first, so the one
  // message expected below comes from this start-up.
  TFrm_Jevchprint& d = Open(frame::Edition::N, ledger::kRespNone, ledger::kOrgMain);
  EXPECT_EQ(capture_.messages, std::vector<std::string>{std::string(frame::kMsgNoAccess)});
  EXPECT_TRUE(rt::App().Terminated());
  EXPECT_EQ(d.BatchesCB.Items().Count(), 0);
}

TEST_F(DialogTest, TheJJChartTakesSegment2) {
  TFrm_Jevchprint& d = Open(frame::Edition::N, ledger::kRespJJ, ledger::kOrgJJ);
  ASSERT_TRUE(capture_.messages.empty());
  EXPECT_EQ(frame::SEGMENT, "SEGMENT2");
  EXPECT_EQ(frame::COA_NAME, ledger::kCoaNameJJ);
  d.YearCB.UserSetText("2016");
  d.MonthCB1.UserChoose("03");
  // The box starts unchecked, so one click turns the unposted lines on; this is the first true in
  // the query index below, and the second is the JJ chart.
  d.CheckBox1.UserClick();
  d.Button1.UserClick();
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(d.LastQuery(), jevchprint::IndexOf({Mode::ABatch, true, true}));
  // The JJ form prints a blank space for the number of attachments, where the other form fills one
  // in.
  EXPECT_EQ(Text(capture_.reports[0], "VCountM"), "附件     张");
  EXPECT_EQ(Text(capture_.reports[0], "Memo5"), "出纳：" + std::string(ledger::kProfileChunaJJ));
}

TEST_F(DialogTest, ChecksShowTheirMessagesInOrderAndRefuse) {
  // A period without journal lines: both lists stay empty; the batch and number modes
  // refuse with one message.
  for (int mode : {1, 2}) {
    // A new dialog for each mode, so that neither lists nor messages carry over from the one
    // before.
    TFrm_Jevchprint& d = Open(frame::Edition::N);
    if (mode == 2) d.RadioButton2.UserClick();
    d.YearCB.UserSetText("2020");
    // The list checked is the one that the current mode reloads: batches in mode 1, numbers in
    // mode 2.
    EXPECT_EQ((mode == 1 ? d.BatchesCB : d.vnoCB1).Items().Count(), 0) << mode;
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, std::vector<std::string>{jevchprint::kMsgNoVoucher}) << mode;
    EXPECT_TRUE(capture_.reports.empty());
  }
  // A reversed range kept from start-up and an empty batch list: both messages, in order.
  {
    TFrm_Jevchprint& d = Open(frame::Edition::N);
    // A reversed range needs two different items.
    ASSERT_GE(d.vnoCB1.Items().Count(), 2);
    // Still in the batch mode, where the number boxes are disabled, so the indexes are set
    // directly and not through a user action.
    d.vnoCB1.SetItemIndex(1);
    d.vnoCB2.SetItemIndex(0);
    d.YearCB.UserSetText("2020");  // the batch mode reloads only its own list
    // The count from 01-2015 shows that the number lists were left alone, so the reversed range is
    // still there when the request is checked.
    EXPECT_EQ(d.vnoCB1.Items().Count(), Numbers(false, "2015", "01").size());
    d.Button1.UserClick();
    // The range is tested in the batch mode as well, and its failure does not stop the next check,
    // hence two messages from one click.
    EXPECT_EQ(capture_.messages,
              (std::vector<std::string>{jevchprint::kMsgRange, jevchprint::kMsgNoVoucher}));
    EXPECT_TRUE(capture_.reports.empty());
  }
  // A range reversed in the number mode still refuses in the preparer mode; a typed
  // last number counts as no item.
  {
    TFrm_Jevchprint& d = Open(frame::Edition::N);
    d.RadioButton2.UserClick();
    d.vnoCB1.UserChoose(1);
    d.vnoCB2.UserChoose(0);
    d.RadioButton3.UserClick();
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, std::vector<std::string>{jevchprint::kMsgRange});
    // Cleared so that the next comparison sees the second request alone.
    capture_.messages.clear();
    d.RadioButton2.UserClick();
    d.vnoCB2.UserSetText("记字9999");
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, std::vector<std::string>{jevchprint::kMsgRange});
    EXPECT_TRUE(capture_.reports.empty());
  }
}

TEST_F(DialogTest, TypedSetOfBooksAndMonthTextsAreRefused) {
  struct Case {
    const char* sob;
    const char* month;
    std::vector<std::string> want;
  };
  // A null leaves that field as start-up set it. Month 3 is refused for want of its leading zero
  // and 14 for being too high. The last case has both fields wrong and expects both messages, set
  // of books first.
  const Case cases[] = {
      {"没有的帐套", nullptr, {frame::kMsgNoSetOfBooks}},
      {nullptr, "3", {frame::kMsgBadMonth}},
      {nullptr, "14", {frame::kMsgBadMonth}},
      {"没有的帐套", "00", {frame::kMsgNoSetOfBooks, frame::kMsgBadMonth}},
  };
  for (const Case& c : cases) {
    TFrm_Jevchprint& d = Open(frame::Edition::N);
    d.RadioButton3.UserClick();  // the preparer mode has no check of its own
    if (c.sob) d.sobCB->UserSetText(c.sob);
    if (c.month) d.MonthCB1.UserSetText(c.month);
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.want);
    EXPECT_TRUE(capture_.reports.empty());
  }
}

TEST_F(DialogTest, ModeSwitchesReloadAndClearTheirLists) {
  // One dialog goes through all the switches, so each check depends on the lists the step before
  // left behind; moving a step changes what the later ones should see.
  TFrm_Jevchprint& d = Open(frame::Edition::N);
  const auto numbers = Numbers(false, "2015", "01");
  const auto batches = Batches(false, "2015", "01");
  d.RadioButton2.UserClick();  // numbers: the batch list is emptied
  EXPECT_EQ(d.BatchesCB.Items().Count(), 0);
  EXPECT_EQ(Items(d.vnoCB1), numbers);
  EXPECT_TRUE(d.vnoCB1.Enabled());
  EXPECT_FALSE(d.BatchesCB.Enabled());
  d.RadioButton3.UserClick();  // preparer: neither is emptied
  EXPECT_EQ(Items(d.vnoCB1), numbers);
  EXPECT_TRUE(d.UserCB.Enabled());
  EXPECT_FALSE(d.vnoCB1.Enabled());
  // The preparer mode reloads nothing on a new period.
  d.MonthCB1.UserChoose("02");
  EXPECT_EQ(Items(d.vnoCB1), numbers);
  d.RadioButton1.UserClick();  // batches: reloaded for the new period, numbers emptied
  EXPECT_EQ(Items(d.BatchesCB), Batches(false, "2015", "02"));
  EXPECT_EQ(d.vnoCB1.Items().Count(), 0);
  EXPECT_EQ(d.vnoCB2.Items().Count(), 0);
  EXPECT_FALSE(d.UserCB.Enabled());
  // In the batch mode a new month reloads the batch list.
  d.MonthCB1.UserChoose("01");
  EXPECT_EQ(Items(d.BatchesCB), batches);
}

TEST_F(DialogTest, RequestsOpenTheQueryOfTheModeAndStatus) {
  struct Case {
    int radio;  // 1 batch, 2 numbers, 3 preparer
    bool unposted;
    Mode mode;
  };
  // Three modes, each with posted lines alone and with unposted ones, give the six plain-chart
  // queries.
  const Case cases[] = {{1, false, Mode::ABatch}, {1, true, Mode::ABatch}, {2, false, Mode::ANo},
                        {2, true, Mode::ANo},     {3, false, Mode::AUser}, {3, true, Mode::AUser}};
  for (const Case& c : cases) {
    TFrm_Jevchprint& d = Open(frame::Edition::N);
    d.YearCB.UserSetText("2016");
    d.MonthCB1.UserChoose("03");
    if (c.radio == 2) {
      d.RadioButton2.UserClick();
      // Moves the end of the range to the last number, so the request covers more than the one
      // voucher selected by default.
      d.vnoCB2.UserChoose(d.vnoCB2.Items().Count() - 1);
    }
    if (c.radio == 3) {
      d.RadioButton3.UserClick();
      // The key is the user id as text, and it must be set because the reference below is filtered
      // by the same preparer.
      d.UserCB.SetKeyValue(std::to_string(ledger::kUserPreparer));
    }
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    EXPECT_EQ(d.LastQuery(), jevchprint::IndexOf({c.mode, c.unposted, false}));
    EXPECT_EQ(jevchprint::SELE_PERIOD, "03-2016");
    // The shown pages are the query's vouchers on frxReport1.
    Request r = BooksRequest(false, "2016", "03");
    // The batch, range and user come from the globals the dialog filled, so this checks that the
    // report agrees with the values bound. It does not check by itself that the right values were
    // picked.
    r.batch = jevchprint::SELE_ABATCH;
    r.ano1 = jevchprint::SELE_ANO1;
    r.ano2 = jevchprint::SELE_ANO2;
    r.user = jevchprint::CREATE_USER;
    const auto want = ReferenceVouchers(path_, {c.mode, c.unposted, false}, r, kNow);
    // Keeps the row count below from passing as 0 against 0.
    ASSERT_FALSE(want.empty());
    const report::PreparedReport& rep = capture_.reports[0];
    int rows = 0;
    for (const auto& page : rep.pages)
      for (const auto& o : page.objects)
        if (o.memo_name() == "Memo25") ++rows;
    EXPECT_EQ(rows, static_cast<int>(want.size()));
    // rfind from position 0 tests for a prefix; the number after it depends on the data.
    EXPECT_EQ(Text(rep, "VCountM").rfind("附件 ", 0), 0u);
    EXPECT_TRUE(capture_.options[0].overwrite_without_asking);
  }
}

TEST_F(DialogTest, NoPreparerChosenShowsTheEmptyVoucherPage) {
  TFrm_Jevchprint& d = Open(frame::Edition::J);
  // Unlike the batch and number modes, this one has no refusal for an empty choice. The request
  // goes through, finds no rows and still prints one page, with zero in words and 0.00 as the
  // total.
  d.RadioButton3.UserClick();
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty());
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(jevchprint::CREATE_USER, "");
  EXPECT_EQ(capture_.reports[0].pages.size(), 1u);
  EXPECT_EQ(Text(capture_.reports[0], "TotalMemo"), "人民币（大写）：零元整");
  EXPECT_EQ(Text(capture_.reports[0], "Memo20"), "0.00");
}

TEST_F(DialogTest, AnotherSetOfBooksTakesEffectAtTheRequest) {
  TFrm_Jevchprint& d = Open(frame::Edition::N);
  ASSERT_EQ(d.sobCB->Items().Count(), 2);
  // Taken before the choice, to show that the batch list does not follow the new set of books by
  // itself.
  const auto before = Items(d.BatchesCB);
  d.sobCB->UserChoose(1);  // reloads nothing
  EXPECT_EQ(Items(d.BatchesCB), before);
  d.RadioButton3.UserClick();
  d.UserCB.SetKeyValue(std::to_string(ledger::kUserPreparer));
  d.Button1.UserClick();
  // The global changes with the request, so the query runs on the second set of books.
  EXPECT_EQ(frame::SOB_ID, ledger::kSobSecond);
  ASSERT_EQ(capture_.reports.size(), 1u);
  Request r = BooksRequest(false, "2015", "01");
  // BooksRequest gives the main set of books; just the id is replaced, so period and chart stay
  // those of the start-up.
  r.sob_id = ledger::kSobSecond;
  r.user = std::to_string(ledger::kUserPreparer);
  const auto want = ReferenceVouchers(path_, {Mode::AUser, false, false}, r, kNow);
  ASSERT_FALSE(want.empty());
  // As above, one Memo25 stands for one row. The expected rows come from the second set of books.
  int rows = 0;
  for (const auto& page : capture_.reports[0].pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == "Memo25") ++rows;
  EXPECT_EQ(rows, static_cast<int>(want.size()));
}

// A user who sees books of both charts: the project segment is fixed at start-up from the
// first (plain) books, yet a request on the "JJCOA" books runs the JJ query on the JJ
// form, with its cashier and its project value set, and back again.
TEST(DialogBothCharts, QueryFormCashierAndProjectFollowTheChosenSetOfBooks) {
  // The ledger file belongs to the fixture, so it must outlive the dialog that is connected to it.
  frametest::LedgerFixture fx;
  vouchertest::AddBooksOfBothCharts(fx);
  // Each set of books gets one batch with one balanced voucher. Both vouchers have the same
  // number, so the amounts, 10 and 25, tell which books a report was taken from.
  fx.Exec(R"sql(
INSERT INTO GL_JE_BATCHES (JE_BATCH_ID, NAME, SET_OF_BOOKS_ID, DEFAULT_PERIOD_NAME,
                           DEFAULT_EFFECTIVE_DATE, ACTUAL_FLAG) VALUES
  (1, '事业批', 1, '03-2016', '2016-03-01 00:00:00', 'A'),
  (2, '基金批', 2, '03-2016', '2016-03-01 00:00:00', 'A');
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, JE_BATCH_ID, NAME, ACTUAL_FLAG, STATUS) VALUES
  (1, 1, '记字1603-0001', 'A', 'P'), (2, 2, '记字1603-0001', 'A', 'P');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, PERIOD_NAME,
                         EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES
  (1, 1, 1, 11, '03-2016', '2016-03-02 00:00:00', 'P', 10, NULL),
  (1, 2, 1, 12, '03-2016', '2016-03-02 00:00:00', 'P', NULL, 10),
  (2, 1, 2, 21, '03-2016', '2016-03-02 00:00:00', 'P', 25, NULL),
  (2, 2, 2, 22, '03-2016', '2016-03-02 00:00:00', 'P', NULL, 25);
)sql");
  FixClock();
  Capture capture;
  rt::Frontend* previous = rt::App().SetFrontend(&capture);
  frame::ResetGlobals();
  jevchprint::ResetFamilyGlobals();
  const std::string logon = fx.Logon();
  frame::SetHostLink({[logon] { return logon; }, [] { return std::to_string(vouchertest::kBothResp); },
                      [] { return std::to_string(vouchertest::kBothOrg); }});
  frame::PackageIdentity pkg{"Jevchprint_N", "Jevchprint", frame::Edition::N};
  auto d = forms::CreateForm<TFrm_Jevchprint>(pkg);
  d->Show();
  ASSERT_TRUE(capture.messages.empty()) << capture.messages.front();
  ASSERT_EQ(d->sobCB->Items().Count(), 2);
  // The plain books come first in the list, and their segment must be in place before the JJ books
  // are chosen.
  EXPECT_EQ(frame::SEGMENT, "SEGMENT5");

  struct Case {
    int item;
    bool jj;
    std::int32_t proj_id;
    const char* cashier;
    const char* account;  // the first line's account cell
    const char* total;
  };
  // The JJ books go first, because the dialog starts on the plain ones; the second case then shows
  // that query, form, cashier and project set all switch back. The JJ account cell has three lines
  // and the plain one two.
  const Case cases[] = {
      {1, true, 2002, vouchertest::kCashierJJ, "2320101.J01\n基本户\n项目乙", "25.00"},
      {0, false, 1005, vouchertest::kCashier, "10020101010101.P01\n银行存款.课题甲", "10.00"},
  };
  for (const Case& c : cases) {
    // Cleared on each pass so that reports[0] is the report of this case.
    capture.reports.clear();
    // The books are chosen before the period, since choosing them reloads no list. Each set of
    // books has a single batch in 03-2016, so one item is expected either way.
    d->sobCB->UserChoose(c.item);
    d->YearCB.UserSetText("2016");
    d->MonthCB1.UserChoose("03");
    ASSERT_EQ(Items(d->BatchesCB).size(), 1u) << c.item;
    d->Button1.UserClick();
    ASSERT_TRUE(capture.messages.empty()) << capture.messages.front();
    EXPECT_EQ(d->LastQuery(), jevchprint::IndexOf(VoucherQuery{Mode::ABatch, false, c.jj})) << c.item;
    // The project value set must follow the chosen books, although the segment was fixed at
    // start-up.
    EXPECT_EQ(frame::PROJ_ID, c.proj_id) << c.item;
    ASSERT_EQ(capture.reports.size(), 1u);
    const report::PreparedReport& rep = capture.reports[0];
    EXPECT_EQ(Text(rep, "Memo5"), std::string("出纳：") + c.cashier) << c.item;
    EXPECT_EQ(Text(rep, "Memo3"), c.account) << c.item;
    EXPECT_EQ(Text(rep, "Memo20"), c.total) << c.item;
    EXPECT_EQ(Text(rep, "OrgNameM"), "Norvale单位0101") << c.item;
  }
  // This test has no DialogTest fixture and cleans up itself: the dialog goes first, while its
  // frontend and ledger still exist, then the frontend, application state and clock are put back.
  d->Close();
  d.reset();
  rt::App().SetFrontend(previous);
  rt::App().Reset();
  rt::SetClock({});
}

}  // namespace
}  // namespace jevchprint_test
