// The funds balance and list queries on a hand-made ledger whose figures are known:
// two tasks of one number, a task in two ranges of its department, two departments
// sharing six characters, an account in two ranges of one parent and under two parents
// (each listed or counted once), the month rules of the editions (month 13, the loans),
// projects without a task or a current manager, the department fallbacks, filtered
// rows of every kind, and the service types a list leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "frame/datamodule.h"
#include "frame/dialog.h"
#include "platform/report/prepared.h"
#include "platform/runtime/application.h"
#include "reports/projfundbal/dialog.h"
#include "platform/runtime/sysutils.h"
#include "reports/projfundbal/edition.h"
#include "tests/frame/fixture.h"
#include "tests/projfundbal/common.h"

namespace projfundbal_test {
namespace {

using projfundbal::EditionOf;
using projfundbal::FundsQuery;

// These ids are repeated as literals in kRows (value set 20 for projects, 10 for accounts, 1 for
// the chart and the set of books), so a change here has to be made there too.
constexpr int kChart = 1, kCoa = 10, kProj = 20, kSob = 1;

const char* kRows = R"SQL(
INSERT INTO FND_FLEX_HIERARCHIES (FLEX_VALUE_SET_ID, HIERARCHY_ID, HIERARCHY_CODE, HIERARCHY_NAME)
  VALUES (20, 7, '课题组', '课题组'), (20, 8, '课题', '课题');
INSERT INTO FND_FLEX_VALUE_SETS (FLEX_VALUE_SET_ID, FLEX_VALUE_SET_NAME) VALUES (30, 'NRV_COA_CC');
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG, SUMMARY_FLAG,
                             STRUCTURED_HIERARCHY_LEVEL) VALUES
  (30, 'G00001', '财务单元甲', 'Y', 'Y', NULL),
  (30, 'C00002', '明细单元', 'Y', 'N', NULL),
  (20, 'G00001', '课题组甲', 'Y', 'Y', 7),
  (20, 'G000019', '课题组丙', 'Y', 'Y', 7),
  (20, 'G00002', '停用课题组', 'N', 'Y', 7),
  (20, 'G0000101', '项目一', 'Y', 'N', 8),
  (20, 'G0000102', '项目二', 'Y', 'N', 8),
  (20, 'G0000103', '项目三', 'Y', 'N', 8),
  (20, 'G0000104', '项目四', 'N', 'N', 8),
  (20, 'G0000109', '未用项目', 'Y', 'N', 8),
  (20, 'H0000102', '项目H二', 'Y', 'N', 8);
INSERT INTO FND_FLEX_VALUE_NORM_HIERARCHY (FLEX_VALUE_SET_ID, PARENT_FLEX_VALUE, RANGE_ATTRIBUTE,
                                           CHILD_FLEX_VALUE_LOW, CHILD_FLEX_VALUE_HIGH) VALUES
  (20, 'G00001', 'C', 'G0000100', 'G0000199'),
  (20, 'G00001', 'C', 'G0000101', 'G0000101'),
  (20, 'G000019', 'C', 'G0001900', 'G0001999'),
  (20, 'G00002', 'C', 'G0000200', 'G0000299'),
  (10, '9700102', 'C', '970010201', '970010299'),
  (10, '9700103', 'C', '970010301', '970010399'),
  (10, '9700104', 'C', '970010401', '970010499'),
  (10, '9700104', 'C', '970010401', '970010401'),
  (10, '9700105', 'C', '970010501', '970010599'),
  (10, '9700106', 'C', '970010601', '970010699'),
  (10, '9700106', 'C', '970010401', '970010401');
INSERT INTO FND_LOOKUP_VALUES (LOOKUP_TYPE, LANGUAGE, LOOKUP_CODE, MEANING, ENABLED_FLAG,
                               START_DATE_ACTIVE, END_DATE_ACTIVE) VALUES
  ('SERVICE TYPE', 'ZHS', '10001', '国家基金', 'Y', '2000-01-01 00:00:00', NULL),
  ('SERVICE TYPE', 'US', '10001', 'NSF', 'Y', '2000-01-01 00:00:00', NULL),
  ('SERVICE TYPE', 'ZHS', '10002', '院级', 'Y', '2000-01-01 00:00:00', NULL),
  ('SERVICE TYPE', 'ZHS', '10003', '模板资助', 'Y', '2000-01-01 00:00:00', NULL),
  ('SERVICE TYPE', 'ZHS', '10004', '停用资助', 'Y', '2000-01-01 00:00:00', NULL),
  ('SERVICE TYPE', 'ZHS', '10009', '已过期', 'Y', '2000-01-01 00:00:00', '2020-12-31 00:00:00');
INSERT INTO PER_ALL_PEOPLE_F (PERSON_ID, EFFECTIVE_START_DATE, EFFECTIVE_END_DATE, LAST_NAME) VALUES
  (1, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '张'),
  (2, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '李'),
  (3, '2000-01-01 00:00:00', '2020-12-31 00:00:00', '王');
INSERT INTO PA_PROJECTS_ALL (PROJECT_ID, SEGMENT1, NAME, PROJECT_TYPE, ENABLED_FLAG, SUMMARY_FLAG,
                             TEMPLATE_FLAG) VALUES
  (100, 'G00001', '课题组甲', '纵向课题', 'Y', 'N', 'N'),
  (101, 'G0000', '课题组甲乙', '横向课题', 'Y', 'N', 'N'),
  (102, 'H00001', '课题组H', '纵向课题', 'Y', 'N', 'N'),
  (103, 'T00001', '模板', '纵向课题', 'Y', 'N', 'Y'),
  (104, 'D00001', '停用', '纵向课题', 'N', 'N', 'N');
INSERT INTO PA_TASKS (TASK_ID, PROJECT_ID, TASK_NUMBER, TASK_NAME, TASK_MANAGER_PERSON_ID,
                      SERVICE_TYPE_CODE) VALUES
  (1, 100, 'G0000101', '任务一', 1, '10001'),
  (2, 101, 'G0000101', '任务一乙', 2, '10009'),
  (3, 102, 'H0000102', '任务H', 3, '10001'),
  (4, 103, 'T0000101', '模板任务', 1, '10003'),
  (5, 104, 'D0000101', '停用任务', 1, '10004');
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3,
                                  SEGMENT5, SUMMARY_FLAG, ENABLED_FLAG) VALUES
  (1, 1, 'U1', '970010401', 'G0000101', 'N', 'Y'),
  (2, 1, 'U1', '970010201', 'G0000101', 'N', 'Y'),
  (3, 1, 'U1', '970010301', 'G0000102', 'N', 'Y'),
  (4, 1, 'U1', '970010501', 'H0000102', 'N', 'Y'),
  (5, 1, 'U1', '970010601', 'G0000101', 'N', 'Y'),
  (6, 1, 'U1', '970010201', 'G0000104', 'N', 'N'),
  (7, 1, 'U1', '970010201', 'G0000101', 'Y', 'Y'),
  (8, 1, 'U1', '970010201', 'G0000103', 'N', 'Y'),
  (9, 1, 'U2', '970010201', 'G0000109', 'N', 'Y');
INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,
                         ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES
  (1, 5, 'CNY', '01-2016', 'A', 0, 1000),
  (1, 1, 'CNY', '01-2016', 'A', 0, 200),
  (1, 1, 'USD', '01-2016', 'A', 0, 999),
  (1, 1, 'CNY', '01-2016', 'B', 0, 999),
  (1, 7, 'CNY', '01-2016', 'A', 0, 5000),
  (2, 5, 'CNY', '01-2016', 'A', 0, 999),
  (1, 3, 'CNY', '01-2016', 'A', 50, 0),
  (1, 3, 'CNY', '13-2016', 'A', 80, 0);
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, PERIOD_NAME, CURRENCY_CODE,
                           ACTUAL_FLAG, STATUS) VALUES
  (1, 1, '记-0001', '03-2016', 'CNY', 'A', 'P'),
  (2, 1, '预算', '05-2016', 'CNY', 'B', 'P'),
  (3, 2, '他账', '05-2016', 'CNY', 'A', 'P');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
                         PERIOD_NAME, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES
  (1, 1, 1, 1, '03-2016', 'P', NULL, 300),
  (1, 2, 1, 2, '05-2016', 'P', 120, NULL),
  (1, 3, 1, 2, '13-2016', 'P', 7, NULL),
  (1, 4, 1, 2, '06-2016', 'U', 11, NULL),
  (1, 5, 1, 3, '12-2016', 'P', 40, NULL),
  (1, 6, 1, 3, '13-2016', 'P', 5, NULL),
  (1, 7, 1, 3, '02-2016', 'P', 3, NULL),
  (1, 8, 1, 4, '02-2016', 'P', NULL, 500),
  (1, 9, 1, 6, '04-2016', 'P', 60, NULL),
  (1, 10, 1, 7, '05-2016', 'P', 999, NULL),
  (1, 11, 1, 2, '05-2015', 'P', 999, NULL),
  (2, 1, 1, 2, '05-2016', 'P', 999, NULL),
  (3, 1, 2, 2, '05-2016', 'P', 999, NULL);
)SQL";

