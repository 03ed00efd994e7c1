/*
 * Fills a test ledger with a small set of accounting rows whose report figures can be added up by
 * hand. The constructor first registers charts, sets of books and the user's grant, then collects
 * the data as one SQL script and runs it in a single transaction. Small helpers turn a payables or
 * general-ledger line into INSERT text and paste their arguments in unescaped. The dialog tests
 * state balances derived from these rows, so changing an amount, date or account here changes what
 * they must expect.
 */
#include "tests/recvdetail/fixture.h"

#include <string>

namespace recvdetail_test {
namespace {

// Writes an amount as SQL. Zero becomes NULL, so the unused side of a debit or credit line is
// empty rather than 0; 50 becomes 50.000000.
std::string Num(double v) { return v == 0 ? std::string("NULL") : std::to_string(v); }

// One payables accounting line under a header of its own.
std::string AeLine(int id, int sob, const std::string& day, int vendor, int ccid, double dr,
                   double cr, const std::string& source = "AP_INVOICE_DISTRIBUTIONS",
                   const std::string& inum = "NULL", const std::string& seq = "NULL",
                   const std::string& desc = "NULL", const std::string& err = "NULL") {
  // One id serves as both header and line key, so it must be unique over all calls. The source is
  // quoted here, whereas inum, seq, desc and err go in as raw SQL: pass "'INV-1'" with its own
  // quotes, or NULL.
  const std::string i = std::to_string(id);
  return "INSERT INTO AP_AE_HEADERS_ALL (AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE) VALUES (" +
         i + ", " + std::to_string(sob) + ", '" + day + " 00:00:00');"
         "INSERT INTO AP_AE_LINES_ALL (AE_LINE_ID, AE_HEADER_ID, CODE_COMBINATION_ID, "
         "ACCOUNTED_DR, ACCOUNTED_CR, SOURCE_TABLE, THIRD_PARTY_ID, REFERENCE5, "
         "SUBLEDGER_DOC_SEQUENCE_VALUE, DESCRIPTION, ACCOUNTING_ERROR_CODE) VALUES (" +
         i + ", " + i + ", " + std::to_string(ccid) + ", " + Num(dr) + ", " + Num(cr) + ", '" +
         source + "', " + std::to_string(vendor) + ", " + inum + ", " + seq + ", " + desc +
         ", " + err + ");";
}

// One general-ledger line. It writes no header, so the header number must be one of 101 to 105
// inserted by the script, and the line number must differ within that header. The link is raw SQL:
// NULL marks a line that exists in the general ledger only.
std::string JeLine(int header, int num, int ccid, const std::string& status,
                   const std::string& day, double dr, double cr,
                   const std::string& link = "NULL", int sob = kFxSob) {
  return "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, "
         "CODE_COMBINATION_ID, STATUS, EFFECTIVE_DATE, ACCOUNTED_DR, ACCOUNTED_CR, "
         "GL_SL_LINK_ID) VALUES (" +
         std::to_string(header) + ", " + std::to_string(num) + ", " + std::to_string(sob) +
         ", " + std::to_string(ccid) + ", '" + status + "', '" + day + " 00:00:00', " +
         Num(dr) + ", " + Num(cr) + ", " + link + ");";
}

}  // namespace

// Every fixture holds the same rows for all three charts; the argument decides only which set of
// books the responsibility may open.
RecvFixture::RecvFixture(Books books) {
  ledger_.AddChart(kFxChart, "FX_COA", "0101", kFxCoa);
  ledger_.AddChart(kFxChartJJ, "FXJJ", "0101", kFxCoaJJ, "SEGMENT2", 7012);
  ledger_.AddChart(kFxChartJJCOA, "FX_JJCOA", "0101", kFxCoaJJCOA, "SEGMENT2", 7022);
  ledger_.AddSetOfBooks(kFxSob, "测试账套", kFxChart);
  ledger_.AddSetOfBooks(kFxSobJJCOA, "基金会计账套", kFxChartJJCOA);
  ledger_.AddSetOfBooks(kFxSobJJ, "基金测试账套", kFxChartJJ);
  ledger_.AddUserContext("0101");
  // This is the sole grant, so a dialog opened with another responsibility number is turned away.
  ledger_.GrantSetOfBooks(kFxResp, books == Books::Ordinary ? kFxSob : kFxSobJJ);
  // One transaction: the rows are written at once.
  std::string sql =
      "BEGIN;"
      "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG, "
      "SUMMARY_FLAG) VALUES "
      "(7003, '1211', '应收票据', 'Y', 'Y'), (7003, '12110000000000', '应收票据明细', 'Y', 'N'),"
      "(7003, '1215', '其他应收款', 'Y', 'Y'), (7003, '121501', '职工借款', 'Y', 'Y'),"
      "(7003, '12150101000000', '职工借款明细', 'Y', 'N'), (7003, '1216', '不在列表', 'Y', 'Y'),"
      "(7003, '12159', '奇数长度', 'Y', 'N'), (7003, '1212', '停用', 'N', 'Y'),"
      "(7003, '108', '其他应收款（旧）', 'Y', 'Y'), (7003, '1080100000000', '旧明细', 'Y', 'N'),"
      "(7013, '121', '应收', 'Y', 'Y'), (7013, '121501', '应收明细', 'Y', 'N'),"
      "(7013, '241', '暂付', 'Y', 'Y'), (7013, '2410101', '暂付明细', 'Y', 'N'),"
      "(7013, '331', '应付', 'Y', 'Y'), (7023, '121', '应收', 'Y', 'Y'),"
      "(7023, '121501', '应收明细', 'Y', 'N');"
      "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, "
      "SEGMENT2, SEGMENT3, SEGMENT5, SUMMARY_FLAG) VALUES "
      "(31, 60301, '0101', '2016001', '121501', '000', 'N');"
      "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, "
      "SEGMENT3, SEGMENT5, SUMMARY_FLAG) VALUES "
      "(11, 60101, '0101', '12150101000000', '11010101', 'N'),"
      "(12, 60101, '0101', '12110000000000', '0', 'N'),"
      "(13, 60101, '0101', '1080100000000', '0', 'N'),"
      "(14, 60101, '0102', '12150101000000', '0', 'N'),"
      "(21, 60201, '0101', '121501', NULL, 'N'),"
      "(22, 60201, '0101', '2410101', NULL, 'N');"
      "INSERT INTO PO_VENDORS (VENDOR_ID, VENDOR_NAME, VENDOR_TYPE_LOOKUP_CODE) VALUES "
      "(9, '甲公司', 'VENDOR'), (10, '乙员工', 'EMPLOYEE'), (11, '丙部门', 'NEI'),"
      "(12, '同名', 'PARTNER'), (13, '同名', NULL), (14, '北京-华为', 'VENDOR'),"
      "(100000, '后来者', 'VENDOR');"
      "INSERT INTO GL_JE_SOURCES_TL (JE_SOURCE_NAME, LANGUAGE, DESCRIPTION) VALUES "
      "('Manual', 'ZHS', '手工录入凭证'), ('Manual', 'US', 'Manual entry');"
      "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, ACTUAL_FLAG, NAME, JE_SOURCE) VALUES "
      "(101, 'A', '记字1601-0001甲', 'Manual'), (102, 'A', '记字1601-0001乙', 'Manual'),"
      "(103, 'A', '记字1512-0009', 'Manual'), (104, 'B', '预算1601', 'Manual'),"
      "(105, 'A', '记字1601-0002', 'Manual');"
      "INSERT INTO AP_INVOICES_ALL (INVOICE_ID, VENDOR_ID, SET_OF_BOOKS_ID, "
      "INVOICE_TYPE_LOOKUP_CODE, PAYMENT_STATUS_FLAG, INVOICE_AMOUNT, INVOICE_DATE) VALUES "
      "(1, 9, 7001, 'PREPAYMENT', 'Y', 100, '2016-01-05 00:00:00'),"
      "(2, 10, 7001, 'STANDARD', 'Y', 100, '2016-01-05 00:00:00'),"
      "(3, 12, 7001, 'PREPAYMENT', 'N', 100, '2016-01-05 00:00:00'),"
      "(4, 13, 7001, 'PREPAYMENT', 'Y', 0, '2016-01-05 00:00:00'),"
      "(5, 14, 7001, 'PREPAYMENT', 'Y', 50, '2016-02-05 00:00:00'),"
      "(6, 100000, 7001, 'PREPAYMENT', 'Y', 50, '2017-01-05 00:00:00'),"
      "(7, 9, 7002, 'PREPAYMENT', 'Y', 100, '2016-01-05 00:00:00');";
  // Supplier 9: an opening debit, then a debit with an accounting error and a credit.
  sql += AeLine(1, kFxSob, "2015-12-10", 9, 11, 100, 0);
  // Raises supplier 9 from the opening 100 to 150. The error code is what puts the asterisk on
  // this row.
  sql += AeLine(2, kFxSob, "2016-02-01", 9, 11, 50, 0, "AP_INVOICE_DISTRIBUTIONS", "'INV-1'",
                "501", "'借款'", "'ERR1'");
  // The credit of 30 brings the balance from 150 down to 120, the supplier's subtotal.
  sql += AeLine(3, kFxSob, "2016-03-01", 9, 11, 0, 30, "AP_INVOICE_DISTRIBUTIONS", "'INV-2'",
                "502", "'还款'");
  // Supplier 10: an opening balance and no movement.
  sql += AeLine(4, kFxSob, "2015-11-01", 10, 11, 200, 0);
  // Supplier 11: earlier lines that cancel out.
  sql += AeLine(5, kFxSob, "2015-05-01", 11, 12, 80, 0);
  // 80 - 80 leaves an opening of zero, and with no movement in 2016 the supplier must not appear
  // in the report at all.
  sql += AeLine(6, kFxSob, "2015-06-01", 11, 12, 0, 80);
  // Suppliers 12 and 13 share a name; each has an opening and a movement.
  sql += AeLine(7, kFxSob, "2016-04-01", 12, 11, 10, 0);
  // The opening has a higher id than the movement before it, so a balance that followed ids
  // instead of dates would come out wrong. 5 + 10 gives 15.
  sql += AeLine(8, kFxSob, "2015-01-01", 12, 11, 5, 0);
  sql += AeLine(9, kFxSob, "2016-04-02", 13, 11, 20, 0);
  // 7 + 20 gives 27 for supplier 13. Grouping by name instead of number would merge this with
  // supplier 12's 15.
  sql += AeLine(10, kFxSob, "2015-01-02", 13, 11, 7, 0);
  // Supplier 100000: a number above 99999, a movement and no opening.
  sql += AeLine(11, kFxSob, "2016-05-01", 100000, 12, 40, 0);
  // Supplier 9 on the old chart's receivable account.
  sql += AeLine(15, kFxSob, "2016-06-01", 9, 13, 60, 0);
  // Excluded: a payment line, another unit's account, another set of books.
  sql += AeLine(12, kFxSob, "2016-05-02", 9, 11, 999, 0, "AP_CHECKS");
  // Combination 14 has the same account as 11 but belongs to unit 0102, so only the unit keeps
  // these 888 out.
  sql += AeLine(13, kFxSob, "2016-05-03", 9, 14, 888, 0);
  sql += AeLine(14, kFxSobJJ + 100, "2016-05-04", 9, 11, 777, 0);
  // The "JJ" chart: one account of each list prefix.
  sql += AeLine(21, kFxSobJJ, "2016-02-01", 9, 21, 11, 0);
  // Account 2410101 here and 121501 on the line above cover the two groups of codes that this
  // chart's list offers.
  sql += AeLine(22, kFxSobJJ, "2016-02-02", 9, 22, 22, 0);
  // The "JJCOA" chart: a subledger line and a general-ledger-only line of project 2016001.
  sql += AeLine(23, kFxSobJJCOA, "2016-03-05", 9, 31, 33, 0);
  sql += JeLine(105, 4, 31, "P", "2016-03-06", 44, 0, "NULL", kFxSobJJCOA);
  // General-ledger-only lines: two journals of one day whose names agree in their first
  // 11 characters, an opening line; excluded a budget, an unposted and a linked line.
  sql += JeLine(101, 1, 12, "P", "2016-01-15", 300, 0);
  // Journals 101 and 102 form one report row of 300 + 200 = 500; a different day or an earlier
  // difference in the names would split it.
  sql += JeLine(102, 1, 12, "P", "2016-01-15", 200, 0);
  sql += JeLine(103, 1, 12, "P", "2015-12-20", 70, 0);
  // Header 104 has the flag B instead of A, which is all that excludes this posted line.
  sql += JeLine(104, 1, 12, "P", "2016-01-20", 5000, 0);
  sql += JeLine(105, 1, 12, "U", "2016-01-21", 6000, 0);
  // The link value 77 means the line is not general-ledger-only; counting it would take a further
  // 60 off the balance.
  sql += JeLine(105, 2, 12, "P", "2016-01-21", 0, 60, "77");
  // Not excluded: this credit on the second account takes counterparty 99999 from 570 to 545, so
  // its block spans two accounts.
  sql += JeLine(105, 3, 11, "P", "2016-01-21", 0, 25);
  sql += "COMMIT;";
  // The script starts with BEGIN and ends with COMMIT, so rows added later must be appended before
  // the COMMIT to share the transaction.
  ledger_.Exec(sql);
}

// Deletes every invoice, not just the prepayments. The accounting lines stay, so the supplier list
// shrinks while the report's figures do not change. Call it before the dialog opens.
void RecvFixture::RemovePrepayments() { ledger_.Exec("DELETE FROM AP_INVOICES_ALL;"); }

}  // namespace recvdetail_test
