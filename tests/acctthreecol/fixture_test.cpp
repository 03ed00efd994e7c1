// The ledger queries on a hand-made ledger whose rows are worked out by hand: lines in
// one month only, an opening balance without lines, a zero opening, lines that net to
// zero, the adjusting period, an account first used after January, unposted lines,
// identical journal lines, a range of two accounts, and details listed under the
// picked level-1 code. Each case is also checked against the plain-loop reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "tests/acctthreecol/common.h"
#include "tests/acctthreecol/compare.h"
#include "tests/frame/fixture.h"

namespace acct3_test {
namespace {

using acctthreecol::LedgerQuery;

// Accounts of value set 1003: 1001 > 10010101, 10010102; 1002 > 100201; 1011 > 101101;
// 1215 > 121501; 2302 > 230201 (liability); 5001 > 500101 (expense).
const char* kRows = R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES, ATTRIBUTE6) VALUES
  (1, 1003, '1001', '库存现金', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (2, 1003, '10010101', '出纳甲', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (3, 1003, '10010102', '出纳乙', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (4, 1003, '1002', '银行存款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', '银行存款新'),
  (5, 1003, '100201', '工行', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (6, 1003, '1011', '零余额账户', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (7, 1003, '101101', '用款额度', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (8, 1003, '1215', '其他应收款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (9, 1003, '121501', '个人借款', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (10, 1003, '2302', '应付账款', 'N', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'L', NULL),
  (11, 1003, '230201', '货款', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'L', NULL),
  (12, 1003, '5001', '业务活动费用', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'E', NULL),
  (13, 1003, '500101', '工资', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'E', NULL);
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,
  SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT5) VALUES
  (1, 50101, 'N', '0101', 'D1', '10010101', '11010101'),
  (2, 50101, 'N', '0101', 'D1', '10010102', '0'),
  (3, 50101, 'N', '0101', 'D1', '100201', '0'),
  (4, 50101, 'N', '0101', 'D1', '101101', '0'),
  (5, 50101, 'N', '0101', 'D1', '121501', '0'),
  (6, 50101, 'N', '0101', 'D1', '230201', '11010102'),
  (7, 50101, 'N', '0101', 'D1', '500101', '0'),
  (8, 50101, 'N', '0999', 'D1', '10010101', '0');
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, ACTUAL_FLAG) VALUES
  (1, 1001, '记字0301-0001 报销差旅费', 'A'),
  (2, 1001, '记字0302-0002', 'A'),
  (3, 1001, '记字0201-0003', 'A'),
  (4, 1001, '记字1201-0004', 'A'),
  (5, 1001, '预算0301', 'B'),
  (6, 1001, '记字0301-0005', 'A');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR, DESCRIPTION, ATTRIBUTE1,
  ATTRIBUTE2) VALUES
  (1, 1, 1001, 1, '03-2016', '2016-03-05 00:00:00', 'P', 100, NULL, '报销', '张三', 'ZP1'),
  (1, 2, 1001, 1, '03-2016', '2016-03-05 00:00:00', 'P', 100, NULL, '报销', '张三', 'ZP1'),
  (2, 1, 1001, 2, '03-2016', '2016-03-09 00:00:00', 'P', NULL, 30, NULL, NULL, NULL),
  (2, 2, 1001, 1, '03-2016', '2016-03-20 00:00:00', 'U', 50, NULL, '未过账', '李四', NULL),
  (3, 1, 1001, 6, '02-2016', '2016-02-10 00:00:00', 'P', 100, NULL, '冲销', NULL, NULL),
  (3, 2, 1001, 6, '02-2016', '2016-02-10 00:00:00', 'P', NULL, 100, '冲销', NULL, NULL),
  (4, 1, 1001, 7, '12-2016', '2016-12-15 00:00:00', 'P', 80, NULL, '工资', NULL, NULL),
  (4, 2, 1001, 7, '13-2016', '2016-12-31 00:00:00', 'P', 20, NULL, '调整', NULL, NULL),
  (5, 1, 1001, 1, '03-2016', '2016-03-01 00:00:00', 'P', 999, NULL, '预算', NULL, NULL),
  (6, 1, 1001, 8, '03-2016', '2016-03-02 00:00:00', 'P', 777, NULL, '他单位', NULL, NULL),
  (6, 2, 1002, 1, '03-2016', '2016-03-02 00:00:00', 'P', 555, NULL, '他账套', NULL, NULL);
INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,
  ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES
  (1001, 1, 'CNY', '01-2016', 'A', 1000, 0),
  (1001, 1, 'CNY', '03-2016', 'A', 1200, 100),
  (1001, 3, 'CNY', '01-2016', 'A', 500, 0),
  (1001, 3, 'CNY', '02-2016', 'A', 500, 0),
  (1001, 3, 'CNY', '03-2016', 'A', 500, 0),
  (1001, 3, 'USD', '01-2016', 'A', 9999, 0),
  (1001, 3, 'CNY', '01-2016', 'B', 8888, 0),
  (1001, 4, 'CNY', '01-2016', 'A', 40, 40),
  (1001, 5, 'CNY', '04-2016', 'A', 300, 0),
  (1001, 5, 'CNY', '05-2016', 'A', 300, 0),
  (1001, 6, 'CNY', '01-2016', 'A', 0, 200),
  (1001, 6, 'CNY', '02-2016', 'A', 0, 200),
  (1001, 6, 'CNY', '03-2016', 'A', 0, 200),
  (1001, 7, 'CNY', '12-2016', 'A', 600, 0),
  (1001, 7, 'CNY', '13-2016', 'A', 680, 0);
)SQL";

std::string Amount(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", x);
  return buf;
}

// A row as "CODE PERIODNAME AMONTH/ADAY PDR PCR STATUS ASTATUS".
std::string RowText(data::Query& q) {
  return q.FieldByName("CODE").AsString() + " " + q.FieldByName("PERIODNAME").AsString() + " " +
         q.FieldByName("AMONTH").AsString() + "/" + q.FieldByName("ADAY").AsString() + " " +
         Amount(q.FieldByName("PDR").AsFloat()) + " " + Amount(q.FieldByName("PCR").AsFloat()) +
         " " + q.FieldByName("STATUS").AsString() + " " + q.FieldByName("ASTATUS").AsString();
}

// The account columns as "CODENAME ACCTTYPE BDR1 BCR1 BA0 BA1".
std::string AccountText(data::Query& q) {
  return q.FieldByName("CODENAME").AsString() + " " + q.FieldByName("ACCTTYPE").AsString() +
         " " + Amount(q.FieldByName("BDR1").AsFloat()) + " " +
         Amount(q.FieldByName("BCR1").AsFloat()) + " " + Amount(q.FieldByName("BA0").AsFloat()) +
         " " + Amount(q.FieldByName("BA1").AsFloat());
}

struct Case {
  const char* what;
  LedgerQuery query;
  const char* m1;
  const char* m2;
  const char* code1;
  const char* code2;
  std::vector<std::string> rows;
  std::vector<std::string> accounts;  // per row, or one for every row
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"lines only in March; identical lines both listed; details under level-1 1001",
       LedgerQuery::AcctBooks, "01", "06", "1001", "1001",
       {"1001 01-2016 01/ 0.00 0.00  P", "1001 02-2016 02/ 0.00 0.00  P",
        "1001 03-2016 03/05 100.00 0.00  P", "1001 03-2016 03/05 100.00 0.00  P",
        "1001 03-2016 03/09 0.00 30.00  P", "1001 04-2016 04/ 0.00 0.00  P",
        "1001 05-2016 05/ 0.00 0.00  P", "1001 06-2016 06/ 0.00 0.00  P"},
       {"库存现金 借 0.00 0.00 1000.00 1000.00"}},
      {"unposted variant: the unposted line is listed and marked, openings unchanged",
       LedgerQuery::AcctBooksU, "03", "03", "1001", "1001",
       {"1001 03-2016 03/05 100.00 0.00  A", "1001 03-2016 03/05 100.00 0.00  A",
        "1001 03-2016 03/09 0.00 30.00  A", "1001 03-2016 03/20 50.00 0.00 * A"},
       {"库存现金 借 200.00 100.00 1000.00 1100.00"}},
      {"an opening balance and no lines: a filler row per month",
       LedgerQuery::AcctBooks, "01", "03", "1002", "1002",
       {"1002 01-2016 01/ 0.00 0.00  P", "1002 02-2016 02/ 0.00 0.00  P",
        "1002 03-2016 03/ 0.00 0.00  P"},
       {"银行存款新 借 0.00 0.00 500.00 500.00"}},
      {"a zero opening and no lines: no rows", LedgerQuery::AcctBooks, "01", "12", "1011",
       "1011", {}, {}},
      {"lines that net to zero: listed, no opening fillers; a disabled value still named",
       LedgerQuery::AcctBooks, "01", "03", "2302", "2302",
       {"2302 01-2016 01/ 0.00 0.00  P", "2302 02-2016 02/10 100.00 0.00  P",
        "2302 02-2016 02/10 0.00 100.00  P", "2302 03-2016 03/ 0.00 0.00  P"},
       {"应付账款 贷 0.00 0.00 200.00 200.00"}},
      {"period 13: its own rows after 12, dated in December",
       LedgerQuery::AcctBooks, "12", "13", "5001", "5001",
       {"5001 12-2016 12/15 80.00 0.00  P", "5001 13-2016 12/31 20.00 0.00  P"},
       {"业务活动费用 借 600.00 0.00 0.00 600.00"}},
      {"first used after January: no year-opening row", LedgerQuery::AcctBooks, "04", "06",
       "1215", "1215",
       {"1215 04-2016 04/ 0.00 0.00  P", "1215 05-2016 05/ 0.00 0.00  P",
        "1215 06-2016 06/ 0.00 0.00  P"},
       {"其他应收款 借 300.00 0.00 0.00 300.00"}},
      {"a range of two accounts, each with its own figures", LedgerQuery::AcctBooks, "03", "03",
       "1001", "1002",
       {"1001 03-2016 03/05 100.00 0.00  P", "1001 03-2016 03/05 100.00 0.00  P",
        "1001 03-2016 03/09 0.00 30.00  P", "1002 03-2016 03/ 0.00 0.00  P"},
       {"库存现金 借 200.00 100.00 1000.00 1100.00", "银行存款新 借 0.00 0.00 500.00 500.00"}},
      {"an account with lines outside the range and no opening there: no rows",
       LedgerQuery::AcctBooks, "02", "02", "1001", "1001", {}, {}},
      {"no pick: no rows", LedgerQuery::AcctBooks, "01", "12", "", "", {}, {}},
  };
  return cases;
}

class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetGlobals();
    fixture_.Exec(kRows);
  }
  frametest::LedgerFixture fixture_;
};

