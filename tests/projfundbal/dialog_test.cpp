// The Projfundbal dialog driven as a user would, on the small ledger: start-up and lists,
// the radio buttons, the checks and their messages, the choice among the six queries,
// the globals a request sets, and the prepared report of each template.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "frame/dialog_util.h"
#include "ledger/facts.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "platform/runtime/sysutils.h"
#include "reports/projfundbal/dialog.h"
#include "reports/projfundbal/templates.h"
#include "tests/projfundbal/common.h"
#include "tests/support/support.h"

namespace projfundbal_test {
namespace {

using projfundbal::FundsQuery;
using projfundbal::TFrm_Projfundbal;

// Stands in for the user interface: it answers at once and keeps what would have been shown.
// Exceptions land in the same list as messages, so a test that expects no messages also fails on
// an exception reported this way.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  // Returning cancel straight away keeps a modal form from waiting for input during a test.
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions&) override {
    reports.push_back(prepared);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
};

// The texts of a memo on every page, in print order.
std::vector<std::string> Texts(const report::PreparedReport& r, const std::string& memo) {
  // Empty texts are kept as entries, so the size of the result counts the printed memos, not just
  // the filled ones.
  std::vector<std::string> out;
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

// The marker tells a memo that was not printed from one printed with empty text; checks that
// expect "" rely on the difference.
std::string First(const report::PreparedReport& r, const std::string& memo) {
  const auto t = Texts(r, memo);
  return t.empty() ? "<missing>" : t.front();
}

std::vector<std::string> ItemsOf(const forms::ComboBox& cb) {
  std::vector<std::string> out;
  for (const std::string& s : cb.Items()) out.push_back(s);
  return out;
}

// Builds a combo list the way the dialog shows it, as "code-name" entries after an optional fixed
// first item. Null for the first item leaves it out, as for projects.
std::vector<std::string> Joined(const char* first, const std::vector<Item>& items) {
  std::vector<std::string> out;
  if (first) out.push_back(first);
  for (const Item& i : items) out.push_back(i.code + "-" + i.name);
  return out;
}

// Each test gets the small ledger, a fixed clock and the capturing front end, then opens the
// dialog through Open, as often as it needs. Captured messages and reports pile up across those
// openings, so tests that loop over cases clear them between rounds.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    FixClock();
    // The former front end is remembered because the application object outlives the test.
    previous_ = rt::App().SetFrontend(&capture_);
  }
  // The dialog goes first, while the capturing front end is still installed, so anything it shows
  // on closing has a receiver. The front end is then put back before the fixture, which owns the
  // capturing one, is destroyed.
  void TearDown() override {
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    rt::App().SetFrontend(previous_);
    rt::App().Reset();
    rt::SetClock({});
  }

  // Starts a fresh dialog as the given edition, responsibility and organisation. An empty logon
  // means the small ledger. The returned reference is good only until the next call, which
  // destroys that dialog.
  TFrm_Projfundbal& Open(frame::Edition ed, int resp = ledger::kRespMain,
                         int org = ledger::kOrgMain, std::string logon = "") {
    // The old dialog is closed and destroyed before the globals and the application are reset, so
    // its shutdown cannot disturb the state of the new one.
    if (dlg_ && dlg_->Visible()) dlg_->Close();
    dlg_.reset();
    frame::ResetGlobals();
    rt::App().Reset();
    if (logon.empty()) logon = "sqlite:" + path_;
    // The host link must be in place before the form is created and shown. The callbacks capture
    // their values by copy because they can be called after this method has returned.
    frame::SetHostLink({[logon] { return logon; }, [resp] { return std::to_string(resp); },
                        [org] { return std::to_string(org); }});
    frame::PackageIdentity pkg;
    pkg.family = "Projfundbal";
    pkg.edition = ed;
    pkg.name = "Projfundbal" + std::string(frame::EditionSuffix(ed));
    dlg_ = forms::CreateForm<TFrm_Projfundbal>(pkg);
    dlg_->Show();
    return *dlg_;
  }

  std::string path_;
  Capture capture_;
  rt::Frontend* previous_ = nullptr;
  std::unique_ptr<TFrm_Projfundbal> dlg_;
};

