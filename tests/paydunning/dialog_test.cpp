// The Paydunning dialog driven as a user would, on the fixture ledger: its caption,
// controls and labels, what the request sets, and the two templates' prepared pages
// (one group per supplier number, held, paid and balance sums, hidden zeros, the total,
// page numbers), with the headings and column widths of each edition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/paydunning/dialog.h"
#include "reports/recvpaycommon/recvpay.h"
#include "ledger/facts.h"
#include "tests/paydunning/fixture.h"
#include "tests/support/support.h"
#include "tests/recvpay_support/recvpay_support.h"

namespace paydunning_test {
namespace {

using recvpaytest::Capture;
using recvpaytest::First;
using recvpaytest::Items;
using recvpaytest::Texts;

using paydunning::TFrm_Paydunning;

// Runs the dialog in-process with a capturing frontend in place of the application's own, so
// messages and prepared reports land in capture_. Open builds a fresh form for an edition over
// reset globals; Run then fills it in, clicks the show button and returns the captured report,
// from which the tests read texts and positions. Run belongs once after each Open, because it
// expects exactly one report since the lists were last cleared. The clock is fixed, so the default
// date and the print date are known in advance.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = rt::App().SetFrontend(&capture_);
    // This day comes back in the expectations twice: as the initial date of DateCB2 and as the
    // print date in Memo53.
    rt::SetFixedClock(rt::EncodeDateTime(2016, 12, 31, 10, 0, 0));
  }
  // The form is closed and destroyed while capture_ is still the frontend; only then does the
  // previous frontend return. The clock is shared state too, and the empty function ends the fixed
  // time set in SetUp.
  void TearDown() override {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
    rt::SetClock({});
  }

  // May be called repeatedly in one test, as the loops over cases do: the old form goes first,
  // then the globals and captured lists are cleared, so nothing typed or reported for one case
  // reaches the next. A report reference obtained from Run is no longer valid after this.
  TFrm_Paydunning& Open(frame::Edition ed, const std::string& logon) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    recvpay::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    // The link keeps functions that are called later, so the logon is captured by value and not
    // through the reference parameter. Responsibility and unit are handed over as decimal text.
    frame::SetHostLink({[logon] { return logon; }, [] { return std::to_string(kFxResp); },
                        [] { return std::to_string(kFxOrg); }});
    frame::PackageIdentity pkg;
    pkg.family = "Paydunning";
    pkg.edition = ed;
    pkg.name = "Paydunning" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Paydunning>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  // The default day, 2016-06-30, falls between the two payments of the fixture's invoice 1, so 400
  // counts as paid and the later 100 does not. The returned reference points into capture_.reports
  // and lasts until the next Open.
  const report::PreparedReport& Run(TFrm_Paydunning& d, bool per_page, int month = 6,
                                    int day = 30) {
    d.DateCB2.UserSetDate(rt::EncodeDate(2016, month, day));
    // The _J and plain lists hold old codes only, which the fixture lacks: typed.
    d.CodeCB1.UserSetText("2302-应付账款");
    // Only the part before the dash goes into the request: this text ends up as 2302 in
    // SELE_CODE2.
    d.CodeCB2.UserSetText("2302-应付账款");
    // A click toggles the box, so this relies on a freshly opened form whose box is still clear.
    if (per_page) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    EXPECT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(capture_.reports.size(), 1u);
    return capture_.reports.back();
  }

  // Declared before dlg_ and therefore destroyed after it, so the form never outlives the frontend
  // it reports to.
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  // Null until the first Open, hence the null tests before Visible().
  std::unique_ptr<TFrm_Paydunning> dlg_;
};