TEST_F(FixtureTest, EdgeCasesRowByRow) {
  const acctthreecol::Edition& e = acctthreecol::EditionOf(frame::Edition::N);
  auto dm = ConnectedDM(e, fixture_.Path());
  const Books books{1001, 50101, 1003, "0101", false};
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Request r = MakeRequest(books, "2016", c.m1, c.m2, c.code1, c.code2);
    SetGlobals(r);
    data::Query& q = dm->LedgerQueryOf(c.query);
    EXPECT_EQ(dm->OpenLedger(c.query), !c.rows.empty());
    std::vector<std::string> rows, accounts;
    for (q.First(); !q.Eof(); q.Next()) {
      rows.push_back(RowText(q));
      accounts.push_back(AccountText(q));
    }
    EXPECT_EQ(rows, c.rows);
    if (c.accounts.size() == 1) {
      for (const std::string& a : accounts) EXPECT_EQ(a, c.accounts[0]);
    } else {
      // Per account code, in order of first appearance.
      std::vector<std::string> firsts;
      std::string last;
      for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName("CODE").AsString() != last) {
          last = q.FieldByName("CODE").AsString();
          firsts.push_back(AccountText(q));
        }
      EXPECT_EQ(firsts, c.accounts);
    }
    ExpectRows(q, ReferenceRows(fixture_.Path(), r, RulesOf(e, c.query)));
  }
}

