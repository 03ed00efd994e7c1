// The voucher queries on a hand-made ledger that holds the cases the small ledger lacks:
// another currency, a payment with two invoice-payment lines, voucher numbers that sort as text, an
// invoice and a payment voucher of one number, a payment of another batch's invoice,
// and a preparer whose name changed.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/datamodule.h"
#include "platform/report/prepared.h"
#include "reports/payvchprint/template.h"
#include "reports/payvchprint/edition.h"
#include "tests/frame/fixture.h"
#include "tests/payvchprint/common.h"

namespace payvchprint_test {
namespace {

using payvchprint::VoucherQuery;

// Line: header, number, combination, dr, cr, source, seq, ref1..ref7 (NULL where '').
std::string LineSql(int id, int header, int number, int ccid, const char* dr, const char* cr,
                    const char* source, int seq, const char* ref2, const char* ref3,
                    const char* ref4, const char* ref5, const char* ref6, const char* ref7,
                    const char* desc) {
  // An empty argument becomes SQL NULL, so '' in the calls below stands for a missing reference.
  // Text is quoted without escaping, so an argument must not hold a single quote.
  auto q = [](const char* s) { return std::string(s && *s ? "'" + std::string(s) + "'" : "NULL"); };
  // The vendor is fixed at 500 and REFERENCE1 at 'VEN', so an invoice and its payments pair up on
  // (REFERENCE5, REFERENCE1). Amounts go in unquoted and must be numeric text or empty.
  return "INSERT INTO AP_AE_LINES_ALL (AE_LINE_ID, AE_HEADER_ID, AE_LINE_NUMBER, "
         "CODE_COMBINATION_ID, ACCOUNTED_DR, ACCOUNTED_CR, SOURCE_TABLE, THIRD_PARTY_ID, "
         "SUBLEDGER_DOC_SEQUENCE_VALUE, REFERENCE1, REFERENCE2, REFERENCE3, REFERENCE4, "
         "REFERENCE5, REFERENCE6, REFERENCE7, DESCRIPTION) VALUES (" +
         std::to_string(id) + "," + std::to_string(header) + "," + std::to_string(number) + "," +
         std::to_string(ccid) + "," + (*dr ? dr : "NULL") + "," + (*cr ? cr : "NULL") + "," +
         q(source) + ",500," + std::to_string(seq) + ",'VEN'," + q(ref2) + "," + q(ref3) + "," +
         q(ref4) + "," + q(ref5) + "," + q(ref6) + "," + q(ref7) + "," + q(desc) + ");";
}

// GoogleTest builds a new object of this class for each test, so the rows of SetUp are inserted
// anew and a test can add its own before it opens a query.
class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetGlobals();
    payvchprint::ResetFamilyGlobals();
    // The account codes have 14 digits, so they match a flex value cut to 14 but not one cut to
    // 13. Only the first has ATTRIBUTE5 and ATTRIBUTE6; the second must fall back to DESCRIPTION.
    // P1 and Q1 share set 20 because the project is SEGMENT5 or, in the JJ queries, SEGMENT2.
    // Invoices are created by user 1000 and updated by 1001, cheques the other way round, so users
    // taken from the wrong table show.
    f_.Exec(
        "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1,"
        " SEGMENT2, SEGMENT3, SEGMENT5, SUMMARY_FLAG) VALUES"
        " (100, 1, 'U1', 'Q1', '22020101010101', 'P1', 'N'), (101, 1, 'U1', 'Q1', '10020101010101', 'P1', 'N');"
        "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,"
        " ATTRIBUTE5, ATTRIBUTE6, SUMMARY_FLAG) VALUES"
        " (1, 10, '22020101010101', '应付账款', '应付五', '应付六', 'N'),"
        " (2, 10, '10020101010101', '银行存款', NULL, NULL, 'N'),"
        " (3, 20, 'P1', '课题&甲项目', NULL, NULL, 'N'), (4, 20, 'Q1', '基金&乙', NULL, NULL, 'N');"
        "INSERT INTO PO_VENDORS (VENDOR_ID, VENDOR_NAME) VALUES (500, 'VEN');"
        "INSERT INTO AP_BATCHES_ALL (BATCH_ID, BATCH_NAME) VALUES (1, '批一'), (2, '批二');"
        "INSERT INTO AP_INVOICES_ALL (INVOICE_ID, INVOICE_NUM, VENDOR_ID, BATCH_ID,"
        " INVOICE_CURRENCY_CODE, ATTRIBUTE1, ATTRIBUTE3, CREATED_BY, LAST_UPDATED_BY) VALUES"
        " (11, 'INV-A', 500, 1, 'CNY', '张三', '2', 1000, 1001),"
        " (12, 'INV-B', 500, 1, 'USD', '张三', '1', 1000, 1001),"
        " (13, 'INV-C', 500, 1, 'CNY', '李四', '3', 1000, 1001),"
        " (14, 'INV-D', 500, 2, 'CNY', '赵五', '1', 1000, 1001);"
        "INSERT INTO AP_CHECKS_ALL (CHECK_ID, CHECK_NUMBER, CURRENCY_CODE, ATTRIBUTE2, CREATED_BY,"
        " LAST_UPDATED_BY) VALUES (900, 5555, 'CNY', '1', 1001, 1000),"
        " (901, 6666, 'CNY', '4', 1001, 1000), (902, 7777, 'USD', '1', 1001, 1000),"
        " (903, 8888, 'CNY', '1', 1001, 1000);"
        "INSERT INTO AP_AE_HEADERS_ALL (AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE) VALUES"
        " (1, 7, '2016-03-05 00:00:00'), (2, 7, '2016-03-06 00:00:00'),"
        " (3, 7, '2016-03-20 00:00:00'), (4, 7, '2016-03-21 00:00:00'),"
        " (5, 7, '2016-03-22 00:00:00'), (6, 7, '2016-03-31 00:00:00'),"
        " (7, 7, '2016-04-01 00:00:00');"
        "INSERT INTO FND_USER (USER_ID, EMPLOYEE_ID) VALUES (1000, 1), (1001, 2);"
        "INSERT INTO PER_ALL_PEOPLE_F (PERSON_ID, EFFECTIVE_START_DATE, LAST_NAME) VALUES"
        " (1, '2010-01-01 00:00:00', '王'), (1, '2015-01-01 00:00:00', '王新'),"
        " (2, '2010-01-01 00:00:00', '钱');");
    const char* inv = "AP Invoices";
    const char* pay = "AP Payments";
    const char* ip = "AP_INVOICE_PAYMENTS";
    const char* ch = "AP_CHECKS";
    // The AP_CHECKS lines have no REFERENCE5; their invoice is found through the
    // AP_INVOICE_PAYMENTS line with the same voucher number. The payment of INV-D is dated 31
    // March and its invoice 1 April, so a March range holds payment 300 without voucher 200.
    f_.Exec(
        // INV-A, voucher 99; INV-C, voucher 100; INV-B (USD), voucher 101; INV-D, voucher 200.
        LineSql(1, 1, 1, 101, "100", "", "AP_INVOICE_DISTRIBUTIONS", 99, "11", "", "", "INV-A", inv, "", "购书") +
        LineSql(2, 1, 2, 100, "", "100", "AP_INVOICES", 99, "11", "", "", "INV-A", inv, "", "购书") +
        LineSql(3, 2, 1, 101, "50", "", "AP_INVOICE_DISTRIBUTIONS", 100, "13", "", "", "INV-C", inv, "", "设备") +
        LineSql(4, 2, 2, 100, "", "50", "AP_INVOICES", 100, "13", "", "", "INV-C", inv, "", "设备") +
        LineSql(5, 2, 3, 101, "70", "", "AP_INVOICE_DISTRIBUTIONS", 101, "12", "", "", "INV-B", inv, "", "外币") +
        LineSql(6, 2, 4, 100, "", "70", "AP_INVOICES", 101, "12", "", "", "INV-B", inv, "", "外币") +
        LineSql(7, 7, 1, 101, "40", "", "AP_INVOICE_DISTRIBUTIONS", 200, "14", "", "", "INV-D", inv, "", "他批") +
        LineSql(8, 7, 2, 100, "", "40", "AP_INVOICES", 200, "14", "", "", "INV-D", inv, "", "他批") +
        // Payment of INV-A, voucher 99 (the invoice's number too).
        LineSql(9, 3, 1, 100, "100", "", ip, 99, "11", "900", "5555", "INV-A", pay, "X孙六", "付款") +
        LineSql(10, 3, 2, 101, "", "100", ch, 99, "", "900", "5555", "", pay, "X孙六", "付款") +
        // Payment of INV-C in two invoice-payment lines, voucher 7.
        LineSql(11, 4, 1, 100, "30", "", ip, 7, "13", "901", "6666", "INV-C", pay, "Y周七", "付一") +
        LineSql(12, 4, 2, 100, "20", "", ip, 7, "13", "901", "6666", "INV-C", pay, "Y周七", "付二") +
        LineSql(13, 4, 3, 101, "", "50", ch, 7, "", "901", "6666", "", pay, "Y周七", "付现") +
        // A USD payment of INV-A, voucher 8.
        LineSql(14, 5, 1, 100, "10", "", ip, 8, "11", "902", "7777", "INV-A", pay, "X孙六", "外付") +
        LineSql(15, 5, 2, 101, "", "10", ch, 8, "", "902", "7777", "", pay, "X孙六", "外付") +
        // Payment of INV-D (batch 2), voucher 300.
        LineSql(16, 6, 1, 100, "40", "", ip, 300, "14", "903", "8888", "INV-D", pay, "Z吴八", "他付") +
        LineSql(17, 6, 2, 101, "", "40", ch, 300, "", "903", "8888", "", pay, "Z吴八", "他付"));
  }

