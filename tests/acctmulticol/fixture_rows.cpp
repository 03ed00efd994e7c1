/*
 * Builds a small ledger as SQL text and loads it into a test fixture. An accumulator collects one
 * comma-separated row list for each of five tables and hands out the row ids, and the fill
 * function appends accounts, openings and journal lines to it. An account's detail has to be added
 * before its balances and lines, because they refer to it by the combination id returned then.
 * Nothing from the lists reaches the database until the single batch at the end.
 */
#include "tests/acctmulticol/fixture_rows.h"

#include <string>

namespace amc_test {
namespace {

// Pads to two digits, for account codes and dates: 5 gives "05", 13 gives "13".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Returns an SQL expression, not a plain text: three one-letter lines joined by char(10), with the
// account type on the third. The caller must therefore insert it without quotes around it.
std::string Attrs(char type) {
  return std::string("'Y' || char(10) || 'Y' || char(10) || '") + type + "'";
}

// The lists hold bare tuples, so the order of fields in each method must match the column list of
// its INSERT in FillFixture. Texts are pasted between single quotes as given and must contain
// none.
struct Sql {
  std::string values, combos, headers, lines, balances;
  int next_value = 100, next_combo = 1, next_header = 1;

  void Value(const std::string& code, const std::string& name, char summary, char type) {
    if (!values.empty()) values += ",\n";
    values += "(" + std::to_string(next_value++) + ", 1003, '" + code + "', '" + name + "', 'Y', '" +
              summary + "', " + Attrs(type) + ")";
  }
  // A detail account with its combination; returns the combination id.
  int Detail(const std::string& code, const std::string& name, char type,
             const std::string& project = "0") {
    // One call writes two rows: the value, marked as not a summary, and a combination with the
    // code in SEGMENT3 and the project in SEGMENT5.
    Value(code, name, 'N', type);
    const int id = next_combo++;
    if (!combos.empty()) combos += ",\n";
    combos += "(" + std::to_string(id) + ", 50101, 'N', '0101', 'D1', '" + code + "', '" + project +
              "')";
    return id;
  }
  int Header(const std::string& name, char actual = 'A') {
    const int id = next_header++;
    if (!headers.empty()) headers += ",\n";
    headers += "(" + std::to_string(id) + ", 1001, '" + name + "', '" + actual + "')";
    return id;
  }
  // dr and cr are SQL text, so that "NULL" leaves a side null instead of zero. The status belongs
  // to the line, so one journal can mix posted "P" and unposted "U" lines.
  void Line(int header, int num, int combo, const std::string& period, const std::string& date,
            const std::string& dr, const std::string& cr, const std::string& desc,
            const std::string& status = "P") {
    if (!lines.empty()) lines += ",\n";
    lines += "(" + std::to_string(header) + ", " + std::to_string(num) + ", 1001, " +
             std::to_string(combo) + ", '" + period + "', '" + date + " 00:00:00', '" + status +
             "', " + dr + ", " + cr + ", '" + desc + "', '经办甲')";
  }
  // An opening for one period. Nothing carries it forward: a later month has an opening only if it
  // gets its own row.
  void Balance(int combo, const std::string& period, double dr, double cr) {
    if (!balances.empty()) balances += ",\n";
    balances += "(1001, " + std::to_string(combo) + ", 'CNY', '" + period + "', 'A', " +
                std::to_string(dr) + ", " + std::to_string(cr) + ")";
  }
};

}  // namespace

// Expects a fixture without these rows: the ids restart on each call, so a second call would
// insert the same ones again.
void FillFixture(frametest::LedgerFixture& fixture) {
  fixture.AddChart(50101, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
  fixture.AddSetOfBooks(1001, "研究所事业账套", 50101);
  fixture.AddUserContext("0101");
  fixture.GrantSetOfBooks(50001, 1001);

  Sql s;
  // 5001 and its thirteen columns.
  s.Value("5001", "业务活动费用", 'Y', 'E');
  // Indexed by column number, with element 0 unused: exp[5] is the combination of detail 50010501.
  int exp[14] = {};
  for (int n = 1; n <= 13; ++n) {
    const std::string col = "5001" + Two(n);
    // The names cover the heading rule: two hyphens give the part after the second ("岗位"), none
    // gives the whole name, and one gives "项目05" from "支出-项目05".
    const std::string name = n == 1 ? "工资-基本-岗位" : n == 2 ? "津贴" : "支出-项目" + Two(n);
    s.Value(col, name, 'Y', 'E');
    exp[n] = s.Detail(col + "01", name + "明细", 'E', n == 1 ? "11010101" : "0");
  }
  // Shares column 500105 with a type-E detail. Its debit of 10 must come out once and as +10, the
  // sign of the head account's type; its own type would make it -10.
  const int exp_l = s.Detail("50010502", "代扣款", 'L');
  // 1002 and its twelve columns.
  s.Value("1002", "银行存款", 'Y', 'A');
  int bank[13] = {};
  for (int n = 1; n <= 12; ++n) {
    const std::string col = "1002" + Two(n);
    s.Value(col, "银行-户" + Two(n), 'Y', 'A');
    bank[n] = s.Detail(col + "01", "户" + Two(n) + "明细", 'A');
  }
  s.Value("2302", "应付账款", 'Y', 'L');
  s.Value("230201", "货款", 'Y', 'L');
  const int pay = s.Detail("23020101", "货款明细", 'L', "11010102");
  // An odd-length detail under 230201: in _J's column 230201 with its opening and line,
  // in no figure of _N.
  const int pay_odd = s.Detail("2302011", "旧货款", 'L');
  s.Value("1001", "库存现金", 'Y', 'A');
  s.Value("100101", "本部", 'Y', 'A');
  const int cash = s.Detail("10010101", "本部现金", 'A');
  s.Value("1215", "其他应收款", 'Y', 'A');
  s.Value("121501", "个人借款", 'Y', 'A');
  const int recv = s.Detail("12150101", "借款明细", 'A');
  s.Value("1011", "零余额账户", 'Y', 'A');
  s.Value("101101", "用款额度", 'Y', 'A');
  const int zero = s.Detail("10110101", "额度明细", 'A');

  s.Balance(bank[1], "01-2016", 1000, 0);
  s.Balance(bank[2], "01-2016", 500, 0);
  s.Balance(cash, "01-2016", 300, 0);
  // Gives requests that start in month 02 an opening for an account without lines.
  s.Balance(cash, "02-2016", 300, 0);
  s.Balance(pay, "01-2016", 0, 200);
  s.Balance(pay_odd, "01-2016", 0, 50);
  s.Balance(exp[1], "01-2016", 100, 0);
  // Read when a request starts in month 13, where the opening is 900 and not January's 100.
  s.Balance(exp[1], "13-2016", 900, 0);
  s.Balance(zero, "01-2016", 2000, 0);
  // Different amounts show a figure put in the wrong column. With the 100 on column 1, the
  // openings of 5001 add up to 100 + 75 = 175.
  for (int n = 3; n <= 12; ++n) s.Balance(exp[n], "01-2016", n, 0);
  for (int n = 4; n <= 11; ++n) s.Balance(bank[n], "01-2016", 10, 0);

  int h = s.Header("记字0105-0001 发工资");
  s.Line(h, 1, exp[1], "01-2016", "2016-01-05", "100", "NULL", "工资");
  s.Line(h, 2, bank[1], "01-2016", "2016-01-05", "NULL", "100", "付工资");
  h = s.Header("记字0210-0002");
  s.Line(h, 1, exp[13], "02-2016", "2016-02-10", "40", "NULL", "项目费");
  s.Line(h, 2, bank[2], "02-2016", "2016-02-10", "NULL", "40", "付项目费");
  h = s.Header("记字0215-0003");
  s.Line(h, 1, exp[2], "02-2016", "2016-02-15", "50", "NULL", "津贴");
  // Cancels the debit of 50 above, so column 2 has no opening and a net of zero but still counts
  // as used.
  s.Line(h, 2, exp[2], "02-2016", "2016-02-15", "NULL", "50", "冲回");
  h = s.Header("记字0301-0004");
  s.Line(h, 1, pay, "03-2016", "2016-03-01", "NULL", "100", "欠款");
  s.Line(h, 2, recv, "03-2016", "2016-03-01", "100", "NULL", "借出");
  s.Line(h, 3, pay_odd, "03-2016", "2016-03-01", "NULL", "20", "旧欠款");
  h = s.Header("记字0320-0005");
  s.Line(h, 1, exp[3], "03-2016", "2016-03-20", "7", "NULL", "未过账支出", "U");
  s.Line(h, 2, bank[12], "03-2016", "2016-03-20", "NULL", "7", "未过账付款", "U");
  s.Line(h, 3, bank[3], "03-2016", "2016-03-20", "NULL", "3", "手续费");
  h = s.Header("记字0401-0006");
  s.Line(h, 1, exp_l, "04-2016", "2016-04-01", "10", "NULL", "代扣");
  s.Line(h, 2, exp[5], "04-2016", "2016-04-01", "5", "NULL", "支出");
  // Takes 1215 below zero: no opening, +100 in March, then -150, which leaves -50.
  s.Line(h, 3, recv, "04-2016", "2016-04-01", "NULL", "150", "还款");
  s.Line(h, 4, bank[12], "04-2016", "2016-04-01", "NULL", "30", "付款");
  h = s.Header("记字1231-0007");
  // The period is 13 although the date is in December, so a request for months 01 to 12 must leave
  // this line out by its period name.
  s.Line(h, 1, exp[1], "13-2016", "2016-12-31", "20", "NULL", "调整");
  h = s.Header("预算0101", 'B');
  // A budget entry, which the queries must ignore; the large amount would stand out in column 4.
  s.Line(h, 1, exp[4], "01-2016", "2016-01-02", "999", "NULL", "预算");
  h = s.Header("记字0131-0008");
  // The day is 1 + n % 28, so it stays within 1 to 28 and starts again at n = 28: line order is
  // not date order. The 45 credits of 10 bring the opening of 2000 down to 1550.
  for (int n = 1; n <= 45; ++n)
    s.Line(h, n, zero, "01-2016", "2016-01-" + Two(1 + n % 28), "NULL", "10", "额度支出" + Two(n));

  // 1221 (A): 13 columns; the detail of the 13th, on column page 2, is a disabled value
  // (no type, so its column is signed -1). A line on it and an opening on page 1.
  s.Value("1221", "其他应收-单位", 'Y', 'A');
  int other[14] = {};
  for (int n = 1; n <= 13; ++n) {
    const std::string col = "1221" + Two(n);
    s.Value(col, "单位" + Two(n), 'Y', 'A');
    other[n] = s.Detail(col + "01", "单位" + Two(n) + "明细", 'A');
  }
  s.Balance(other[1], "01-2016", 100, 0);
  // With 100 on column 1 and 30 on column 13, the head account opens at 100 + 11 + 30 = 141, the
  // balance expected on both column pages.
  for (int n = 2; n <= 12; ++n) s.Balance(other[n], "01-2016", 1, 0);
  s.Balance(other[13], "01-2016", 30, 0);
  h = s.Header("记字0505-0009");
  s.Line(h, 1, other[13], "05-2016", "2016-05-05", "10", "NULL", "暂付");
  s.Line(h, 2, other[1], "05-2016", "2016-05-05", "NULL", "4", "收回");

  // 2006: accounts whose values start on 2007-01-01, with a balance and lines in 2006.
  // 1301 is undated, its column and detail are dated; 1302 is dated itself.
  s.Value("1301", "短期投资", 'Y', 'A');
  s.Value("1302", "长期投资", 'Y', 'A');
  s.Value("130201", "股权", 'Y', 'A');
  const int dated_detail = s.Detail("13010101", "国债", 'A');
  const int dated_head = s.Detail("13020101", "股权明细", 'A');
  s.Value("130101", "国债投资", 'Y', 'A');
  s.Balance(dated_detail, "01-2006", 100, 0);
  h = s.Header("记字0310-0101");
  s.Line(h, 1, dated_detail, "03-2006", "2006-03-10", "50", "NULL", "买入");
  // Unposted, so 1302 is listed by the header query that includes unposted lines and not by the
  // posted one.
  s.Line(h, 2, dated_head, "03-2006", "2006-03-10", "30", "NULL", "投资", "U");

  // The updates come last because they change rows inserted in the same batch. Each list needs at
  // least one row, since VALUES with nothing after it is not valid SQL. 1301 is absent from the
  // dated codes on purpose: the head stays undated while its column and detail are dated.
  fixture.Exec(
      "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,"
      " ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES) VALUES\n" + s.values + ";\n"
      "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,"
      " SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT5) VALUES\n" + s.combos + ";\n"
      "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, ACTUAL_FLAG) VALUES\n" +
      s.headers + ";\n"
      "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,"
      " PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR, DESCRIPTION,"
      " ATTRIBUTE1) VALUES\n" + s.lines + ";\n"
      "INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,"
      " ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES\n" + s.balances + ";\n"
      "UPDATE FND_FLEX_VALUES SET START_DATE_ACTIVE = '2007-01-01 00:00:00'"
      " WHERE FLEX_VALUE IN ('130101', '13010101', '1302', '130201', '13020101');\n"
      "UPDATE FND_FLEX_VALUES SET ENABLED_FLAG = 'N' WHERE FLEX_VALUE = '12211301';\n");
}

}  // namespace amc_test
