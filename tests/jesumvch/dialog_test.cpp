// The summary voucher dialog driven as a user would, on the small ledger: start-up per
// edition, the voucher lists of the period and source, what reloads them and what does
// not, the checks with their messages, the query chosen and the report shown.
#include <gtest/gtest.h>

#include <memory>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/jesumvch/dialog.h"
#include "tests/jesumvch/common.h"

namespace jesumvch_test {
namespace {

using jesumvch::TFrm_Jesumvch;
using V = std::vector<std::string>;

// Held as named strings because the reload steps below keep pointers to them.
const std::string kCarry(ledger::kSourceCarryForward), kPayroll(ledger::kSourcePayroll);

// Stands in for the user interface, so the dialog runs without windows and nothing waits for a
// user. Message boxes answer OK and modal forms return mrCancel at once. Plain messages, message
// boxes and exceptions share one list in the order they come, so a test that expects no messages
// also fails on a reported exception.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  // The report and its options are pushed together, so the same index in both lists belongs to one
  // showing. The report is copied and can be read after the call ends.
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions& o) override {
    reports.push_back(prepared);
    options.push_back(o);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
  std::vector<rt::PreviewOptions> options;
};

// Returns the first match in page order, so a memo repeated on every page gives the text of the
// first voucher's page. "<missing>" tells an absent memo from one with empty text.
std::string Text(const report::PreparedReport& r, const std::string& memo) {
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) return std::string(o.text());
  return "<missing>";
}

V Items(const forms::ComboBox& cb) { return V(cb.Items().begin(), cb.Items().end()); }

// Each test opens the dialog through Open, acts on its controls, then checks the controls, the
// globals and what capture_ recorded. Expected voucher numbers come from the reference on the same
// ledger file.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    FixClock();
    previous_ = rt::App().SetFrontend(&capture_);
  }
  // The dialog is closed and destroyed while capture_ is still installed, so a message raised on
  // closing has somewhere to go. The former frontend must be back before the fixture, and capture_
  // with it, is destroyed. dlg_ is null when the set-up skipped, hence the check.
  void TearDown() override {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
    rt::SetClock(nullptr);
  }

  // Starts a new dialog as if the application had just begun: old dialog gone, globals and
  // application state reset, captures emptied, host link set, form created and shown. The returned
  // reference is valid until the next Open or TearDown. An empty logon means the small ledger.
  TFrm_Jesumvch& Open(frame::Edition ed, int resp = ledger::kRespMain, int org = ledger::kOrgMain,
                      std::string logon = {}) {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    // The chosen set of books, period, source and numbers live in globals that outlast a dialog.
    // Without these resets a later case in a loop would start with the choices of the one before.
    frame::ResetGlobals();
    jesumvch::ResetFamilyGlobals();
    rt::App().Reset();
    capture_.messages.clear();
    capture_.reports.clear();
    capture_.options.clear();
    if (logon.empty()) logon = "sqlite:" + path_;
    // The functions capture copies, since they are kept after Open returns and references to its
    // parameters would dangle. The link is set before the form is created, so start-up finds the
    // logon and the ids.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Jesumvch";
    pkg.edition = ed;
    pkg.name = "Jesumvch" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Jesumvch>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  // The voucher numbers the dialog should list, computed by the reference without using the
  // dialog. The first cell of a reference row is the number.
  V Numbers(Books books, const std::string& year, const std::string& month, const std::string& src) {
    V out;
    for (const Row& r : ReferenceVoucherHead(path_, BooksRequest(books, year, month, src)))
      out.push_back(r[0].text);
    return out;
  }

  std::string path_;
  // Declared before dlg_, so it is destroyed after it.
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Jesumvch> dlg_;
};

