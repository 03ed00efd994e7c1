// The Paydetail dialog driven as a user would, on the fixture ledger: start-up and its
// messages, the set-of-books list that re-runs its query, the account and supplier lists
// of each edition and chart, what the request reads, and the two templates' prepared
// pages (balances held on the credit side: opening lines, running balances, subtotals,
// grand balance, one page per counterparty, page numbers).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/paydetail/dialog.h"
#include "reports/recvpaycommon/recvpay.h"
#include "tests/paydetail/fixture.h"
#include "tests/recvpay_support/recvpay_support.h"

namespace paydetail_test {
namespace {

using recvpaytest::Capture;
using recvpaytest::First;
using recvpaytest::Items;
using recvpaytest::Texts;

using paydetail::TFrm_Paydetail;

using Strings = std::vector<std::string>;

// Drives one Paydetail dialog per opened case. SetUp puts a capturing frontend and a fixed clock
// in place, Open builds the dialog against a fixture ledger, Run2016 fills in and submits a
// request, and the tests then read the controls, the global request values and whatever capture_
// collected. The application, clock and request globals are process-wide, so Open and TearDown
// reset them to keep cases independent.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = rt::App().SetFrontend(&capture_);
    // Both date boxes start on this day and the report prints it as its print date. Run2016 also
    // relies on it: it sets the start date only, so the range ends on 2016-12-31 because of this
    // clock.
    rt::SetFixedClock(rt::EncodeDateTime(2016, 12, 31, 10, 0, 0));
  }
  void TearDown() override {
    // The dialog is closed and destroyed while capture_ is still the frontend, so anything it
    // shows on the way out lands there.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    // capture_ is a member and dies with the test object, so the application must get its former
    // frontend back before that.
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
    rt::SetClock({});
  }

  // Builds a fresh dialog of the edition and runs its start-up, so lists and messages can be
  // checked as soon as it returns. Loops call it once per case. The returned reference is valid
  // until the next Open or TearDown, which destroy the dialog.
  TFrm_Paydetail& Open(frame::Edition ed, const std::string& logon, int resp = kFxResp) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    // The request values live in globals that outlast a dialog. Without these resets a case could
    // pass on values left by the one before it.
    frame::ResetGlobals();
    recvpay::ResetFamilyGlobals();
    // Clears the terminated state too. In the start-up message test each case ends the
    // application, and a leftover flag would make the next case's check meaningless.
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    capture_.options.clear();
    // The host's answers must be in place before the form is created and shown, since start-up
    // depends on them. The lambdas copy logon and resp, so they do not refer to Open's parameters
    // after it returns.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [] { return std::to_string(kFxOrg); }});
    frame::PackageIdentity pkg;
    pkg.family = "Paydetail";
    pkg.edition = ed;
    pkg.name = "Paydetail" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Paydetail>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  // A request for 2016 over the typed codes; returns the prepared report.
  const report::PreparedReport& Run2016(TFrm_Paydetail& d, bool per_page,
                                        const std::string& code1 = "2302-应付账款",
                                        const std::string& code2 = "2305-其他应付款") {
    d.DateCB1.UserSetDate(rt::EncodeDate(2016, 1, 1));
    d.CodeCB1.UserSetText(code1);
    d.CodeCB2.UserSetText(code2);
    // A click toggles the box, so this gives a paged report only on a dialog whose box is still
    // unchecked, as it is after Open.
    if (per_page) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    EXPECT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    // Exactly one report is expected since Open cleared the list, so a test calls Run2016 once per
    // Open. The reference returned below points into capture_.reports and ends with the next Open.
    EXPECT_EQ(capture_.reports.size(), 1u);
    return capture_.reports.back();
  }

  // Declared before dlg_, hence destroyed after it.
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Paydetail> dlg_;
};

