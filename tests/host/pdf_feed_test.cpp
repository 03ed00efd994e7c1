// The PDF written while a report is prepared is the file ExportPdf writes from the
// finished report, whether its pages went early (page numbers only, or a second pass
// that knows the count), waited for the count, or were painted with a count that the
// end of the preparation changed; a failed preparation or painting leaves no file.
#include <gtest/gtest.h>

#include <unistd.h>  // getpid

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "host/pdf_feed.h"
#include "platform/data/memtable.h"
#include "platform/render/export.h"
#include "platform/report/report.h"
#include "platform/runtime/exceptions.h"

namespace {

namespace fs = std::filesystem;
using report::BandKind;

// A PDF's bytes without its creation time (the wall clock, to the second).
std::string PdfBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::regex_replace(s, std::regex("/CreationDate \\([^)]*\\)"), "/CreationDate ()");
}

struct Case {
  const char* name;
  bool two_pass;
  const char* page_no;   // the page footer's text
  bool extra_in_final;   // the last pass prints two rows more than the first: the count changes
  int fed_early;         // pages painted before the preparation ended
  int rows = 5;          // two a page
  bool hold_back = false;
};

class PdfFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nrv-pdf-feed-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // c.rows rows, two a page (and two more when the last pass prints them).
  void Build(report::Report& rep, const Case& c, int fail_at_row = 0) {
    std::vector<std::vector<data::Value>> rows;
    for (int i = 1; i <= c.rows + 2; ++i) rows.push_back({data::Value(i)});
    table_ = std::make_unique<data::MemTable>("T", std::vector<std::string>{"V"}, rows);
    report::Page& page = rep.AddPage().Paper(100, 30).Margins(0, 0, 0, 0);
    rep.TwoPass(c.two_pass).AddDataset("T", *table_).Title("明细");
    rep.Handler("Row", [c, fail_at_row](report::Script& s) {
      const long long v = s.Field("T", "V").AsInteger();
      if (fail_at_row && v == fail_at_row) throw rt::Exception("第" + std::to_string(v) + "行出错");
      s.Band("MD").visible = v <= c.rows || (c.extra_in_final && s.FinalPass());
    });
    page.AddBand(BandKind::MasterData, "MD", 10).Dataset("T").OnBeforePrint("Row")
        .AddMemo("Cell", {0, 0, 50, 10}).Text("金额 [T.\"V\"]");
    page.AddBand(BandKind::PageFooter, "PF", 10).AddMemo("PageNo", {0, 0, 80, 10}).Text(c.page_no);
  }

  fs::path dir_;
  std::unique_ptr<data::MemTable> table_;
};

TEST_F(PdfFeedTest, WritesTheFileExportPdfWrites) {
  const std::vector<Case> cases = {
      {"page numbers only", false, "第[Page#]页", false, 3},
      {"count in one pass", false, "第[Page#]页 共[TotalPages#]页", false, 0},
      {"count in two passes", true, "第[Page#]页 共[TotalPages]页", false, 3},
      {"count changed by the last pass", true, "第[Page#]页 共[TotalPages]页", true, 4},
      // Far more pages than wait to be painted when the preparation is held back.
      {"held back", false, "第[Page#]页", false, 150, 300, true},
      {"held back, count changed", true, "第[Page#]页 共[TotalPages]页", true, 151, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report::Report rep;
    Build(rep, c);
    const fs::path fed = dir_ / "fed.pdf", whole = dir_ / "whole.pdf";
    host::PdfFeed feed(fed.string(), c.hold_back);
    const report::PreparedReport prepared = rep.PrepareReport(feed);
    EXPECT_EQ(feed.PagesFedEarly(), c.fed_early);
    feed.Finish(prepared);
    render::ExportPdf(prepared, whole.string());
    ASSERT_TRUE(fs::exists(fed));
    EXPECT_EQ(PdfBytes(fed), PdfBytes(whole));
    ASSERT_EQ(prepared.pages.size(), static_cast<size_t>((c.rows + (c.extra_in_final ? 2 : 0) + 1) / 2));
  }
}

TEST_F(PdfFeedTest, AFailureLeavesNoFile) {
  const Case c{"page numbers only", false, "第[Page#]页", false, 0};
  {
    SCOPED_TRACE("the preparation fails after two pages");
    report::Report rep;
    Build(rep, c, 5);
    const fs::path target = dir_ / "failed.pdf";
    {
      host::PdfFeed feed(target.string(), true);
      EXPECT_THROW(rep.PrepareReport(feed), std::exception);
      EXPECT_GT(feed.PagesFedEarly(), 0);
    }
    EXPECT_TRUE(fs::is_empty(dir_));  // neither the file nor its temporary
  }
  {
    SCOPED_TRACE("the file cannot be written");
    report::Report rep;
    Build(rep, c);
    const fs::path target = dir_ / "no-such-folder" / "r.pdf";
    host::PdfFeed feed(target.string(), false);
    const report::PreparedReport prepared = rep.PrepareReport(feed);
    std::string expected;
    try {
      render::ExportPdf(prepared, target.string());
    } catch (const std::exception& e) {
      expected = e.what();
    }
    ASSERT_FALSE(expected.empty());
    try {
      feed.Finish(prepared);
      ADD_FAILURE() << "Finish wrote a file it cannot write";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_TRUE(fs::is_empty(dir_));
  }
}

}  // namespace