TEST_F(DialogTest, StartUpPerEdition) {
  struct Case {
    frame::Edition ed;
    const char* first_year;
    int years;
    const char* year;
  };
  // The years list need not open on its first item: edition J lists from 2005 but selects 2006.
  for (const Case& c : {Case{frame::Edition::N, "2015", 11, "2015"},
                        Case{frame::Edition::J, "2005", 10, "2006"}}) {
    TFrm_Jesumvch& d = Open(c.ed);
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《总账汇总凭证》");
    EXPECT_EQ(d.ClientWidth(), 466);
    EXPECT_EQ(d.ClientHeight(), 208);
    EXPECT_EQ(d.sobCB->ItemIndex(), 0);
    EXPECT_EQ(frame::SOB_ID, ledger::kSobMain);
    EXPECT_EQ(d.YearCB.Items().Count(), c.years);
    EXPECT_EQ(d.YearCB.Items()[0], c.first_year);
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    EXPECT_EQ(d.MonthCB1.Items().Count(), 13);
    EXPECT_EQ(Items(d.JE_SOURCECB), (V{"结转", "工资单"}));
    EXPECT_EQ(d.JE_SOURCECB.Text(), "结转");
    // The box shows the Chinese item, while the global holds the ledger's own source value, which
    // the queries bind.
    EXPECT_EQ(jesumvch::JE_SOURCE, kCarry);
    // January has no carry-forward vouchers: both lists start empty.
    EXPECT_TRUE(Numbers(Books::Main, c.year, "01", kCarry).empty());
    // The reference was checked first, so an empty list here is the right answer and not a failed
    // load.
    EXPECT_EQ(d.vnoCB1.Items().Count(), 0);
    EXPECT_EQ(d.vnoCB2.Items().Count(), 0);
    EXPECT_FALSE(d.CheckBox1.Checked());
    EXPECT_EQ(d.CheckBox1.Caption(), "包含未过账");
  }
}

TEST_F(DialogTest, ControlsLabelsAndTabOrder) {
  TFrm_Jesumvch& d = Open(frame::Edition::N);
  struct Box {
    forms::Control* c;
    int left, top, width;
  };
  for (const Box& b : {Box{d.sobCB, 88, 28, 353}, Box{&d.YearCB, 88, 56, 51},
                       Box{&d.MonthCB1, 156, 56, 40}, Box{&d.JE_SOURCECB, 88, 85, 105},
                       Box{&d.vnoCB1, 88, 113, 105}, Box{&d.vnoCB2, 220, 113, 105},
                       Box{&d.CheckBox1, 88, 142, 97}}) {
    EXPECT_EQ(b.c->Left(), b.left) << b.c->Name();
    EXPECT_EQ(b.c->Top(), b.top) << b.c->Name();
    EXPECT_EQ(b.c->Width(), b.width) << b.c->Name();
  }
  struct Lbl {
    forms::Label* l;
    const char* caption;
  };
  for (const Lbl& l : {Lbl{&d.Label1, "帐套名称："}, Lbl{&d.Label2, "会计期间："}, Lbl{&d.Label3, "年"},
                       Lbl{&d.Label4, "月"}, Lbl{&d.Label5, "来源："}, Lbl{&d.Label6, "凭证范围："},
                       Lbl{&d.Label7, "—"}, Lbl{&d.Label8, "过账状态："}}) {
    EXPECT_EQ(l.l->Caption(), l.caption);
  }
  // The labels before the controls end left of x = 88.
  for (forms::Label* l : {&d.Label1, &d.Label2, &d.Label5, &d.Label6, &d.Label8})
    EXPECT_LE(l->Left() + l->Width(), 88) << l->Caption();
  const std::vector<forms::Control*> order = {d.sobCB,   &d.YearCB, &d.MonthCB1, &d.JE_SOURCECB,
                                              &d.vnoCB1, &d.vnoCB2, &d.CheckBox1};
  // Compares neighbours only, so the numbers may have gaps; what must hold is the order in which
  // Tab visits these seven controls.
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(order[i - 1]->TabOrder(), order[i]->TabOrder()) << order[i]->Name();
}

TEST_F(DialogTest, StartUpFailures) {
  // A logon the database refuses closes the dialog without a message.
  TFrm_Jesumvch& bad = Open(frame::Edition::N, ledger::kRespMain, ledger::kOrgMain,
                            "sqlite:/nonexistent/ledger.db");
  // These checks must come before the second Open, which destroys the dialog that bad refers to. A
  // refused logon closes the dialog but leaves the application running, unlike the missing set of
  // books below.
  EXPECT_TRUE(capture_.messages.empty());
  EXPECT_FALSE(bad.Visible());
  EXPECT_FALSE(rt::App().Terminated());
  // A user without a set of books is told and the application ends.
  TFrm_Jesumvch& d = Open(frame::Edition::N, ledger::kRespNone, ledger::kOrgMain);
  EXPECT_EQ(capture_.messages, V{std::string(frame::kMsgNoAccess)});
  EXPECT_TRUE(rt::App().Terminated());
  EXPECT_EQ(d.vnoCB1.Items().Count(), 0);
}