TEST_F(DialogTest, StartUpFillsTheListsOfEachEditionAndChart) {
  // Entries run in text order of the code, not by length: the 14-digit 23020000000000 stands
  // between 2302 and 2305.
  const Strings ordinary_n = {"2302-应付账款", "23020000000000-应付账款明细", "2305-其他应付款",
                              "230501-暂存款", "23050101000000-暂存款明细"};
  // Codes of odd length, 3 and 13 digits, against the 4, 6 and 14 digits of the _N list. The plain
  // edition offers this same list on the ordinary books.
  const Strings ordinary_j = {"203-应付账款（旧）", "2030100000000-旧明细"};
  // On these books odd and even lengths are listed together (331 and 331501), and the _N and plain
  // editions agree.
  const Strings jj = {"331-应付", "331501-应付明细", "351-暂存", "3510101-暂存明细"};
  // The number follows the last dash; a supplier's name may hold a dash itself, as in "北京-华为-14".
  const Strings vendors = {"全部供应商", "甲公司-9", "北京-华为-14"};
  struct Case {
    frame::Edition ed;
    PayFixture::Books books;
    const char* sob;
    Strings codes;
    Strings vendors;
  };
  const Case cases[] = {
      {frame::Edition::N, PayFixture::Books::Ordinary, "测试账套（0101）", ordinary_n, vendors},
      {frame::Edition::J, PayFixture::Books::Ordinary, "测试账套（0101）", ordinary_j, vendors},
      {frame::Edition::Plain, PayFixture::Books::Ordinary, "测试账套（0101）", ordinary_j, vendors},
      {frame::Edition::N, PayFixture::Books::JJ, "基金测试账套（0101）", jj, {"全部供应商", "甲公司-9"}},
      {frame::Edition::Plain, PayFixture::Books::JJ, "基金测试账套（0101）", jj,
       {"全部供应商", "甲公司-9"}},
  };
  for (const Case& c : cases) {
    PayFixture fx(c.books);
    TFrm_Paydetail& d = Open(c.ed, fx.Logon());
    const std::string what = std::string(frame::EditionSuffix(c.ed)) + " " + c.sob;
    // Fatal, because after a start-up message the lists stay empty and the checks below would only
    // add noise.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《应付款项明细表》");
    EXPECT_EQ(Items(*d.sobCB), Strings{c.sob}) << what;
    EXPECT_EQ(d.sobCB->Text(), c.sob) << what;
    EXPECT_EQ(Items(d.CodeCB1), c.codes) << what;
    EXPECT_EQ(Items(d.CodeCB2), c.codes) << what;
    // Both ends start on the first account, so an untouched range covers a single code.
    EXPECT_EQ(d.CodeCB1.Text(), c.codes.front()) << what;
    EXPECT_EQ(d.CodeCB2.Text(), c.codes.front()) << what;
    EXPECT_EQ(Items(d.VendorCB), c.vendors) << what;
    EXPECT_EQ(d.VendorCB.Text(), "全部供应商") << what;
    EXPECT_EQ(d.DateCB1.Date().DateText(), "2016-12-31") << what;
    EXPECT_EQ(d.DateCB2.Date().DateText(), "2016-12-31") << what;
    EXPECT_FALSE(d.CheckBox1.Checked()) << what;
  }
}

TEST_F(DialogTest, ControlsLabelsAndTabOrder) {
  PayFixture fx;
  TFrm_Paydetail& d = Open(frame::Edition::N, fx.Logon());
  struct Place {
    forms::Control* control;
    int left, top, width, tab;
  };
  // Tab order does not follow the screen from top to bottom: the supplier list at 143 comes before
  // the first account box at 56.
  const Place places[] = {
      {d.sobCB, 88, 28, 354, 0},       {&d.DateCB1, 88, 116, 89, 1}, {&d.VendorCB, 88, 143, 168, 2},
      {&d.CodeCB1, 88, 56, 353, 3},    {&d.DateCB2, 201, 116, 89, 4},
      {&d.CheckBox1, 128, 173, 97, 5}, {&d.CodeCB2, 88, 88, 353, 6},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.control->Left(), p.left) << p.control->Name();
    EXPECT_EQ(p.control->Top(), p.top) << p.control->Name();
    EXPECT_EQ(p.control->Width(), p.width) << p.control->Name();
    EXPECT_EQ(p.control->TabOrder(), p.tab) << p.control->Name();
  }
  // The payables dialog keeps the receivables labels.
  struct Caption {
    forms::Control* control;
    const char* text;
  };
  const Caption captions[] = {
      {&d.Label1, "帐套名称："},       {&d.Label4, "应收科目从："}, {&d.Label6, "应收科目至："},
      {&d.Label2, "选择日期："},       {&d.Label5, "—"},            {&d.Label3, "供 应 商："},
      {&d.Label12, "是否按员工分页："}, {&d.CheckBox1, "是否分页"},  {&d.Button1, "显示"},
      {&d.Button2, "退出"},
  };
  for (const Caption& c : captions) EXPECT_EQ(c.control->Caption(), c.text) << c.control->Name();
  EXPECT_EQ(d.Name(), "Frm_Paydetail_N");
  EXPECT_EQ(d.ClientWidth(), 463);
  EXPECT_EQ(d.ClientHeight(), 243);
}

