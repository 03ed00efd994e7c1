// The payables voucher print dialog driven as a user would, on the small ledger:
// start-up per edition, the batch list and the mode switches, the choice among the four
// queries, the set of books chosen in the list, and the vouchers printed.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/payvchprint/dialog.h"
#include "reports/voucherform/ntoc.h"
#include "tests/frame/fixture.h"
#include "tests/frame/both_charts.h"
#include "tests/payvchprint/common.h"

namespace payvchprint_test {
namespace {

using payvchprint::TFrm_Payvchprint;

// Stands in for the user interface: it answers at once and records what would have been shown.
// Exceptions go into the same list as messages, so a test that finds messages empty also knows
// that no exception was reported here. A modal form is answered with cancel.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions&) override {
    // Stores a copy, so the pages can be examined after the call that showed them has returned.
    reports.push_back(prepared);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
};

// The texts of a memo on each page.
std::vector<std::string> Texts(const report::PreparedReport& r, const std::string& memo) {
  // A page without the memo adds nothing, while a memo with empty text adds an empty string. The
  // tests rely on this to tell an absent row from a blank one.
  std::vector<std::string> out;
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

int CountOnPage(const report::PreparedPage& page, const std::string& memo) {
  int n = 0;
  for (const auto& o : page.objects) n += o.memo_name() == memo;
  return n;
}

std::string TextOnPage(const report::PreparedPage& page, const std::string& memo) {
  for (const auto& o : page.objects)
    if (o.memo_name() == memo) return std::string(o.text());
  // Differs from an empty text on purpose: a check that expects "" fails when the memo is not on
  // the page at all.
  return "<missing>";
}

// Runs one dialog at a time on the small ledger, with Capture installed as the application's front
// end. Tests call Open for a dialog that has started up, drive its controls, and then read
// capture_ and the global variables the dialog has set.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    previous_ = rt::App().SetFrontend(&capture_);
  }
  void TearDown() override {
    // The dialog is closed and destroyed while capture_ is still the front end, so whatever it
    // shows on the way out is recorded there. Only then is the former front end put back.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
  }

  // Starts a fresh dialog and destroys the one before it, so a reference from an earlier call is
  // dangling after the next one. The old dialog goes first, then the globals, the application
  // state and the captured output are reset; what a test reads afterwards therefore belongs to
  // this start alone.
  TFrm_Payvchprint& Open(frame::Edition ed, int resp = ledger::kRespMain,
                         int org = ledger::kOrgMain, std::string logon = {}) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    payvchprint::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    if (logon.empty()) logon = "sqlite:" + path_;
    // The lambdas copy their values, because the host link is kept after the parameters of this
    // call are gone.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Payvchprint";
    pkg.edition = ed;
    pkg.name = "Payvchprint" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Payvchprint>(pkg);
    // Start-up takes place in Show, and the dialog may already be closed when it returns, as after
    // a failed logon.
    dlg_->Show();
    return *dlg_;
  }

  // The keys the batch list should hold, worked out from the ledger by the reference and kept in
  // its order. Comparing them with Keys therefore checks the order of the list as well as its
  // content.
  std::vector<std::string> BatchKeys(bool jj, const std::string& period) {
    Request r = BooksRequest(jj);
    r.period = period;
    std::vector<std::string> out;
    for (const Row& row : ReferenceAPHead(path_, r))
      out.push_back(std::to_string(static_cast<long long>(row[0].value)));
    return out;
  }
  static std::vector<std::string> Keys(const forms::LookupComboBox& cb) {
    std::vector<std::string> out;
    for (const auto& row : cb.Rows()) out.push_back(row.key);
    return out;
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Payvchprint> dlg_;
};