TEST_F(DialogTest, YearMonthAndSourceReloadTheLists) {
  TFrm_Jesumvch& d = Open(frame::Edition::N);
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* year;
    const char* month;
    const std::string* source;
  };
  // The steps run on one dialog and build on each other, so their order matters: year, month and
  // source are the whole state expected after the step, not just what it changed. "source back"
  // still expects 12-2016, for example.
  const Step steps[] = {
      {"year", [&] { d.YearCB.UserSetText("2016"); }, "2016", "01", &kCarry},
      {"month", [&] { d.MonthCB1.UserChoose("06"); }, "2016", "06", &kCarry},
      {"source", [&] { d.JE_SOURCECB.UserChoose("工资单"); }, "2016", "06", &kPayroll},
      {"month again", [&] { d.MonthCB1.UserChoose("12"); }, "2016", "12", &kPayroll},
      {"source back", [&] { d.JE_SOURCECB.UserChoose("结转"); }, "2016", "12", &kCarry},
      // Any typed text other than "结转" selects the payroll source.
      {"typed source", [&] { d.JE_SOURCECB.UserSetText("其他"); }, "2016", "12", &kPayroll},
      {"year J", [&] { d.YearCB.UserSetText("2015"); }, "2015", "12", &kPayroll},
  };
  for (const Step& s : steps) {
    s.act();
    const V want = Numbers(Books::Main, s.year, s.month, *s.source);
    // Guards against comparing two empty lists: only the first step, still in January, may have no
    // vouchers. A step that moved to a period without data would otherwise pass unnoticed.
    EXPECT_EQ(want.empty(), s.month == std::string("01")) << s.what;
    EXPECT_EQ(Items(d.vnoCB1), want) << s.what;
    EXPECT_EQ(Items(d.vnoCB2), want) << s.what;
    // A reload selects the first number in both boxes, so the default range is a single voucher.
    // An empty list leaves the index at -1.
    EXPECT_EQ(d.vnoCB1.ItemIndex(), want.empty() ? -1 : 0) << s.what;
    EXPECT_EQ(d.vnoCB2.ItemIndex(), want.empty() ? -1 : 0) << s.what;
    EXPECT_EQ(jesumvch::JE_SOURCE, *s.source) << s.what;
    // The period is month first: year 2016 and month 06 give "06-2016".
    EXPECT_EQ(jesumvch::SELE_PERIOD, std::string(s.month) + "-" + s.year) << s.what;
  }
  EXPECT_TRUE(capture_.messages.empty());
}

TEST_F(DialogTest, ChangingTheSetOfBooksKeepsTheListsAndTheRequestUsesIt) {
  TFrm_Jesumvch& d = Open(frame::Edition::N);
  ASSERT_GE(d.sobCB->Items().Count(), 2);
  d.YearCB.UserSetText("2016");
  d.MonthCB1.UserChoose("06");
  const V main_list = Items(d.vnoCB1);
  ASSERT_FALSE(main_list.empty());
  // Unlike year, month and source, this choice does not reload the voucher lists, so they still
  // hold the first set's numbers.
  d.sobCB->UserChoose(1);
  EXPECT_EQ(Items(d.vnoCB1), main_list);
  d.vnoCB2.UserChoose(static_cast<int>(main_list.size()) - 1);
  d.Button1.UserClick();
  ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
  ASSERT_EQ(capture_.reports.size(), 1u);
  // Item index 1 gives SOB_NO 2. Both globals are read after the click, when the request has been
  // taken from the controls.
  EXPECT_EQ(frame::SOB_NO, 2);
  EXPECT_EQ(frame::SOB_ID, ledger::kSobSecond);
  EXPECT_EQ(jesumvch::SELE_ANO1, main_list.front());
  EXPECT_EQ(jesumvch::SELE_ANO2, main_list.back());
  // The query ran on the second set of books with the first one's numbers.
  Request r = BooksRequest(Books::Second, "2016", "06", kCarry);
  r.ano1 = main_list.front();
  r.ano2 = main_list.back();
  // The flag is false because CheckBox1 was left unchecked, so the posted query is the one
  // compared.
  ExpectSameRows(RowsOf(d.DataModule()->Voucher_By_ANo), ReferenceSummary(path_, false, r, kNow),
                 "second books");
}