TEST_F(DialogTest, StartUpMessagesEndTheApplication) {
  PayFixture fx;
  struct Case {
    std::string logon;
    int resp;
    const char* message;
  };
  // The first logon names a folder that does not exist, the second lacks the "sqlite:" prefix, and
  // both give the same message. The third reaches the ledger but comes with a responsibility that
  // has no access.
  const Case cases[] = {
      {"sqlite:/nonexistent/folder/ledger.db", kFxResp, "无法连接数据库!"},
      {"/tmp/not-a-logon-text.db", kFxResp, "无法连接数据库!"},
      {fx.Logon(), 59999, "您没有访问权限!"},
  };
  for (const Case& c : cases) {
    TFrm_Paydetail& d = Open(frame::Edition::J, c.logon, c.resp);
    EXPECT_EQ(capture_.messages, Strings{c.message}) << c.logon;
    EXPECT_TRUE(rt::App().Terminated()) << c.message;
    // The boxes keep their initial texts and have no entries: start-up stopped before filling the
    // lists. The dialog object still exists, so it can be inspected after termination.
    EXPECT_EQ(d.CodeCB1.Text(), "CodeCB");
    EXPECT_EQ(d.VendorCB.Text(), "VendorCB");
    EXPECT_EQ(d.CodeCB1.Items().Count(), 0);
    EXPECT_EQ(d.sobCB->Items().Count(), 0);
  }
}

TEST_F(DialogTest, WhatTheRequestReads) {
  PayFixture fx;
  TFrm_Paydetail& d = Open(frame::Edition::N, fx.Logon());
  // The start lies after the end on purpose, and in another year, so the YEAR check below shows
  // that the year is taken from the start date.
  d.DateCB1.UserSetDate(rt::EncodeDate(2006, 3, 5));
  d.DateCB2.UserSetDate(rt::EncodeDate(2005, 7, 9));
  d.CodeCB1.UserChoose("230501-暂存款");
  // Typed text need not match a list entry: the part before the dash is taken and its blanks
  // trimmed, giving "2305".
  d.CodeCB2.UserSetText(" 2305 -");
  d.VendorCB.UserChoose("北京-华为-14");
  d.Button1.UserClick();
  EXPECT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(recvpay::SELE_CODE1, "230501");
  EXPECT_EQ(recvpay::SELE_CODE2, "2305");
  EXPECT_EQ(recvpay::SELE_VENDOR, "14");
  EXPECT_EQ(frame::YEAR, "2006");
  EXPECT_EQ(frame::SelePeriod1, "2006-03-05");
  EXPECT_EQ(frame::SelePeriod2, "2005-07-09");  // not compared with the start
  EXPECT_EQ(frame::SOB_ID, kFxSob);
  EXPECT_EQ(frame::COA_NAME, "FX_COA_INS");
  // The range runs backwards (230501 after 2305): nothing is in it.
  ASSERT_EQ(capture_.reports.size(), 1u);
  // A request that selects nothing still prepares a report, only without opening lines.
  EXPECT_TRUE(Texts(capture_.reports[0], "OpenM").empty());
  EXPECT_EQ(capture_.options[0].title, "应付款项明细表");
}

TEST_F(DialogTest, ATypedSetOfBooksIsRefused) {
  PayFixture fx;
  TFrm_Paydetail& d = Open(frame::Edition::N, fx.Logon());
  d.sobCB->UserSetText("别的账套");
  d.Button1.UserClick();
  // The typed name matches no listed set of books, so the request stops before any report is
  // prepared, and the dialog stays open for another try.
  EXPECT_EQ(capture_.messages, Strings{frame::kMsgNoSetOfBooks});
  EXPECT_TRUE(capture_.reports.empty());
  EXPECT_TRUE(d.Visible());
}

