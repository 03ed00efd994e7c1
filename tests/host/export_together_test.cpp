// The batch host writing a report's PDF, Excel, PNG and text at the same time, on the demo
// ledger: the files are those it writes one at a time, and a failed output is told as
// when they were written one after the other.
#include <gtest/gtest.h>

#include <stdlib.h>  // setenv

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/facts.h"
#include "tests/support/host_test.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

const char kAllOutputs[] = "--pdf --xlsx --png --txt";
const char kNow[] = " --now '2026-12-31 12:00:00'";

class ExportTogether : public testsupport::HostRunTest {
 protected:
  ExportTogether() : HostRunTest("export_together", testsupport::DemoLedger) {}
  void SetUp() override {
    // Qt orders parts of a PDF by its hashes, which are seeded anew in every process
    // unless a seed is given: the hosts run here get one, so that their PDFs compare.
    ::setenv("QT_HASH_SEED", "0", 1);
    HostRunTest::SetUp();
  }
  fs::path Folder(const std::string& name) {
    fs::path p = out_ / name;
    fs::create_directories(p);
    return p;
  }
  testsupport::HostRun Run(const std::string& package, const std::vector<std::string>& steps,
                           const fs::path& dir, const std::string& outputs) {
    return testsupport::RunBatchHost(ledger_, ledger::kRespMain, ledger::kOrgMain, package, steps,
                                     dir.string(), outputs + kNow);
  }
};

struct Request {
  const char* package;
  std::vector<std::string> steps;
};

const Request kRequests[] = {
    {"Recvdetail_N",
     {"set:DateCB1=2011-01-01", "set:DateCB2=2020-12-31", "set:CodeCB1=1211-", "set:CodeCB2=1215-",
      "uncheck:CheckBox1", "click:Button1"}},
    {"Cashbankjnl_N",
     {"set:YearCB=2016", "choose:MonthCB1=01", "choose:MonthCB2=03", "click:RadioButton2",
      "click:Button1"}},
    {"Jevchprint_N",
     {"set:YearCB=2016", "choose:MonthCB1=12", "click:RadioButton2", "choose:vnoCB1=#0",
      "choose:vnoCB2=#5", "click:Button1"}},
};

TEST_F(ExportTogether, OutputsWrittenTogetherAreThoseWrittenOneAtATime) {
  for (const Request& r : kRequests) {
    SCOPED_TRACE(r.package);
    const fs::path alone = Folder(std::string(r.package) + "-alone");
    const fs::path together = Folder(std::string(r.package) + "-together");
    for (const char* output : {"--pdf", "--xlsx", "--png", "--txt"}) {
      const testsupport::HostRun run = Run(r.package, r.steps, alone, output);
      ASSERT_EQ(run.exit_code, 0) << output << ": " << run.output;
    }
    const testsupport::HostRun run = Run(r.package, r.steps, together, kAllOutputs);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ASSERT_TRUE(fs::exists(together / (std::string(r.package) + "-1.xlsx"))) << run.output;
    std::string compared;
    const int code = testsupport::Shell(
        "python3 " + testsupport::Quote(std::string(NRV_HOST_TEST_DIR) + "/same_outputs.py") + " " +
            testsupport::Quote(alone.string()) + " " + testsupport::Quote(together.string()),
        compared);
    EXPECT_EQ(code, 0) << compared;
  }
}

TEST_F(ExportTogether, AFailedOutputIsToldInTheOrderPdfExcelPngText) {
  // An output cannot be written where a folder stands in its place.
  struct Case {
    std::vector<std::string> blocked;  // the outputs' file names taken by folders
    std::string told;                  // the one the error names
    std::vector<std::string> written;  // the others, written all the same
  };
  const std::string p = "Recvdetail_N-1";
  const Case cases[] = {
      {{p + ".pdf"}, p + ".pdf", {p + ".xlsx", p + "-p1.png", p + ".txt"}},
      {{p + ".xlsx", p + ".txt"}, p + ".xlsx", {p + ".pdf", p + "-p1.png"}},
      {{p + ".txt", p + "-p1.png"}, p + "-p1.png", {p + ".pdf", p + ".xlsx"}},
  };
  const Request& r = kRequests[0];
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    const fs::path dir = Folder("blocked-" + std::to_string(++n));
    for (const std::string& b : c.blocked) fs::create_directories(dir / b);
    const testsupport::HostRun run = Run(r.package, r.steps, dir, kAllOutputs);
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("nrvhost: cannot write report 1: 导出失败：目标是一个文件夹：" +
                              (dir / c.told).string()),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("目标是一个文件夹", run.output.find("目标是一个文件夹") + 1), std::string::npos)
        << "one failure is told\n" << run.output;
    for (const std::string& w : c.written) EXPECT_TRUE(fs::is_regular_file(dir / w)) << w;
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
          << "a partial file is left: " << entry.path();
  }
}

}  // namespace