TEST_F(DialogTest, CaptionLabelsAndTheNEditionsAccountList) {
  PayablesFixture fx;
  TFrm_Paydunning& d = Open(frame::Edition::N, fx.Logon());
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(d.Caption(), "打印《应付款项催报单》");
  EXPECT_EQ(d.Name(), "Frm_Paydunning_N");
  EXPECT_EQ(d.FindControl("DateCB1"), nullptr);
  struct Caption {
    forms::Control* control;
    const char* text;
  };
  // The receivables wording of the labels is the dialog's own, kept unchanged.
  const Caption captions[] = {
      {&d.Label1, "帐套名称："},        {&d.Label4, "应收科目从："}, {&d.Label6, "应收科目至："},
      {&d.Label2, "选择日期："},        {&d.Label3, "供 应 商："},
      {&d.Label12, "是否按员工分页："}, {&d.CheckBox1, "是否分页"},  {&d.Button1, "显示"},
      {&d.Button2, "退出"},
  };
  for (const Caption& c : captions) EXPECT_EQ(c.control->Caption(), c.text) << c.control->Name();
  EXPECT_EQ(d.sobCB->Text(), "测试账套（0101）");
  // The payables accounts of the _N edition: 2302 (even length), not the bank account.
  EXPECT_EQ(std::vector<std::string>(d.CodeCB1.Items().begin(), d.CodeCB1.Items().end()),
            std::vector<std::string>{"2302-应付账款"});
  EXPECT_EQ(d.DateCB2.Date().DateText(), "2016-12-31");
  // Suppliers read name-number, the reverse of the account list's code-name. Number 9 is the only
  // one offered, although 11, 12 and 13 also have rows in the fixture's report.
  EXPECT_EQ(std::vector<std::string>(d.VendorCB.Items().begin(), d.VendorCB.Items().end()),
            (std::vector<std::string>{"全部供应商", "甲公司-9"}));
}

// The account lists on the small ledger: the payables accounts of each edition, and of
// the JJCOA chart for its set of books whatever the edition.
TEST_F(DialogTest, AccountListsOfEachEditionAndChartOnTheSmallLedger) {
  const std::string ledger = testsupport::SmallLedger();
  if (ledger.empty()) GTEST_SKIP() << "small ledger not built";
  struct Case {
    frame::Edition ed;
    int resp, org;
    std::vector<std::string> prefixes;
    int parity;  // 2 even, 0 any
  };
  const std::vector<std::string> jj = {"331", "332", "351", "352", "353"};
  // A parity of 0 means that this test leaves the code length unchecked. The last two cases expect
  // the same prefixes from two editions, because there the chart decides and not the edition.
  const Case cases[] = {
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, {"2301", "2302", "2305"}, 2},
      {frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, {"202", "203", "207"}, 0},
      {frame::Edition::Plain, ledger::kRespMain, ledger::kOrgMain, {"202", "203", "207"}, 0},
      {frame::Edition::N, ledger::kRespJJ, ledger::kOrgJJ, jj, 0},
      {frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, jj, 0},
  };
  // The same sequence as Open, written out because each case brings its own responsibility and
  // unit instead of the fixture's.
  for (const Case& c : cases) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    recvpay::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    const std::string logon = "sqlite:" + ledger;
    const int resp = c.resp, org = c.org;
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Paydunning";
    pkg.edition = c.ed;
    pkg.name = "Paydunning" + std::string(frame::EditionSuffix(c.ed));
    dlg_ = forms::CreateForm<TFrm_Paydunning>(pkg);
    dlg_->Show();
    const std::string what = pkg.name + " resp " + std::to_string(c.resp);
    ASSERT_TRUE(capture_.messages.empty()) << what << ": " << capture_.messages.front();
    const std::vector<std::string> items(dlg_->CodeCB1.Items().begin(),
                                         dlg_->CodeCB1.Items().end());
    // Without this an empty list would pass, since the loop below would have nothing to check.
    EXPECT_FALSE(items.empty()) << what;
    for (const std::string& item : items) {
      // "2302-应付账款" gives "2302". An item without a dash is taken whole, because find then returns
      // npos.
      const std::string code = item.substr(0, item.find('-'));
      bool prefix = false;
      // rfind with position 0 can match only at the start, so "2302" passes for "2302" while a
      // code that merely contains the prefix further on does not.
      for (const std::string& p : c.prefixes)
        if (code.rfind(p, 0) == 0) prefix = true;
      EXPECT_TRUE(prefix) << what << " " << item;
      if (c.parity == 2) {
        EXPECT_EQ(code.size() % 2, 0u) << what << " " << item;
      }
    }
  }
}

TEST_F(DialogTest, TheRequestSetsTheAsOfDateOnly) {
  PayablesFixture fx;
  TFrm_Paydunning& d = Open(frame::Edition::N, fx.Logon());
  // Set after Open, which resets the globals. Any write to SelePeriod1 by the click would replace
  // this marker.
  frame::SelePeriod1 = "untouched";
  // A one-digit month and day, to show that the request pads them: 3 and 5 become 2016-03-05.
  const report::PreparedReport& r = Run(d, false, 3, 5);
  EXPECT_EQ(frame::SelePeriod2, "2016-03-05");
  EXPECT_EQ(frame::YEAR, "2016");
  EXPECT_EQ(frame::SelePeriod1, "untouched");
  EXPECT_EQ(recvpay::SELE_CODE1, "2302");
  EXPECT_EQ(recvpay::SELE_CODE2, "2302");
  EXPECT_EQ(recvpay::SELE_VENDOR, "ALL");
  EXPECT_EQ(First(r, "TitleM"), "应付款项催报单");
  EXPECT_EQ(First(r, "PeriodM"), "截止日期：2016-03-05");
}

