// The journal queries and the template on a hand-made ledger: the filler row of an
// account with an opening balance and no lines (also when another set of books has
// lines on the same combinations), an opening balance with no balance row, the
// adjusting period dated in December, the even-length rule of the _N edition, unposted
// lines, a credit-normal account whose balance comes to 平, an account value longer than
// the _J and plain editions' cut of 13, and the empty journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/report/prepared.h"
#include "reports/cashbankjnl/templates.h"
#include "tests/cashbankjnl/common.h"
#include "tests/frame/fixture.h"

namespace cbj_test {
namespace {

using Texts = std::vector<std::string>;

// Accounts of value set 1003 (chart 50101, unit 0101, set of books 1001; 1002 is a
// second set of books on the same chart): 1001 > 10010101, 10010102 (and the odd-length
// 1001011 on a combination only); 1002 > 100201, 100202; 1011 > 101101; 2001 > 200101
// (liability); 1015 > 10150100000001 (14 characters).
const char* const kRows = R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES, ATTRIBUTE6) VALUES
  (101, 1003, '1001', '库存现金', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (102, 1003, '10010101', '本部现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (103, 1003, '10010102', '分部现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (104, 1003, '1002', '银行存款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (105, 1003, '100201', '工行', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (106, 1003, '100202', '建行', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', '建设银行'),
  (107, 1003, '1011', '零余额账户', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (108, 1003, '101101', '用款额度', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (109, 1003, '2001', '短期借款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'L', NULL),
  (110, 1003, '200101', '银行借款', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'L', NULL),
  (111, 1003, '1015', '财政额度', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (112, 1003, '10150100000001', '授权支付', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A',
   '财政授权支付额度');
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,
  SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT5) VALUES
  (1, 50101, 'N', '0101', 'D1', '10010101', '0'),
  (2, 50101, 'N', '0101', 'D1', '10010102', '0'),
  (3, 50101, 'N', '0101', 'D1', '100201', '0'),
  (4, 50101, 'N', '0101', 'D1', '101101', '0'),
  (5, 50101, 'N', '0101', 'D1', '200101', '0'),
  (6, 50101, 'N', '0101', 'D1', '1001011', '0'),
  (7, 50101, 'N', '0999', 'D1', '10010101', '0'),
  (9, 50101, 'N', '0101', 'D1', '100202', '0'),
  (10, 50101, 'N', '0101', 'D1', '10150100000001', '0');
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, ACTUAL_FLAG) VALUES
  (1, 1001, '记字0103-0001 提取现金', 'A'),
  (2, 1001, '记字0210-0002', 'A'),
  (3, 1001, '预算0301', 'B'),
  (4, 1001, '记字1215-0004', 'A'),
  (5, 1002, '记字0305-0005', 'A'),
  (6, 1001, '记字0315-0006', 'A');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR, DESCRIPTION, ATTRIBUTE1,
  ATTRIBUTE2) VALUES
  (1, 1, 1001, 1, '01-2016', '2016-01-03 00:00:00', 'P', 100, NULL, '提取现金', '张三', 'ZP001'),
  (1, 2, 1001, 2, '01-2016', '2016-01-03 00:00:00', 'P', NULL, 30, NULL, NULL, NULL),
  (1, 3, 1001, 7, '01-2016', '2016-01-03 00:00:00', 'P', 777, NULL, '他单位', NULL, NULL),
  (2, 1, 1001, 1, '02-2016', '2016-02-10 00:00:00', 'U', 50, NULL, '未过账', '李四', NULL),
  (2, 2, 1001, 6, '02-2016', '2016-02-10 00:00:00', 'P', 7, NULL, '奇数长度', NULL, NULL),
  (2, 3, 1001, 9, '02-2016', '2016-02-20 00:00:00', 'P', NULL, 50, '付款', '王五', 'ZP009'),
  (3, 1, 1001, 1, '03-2016', '2016-03-01 00:00:00', 'P', 999, NULL, '预算', NULL, NULL),
  (4, 1, 1001, 1, '12-2016', '2016-12-15 00:00:00', 'P', 10, NULL, '十二月', NULL, NULL),
  (4, 2, 1001, 1, '13-2016', '2016-12-31 00:00:00', 'P', NULL, 5, '调整期', NULL, NULL),
  (4, 3, 1001, 2, '12-2016', '2016-12-31 00:00:00', 'P', 1, NULL, '年末', NULL, NULL),
  (5, 1, 1002, 4, '03-2016', '2016-03-05 00:00:00', 'P', 60, NULL, '他账套', NULL, NULL),
  (6, 1, 1001, 5, '03-2016', '2016-03-15 00:00:00', 'P', 100, NULL, '还款', NULL, NULL),
  (6, 2, 1001, 10, '03-2016', '2016-03-16 00:00:00', 'P', NULL, 44.17, '支用额度', NULL, NULL);
INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,
  ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES
  (1001, 1, 'CNY', '01-2016', 'A', 1000, 0),
  (1001, 1, 'CNY', '02-2016', 'A', 1100, 0),
  (1001, 1, 'CNY', '12-2016', 'A', 1100, 0),
  (1001, 1, 'USD', '01-2016', 'A', 9999, 0),
  (1001, 1, 'CNY', '01-2016', 'B', 8888, 0),
  (1001, 2, 'CNY', '01-2016', 'A', 200, 0),
  (1001, 2, 'CNY', '02-2016', 'A', 200, 30),
  (1001, 2, 'CNY', '12-2016', 'A', 200, 30),
  (1001, 6, 'CNY', '01-2016', 'A', 5, 0),
  (1001, 3, 'CNY', '03-2016', 'A', 500, 0),
  (1001, 4, 'CNY', '01-2016', 'A', 300, 0),
  (1001, 4, 'CNY', '03-2016', 'A', 300, 0),
  (1002, 4, 'CNY', '03-2016', 'A', 40, 0),
  (1001, 5, 'CNY', '01-2016', 'A', 0, 100),
  (1001, 5, 'CNY', '03-2016', 'A', 0, 100),
  (1001, 9, 'CNY', '01-2016', 'A', 800, 0),
  (1001, 9, 'CNY', '02-2016', 'A', 800, 0),
  (1001, 9, 'CNY', '03-2016', 'A', 800, 50),
  (1001, 10, 'CNY', '01-2016', 'A', 696.17, 0);
)SQL";

// The texts of a memo on one page, top to bottom.
Texts On(const report::PreparedReport& r, size_t page, const std::string& memo) {
  if (page >= r.pages.size()) return {"<no page>"};
  Texts out;
  for (const auto& o : r.pages[page].objects)
    if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

std::string First(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts t = On(r, page, memo);
  return t.empty() ? "<missing>" : t.front();
}

const Books kBooks{1001, 50101, 1003, "0101", false};

class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetGlobals();
    cashbankjnl::ResetFamilyGlobals();
    fixture_.AddChart(50101, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
    fixture_.AddSetOfBooks(1001, "研究所事业账套", 50101);
    fixture_.AddSetOfBooks(1002, "第二账套", 50101);
    fixture_.AddUserContext("0101");
    fixture_.GrantSetOfBooks(50001, 1001);
    fixture_.Exec(kRows);
  }

  // Opens the journal of the request on the fixture; the query that ran.
  data::Query& Open(frame::Edition ed, bool unposted, const Request& r) {
    dm_ = ConnectedDM(cashbankjnl::EditionOf(ed), fixture_.Path());
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    EXPECT_TRUE(dm_->OpenBookSets());
    SetGlobals(r);
    unposted ? dm_->OpenAcctBooksU() : dm_->OpenAcctBooks();
    data::Query& q = unposted ? dm_->AcctBooksU : dm_->AcctBooks;
    dm_->frxDBDataset3.SetDataSet(&q);
    return q;
  }

  report::PreparedReport Prepare(frame::Edition ed, bool unposted, const Request& r) {
    Open(ed, unposted, r);
    report::Report rep;
    cashbankjnl::BuildTemplate(rep, cashbankjnl::EditionOf(ed), dm_->frxDBDataset3,
                               dm_->BookSetsF);
    return rep.PrepareReport();
  }

  frametest::LedgerFixture fixture_;
  std::unique_ptr<cashbankjnl::TDM> dm_;
};

// Every cell of both variants of every edition against the reference, and the figures
// worked out by hand.
TEST_F(FixtureTest, JournalRowsMatchTheReferenceAndTheWorkedFigures) {
  struct Case {
    frame::Edition ed;
    bool unposted;
    const char *m1, *m2, *code;
    Texts notes;        // NOTE of each row, in order
    double bdr1, bcr1;  // year-to-date before the range
    double ba0, ba1;
  };
  const auto N = frame::Edition::N, J = frame::Edition::J, P = frame::Edition::Plain;
  const Case cases[] = {
      // The budget line, the other unit's line and the odd-length code are left out; the
      // December lines sort by date, the adjusting period among them.
      {N, false, "01", "13", "1001", {"提取现金", " ", "十二月", "调整期", "年末"}, 0, 0, 1200, 1200},
      // Plain and _J take the odd-length code (and its opening balance) too.
      {P, false, "01", "13", "1001", {"提取现金", " ", "奇数长度", "十二月", "调整期", "年末"}, 0, 0, 1205, 1205},
      {J, false, "01", "13", "1001", {"提取现金", " ", "奇数长度", "十二月", "调整期", "年末"}, 0, 0, 1205, 1205},
      // Unposted lines count in the variant.
      {N, true, "02", "02", "1001", {"未过账"}, 100, 30, 1200, 1270},
      // Without the unposted line February has no line: the filler row.
      {N, false, "02", "02", "1001", {""}, 100, 30, 1200, 1270},
      // A sub-account alone.
      {N, false, "12", "13", "10010101", {"十二月", "调整期"}, 100, 0, 1000, 1100},
      // Opening balance, no line in the range: one filler row; the other set of books'
      // line on the same combination does not hide it.
      {N, false, "03", "05", "101101", {""}, 0, 0, 300, 300},
      {N, true, "03", "05", "1011", {""}, 0, 0, 300, 300},
      // No balance row at the year's start: BA0 is empty.
      {N, false, "03", "05", "100201", {""}, 500, 0, 0, 500},
      // The first line in February, the range from January.
      {N, false, "01", "03", "100202", {"付款"}, 0, 0, 800, 800},
      // A credit-normal account.
      {N, false, "03", "03", "200101", {"还款"}, 0, 0, 100, 100},
      // A value longer than the cut is still the chosen account, with its opening.
      {P, false, "01", "13", "10150100000001", {"支用额度"}, 0, 0, 696.17, 696.17},
      {J, false, "01", "13", "10150100000001", {"支用额度"}, 0, 0, 696.17, 696.17},
      {N, false, "01", "13", "10150100000001", {"支用额度"}, 0, 0, 696.17, 696.17},
      // An empty code finds nothing.
      {N, false, "01", "13", "", {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const Request r = MakeRequest(kBooks, "2016", c.m1, c.m2, c.code, "cash");
    data::Query& q = Open(c.ed, c.unposted, r);
    const cashbankjnl::Edition& e = cashbankjnl::EditionOf(c.ed);
    const std::string where = std::string(frame::EditionSuffix(c.ed)) + " " + c.code + " " +
                              c.m1 + "-" + c.m2 + (c.unposted ? " U" : "");
    EXPECT_EQ(CompareRows(q, ReferenceRows(fixture_.Path(), r, RulesOf(e, c.unposted))), "")
        << where;
    Texts notes;
    for (q.First(); !q.Eof(); q.Next()) notes.push_back(q.FieldByName("NOTE").AsString());
    EXPECT_EQ(notes, c.notes) << where;
    if (q.RecordCount() == 0) continue;
    q.First();
    EXPECT_DOUBLE_EQ(q.FieldByName("BDR1").AsFloat(), c.bdr1) << where;
    EXPECT_DOUBLE_EQ(q.FieldByName("BCR1").AsFloat(), c.bcr1) << where;
    EXPECT_DOUBLE_EQ(q.FieldByName("BA0").AsFloat(), c.ba0) << where;
    EXPECT_DOUBLE_EQ(q.FieldByName("BA1").AsFloat(), c.ba1) << where;
    EXPECT_EQ(q.FieldByName("ASTATUS").AsString(), c.unposted ? "A" : "P") << where;
  }
}

TEST_F(FixtureTest, RowColumnsOfALineAndOfTheFiller) {
  data::Query& q =
      Open(frame::Edition::N, true, MakeRequest(kBooks, "2016", "01", "02", "1001", "bank"));
  ASSERT_EQ(q.RecordCount(), 3);
  q.First();
  EXPECT_EQ(q.FieldByName("CODETYPE").AsString(), "bank");
  EXPECT_EQ(q.FieldByName("CODE").AsString(), "1001");
  EXPECT_EQ(q.FieldByName("PERIODNAME").AsString(), "01-2016");
  EXPECT_EQ(q.FieldByName("AYEAR").AsString() + q.FieldByName("AMONTH").AsString() +
                q.FieldByName("ADAY").AsString(),
            "20160103");
  EXPECT_EQ(q.FieldByName("ZP").AsString(), "ZP001");
  EXPECT_EQ(q.FieldByName("VOUCHERNAME").AsString(), "记字0103-0001");
  EXPECT_EQ(q.FieldByName("NAME").AsString(), "张三");
  EXPECT_EQ(q.FieldByName("CODENAME").AsString(), "库存现金");
  EXPECT_EQ(q.FieldByName("ACCTTYPE").AsString(), "借");
  q.Next();  // no handler, no description: a single blank each
  EXPECT_EQ(q.FieldByName("NAME").AsString(), " ");
  EXPECT_EQ(q.FieldByName("NOTE").AsString(), " ");
  EXPECT_EQ(q.FieldByName("STATUS").AsString(), "");
  q.Next();
  EXPECT_EQ(q.FieldByName("STATUS").AsString(), "*");

  data::Query& f =
      Open(frame::Edition::N, false, MakeRequest(kBooks, "2016", "03", "05", "1011", "bank"));
  ASSERT_EQ(f.RecordCount(), 1);
  f.First();
  EXPECT_EQ(f.FieldByName("PERIODNAME").AsString(), "03-2016");
  EXPECT_TRUE(f.FieldByName("ADATE").IsNull());
  EXPECT_EQ(f.FieldByName("AYEAR").AsString(), "2016");
  EXPECT_EQ(f.FieldByName("AMONTH").AsString(), "03");
  for (const char* field : {"ADAY", "ZP", "VOUCHERNAME", "NAME", "NOTE", "STATUS"})
    EXPECT_EQ(f.FieldByName(field).AsString(), "") << field;
  EXPECT_EQ(f.FieldByName("PDR").AsFloat(), 0);
  EXPECT_EQ(f.Fields(15).AsString(), "1011");  // the account part's own code
}

// The template: the opening line, day, period and year-to-date lines, directions.
TEST_F(FixtureTest, TemplateTotalsBalancesAndDirections) {
  struct Case {
    const char *m1, *m2, *code;
    bool unposted;
    std::string open_label, open_dir, open_bal;
    Texts day_dr, day_cr, day_bal, month_dr, year_dr, year_bal, dirs, marks;
  };
  const Case cases[] = {
      // The January day; December splits into the periods 12, 13, 12 by date order.
      {"01", "13", "1001", false, "年初余额", "借", "1,200.00",
       {"100.00", "10.00", "0.00", "1.00"}, {"30.00", "0.00", "5.00", "0.00"},
       {"1,270.00", "1,280.00", "1,275.00", "1,276.00"},
       {"100.00", "10.00", "0.00", "1.00"},
       {"100.00", "110.00", "110.00", "111.00"},
       {"1,270.00", "1,280.00", "1,275.00", "1,276.00"},
       {"借", "借", "借", "借"}, {"", "", "", "", ""}},
      // Unposted lines carry their mark.
      {"02", "02", "1001", true, "期初余额", "借", "1,270.00", {"50.00"}, {"0.00"},
       {"1,320.00"}, {"50.00"}, {"150.00"}, {"1,320.00"}, {"借"}, {"*"}},
      // Opening balance and no line: the filler row, totals of 0.00 with the balance.
      {"03", "05", "101101", false, "期初余额", "借", "300.00", {"0.00"}, {"0.00"},
       {"300.00"}, {"0.00"}, {"0.00"}, {"300.00"}, {"借"}, {""}},
      // The first line in February with the range from January: 期初余额, the balance
      // at the start of period 01.
      {"01", "03", "100202", false, "期初余额", "借", "800.00", {"0.00"}, {"50.00"},
       {"750.00"}, {"0.00"}, {"0.00"}, {"750.00"}, {"借"}, {""}},
      // Credit-normal: 贷 beside the balance; a balance of 0.00 prints 平.
      {"03", "03", "200101", false, "期初余额", "贷", "100.00", {"100.00"}, {"0.00"},
       {"0.00"}, {"100.00"}, {"100.00"}, {"0.00"}, {"平"}, {""}},
  };
  for (const Case& c : cases) {
    const auto r =
        Prepare(frame::Edition::N, c.unposted, MakeRequest(kBooks, "2016", c.m1, c.m2, c.code, "cash"));
    const std::string where = std::string(c.code) + " " + c.m1 + "-" + c.m2;
    ASSERT_EQ(r.pages.size(), 1u) << where;
    EXPECT_EQ(First(r, 0, "TitleM"), "现金日记账") << where;
    EXPECT_EQ(First(r, 0, "StatusM"), c.unposted ? "含未过账" : "") << where;
    EXPECT_EQ(First(r, 0, "Memo37"), c.open_label) << where;
    EXPECT_EQ(First(r, 0, "OpenDirM"), c.open_dir) << where;
    EXPECT_EQ(First(r, 0, "OpenBalM"), c.open_bal) << where;
    EXPECT_EQ(On(r, 0, "DayDrM"), c.day_dr) << where;
    EXPECT_EQ(On(r, 0, "DayCrM"), c.day_cr) << where;
    EXPECT_EQ(On(r, 0, "DayBalM"), c.day_bal) << where;
    EXPECT_EQ(On(r, 0, "MonthDrM"), c.month_dr) << where;
    EXPECT_EQ(On(r, 0, "YearDrM"), c.year_dr) << where;
    EXPECT_EQ(On(r, 0, "YearBalM"), c.year_bal) << where;
    EXPECT_EQ(On(r, 0, "MonthDirM"), c.dirs) << where;
    EXPECT_EQ(On(r, 0, "LineStatusM"), c.marks) << where;
    EXPECT_EQ(On(r, 0, "Memo28").size(), c.day_dr.size()) << where;
    for (const std::string& t : On(r, 0, "Memo28")) EXPECT_EQ(t, "本日合计");
    for (const std::string& t : On(r, 0, "Memo12")) EXPECT_EQ(t, "本月合计");
    for (const std::string& t : On(r, 0, "Memo19")) EXPECT_EQ(t, "本年累计");
  }
}

TEST_F(FixtureTest, TemplateHeadingsAndPageTextByEdition) {
  struct Case {
    frame::Edition ed;
    const char* type;
    const char* code;
    std::string title, acct_name, page_no;
  };
  const Case cases[] = {
      {frame::Edition::N, "cash", "1001", "现金日记账", "账簿名称：(1001) 库存现金", "1/1"},
      {frame::Edition::J, "bank", "100202", "银行存款日记账", "账簿名称：(100202) 建设银行",
       "第1页  共1页"},
      {frame::Edition::Plain, "bank", "100202", "银行存款日记账",
       "账簿名称：(100202) 建设银行", "第1页  共1页"},
      {frame::Edition::Plain, "bank", "10150100000001", "银行存款日记账",
       "账簿名称：(10150100000001) 财政授权支付额度", "第1页  共1页"},
      // An empty journal still names its journal in the title.
      {frame::Edition::N, "cash", "", "现金日记账", "账簿名称：() ", "1/1"},
      {frame::Edition::Plain, "bank", "", "银行存款日记账", "账簿名称：() ", "第1页  共1页"},
  };
  for (const Case& c : cases) {
    cashbankjnl::CodeType = c.type;
    const auto r = Prepare(c.ed, false, MakeRequest(kBooks, "2016", "01", "13", c.code, c.type));
    ASSERT_EQ(r.pages.size(), 1u) << c.code;
    EXPECT_EQ(First(r, 0, "TitleM"), c.title) << c.code;
    EXPECT_EQ(First(r, 0, "AcctNameM"), c.acct_name) << c.code;
    EXPECT_EQ(First(r, 0, "PageNoM"), c.page_no) << c.code;
    EXPECT_EQ(First(r, 0, "OrgM").rfind("单位：Norvale", 0), 0u) << First(r, 0, "OrgM");
    EXPECT_EQ(First(r, 0, "Memo51").rfind("打印时间：", 0), 0u);
    const Texts headings = {First(r, 0, "MonthM"), First(r, 0, "DayM"), First(r, 0, "CheckNoM"),
                            First(r, 0, "noM"),    First(r, 0, "NameM"), First(r, 0, "ExpM"),
                            First(r, 0, "drM"),    First(r, 0, "crM"),  First(r, 0, "drcrM"),
                            First(r, 0, "balM")};
    EXPECT_EQ(headings, (Texts{"月", "日", "支票号", "凭证编号", "经办人", "摘     要", "借方金额",
                               "贷方金额", "借/贷", "余额"}));
    if (*c.code) {
      EXPECT_EQ(First(r, 0, "YearM"), "2016年");
    }
  }
}

// An account value longer than the cut keeps its name, its normal side and its opening
// balance, so its balances run on the debit side.
TEST_F(FixtureTest, LongAccountValueKeepsItsNameSideAndOpening) {
  for (frame::Edition ed : {frame::Edition::J, frame::Edition::Plain}) {
    const auto r =
        Prepare(ed, false, MakeRequest(kBooks, "2016", "01", "13", "10150100000001", "bank"));
    const std::string where(frame::EditionSuffix(ed));
    ASSERT_EQ(r.pages.size(), 1u) << where;
    EXPECT_EQ(First(r, 0, "AcctNameM"), "账簿名称：(10150100000001) 财政授权支付额度") << where;
    EXPECT_EQ(First(r, 0, "OpenDirM"), "借") << where;
    EXPECT_EQ(First(r, 0, "OpenBalM"), "696.17") << where;
    EXPECT_EQ(On(r, 0, "YearBalM"), Texts{"652.00"}) << where;
    EXPECT_EQ(On(r, 0, "MonthDirM"), Texts{"借"}) << where;
  }
}

// Every name the template uses (bands, memos, fields, handlers, variables) exists, in
// every edition; only the _J template runs in two passes.
TEST_F(FixtureTest, TemplateNamesAreValid) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    Open(ed, false, MakeRequest(kBooks, "2016", "01", "13", "1001", "cash"));
    report::Report rep;
    cashbankjnl::BuildTemplate(rep, cashbankjnl::EditionOf(ed), dm_->frxDBDataset3,
                               dm_->BookSetsF);
    EXPECT_NO_THROW(rep.Validate()) << frame::EditionSuffix(ed);
    EXPECT_EQ(rep.two_pass(), ed == frame::Edition::J);
  }
}

}  // namespace
}  // namespace cbj_test