TEST_F(DialogTest, StartUpPerEditionInBatchMode) {
  struct Case {
    frame::Edition ed;
    const char* first_year;
    int years;
    const char* year;
    const char* date1;
    const char* date2;
  };
  // The year shown and the dates need not match the first year listed: J lists years from 2005,
  // shows 2006 and starts its dates at 2007-01-01.
  for (const Case& c : {Case{frame::Edition::N, "2015", 11, "2015", "2015-01-01", "2016-01-01"},
                        Case{frame::Edition::J, "2005", 10, "2006", "2007-01-01", "2008-01-01"}}) {
    TFrm_Payvchprint& d = Open(c.ed);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "应付凭证打印");
    EXPECT_EQ(d.sobCB->Text(),
              std::string(ledger::kSobMainName) + "（" + std::string(ledger::kUnitMain) + "）");
    EXPECT_EQ(d.YearCB.Items().Count(), c.years);
    EXPECT_EQ(d.YearCB.Items()[0], c.first_year);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    // The month list has a thirteenth entry, which BatchListFollowsYearMonthAndModes chooses.
    EXPECT_EQ(d.MonthCB1.Items().Count(), 13);
    EXPECT_EQ(frame::SEGMENT, "SEGMENT5");
    EXPECT_EQ(Keys(d.batch_id), BatchKeys(false, std::string(c.year) + "-01"));
    // The list is filled but nothing is chosen in it, so printing right after start-up runs
    // without a batch.
    EXPECT_FALSE(d.batch_id.HasKey());
    EXPECT_TRUE(d.RadioButton3.Checked());
    EXPECT_FALSE(d.RadioButton1.Checked());
    // The controls have different types, so the list needs pointers to their common base.
    for (forms::Control* on : {static_cast<forms::Control*>(&d.YearCB), static_cast<forms::Control*>(&d.MonthCB1),
                               static_cast<forms::Control*>(&d.batch_id)})
      EXPECT_TRUE(on->Enabled()) << on->Name();
    EXPECT_FALSE(d.DateTimePicker1.Enabled());
    EXPECT_FALSE(d.DateTimePicker2.Enabled());
    EXPECT_EQ(rt::FormatDateTime("yyyy-mm-dd", d.DateTimePicker1.Date()), c.date1);
    EXPECT_EQ(rt::FormatDateTime("yyyy-mm-dd", d.DateTimePicker2.Date()), c.date2);
    EXPECT_EQ(payvchprint::SELE_PERIOD, std::string(c.year) + "-01");
  }
}

// The two failures must look different. A ledger that cannot be opened closes the dialog without a
// message and leaves the application running; a responsibility without books gives one message and
// ends the application. Open resets the application between them, so the second result owes
// nothing to the first.
TEST_F(DialogTest, FailedLogonClosesSilentlyAndNoBooksEndsTheApplication) {
  TFrm_Payvchprint& d = Open(frame::Edition::N, ledger::kRespMain, ledger::kOrgMain,
                             "sqlite:/nonexistent/ledger.db");
  EXPECT_TRUE(capture_.messages.empty());
  EXPECT_FALSE(d.Visible());
  EXPECT_FALSE(rt::App().Terminated());
  TFrm_Payvchprint& e = Open(frame::Edition::N, ledger::kRespNone, ledger::kOrgMain);
  EXPECT_EQ(capture_.messages, std::vector<std::string>{std::string(frame::kMsgNoAccess)});
  EXPECT_TRUE(rt::App().Terminated());
  EXPECT_TRUE(e.batch_id.Rows().empty());
}

TEST_F(DialogTest, BatchListFollowsYearMonthAndModes) {
  TFrm_Payvchprint& d = Open(frame::Edition::N);
  d.YearCB.UserSetText("2016");
  EXPECT_EQ(Keys(d.batch_id), BatchKeys(false, "2016-01"));
  d.MonthCB1.UserChoose("03");
  const auto march = BatchKeys(false, "2016-03");
  // Were March empty, the later comparisons with it would also hold for a list that had been
  // cleared.
  ASSERT_FALSE(march.empty());
  EXPECT_EQ(Keys(d.batch_id), march);
  // Month 13: no accounting date falls in it.
  d.MonthCB1.UserChoose("13");
  EXPECT_TRUE(d.batch_id.Rows().empty());
  // Back to a month with batches, so that the date mode has a list to keep.
  d.MonthCB1.UserChoose("03");
  // The date mode keeps the list as it was, even when the month changes meanwhile by
  // code; the batch mode reloads it for the year and month shown.
  d.RadioButton1.UserClick();
  EXPECT_TRUE(d.DateTimePicker1.Enabled());
  EXPECT_TRUE(d.DateTimePicker2.Enabled());
  EXPECT_FALSE(d.YearCB.Enabled());
  EXPECT_FALSE(d.MonthCB1.Enabled());
  EXPECT_FALSE(d.batch_id.Enabled());
  // SetText changes the month without acting as the user. The list still shows March until the
  // click on the batch mode reads the control and loads May.
  d.MonthCB1.SetText("05");
  EXPECT_EQ(Keys(d.batch_id), march);
  d.RadioButton3.UserClick();
  EXPECT_EQ(Keys(d.batch_id), BatchKeys(false, "2016-05"));
  EXPECT_FALSE(d.DateTimePicker1.Enabled());
}

