// The two packages end to end: the batch host loads each, drives its dialog and the
// code dictionary by control name on the small ledger, writes PDF and Excel; the files
// are read back with pdftotext, pdfinfo and openpyxl, and the first page is drawn as a
// picture with pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ledger/facts.h"
#include "reports/acctmulticol/edition.h"
#include "tests/acctmulticol/common.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace amc_test {
namespace {

namespace fs = std::filesystem;
using testsupport::Quote;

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
  const char* what;
  const char* package;
  int resp, org;
  std::vector<std::string> steps;
  std::vector<std::string> pdf_texts;  // each must appear in the PDF's text
  std::vector<std::string> cells;      // each must be a text cell of the workbook
  // The request as the query test's reference takes it: its head account's closing
  // balance (the opening and every line's total) must be printed.
  bool jj_books, unposted;
  const char* year;
  const char* m1;
  const char* m2;
  const char* head;
};

// The last "本年累计" total of the head account's groups, by the query test's reference.
double ReferenceClosing(const std::string& ledger, const Case& c) {
  const Request r = MakeRequest(c.jj_books ? JJBooks() : MainBooks(), c.year, c.m1, c.m2,
                                c.head, c.head);
  const acctmulticol::Edition& e = acctmulticol::EditionOf(
      std::string(c.package).ends_with("_N") ? frame::Edition::N : frame::Edition::J);
  const acctmulticol::QueryPair p = acctmulticol::ChoosePair(c.jj_books, c.unposted);
  const auto header = ReferenceHeader(ledger, r, RulesOf(e, p.header));
  EXPECT_FALSE(header.empty());
  if (header.empty()) return 0;
  double closing = header.front().bal1;
  for (const LineRow& l : ReferenceLines(ledger, r, RulesOf(e, p.line), c.head))
    closing += l.pdcr.value_or(0);
  return closing;
}

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("acctmulticol_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"科目多栏式明细账", "凭证编号", "经办人", "课题编号",
                                             "合计", "借（贷）方金额分析", "本月合计",
                                             "本年累计", "打印时间："};
  const Case cases[] = {
      {"N, ordinary books", "Acctmulticol_N", ledger::kRespMain, ledger::kOrgMain,
       Steps({{"set:YearCB=2016", "choose:MonthCB2=12"}, Pick("SpeedButton1", "1002-银行存款"),
              Pick("SpeedButton2", "1002-银行存款"), {"click:Button1"}}),
       {"科目名称：1002-银行存款", "年初余额", "序号: 1页-1"},
       {"本月合计", "2016年"},
       false, false, "2016", "01", "12", "1002"},
      {"J, unposted, December to 13", "Acctmulticol_J", ledger::kRespMain, ledger::kOrgMain,
       Steps({{"set:YearCB=2014", "choose:MonthCB1=12", "choose:MonthCB2=13"},
              Pick("SpeedButton1", "102-银行存款"), Pick("SpeedButton2", "102-银行存款"),
              {"click:CheckBox1", "click:Button1"}}),
       {"科目名称：102-银行存款", "期初余额", "含未过账"},
       {"本年累计"},
       false, true, "2014", "12", "13", "102"},
      {"J, JJCOA books", "Acctmulticol_J", ledger::kRespJJ, ledger::kOrgJJ,
       Steps({{"set:YearCB=2014", "choose:MonthCB2=12"}, Pick("SpeedButton1", "232-银行存款"),
              Pick("SpeedButton2", "232-银行存款"), {"click:Button1"}}),
       {"科目名称：232-", "年初余额"},
       {"借（贷）方金额分析"},
       true, false, "2014", "01", "12", "232"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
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
    const std::string closing = testsupport::DisplayAmount(ReferenceClosing(ledger_, c));
    EXPECT_NE(text.find(closing), std::string::npos) << "closing " << closing;

    // A3 landscape.
    std::string info;
    ASSERT_EQ(testsupport::Shell("pdfinfo " + Quote(pdf.string()) + " 2>&1", info), 0) << info;
    EXPECT_NE(info.find("1191 x 842 pts (A3)"), std::string::npos) << info;

    const testsupport::XlsxContent cells = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(cells.ok) << cells.error;
    EXPECT_GT(cells.amounts, 0) << "amounts are not numeric cells in the amount format";
    EXPECT_TRUE(cells.HasText("科目多栏式明细账"));
    for (const std::string& cell : c.cells) EXPECT_TRUE(cells.HasText(cell)) << cell;

    // The first page as a picture.
    std::string out;
    ASSERT_EQ(testsupport::Shell("pdftoppm -png -r 50 -f 1 -l 1 " + Quote(pdf.string()) + " " +
                                     Quote((dir / "page").string()) + " 2>&1",
                                 out),
              0)
        << out;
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
}  // namespace amc_test