  // The ids agree with SetUp: account values are in set 10 and project values in set 20. Batch and
  // dates stay empty, so a test must set one or the other to select anything.
  Request Base() const {
    Request r;
    r.sob_id = 7;
    r.acct_id = 1;
    r.coa_id = 10;
    r.proj_id = 20;
    r.ins_code = "U1";
    return r;
  }

  // SetGlobals comes before OpenVoucher because the query takes its parameters from the globals.
  // The reference returned comes from dm, so it must not be used after dm is gone.
  data::Query& Run(payvchprint::TDM& dm, const VoucherQuery& q, const Request& r) {
    SetGlobals(r);
    dm.OpenVoucher(q);
    return dm.VoucherQueryOf(q);
  }

  frametest::LedgerFixture f_;
};

std::vector<std::string> Column(data::Query& q, const char* name) {
  std::vector<std::string> out;
  const int c = q.FieldIndex(name);
  for (int r = 0; r < q.RowCount(); ++r) out.push_back(q.ValueAt(r, c).AsString());
  return out;
}

TEST_F(FixtureTest, BatchQueryMatchesReferenceAndEdgeCases) {
  auto dm = ConnectedDM(f_.Path(), frame::Edition::N);
  Request r = Base();
  r.batch_id = "1";
  data::Query& q = Run(*dm, {false, false}, r);
  ExpectRows(q, ReferenceVouchers(f_.Path(), r, {false, false, 14, "2006"}), "batch 1");
  // Text order 100 < 7 < 99; the payment lines of INV-C once each, though its cheque has
  // two invoice-payment lines (DR 30 + 20 = CR 50, the payment); no USD invoice or
  // payment; the invoice and the payment of voucher 99 as one voucher, debits first; no
  // payment of batch 2's invoice.
  EXPECT_EQ(Column(q, "INO"),
            (std::vector<std::string>{"100", "100", "7", "7", "7", "99", "99", "99", "99"}));
  EXPECT_EQ(Column(q, "INUM"),
            (std::vector<std::string>{"", "", "100", "100", "100", "", "99", "", "99"}));
  EXPECT_EQ(Column(q, "DR"),
            (std::vector<std::string>{"50", "0", "30", "20", "0", "100", "100", "0", "0"}));
  EXPECT_EQ(Column(q, "CR"),
            (std::vector<std::string>{"0", "50", "0", "0", "50", "0", "0", "100", "100"}));
  // Invoice rows take handler, attachments and users from the invoice, payment rows
  // from REFERENCE7 and the cheque; names of the latest person row only.
  EXPECT_EQ(Column(q, "ATTRIBUTE1")[0], "李四");
  EXPECT_EQ(Column(q, "ATTRIBUTE1")[2], "周七");
  EXPECT_EQ(Column(q, "ATTRIBUTE3")[2], "4");
  EXPECT_EQ(Column(q, "CREATED_NAME")[0], "王新");
  EXPECT_EQ(Column(q, "GZ_NAME")[0], "钱");
  EXPECT_EQ(Column(q, "CREATED_NAME")[2], "钱");
  EXPECT_EQ(Column(q, "CODENAME")[0], "银行存款");
  EXPECT_EQ(Column(q, "CODENAME")[1], "应付五");  // the stored year 2006: attribute 5
  EXPECT_EQ(Column(q, "PROJNAME")[0], "甲项目");
}