TEST_F(DialogTest, RequestsPickTheirQueryAndTheChosenSetOfBooks) {
  struct Case {
    int resp, org;
    bool dates;
    bool jj;
    int item;  // the set of books chosen in the list
  };
  // The cases cross the two modes with the main books, the second books of the same chart and the
  // JJ books. Item 1 is tried only for the main responsibility, whose list has two entries.
  for (const Case& c : {Case{ledger::kRespMain, ledger::kOrgMain, false, false, 0},
                        Case{ledger::kRespMain, ledger::kOrgMain, true, false, 0},
                        Case{ledger::kRespMain, ledger::kOrgMain, false, false, 1},
                        Case{ledger::kRespMain, ledger::kOrgMain, true, false, 1},
                        Case{ledger::kRespJJ, ledger::kOrgJJ, false, true, 0},
                        Case{ledger::kRespJJ, ledger::kOrgJJ, true, true, 0}}) {
    TFrm_Payvchprint& d = Open(frame::Edition::N, c.resp, c.org);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(frame::SEGMENT, c.jj ? "SEGMENT2" : "SEGMENT5");
    if (!c.jj) {
      // Two sets of books of one chart; the second holds no payables.
      ASSERT_EQ(d.sobCB->Items().Count(), 2);
      d.sobCB->UserChoose(c.item);
    }
    d.YearCB.UserSetText("2016");
    d.MonthCB1.UserChoose("03");
    if (c.dates) {
      d.RadioButton1.UserClick();
      d.DateTimePicker1.UserSetDate(rt::ParseDateTime("2016-03-01"));
      d.DateTimePicker2.UserSetDate(rt::ParseDateTime("2016-03-31"));
    } else {
      // The year and month reload the batch list for the chosen books: none in the second.
      ASSERT_EQ(d.batch_id.Rows().empty(), c.item == 1);
      if (c.item == 0) d.batch_id.UserChoose(0);
    }
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    EXPECT_EQ(d.LastQuery(), payvchprint::IndexOf({c.dates, c.jj}));
    EXPECT_EQ(frame::SOB_ID, c.jj ? ledger::kSobJJ : c.item == 1 ? ledger::kSobSecond : ledger::kSobMain);
    // SOB_NO counts from 1, so item 0 gives 1 and item 1 gives 2.
    EXPECT_EQ(frame::SOB_NO, c.item + 1);
    Request r = BooksRequest(c.jj);
    if (c.item == 1) r.sob_id = ledger::kSobSecond;
    // The reference request takes the batch and the dates from the globals the dialog has just
    // set, so both sides answer the same request. The check of date1 below ties these globals back
    // to what was entered.
    r.batch_id = payvchprint::SELE_BATCH_ID;
    r.date1 = payvchprint::SELE_PERIOD1;
    r.date2 = payvchprint::SELE_PERIOD2;
    // The batch mode still fills in the dates: it passes on 2015-01-01, the start-up value of the
    // first date picker for this edition. The mode therefore cannot be told from whether the dates
    // are empty.
    EXPECT_EQ(r.date1, c.dates ? "2016-03-01" : "2015-01-01");
    const payvchprint::VoucherQuery q{c.dates, c.jj};
    const auto want = ReferenceVouchers(path_, r, {c.dates, c.jj, payvchprint::CutOf(frame::Edition::N, q),
                                                   (!c.dates && !c.jj) ? "2006" : ""});
    // Reads the rows left open by the click on the button, so it checks the very data that the
    // report was printed from.
    ExpectRows(d.DataModule()->VoucherQueryOf(q), want, "request");
    const report::PreparedReport& rep = capture_.reports[0];
    if (c.item == 1) {
      // The chosen books hold no payables: the empty voucher page, not the first books'.
      EXPECT_TRUE(want.empty());
      ASSERT_EQ(rep.pages.size(), 1u);
      EXPECT_EQ(Texts(rep, "Memo2"), std::vector<std::string>{});
      EXPECT_EQ(Texts(rep, "Memo20"), std::vector<std::string>{"0.00"});
      continue;
    }
    ASSERT_FALSE(want.empty());

    // One voucher per number, six rows a page, running totals on every page, the
    // capital amount only where they agree, the invoice voucher number of payments.
    std::map<std::string, std::pair<double, double>> totals;
    std::map<std::string, std::string> inum;
    std::vector<std::string> order;
    for (const Row& row : want) {
      // This test must come before the sums, because totals[...] creates the entry and the number
      // would then never look new.
      if (!totals.count(row[kINo].text)) order.push_back(row[kINo].text);
      totals[row[kINo].text].first += row[kDr].value;
      totals[row[kINo].text].second += row[kCr].value;
      // The last row of a voucher decides the number expected on its pages; a NULL counts as empty
      // text.
      inum[row[kINo].text] = row[kINum].null ? "" : row[kINum].text;
    }
    std::vector<std::string> page_vno = Texts(rep, "VNoM");
    ASSERT_GE(page_vno.size(), order.size());
    // v only moves forward, across pages of the same voucher as well. A page whose number comes
    // earlier in the order than the page before it runs v to the end, and the assertion in the
    // loop fails.
    size_t v = 0;
    for (size_t p = 0; p < rep.pages.size(); ++p) {
      const report::PreparedPage& page = rep.pages[p];
      const std::string vno = TextOnPage(page, "VNoM");
      while (v < order.size() && vno != "凭证编号：" + order[v]) ++v;
      ASSERT_LT(v, order.size()) << vno;
      // The two memos are counted together, so any split that adds up to six passes, such as 4 and
      // 2.
      EXPECT_EQ(CountOnPage(page, "Memo2") + CountOnPage(page, "Memo31"), 6) << vno;
      // The space at the end is part of the text and stays when the voucher has no invoice number.
      EXPECT_EQ(TextOnPage(page, "Memo1"), "发票凭证号：" + inum[order[v]] + " ") << vno;
      EXPECT_EQ(TextOnPage(page, "Memo11"), "合计");
      EXPECT_EQ(TextOnPage(page, "Memo29"), "复核：");
      EXPECT_EQ(CountOnPage(page, "StatusM"), 0);
      const bool last = p + 1 == rep.pages.size() ||
                        TextOnPage(rep.pages[p + 1], "VNoM") != vno;
      // Earlier pages of a voucher carry only the sum so far, so the full totals are compared on
      // its last page alone.
      if (last) {
        const auto [dr, cr] = totals[order[v]];
        EXPECT_EQ(TextOnPage(page, "Memo20"), rt::FormatFloat("#,##0.00", dr)) << vno;
        EXPECT_EQ(TextOnPage(page, "Memo21"), rt::FormatFloat("#,##0.00", cr)) << vno;
        // Compared as printed, not as doubles: sums such as 0.1 + 0.2 and 0.3 differ in their last
        // bits, yet both print as 0.30 and must count as equal.
        const bool agree = rt::FormatFloat("#,##0.00", dr) == rt::FormatFloat("#,##0.00", cr);
        EXPECT_EQ(TextOnPage(page, "TotalMemo"),
                  agree ? "人民币（大写）：" + voucherform::NtoC(dr) : "")
            << vno;
      }
    }
  }
}

