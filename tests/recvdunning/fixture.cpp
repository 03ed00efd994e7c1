/*
 * Fills a scratch ledger with a few hand-picked loans and repayments whose open amounts can be
 * worked out on paper. The constructor first sets up the chart, books, user context and access
 * through the ledger object, then gathers plain SQL in one string. Small helpers return INSERT
 * text and touch no database. Everything in that string runs as a single transaction at the end,
 * and a separate method later reshapes one loan.
 */
#include "tests/recvdunning/fixture.h"

#include <string>

namespace recvdunning_test {
namespace {

// Zero becomes NULL, so a line carries an amount on one side and nothing on the other.
std::string Num(double v) { return v == 0 ? std::string("NULL") : std::to_string(v); }

// One invoice distribution with its payables accounting line under a header of its
// own (ids shared); `prepay` 0 for none.
std::string Item(int id, const std::string& day, int vendor, int ccid, double dr, double cr,
                 int prepay, const std::string& inum, const std::string& desc,
                 const std::string& reversal = "NULL", const std::string& posted = "'Y'") {
  // One id keys all the rows: with id 2 the distribution, invoice, header and line are all 2,
  // SOURCE_ID 2 leads from the line back to its distribution, and the voucher number is 602. Each
  // call therefore needs an id of its own.
  const std::string i = std::to_string(id);
  const std::string date = "'" + day + " 00:00:00'";
  return "INSERT INTO AP_INVOICE_DISTRIBUTIONS_ALL (INVOICE_DISTRIBUTION_ID, INVOICE_ID, "
         "SET_OF_BOOKS_ID, ACCOUNTING_DATE, PREPAY_DISTRIBUTION_ID, REVERSAL_FLAG, POSTED_FLAG) "
         "VALUES (" + i + ", " + i + ", " + std::to_string(kFxSob) + ", " + date + ", " +
         (prepay ? std::to_string(prepay) : std::string("NULL")) + ", " + reversal + ", " +
         posted + ");"
         "INSERT INTO AP_AE_HEADERS_ALL (AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE) VALUES (" +
         i + ", " + std::to_string(kFxSob) + ", " + date + ");"
         "INSERT INTO AP_AE_LINES_ALL (AE_LINE_ID, AE_HEADER_ID, CODE_COMBINATION_ID, "
         "ACCOUNTED_DR, ACCOUNTED_CR, SOURCE_TABLE, SOURCE_ID, THIRD_PARTY_ID, REFERENCE5, "
         "SUBLEDGER_DOC_SEQUENCE_VALUE, DESCRIPTION) VALUES (" +
         i + ", " + i + ", " + std::to_string(ccid) + ", " + Num(dr) + ", " + Num(cr) +
         ", 'AP_INVOICE_DISTRIBUTIONS', " + i + ", " + std::to_string(vendor) + ", '" + inum +
         "', " + std::to_string(600 + id) + ", '" + desc + "');";
}

// The line number is fixed at 1, so give each header one line; the header row itself is inserted
// separately.
std::string JeLine(int header, int ccid, const std::string& day, double dr, double cr) {
  return "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, "
         "CODE_COMBINATION_ID, STATUS, EFFECTIVE_DATE, ACCOUNTED_DR, ACCOUNTED_CR) VALUES (" +
         std::to_string(header) + ", 1, " + std::to_string(kFxSob) + ", " +
         std::to_string(ccid) + ", 'P', '" + day + " 00:00:00', " + Num(dr) + ", " + Num(cr) +
         ");";
}

}  // namespace

DunningFixture::DunningFixture() {
  ledger_.AddChart(kFxChart, "FX_COA", "0101", kFxCoa);
  ledger_.AddSetOfBooks(kFxSob, "测试账套", kFxChart);
  ledger_.AddUserContext("0101");
  ledger_.GrantSetOfBooks(kFxResp, kFxSob);
  // The literals 7101, 7103 and 61101 below repeat kFxSob, kFxCoa and kFxChart; change them
  // together.
  std::string sql =
      "BEGIN;"
      "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG, "
      "SUMMARY_FLAG) VALUES "
      "(7103, '1215', '其他应收款', 'Y', 'Y'), (7103, '12150101000000', '职工借款明细', 'Y', 'N');"
      "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, "
      "SEGMENT3, SEGMENT5, SUMMARY_FLAG) VALUES "
      "(11, 61101, '0101', '12150101000000', '11010101', 'N');"
      "INSERT INTO PO_VENDORS (VENDOR_ID, VENDOR_NAME, VENDOR_TYPE_LOOKUP_CODE) VALUES "
      "(9, '甲员工', 'EMPLOYEE'), (10, '乙员工', 'EMPLOYEE'), (12, '同名', 'EMPLOYEE'),"
      "(13, '同名', 'VENDOR'), (14, '丁员工', 'EMPLOYEE');"
      "INSERT INTO GL_JE_SOURCES_TL (JE_SOURCE_NAME, LANGUAGE, DESCRIPTION) VALUES "
      "('Manual', 'ZHS', '手工录入凭证');"
      "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, ACTUAL_FLAG, NAME, JE_SOURCE) VALUES "
      "(101, 'A', '记字1602-0001', 'Manual'), (102, 'A', '记字1604-0007', 'Manual');"
      "INSERT INTO AP_INVOICES_ALL (INVOICE_ID, VENDOR_ID, SET_OF_BOOKS_ID, "
      "INVOICE_TYPE_LOOKUP_CODE, PAYMENT_STATUS_FLAG, INVOICE_AMOUNT, INVOICE_DATE) VALUES "
      "(1, 9, 7101, 'PREPAYMENT', 'Y', 1000, '2016-01-10 00:00:00'),"
      "(4, 10, 7101, 'PREPAYMENT', 'Y', 300, '2016-01-05 00:00:00');";
  // Supplier 9: lent 1000, repaid 400 before and 100 after 2016-06-30; a reversed
  // distribution and an unposted application count for nothing.
  sql += Item(1, "2016-01-10", 9, 11, 1000, 0, 0, "YF-1", "借差旅费");
  // PREPAY_DISTRIBUTION_ID 1 ties this credit to the loan: as of 2016-06-30 it shows 1000 against
  // 400, leaving 600 open.
  sql += Item(2, "2016-03-01", 9, 11, 0, 400, 1, "BX-2", "报销冲借款");
  sql += Item(3, "2016-08-01", 9, 11, 0, 100, 1, "BX-3", "报销冲借款");
  // Flags are spliced in as raw SQL, so the text must bring its own quotes.
  sql += Item(6, "2016-02-01", 9, 11, 50, 0, 0, "YF-6", "错录", "'Y'");
  // The reversal default is spelled out only to reach the posted flag. If counted, 999 would push
  // the credits past the loan.
  sql += Item(7, "2016-04-01", 9, 11, 0, 999, 1, "BX-7", "未过账", "NULL", "'N'");
  // Supplier 10: lent 300, repaid in full.
  sql += Item(4, "2016-01-05", 10, 11, 300, 0, 0, "YF-4", "借款");
  sql += Item(5, "2016-02-01", 10, 11, 0, 300, 4, "BX-5", "还款");
  // Suppliers 12 and 13 share a name; 14 has repaid nothing.
  sql += Item(8, "2016-02-10", 12, 11, 70, 0, 0, "YF-8", "借款");
  sql += Item(9, "2016-02-11", 13, 11, 30, 0, 0, "YF-9", "借款");
  // Leaves 20 open for 13, while 12 of the same name keeps its 70.
  sql += Item(10, "2016-02-12", 13, 11, 0, 10, 9, "BX-10", "还款");
  sql += Item(11, "2016-02-13", 14, 11, 80, 0, 0, "YF-11", "借款");
  // General-ledger-only: a debit and the credit that clears it.
  sql += JeLine(101, 11, "2016-02-01", 200, 0);
  // Headers 101 and 102 come from the script above. As of 2016-02-20 only the debit exists; from
  // April both rows are listed and net to zero.
  sql += JeLine(102, 11, "2016-04-01", 0, 200);
  sql += "COMMIT;";
  ledger_.Exec(sql);
}

// Debits still add up to 1000 and voucher 601 stays the same, so as of 2016-06-30 the open amount
// must remain 600; counting it once per line would give 1200. Line id 101 stays clear of the
// constructor's 1 to 11. Call it once per fixture, as the insert adds the 400 each time.
void DunningFixture::SplitTheFirstLoan() {
  ledger_.Exec(
      "UPDATE AP_AE_LINES_ALL SET ACCOUNTED_DR = 600 WHERE AE_LINE_ID = 1;"
      "INSERT INTO AP_AE_LINES_ALL (AE_LINE_ID, AE_HEADER_ID, CODE_COMBINATION_ID, "
      "ACCOUNTED_DR, SOURCE_TABLE, SOURCE_ID, THIRD_PARTY_ID, REFERENCE5, "
      "SUBLEDGER_DOC_SEQUENCE_VALUE, DESCRIPTION) VALUES (101, 1, 11, 400, "
      "'AP_INVOICE_DISTRIBUTIONS', 1, 9, 'YF-1', 601, '借差旅费');");
}

}  // namespace recvdunning_test
