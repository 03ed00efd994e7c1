// The two packages end to end: the batch host loads each, drives its dialog and the
// code dictionary by control name on the small ledger, writes PDF and Excel; the files
// are read back, and the first page is drawn as a picture with pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ledger/facts.h"
#include "reports/projmulticol/edition.h"
#include "tests/projmulticol/reference.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace pmc_test {
namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

// Order matters: the named button has to bring up CodeDictForm before the next steps can address
// its controls, and the edit must be filled before the find button is clicked. The node is written
// as code, hyphen, name.
std::vector<std::string> Pick(const char* button, const std::string& node) {
  return {std::string("click:") + button, "set:CodeDictForm.EditCode1=" + node,
          "click:CodeDictForm.FindCodeBtn1", "click:CodeDictForm.Button1"};
}

// Joins the groups in the order given, so braced literals and Pick results can be mixed. The first
// case below gives 2 + 4 + 4 + 1 = 11 steps.
std::vector<std::string> Steps(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Each case states its request twice, as dialog steps and as the plain values from jj_books on, so
// both must change together. Where no step chooses MonthCB1, m1 is "01" and the test relies on the
// dialog starting there.
struct Case {
  const char* what;
  const char* package;
  int resp, org;
  std::vector<std::string> steps;
  std::vector<std::string> pdf_texts;  // each must appear in the PDF's text
  std::vector<std::string> cells;      // each must be a text cell of the workbook
  // The request as the query test's reference takes it (the project is the one the
  // PDF names): the project's closing balance must be printed.
  bool jj_books, unposted;
  const char* year;
  const char* m1;
  const char* m2;
  const char* code;
};

// The last "本年累计" total of the project's column pages, by the query test's reference.
double ReferenceClosing(const std::string& ledger, const Case& c, const std::string& project) {
  // The project and the code each serve as both lower and upper bound, which narrows the reference
  // to that one project.
  const Request r =
      LedgerRequest(c.jj_books, c.year, c.m1, c.m2, project, project, c.code, c.code);
  Rules rules;
  rules.posted_only = !c.unposted;
  rules.segment2 = c.jj_books;
  // Applies only to the _N package on the ordinary books; a _J package or the JJ books turn it
  // off.
  rules.even_or_9 = !c.jj_books && std::string(c.package).ends_with("_N");
  const auto header = ReferenceHeader(ledger, r, rules);
  // ASSERT_* needs a function returning void, so the failure is recorded here and the next line
  // returns before front() is called on an empty vector.
  EXPECT_FALSE(header.empty());
  if (header.empty()) return 0;
  double closing = header.front().bal1.value_or(0);
  for (const LineRow& l : ReferenceLines(ledger, r, rules, project)) closing += l.pdcr.value_or(0);
  return closing;
}

// The project code the PDF names after "课题名称：".
std::string PrintedProject(const std::string& text) {
  const std::string label = "课题名称：";
  const size_t at = text.find(label);
  if (at == std::string::npos) return {};
  // Offsets and size() both count bytes, so the multibyte label is skipped whole.
  // "课题名称：11010101-名称" yields "11010101"; without a hyphen the rest of the text is returned.
  const size_t from = at + label.size();
  return text.substr(from, text.find('-', from) - from);
}

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("projmulticol_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"凭证编号", "合计", "借（贷）方金额分析",
                                             "本月合计", "本年累计", "打印时间："};
  const std::string proj(ledger::kProjDetail);
  // A range from month 01 expects "年初余额" and one from December "期初余额". The CheckBox1 click goes
  // with unposted = true and the "含未过账" text.
  const Case cases[] = {
      {"N, one project, expenses", "Projmulticol_N", ledger::kRespMain, ledger::kOrgMain,
       Steps({{"set:YearCB=2016", "choose:MonthCB2=12"}, Pick("SpeedButton1", "5001-业务活动费用"),
              Pick("SpeedButton2", "5001-业务活动费用"), {"click:Button1"}}),
       {"课题多栏式明细帐", "课题名称：", "年初余额", "序号: 1页-1", "序号: 1页-2"},
       {"本月合计", "课题多栏式明细帐"},
       false, false, "2016", "01", "12", "5001"},
      {"J, unposted, December to 13", "Projmulticol_J", ledger::kRespMain, ledger::kOrgMain,
       Steps({{"set:YearCB=2014", "choose:MonthCB1=12", "choose:MonthCB2=13"},
              Pick("SpeedButton1", "504-事业支出"), Pick("SpeedButton2", "504-事业支出"),
              {"click:CheckBox1", "click:Button1"}}),
       {"课题多栏式明细帐", "期初余额", "含未过账"},
       {"本年累计"},
       false, true, "2014", "12", "13", "504"},
      {"J, JJCOA books", "Projmulticol_J", ledger::kRespJJ, ledger::kOrgJJ,
       Steps({{"set:YearCB=2014", "choose:MonthCB2=12"}, Pick("SpeedButton1", "232-银行存款"),
              Pick("SpeedButton2", "232-银行存款"), {"click:Button1"}}),
       {"项目多栏式明细帐", "课题名称："},
       {"借（贷）方金额分析"},
       true, false, "2014", "01", "12", "232"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own directory: Projmulticol_J runs twice under the same file names, and
    // the picture search below takes in every PNG it finds.
    const fs::path dir = out_ / std::to_string(++n);
    fs::create_directories(dir);
    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, c.steps, dir.string());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const fs::path pdf = dir / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = dir / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << run.output;

    const std::string text = testsupport::PdfText(pdf.string());
    for (const std::string& h : headings) EXPECT_NE(text.find(h), std::string::npos) << h;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text.substr(0, 3000);
    // No step picks a project, so the one to check is read back from the PDF; only the first label
    // found counts.
    const std::string project = PrintedProject(text);
    ASSERT_FALSE(project.empty());
    const std::string closing =
        testsupport::DisplayAmount(ReferenceClosing(ledger_, c, project));
    EXPECT_NE(text.find(closing), std::string::npos) << project << " closing " << closing;

    std::string info;
    ASSERT_EQ(testsupport::Shell("pdfinfo " + Quote(pdf.string()) + " 2>&1", info), 0) << info;
    // A3 landscape: 420 mm / 25.4 * 72 is about 1191 points, and 297 mm about 842.
    EXPECT_NE(info.find("1191 x 842 pts (A3)"), std::string::npos) << info;

    const testsupport::XlsxContent cells = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(cells.ok) << cells.error;
    EXPECT_GT(cells.amounts, 0) << "amounts are not numeric cells in the amount format";
    for (const std::string& cell : c.cells) EXPECT_TRUE(cells.HasText(cell)) << cell;

    std::string out;
    // At 50 dpi the A3 page becomes roughly 827 x 585 pixels.
    ASSERT_EQ(testsupport::Shell("pdftoppm -png -r 50 -f 1 -l 1 " + Quote(pdf.string()) + " " +
                                     Quote((dir / "page").string()) + " 2>&1",
                                 out),
              0)
        << out;
    // The directory is scanned because pdftoppm appends a page number whose zero padding depends
    // on the page count. The flag keeps a run without any picture from passing.
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".png") {
        found = true;
        EXPECT_GT(fs::file_size(entry.path()), 5000u) << entry.path();
      }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace pmc_test
