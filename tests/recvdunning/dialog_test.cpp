// The Recvdunning dialog driven as a user would, on the fixture ledger: its controls
// (one date only), start-up and its messages, the lists of each edition, what the
// request sets, and the two templates' prepared pages (one group per counterparty,
// subtotals, total, hidden zeros, page numbers, an empty report).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/recvdunning/dialog.h"
#include "reports/recvpaycommon/recvpay.h"
#include "ledger/facts.h"
#include "tests/recvdunning/fixture.h"
#include "tests/recvdunning/common.h"
#include "tests/support/support.h"
#include "tests/recvpay_support/recvpay_support.h"

namespace recvdunning_test {
namespace {

using recvpaytest::Capture;
using recvpaytest::First;
using recvpaytest::Items;
using recvpaytest::Texts;

using recvdunning::TFrm_Recvdunning;

// Runs the real dialog without a screen: capture_ takes the place of the frontend and collects
// messages and reports, and the clock stands still. Both are shared by the whole process, so SetUp
// and TearDown must stay a pair.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = rt::App().SetFrontend(&capture_);
    // The day shows up in the expected results: it is the initial date of DateCB2, the printing
    // date on the report, and the source of the year 2016 for the account lists.
    rt::SetFixedClock(rt::EncodeDateTime(2016, 12, 31, 10, 0, 0));
  }
  // The order matters: the dialog is closed and destroyed while capture_ is still the frontend,
  // and only then is the previous frontend put back. Otherwise the application would keep a
  // pointer to a member that dies with the test.
  void TearDown() override {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
    rt::SetClock({});
  }

  // Starts a dialog from a clean state and may be called repeatedly in one test. The reference it
  // returns is valid until the next call, which destroys that dialog and also clears the captured
  // messages and reports.
  TFrm_Recvdunning& Open(frame::Edition ed, const std::string& logon, int resp = kFxResp) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    // The globals outlive a dialog, so they are reset before the new one is created. Otherwise the
    // request of an earlier case could leak into this one.
    frame::ResetGlobals();
    recvpay::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    // The host answers with text, even for numeric ids. The lambdas copy their values because they
    // are called after this function's arguments may be gone. The operating unit is fixed to the
    // fixture's own.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [] { return std::to_string(kFxOrg); }});
    frame::PackageIdentity pkg;
    pkg.family = "Recvdunning";
    pkg.edition = ed;
    pkg.name = "Recvdunning" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Recvdunning>(pkg);
    // By the time this returns, start-up has run, so callers can look at the lists, or at the
    // message of a failed start, straight away.
    dlg_->Show();
    return *dlg_;
  }

  // Fills in a request and presses the button, with 2016-06-30 as the default day. Meant for one
  // call after each Open: it expects exactly one report, and a second click on the check box would
  // clear it again.
  const report::PreparedReport& Run(TFrm_Recvdunning& d, bool per_page,
                                    int day = 30, int month = 6) {
    d.DateCB2.UserSetDate(rt::EncodeDate(2016, month, day));
    // The _J and plain lists hold old codes only, which the fixture lacks: typed.
    d.CodeCB1.UserSetText("1215-其他应收款");
    d.CodeCB2.UserSetText("1215-其他应收款");
    if (per_page) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    // The message is read only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(capture_.reports.size(), 1u);
    // Refers into capture_, so the report must be read before the next Open clears it.
    return capture_.reports.back();
  }

  // Declared before dlg_, and so destroyed after it.
  Capture capture_;
  // The frontend found by SetUp. The test does not own it and only hands it back.
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Recvdunning> dlg_;
};

