// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel, and the files are read back with
// pdftotext and openpyxl.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ledger/facts.h"
#include "tests/trialbal/common.h"

namespace trialbal_test {
namespace {

namespace fs = std::filesystem;

// Runs a shell command; returns its exit status and standard output.
int Shell(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

struct Case {
  const char* package;
  int resp, org;
  std::vector<std::string> steps;
  std::vector<std::string> pdf_texts;  // each must appear in the PDF's text
};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ledger_ = SmallLedger();
    if (ledger_.empty()) GTEST_SKIP() << "small ledger not built";
    host_ = std::string(TB_BIN_DIR) + "/nrvhost";
    if (!fs::exists(host_)) GTEST_SKIP() << "nrvhost not built";
    out_ = fs::temp_directory_path() / ("trialbal_e2e_" + std::to_string(::getpid()));
    fs::remove_all(out_);
    fs::create_directories(out_);
  }
  void TearDown() override {
    if (!out_.empty()) fs::remove_all(out_);
  }

  std::string ledger_, host_;
  fs::path out_;
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"科目编码", "科目名称", "本期发生额",
                                             "本年累计发生额", "期末余额", "借方", "贷方"};
  const Case cases[] = {
      {"Trialbal_N", ledger::kRespMain, ledger::kOrgMain,
       {"set:YearCB=2016", "choose:MonthCB2=12", "set:CodeCB2=9999", "set:ComboBox2=6",
        "click:Button1"},
       {"会计期间：2016年01月-12月", "年初余额", "1/"}},
      {"Trialbal_J", ledger::kRespMain, ledger::kOrgMain,
       {"set:YearCB=2014", "choose:MonthCB1=03", "choose:MonthCB2=13", "set:CodeCB2=999",
        "set:ComboBox2=3", "click:CheckBox1", "click:Button1"},
       {"会计期间：2014年03月-13月", "期初余额", "含未过账"}},
      {"Trialbal", ledger::kRespJJ, ledger::kOrgJJ,
       {"choose:MonthCB2=12", "set:CodeCB2=999", "click:RadioButton2", "click:Button1"},
       {"会计期间：2006年01月-12月", "课题：", "第1页"}},
  };
  for (const Case& c : cases) {
    std::string cmd = "NRV_SETTINGS=/dev/null NRV_LOGON=" + Quote("sqlite:" + ledger_) +
                      " NRV_RESP_ID=" + std::to_string(c.resp) +
                      " NRV_ORG_ID=" + std::to_string(c.org) + " QT_QPA_PLATFORM=offscreen " +
                      Quote(host_) + " --batch --pdf --xlsx --out " + Quote(out_.string()) + " " +
                      c.package;
    for (const std::string& s : c.steps) cmd += " " + Quote(s);
    std::string out;
    ASSERT_EQ(Shell(cmd + " 2>&1", out), 0) << c.package << ": " << out;

    const fs::path pdf = out_ / (std::string(c.package) + "-1.pdf");
    const fs::path xlsx = out_ / (std::string(c.package) + "-1.xlsx");
    ASSERT_TRUE(fs::exists(pdf)) << c.package << ": " << out;
    ASSERT_TRUE(fs::exists(xlsx)) << c.package << ": " << out;

    std::string text;
    ASSERT_EQ(Shell("pdftotext -layout " + Quote(pdf.string()) + " - 2>&1", text), 0) << text;
    EXPECT_NE(text.find("科目发生额及余额表"), std::string::npos) << c.package;
    for (const std::string& h : headings)
      EXPECT_NE(text.find(h), std::string::npos) << c.package << " " << h;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n" << text.substr(0, 2000);

    std::string cells;
    ASSERT_EQ(Shell("/usr/bin/python3 " + Quote(TB_SOURCE_DIR "/check_xlsx.py") + " " +
                      Quote(xlsx.string()) + " 2>&1",
                  cells),
              0)
        << cells;
    std::istringstream lines(cells);
    std::string first;
    std::getline(lines, first);
    ASSERT_EQ(first.rfind("numbers ", 0), 0u) << cells;
    EXPECT_GT(std::stoi(first.substr(8)), 0) << c.package << " amounts are not numeric cells";
    EXPECT_NE(cells.find("科目发生额及余额表"), std::string::npos) << c.package;
    EXPECT_NE(cells.find("科目编码"), std::string::npos) << c.package;
  }
}

}  // namespace
}  // namespace trialbal_test