// Leaving the batch unchosen is not an error: the query runs with an empty batch id, finds no
// record, and one page with zero totals is still shown.
TEST_F(DialogTest, NoBatchChosenShowsTheEmptyVoucherPage) {
  TFrm_Payvchprint& d = Open(frame::Edition::J);
  d.Button1.UserClick();
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(payvchprint::SELE_BATCH_ID, "");
  EXPECT_EQ(d.DataModule()->APInvoices.RecordCount(), 0);
  const report::PreparedReport& rep = capture_.reports[0];
  ASSERT_EQ(rep.pages.size(), 1u);
  EXPECT_EQ(Texts(rep, "Memo20"), std::vector<std::string>{"0.00"});
  EXPECT_EQ(Texts(rep, "Memo21"), std::vector<std::string>{"0.00"});
  EXPECT_EQ(Texts(rep, "TitleM"), std::vector<std::string>{"记  账  凭  证"});
}

// Text that matches no entry must stop the request before anything is printed. The exact list of
// messages also shows that the user is told once and nothing else is reported.
TEST_F(DialogTest, ATypedSetOfBooksThatNamesNoItemIsRefused) {
  TFrm_Payvchprint& d = Open(frame::Edition::N);
  d.sobCB->UserSetText("研究所事业账套");
  d.Button1.UserClick();
  EXPECT_EQ(capture_.messages, std::vector<std::string>{frame::kMsgNoSetOfBooks});
  EXPECT_TRUE(capture_.reports.empty());
}