TEST_F(DialogTest, TheTwoTemplatesGroupBySupplierNumber) {
  struct Case {
    frame::Edition ed;
    bool per_page;
    std::vector<std::string> page_numbers;
  };
  // The fixture has five groups at mid-year (9, 11, 12, 13 and 99999), so a page per group makes
  // five pages, while the continuous list fits on one. The wording of the page number follows the
  // edition.
  const Case cases[] = {
      {frame::Edition::N, false, {"1/1"}},
      {frame::Edition::Plain, false, {"第1页  共1页"}},
      {frame::Edition::Plain, true,
       {"第1页  共5页", "第2页  共5页", "第3页  共5页", "第4页  共5页", "第5页  共5页"}},
      {frame::Edition::N, true, {"1/5", "2/5", "3/5", "4/5", "5/5"}},
  };
  // As of 2016-06-30: invoice 1 held 1000, paid 400 (the later 100 not counted); invoice
  // 3 held 250 over two lines; the two suppliers named 同名 keep their own subtotals;
  // the general-ledger credit and the debit that clears it.
  const std::vector<std::string> sub_names = {"甲公司", "丙公司", "同名", "同名", "总帐"};
  const std::vector<std::string> sub_held = {"1,000.00", "250.00", "70.00", "30.00", "200.00"};
  const std::vector<std::string> sub_paid = {"400.00", "0.00", "0.00", "0.00", "200.00"};
  // Each balance is held less paid: 1,000 - 400 = 600 for the first group and 200 - 200 = 0 for
  // the last.
  const std::vector<std::string> sub_balance = {"600.00", "250.00", "70.00", "30.00", "0.00"};
  for (const Case& c : cases) {
    PayablesFixture fx;
    TFrm_Paydunning& d = Open(c.ed, fx.Logon());
    const report::PreparedReport& r = Run(d, c.per_page);
    const std::string what = std::string(frame::EditionSuffix(c.ed)) +
                             (c.per_page ? " frxReport2" : " frxReport1");
    EXPECT_EQ(First(r, "CodeNameM"), "科目范围：2302 至 2302") << what;
    EXPECT_EQ(First(r, "PeriodM"), "截止日期：2016-06-30") << what;
    EXPECT_EQ(First(r, "OrgNameM").rfind("单位：Norvale", 0), 0u) << what;
    EXPECT_EQ(First(r, "Memo53"), "打印时间：2016-12-31") << what;
    // Six detail rows but five groups: the general-ledger credit and its clearing debit are
    // separate rows under 99999.
    EXPECT_EQ(Texts(r, "NoM"),
              (std::vector<std::string>{"9", "11", "12", "13", "99999", "99999"}))
        << what;
    EXPECT_EQ(Texts(r, "IDescM").at(1), "测试费") << what;
    EXPECT_EQ(Texts(r, "CrM"), (std::vector<std::string>{"1,000.00", "250.00", "70.00",
                                                         "30.00", "200.00", ""}))
        << what;
    // Nothing paid: an empty cell.
    EXPECT_EQ(Texts(r, "DrM"), (std::vector<std::string>{"400.00", "", "", "", "", "200.00"}))
        << what;
    // The balance of a single row may be negative: the clearing debit has nothing held and 200
    // paid, which gives -200.00. It cancels out only in the subtotal.
    EXPECT_EQ(Texts(r, "OwedM"), (std::vector<std::string>{"600.00", "250.00", "70.00",
                                                           "30.00", "200.00", "-200.00"}))
        << what;
    EXPECT_EQ(Texts(r, "SubNameM"), sub_names) << what;
    EXPECT_EQ(Texts(r, "SubCrM"), sub_held) << what;
    EXPECT_EQ(Texts(r, "SubDrM"), sub_paid) << what;
    // Subtotals print a zero as 0.00, unlike the detail cells above, where a zero is left blank.
    EXPECT_EQ(Texts(r, "SubOwedM"), sub_balance) << what;
    EXPECT_EQ(First(r, "SubtotalM"), "小      计") << what;
    EXPECT_EQ(Texts(r, "PageNoM"), c.page_numbers) << what;
    // The page-per-supplier template has no grand total, so the memo must be absent altogether.
    if (c.per_page) {
      EXPECT_TRUE(Texts(r, "TotalM").empty()) << what;
    } else {
      EXPECT_EQ(Texts(r, "TotalM"), std::vector<std::string>{"累      计"}) << what;
      // 1,000 + 250 + 70 + 30 + 200 = 1,550 held; less 400 + 200 = 600 paid, that leaves the 950
      // checked below.
      EXPECT_EQ(Texts(r, "TotalCrM"), std::vector<std::string>{"1,550.00"}) << what;
      EXPECT_EQ(Texts(r, "TotalDrM"), std::vector<std::string>{"600.00"}) << what;
      EXPECT_EQ(Texts(r, "TotalOwedM"), std::vector<std::string>{"950.00"}) << what;
    }
  }
}

