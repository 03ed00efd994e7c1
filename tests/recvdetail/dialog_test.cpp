// The Recvdetail dialog driven as a user would, on the fixture ledger: start-up and
// its messages, the account and supplier lists of each edition and chart, what the
// request reads from the boxes, and the two templates' prepared pages (opening lines,
// running balances, subtotals, grand balance, one page per counterparty, page numbers).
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
#include "reports/recvdetail/dialog.h"
#include "reports/recvpaycommon/recvpay.h"
#include "tests/recvdetail/fixture.h"
#include "tests/recvpay_support/recvpay_support.h"

namespace recvdetail_test {
namespace {

using recvpaytest::Capture;
using recvpaytest::First;
using recvpaytest::Items;
using recvpaytest::Texts;

using recvdetail::TFrm_Recvdetail;

// Runs each test against a capturing front end and a clock fixed at 2016-12-31 10:00, so messages
// and prepared reports land in capture_ and the dates the dialog starts with are known. Tests call
// Open for a fresh dialog, act on its boxes, then read capture_ or the recvpay and frame globals.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetFrontend hands back the front end it replaces; it is kept so that TearDown can put it
    // back.
    previous_ = rt::App().SetFrontend(&capture_);
    rt::SetFixedClock(rt::EncodeDateTime(2016, 12, 31, 10, 0, 0));
  }
  void TearDown() override {
    // The dialog is closed and destroyed while the capturing front end is still installed; the
    // application and the clock are reset only after that.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
    rt::SetClock({});
  }

  // Opens a new dialog as the given edition, logon and responsibility, and can be called
  // repeatedly within one test. The returned reference dies with the next call, which destroys the
  // dialog behind it.
  TFrm_Recvdetail& Open(frame::Edition ed, const std::string& logon, int resp = kFxResp) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    // The selections live in namespace globals such as SELE_CODE1 and SELE_VENDOR, so without
    // these resets one case could pass on values left by the case before it.
    frame::ResetGlobals();
    recvpay::ResetFamilyGlobals();
    // A refused start-up leaves the application terminated, so the next case needs a reset before
    // it opens its own dialog.
    rt::App().Reset();
    // Clearing here lets a test expect exactly one message or one report after each Open.
    capture_.messages.clear();
    capture_.reports.clear();
    // The lambdas capture logon and resp by value because the link is kept after this call
    // returns.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [] { return std::to_string(kFxOrg); }});
    frame::PackageIdentity pkg;
    pkg.family = "Recvdetail";
    pkg.edition = ed;
    pkg.name = "Recvdetail" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Recvdetail>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  // Runs a request for 2016 over 1211..1215 (or the typed codes) and returns the
  // prepared report.
  const report::PreparedReport& Run2016(TFrm_Recvdetail& d, bool per_page,
                                        const std::string& code1 = "1211-应收票据",
                                        const std::string& code2 = "1215-其他应收款") {
    // Only the start date is set. The end date stays at the day the dialog opened, 2016-12-31
    // under the clock from SetUp, so a test that moves the clock must set DateCB2 itself.
    d.DateCB1.UserSetDate(rt::EncodeDate(2016, 1, 1));
    d.CodeCB1.UserSetText(code1);
    d.CodeCB2.UserSetText(code2);
    // A click toggles the box. It starts unchecked, so one click on a fresh dialog turns paging
    // on.
    if (per_page) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    // The streamed front() is evaluated only when the check fails, which is when the list has an
    // element.
    EXPECT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(capture_.reports.size(), 1u);
    // The reference points into capture_.reports and is valid only until the next Open clears that
    // list.
    return capture_.reports.back();
  }

  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Recvdetail> dlg_;
};

