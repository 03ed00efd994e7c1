// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel, and the files are read back with
// pdftotext and openpyxl; the first page is rendered to a picture with pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/recvdunning/common.h"
#include "tests/recvpay_support/recvpay_support.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace recvdunning_test {
namespace {

namespace fs = std::filesystem;

std::string Amount(double v) { return testsupport::DisplayAmount(v); }

struct Case {
  const char* package;
  frame::Edition edition;
  int resp, org;
  Books books;
  const char* as_of;
  const char* code1;
  const char* code2;
  bool per_page;
  std::vector<std::string> pdf_texts;
};

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("recvdunning_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  // pdftotext narrows the blanks of "小      计" and "累      计"; the Excel file keeps them.
  const Case cases[] = {
      {"Recvdunning_N", frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       "2016-12-31", "1211", "1215", false,
       {"科目范围：1211 至 1215", "截止日期：2016-12-31", "1/", "小", "累"}},
      {"Recvdunning_J", frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       "2010-12-31", "105", "110", true, {"科目范围：105 至 110", "截止日期：2010-12-31", "第1页"}},
      {"Recvdunning", frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, JJBooks(),
       "2016-12-31", "121", "253", false,
       {"科目范围：121 至 253", "截止日期：2016-12-31", "第1页", "共", "小", "累"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> steps = {
        std::string("set:DateCB2=") + c.as_of, std::string("set:CodeCB1=") + c.code1 + "-",
        std::string("set:CodeCB2=") + c.code2 + "-",
        c.per_page ? "check:CheckBox1" : "uncheck:CheckBox1", "click:Button1"};
    const testsupport::HostRun run = testsupport::RunBatchHost(
        ledger_, c.resp, c.org, c.package, steps, out_.string(), "--pdf --xlsx");
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << c.package << ": " << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << c.package << ": " << run.output;

    const std::vector<Row> rows =
        ReferenceRows(ledger_, On(c.books, c.as_of, c.code1, c.code2), RulesOf(c.edition));
    ASSERT_FALSE(rows.empty()) << c.package;
    // Counterparties in the query's order (by number): one page each in frxReport2.
    std::vector<long long> numbers;
    double owed = 0;
    for (const Row& r : rows) {
      if (std::find(numbers.begin(), numbers.end(), r.no) == numbers.end())
        numbers.push_back(r.no);
      owed += r.dr.value_or(0) - r.cr.value_or(0);
    }

    const std::string text = testsupport::PdfText(pdf.string());
    ASSERT_FALSE(text.empty()) << c.package;
    for (const char* t : {"应收款项催报单", "编号", "供应商名称", "借款日期", "发票编号",
                          "凭证编号", "科目及课题", "借款金额", "累计还款", "欠款金额",
                          "单位：Norvale", "打印时间："})
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n"
                                                 << text.substr(0, 3000);
    if (c.per_page) {
      std::string pages;
      ASSERT_EQ(testsupport::Shell("pdfinfo " + testsupport::Quote(pdf.string()) +
                                       " | sed -n 's/^Pages: *//p'",
                                   pages),
                0);
      // Every counterparty starts a page; a long one runs on to further pages.
      const int count = std::stoi(pages);
      EXPECT_GE(count, static_cast<int>(numbers.size())) << c.package;
      // The page texts know the total (two passes in the _J edition).
      EXPECT_NE(text.find("共" + std::to_string(count) + "页"), std::string::npos) << c.package;
    } else {
      // The total of the amounts owed closes the list.
      EXPECT_NE(text.find(Amount(owed)), std::string::npos) << c.package << " " << Amount(owed);
    }

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_GT(x.amounts, 0) << c.package << " amounts are not numeric cells formatted #,##0.00";
    EXPECT_TRUE(x.HasText("应收款项催报单")) << c.package;
    EXPECT_TRUE(x.HasText("欠款金额")) << c.package;
    EXPECT_TRUE(x.HasText("小      计")) << c.package;
    if (!c.per_page) {
      EXPECT_TRUE(x.HasText("累      计")) << c.package;
    }

    // The first page as a picture.
    const std::string png = (out_ / c.package).string();
    std::string ignored;
    ASSERT_EQ(testsupport::Shell("pdftoppm -png -r 40 -f 1 -l 1 -singlefile " +
                                     testsupport::Quote(pdf.string()) + " " +
                                     testsupport::Quote(png),
                                 ignored),
              0);
    ASSERT_TRUE(fs::exists(png + ".png")) << c.package;
    EXPECT_GT(fs::file_size(png + ".png"), 5000u) << c.package;
  }
}

// On the demo ledger, for 2016 and every edition, "累      计" shows the receivable accounts'
// balance: the settlement keys count posted distributions only.
TEST(Totals, AgreeWithTheLedgerOnTheDemoLedger) {
  const recvpaytest::TotalRule rule = {true, false, false, false, recvpaytest::ReceivableRules,
                                         "TotalOwedM"};
  recvpaytest::ExpectTotalsAgreeWithTheLedger(recvpaytest::YearRuns("Recvdunning", true),
                                              rule);
}

}  // namespace
}  // namespace recvdunning_test