// The figures of one project. The closing balance qmkyye is not kept here; the test derives it
// from these five.
struct Amounts {
  double ncjy, bnhtk, bnsr, bnzc, jkwbx;
};

// One expected row: the range text it is grouped under, the project, its name, manager
// and project type, and its amounts.
struct Want {
  std::string sele, proj, name, manager, type;
  Amounts a;
};

// The ledger is a member, so each test fills its own from kRows and does not depend on what
// another test did.
class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pinned time decides what counts as current: service type 10009 and person 3 both end on
    // 2020-12-31, and the expected rows and lists treat them as gone.
    FixClock();
    fx_.AddChart(kChart, "FX_COA", "U1", kCoa, "SEGMENT5", kProj);
    // The BEGIN and COMMIT around the rows load them as one transaction instead of one per
    // statement.
    fx_.Exec(std::string("BEGIN;") + kRows + "COMMIT;");
  }
  // The clock is not part of the fixture object, so a pinned time would otherwise carry over into
  // the tests that run next.
  void TearDown() override { rt::SetClock({}); }

  // Year, books and unit are fixed to match kRows; only the last month and the range vary. The
  // bounds are passed on as given, so an empty string stays an empty bound.
  Request Req(const std::string& month, const std::string& lo, const std::string& hi) {
    Request r;
    r.year = "2016";
    r.month = month;
    r.sob_id = kSob;
    r.ins_code = "U1";
    r.acct_id = kChart;
    r.coa_id = kCoa;
    r.proj_id = kProj;
    r.sele1 = lo;
    r.sele2 = hi;
    return r;
  }

  frametest::LedgerFixture fx_;
};

