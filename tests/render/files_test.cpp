// Every writer writes a temporary file and renames it: a failed export leaves no
// partial file and keeps the file that was there before.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/render/export.h"
#include "platform/runtime/exceptions.h"
#include "tests/render/fixtures.h"
#include "tests/render/util.h"

namespace {

namespace fs = std::filesystem;

struct Writer {
  const char* name;
  const char* ext;
  std::function<void(const report::PreparedReport&, const std::string&)> write;
  // The file the writer produces for a target path (PNG: the first page's image).
  std::function<std::string(const std::string&)> produced = [](const std::string& p) { return p; };
};

std::vector<Writer> Writers() {
  return {
      {"pdf", ".pdf", render::ExportPdf},
      {"xlsx", ".xlsx", render::ExportXlsx},
      {"text", ".txt", render::ExportText},
      {"png", "", [](const report::PreparedReport& r, const std::string& p) { render::ExportPng(r, p, 30); },
       [](const std::string& p) { return p + "-p1.png"; }},
  };
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

report::PreparedReport Good() {
  report::PreparedReport rep;
  rep.title = "测试";
  rep.pages.push_back(rtest::TrialbalPage(2));
  return rep;
}

TEST(FailedExport, UnwritableOrMissingFolderThrowsAndWritesNothing) {
  rtest::TempDir dir;
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    // /proc takes no new files, even from root; a folder that does not exist; a folder
    // given as the file.
    for (std::string target : {std::string("/proc/nrv-render-test") + w.ext, dir.File("missing/out") + w.ext}) {
      EXPECT_THROW(w.write(Good(), target), std::runtime_error) << target;
      EXPECT_FALSE(fs::exists(w.produced(target))) << target;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
  }
  // The platform's error type, so the host and the preview catch it as any other.
  EXPECT_THROW(render::ExportXlsx(Good(), "/proc/nrv-render-test.xlsx"), rt::Exception);
  fs::create_directory(dir.path() / "adir");
  EXPECT_THROW(render::ExportPdf(Good(), dir.File("adir")), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(dir.path() / "adir"));
}

TEST(FailedExport, FailureMidwayKeepsThePreviousFileAndLeavesNoTemporary) {
  for (const Writer& w : Writers()) {
    if (std::string(w.name) == "text") continue;  // the text dump has no way to fail midway
    SCOPED_TRACE(w.name);
    rtest::TempDir dir;
    std::string target = dir.File("out") + w.ext;
    w.write(Good(), target);
    std::string before = rtest::ReadFile(w.produced(target));
    ASSERT_FALSE(before.empty());
    // The second page cannot be laid out: the writer fails after the first page.
    for (int variant = 0; variant < 2; ++variant) {
      report::PreparedReport bad = Good();
      bad.pages.push_back(rtest::TrialbalPage(1));
      if (variant == 0) bad.pages.back().width_mm = 0;
      else bad.pages.back().objects[3].set_y(std::nan(""));
      EXPECT_THROW(w.write(bad, target), std::runtime_error);
      EXPECT_EQ(rtest::ReadFile(w.produced(target)), before);
      std::vector<std::string> want = {fs::path(w.produced(target)).filename().string()};
      EXPECT_EQ(Entries(dir.path()), want);
    }
  }
}

TEST(FailedExport, SuccessfulExportReplacesTheFileWithOrdinaryPermissions) {
  rtest::TempDir dir;
  std::string target = dir.File("out.txt");
  std::ofstream(target) << "old";
  render::ExportText(Good(), target);
  EXPECT_EQ(rtest::ReadFile(target), render::DumpText(Good()));
  auto perms = fs::status(target).permissions();
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
  EXPECT_NE(perms & fs::perms::group_read, fs::perms::none);  // not mkstemp's 0600
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.txt"});
}

}  // namespace
