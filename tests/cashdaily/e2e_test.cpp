// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel; the files are read back with pdftotext
// and openpyxl, the day's totals checked against the reference, and the first page drawn
// as a picture with pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ledger/facts.h"
#include "platform/runtime/sysutils.h"
#include "tests/cashdaily/common.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace cd_test {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* package;
  frame::Edition ed;
  int resp, org;
  Books books;
  std::vector<std::string> steps;
  // The request the steps make, for the reference.
  const char *year, *month;
  int day_index;
  bool unposted;
  std::vector<std::string> texts;  // each must appear in the PDF and in the workbook
  bool chinese_page_no;            // "第K页 共N页" (pdftotext keeps one blank), else "K/N"
};

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("cashdaily_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"库存现金日报表", "科目代码", "科目名称",
                                             "昨日库存", "本日收入", "本日支出",
                                             "本日库存", "本日合计", "打印时间："};
  const Case cases[] = {
      {"Cashdaily_N", frame::Edition::N, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       {"choose:MonthCB=02", "choose:DateCB=#2", "click:Button1"},
       "2015", "02", 2, false,
       {"本部库存现金", "单位：Norvale物质科学研究所"},
       false},
      {"Cashdaily_J", frame::Edition::J, ledger::kRespMain, ledger::kOrgMain, MainBooks(),
       {"set:YearCB=2014", "choose:MonthCB=07", "click:CheckBox1", "click:Button1"},
       "2014", "07", 0, true,
       {"含未过账", "单位：Norvale物质科学研究所"},
       true},
      {"Cashdaily", frame::Edition::Plain, ledger::kRespJJ, ledger::kOrgJJ, JJBooks(),
       {"choose:MonthCB=04", "click:Button1"},
       "2006", "04", 0, false,
       {"单位：Norvale科学基金管理中心"},
       true},
  };
  for (const Case& c : cases) {
    const cashdaily::Edition& e = cashdaily::EditionOf(c.ed);
    // The day the steps choose and the rows the reference gives for it.
    Request r = MakeRequest(e, c.books, c.year, c.month, "");
    const std::vector<std::string> days = ReferenceDates(ledger_, r);
    ASSERT_GT(static_cast<int>(days.size()), c.day_index) << c.package;
    r.date = days[c.day_index];
    const std::vector<Row> rows = ReferenceBooks(ledger_, r, RulesOf(e, c.unposted));
    ASSERT_FALSE(rows.empty()) << c.package;
    double pdr = 0, pcr = 0, bal = 0;
    for (const Row& row : rows) {
      pdr += row.pdr;
      pcr += row.pcr;
      bal += row.bal;
    }

    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, c.steps, out_.string());
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << c.package << ": " << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << c.package << ": " << run.output;

    const std::string text = testsupport::PdfText(pdf.string());
    ASSERT_FALSE(text.empty()) << c.package;
    for (const std::string& h : headings)
      EXPECT_NE(text.find(h), std::string::npos) << c.package << " " << h;
    for (const std::string& t : c.texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t;
    EXPECT_NE(text.find("日期：" + r.date), std::string::npos) << c.package;
    for (const Row& row : rows)
      EXPECT_NE(text.find(row.code), std::string::npos) << c.package << " " << row.code;
    // The total row: the day's receipts, payments and closing balance of every account.
    const size_t total = text.find("本日合计");
    ASSERT_NE(total, std::string::npos);
    const std::string line = text.substr(total, text.find('\n', total) - total);
    for (double amount : {pdr, pcr, bal}) {
      if (rt::FormatFloat("0.00", amount) == "0.00") continue;  // hidden zero
      EXPECT_NE(line.find(rt::FormatFloat("#,##0.00", amount)), std::string::npos)
          << c.package << " " << line << " lacks " << amount;
    }
    const std::string page_no = c.chinese_page_no ? "第1页 共1页" : "1/1";
    EXPECT_NE(text.find(page_no), std::string::npos) << c.package << " " << page_no;

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << c.package << ": " << x.error;
    EXPECT_GT(x.numbers, 0) << c.package << ": amounts are not numeric cells";
    EXPECT_EQ(x.amounts, x.numbers) << c.package << ": every number is an amount";
    for (const std::string& t : c.texts) EXPECT_TRUE(x.HasText(t)) << c.package << " " << t;
    for (const char* t : {"本日合计", "科目代码", "本日库存"})
      EXPECT_TRUE(x.HasText(t)) << c.package << " " << t;

    // The first page as a picture.
    const std::string png_base = (out_ / c.package).string();
    std::string out;
    ASSERT_EQ(testsupport::Shell("pdftoppm -png -r 50 -f 1 -l 1 " +
                                     testsupport::Quote(pdf.string()) + " " +
                                     testsupport::Quote(png_base) + " 2>&1",
                                 out),
              0)
        << out;
    bool found = false;
    for (const auto& entry : fs::directory_iterator(out_))
      if (entry.path().extension() == ".png" &&
          entry.path().filename().string().rfind(c.package + std::string("-"), 0) == 0) {
        found = true;
        EXPECT_GT(fs::file_size(entry.path()), 3000u) << entry.path();
      }
    EXPECT_TRUE(found) << c.package;
  }
}

}  // namespace
}  // namespace cd_test