TEST_F(FixtureTest, EveryQueryOfBothEditionsMatchesReference) {
  struct Case {
    const char* what;
    std::string batch, d1, d2;
  };
  const Case cases[] = {
      {"batch 1", "1", "", ""},
      {"batch 2", "2", "", ""},
      {"no batch", "", "", ""},
      {"March", "", "2016-03-01", "2016-03-31"},
      {"one day, both ends", "", "2016-03-20", "2016-03-20"},
      {"reversed", "", "2016-03-31", "2016-03-01"},
  };
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    auto dm = ConnectedDM(f_.Path(), ed);
    for (int i = 0; i < payvchprint::kVoucherQueryCount; ++i) {
      const VoucherQuery vq = payvchprint::VoucherQueryAt(i);
      for (const Case& c : cases) {
        // Batch cases run only on batch queries and date cases only on date queries. The case with
        // neither runs on both kinds, and there the reference has no rows, because a missing
        // parameter matches nothing.
        if (vq.by_dates != !c.d1.empty() && !(c.batch.empty() && c.d1.empty())) continue;
        Request r = Base();
        r.batch_id = c.batch;
        r.date1 = c.d1;
        r.date2 = c.d2;
        data::Query& q = Run(*dm, vq, r);
        // The cut is asked from CutOf, so this comparison follows whatever cut the edition has;
        // EditionCutsAndYearDefaults pins the numbers. The year is 2006 only for the batch query
        // that is not JJ.
        const Shape shape{vq.by_dates, vq.jj, payvchprint::CutOf(ed, vq),
                          (!vq.by_dates && !vq.jj) ? "2006" : ""};
        ExpectRows(q, ReferenceVouchers(f_.Path(), r, shape),
                   payvchprint::QueryName(vq) + " " + c.what);
      }
    }
  }
}