// Pairs editions with charts and checks what the boxes hold before any user action. Both account
// boxes start on the first item, so an untouched dialog asks for a single account.
TEST_F(DialogTest, StartUpFillsTheListsOfEachEditionAndChart) {
  // Even-length codes only: 4, 14, 4, 6 and 14 digits. The fixture also holds 1216, the disabled
  // 1212 and the five-digit 12159, and none of them may appear.
  const std::vector<std::string> ordinary_n = {
      "1211-应收票据", "12110000000000-应收票据明细", "1215-其他应收款", "121501-职工借款",
      "12150101000000-职工借款明细"};
  // The odd-length counterpart, with 3 and 13 digits. 12159 is odd too but must still be left out.
  const std::vector<std::string> ordinary_j = {"108-其他应收款（旧）", "1080100000000-旧明细"};
  // On this chart the length does not matter: 3, 6, 3 and 7 digits stand together, and both
  // editions tested expect the same list. 331 is in the value set but not in the list.
  const std::vector<std::string> jj = {"121-应收", "121501-应收明细", "241-暂付",
                                       "2410101-暂付明细"};
  struct Case {
    frame::Edition ed;
    RecvFixture::Books books;
    const char* sob;
    std::vector<std::string> codes;
    std::vector<std::string> vendors;
  };
  // Suppliers 9 and 14 qualify through a paid prepayment with an amount, dated by the opening day.
  // The fixture's other invoices each miss one condition: 10 has a standard invoice, 12 an unpaid
  // one, 13 a zero amount, and 100000 one dated 2017.
  const Case cases[] = {
      {frame::Edition::N, RecvFixture::Books::Ordinary, "测试账套（0101）", ordinary_n,
       {"全部供应商", "甲公司-9", "北京-华为-14"}},
      {frame::Edition::J, RecvFixture::Books::Ordinary, "测试账套（0101）", ordinary_j,
       {"全部供应商", "甲公司-9", "北京-华为-14"}},
      {frame::Edition::Plain, RecvFixture::Books::Ordinary, "测试账套（0101）", ordinary_j,
       {"全部供应商", "甲公司-9", "北京-华为-14"}},
      {frame::Edition::N, RecvFixture::Books::JJ, "基金测试账套（0101）", jj,
       {"全部供应商", "甲公司-9"}},
      {frame::Edition::J, RecvFixture::Books::JJ, "基金测试账套（0101）", jj,
       {"全部供应商", "甲公司-9"}},
  };
  for (const Case& c : cases) {
    RecvFixture fx(c.books);
    TFrm_Recvdetail& d = Open(c.ed, fx.Logon());
    const std::string what = std::string(frame::EditionSuffix(c.ed)) + " " + c.sob;
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《应收款项明细表》");
    EXPECT_EQ(d.sobCB->Text(), c.sob) << what;
    EXPECT_EQ(Items(d.CodeCB1), c.codes) << what;
    EXPECT_EQ(Items(d.CodeCB2), c.codes) << what;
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
  RecvFixture fx;
  TFrm_Recvdetail& d = Open(frame::Edition::Plain, fx.Logon());
  struct Place {
    forms::Control* control;
    int left, top, width, tab;
  };
  // Listed in tab order, which differs from the order on screen: CodeCB1 sits at top 56, above
  // DateCB1 at 116, yet is reached third after it and the supplier box.
  const Place places[] = {
      {d.sobCB, 88, 28, 354, 0},     {&d.DateCB1, 88, 116, 89, 1}, {&d.VendorCB, 88, 143, 168, 2},
      {&d.CodeCB1, 88, 56, 353, 3},  {&d.DateCB2, 201, 116, 89, 4},
      {&d.CheckBox1, 128, 173, 97, 5}, {&d.CodeCB2, 88, 88, 353, 6},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.control->Left(), p.left) << p.control->Name();
    EXPECT_EQ(p.control->Top(), p.top) << p.control->Name();
    EXPECT_EQ(p.control->Width(), p.width) << p.control->Name();
    EXPECT_EQ(p.control->TabOrder(), p.tab) << p.control->Name();
  }
  struct Caption {
    forms::Control* control;
    const char* text;
  };
  const Caption captions[] = {
      {&d.Label1, "帐套名称："}, {&d.Label4, "应收科目从："}, {&d.Label6, "应收科目至："},
      {&d.Label2, "选择日期："}, {&d.Label5, "—"},            {&d.Label3, "供 应 商："},
      {&d.Label12, "是否按员工分页："}, {&d.CheckBox1, "是否分页"}, {&d.Button1, "显示"},
      {&d.Button2, "退出"},
  };
  for (const Caption& c : captions) EXPECT_EQ(c.control->Caption(), c.text) << c.control->Name();
  EXPECT_EQ(d.Name(), "Frm_Recvdetail");
}