// With no paid prepayment the supplier list still holds "全部供应商", and the request
// reports every counterparty.
TEST_F(DialogTest, WithoutAQualifyingSupplierTheListStillHoldsEveryCounterparty) {
  PayFixture fx;
  // Must come before Open, because the supplier list is filled during start-up.
  fx.RemovePrepayments();
  TFrm_Paydetail& d = Open(frame::Edition::N, fx.Logon());
  EXPECT_EQ(Items(d.VendorCB), Strings{"全部供应商"});
  EXPECT_EQ(d.VendorCB.Text(), "全部供应商");
  const report::PreparedReport& r = Run2016(d, false);
  EXPECT_EQ(recvpay::SELE_VENDOR, "ALL");
  EXPECT_EQ(First(r, "TitleM"), "应付款项明细表");
  // The report is not limited to suppliers the list can offer; all seven counterparties with rows
  // or an opening balance appear.
  EXPECT_EQ(Texts(r, "SubNoM"), (Strings{"9", "10", "12", "13", "14", "99999", "100000"}));
}

TEST_F(DialogTest, ContinuousTableHoldsBalancesOnTheCreditSide) {
  PayFixture fx;
  TFrm_Paydetail& d = Open(frame::Edition::N, fx.Logon());
  const report::PreparedReport& r = Run2016(d, false);
  EXPECT_EQ(r.title, "应付款项明细表");
  struct Heading {
    const char* memo;
    const char* text;
  };
  const Heading headings[] = {
      {"TitleM", "应付款项明细表"}, {"CodeNameM", "科目范围：2302 至 2305"},
      {"PeriodM", "日期范围：2016-01-01 至 2016-12-31"}, {"OrgNameM", "单位：Norvale单位0101"},
      {"Memo53", "打印时间：2016-12-31"}, {"PageNoM", "1/1"}, {"VendorH", "供应商信息"},
      {"TypeH", "类别"}, {"NoH", "编号"}, {"NameH", "供应商名称"}, {"InvoiceH", "发票信息"},
      {"DateH", "日    期"}, {"InumH", "发票编号"}, {"InoH", "凭证编号"},
      {"DescH", "摘      要"}, {"CodeH", "科目编码"}, {"ProjH", "课题编码"},
      {"AmountH", "发票金额"}, {"HeldH", "暂存金额"}, {"PaidH", "支付金额"},
      {"BalanceH", "暂存余额"}, {"MarkerH", "提\n示"}, {"OpenM", "期初余额"},
      {"SubtotalM", "小      计"}, {"TotalM", "累      计"},
  };
  // Only the first object of each name is compared, which is enough for texts that repeat per
  // counterparty, such as "期初余额".
  for (const Heading& h : headings) EXPECT_EQ(First(r, h.memo), h.text) << h.memo;
  // Counterparties 9, 10 (empty row), 12, 13 (same name as 12, a counterparty of its
  // own), 14 (paid more than invoiced), 99999, 100000 (no opening sums).
  EXPECT_EQ(Texts(r, "OpenBalM"),
            (Strings{"100.00", "150.00", "5.00", "7.00", "0.00", "70.00", "0.00"}));
  // Credits and debits are parallel lists with one entry per row, ten in all. Counterparty 9 has
  // the first two rows and 10 the third, where both cells are empty.
  EXPECT_EQ(Texts(r, "CrM"), (Strings{"50.00", "", "", "10.00", "20.00", "10.00", "", "500.00",
                                      "", "40.00"}));
  EXPECT_EQ(Texts(r, "DrM"),
            (Strings{"", "30.00", "", "", "", "", "25.00", "", "25.00", ""}));
  // Each balance is the previous one plus credit minus debit, restarting from the opening at every
  // counterparty. For 9: 100 + 50 = 150, then 150 - 30 = 120. For 14: 0 + 10 = 10, then 10 - 25 =
  // -15.
  EXPECT_EQ(Texts(r, "BalM"), (Strings{"150.00", "120.00", "150.00", "15.00", "27.00", "10.00",
                                       "-15.00", "570.00", "545.00", "40.00"}));
  // Each subtotal equals the last running balance of its counterparty.
  EXPECT_EQ(Texts(r, "SubBalM"),
            (Strings{"120.00", "150.00", "15.00", "27.00", "-15.00", "545.00", "40.00"}));
  EXPECT_EQ(Texts(r, "SubNoM"), (Strings{"9", "10", "12", "13", "14", "99999", "100000"}));
  // The sum of the subtotals: 120 + 150 + 15 + 27 - 15 + 545 + 40 = 882, so each opening balance
  // counts once however many rows follow it.
  EXPECT_EQ(Texts(r, "TotalBalM"), Strings{"882.00"});
  // A single space and an empty text are different results here: the two rows of 99999 carry the
  // space, as does its subtotal below.
  EXPECT_EQ(Texts(r, "ErrM"), (Strings{"*", "", "", "", "", "", "", " ", " ", ""}));
  EXPECT_EQ(Texts(r, "SubErrM"), (Strings{"", "", "", "", "", " ", ""}));
  // The empty row: type, number and name, no date or amounts, the opening as balance.
  EXPECT_EQ(Texts(r, "ITypeM")[2], "员工");
  EXPECT_EQ(Texts(r, "IDateM")[2], "");
  EXPECT_EQ(Texts(r, "INoM")[7], "记字1601-0001");
  EXPECT_EQ(r.outline.size(), 7u);
}