TEST_F(FixtureTest, RowsAndAmountsOfEveryVariantAreTheKnownOnes) {
  // One row per project, each account counted once per amount. G0000101 has two tasks
  // of its number (the first, 任务一, gives its row), two child ranges of 课题组甲 and
  // a second group sharing its first six characters; its account 970010401 lies in two
  // ranges of 9700104 and also under 9700106: NCJY 1000 + 200, BNHTK 300, BNZC 120 (+7
  // in month 13 where it counts, +11 unposted). G0000102 has only loans: the opening of
  // the chosen month plus that month's lines, in every edition. H0000102 only income;
  // its task's manager left in 2020: the task keeps its name, type and funding source,
  // with a blank manager. The disabled G0000104 has only spending; G0000103 has
  // nothing and is left out.
  struct Case {
    frame::Edition edition;
    const char* month;
    FundsQuery q;
    std::vector<Want> want;
  };
  const Amounts g1{1200, 300, 0, 120, 0}, g1_13{1200, 300, 0, 127, 0}, g1u{1200, 300, 0, 131, 0};
  const Amounts g2_12{0, 0, 0, 0, 40}, g2_13{0, 0, 0, 0, 85};
  const Amounts h2{0, 0, 500, 0, 0}, g4{0, 0, 0, 60, 0};
  const std::string none = "00000-虚拟课题", nsf = "10001-国家基金", grp = "G00001-课题组甲",
                    nogrp = "000000-虚拟课题组";
  const std::string zong = "纵向课题";
  const Want t1{"", "G0000101", "任务一", "张", zong, g1};
  const Want p2{"", "G0000102", "项目二", " ", " ", g2_12};
  const Want p4{"", "G0000104", "项目四", " ", " ", g4};
  const Want th{"", "H0000102", "任务H", " ", zong, h2};
  const Want ph{"", "H0000102", "项目H二", " ", " ", h2};
  auto in = [](const std::string& sele, Want w) {
    w.sele = sele.empty() ? w.proj : sele;
    return w;
  };
  auto with = [](Want w, const Amounts& a) {
    w.a = a;
    return w;
  };
  const std::vector<Want> by_project = {in("", t1), in("", p2), in("", p4), in("", th)};
  const std::vector<Want> by_project_13 = {in("", t1), in("", with(p2, g2_13)), in("", p4),
                                           in("", th)};
  const Case cases[] = {
      {frame::Edition::N, "12", FundsQuery::ProjBooks,
       {in(none, p2), in(none, p4), in(nsf, th), in(nsf, t1)}},
      {frame::Edition::N, "12", FundsQuery::ProjBooksU,
       {in(none, p2), in(none, p4), in(nsf, th), in(nsf, with(t1, g1u))}},
      {frame::Edition::N, "12", FundsQuery::ProjBooksP,
       {in(nogrp, ph), in(grp, t1), in(grp, p2), in(grp, p4)}},
      {frame::Edition::N, "12", FundsQuery::ProJ, by_project},
      {frame::Edition::N, "13", FundsQuery::ProJ, by_project_13},
      {frame::Edition::J, "12", FundsQuery::ProJ, by_project},
      {frame::Edition::J, "13", FundsQuery::ProJ, by_project_13},
      {frame::Edition::Plain, "13", FundsQuery::ProJ,
       {in("", with(t1, g1_13)), in("", with(p2, g2_13)), in("", p4), in("", th)}},
  };
  for (const Case& c : cases) {
    const projfundbal::Edition& e = EditionOf(c.edition);
    auto dm = ConnectedDM(e, fx_.Path());
    const Request r = Req(c.month, "0", "~");
    SetGlobals(r);
    dm->OpenFunds(c.q);
    const std::vector<Row> got = Fetch(*dm, c.q);
    const std::string what = std::string(projfundbal::QueryName(c.q)) + " edition '" +
                             std::string(frame::EditionSuffix(c.edition)) + "' month " + c.month;
    std::vector<Row> want;
    for (const Want& w : c.want) {
      Row row;
      row.period = std::string("2016年01月--") + c.month + "月";
      row.sele_code = w.sele;
      if (projfundbal::IsGrouped(c.q)) {
        const auto dash = w.sele.find('-');
        row.type_code = w.sele.substr(0, dash);
        row.type_name = w.sele.substr(dash + 1);
      }
      row.proj_code = w.proj;
      row.proj_name = w.name;
      row.manager = w.manager;
      row.project_type = w.type;
      row.status = projfundbal::IsUnposted(c.q) ? "A" : "P";
      row.ncjy = w.a.ncjy;
      row.bnhtk = w.a.bnhtk;
      row.bnsr = w.a.bnsr;
      row.bnzc = w.a.bnzc;
      row.jkwbx = w.a.jkwbx;
      row.qmkyye = w.a.ncjy + w.a.bnhtk + w.a.bnsr - w.a.bnzc - w.a.jkwbx;
      want.push_back(row);
    }
    ExpectSameRows(got, want, projfundbal::IsGrouped(c.q), what);
    // The plain-loop reference agrees on the hand-made ledger too.
    ExpectSameRows(got, ReferenceFunds(fx_.Path(), r, RulesOf(e, c.q), kNow),
                   projfundbal::IsGrouped(c.q), what + " (reference)");
  }
}