TEST_F(DialogTest, StartUpMessagesEndTheApplication) {
  RecvFixture fx;
  struct Case {
    std::string logon;
    int resp;
    const char* message;
  };
  // The first case fails at the connection. The second connects, but the fixture grants a set of
  // books to kFxResp only, so responsibility 59999 has none.
  const Case cases[] = {
      {"sqlite:/nonexistent/folder/ledger.db", kFxResp, "无法连接数据库!"},
      {fx.Logon(), 59999, "您没有访问权限!"},
  };
  for (const Case& c : cases) {
    TFrm_Recvdetail& d = Open(frame::Edition::N, c.logon, c.resp);
    // Comparing the whole list also proves that no second message follows the first.
    EXPECT_EQ(capture_.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(rt::App().Terminated()) << c.message;
    // The boxes still show their own names as text, which tells that start-up stopped before
    // filling them.
    EXPECT_EQ(d.CodeCB1.Text(), "CodeCB");
    EXPECT_EQ(d.VendorCB.Text(), "VendorCB");
    EXPECT_EQ(d.CodeCB1.Items().Count(), 0);
  }
}

TEST_F(DialogTest, WhatTheRequestReadsFromTheBoxes) {
  struct Case {
    const char* text;
    const char* code;    // CodeOfItem
    const char* vendor;  // VendorOfItem
  };
  // The code is the trimmed text before the first hyphen, and empty without one. The supplier is
  // the trimmed text after the last hyphen, or the whole text without one, so "北京-华为-14" gives 14
  // although the name has a hyphen. Only the exact "全部供应商" becomes ALL; with a trailing blank it
  // is taken as a plain name.
  const Case cases[] = {
      {"1215-其他应收款", "1215", "其他应收款"},
      {" 1215 -其他-应收款", "1215", "应收款"},
      {"1215", "", "1215"},
      {"全部供应商", "", "ALL"},
      {"全部供应商 ", "", "全部供应商"},
      {"北京-华为-14", "北京", "14"},
      {"甲公司- 9 ", "甲公司", "9"},
      {"VendorCB", "", "VendorCB"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recvpay::CodeOfItem(c.text), c.code) << c.text;
    EXPECT_EQ(recvpay::VendorOfItem(c.text), c.vendor) << c.text;
  }

  RecvFixture fx;
  TFrm_Recvdetail& d = Open(frame::Edition::N, fx.Logon());
  // The end date lies before the start on purpose: both must reach the globals unchanged, and YEAR
  // must come from the start date, 2006.
  d.DateCB1.UserSetDate(rt::EncodeDate(2006, 3, 5));
  d.DateCB2.UserSetDate(rt::EncodeDate(2005, 7, 9));
  d.CodeCB1.UserChoose("121501-职工借款");
  // Typed with blanks and no description; the hyphen is what makes 1215 count as a code.
  d.CodeCB2.UserSetText(" 1215 -");
  d.VendorCB.UserChoose("北京-华为-14");
  d.Button1.UserClick();
  EXPECT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  EXPECT_EQ(recvpay::SELE_CODE1, "121501");
  EXPECT_EQ(recvpay::SELE_CODE2, "1215");
  EXPECT_EQ(recvpay::SELE_VENDOR, "14");
  EXPECT_EQ(frame::YEAR, "2006");
  EXPECT_EQ(frame::SelePeriod1, "2006-03-05");
  EXPECT_EQ(frame::SelePeriod2, "2005-07-09");  // not compared with the start
  EXPECT_EQ(frame::SOB_ID, kFxSob);
  EXPECT_EQ(frame::COA_NAME, "FX_COA_INS");
  // The range runs backwards (121501 after 1215): nothing is in it.
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_TRUE(Texts(capture_.reports[0], "OpenM").empty());
}

// A request whose boxes name no account or counterparty of the lists is refused with a
// message instead of an empty report with the heading "科目范围： 至 "; a typed code of
// the value set, a typed supplier number and the general-ledger-only counterparty pass.
TEST_F(DialogTest, ABoxThatNamesNothingOfItsListIsRefused) {
  struct Case {
    const char* code1;
    const char* code2;
    const char* vendor;
    const char* message;  // nullptr: the report is shown
  };
  // "1215" is refused because without a hyphen it yields an empty code, while "1211-" passes. 9999
  // parses but is not in the value set. "VendorCB" is the text a box keeps when its list was never
  // filled. Number 8 has no supplier row; 99999 has none either, yet passes as the
  // general-ledger-only counterparty.
  const Case cases[] = {
      {"1215", "1215-其他应收款", "全部供应商", recvpay::kMsgBadAccount},
      {"1211-应收票据", "9999-无此科目", "全部供应商", recvpay::kMsgBadAccount},
      {"", "1215-其他应收款", "全部供应商", recvpay::kMsgBadAccount},
      {"-其他应收款", "1215-其他应收款", "全部供应商", recvpay::kMsgBadAccount},
      {"1211-应收票据", "1215-其他应收款", "VendorCB", recvpay::kMsgBadVendor},
      {"1211-应收票据", "1215-其他应收款", "无此供应商", recvpay::kMsgBadVendor},
      {"1211-应收票据", "1215-其他应收款", "", recvpay::kMsgBadVendor},
      {"1211-应收票据", "1215-其他应收款", "8", recvpay::kMsgBadVendor},
      {"1211-", "1215-", "全部供应商", nullptr},
      {"1211-应收票据", "1215-其他应收款", "9", nullptr},
      {"1211-应收票据", "1215-其他应收款", "99999", nullptr},
      // Not in the _N list (odd length), but a value of the account value set.
      {"108-", "108-", "甲公司-9", nullptr},
  };
  RecvFixture fx;
  for (const Case& c : cases) {
    // A new dialog for each case, so that neither typed text nor an earlier message carries over;
    // the ledger itself is shared.
    TFrm_Recvdetail& d = Open(frame::Edition::N, fx.Logon());
    d.DateCB1.UserSetDate(rt::EncodeDate(2016, 1, 1));
    d.CodeCB1.UserSetText(c.code1);
    d.CodeCB2.UserSetText(c.code2);
    d.VendorCB.UserSetText(c.vendor);
    d.Button1.UserClick();
    const std::string what = std::string(c.code1) + " | " + c.code2 + " | " + c.vendor;
    if (c.message) {
      EXPECT_EQ(capture_.messages, std::vector<std::string>{c.message}) << what;
      EXPECT_TRUE(capture_.reports.empty()) << what;
      // A refusal leaves the dialog open, so the user can correct the box and try again.
      EXPECT_TRUE(d.Visible()) << what;
    } else {
      EXPECT_TRUE(capture_.messages.empty()) << what << ": " << capture_.messages.front();
      EXPECT_EQ(capture_.reports.size(), 1u) << what;
    }
  }
}

TEST_F(DialogTest, ATypedSetOfBooksIsRefused) {
  RecvFixture fx;
  TFrm_Recvdetail& d = Open(frame::Edition::N, fx.Logon());
  // The other boxes keep their valid start-up values, which leaves this text as the only ground
  // for the refusal.
  d.sobCB->UserSetText("别的账套");
  d.Button1.UserClick();
  EXPECT_EQ(capture_.messages, std::vector<std::string>{frame::kMsgNoSetOfBooks});
  EXPECT_TRUE(capture_.reports.empty());
  EXPECT_TRUE(d.Visible());
}

// With no paid prepayment (none at all, or none yet on the day the dialog opens) the
// supplier list still holds "全部供应商", and the request reports every counterparty.
TEST_F(DialogTest, WithoutAQualifyingSupplierTheListStillHoldsEveryCounterparty) {
  struct Case {
    const char* name;
    bool remove_prepayments;
    int year, month, day;  // the day the dialog opens
  };
  // The earliest paid prepayment is dated 2016-01-05, so opening on 2016-01-04 finds none although
  // the rows exist.
  const Case cases[] = {
      {"no prepayment", true, 2016, 12, 31},
      {"opened before the first prepayment", false, 2016, 1, 4},
  };
  for (const Case& c : cases) {
    RecvFixture fx;
    // The invoices must go before Open, because the supplier list is filled at start-up.
    if (c.remove_prepayments) fx.RemovePrepayments();
    // Replaces the clock from SetUp and must come before Open, which takes its dates and the
    // supplier cut-off from it.
    rt::SetFixedClock(rt::EncodeDateTime(c.year, c.month, c.day, 10, 0, 0));
    TFrm_Recvdetail& d = Open(frame::Edition::N, fx.Logon());
    EXPECT_EQ(Items(d.VendorCB), std::vector<std::string>{"全部供应商"}) << c.name;
    EXPECT_EQ(d.VendorCB.Text(), "全部供应商") << c.name;
    // In the second case the end date would otherwise be 2016-01-04 and cut off the year's
    // movements.
    d.DateCB2.UserSetDate(rt::EncodeDate(2016, 12, 31));
    const report::PreparedReport& r = Run2016(d, false);
    EXPECT_EQ(recvpay::SELE_VENDOR, "ALL") << c.name;
    EXPECT_EQ(First(r, "TitleM"), "应收款项明细表") << c.name;
    // The same six counterparties as with prepayments present: the report is built from accounting
    // lines, not from the supplier list.
    EXPECT_EQ(Texts(r, "SubNoM"),
              (std::vector<std::string>{"9", "10", "12", "13", "99999", "100000"}))
        << c.name;
  }
}

// Checks the unpaged report cell by cell against figures that can be added up from the fixture's
// rows.
TEST_F(DialogTest, ContinuousTableBalances) {
  RecvFixture fx;
  TFrm_Recvdetail& d = Open(frame::Edition::N, fx.Logon());
  const report::PreparedReport& r = Run2016(d, false);
  EXPECT_EQ(r.title, "应收款项明细表");
  EXPECT_EQ(First(r, "CodeNameM"), "科目范围：1211 至 1215");
  EXPECT_EQ(First(r, "PeriodM"), "日期范围：2016-01-01 至 2016-12-31");
  EXPECT_EQ(First(r, "OrgNameM"), "单位：Norvale单位0101");
  EXPECT_EQ(First(r, "Memo53"), "打印时间：2016-12-31");
  EXPECT_EQ(First(r, "PageNoM"), "1/1");
  EXPECT_EQ(First(r, "MarkerH"), "提\n示");
  // Counterparties 9, 10, 12, 13 (same name as 12, a counterparty of its own), 99999,
  // 100000 (no opening sums).
  EXPECT_EQ(Texts(r, "OpenBalM"), (std::vector<std::string>{"100.00", "200.00", "5.00", "7.00",
                                                            "70.00", "0.00"}));
  // One balance per row, carried on from the opening. Counterparty 9: 100 + 50 = 150, then 150 -
  // 30 = 120. Counterparty 99999: 70 + 300 + 200 = 570 in a single row, then 570 - 25 = 545.
  EXPECT_EQ(Texts(r, "BalM"), (std::vector<std::string>{"150.00", "120.00", "200.00", "15.00",
                                                        "27.00", "570.00", "545.00", "40.00"}));
  // Each subtotal equals the last running balance of its counterparty.
  EXPECT_EQ(Texts(r, "SubBalM"), (std::vector<std::string>{"120.00", "200.00", "15.00", "27.00",
                                                           "545.00", "40.00"}));
  EXPECT_EQ(Texts(r, "SubNoM"),
            (std::vector<std::string>{"9", "10", "12", "13", "99999", "100000"}));
  // The sum of the six subtotals: 120 + 200 + 15 + 27 + 545 + 40 = 947.
  EXPECT_EQ(Texts(r, "TotalBalM"), std::vector<std::string>{"947.00"});
  EXPECT_EQ(Texts(r, "TotalM"), std::vector<std::string>{"累      计"});
  // The asterisk marks the one line with an accounting error code. The two general-ledger-only
  // rows carry a single blank rather than an empty text, so the two must not be treated as equal.
  EXPECT_EQ(Texts(r, "ErrM"),
            (std::vector<std::string>{"*", "", "", "", "", " ", " ", ""}));
  EXPECT_EQ(Texts(r, "SubErrM"), (std::vector<std::string>{"", "", "", "", " ", ""}));
  // The empty row: type, number and name, no date or amounts, the opening as balance.
  EXPECT_EQ(Texts(r, "ITypeM")[2], "员工");
  EXPECT_EQ(Texts(r, "IDateM")[2], "");
  EXPECT_EQ(Texts(r, "DrM")[2], "");
  EXPECT_EQ(Texts(r, "CrM")[2], "");
  EXPECT_EQ(Texts(r, "DrM")[0], "50.00");
  // Row 5 is the first of counterparty 99999. Two journals of the same day share it, under the 11
  // characters their names have in common.
  EXPECT_EQ(Texts(r, "INoM")[5], "记字1601-0001");
  EXPECT_EQ(Texts(r, "OpenM").size(), 6u);
  EXPECT_EQ(r.outline.size(), 6u);
}

TEST_F(DialogTest, OnePagePerCounterpartyAndPageNumbersOfEachEdition) {
  const std::vector<std::string> subtotals = {"120.00", "200.00", "15.00",
                                              "27.00",  "545.00", "40.00"};
  // Expands a pattern into the expected page numbers: "P/T" with 6 pages gives "1/6" to "6/6". The
  // pattern must contain both letters, since replacing at a position that was not found throws.
  auto numbered = [](const char* pattern, int pages) {
    std::vector<std::string> out;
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
    std::vector<std::string> page_numbers;
    std::vector<std::string> subtotals;
    const char* total;  // nullptr: no grand balance
  };
  // Paging changes the page count and drops the grand balance but leaves the subtotals alone.
  // Account 108 has one counterparty with a single debit of 60, hence one page either way. A
  // request that finds nothing still prints one numbered page, without subtotals or total.
  const Case cases[] = {
      {frame::Edition::N, false, "1211-", "1215-", {"1/1"}, subtotals, "947.00"},
      {frame::Edition::N, true, "1211-", "1215-", numbered("P/T", 6), subtotals, nullptr},
      {frame::Edition::Plain, false, "1211-", "1215-", {"第1页  共1页"}, subtotals, "947.00"},
      {frame::Edition::Plain, true, "1211-", "1215-", numbered("第P页  共T页", 6), subtotals,
       nullptr},
      {frame::Edition::J, false, "108-", "108-", {"第1页  共1页"}, {"60.00"}, "60.00"},
      {frame::Edition::J, true, "108-", "108-", {"第1页  共1页"}, {"60.00"}, nullptr},
      // The _J edition keeps odd-length codes only: the new chart's accounts give nothing.
      {frame::Edition::J, false, "1211-", "1215-", {"第1页  共1页"}, {}, nullptr},
  };
  for (const Case& c : cases) {
    RecvFixture fx;
    TFrm_Recvdetail& d = Open(c.ed, fx.Logon());
    const report::PreparedReport& r = Run2016(d, c.per_page, c.code1, c.code2);
    const std::string what = std::string(frame::EditionSuffix(c.ed)) + " " + c.code1 +
                             (c.per_page ? " paged" : "");
    EXPECT_EQ(Texts(r, "PageNoM"), c.page_numbers) << what;
    // The running balances count every row once, in one pass as in two.
    EXPECT_EQ(Texts(r, "SubBalM"), c.subtotals) << what;
    if (c.total) {
      EXPECT_EQ(Texts(r, "TotalBalM"), std::vector<std::string>{c.total}) << what;
    } else {
      EXPECT_TRUE(Texts(r, "TotalBalM").empty()) << what;
    }
    if (!c.per_page) continue;
    EXPECT_TRUE(Texts(r, "TotalM").empty()) << what;
    ASSERT_EQ(r.pages.size(), c.page_numbers.size()) << what;
    // Exactly one opening line on each page shows that no page mixes counterparties and none
    // continues the page before it.
    for (const auto& page : r.pages) {
      int opens = 0;
      for (const auto& o : page.objects)
        if (o.memo_name() == "OpenM") ++opens;
      EXPECT_EQ(opens, 1) << what;
    }
  }
}

}  // namespace
}  // namespace recvdetail_test