TEST_F(DialogTest, StartUpFillsTheListsFromTheFirstSetOfBooks) {
  // A combo that takes typed text reports the item equal to its text as chosen.
  struct Case { frame::Edition ed; const char* year; int year_index; size_t years; };
  const std::vector<std::string> sources =
      Joined(projfundbal::kNoSourceItem, ReferenceSources(path_, kNow));
  const std::vector<std::string> depts =
      Joined(projfundbal::kNoDeptItem, ReferenceDepartments(path_, ledger::kVsProject));
  const std::vector<std::string> projects = Joined(
      nullptr, ReferenceProjects(path_, ledger::kChartMain, std::string(ledger::kUnitMain),
                                 ledger::kVsProject));
  // A list holding just its fixed first item would make the comparisons below prove little, so the
  // ledger must supply at least one real source, department and project.
  ASSERT_GT(sources.size(), 1u);
  ASSERT_GT(depts.size(), 1u);
  ASSERT_GT(projects.size(), 0u);
  // The expected year index and count belong together: edition N starts on the first of 11 years,
  // while J starts on the second of 10 and the plain edition on the second of 16.
  for (const Case& c : {Case{frame::Edition::N, "2015", 0, 11}, Case{frame::Edition::J, "2006", 1, 10},
                        Case{frame::Edition::Plain, "2006", 1, 16}}) {
    TFrm_Projfundbal& d = Open(c.ed);
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    EXPECT_EQ(d.Caption(), "打印《课题经费余额表》");
    EXPECT_EQ(d.YearCB.Text(), c.year);
    EXPECT_EQ(d.YearCB.ItemIndex(), c.year_index);
    EXPECT_EQ(static_cast<size_t>(d.YearCB.Items().Count()), c.years);
    EXPECT_EQ(d.MonthCB1.Text(), "01");
    EXPECT_EQ(d.MonthCB1.Items().Count(), 13);
    EXPECT_EQ(ItemsOf(d.CB1), sources);
    EXPECT_EQ(ItemsOf(d.CB2), sources);
    EXPECT_EQ(ItemsOf(d.CB3), depts);
    EXPECT_EQ(ItemsOf(d.CB4), depts);
    EXPECT_EQ(ItemsOf(d.CB5), projects);
    EXPECT_EQ(ItemsOf(d.CB6), projects);
    for (forms::ComboBox* cb : {&d.CB1, &d.CB2, &d.CB3, &d.CB4, &d.CB5, &d.CB6})
      EXPECT_EQ(cb->ItemIndex(), 0) << cb->Name();
    EXPECT_TRUE(d.CB1.Enabled());
    EXPECT_TRUE(d.CB2.Enabled());
    EXPECT_FALSE(d.CB3.Enabled());
    EXPECT_FALSE(d.CB5.Enabled());
    EXPECT_TRUE(d.RadioButton1.Checked());
    EXPECT_FALSE(d.CheckBox1.Checked());
    // Always the first set of books, with the project value set of SEGMENT5.
    EXPECT_EQ(frame::SOB_ID, ledger::kSobMain);
    EXPECT_EQ(frame::PROJ_ID, ledger::kVsProject);
    EXPECT_EQ(frame::COA_ID, ledger::kVsAccount);
    EXPECT_EQ(frame::INS_CODE, ledger::kUnitMain);
  }
}

TEST_F(DialogTest, WithoutSetOfBooksTheListsHoldWhatDoesNotDependOnIt) {
  // This responsibility has no set of books. Sources are still listed in full, departments are
  // those of value set 0, and the project list is empty.
  TFrm_Projfundbal& d = Open(frame::Edition::N, ledger::kRespNone);
  EXPECT_TRUE(capture_.messages.empty());
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(ItemsOf(d.CB1), Joined(projfundbal::kNoSourceItem, ReferenceSources(path_, kNow)));
  EXPECT_EQ(ItemsOf(d.CB3), Joined(projfundbal::kNoDeptItem, ReferenceDepartments(path_, 0)));
  EXPECT_TRUE(ItemsOf(d.CB5).empty());
  EXPECT_EQ(d.CB5.Text(), "");
  d.YearCB.UserSetText("2016");
  // The upper bound is opened wide, so the empty report comes from the absent books and not from a
  // narrow selection.
  d.CB2.UserSetText("99999-x");
  d.Button1.UserClick();
  EXPECT_TRUE(capture_.messages.empty());
  // A request that finds nothing still shows a report; it just has no detail rows.
  ASSERT_EQ(capture_.reports.size(), 1u);
  EXPECT_TRUE(Texts(capture_.reports[0], "ProjCodeD").empty());
}