// By dates a payment line is not multiplied by the matches of its cheque: voucher 7 has three rows
// here against six by batch. Header dates carry a time, so the day alone must be compared for 31
// March to be included.
TEST_F(FixtureTest, DateQueryTakesEveryMatchedPaymentOnceAndTheRangeEnds) {
  auto dm = ConnectedDM(f_.Path(), frame::Edition::N);
  struct Case {
    const char* d1;
    const char* d2;
    std::vector<std::string> ino;
  };
  // In the one-day case payment 99 still finds its invoice voucher, dated 5 March, because the
  // range limits the lines printed and not the invoice vouchers looked up.
  const Case cases[] = {
      // Invoice 101 is USD; the USD payment 8 is left out; payments once each.
      {"2016-03-01", "2016-03-31", {"100", "100", "300", "300", "7", "7", "7", "99", "99", "99", "99"}},
      {"2016-03-20", "2016-03-20", {"99", "99"}},
      {"2016-04-01", "2016-04-01", {"200", "200"}},
      {"2016-03-31", "2016-03-01", {}},
  };
  for (const Case& c : cases) {
    Request r = Base();
    r.date1 = c.d1;
    r.date2 = c.d2;
    data::Query& q = Run(*dm, {true, false}, r);
    EXPECT_EQ(Column(q, "INO"), c.ino) << c.d1 << ".." << c.d2;
  }
}

