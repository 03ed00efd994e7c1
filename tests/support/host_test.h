#pragma once
// The fixture of the tests that run the batch host on the small ledger (or another, such
// as DemoLedger): skips when the ledger or the host is not built, and gives each test
// program a fresh output folder (kept when NRV_KEEP_TEST_OUTPUT is set, for looking at
// the files).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/support.h"

namespace testsupport {

class HostRunTest : public ::testing::Test {
 protected:
  explicit HostRunTest(std::string folder, std::string (*ledger)() = SmallLedger)
      : folder_(std::move(folder)), ledger_of_(ledger) {}
  void SetUp() override {
    ledger_ = ledger_of_();
    if (ledger_.empty()) GTEST_SKIP() << "ledger not built";
    if (!std::filesystem::exists(BinDir() + "/nrvhost")) GTEST_SKIP() << "nrvhost not built";
    out_ = std::filesystem::temp_directory_path() / (folder_ + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
  }
  void TearDown() override {
    if (!out_.empty() && !std::getenv("NRV_KEEP_TEST_OUTPUT")) std::filesystem::remove_all(out_);
  }
  std::string ledger_;
  std::filesystem::path out_;

 private:
  std::string folder_;
  std::string (*ledger_of_)();
};

}  // namespace testsupport