TEST_F(DialogTest, FailedLogonClosesTheDialogSilently) {
  TFrm_Projfundbal& d = Open(frame::Edition::N, ledger::kRespMain, ledger::kOrgMain,
                             "sqlite:/nonexistent/ledger.db");
  EXPECT_TRUE(capture_.messages.empty());
  EXPECT_FALSE(d.Visible());
  // The fixed first item is there even though no connection was made, while no ledger source
  // follows it.
  EXPECT_EQ(ItemsOf(d.CB1), std::vector<std::string>{projfundbal::kNoSourceItem});
}

TEST_F(DialogTest, RadioButtonsEnableTheirPair) {
  TFrm_Projfundbal& d = Open(frame::Edition::N);
  struct Case { forms::RadioButton* rb; bool s, dp, p; };
  // Button 1 is checked at start-up, so it comes last; that way each click really changes the
  // choice.
  for (const Case& c : {Case{&d.RadioButton2, false, true, false}, Case{&d.RadioButton3, false, false, true},
                        Case{&d.RadioButton1, true, false, false}}) {
    const std::string before = d.CB5.Text();
    c.rb->UserClick();
    EXPECT_TRUE(c.rb->Checked());
    // The booleans add up as integers, so 1 means exactly one button is checked.
    EXPECT_EQ(d.RadioButton1.Checked() + d.RadioButton2.Checked() + d.RadioButton3.Checked(), 1);
    EXPECT_EQ(d.CB1.Enabled(), c.s);
    EXPECT_EQ(d.CB2.Enabled(), c.s);
    EXPECT_EQ(d.CB3.Enabled(), c.dp);
    EXPECT_EQ(d.CB4.Enabled(), c.dp);
    EXPECT_EQ(d.CB5.Enabled(), c.p);
    EXPECT_EQ(d.CB6.Enabled(), c.p);
    // Switching the selection only enables or disables boxes; the text in them must survive.
    EXPECT_EQ(d.CB5.Text(), before);
  }
}