// The range check goes by item index, not by the text. After a reload both boxes stand at 0.
// Choosing item 1 as the first number gives 1 against 0, which is reversed. A typed last number
// has index -1, so 0 against -1 is refused too, while a typed first number gives -1 against 0 and
// passes.
TEST_F(DialogTest, ChecksAndTheirMessages) {
  struct Case {
    const char* what;
    std::function<void(TFrm_Jesumvch&)> set;
    V messages;
  };
  const Case cases[] = {
      {"reversed range",
       [](TFrm_Jesumvch& d) { d.vnoCB1.UserChoose(1); },
       {jesumvch::kMsgRange}},
      {"typed last number (index -1) after a chosen first",
       [](TFrm_Jesumvch& d) { d.vnoCB2.UserSetText("记字1606-9999"); },
       {jesumvch::kMsgRange}},
      {"typed first number passes",
       [](TFrm_Jesumvch& d) { d.vnoCB1.UserSetText("记字1606-0000"); },
       {}},
      {"typed set of books",
       [](TFrm_Jesumvch& d) { d.sobCB->UserSetText("不存在的帐套"); },
       {frame::kMsgNoSetOfBooks}},
      {"typed month",
       [](TFrm_Jesumvch& d) { d.MonthCB1.UserSetText("6"); },
       {frame::kMsgBadMonth}},
      {"reversed range and typed set of books, in order",
       [](TFrm_Jesumvch& d) {
         // Both faults are reported in one click: a failed range check does not stop the check of
         // the set of books.
         d.vnoCB1.UserChoose(1);
         d.sobCB->UserSetText("不存在的帐套");
       },
       {jesumvch::kMsgRange, frame::kMsgNoSetOfBooks}},
      // A typed month reloads the lists (empty for a period that does not exist).
      {"typed month 14", [](TFrm_Jesumvch& d) { d.MonthCB1.UserSetText("14"); }, {frame::kMsgBadMonth}},
  };
  for (const Case& c : cases) {
    TFrm_Jesumvch& d = Open(frame::Edition::N);
    d.YearCB.UserSetText("2016");
    d.MonthCB1.UserChoose("06");
    // Several cases choose item 1, which needs at least two vouchers in the period.
    ASSERT_GE(d.vnoCB1.Items().Count(), 2);
    // Only messages from the case's own change and the click are to be counted.
    capture_.messages.clear();
    c.set(d);
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.messages) << c.what;
    // A report is shown exactly when there is no message; any failed check stops it.
    EXPECT_EQ(capture_.reports.size(), c.messages.empty() ? 1u : 0u) << c.what;
  }
}

TEST_F(DialogTest, EmptyListsPassAndShowTheEmptyVoucherPage) {
  TFrm_Jesumvch& d = Open(frame::Edition::N);  // January: no carry-forward vouchers
  ASSERT_EQ(d.vnoCB1.Items().Count(), 0);
  // Both indexes are -1 here, so the range is not reversed and the check passes.
  EXPECT_TRUE(d.CheckInput());
  d.Button1.UserClick();
  EXPECT_TRUE(capture_.messages.empty());
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_EQ(capture_.reports[0].pages.size(), 1u);
  EXPECT_EQ(d.DataModule()->Voucher_By_ANo.RowCount(), 0);
  EXPECT_EQ(Text(capture_.reports[0], "Memo14"), "帐户信息");
}

TEST_F(DialogTest, TheCheckBoxChoosesTheQueryTheReportReads) {
  for (bool unposted : {false, true}) {
    TFrm_Jesumvch& d = Open(unposted ? frame::Edition::J : frame::Edition::N);
    d.YearCB.UserSetText(unposted ? "2014" : "2016");
    d.MonthCB1.UserChoose("06");
    // The lists start on a single voucher; taking the last number widens the range to at least
    // two.
    const int last = d.vnoCB2.Items().Count() - 1;
    ASSERT_GE(last, 1);
    d.vnoCB2.UserChoose(last);
    if (unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    ASSERT_EQ(capture_.reports.size(), 1u);
    jesumvch::TDM* dm = d.DataModule();
    data::Query& q = unposted ? dm->Voucher_By_ANoU : dm->Voucher_By_ANo;
    // Compares the address of the query, which shows that the report was pointed at it and not
    // merely that it was opened.
    EXPECT_EQ(dm->frxDBDataset2.GetDataSet(), &q);
    ASSERT_GT(q.RowCount(), 0);
    const report::PreparedReport& rep = capture_.reports[0];
    EXPECT_EQ(capture_.options[0].package, d.Package().name);
    EXPECT_EQ(Text(rep, "VNoM"), "凭证编号：" + d.vnoCB1.Items()[0]);
    EXPECT_EQ(Text(rep, "Memo5"), "出纳：" + std::string(ledger::kProfileChuna));
    EXPECT_EQ(Text(rep, "Memo24"), "财务负责人：" + std::string(ledger::kProfileMonitor));
    // The memos compared next come from the first page, so the query must stand on its first row
    // whatever position the report left it at.
    q.First();
    EXPECT_EQ(Text(rep, "VCountM"), q.FieldByName("FJ").AsString());
    EXPECT_EQ(Text(rep, "Memo3"),
              q.FieldByName("CODE3").AsString() + "\n" + q.FieldByName("CODENAME").AsString());
  }
}

}  // namespace
}  // namespace jesumvch_test
