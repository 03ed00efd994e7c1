// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel, and the files are read back with
// pdftotext and openpyxl; the first page is rendered to a picture with pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/paydunning/common.h"
#include "tests/recvpay_support/recvpay_support.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace paydunning_test {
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
  EndToEnd() : HostRunTest("paydunning_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  // pdftotext narrows the blanks of "小      计" and "累      计"; the Excel file keeps them.
  const Case cases[] = {
      {"Paydunning_N", frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       "2016-12-31", "2301", "2305", false,
       {"科目范围：2301 至 2305", "截止日期：2016-12-31", "1/", "小", "累"}},
      {"Paydunning_J", frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       "2014-12-31", "202", "207", true, {"科目范围：202 至 207", "截止日期：2014-12-31", "第1页"}},
      {"Paydunning", frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, JJBooks(),
       "2016-12-31", "331", "353", false,
       {"科目范围：331 至 353", "截止日期：2016-12-31", "第1页", "共", "小", "累"}},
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
    std::vector<long long> numbers;
    double held = 0;
    for (const Row& r : rows) {
      if (std::find(numbers.begin(), numbers.end(), r.no) == numbers.end())
        numbers.push_back(r.no);
      held += r.cr.value_or(0) - r.dr.value_or(0);
    }

    const std::string text = testsupport::PdfText(pdf.string());
    ASSERT_FALSE(text.empty()) << c.package;
    for (const char* t : {"应付款项催报单", "编号", "供应商名称", "发票编号", "凭证编号",
                          "科目及课题", "暂存金额", "累计支付", "暂存余额", "单位：Norvale",
                          "打印时间："})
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
      // Every supplier starts a page; a long one runs on to further pages.
      const int count = std::stoi(pages);
      EXPECT_GE(count, static_cast<int>(numbers.size())) << c.package;
      // The page texts know the total (two passes in the _J edition).
      EXPECT_NE(text.find("共" + std::to_string(count) + "页"), std::string::npos) << c.package;
    } else {
      // The total of the balances still held closes the list.
      EXPECT_NE(text.find(Amount(held)), std::string::npos) << c.package << " " << Amount(held);
    }

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_GT(x.amounts, 0) << c.package << " amounts are not numeric cells formatted #,##0.00";
    EXPECT_TRUE(x.HasText("应付款项催报单")) << c.package;
    EXPECT_TRUE(x.HasText("日    期")) << c.package;
    EXPECT_TRUE(x.HasText("暂存余额")) << c.package;
    EXPECT_TRUE(x.HasText("小      计")) << c.package;
    EXPECT_EQ(x.HasText("累      计"), !c.per_page) << c.package;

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
    if (const char* keep = std::getenv("PAYDUNNING_KEEP_PNG"))
      fs::copy_file(png + ".png", fs::path(keep) / (std::string(c.package) + ".png"),
                    fs::copy_options::overwrite_existing);
  }
}

// On the demo ledger, for 2016 and every edition, "累      计" shows the payable accounts'
// balance plus the payables lines that never reached the ledger: the invoice lines, like
// the detail table's, ask nothing of their transfer.
TEST(Totals, AgreeWithTheLedgerOnTheDemoLedger) {
  const recvpaytest::TotalRule rule = {true, true, false, true, recvpaytest::PayableRules,
                                         "TotalOwedM"};
  recvpaytest::ExpectTotalsAgreeWithTheLedger(recvpaytest::YearRuns("Paydunning", false),
                                              rule);
}

}  // namespace
}  // namespace paydunning_test
