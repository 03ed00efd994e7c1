// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel, and the files are read back with
// pdftotext and openpyxl; the amounts of a row are those the plain-loop reference gives
// for the same request.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"
#include "tests/trialbal/common.h"

namespace trialbal_test {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* package;
  int resp, org;
  std::vector<std::string> steps;
  std::vector<std::string> pdf_texts;  // each must appear in the PDF's text
  // The request the steps make, for the reference.
  frame::Edition edition;
  bool jj, per_account, unposted;
  const char *year, *m1, *m2, *code1, *code2, *p1, *p2, *proj;
};

// Every number of the workbook's cells, read with openpyxl.
std::vector<double> WorkbookNumbers(const std::string& path) {
  std::string out;
  testsupport::Shell("/usr/bin/python3 -c 'import sys, openpyxl\n"
                     "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                     "  for row in ws.iter_rows(values_only=True):\n"
                     "    for v in row:\n"
                     "      if isinstance(v, (int, float)): print(repr(v))' " +
                         testsupport::Quote(path) + " 2>&1",
                     out);
  std::vector<double> numbers;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    try {
      numbers.push_back(std::stod(line));
    } catch (const std::exception&) {
      ADD_FAILURE() << "reading " << path << ": " << line;
    }
  }
  return numbers;
}

bool Holds(const std::vector<double>& numbers, double x) {
  for (double n : numbers)
    if (std::fabs(n - x) < 0.005) return true;
  return false;
}

class EndToEnd : public testsupport::HostRunTest {
 protected:
  EndToEnd() : HostRunTest("trialbal_e2e") {}
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"科目编码", "科目名称", "本期发生额",
                                             "本年累计发生额", "期末余额", "借方", "贷方"};
  const Case cases[] = {
      {"Trialbal_N", ledger::kRespMain, ledger::kOrgMain,
       {"set:YearCB=2016", "choose:MonthCB2=12", "set:CodeCB1=1000", "set:CodeCB2=9999",
        "set:ComboBox2=6", "click:Button1"},
       {"会计期间：2016年01月-12月", "年初余额", "1/"},
       frame::Edition::N, false, true, false, "2016", "01", "12", "1000", "9999", "1", "6", ""},
      {"Trialbal_J", ledger::kRespMain, ledger::kOrgMain,
       {"set:YearCB=2014", "choose:MonthCB1=03", "choose:MonthCB2=13", "set:CodeCB1=100",
        "set:CodeCB2=999", "set:ComboBox2=3", "click:CheckBox1", "click:Button1"},
       {"会计期间：2014年03月-13月", "期初余额", "含未过账"},
       frame::Edition::J, false, true, true, "2014", "03", "13", "100", "999", "1", "3", ""},
      // The first project of the list, in both project fields.
      {"Trialbal", ledger::kRespJJ, ledger::kOrgJJ,
       {"choose:MonthCB2=12", "set:CodeCB1=100", "set:CodeCB2=999", "click:RadioButton2",
        "click:Button1"},
       {"会计期间：2006年01月-12月", "课题：", "第1页"},
       frame::Edition::Plain, true, false, false, "2006", "01", "12", "100", "999", "1", "1",
       "J0101001"},
  };
  for (const Case& c : cases) {
    const testsupport::HostRun run =
        testsupport::RunBatchHost(ledger_, c.resp, c.org, c.package, c.steps, out_.string());
    ASSERT_EQ(run.exit_code, 0) << c.package << ": " << run.output;

    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << c.package << ": " << run.output;
    ASSERT_TRUE(fs::exists(xlsx)) << c.package << ": " << run.output;

    const std::string text = testsupport::PdfText(pdf.string());
    ASSERT_FALSE(text.empty()) << c.package;
    EXPECT_NE(text.find("科目发生额及余额表"), std::string::npos) << c.package;
    for (const std::string& h : headings)
      EXPECT_NE(text.find(h), std::string::npos) << c.package << " " << h;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n" << text.substr(0, 2000);

    const testsupport::XlsxContent x = testsupport::ReadXlsx(xlsx.string());
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_GT(x.amounts, 0) << c.package << " amounts are not numeric cells formatted #,##0.00";
    EXPECT_TRUE(x.HasText("科目发生额及余额表")) << c.package;
    EXPECT_TRUE(x.HasText("科目编码")) << c.package;

    // A row's opening, year-to-date and closing amounts, as the reference computes them,
    // stand in the PDF and among the workbook's numbers.
    const Request r = MakeRequest(c.jj ? JJBooks() : MainBooks(), c.year, c.m1, c.m2, c.code1,
                                  c.code2, c.p1, c.p2, c.proj);
    const trialbal::BalanceQuery q =
        trialbal::ChooseBalanceQuery(c.jj, c.per_account, c.unposted);
    const std::vector<Row> rows =
        ReferenceTable(ledger_, r, RulesOf(trialbal::EditionOf(c.edition), q));
    const Row* row = nullptr;
    for (const Row& w : rows) {
      if (std::round(w.sdr1 * 100) == 0) continue;
      row = &w;
      break;
    }
    ASSERT_NE(row, nullptr) << c.package;
    const std::vector<double> numbers = WorkbookNumbers(xlsx.string());
    for (double amount : {row->ba1, row->sdr1, row->scr1, row->bal}) {
      if (std::round(amount * 100) == 0) continue;  // zeros print as empty cells
      EXPECT_NE(text.find(testsupport::DisplayAmount(amount)), std::string::npos)
          << c.package << " " << row->code << " " << amount;
      EXPECT_TRUE(Holds(numbers, amount)) << c.package << " " << row->code << " " << amount;
    }
  }
}

}  // namespace
}  // namespace trialbal_test