TEST_F(DialogTest, HeadingsAndColumnWidthsOfEachEditionAndTemplate) {
  struct Case {
    frame::Edition ed;
    bool per_page;
    // Widths in millimetres of the three columns that differ between layouts; the other seven are
    // the same in every case.
    double inum, idesc, icode;
  };
  // What one column gains another gives up: 27 + 62 + 26 and 25 + 67 + 23 both make 115, which
  // keeps the table at 277 mm.
  const Case cases[] = {
      {frame::Edition::N, false, 27, 62, 26},   {frame::Edition::N, true, 25, 67, 23},
      {frame::Edition::J, false, 25, 67, 23},   {frame::Edition::J, true, 25, 67, 23},
      {frame::Edition::Plain, false, 25, 67, 23},
  };
  // names, headings and widths run in parallel, left to right; a column added or moved has to
  // change in all three.
  const char* const names[] = {"NoH",   "NameH", "DateH", "InumH", "InoH",
                               "DescH", "CodeH", "DrH",   "CrH",   "OwedH"};
  const char* const headings[] = {"编号",     "供应商名称", "日    期",   "发票编号",
                                  "凭证编号", "摘      要", "科目及课题", "暂存金额",
                                  "累计支付", "暂存余额"};
  for (const Case& c : cases) {
    PayablesFixture fx;
    TFrm_Paydunning& d = Open(c.ed, fx.Logon());
    const std::string what = std::string(frame::EditionSuffix(c.ed)) +
                             (c.per_page ? " frxReport2" : " frxReport1");
    const report::PreparedReport& r = Run(d, c.per_page);
    ASSERT_FALSE(r.pages.empty()) << what;
    EXPECT_DOUBLE_EQ(r.pages[0].width_mm, 297) << what;
    EXPECT_DOUBLE_EQ(r.pages[0].height_mm, 420) << what;
    const double widths[] = {13, 33, 18, c.inum, 20, c.idesc, c.icode, 26, 26, 26};
    // The title is the top of the page header, and the vertical positions below are measured from
    // it, so the page margin does not matter.
    const report::PreparedObject* title = nullptr;
    for (const auto& o : r.pages[0].objects)
      if (o.memo_name() == "TitleM") title = &o;
    ASSERT_NE(title, nullptr) << what;
    // A negative x means that no column has been seen yet, so the first one may start anywhere.
    double x = -1, total = 0;
    for (int col = 0; col < 10; ++col) {
      const report::PreparedObject* h = nullptr;
      for (const auto& o : r.pages[0].objects)
        if (o.memo_name() == names[col]) h = &o;
      ASSERT_NE(h, nullptr) << what << " " << names[col];
      EXPECT_EQ(h->text(), headings[col]) << what;
      EXPECT_DOUBLE_EQ(h->w(), widths[col]) << what << " " << names[col];
      EXPECT_DOUBLE_EQ(h->h(), 7) << what;
      // The heading row 14 mm below the top of the 21 mm page header.
      EXPECT_NEAR(h->y() - title->y(), 14, 1e-9) << what << " " << names[col];
      if (x >= 0) {
        // Each heading must begin exactly where the one before it ended, without gap or overlap.
        EXPECT_DOUBLE_EQ(h->x(), x) << what << " " << names[col];
      }
      x = h->x() + h->w();
      total += h->w();
    }
    EXPECT_DOUBLE_EQ(total, 277) << what;
    // The account range and the date sit one 7 mm row below the title and one above the headings,
    // which start at 14 mm.
    for (const auto& o : r.pages[0].objects)
      if (o.memo_name() == "CodeNameM" || o.memo_name() == "PeriodM") {
        EXPECT_NEAR(o.y() - title->y(), 7, 1e-9) << what << " " << o.memo_name();
      }
    EXPECT_EQ(First(r, "TitleM"), "应付款项催报单") << what;
  }
}

}  // namespace
}  // namespace paydunning_test
