#pragma once
// The fixture of the tests that run the batch host on the small ledger: skips when the
// ledger or the host is not built, and gives each test program a fresh output folder
// (kept when NRV_KEEP_TEST_OUTPUT is set, for looking at the files).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/support.h"

namespace testsupport {

class HostRunTest : public ::testing::Test {
 protected:
  explicit HostRunTest(std::string folder) : folder_(std::move(folder)) {}
  void SetUp() override {
    ledger_ = SmallLedger();
    if (ledger_.empty()) GTEST_SKIP() << "small ledger not built";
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
};

}  // namespace testsupport