// A user who sees books of both charts: the request reads the chosen books with their
// own chart's query and project value set. The "JJCOA" books hold no payables: the
// empty voucher page in both modes, never the first books' invoice.
TEST_F(DialogTest, BooksOfBothChartsPrintTheChosenBooksOnly) {
  // This test builds its own ledger, and the logon passed to Open below points the dialog to it
  // instead of the small ledger.
  frametest::LedgerFixture fx;
  vouchertest::AddBooksOfBothCharts(fx);
  // One invoice of 80.00 in batch 1, debited and credited in equal amounts and dated in March
  // 2016. Its header belongs to set of books 1, so the first books must print 80.00, and any
  // amount printed for the second would have come from the wrong books.
  fx.Exec(R"sql(
INSERT INTO PO_VENDORS (VENDOR_ID, VENDOR_NAME) VALUES (500, 'VEN');
INSERT INTO AP_BATCHES_ALL (BATCH_ID, BATCH_NAME) VALUES (1, '批一');
INSERT INTO AP_INVOICES_ALL (INVOICE_ID, INVOICE_NUM, VENDOR_ID, BATCH_ID, INVOICE_CURRENCY_CODE)
  VALUES (11, 'INV-A', 500, 1, 'CNY');
INSERT INTO AP_AE_HEADERS_ALL (AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE)
  VALUES (1, 1, '2016-03-05 00:00:00');
INSERT INTO AP_AE_LINES_ALL (AE_LINE_ID, AE_HEADER_ID, AE_LINE_NUMBER, CODE_COMBINATION_ID,
                             ACCOUNTED_DR, ACCOUNTED_CR, SOURCE_TABLE, THIRD_PARTY_ID,
                             SUBLEDGER_DOC_SEQUENCE_VALUE, REFERENCE1, REFERENCE2, REFERENCE5,
                             REFERENCE6) VALUES
  (1, 1, 1, 11, 80, NULL, 'AP_INVOICE_DISTRIBUTIONS', 500, 99, 'VEN', '11', 'INV-A', 'AP Invoices'),
  (2, 1, 2, 12, NULL, 80, 'AP_INVOICES', 500, 99, 'VEN', '11', 'INV-A', 'AP Invoices');
)sql");
  struct Case {
    int item;
    bool dates;
    bool jj;
    std::int32_t sob_id, proj_id;
    std::vector<std::string> totals;
  };
  // Each set of books is tried in both modes. Item 1 must switch the query to the other chart and
  // PROJ_ID from 1005 to 2002, with a total of 0.00.
  const Case cases[] = {
      {0, false, false, 1, 1005, {"80.00"}}, {0, true, false, 1, 1005, {"80.00"}},
      {1, false, true, 2, 2002, {"0.00"}},   {1, true, true, 2, 2002, {"0.00"}},
  };
  for (const Case& c : cases) {
    TFrm_Payvchprint& d = Open(frame::Edition::N, vouchertest::kBothResp, vouchertest::kBothOrg,
                               fx.Logon());
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(d.sobCB->Items().Count(), 2);
    // Checked before any choice is made: the dialog starts on the chart of the first books, so the
    // cases for item 1 have to change charts while it is open.
    EXPECT_EQ(frame::SEGMENT, "SEGMENT5");
    d.YearCB.UserSetText("2016");
    d.MonthCB1.UserChoose("03");
    ASSERT_EQ(Keys(d.batch_id), std::vector<std::string>{"1"});
    // The books are chosen after the period here, the reverse of
    // RequestsPickTheirQueryAndTheChosenSetOfBooks, where the year and month are set for books
    // already chosen.
    d.sobCB->UserChoose(c.item);
    if (c.dates) {
      d.RadioButton1.UserClick();
      d.DateTimePicker1.UserSetDate(rt::ParseDateTime("2016-03-01"));
      d.DateTimePicker2.UserSetDate(rt::ParseDateTime("2016-03-31"));
    } else {
      d.batch_id.UserChoose(0);
    }
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.LastQuery(), payvchprint::IndexOf({c.dates, c.jj})) << c.item << c.dates;
    EXPECT_EQ(frame::SOB_ID, c.sob_id);
    EXPECT_EQ(frame::PROJ_ID, c.proj_id);
    ASSERT_EQ(capture_.reports.size(), 1u);
    // Comparing the whole list also checks the number of pages with a total: one text means that
    // exactly one such memo was printed.
    EXPECT_EQ(Texts(capture_.reports[0], "Memo20"), c.totals) << c.item << c.dates;
  }
}

}  // namespace
}  // namespace payvchprint_test
