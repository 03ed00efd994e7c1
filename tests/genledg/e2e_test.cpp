// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel, and the files are read back with
// pdftotext and openpyxl.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/genledg/common.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace genledg_test {
namespace {

namespace fs = std::filesystem;

// One run of the batch host. resp and org are passed on as given, steps go to the host in the
// listed order, and pdf_texts adds to the headings that are expected from all three packages.
struct Case {
  const char* package;
  int resp, org;
  std::vector<std::string> steps;
  std::vector<std::string> pdf_texts;  // each must appear in the PDF's text
};

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("genledg_e2e") {}
};

// All three runs write into the same out_ folder and stay apart only because the package name
// begins each file name, as in Genledg_N-1.pdf.
TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"总分类账", "期间", "借方", "贷方", "借/贷", "余额",
                                             "年初余额", "本期发生", "本年累计", "打印时间："};
  // The expected texts follow from the steps. Codes 1001 to 1002 give two accounts and so the
  // pages 1/2 and 2/2, while 101 to 101 gives 1/1. The last case sets neither year nor codes, so
  // it checks only the start of the account heading. Its two page-number parts are looked up
  // separately, which keeps the spacing between them out of the comparison.
  const Case cases[] = {
      {"Genledg_N", ledger::kRespMain, ledger::kOrgMain,
       {"set:YearCB=2016", "choose:MonthCB=12", "set:CodeCB1=1001", "set:CodeCB2=1002",
        "click:Button1"},
       {"科目名称：（1001）", "科目名称：（1002）", "12-2016", "1/2", "2/2",
        "单位：Norvale" + std::string(ledger::kUnitMainName)}},
      {"Genledg_J", ledger::kRespMain, ledger::kOrgMain,
       {"set:YearCB=2014", "choose:MonthCB=13", "set:CodeCB1=101", "set:CodeCB2=101",
        "click:CheckBox1", "click:Button1"},
       {"科目名称：（101）", "13-2014", "含未过账", "1/1"}},
      {"Genledg", ledger::kRespJJ, ledger::kOrgJJ,
       {"choose:MonthCB=03", "click:Button1"},
       {"科目名称：（", "03-2006", "第1页", "共1页"}},
  };
  for (const Case& c : cases) {
    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, c.steps, out_.string());
    // An ASSERT ends the whole test, so a package that fails here also keeps the later ones from
    // running.
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;

    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << c.package << ": " << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << c.package << ": " << run.output;

    const std::string text = testsupport::PdfText(pdf.string());
    ASSERT_FALSE(text.empty()) << c.package;
    for (const std::string& h : headings)
      EXPECT_NE(text.find(h), std::string::npos) << c.package << " " << h;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n" << text.substr(0, 3000);

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_GT(x.amounts, 0) << c.package << " amounts are not numeric cells formatted #,##0.00";
    for (const char* t : {"总分类账", "年初余额", "本年累计"})
      EXPECT_TRUE(x.HasText(t)) << c.package << " " << t;
  }
}

}  // namespace
}  // namespace genledg_test
