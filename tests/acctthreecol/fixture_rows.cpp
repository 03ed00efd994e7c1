/*
 * Loads a hand-made 2016 ledger into a test database: accounts with their detail codes, code
 * combinations, journal headers and lines, and monthly opening balances. The registration calls
 * supply the chart, the set of books and the user's access; one SQL batch then adds the rows that
 * carry amounts. The two halves are tied by literal ids alone, so an id changed in one must change
 * in the other. Expected figures in the tests are worked out from these rows, so an edited amount,
 * period or flag also changes those expectations.
 */
#include "tests/acctthreecol/fixture_rows.h"

#include "tests/frame/fixture.h"

namespace acct3_test {
namespace {

// Accounts of value set 1003: 1001 > 10010101, 10010102; 1002 > 100201; 1011 > 101101;
// 1215 > 121501; 2302 > 230201 (liability); 5001 > 500101 (expense).
const char* const kRows = R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES, ATTRIBUTE6) VALUES
  (101, 1003, '1001', '库存现金', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (102, 1003, '10010101', '出纳甲', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (103, 1003, '10010102', '出纳乙', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (104, 1003, '1002', '银行存款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', '银行存款新'),
  (105, 1003, '100201', '工行', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (106, 1003, '1011', '零余额账户', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (107, 1003, '101101', '用款额度', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (108, 1003, '1215', '其他应收款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (109, 1003, '121501', '个人借款', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (110, 1003, '2302', '应付账款', 'N', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'L', NULL),
  (111, 1003, '230201', '货款', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'L', NULL),
  (112, 1003, '5001', '业务活动费用', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'E', NULL),
  (113, 1003, '500101', '工资', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'E', NULL);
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

}  // namespace

// Meant for a newly made fixture, once. The SQL inserts fixed ids without clearing anything first,
// so a second call would try to insert every journal line and balance again.
void FillFixture(frametest::LedgerFixture& fixture) {
  // Chart 50101 and value set 1003 return as literals in the SQL: 1003 owns the account values,
  // and 50101 is on every code combination. SEGMENT1 is 0101 on all combinations but one.
  fixture.AddChart(50101, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
  fixture.AddSetOfBooks(1001, "研究所事业账套", 50101);
  fixture.AddUserContext("0101");
  fixture.GrantSetOfBooks(50001, 1001);
  // Some rows exist to be left out. For March, account 1001 must not show 999 (a header with
  // ACTUAL_FLAG B), 777 (SEGMENT1 0999) or 555 (books 1002). The opening of 1002 must stay 500,
  // without the 9999 in USD or the 8888 flagged B. The two lines of 100 on March 5 differ only in
  // line number, so a query that removes duplicates would lose one of them.
  fixture.Exec(kRows);
}

}  // namespace acct3_test