TEST_F(DialogTest, ChecksShowTheirMessagesInOrderAndRunNothing) {
  using namespace projfundbal;
  // A null text leaves the box or month as it was at start-up, while an empty string clears it.
  // The wanted messages are listed in the order they must appear, and an empty list means the
  // request must go through.
  struct Case {
    int radio;  // 1, 2, 3
    const char* cb1; const char* cb2; const char* cb3; const char* cb4; const char* cb5;
    const char* cb6; const char* month;
    std::vector<std::string> want;
  };
  // The order check compares codes even after an empty box was reported. With the start left at
  // "00000-虚拟课题" and a blank end, "00000" sorts after the empty code, so two messages appear. With
  // both boxes empty the codes are equal and the order message stays away. The source pair is
  // checked under all three radio buttons.
  const Case cases[] = {
      {1, "", "", nullptr, nullptr, nullptr, nullptr, nullptr, {kMsgNoSource, kMsgNoSourceEnd}},
            // Blanks count as empty; the code of a text without "-" is empty.
      {1, "  ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {kMsgNoSource}},
      {1, nullptr, " ", nullptr, nullptr, nullptr, nullptr, nullptr, {kMsgNoSourceEnd, kMsgSourceOrder}},
      {1, "10002-x", "10001-y", nullptr, nullptr, nullptr, nullptr, nullptr, {kMsgSourceOrder}},
      {2, "10002-x", "10001-y", nullptr, nullptr, nullptr, nullptr, nullptr, {kMsgSourceOrder}},
      {3, "10002-x", "10001-y", nullptr, nullptr, nullptr, nullptr, nullptr, {kMsgSourceOrder}},
      // Boxes left reversed from an earlier choice still refuse a request by source.
      {1, nullptr, nullptr, "110102-b", "110101-a", "11010102-b", "11010101-a", nullptr,
       {kMsgDeptOrder, kMsgProjOrder}},
      // A prefix sorts first; the code is the text before the first "-".
      {3, nullptr, nullptr, nullptr, nullptr, "1101010", "11010101-a", nullptr, {}},
      {3, nullptr, nullptr, nullptr, nullptr, "11010101-a", "1101010-b", nullptr, {kMsgProjOrder}},
      {1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "5", {frame::kMsgBadMonth}},
      {1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "14", {frame::kMsgBadMonth}},
  };
  for (const Case& c : cases) {
    // A new dialog for each case puts the boxes back to their start-up texts, which the null
    // entries count on.
    TFrm_Projfundbal& d = Open(frame::Edition::N);
    if (c.radio == 2) d.RadioButton2.UserClick();
    if (c.radio == 3) d.RadioButton3.UserClick();
    // Disabled boxes keep texts set earlier: set them while their pair is enabled.
    auto set = [&](forms::ComboBox& cb, const char* t) {
      if (!t) return;
      const bool was = cb.Enabled();
      cb.SetEnabled(true);
      cb.UserSetText(t);
      cb.SetEnabled(was);
    };
    set(d.CB1, c.cb1);
    set(d.CB2, c.cb2);
    set(d.CB3, c.cb3);
    set(d.CB4, c.cb4);
    set(d.CB5, c.cb5);
    set(d.CB6, c.cb6);
    if (c.month) d.MonthCB1.UserSetText(c.month);
    // Taken just before the click, to show that a refused request leaves the selection and period
    // globals untouched.
    const std::string code1 = frame::SeleCode1, period = frame::SelePeriod1;
    d.Button1.UserClick();
    EXPECT_EQ(capture_.messages, c.want) << (c.cb1 ? c.cb1 : "") << " " << (c.cb5 ? c.cb5 : "");
    if (c.want.empty()) {
      EXPECT_EQ(capture_.reports.size(), 1u);
    } else {
      EXPECT_TRUE(capture_.reports.empty());
      // The value -1 means that no query has been run by this dialog.
      EXPECT_EQ(d.LastQuery(), -1);
      EXPECT_EQ(frame::SeleCode1, code1);
      EXPECT_EQ(frame::SelePeriod1, period);
    }
    capture_.messages.clear();
    capture_.reports.clear();
  }
}

TEST_F(DialogTest, RequestsChooseQueryTemplateAndGlobals) {
  struct Case {
    frame::Edition ed;
    int radio;
    bool unposted;
    const char* year; const char* month;
    const char* lo; const char* hi;  // typed into the chosen pair; null keeps the items
    FundsQuery want;
    const char* sele1; const char* sele2;
    bool rows;
  };
  const frame::Edition N = frame::Edition::N, J = frame::Edition::J, P = frame::Edition::Plain;
  // The selection globals take different forms. Source and department requests pass the whole
  // text, such as "999999-x", while project requests pass only the part before the dash, so
  // "11010101-a" becomes "11010101". That is why a project typed without a dash ends up as an
  // empty string.
  const Case cases[] = {
      // The initial choice: only the projects without a funding source.
      {N, 1, false, "2016", "12", nullptr, nullptr, FundsQuery::ProjBooks, "00000-虚拟课题",
       "00000-虚拟课题", true},
      {N, 1, true, "2016", "12", nullptr, "99999-x", FundsQuery::ProjBooksU, "00000-虚拟课题",
       "99999-x", true},
      {J, 2, false, "2014", "13", nullptr, "999999-x", FundsQuery::ProjBooksP,
       "000000-虚拟课题组", "999999-x", true},
      {P, 2, true, "2014", "06", nullptr, "999999-x", FundsQuery::ProjBooksPU,
       "000000-虚拟课题组", "999999-x", true},
      {N, 3, false, "2016", "03", "11010101-a", "11019999-z", FundsQuery::ProJ, "11010101",
       "11019999", true},
      {J, 3, true, "2007", "13", "1-a", "2-z", FundsQuery::ProJU, "1", "2", true},
      // A project typed without "-" binds an empty code: no project.
      {N, 3, false, "2016", "12", "11010101", "11019999-z", FundsQuery::ProJ, "", "11019999",
       false},
      // An emptied department box passes the checks and lists nothing.
      {N, 2, false, "2016", "12", "", "999999-x", FundsQuery::ProjBooksP, "", "999999-x", false},
  };
  for (const Case& c : cases) {
    TFrm_Projfundbal& d = Open(c.ed);
    // Each radio button owns one pair of boxes: 1 has sources, 2 departments and 3 projects.
    forms::ComboBox* lo = c.radio == 1 ? &d.CB1 : c.radio == 2 ? &d.CB3 : &d.CB5;
    forms::ComboBox* hi = c.radio == 1 ? &d.CB2 : c.radio == 2 ? &d.CB4 : &d.CB6;
    // The button is clicked before any typing because it enables the pair that the case fills in.
    if (c.radio == 2) d.RadioButton2.UserClick();
    if (c.radio == 3) d.RadioButton3.UserClick();
    if (c.lo) lo->UserSetText(c.lo);
    if (c.hi) hi->UserSetText(c.hi);
    d.YearCB.UserSetText(c.year);
    d.MonthCB1.UserSetText(c.month);
    if (c.unposted) d.CheckBox1.UserClick();
    d.Button1.UserClick();
    const std::string what = std::string(projfundbal::QueryName(c.want)) + " " + c.year;
    ASSERT_TRUE(capture_.messages.empty()) << what << ": " << capture_.messages.front();
    EXPECT_EQ(d.LastQuery(), static_cast<int>(c.want)) << what;
    EXPECT_EQ(frame::SeleCode1, c.sele1) << what;
    EXPECT_EQ(frame::SeleCode2, c.sele2) << what;
    EXPECT_EQ(frame::YEAR, c.year);
    EXPECT_EQ(frame::SelePeriod1, std::string(c.month) + "-" + c.year);
    ASSERT_EQ(capture_.reports.size(), 1u) << what;
    const report::PreparedReport& r = capture_.reports.front();
    // The report shows the query's rows, in its order.
    std::vector<std::string> codes;
    // The query is still open after the report was made, so its rows can be walked again and
    // compared with the printed project codes.
    data::Query& q = d.DataModule()->FundsQueryOf(c.want);
    for (q.First(); !q.Eof(); q.Next()) codes.push_back(q.FieldByName("PROJCODE").AsString());
    EXPECT_EQ(Texts(r, "ProjCodeD"), codes) << what;
    EXPECT_EQ(!codes.empty(), c.rows) << what;
    // With both bounds left on the first item, the range holds that single source, so every group
    // heading must name it.
    if (c.radio == 1 && !c.hi) {
      for (const std::string& t : Texts(r, "Memo35")) EXPECT_EQ(t, "00000-虚拟课题");
    }
    // Group headings are absent for two reasons: project requests use the ungrouped template, and
    // an empty result has no groups.
    EXPECT_EQ(Texts(r, "Memo35").empty(), c.radio == 3 || codes.empty()) << what;
    // The period text always starts at month 01 and ends at the chosen month, for example
    // "会计期间：2016年01月--12月". Without rows only the label is printed.
    EXPECT_EQ(First(r, "AcctNameM"),
              std::string("会计期间：") + (codes.empty() ? "" : std::string(c.year) + "年01月--" + c.month + "月"))
        << what;
    // The note on unposted entries also needs at least one row; otherwise the memo is printed
    // empty.
    EXPECT_EQ(First(r, "StatusM"), c.unposted && !codes.empty() ? "含未过账" : "") << what;
    capture_.reports.clear();
  }
}

// The prepared report of each template against the rows of its query: group headers,
// group and report totals, empty zero cells, page texts.
TEST_F(DialogTest, TemplatesPrintTheRowsGroupsAndTotals) {
  struct Case { frame::Edition ed; int radio; const char* page_no; };
  // The three cases cover each edition and each kind of selection once. Edition N numbers its
  // pages as "1/1", the other two in words.
  for (const Case& c : {Case{frame::Edition::N, 1, "1/1"}, Case{frame::Edition::J, 2, "第1页  共1页"},
                        Case{frame::Edition::Plain, 3, "第1页  共1页"}}) {
    TFrm_Projfundbal& d = Open(c.ed);
    if (c.radio == 2) d.RadioButton2.UserClick();
    if (c.radio == 3) d.RadioButton3.UserClick();
    forms::ComboBox& hi = c.radio == 1 ? d.CB2 : c.radio == 2 ? d.CB4 : d.CB6;
    // Only the upper bound is widened; the lower one keeps the first item of its list, so the
    // request spans many rows and, where grouped, several types can appear.
    hi.UserSetText("99999999-z");
    d.YearCB.UserSetText(c.ed == frame::Edition::N ? "2016" : "2014");
    d.MonthCB1.UserSetText("12");
    d.Button1.UserClick();
    ASSERT_TRUE(capture_.messages.empty()) << capture_.messages.front();
    ASSERT_EQ(capture_.reports.size(), 1u);
    const report::PreparedReport& r = capture_.reports.front();
    const FundsQuery fq = static_cast<FundsQuery>(d.LastQuery());
    // Fetch reads the dialog's own open query, so the expected rows are the ones behind the report
    // and not the result of a second request.
    const std::vector<Row> rows = Fetch(*d.DataModule(), fq);
    ASSERT_FALSE(rows.empty());
    // The expected page numbers name a total of one page, so the rows have to fit on it.
    EXPECT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(First(r, "TitleM"), "课题经费余额表");
    EXPECT_EQ(First(r, "OrgM"), std::string("单位：Norvale") + std::string(ledger::kUnitMainName));
    EXPECT_EQ(First(r, "Memo7"), "打印时间：2026-06-15");
    EXPECT_EQ(First(r, "PageNoM"), c.page_no);
    EXPECT_EQ(First(r, "ProjCodeM"), "课题编号");
    EXPECT_EQ(First(r, "payM"), "课题可用余额");
    EXPECT_EQ(First(r, "Memo13"), "累    计");
    const auto names = Texts(r, "ProjNameD");
    // The loop below indexes the printed texts by row number, so a missing detail line must stop
    // the test here.
    ASSERT_EQ(names.size(), rows.size());
    // Mirrors how the templates print amounts: anything below half a cent in size is left blank.
    // So 0.004 gives an empty text and 1234.5 gives "1,234.50".
    auto amount_text = [](double v) {
      return std::fabs(v) < 0.005 ? std::string() : rt::FormatFloat("#,##0.00", v);
    };
    const auto ncjy = Texts(r, "NCJYD"), bnzc = Texts(r, "BNZCD"), q = Texts(r, "QMKYYED");
    std::map<std::string, double> group_q;
    double total_q = 0, total_bnzc = 0;
    std::vector<std::string> groups;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(names[i], rows[i].proj_name);
      EXPECT_EQ(ncjy[i], amount_text(rows[i].ncjy)) << rows[i].proj_code;
      EXPECT_EQ(bnzc[i], amount_text(rows[i].bnzc)) << rows[i].proj_code;
      EXPECT_EQ(q[i], amount_text(rows[i].qmkyye)) << rows[i].proj_code;
      // A new heading is expected whenever the type differs from that of the row before. This
      // works because grouped rows arrive sorted by type code; a type that came back later would
      // be listed twice.
      if (groups.empty() || groups.back() != rows[i].type_code + "-" + rows[i].type_name)
        groups.push_back(rows[i].type_code + "-" + rows[i].type_name);
      // Sums are gathered from the unrounded amounts and formatted once at the end, as adding up
      // rounded cells could differ by a cent.
      group_q[rows[i].type_code] += rows[i].qmkyye;
      total_q += rows[i].qmkyye;
      total_bnzc += rows[i].bnzc;
    }
    // Comparing with a list of one also proves that the total is printed exactly once.
    EXPECT_EQ(Texts(r, "TQMKYYE"), std::vector<std::string>{amount_text(total_q)});
    EXPECT_EQ(Texts(r, "TBNZC"), std::vector<std::string>{amount_text(total_bnzc)});
    // The ungrouped query leaves the type fields empty, so the groups collected above mean nothing
    // here and are not used.
    if (c.radio == 3) {
      EXPECT_TRUE(Texts(r, "Memo35").empty());
      EXPECT_TRUE(Texts(r, "Memo8").empty());
    } else {
      EXPECT_EQ(Texts(r, "Memo35"), groups);
      const auto sums = Texts(r, "GQMKYYE");
      ASSERT_EQ(sums.size(), groups.size());
      // The heading is cut at its first dash to get back the type code that keys the sums, so
      // "110101-name" looks up "110101". Printed sums and headings are matched by position.
      for (size_t g = 0; g < groups.size(); ++g)
        EXPECT_EQ(sums[g], amount_text(group_q[groups[g].substr(0, groups[g].find('-'))]))
            << groups[g];
      EXPECT_EQ(Texts(r, "Memo8").size(), groups.size());
      EXPECT_EQ(First(r, "Memo8"), "合    计");
    }
    // The next edition again expects exactly one captured report.
    capture_.reports.clear();
  }
}

}  // namespace
}  // namespace projfundbal_test