TEST_F(DialogTest, OneDateControlsLabelsAndTabOrder) {
  DunningFixture fx;
  TFrm_Recvdunning& d = Open(frame::Edition::N, fx.Logon());
  EXPECT_EQ(d.Caption(), "打印《应收款项催报单》");
  EXPECT_EQ(d.Name(), "Frm_Recvdunning_N");
  // No start date: neither the first picker nor the dash is on the form.
  EXPECT_EQ(d.FindControl("DateCB1"), nullptr);
  EXPECT_EQ(d.FindControl("Label5"), nullptr);
  struct Place {
    forms::Control* control;
    int left, top, width;
  };
  // sobCB is already a pointer in the form, unlike the other controls, hence the missing
  // ampersand.
  const Place places[] = {
      {d.sobCB, 88, 28, 354},      {&d.CodeCB1, 88, 56, 353},    {&d.CodeCB2, 88, 88, 353},
      {&d.DateCB2, 89, 116, 89},   {&d.VendorCB, 88, 143, 168},  {&d.CheckBox1, 128, 173, 97},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.control->Left(), p.left) << p.control->Name();
    EXPECT_EQ(p.control->Top(), p.top) << p.control->Name();
    EXPECT_EQ(p.control->Width(), p.width) << p.control->Name();
  }
  // The label must end before the date picker begins, or the two would overlap.
  EXPECT_LT(d.Label2.Left() + d.Label2.Width(), d.DateCB2.Left());
  // Only direct children of Panel1 are collected, because the list covers controls outside it as
  // well.
  std::vector<std::string> order;
  for (forms::Control* c : d.TabOrderList())
    if (c->Parent() == &d.Panel1) order.push_back(c->Name());
  // The tab order does not follow the layout: VendorCB, at top 143, comes second, and CodeCB2, at
  // top 88, comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"sobCB", "VendorCB", "CodeCB1", "DateCB2",
                                             "CheckBox1", "CodeCB2"}));
  struct Caption {
    forms::Control* control;
    const char* text;
  };
  // The captions are compared exactly, including the spaces used to widen them, as in "供 应 商：".
  const Caption captions[] = {
      {&d.Label1, "帐套名称："},        {&d.Label4, "应收科目从："}, {&d.Label6, "应收科目至："},
      {&d.Label2, "选择日期："},        {&d.Label3, "供 应 商："},
      {&d.Label12, "是否按员工分页："}, {&d.CheckBox1, "是否分页"},  {&d.Button1, "显示"},
      {&d.Button2, "退出"},
  };
  for (const Caption& c : captions) EXPECT_EQ(c.control->Caption(), c.text) << c.control->Name();
}

// Suppliers do not depend on the edition, so the same three entries are expected each time, while
// the account lists do.
TEST_F(DialogTest, StartUpFillsTheListsOfEachEdition) {
  struct Case {
    frame::Edition ed;
    std::vector<std::string> codes;
  };
  // The fixture's chart holds new codes only: the _J and plain lists (old codes) are empty.
  const Case cases[] = {
      {frame::Edition::N, {"1215-其他应收款", "12150101000000-职工借款明细"}},
      {frame::Edition::J, {}},
      {frame::Edition::Plain, {}},
  };
  for (const Case& c : cases) {
    DunningFixture fx;
    TFrm_Recvdunning& d = Open(c.ed, fx.Logon());
    const std::string what(frame::EditionSuffix(c.ed));
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.sobCB->Text(), "测试账套（0101）") << what;
    EXPECT_EQ(Items(d.CodeCB1), c.codes) << what;
    EXPECT_EQ(Items(d.CodeCB2), c.codes) << what;
    // A filled list shows its first item. An empty one leaves the control's initial text "CodeCB",
    // which is why Run types its codes.
    EXPECT_EQ(d.CodeCB1.Text(), c.codes.empty() ? "CodeCB" : c.codes.front()) << what;
    // The entry for all suppliers comes first, followed by "name-number" items in order of number,
    // so 9 stands before 10.
    EXPECT_EQ(Items(d.VendorCB),
              (std::vector<std::string>{"全部供应商", "甲员工-9", "乙员工-10"}))
        << what;
    EXPECT_EQ(d.VendorCB.Text(), "全部供应商") << what;
    EXPECT_EQ(d.DateCB2.Date().DateText(), "2016-12-31") << what;
    EXPECT_FALSE(d.CheckBox1.Checked()) << what;
  }
}

TEST_F(DialogTest, TheJJCOABooksListTheirOwnAccountsOnTheSmallLedger) {
  const std::string ledger = testsupport::SmallLedger();
  if (ledger.empty()) GTEST_SKIP() << "small ledger not built";
  struct Case {
    frame::Edition ed;
    // Responsibility and operating unit go to the host link, and coa only to the reference list.
    int resp, org, coa;
    std::vector<std::string> codes;
    size_t len;
    int parity;
  };
  const std::vector<std::string> jj = {"121", "241", "242", "251", "252", "253"};
  const Case cases[] = {
      {frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, ledger::kVsAccount,
       {"1215", "1212", "1213", "1211"}, 4, 2},
      {frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, ledger::kVsAccount,
       {"110", "106", "108", "105"}, 3, 0},
      {frame::Edition::N, ledger::kRespJJ, ledger::kOrgJJ, ledger::kVsAccountJJ, jj, 3, 0},
      {frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, ledger::kVsAccountJJ, jj, 3, 0},
  };
  // Repeats the steps of Open because that function fixes the operating unit to the fixture's,
  // while these cases need the unit that belongs to each responsibility.
  for (const Case& c : cases) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    recvpay::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    const std::string logon = "sqlite:" + ledger;
    // Copied into locals so that the lambdas can capture them by value and do not depend on the
    // loop's case.
    const int resp = c.resp, org = c.org;
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Recvdunning";
    pkg.edition = c.ed;
    pkg.name = "Recvdunning" + std::string(frame::EditionSuffix(c.ed));
    dlg_ = forms::CreateForm<TFrm_Recvdunning>(pkg);
    dlg_->Show();
    const std::string what = pkg.name + " resp " + std::to_string(c.resp);
    ASSERT_TRUE(capture_.messages.empty()) << what << ": " << capture_.messages.front();
    // "2016" matches the dialog's initial date, which comes from the fixed clock. With another
    // clock year both would have to change together.
    const auto want = ReferenceAccountItems(ledger, c.coa, "2016", c.codes, c.len, c.parity);
    // An empty reference would let an empty combo box pass.
    EXPECT_FALSE(want.empty()) << what;
    EXPECT_EQ(Items(dlg_->CodeCB1), want) << what;
  }
}