TEST_F(FixtureTest, RangesCompareTheWholeTextAndAnEmptyBoundMatchesNothing) {
  struct Case {
    FundsQuery q;
    const char* lo;
    const char* hi;
    std::vector<std::string> projects;
  };
  const Case cases[] = {
      // Only the projects without a funding source.
      {FundsQuery::ProjBooks, "00000-虚拟课题", "00000-虚拟课题", {"G0000102", "G0000104"}},
      // The code alone sorts before its "code-name" text: the source is outside the range.
      {FundsQuery::ProjBooks, "10001", "10001", {}},
      {FundsQuery::ProjBooks, "10001-国家基金", "10001-国家基金", {"G0000101", "H0000102"}},
      {FundsQuery::ProjBooksP, "G00001-课题组甲", "G00001-课题组甲",
       {"G0000101", "G0000102", "G0000104"}},
      {FundsQuery::ProjBooksP, "G000019-课题组丙", "G000019-课题组丙", {}},
      {FundsQuery::ProjBooksP, "", "G00001-课题组甲", {}},
      {FundsQuery::ProJ, "G0000102", "G0000104", {"G0000102", "G0000104"}},
      {FundsQuery::ProJ, "", "H0000102", {}},
  };
  const projfundbal::Edition& e = EditionOf(frame::Edition::N);
  auto dm = ConnectedDM(e, fx_.Path());
  for (const Case& c : cases) {
    SetGlobals(Req("12", c.lo, c.hi));
    dm->OpenFunds(c.q);
    std::vector<std::string> got;
    for (const Row& r : Fetch(*dm, c.q)) got.push_back(r.proj_code);
    EXPECT_EQ(got, c.projects) << projfundbal::QueryName(c.q) << " " << c.lo << ".." << c.hi;
  }
}

TEST_F(FixtureTest, ListsLeaveOutWhatTheirConditionsExclude) {
  auto dm = ConnectedDM(EditionOf(frame::Edition::N), fx_.Path());
  frame::ACCT_ID = kChart;
  frame::INS_CODE = "U1";
  auto items = [](data::Query& q, const char* code, const char* name) {
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next())
      out.push_back(q.FieldByName(code).AsString() + "-" + q.FieldByName(name).AsString());
    return out;
  };
  // Unused, template-only, disabled-only and expired service types are not listed.
  dm->OpenSeleList1();
  EXPECT_EQ(items(dm->SeleList1, "TypeCode", "TypeName"), std::vector<std::string>{"10001-国家基金"});
  // A unit that is also a project group is listed twice; the disabled group is not.
  frame::PROJ_ID = kProj;
  dm->OpenSeleList2();
  std::vector<std::string> depts = items(dm->SeleList2, "DeptCode", "DeptName");
  std::sort(depts.begin(), depts.end());
  EXPECT_EQ(depts, (std::vector<std::string>{"G00001-课题组甲", "G00001-财务单元甲",
                                             "G000019-课题组丙"}));
  // The disabled value the accounts use is listed, the unused one (another unit) is not.
  dm->OpenSeleList3();
  EXPECT_EQ(items(dm->SeleList3, "ProjCode", "ProjName"),
            (std::vector<std::string>{"G0000101-项目一", "G0000102-项目二", "G0000103-项目三",
                                      "G0000104-项目四", "H0000102-项目H二"}));
  // No project value set: the units only, and no project.
  frame::PROJ_ID = 0;
  dm->OpenSeleList2();
  EXPECT_EQ(items(dm->SeleList2, "DeptCode", "DeptName"), std::vector<std::string>{"G00001-财务单元甲"});
  EXPECT_FALSE(dm->OpenSeleList3());
}

}  // namespace
}  // namespace projfundbal_test