// The template on the batch: one voucher per number in text order, the invoice voucher
// number of payment pages, blank rows to six, and for an unbalanced voucher both running
// totals without a capital amount.
TEST_F(FixtureTest, TemplatePrintsVouchersTotalsAndInvoiceNumbers) {
  const char* inv = "AP Invoices";
  f_.Exec("INSERT INTO AP_INVOICES_ALL (INVOICE_ID, INVOICE_NUM, VENDOR_ID, BATCH_ID,"
          " INVOICE_CURRENCY_CODE, ATTRIBUTE1, ATTRIBUTE3, CREATED_BY, LAST_UPDATED_BY) VALUES"
          " (15, 'INV-E', 500, 1, 'CNY', '郑九', '5', 1000, 1001);" +
          LineSql(20, 2, 5, 101, "80", "", "AP_INVOICE_DISTRIBUTIONS", 500, "15", "", "", "INV-E", inv, "", "不平") +
          LineSql(21, 2, 6, 100, "", "75", "AP_INVOICES", 500, "15", "", "", "INV-E", inv, "", "不平"));
  auto dm = ConnectedDM(f_.Path(), frame::Edition::N);
  dm->OpenBookSets();
  Request r = Base();
  r.batch_id = "1";
  data::Query& q = Run(*dm, {false, false}, r);
  dm->frxDBDataset2.SetDataSet(&q);
  report::Report rep("frxReport1");
  payvchprint::BuildPayVoucherForm(rep, dm->frxDBDataset2, dm->BookSetsF);
  rep.Validate();
  const report::PreparedReport out = rep.PrepareReport();

  struct Page {
    std::string vno, inum, tdr, tcr, capital;
    int rows, blanks;
  };
  auto text = [](const report::PreparedPage& p, const char* memo) {
    for (const auto& o : p.objects)
      if (o.memo_name() == memo) return std::string(o.text());
    return std::string("<missing>");
  };
  auto count = [](const report::PreparedPage& p, const char* memo) {
    int n = 0;
    for (const auto& o : p.objects) n += o.memo_name() == memo;
    return n;
  };
  const Page want[] = {
      {"凭证编号：100", "发票凭证号： ", "50.00", "50.00", "人民币（大写）：伍拾元整", 2, 4},
      {"凭证编号：500", "发票凭证号： ", "80.00", "75.00", "", 2, 4},
      {"凭证编号：7", "发票凭证号：100 ", "50.00", "50.00", "人民币（大写）：伍拾元整", 3, 3},
      {"凭证编号：99", "发票凭证号： ", "200.00", "200.00", "人民币（大写）：贰佰元整", 4, 2},
  };
  ASSERT_EQ(out.pages.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const report::PreparedPage& p = out.pages[i];
    EXPECT_EQ(text(p, "VNoM"), want[i].vno) << i;
    EXPECT_EQ(text(p, "Memo1"), want[i].inum) << i;
    EXPECT_EQ(text(p, "Memo20"), want[i].tdr) << i;
    EXPECT_EQ(text(p, "Memo21"), want[i].tcr) << i;
    EXPECT_EQ(text(p, "TotalMemo"), want[i].capital) << i;
    EXPECT_EQ(count(p, "Memo2"), want[i].rows) << i;
    EXPECT_EQ(count(p, "Memo31"), want[i].blanks) << i;
    EXPECT_EQ(text(p, "VCountM").rfind("附件    ", 0), 0u) << text(p, "VCountM");
    EXPECT_EQ(text(p, "Memo29"), "复核：");
  }
  EXPECT_EQ(text(out.pages[1], "VCountM"), "附件    5  张");
  EXPECT_EQ(text(out.pages[2], "Memo8"), "周七");
  EXPECT_EQ(text(out.pages[0], "Memo3"), "10020101010101.P1\n银行存款.甲项目");
  EXPECT_EQ(text(out.pages[0], "VDateM"), "2016年03月06日");
}