TEST_F(FixtureTest, JournalLineColumns) {
  auto dm = ConnectedDM(acctthreecol::EditionOf(frame::Edition::J), fixture_.Path());
  SetGlobals(MakeRequest({1001, 50101, 1003, "0101", false}, "2016", "03", "03", "1001", "1001"));
  struct Variant { LedgerQuery q; const char* projno; };
  for (const Variant& v : {Variant{LedgerQuery::AcctBooks, "11010101"},
                           Variant{LedgerQuery::AcctBooksJJ, "D1"}}) {
    data::Query& q = dm->LedgerQueryOf(v.q);
    dm->OpenLedger(v.q);
    q.First();
    EXPECT_EQ(q.FieldByName("PROJNO").AsString(), v.projno);
    EXPECT_EQ(q.FieldByName("AYEAR").AsString(), "2016");
    EXPECT_EQ(q.FieldByName("ZP").AsString(), "ZP1");
    EXPECT_EQ(q.FieldByName("VOUCHERNAME").AsString(), "记字0301-0001");
    EXPECT_EQ(q.FieldByName("NAME").AsString(), "张三");
    EXPECT_EQ(q.FieldByName("NOTE").AsString(), "报销");
    EXPECT_TRUE(q.FieldByName("STATUS").IsNull());
    q.SetRecNo(3);  // the line without handler or description
    EXPECT_EQ(q.FieldByName("NAME").AsString(), " ");
    EXPECT_EQ(q.FieldByName("NOTE").AsString(), " ");
    EXPECT_EQ(q.FieldByName("ZP").AsString(), "");
  }
}

}  // namespace
}  // namespace acct3_test