namespace projfundbal_test {
namespace {

// Stands in for the user interface so that the dialog can run unattended. Messages, questions and
// exceptions all end up in messages, so one check for emptiness covers every kind of complaint;
// reports are kept for inspection.
class Capture : public rt::Frontend {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  rt::MsgResult MessageBox(const std::string& text, const std::string&, rt::MsgButtons) override {
    messages.push_back(text);
    return rt::MsgResult::OK;
  }
  int RunModal(forms::Form&) override { return forms::mrCancel; }
  // Stores a copy, so the pages can be examined after the dialog's call has returned.
  void ShowReport(const report::PreparedReport& prepared, const rt::PreviewOptions&) override {
    reports.push_back(prepared);
  }
  void ShowException(const std::exception& e) override { messages.push_back(e.what()); }
  std::vector<std::string> messages;
  std::vector<report::PreparedReport> reports;
};

// A report of several pages: the unposted marker and the page texts on every page, the
// group header and footer once per group, the running totals once at the end.
TEST(FixtureReport, EveryPageCarriesItsHeaderMarkerAndPageNumber) {
  FixClock();
  frametest::LedgerFixture fx;
  fx.AddChart(kChart, "FX_COA", "U1", kCoa, "SEGMENT5", kProj);
  fx.AddSetOfBooks(kSob, "测试账套", kChart);
  fx.AddUserContext("U1");
  fx.GrantSetOfBooks(50001, kSob);
  // 90 projects in three groups of the 课题组 level; each spends 10 in May (unposted) of
  // 2016 and of 2014 (a year of each edition), with a name longer than its cell.
  std::string sql =
      "INSERT INTO FND_FLEX_HIERARCHIES (FLEX_VALUE_SET_ID, HIERARCHY_ID, HIERARCHY_NAME) "
      "VALUES (20, 7, '课题组');"
      "INSERT INTO FND_FLEX_VALUE_NORM_HIERARCHY (FLEX_VALUE_SET_ID, PARENT_FLEX_VALUE, "
      "CHILD_FLEX_VALUE_LOW, CHILD_FLEX_VALUE_HIGH) VALUES (10, '9700102', '970010201', "
      "'970010299');"
      "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, PERIOD_NAME, ACTUAL_FLAG) "
      "VALUES (1, 1, 'J1', '05-2016', 'A'), (2, 1, 'J2', '05-2014', 'A');";
  for (int g = 1; g <= 3; ++g) {
    const std::string gc = "G0000" + std::to_string(g);
    sql += "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG,"
           " SUMMARY_FLAG, STRUCTURED_HIERARCHY_LEVEL) VALUES (20, '" + gc + "', '组" + gc +
           "', 'Y', 'Y', 7);"
           "INSERT INTO FND_FLEX_VALUE_NORM_HIERARCHY (FLEX_VALUE_SET_ID, PARENT_FLEX_VALUE, "
           "CHILD_FLEX_VALUE_LOW, CHILD_FLEX_VALUE_HIGH) VALUES (20, '" + gc + "', '" + gc +
           "00', '" + gc + "99');";
    for (int p = 10; p < 40; ++p) {
      const std::string pc = gc + std::to_string(p);
      const std::string id = std::to_string(g * 100 + p);
      sql += "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, "
             "ENABLED_FLAG, SUMMARY_FLAG) VALUES (20, '" + pc +
             "', '一个名称很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长的课题" + pc +
             "', 'Y', 'N');"
             "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, "
             "SEGMENT1, SEGMENT3, SEGMENT5, SUMMARY_FLAG) VALUES (" + id + ", 1, 'U1', "
             "'970010201', '" + pc + "', 'N');"
             "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, "
             "CODE_COMBINATION_ID, PERIOD_NAME, STATUS, ACCOUNTED_DR) VALUES (1, " + id +
             ", 1, " + id + ", '05-2016', 'U', 10), (2, " + id + ", 1, " + id + ", '05-2014', 'U', 10);";
    }
  }
  fx.Exec("BEGIN;" + sql + "COMMIT;");

  Capture capture;
  rt::Frontend* previous = rt::App().SetFrontend(&capture);
  struct Case { frame::Edition ed; bool unposted; const char* page_format; const char* year; };
  for (const Case& c : {Case{frame::Edition::J, true, "第%d页  共%d页", "2014"},
                        Case{frame::Edition::N, false, "%d/%d", "2016"}}) {
    frame::ResetGlobals();
    rt::App().Reset();
    const std::string logon = fx.Logon();
    frame::SetHostLink({[logon] { return logon; }, [] { return "50001"; }, [] { return "81"; }});
    frame::PackageIdentity pkg{c.ed == frame::Edition::J ? "Projfundbal_J" : "Projfundbal_N",
                               "Projfundbal", c.ed};
    auto d = forms::CreateForm<projfundbal::TFrm_Projfundbal>(pkg);
    d->Show();
    ASSERT_TRUE(capture.messages.empty()) << capture.messages.front();
    d->RadioButton2.UserClick();
    d->CB4.UserChoose(d->CB4.Items().Count() - 1);
    d->YearCB.UserSetText(c.year);
    d->MonthCB1.UserChoose("12");
    if (c.unposted) d->CheckBox1.UserClick();
    d->Button1.UserClick();
    ASSERT_TRUE(capture.messages.empty()) << capture.messages.front();
    ASSERT_EQ(capture.reports.size(), 1u);
    const report::PreparedReport& r = capture.reports.front();
    const int pages = static_cast<int>(r.pages.size());
    const int want_rows = c.unposted ? 90 : 0;
    int rows = 0, headers = 0, footers = 0, totals = 0;
    for (int i = 0; i < pages; ++i) {
      std::string status = "<missing>", page_no = "<missing>";
      for (const auto& o : r.pages[i].objects) {
        if (o.memo_name() == "StatusM") status = o.text();
        if (o.memo_name() == "PageNoM") page_no = o.text();
        if (o.memo_name() == "ProjNameD") {
          ++rows;
          EXPECT_FALSE(o.word_wrap());
        }
        if (o.memo_name() == "Memo35") ++headers;
        if (o.memo_name() == "GBNZC") {
          ++footers;
          EXPECT_EQ(o.text(), "300.00");
        }
        if (o.memo_name() == "TBNZC") {
          ++totals;
          EXPECT_EQ(o.text(), c.unposted ? "900.00" : "");
        }
      }
      EXPECT_EQ(status, c.unposted ? "含未过账" : "") << "page " << i + 1;
      char want[64];
      std::snprintf(want, sizeof want, c.page_format, i + 1, pages);
      EXPECT_EQ(page_no, want);
    }
    EXPECT_EQ(rows, want_rows);
    if (c.unposted) {
      EXPECT_GT(pages, 1);
      EXPECT_EQ(headers, 3);
      EXPECT_EQ(footers, 3);
    } else {
      // Posted only: the unposted spending does not count, no project is listed.
      EXPECT_EQ(pages, 1);
      EXPECT_EQ(headers, 0);
    }
    EXPECT_EQ(totals, c.unposted ? 1 : 0);  // no rows: no running totals either
    capture.reports.clear();
    d->Close();
  }
  rt::App().SetFrontend(previous);
  rt::App().Reset();
  rt::SetClock({});
}

}  // namespace
}  // namespace projfundbal_test
