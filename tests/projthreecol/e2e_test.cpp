// The three packages end to end: the batch host loads each, drives its dialog, the
// project lists and the code dictionary by control name on the small ledger, writes PDF
// and Excel, and the files are read back with pdftotext, pdfinfo, openpyxl and
// pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ledger/facts.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace proj3_test {
namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

// The steps that pick an account in the code dictionary opened by `button`.
std::vector<std::string> Pick(const char* button, const std::string& node) {
  // The dictionary's controls are addressed through CodeDictForm, so the click on the button that
  // opens it has to come first. The text goes into EditCode1 before FindCodeBtn1 is clicked, and
  // Button1 comes last.
  return {std::string("click:") + button, "set:CodeDictForm.EditCode1=" + node,
          "click:CodeDictForm.FindCodeBtn1", "click:CodeDictForm.Button1"};
}

// Joins the groups into one list in the order given, so a case can mix literal steps with the four
// that Pick returns. Each case sets its dates and project first and ends with the click on
// Button1.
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
  // Selects the page numbers to look for: with 3 pages, true expects 第1页 共3页 and 第3页 共3页, false
  // expects 1/3 and 3/3.
  bool chinese_page_no;
};

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("projthreecol_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  // These texts are looked for in the PDF of every package; what differs between packages belongs
  // in pdf_texts.
  const std::vector<std::string> headings = {"凭证编号", "经办人",   "借方金额", "贷方金额",
                                             "借/贷",    "余额",     "本月合计", "本年累计",
                                             "打印时间："};
  // The steps choose only ProjCB2, the upper end of the project range, and leave the lower end as
  // the dialog has it. The first case shows this: it chooses 11010102, yet the PDF must also hold
  // a heading for 11010101.
  const Case cases[] = {
      {"Projthreecol_N", ledger::kRespMain, ledger::kOrgMain,
       Steps({{"set:YearCB=2016", "choose:MonthCB2=06",
               "choose:ProjCB2=11010102-国家重点研发计划&课题&凝聚态物理理论研究"},
              Pick("SpeedButton1", "5001-业务活动费用"), Pick("SpeedButton2", "5001-业务活动费用"),
              {"click:Button1"}}),
       {"课题科目三栏式明细账", "课题：(11010101) 国家自然科学基金&面上项目&新型功能材料制备与表征",
        "课题：(11010102)", "科目：(5001) 业务活动费用", "年初余额"},
       {"本月合计", "2016年"},
       false},
      {"Projthreecol_J", ledger::kRespMain, ledger::kOrgMain,
       Steps({{"set:YearCB=2014", "choose:MonthCB1=12", "choose:MonthCB2=13",
               "choose:ProjCB2=11010104-横向合作&技术开发&纳米结构光电性能"},
              Pick("SpeedButton1", "504-事业支出"), Pick("SpeedButton2", "504-事业支出"),
              {"click:CheckBox1", "click:Button1"}}),
       {"课题科目三栏式明细账", "科目：(504) 事业支出", "期初余额", "含未过账"},
       {"本年累计"},
       false},
      {"Projthreecol", ledger::kRespJJ, ledger::kOrgJJ,
       Steps({{"choose:YearCB=2016", "choose:MonthCB2=12",
               "choose:ProjCB2=J0101003-基金资助&软物质与生物物理"},
              Pick("SpeedButton1", "511-支出"), Pick("SpeedButton2", "511-支出"),
              {"click:Button1"}}),
       {"项目科目三栏式明细账", "项目：(J0101001) 基金资助&新型功能材料制备与表征",
        "科目：(511) 支出"},
       {"项目科目三栏式明细账"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, c.steps, out_.string());
    // A failed ASSERT leaves the whole test, so the packages after this one are not run; the
    // EXPECT checks further down let the remaining cases go on.
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << run.output;

    const std::string text = testsupport::PdfText(pdf.string());
    for (const std::string& h : headings) EXPECT_NE(text.find(h), std::string::npos) << h;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text.substr(0, 3000);

    std::string info;
    ASSERT_EQ(testsupport::Shell("pdfinfo " + Quote(pdf.string()) + " 2>&1", info), 0) << info;
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // Skips the six characters of "Pages:"; stoi passes over the blanks and stops after the
    // digits.
    const int pages = std::stoi(info.substr(at + 6));
    // The page number check below needs this: on a single page the first and the last number would
    // be the same text.
    EXPECT_GT(pages, 1);
    const std::string n = std::to_string(pages);
    for (const std::string& page_no :
         c.chinese_page_no
             ? std::vector<std::string>{"第1页 共" + n + "页", "第" + n + "页 共" + n + "页"}
             : std::vector<std::string>{"1/" + n, n + "/" + n})
      EXPECT_NE(text.find(page_no), std::string::npos) << page_no;

    const testsupport::XlsxContent cells = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(cells.ok) << cells.error;
    EXPECT_GT(cells.amounts, 0) << "amounts are not numeric cells in the amount format";
    for (const std::string& cell : c.cells) EXPECT_TRUE(cells.HasText(cell)) << cell;

    // The first page as a picture: a landscape A4 page at 50 dpi with ink on it.
    const fs::path png_base = out_ / (std::string(c.package) + "-page");
    std::string out;
    // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly
    // png_base plus .png.
    ASSERT_EQ(testsupport::Shell("pdftoppm -png -r 50 -f 1 -l 1 -singlefile " +
                                     Quote(pdf.string()) + " " + Quote(png_base.string()) +
                                     " 2>&1",
                                 out),
              0)
        << out;
    const fs::path png = png_base.string() + ".png";
    ASSERT_TRUE(fs::exists(png));
    // The file size stands in for ink, since a blank page compresses to a much smaller PNG.
    EXPECT_GT(fs::file_size(png), 5000u);
  }
}

}  // namespace
}  // namespace proj3_test