TEST_F(DialogTest, StartUpMessagesEndTheApplication) {
  DunningFixture fx;
  struct Case {
    std::string logon;
    int resp;
    const char* message;
  };
  // One case for each way start-up can stop here: a ledger path that cannot be opened, and a
  // reachable ledger with a responsibility that has no access.
  const Case cases[] = {
      {"sqlite:/nonexistent/folder/ledger.db", kFxResp, "无法连接数据库!"},
      {fx.Logon(), 59999, "您没有访问权限!"},
  };
  for (const Case& c : cases) {
    TFrm_Recvdunning& d = Open(frame::Edition::N, c.logon, c.resp);
    // Exactly one message is expected, so start-up must stop at the first failure and not report
    // further ones.
    EXPECT_EQ(capture_.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(rt::App().Terminated()) << c.message;
    // Both boxes keep their initial texts, which shows that no list was filled before the
    // application ended.
    EXPECT_EQ(d.CodeCB1.Text(), "CodeCB");
    EXPECT_EQ(d.VendorCB.Text(), "VendorCB");
  }
}

TEST_F(DialogTest, TheRequestSetsTheAsOfDateOnlyAndReloadsNoList) {
  DunningFixture fx;
  TFrm_Recvdunning& d = Open(frame::Edition::N, fx.Logon());
  // Copies taken before the request, to be compared with the lists afterwards.
  const auto codes = Items(d.CodeCB1);
  const auto vendors = Items(d.VendorCB);
  // A marker value: this report has no start date, so the request must leave the global as it
  // found it.
  frame::SelePeriod1 = "untouched";
  // A day in another year than the start-up date. If the request reloaded the lists for the new
  // year or day, the comparison with the copies could show it.
  d.DateCB2.UserSetDate(rt::EncodeDate(2006, 3, 5));
  d.VendorCB.UserSetText("甲员工-9");
  d.CodeCB2.UserSetText("12150101000000-职工借款明细");
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(frame::SelePeriod2, "2006-03-05");
  EXPECT_EQ(frame::YEAR, "2006");
  EXPECT_EQ(frame::SelePeriod1, "untouched");
  // The globals receive only the part of each text that identifies the item: "1215-其他应收款" gives
  // "1215", whereas "甲员工-9" gives the number after the dash, "9".
  EXPECT_EQ(recvpay::SELE_CODE1, "1215");
  EXPECT_EQ(recvpay::SELE_CODE2, "12150101000000");
  EXPECT_EQ(recvpay::SELE_VENDOR, "9");
  EXPECT_EQ(Items(d.CodeCB1), codes);
  EXPECT_EQ(Items(d.VendorCB), vendors);
  // Nothing was lent by 2006: an empty report that still has its page and headings.
  ASSERT_EQ(capture_.reports.size(), 1u);
  const report::PreparedReport& r = capture_.reports.back();
  EXPECT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(First(r, "TitleM"), "应收款项催报单");
  EXPECT_EQ(First(r, "DrH"), "借款金额");
  EXPECT_TRUE(Texts(r, "NoM").empty());
}

TEST_F(DialogTest, TheTwoTemplatesGroupByCounterpartyNumber) {
  struct Case {
    frame::Edition ed;
    bool per_page;
    std::vector<std::string> sub_names, sub_dr, sub_cr, sub_owed, page_numbers;
  };
  // (The _J query takes old codes only; its two-pass page numbers are checked end to end.)
  // As of 2016-06-30: 甲员工 owes 600 of 1000; 同名 12 and 13 follow each other and stay
  // two groups with their own subtotals; 丁员工 has repaid nothing; 总帐 a debit and its
  // credit.
  const std::vector<std::string> names = {"甲员工", "同名", "同名", "丁员工", "总帐"};
  const std::vector<std::string> dr = {"1,000.00", "70.00", "30.00", "80.00", "200.00"};
  const std::vector<std::string> cr = {"400.00", "0.00", "10.00", "0.00", "200.00"};
  const std::vector<std::string> owed = {"600.00", "70.00", "20.00", "80.00", "0.00"};
  // Both editions print the same groups and amounts and differ in the form of the page number.
  // Paging by counterparty turns the single page into five, one for each group.
  const Case cases[] = {
      {frame::Edition::N, false, names, dr, cr, owed, {"1/1"}},
      {frame::Edition::Plain, false, names, dr, cr, owed, {"第1页  共1页"}},
      {frame::Edition::Plain, true, names, dr, cr, owed,
       {"第1页  共5页", "第2页  共5页", "第3页  共5页", "第4页  共5页", "第5页  共5页"}},
      {frame::Edition::N, true, names, dr, cr, owed, {"1/5", "2/5", "3/5", "4/5", "5/5"}},
  };
  for (const Case& c : cases) {
    DunningFixture fx;
    TFrm_Recvdunning& d = Open(c.ed, fx.Logon());
    const report::PreparedReport& r = Run(d, c.per_page);
    const std::string what = std::string(frame::EditionSuffix(c.ed)) +
                             (c.per_page ? " frxReport2" : " frxReport1");
    EXPECT_EQ(First(r, "CodeNameM"), "科目范围：1215 至 1215") << what;
    EXPECT_EQ(First(r, "PeriodM"), "截止日期：2016-06-30") << what;
    // rfind with position 0 tests only whether the text begins with this prefix, so the rest of
    // the line is left open.
    EXPECT_EQ(First(r, "OrgNameM").rfind("单位：Norvale", 0), 0u) << what;
    EXPECT_EQ(First(r, "Memo53"), "打印时间：2016-12-31") << what;
    EXPECT_EQ(Texts(r, "SubNameM"), c.sub_names) << what;
    EXPECT_EQ(Texts(r, "SubDrM"), c.sub_dr) << what;
    EXPECT_EQ(Texts(r, "SubCrM"), c.sub_cr) << what;
    EXPECT_EQ(Texts(r, "SubOwedM"), c.sub_owed) << what;
    EXPECT_EQ(Texts(r, "SubtotalM").size(), c.sub_names.size()) << what;
    EXPECT_EQ(First(r, "SubtotalM"), "小      计") << what;
    EXPECT_EQ(Texts(r, "PageNoM"), c.page_numbers) << what;
    ASSERT_EQ(r.pages.size(), c.page_numbers.size()) << what;
    // The rows: the amount repaid hides a zero, the amount owed shows the rest.
    EXPECT_EQ(Texts(r, "NoM"), (std::vector<std::string>{"9", "12", "13", "14", "99999",
                                                         "99999"}))
        << what;
    // A zero is blank in a row but printed as "0.00" in a subtotal, so supplier 12 has "" here and
    // "0.00" in SubCrM.
    EXPECT_EQ(Texts(r, "CrM"), (std::vector<std::string>{"400.00", "", "10.00", "", "", "200.00"}))
        << what;
    // Each row shows its own debit less its credit, not a running balance: the two rows of 99999
    // give 200.00 and -200.00, and their subtotal is 0.00.
    EXPECT_EQ(Texts(r, "OwedM"),
              (std::vector<std::string>{"600.00", "70.00", "20.00", "80.00", "200.00",
                                        "-200.00"}))
        << what;
    // One cell holds two lines, the account above the project.
    EXPECT_EQ(Texts(r, "ICodeM").front(), "12150101000000\n11010101") << what;
    // The grand total belongs to the continuous template only. With one page per counterparty
    // there must be no total at all.
    if (c.per_page) {
      EXPECT_TRUE(Texts(r, "TotalM").empty()) << what;
    } else {
      EXPECT_EQ(Texts(r, "TotalM"), std::vector<std::string>{"累      计"}) << what;
      EXPECT_EQ(Texts(r, "TotalDrM"), std::vector<std::string>{"1,380.00"}) << what;
      EXPECT_EQ(Texts(r, "TotalCrM"), std::vector<std::string>{"610.00"}) << what;
      EXPECT_EQ(Texts(r, "TotalOwedM"), std::vector<std::string>{"770.00"}) << what;
    }
  }
}

TEST_F(DialogTest, PageHeadingsAndColumnWidthsOfEachEditionAndTemplate) {
  struct Case {
    frame::Edition ed;
    bool per_page;
    // Widths in millimetres of the three columns that vary, then of the two heading memos. The
    // column widths always add up to 115: 27 + 63 + 25 for the first template of N, 25 + 67 + 23
    // in the other cases.
    double inum, idesc, icode, code_name_w, period_w;
  };
  const Case cases[] = {
      {frame::Edition::N, false, 27, 63, 25, 175, 84},
      {frame::Edition::N, true, 25, 67, 23, 195, 70},
      {frame::Edition::J, false, 25, 67, 23, 175, 84},
      {frame::Edition::Plain, false, 25, 67, 23, 175, 84},
      {frame::Edition::Plain, true, 25, 67, 23, 195, 70},
  };
  // Runs parallel to headings and widths, from left to right, so a new column needs an entry in
  // all three and a higher loop limit.
  const char* const names[] = {"NoH",   "NameH", "DateH", "InumH", "InoH",
                               "DescH", "CodeH", "DrH",   "CrH",   "OwedH"};
  const char* const headings[] = {"编号",     "供应商名称", "借款日期",   "发票编号",
                                  "凭证编号", "摘      要", "科目及课题", "借款金额",
                                  "累计还款", "欠款金额"};
  for (const Case& c : cases) {
    DunningFixture fx;
    TFrm_Recvdunning& d = Open(c.ed, fx.Logon());
    const report::PreparedReport& r = Run(d, c.per_page);
    const std::string what = std::string(frame::EditionSuffix(c.ed)) +
                             (c.per_page ? " frxReport2" : " frxReport1");
    ASSERT_FALSE(r.pages.empty()) << what;
    EXPECT_DOUBLE_EQ(r.pages[0].width_mm, 297) << what;
    EXPECT_DOUBLE_EQ(r.pages[0].height_mm, 420) << what;
    EXPECT_FALSE(r.pages[0].landscape) << what;
    // The fixed columns take 162 and the three variable ones 115, which gives the 277 checked
    // after the loop.
    const double widths[] = {13, 33, 18, c.inum, 20, c.idesc, c.icode, 26, 26, 26};
    // A negative x means that there is no previous column yet, so the first heading's position is
    // not checked.
    double x = -1, total = 0;
    for (int col = 0; col < 10; ++col) {
      const report::PreparedObject* h = nullptr;
      for (const auto& o : r.pages[0].objects)
        if (o.memo_name() == names[col]) h = &o;
      // Stops the test before a missing heading is dereferenced below.
      ASSERT_NE(h, nullptr) << what << " " << names[col];
      EXPECT_EQ(h->text(), headings[col]) << what;
      EXPECT_DOUBLE_EQ(h->w(), widths[col]) << what << " " << names[col];
      EXPECT_DOUBLE_EQ(h->h(), 7) << what;
      EXPECT_TRUE(h->font().bold) << what;
      // Each heading must begin exactly where the one before it ended, so a gap or an overlap
      // fails even when all the widths are right: NameH starts 13 after NoH, DateH another 33
      // further on.
      if (x >= 0) {
        EXPECT_DOUBLE_EQ(h->x(), x) << what << " " << names[col];
      }
      x = h->x() + h->w();
      total += h->w();
    }
    EXPECT_DOUBLE_EQ(total, 277) << what;
    for (const auto& o : r.pages[0].objects) {
      if (o.memo_name() == "CodeNameM") {
        EXPECT_DOUBLE_EQ(o.w(), c.code_name_w) << what;
      }
      if (o.memo_name() == "PeriodM") {
        EXPECT_DOUBLE_EQ(o.w(), c.period_w) << what;
      }
    }
    EXPECT_EQ(First(r, "TitleM"), "应收款项催报单") << what;
    // One outline entry per counterparty (the _J query takes old codes only, which the
    // fixture lacks: an empty report with its headings).
    std::vector<std::string> outline;
    // Keeps the order of the outline, so the comparison covers the sequence of the groups. 同名 is
    // expected twice because suppliers 12 and 13 share that name.
    for (const auto& item : r.outline) outline.push_back(item.text);
    const std::vector<std::string> want =
        c.ed == frame::Edition::J
            ? std::vector<std::string>{}
            : std::vector<std::string>{"甲员工", "同名", "同名", "丁员工", "总帐"};
    EXPECT_EQ(outline, want) << what;
  }
}

}  // namespace
}  // namespace recvdunning_test
