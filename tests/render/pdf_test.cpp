// PDF export and printing, checked with poppler's command-line tools.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>
#include <QPrinter>

#include "platform/render/export.h"
#include "platform/render/paint.h"
#include "platform/report/measure.h"
#include "tests/render/fixtures.h"
#include "tests/render/util.h"

namespace {

using rtest::Quote;
using rtest::Shell;

// Exports small fixture reports to PDF in a temporary directory, then judges each file from
// outside by running poppler's tools and searching their text output. Page geometry goes from the
// pdfinfo text through ParseSizes, which turns it into millimetres, to ExpectThreePageSizes, which
// the export, streaming and printing tests share. Text and font checks search the pdftotext and
// pdffonts output directly. The print tests send a QPrinter to a PDF file, so the same checks
// apply to them.
std::string PageSizes(const std::string& pdf, int pages) {
  return Shell("pdfinfo -f 1 -l " + std::to_string(pages) + " " + Quote(pdf)).out;
}

struct PageSize {
  double w_mm = 0, h_mm = 0;
  std::string name;  // "A4", "A3" or empty for a custom size
};

// Page sizes as pdfinfo reports them, converted to millimetres.
std::vector<PageSize> ParseSizes(const std::string& info) {
  std::vector<PageSize> out;
  std::istringstream in(info);
  std::string line;
  while (std::getline(in, line)) {
    double w, h;
    int n;
    // A space in the format matches a run of spaces, so "Page    1 size: 841.89 x 595.28 pts (A4)"
    // fills all three fields. The "Pages:" and "rot:" lines give fewer than three and are skipped.
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf pts", &n, &w, &h) != 3) continue;
    // PDF points are 1/72 inch: 841.89 * 25.4 / 72 gives 297 mm.
    PageSize p{w * 25.4 / 72, h * 25.4 / 72, ""};
    auto open = line.find('(');
    if (open != std::string::npos) p.name = line.substr(open + 1, line.find(')') - open - 1);
    out.push_back(p);
  }
  return out;
}

// Three pages: A4 landscape, the 255 x 127 mm voucher paper, A3 landscape.
void ExpectThreePageSizes(const std::string& info) {
  auto sizes = ParseSizes(info);
  // The count must hold before sizes[i] is indexed below. A failed ASSERT leaves only this helper;
  // the calling test goes on.
  ASSERT_EQ(sizes.size(), 3u) << info;
  struct Case { double w, h; const char* name; } cases[] = {{297, 210, "A4"}, {255, 127, ""}, {420, 297, "A3"}};
  for (int i = 0; i < 3; ++i) {
    // Half a millimetre is about 1.4 points, enough to absorb rounding to whole points: 255 mm is
    // 722.83 points, and 723 reads back as 255.06 mm.
    EXPECT_NEAR(sizes[i].w_mm, cases[i].w, 0.5) << "page " << i + 1 << "\n" << info;
    EXPECT_NEAR(sizes[i].h_mm, cases[i].h, 0.5) << "page " << i + 1 << "\n" << info;
    EXPECT_EQ(sizes[i].name, cases[i].name) << "page " << i + 1;
    // Landscape has to come from the page's own width and height, not from a portrait page with a
    // rotation flag. The spaces must match pdfinfo's column padding exactly.
    EXPECT_NE(info.find("Page    " + std::to_string(i + 1) + " rot:   0"), std::string::npos) << info;
  }
}

TEST(PdfExport, PageSizesAndOrientationFollowEachPage) {
  rtest::TempDir dir;
  std::string pdf = dir.File("科目发生额及余额表 2024.pdf");
  render::ExportPdf(rtest::ThreePageReport(), pdf);
  std::string info = PageSizes(pdf, 3);
  ExpectThreePageSizes(info);
  EXPECT_NE(info.find("Title:           科目发生额及余额表"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
}

TEST(PdfStream, PagesAddedOneByOneMakeTheSameDocument) {
  rtest::TempDir dir;
  std::string pdf = dir.File("streamed.pdf");
  report::PreparedReport rep = rtest::ThreePageReport();
  {
    render::PdfStream out(pdf, rep.title);
    for (const report::PreparedPage& page : rep.pages) out.Add(page);
    EXPECT_EQ(out.pages(), 3);
    EXPECT_FALSE(std::filesystem::exists(pdf));  // nothing at the target before Finish
    out.Finish();
  }
  ExpectThreePageSizes(PageSizes(pdf, 3));
  EXPECT_NE(Shell("pdftotext " + Quote(pdf) + " -").out.find("课题经费余额表"), std::string::npos);

  // A stream given up half way (an error, a cancel) keeps the previous file and leaves
  // no temporary beside it.
  {
    render::PdfStream out(pdf, rep.title);
    // The scope ends without Finish, so the destructor has to discard this one-page document. The
    // three-page file written above must still be at the same path.
    out.Add(rep.pages[0]);
  }
  ExpectThreePageSizes(PageSizes(pdf, 3));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  // The one file is the finished PDF; a leftover temporary would make it two.
  EXPECT_EQ(files, 1);
}

TEST(PdfExport, FontsAreEmbeddedAndChineseTextExtracts) {
  rtest::TempDir dir;
  std::string pdf = dir.File("report.pdf");
  render::ExportPdf(rtest::ThreePageReport(), pdf);
  auto fonts = Shell("pdffonts " + Quote(pdf));
  ASSERT_EQ(fonts.status, 0);
  EXPECT_NE(fonts.out.find("UMing"), std::string::npos) << fonts.out;
  EXPECT_NE(fonts.out.find("MicroHei"), std::string::npos) << fonts.out;
  // Every font row says "emb yes".
  std::istringstream rows(fonts.out);
  std::string row;
  int font_rows = 0;
  while (std::getline(rows, row)) {
    // Skips pdffonts' two heading lines, so that only font rows are counted and checked.
    if (row.rfind("name", 0) == 0 || row.rfind("----", 0) == 0 || row.empty()) continue;
    ++font_rows;
    EXPECT_NE(row.find(" yes "), std::string::npos) << "not embedded: " << row;
  }
  // Without this count, a listing with no font rows would pass the loop unchecked.
  EXPECT_GE(font_rows, 2);

  auto text = Shell("pdftotext -layout " + Quote(pdf) + " -");
  ASSERT_EQ(text.status, 0);
  for (const char* s : {"科目发生额及余额表", "科目编码", "本期发生额", "库存现金0", "1,234.50", "6,172.50",
                        "单位：Norvale研究所", "人民币（大写）：壹拾元整", "5001.0101", "事业支出.课题甲",
                        "财务负责人：李四", "课题经费余额表"})
    EXPECT_NE(text.out.find(s), std::string::npos) << s;
}

TEST(PdfExport, AutoWidthTextStaysOnOneLine) {
  // A box exactly as wide as the measured text plus its gaps (an auto-width memo) keeps
  // the text on one line, whatever rounding the PDF device applies to the font size.
  render::InstallQtTextMeasurer();
  const report::TextMeasurer& m = report::GetTextMeasurer();
  report::PreparedReport rep;
  rep.pages.emplace_back();
  double y = 10;
  std::vector<std::string> texts;
  for (const char* family : {"宋体", "黑体"})
    for (double px : {12.0, 13.0, 15.0, 19.0, 14.666}) {
      // The size goes into the text, 12.0 px as 12000, so a failure message shows which size
      // broke.
      std::string t = "凭证编号：记-" + std::to_string(static_cast<int>(px * 1000)) + "号";
      auto o = rtest::Memo({"B", "VNoM", 10, y, 0, 6, t});
      o.edit()->font.family = family;
      o.edit()->font.height_px = px;
      // Set after the family and size, because the measured width depends on both. The gap counts
      // twice, once for each side.
      o.set_w(m.TextWidthMm(t, o.font()) + 2 * o.gap_mm());
      rep.pages[0].objects.push_back(o);
      texts.push_back(t);
      // Steps of 8 mm under 6 mm boxes keep the memos on separate lines.
      y += 8;
    }
  rtest::TempDir dir;
  std::string pdf = dir.File("auto.pdf");
  render::ExportPdf(rep, pdf);
  auto text = Shell("pdftotext -layout " + Quote(pdf) + " -");
  // A wrapped memo would have a line break inside its text, and the search for the whole string
  // would fail.
  for (const std::string& t : texts) EXPECT_NE(text.out.find(t), std::string::npos) << t << "\n" << text.out;
}

TEST(PdfExport, EmptyReportGivesOneBlankPage) {
  rtest::TempDir dir;
  std::string pdf = dir.File("empty.pdf");
  render::ExportPdf(report::PreparedReport{}, pdf);
  EXPECT_NE(Shell("pdfinfo " + Quote(pdf)).out.find("Pages:           1"), std::string::npos);
}

TEST(PrintReport, CustomPaperReachesThePrinter) {
  rtest::TempDir dir;
  std::string pdf = dir.File("printed.pdf");
  // Qt needs its application object to exist before a QPrinter is constructed.
  render::EnsureGuiApplication();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  render::PrintReport(rtest::ThreePageReport(), printer);
  ExpectThreePageSizes(PageSizes(pdf, 3));
  auto text = Shell("pdftotext " + Quote(pdf) + " -");
  EXPECT_NE(text.out.find("人民币（大写）：壹拾元整"), std::string::npos);
}

TEST(PrintReport, PrintsOnlyTheChosenPageRange) {
  rtest::TempDir dir;
  std::string pdf = dir.File("range.pdf");
  render::EnsureGuiApplication();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPrintRange(QPrinter::PageRange);
  // Page numbers count from 1 and both ends are included, so this selects the second page alone.
  printer.setFromTo(2, 2);
  render::PrintReport(rtest::ThreePageReport(), printer);
  std::string info = PageSizes(pdf, 1);
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  auto sizes = ParseSizes(info);
  ASSERT_EQ(sizes.size(), 1u) << info;
  // The second page is the only one on 255 x 127 mm paper, so its size proves that the right page
  // was printed, not merely that one page was.
  EXPECT_NEAR(sizes[0].w_mm, 255, 0.5);
  EXPECT_NEAR(sizes[0].h_mm, 127, 0.5);
}

}  // namespace
