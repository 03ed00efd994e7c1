#include "tests/projthreecol/fixture_rows.h"

#include "tests/frame/fixture.h"

namespace proj3_test {
namespace {

// Accounts: 1002 > 100201 (asset), 2302 > 230201 (liability), 5001 > 500101 (expense).
// Projects: group 110101 (six characters), 11010101, 11010102 (a name with "-"),
// 1101010201 (a sub-project of 11010102); combinations also use 11010199, which has no
// value. Combinations of project 11010101: 500101 with lines in February and May, 100201
// with an opening and no lines, 230201 with a zero opening and no lines. Of 11010102:
// 500101 with period-12 and period-13 lines of 31 December, 100201 first used in April
// (no balance row at January). 1101010201: 500101 with a March line and an unposted May
// line. 11010199: 500101 with a March line. 11020101: the 14-character 50010101010101
// with an April line; 11010103: the 15-character 500101010101011 with an April line.
const char* const kRows = R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES) VALUES
  (101, 1003, '1002', '银行存款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (102, 1003, '100201', '工行', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (103, 1003, '2302', '应付账款', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'L'),
  (104, 1003, '230201', '货款', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'L'),
  (105, 1003, '5001', '业务活动费用', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'E'),
  (106, 1003, '500101', '工资', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'E'),
  (107, 1003, '50010101010101', '岗位工资-在编', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'E'),
  (108, 1003, '50010101010102', '岗位工资-聘用', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'E'),
  (201, 1005, '110101', '课题组', 'Y', 'Y', NULL),
  (202, 1005, '11010101', '课题甲', 'Y', 'N', NULL),
  (203, 1005, '11010102', '课题-乙', 'N', 'N', NULL),
  (204, 1005, '1101010201', '子课题', 'Y', 'N', NULL);
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,
  SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT5) VALUES
  (1, 50101, 'N', '0101', 'D1', '500101', '11010101'),
  (2, 50101, 'N', '0101', 'D1', '100201', '11010101'),
  (3, 50101, 'N', '0101', 'D1', '230201', '11010101'),
  (4, 50101, 'N', '0101', 'D1', '500101', '11010102'),
  (5, 50101, 'N', '0101', 'D1', '500101', '1101010201'),
  (6, 50101, 'N', '0101', 'D1', '500101', '11010199'),
  (7, 50101, 'N', '0101', 'D1', '100201', '11010102'),
  (8, 50101, 'N', '0101', 'D1', '50010101010101', '11020101'),
  (9, 50101, 'N', '0101', 'D1', '500101010101011', '11010103');
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, ACTUAL_FLAG) VALUES
  (1, 1001, '记0201', 'A'),
  (2, 1001, '记0501', 'A'),
  (3, 1001, '记1231', 'A'),
  (4, 1001, 'A调整1231', 'A'),
  (5, 1001, '记0315', 'A'),
  (6, 1001, '记0410', 'A');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR, DESCRIPTION, ATTRIBUTE1)
  VALUES
  (1, 1, 1001, 1, '02-2016', '2016-02-10 00:00:00', 'P', 100, NULL, '材料费', '张三'),
  (2, 1, 1001, 1, '05-2016', '2016-05-20 00:00:00', 'P', NULL, 40, '退回', NULL),
  (2, 2, 1001, 5, '05-2016', '2016-05-20 00:00:00', 'U', 7, NULL, '未过账', NULL),
  (3, 1, 1001, 4, '12-2016', '2016-12-31 00:00:00', 'P', 80, NULL, '工资', NULL),
  (4, 1, 1001, 4, '13-2016', '2016-12-31 00:00:00', 'P', 20, NULL, '调整', NULL),
  (5, 1, 1001, 5, '03-2016', '2016-03-15 00:00:00', 'P', 60, NULL, '差旅', NULL),
  (5, 2, 1001, 6, '03-2016', '2016-03-15 00:00:00', 'P', 10, NULL, '无名', NULL),
  (6, 1, 1001, 7, '04-2016', '2016-04-10 00:00:00', 'P', 5, NULL, '存入', NULL),
  (6, 2, 1001, 8, '04-2016', '2016-04-10 00:00:00', 'P', 9, NULL, '岗位', NULL),
  (6, 3, 1001, 9, '04-2016', '2016-04-10 00:00:00', 'P', 3, NULL, '长码', NULL);
INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,
  ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES
  (1001, 1, 'CNY', '01-2016', 'A', 1000, 0),
  (1001, 1, 'CNY', '03-2016', 'A', 1100, 0),
  (1001, 2, 'CNY', '01-2016', 'A', 500, 0),
  (1001, 2, 'CNY', '03-2016', 'A', 500, 0),
  (1001, 2, 'USD', '03-2016', 'A', 9999, 0),
  (1001, 3, 'CNY', '01-2016', 'A', 100, 100),
  (1001, 3, 'CNY', '03-2016', 'A', 100, 100),
  (1001, 7, 'CNY', '04-2016', 'A', 300, 0),
  (1001, 4, 'CNY', '12-2016', 'A', 700, 0);
)SQL";

}  // namespace

// Call it once for a ledger, since a second call would insert the same fixed ids again. A test
// that needs different data alters the rows afterwards through the fixture's Exec, before it opens
// the dialog.
void FillFixture(frametest::LedgerFixture& fixture) {
  // The arguments have to agree with the script: account values are in set 1003, project values in
  // set 1005, and the combinations carry their project in SEGMENT5 and "0101" in SEGMENT1.
  fixture.AddChart(50101, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
  fixture.AddSetOfBooks(1001, "研究所事业账套", 50101);
  fixture.AddUserContext("0101");
  // A dialog opened on this ledger must use responsibility 50001 to reach the set of books.
  fixture.GrantSetOfBooks(50001, 1001);
  // Lines and balances agree, so a changed line needs its later balances changed too: combination
  // 1 opens January at 1000, the February debit of 100 makes the March opening 1100, and the May
  // credit of 40 leaves 1060. The USD row of 9999 shares its combination and period with a CNY row
  // of 500, so a sum that mixed currencies would stand out.
  fixture.Exec(kRows);
}

}  // namespace proj3_test
