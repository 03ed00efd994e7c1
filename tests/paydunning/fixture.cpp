/*
 * Builds the ledger by joining INSERT statements into one text and running it once as a single
 * transaction. Small helpers each return the SQL for a header, a line, an invoice line, a payment
 * or a journal line, and the constructor strings them together after registering the chart, set of
 * books and access rights. One number often serves as header id, line id and source id at once, so
 * new entries need ids that no earlier call has used.
 */
#include "tests/paydunning/fixture.h"

#include <string>

namespace paydunning_test {
namespace {

// Both ids are repeated as literals in the constructor's insert into GL_CODE_COMBINATIONS, and the
// two places must agree.
constexpr int kPayable = 21;  // 23020101000000, a payable account
constexpr int kCash = 22;     // 10020101000000, the bank account of the payments

// The unused side of an entry is stored as NULL, not as 0. The queries can tell the two apart, and
// a sum over nothing but NULL stays NULL.
std::string Num(double v) { return v == 0 ? std::string("NULL") : std::to_string(v); }

std::string Header(int id, const std::string& day) {
  return "INSERT INTO AP_AE_HEADERS_ALL (AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE) VALUES (" +
         std::to_string(id) + ", " + std::to_string(kFxSob) + ", '" + day + " 00:00:00');";
}

std::string Line(int id, int header, int ccid, double dr, double cr, const std::string& source,
                 int source_id, int vendor, const std::string& invoice, const std::string& inum,
                 const std::string& desc) {
  return "INSERT INTO AP_AE_LINES_ALL (AE_LINE_ID, AE_HEADER_ID, CODE_COMBINATION_ID, "
         "ACCOUNTED_DR, ACCOUNTED_CR, SOURCE_TABLE, SOURCE_ID, THIRD_PARTY_ID, REFERENCE2, "
         "REFERENCE5, SUBLEDGER_DOC_SEQUENCE_VALUE, DESCRIPTION) VALUES (" +
         std::to_string(id) + ", " + std::to_string(header) + ", " + std::to_string(ccid) + ", " +
         Num(dr) + ", " + Num(cr) + ", '" + source + "', " + std::to_string(source_id) + ", " +
         std::to_string(vendor) + ", '" + invoice + "', '" + inum + "', " +
         std::to_string(700 + id) + ", '" + desc + "');";
}

// An invoice line: the payable account credited under a header of its own.
std::string InvoiceLine(int id, const std::string& day, int vendor, int invoice, double amount,
                        const std::string& inum, const std::string& desc) {
  // The invoice id goes into REFERENCE2, by which lines are joined into one invoice, and the
  // printed number into REFERENCE5.
  return Header(id, day) + Line(id, id, kPayable, 0, amount, "AP_INVOICE_DISTRIBUTIONS", id,
                                vendor, std::to_string(invoice), inum, desc);
}

// A payment of an invoice: the payable account debited, the bank credited.
std::string Payment(int id, const std::string& day, int vendor, int invoice, double amount) {
  const std::string i = std::to_string(id);
  // The payment id is also the SOURCE_ID of both lines, which is how they are traced back to the
  // invoice. The bank line takes id + 1, so each payment uses two line ids, and the calls below
  // step from 101 to 103 to 105.
  return "INSERT INTO AP_INVOICE_PAYMENTS_ALL (INVOICE_PAYMENT_ID, INVOICE_ID) VALUES (" + i +
         ", " + std::to_string(invoice) + ");" + Header(id, day) +
         Line(id, id, kPayable, amount, 0, "AP_INVOICE_PAYMENTS", id, vendor,
              std::to_string(invoice), "", "付款") +
         Line(id + 1, id, kCash, 0, amount, "AP_INVOICE_PAYMENTS", id, vendor,
              std::to_string(invoice), "", "付款");
}

std::string JeLine(int header, const std::string& day, double dr, double cr) {
  // GL_SL_LINK_ID is left out and so stays NULL, which marks the line as entered in the general
  // ledger only. The line number is fixed at 1, so each journal header can have one line.
  return "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, "
         "CODE_COMBINATION_ID, STATUS, EFFECTIVE_DATE, ACCOUNTED_DR, ACCOUNTED_CR) VALUES (" +
         std::to_string(header) + ", 1, " + std::to_string(kFxSob) + ", " +
         std::to_string(kPayable) + ", 'P', '" + day + " 00:00:00', " + Num(dr) + ", " +
         Num(cr) + ");";
}

}  // namespace

PayablesFixture::PayablesFixture(bool bad_invoice_id, bool lines_without_invoice) {
  ledger_.AddChart(kFxChart, "FX_COA", "0101", kFxCoa);
  ledger_.AddSetOfBooks(kFxSob, "测试账套", kFxChart);
  ledger_.AddUserContext("0101");
  ledger_.GrantSetOfBooks(kFxResp, kFxSob);
  // The literals 7203, 61201 and 7201 in this text repeat kFxCoa, kFxChart and kFxSob from the
  // header and must change with them.
  std::string sql =
      "BEGIN;"
      "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG, "
      "SUMMARY_FLAG) VALUES "
      "(7203, '2302', '应付账款', 'Y', 'Y'), (7203, '1002', '银行存款', 'Y', 'Y');"
      "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, "
      "SEGMENT3, SEGMENT5, SUMMARY_FLAG) VALUES "
      "(21, 61201, '0101', '23020101000000', '11010101', 'N'),"
      "(22, 61201, '0101', '10020101000000', NULL, 'N');"
      "INSERT INTO PO_VENDORS (VENDOR_ID, VENDOR_NAME, VENDOR_TYPE_LOOKUP_CODE) VALUES "
      "(9, '甲公司', 'VENDOR'), (10, '乙公司', 'VENDOR'), (11, '丙公司', 'NEI'),"
      "(12, '同名', 'VENDOR'), (13, '同名', 'EMPLOYEE');"
      "INSERT INTO GL_JE_SOURCES_TL (JE_SOURCE_NAME, LANGUAGE, DESCRIPTION) VALUES "
      "('Manual', 'ZHS', '手工录入凭证');"
      "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, ACTUAL_FLAG, NAME, JE_SOURCE) VALUES "
      "(101, 'A', '记字1602-0001', 'Manual'), (102, 'A', '记字1604-0007', 'Manual');"
      // A paid prepayment of supplier 9 (no accounting lines) fills the supplier list.
      "INSERT INTO AP_INVOICES_ALL (INVOICE_ID, VENDOR_ID, SET_OF_BOOKS_ID, "
      "INVOICE_TYPE_LOOKUP_CODE, PAYMENT_STATUS_FLAG, INVOICE_AMOUNT, INVOICE_DATE) VALUES "
      "(90, 9, 7201, 'PREPAYMENT', 'Y', 100, '2016-01-01 00:00:00');";
  // Invoice 1 of supplier 9: 1000 held, 400 paid before and 100 after 2016-06-30.
  sql += InvoiceLine(1, "2016-01-10", 9, 1, 1000, "FP-1", "购材料");
  sql += Payment(101, "2016-03-01", 9, 1, 400);
  sql += Payment(103, "2016-08-01", 9, 1, 100);
  // Invoice 2 of supplier 10: 300, paid in full.
  sql += InvoiceLine(2, "2016-01-05", 10, 2, 300, "FP-2", "购设备");
  // From 2016-02-03 the balance is 300 - 300 = 0 and the invoice leaves the report. On the day
  // before it is still owed in full.
  sql += Payment(105, "2016-02-03", 10, 2, 300);
  // Invoice 3 of supplier 11: two lines, 200 and 50, nothing paid.
  sql += InvoiceLine(3, "2016-02-01", 11, 3, 200, "FP-3", "测试费");
  // The same invoice id 3 under a new line id, so the two amounts add up to 250 in one row.
  sql += InvoiceLine(4, "2016-02-05", 11, 3, 50, "FP-3", "测试费运费");
  // Suppliers 12 and 13 share a name.
  sql += InvoiceLine(5, "2016-02-10", 12, 5, 70, "FP-5", "加工费");
  sql += InvoiceLine(6, "2016-02-11", 13, 6, 30, "FP-6", "加工费");
  // General-ledger-only: a credit and the debit that clears it.
  sql += JeLine(101, "2016-02-01", 0, 200);
  sql += JeLine(102, "2016-04-01", 200, 0);
  // InvoiceLine takes only a number as invoice id, so the text is written over it afterwards.
  if (bad_invoice_id) sql += InvoiceLine(7, "2016-02-12", 9, 7, 10, "FP-7", "坏编号") +
                             "UPDATE AP_AE_LINES_ALL SET REFERENCE2 = 'INV-7' WHERE AE_LINE_ID = 7;";
  // The zero passed as invoice id is a placeholder that the UPDATE turns into NULL. Both lines
  // keep their REFERENCE5, by which a test can find them.
  if (lines_without_invoice)
    sql += InvoiceLine(8, "2016-03-10", 9, 0, 15, "FP-8", "无发票号甲") +
           InvoiceLine(9, "2016-03-11", 10, 0, 25, "FP-9", "无发票号乙") +
           "UPDATE AP_AE_LINES_ALL SET REFERENCE2 = NULL WHERE AE_LINE_ID IN (8, 9);";
  sql += "COMMIT;";
  ledger_.Exec(sql);
}

}  // namespace paydunning_test