TEST_F(DialogTest, OnePagePerCounterpartyAndPageNumbersOfEachEdition) {
  const Strings subtotals = {"120.00", "150.00", "15.00", "27.00", "-15.00", "545.00", "40.00"};
  // Expands a page-number pattern into the text of each page: "P/T" with 7 pages gives "1/7" to
  // "7/7". The pattern must hold one P and one T; without them find returns npos and replace
  // throws.
  auto numbered = [](const char* pattern, int pages) {
    Strings out;
    for (int p = 1; p <= pages; ++p) {
      std::string s = pattern;
      s.replace(s.find('P'), 1, std::to_string(p));
      s.replace(s.find('T'), 1, std::to_string(pages));
      out.push_back(s);
    }
    return out;
  };
  struct Case {
    frame::Edition ed;
    bool per_page;
    const char* code1;
    const char* code2;
    Strings page_numbers;
    Strings subtotals;
    const char* total;  // nullptr: no grand balance
  };
  // Only counterparty 9 differs from the _N figures, by 9.00 (129 against 120), which also lifts
  // the grand balance from 882 to 891.
  const Strings plain_subtotals = {"129.00", "150.00", "15.00", "27.00",
                                   "-15.00", "545.00", "40.00"};
  // Paged cases expect one page per counterparty, so the old chart's single counterparty gives one
  // page even when paged. A null total covers both paged reports and a report with no rows.
  const Case cases[] = {
      {frame::Edition::N, false, "2302-", "2305-", {"1/1"}, subtotals, "882.00"},
      {frame::Edition::N, true, "2302-", "2305-", numbered("P/T", 7), subtotals, nullptr},
      // The plain edition has no prefix test: the odd-length code counts too.
      {frame::Edition::Plain, false, "2302-", "2305-", {"第1页  共1页"}, plain_subtotals, "891.00"},
      {frame::Edition::Plain, true, "2302-", "2305-", numbered("第P页  共T页", 7), plain_subtotals,
       nullptr},
      {frame::Edition::J, false, "203-", "203-", {"第1页  共1页"}, {"60.00"}, "60.00"},
      {frame::Edition::J, true, "203-", "203-", {"第1页  共1页"}, {"60.00"}, nullptr},
      // The _J edition keeps odd-length codes only: the new chart's accounts give nothing.
      {frame::Edition::J, false, "2302-", "2305-", {"第1页  共1页"}, {}, nullptr},
  };
  for (const Case& c : cases) {
    PayFixture fx;
    TFrm_Paydetail& d = Open(c.ed, fx.Logon());
    const report::PreparedReport& r = Run2016(d, c.per_page, c.code1, c.code2);
    const std::string what = std::string(frame::EditionSuffix(c.ed)) + " " + c.code1 +
                             (c.per_page ? " paged" : "");
    EXPECT_EQ(Texts(r, "PageNoM"), c.page_numbers) << what;
    // The running balances count every row once, in one pass as in two.
    EXPECT_EQ(Texts(r, "SubBalM"), c.subtotals) << what;
    EXPECT_EQ(Texts(r, "TotalBalM"), c.total ? Strings{c.total} : Strings{}) << what;
    if (!c.per_page) continue;
    EXPECT_TRUE(Texts(r, "TotalM").empty()) << what;
    // Fatal, so that the loop below runs only over the expected number of pages.
    ASSERT_EQ(r.pages.size(), c.page_numbers.size()) << what;
    for (const auto& page : r.pages) {
      int opens = 0;
      for (const auto& o : page.objects)
        if (o.memo_name() == "OpenM") ++opens;
      // Two opening lines would mean two counterparties sharing a page; none would mean one
      // running over onto a second page.
      EXPECT_EQ(opens, 1) << what;
    }
  }
}

}  // namespace
}  // namespace paydetail_test

