// The three packages end to end: the batch host loads each, drives its dialog and the
// code dictionary by control name on the small ledger, writes PDF and Excel, and the
// files are read back with pdftotext, pdfinfo and openpyxl.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ledger/facts.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace acct3_test {
namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

// The steps that pick an account in the code dictionary opened by `button`, found on
// the tree page by its node text ("code-name").
std::vector<std::string> Pick(const char* button, const std::string& node) {
  return {std::string("click:") + button, "set:CodeDictForm.EditCode1=" + node,
          "click:CodeDictForm.FindCodeBtn1", "click:CodeDictForm.Button1"};
}

std::vector<std::string> Steps(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Case {
  const char* package;
  int resp, org;
  std::vector<std::string> steps;
  std::vector<std::string> pdf_texts;  // each must appear in the PDF's text
  std::vector<std::string> cells;      // each must be a text cell of the workbook
  bool chinese_page_no;                // "第K页 共N页" (pdftotext keeps one blank), else "K/N"
};

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("acctthreecol_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"科目三栏式明细账", "凭证编号", "经办人", "借方金额",
                                             "贷方金额", "借/贷", "余额", "本月合计",
                                             "本年累计", "打印时间："};
  const Case cases[] = {
      {"Acctthreecol_N", ledger::kRespMain, ledger::kOrgMain,
       Steps({{"set:YearCB=2016", "choose:MonthCB2=03"}, Pick("SpeedButton1", "1001-库存现金"),
              Pick("SpeedButton2", "1002-银行存款"), {"click:Button1"}}),
       {"科目名称：(1001) 库存现金", "科目名称：(1002) 银行存款", "年初余额", "课题编号"},
       {"本月合计", "2016年"},
       false},
      {"Acctthreecol_J", ledger::kRespMain, ledger::kOrgMain,
       Steps({{"set:YearCB=2014", "choose:MonthCB1=12", "choose:MonthCB2=13"},
              Pick("SpeedButton1", "102-银行存款"), Pick("SpeedButton2", "102-银行存款"),
              {"click:CheckBox1", "click:Button1"}}),
       {"科目名称：(102) 银行存款", "期初余额", "含未过账"},
       {"本年累计"},
       false},
      {"Acctthreecol", ledger::kRespJJ, ledger::kOrgJJ,
       Steps({{"choose:MonthCB2=12"}, Pick("SpeedButton1", "232-银行存款"),
              Pick("SpeedButton2", "232-银行存款"), {"click:Button1"}}),
       {"科目名称：(232)", "项目编号", "年初余额"},
       {"项目编号"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, c.steps, out_.string());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << run.output;

    const std::string text = testsupport::PdfText(pdf.string());
    for (const std::string& h : headings) EXPECT_NE(text.find(h), std::string::npos) << h;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text.substr(0, 3000);

    // The first and the last page carry their numbers and the page count.
    std::string info;
    ASSERT_EQ(testsupport::Shell("pdfinfo " + Quote(pdf.string()) + " 2>&1", info), 0) << info;
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    const std::string n = std::to_string(std::stoi(info.substr(at + 6)));
    for (const std::string& page_no :
         c.chinese_page_no ? std::vector<std::string>{"第1页 共" + n + "页", "第" + n + "页 共" + n + "页"}
                           : std::vector<std::string>{"1/" + n, n + "/" + n})
      EXPECT_NE(text.find(page_no), std::string::npos) << page_no;

    const testsupport::XlsxContent cells = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(cells.ok) << cells.error;
    EXPECT_GT(cells.amounts, 0) << "amounts are not numeric cells in the amount format";
    EXPECT_TRUE(cells.HasText("科目三栏式明细账"));
    for (const std::string& cell : c.cells) EXPECT_TRUE(cells.HasText(cell)) << cell;
  }
}

}  // namespace
}  // namespace acct3_test
