// The three packages end to end: the batch host loads each, drives its dialog by control
// name on the small ledger, writes PDF and Excel, and the files are read back with
// pdftotext and openpyxl.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "ledger/facts.h"
#include "tests/genledg/common.h"

namespace genledg_test {
namespace {

namespace fs = std::filesystem;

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
    host_ = std::string(GL_BIN_DIR) + "/nrvhost";
    if (!fs::exists(host_)) GTEST_SKIP() << "nrvhost not built";
    out_ = fs::temp_directory_path() / ("genledg_e2e_" + std::to_string(::getpid()));
    fs::remove_all(out_);
    fs::create_directories(out_);
  }
  void TearDown() override {
    if (!out_.empty() && !std::getenv("GENLEDG_KEEP_OUTPUT")) fs::remove_all(out_);
  }

  std::string ledger_, host_;
  fs::path out_;
};

TEST_F(EndToEnd, EachPackageWritesItsPdfAndExcel) {
  const std::vector<std::string> headings = {"总分类账", "期间", "借方", "贷方", "借/贷", "余额",
                                             "年初余额", "本期发生", "本年累计", "打印时间："};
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
    for (const std::string& h : headings)
      EXPECT_NE(text.find(h), std::string::npos) << c.package << " " << h;
    for (const std::string& t : c.pdf_texts)
      EXPECT_NE(text.find(t), std::string::npos) << c.package << " " << t << "\n" << text.substr(0, 3000);

    std::string cells;
    ASSERT_EQ(Shell("/usr/bin/python3 " + Quote(GL_SOURCE_DIR "/check_xlsx.py") + " " +
                        Quote(xlsx.string()) + " 2>&1",
                    cells),
              0)
        << cells;
    std::istringstream lines(cells);
    std::string first;
    std::getline(lines, first);
    ASSERT_EQ(first.rfind("numbers ", 0), 0u) << cells;
    EXPECT_GT(std::stoi(first.substr(8)), 0) << c.package << " amounts are not numeric cells";
    for (const char* t : {"总分类账", "年初余额", "本年累计"})
      EXPECT_NE(cells.find(t), std::string::npos) << c.package << " " << t;
  }
}

}  // namespace
}  // namespace genledg_test