namespace paydetail_test {
namespace {

// Returns the first object of that name in page order, or nullptr if there is none. The pointer
// refers into the report and is valid only as long as the report is.
const report::PreparedObject* Find(const report::PreparedReport& r, const std::string& memo) {
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) return &o;
  return nullptr;
}

// Where the first page puts things: the page header is 26 mm high in the continuous table
// and 25 mm in the paged one, what stands under the title moved up by the difference; the
// amount columns read held, paid, balance; three widths differ in the _N continuous table.
TEST_F(DialogTest, PageHeaderAndColumnsOfEachTemplate) {
  struct Case {
    frame::Edition ed;
    bool per_page;
    double header_mm;  // top of the first opening line below the top margin
    double inum_w, desc_w, code_w;
    const char* code;  // both ends of the account range
  };
  // The _J case needs the old chart's 203: with 2305 that edition yields no rows, hence no opening
  // line to measure.
  const Case cases[] = {
      {frame::Edition::N, false, 26, 27, 100, 26, "2305-"},
      {frame::Edition::N, true, 25, 25, 105, 23, "2305-"},
      {frame::Edition::J, false, 26, 25, 105, 23, "203-"},
      {frame::Edition::Plain, true, 25, 25, 105, 23, "2305-"},
  };
  for (const Case& c : cases) {
    PayFixture fx;
    TFrm_Paydetail& d = Open(c.ed, fx.Logon());
    const report::PreparedReport& r = Run2016(d, c.per_page, c.code, c.code);
    const std::string what = std::string(frame::EditionSuffix(c.ed)) + (c.per_page ? " paged" : "");
    const auto* open = Find(r, "OpenM");
    const auto* period = Find(r, "PeriodM");
    const auto* row2 = Find(r, "DateH");
    const auto* held = Find(r, "HeldH");
    const auto* paid = Find(r, "PaidH");
    const auto* bal = Find(r, "BalanceH");
    const auto* inum = Find(r, "InumH");
    const auto* desc = Find(r, "DescH");
    const auto* code = Find(r, "CodeH");
    // Guards the dereferences below; a null pointer ends the test here.
    ASSERT_TRUE(open && period && row2 && held && paid && bal && inum && desc && code) << what;
    // Positions are stated against a 27 mm header, so up is 1 for the continuous table and 2 for
    // the paged one. The period line then stands at 8 or 7 mm and the second heading row at 20 or
    // 19 mm, after taking off the 10 mm top margin.
    const double up = 27 - c.header_mm;
    EXPECT_NEAR(open->y() - 10, c.header_mm, 0.01) << what;
    EXPECT_NEAR(period->y() - 10, 9 - up, 0.01) << what;
    EXPECT_NEAR(row2->y() - 10, 21 - up, 0.01) << what;
    EXPECT_LT(held->x(), paid->x()) << what;
    EXPECT_LT(paid->x(), bal->x()) << what;
    // The three widths trade space among themselves: 27 + 100 + 26 and 25 + 105 + 23 both make 153
    // mm.
    EXPECT_NEAR(inum->w(), c.inum_w, 0.01) << what;
    EXPECT_NEAR(desc->w(), c.desc_w, 0.01) << what;
    EXPECT_NEAR(code->w(), c.code_w, 0.01) << what;
    EXPECT_NEAR(r.pages[0].width_mm, 420, 0.01) << what;
    EXPECT_NEAR(r.pages[0].height_mm, 297, 0.01) << what;
  }
}

}  // namespace
}  // namespace paydetail_test