// A payment of a batch's invoice whose invoice voucher lies outside the batch's vouchers
// (its lines are on another unit): left out by batch, printed by dates.
TEST_F(FixtureTest, BatchModeKeepsOnlyPaymentsOfTheBatchsInvoiceVouchers) {
  const char* inv = "AP Invoices";
  const char* pay = "AP Payments";
  // Combination 102 has unit U2, so a request for U1 drops both lines of invoice voucher 400.
  // Payment 401 is on combinations 100 and 101 and passes the unit check itself, but it leads to
  // voucher 400, which is not among the printed invoice vouchers, and by batch that excludes it.
  f_.Exec("INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1,"
          " SEGMENT3, SEGMENT5, SUMMARY_FLAG) VALUES (102, 1, 'U2', '22020101010101', 'P1', 'N');"
          "INSERT INTO AP_INVOICES_ALL (INVOICE_ID, INVOICE_NUM, VENDOR_ID, BATCH_ID,"
          " INVOICE_CURRENCY_CODE, CREATED_BY, LAST_UPDATED_BY) VALUES"
          " (16, 'INV-F', 500, 1, 'CNY', 1000, 1001);"
          "INSERT INTO AP_CHECKS_ALL (CHECK_ID, CHECK_NUMBER, CURRENCY_CODE) VALUES (904, 9999, 'CNY');" +
          LineSql(30, 2, 7, 102, "60", "", "AP_INVOICE_DISTRIBUTIONS", 400, "16", "", "", "INV-F", inv, "", "外单位") +
          LineSql(31, 2, 8, 102, "", "60", "AP_INVOICES", 400, "16", "", "", "INV-F", inv, "", "外单位") +
          LineSql(32, 3, 3, 100, "60", "", "AP_INVOICE_PAYMENTS", 401, "16", "904", "9999", "INV-F", pay, "X某", "付F") +
          LineSql(33, 3, 4, 101, "", "60", "AP_CHECKS", 401, "", "904", "9999", "", pay, "X某", "付F"));
  auto dm = ConnectedDM(f_.Path(), frame::Edition::N);
  Request r = Base();
  r.batch_id = "1";
  data::Query& by_batch = Run(*dm, {false, false}, r);
  ExpectRows(by_batch, ReferenceVouchers(f_.Path(), r, {false, false, 14, "2006"}), "batch 1");
  const auto batch_nos = Column(by_batch, "INO");
  // Says outright what the row comparison implies, so the test fails even if the reference kept
  // 401 too.
  EXPECT_EQ(std::count(batch_nos.begin(), batch_nos.end(), "401"), 0);
  Request d = Base();
  d.date1 = "2016-03-20";
  d.date2 = "2016-03-20";
  data::Query& by_dates = Run(*dm, {true, false}, d);
  EXPECT_EQ(Column(by_dates, "INO"), (std::vector<std::string>{"401", "401", "99", "99"}));
  EXPECT_EQ(Column(by_dates, "INUM")[0], "400");
}

}  // namespace
}  // namespace payvchprint_test
