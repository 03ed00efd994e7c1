// Excel export read back with openpyxl (Debian's /usr/bin/python3).
#include <gtest/gtest.h>
#include <fstream>

#include "platform/render/export.h"
#include "tests/render/fixtures.h"
#include "tests/render/util.h"

namespace {

using rtest::Quote;
using rtest::Shell;

// Prints one line per merged range and per non-empty or bordered cell, and one line
// per pair of overlapping merged ranges.
const char* kDumpScript = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print("sheet", ws.title, ws.max_row, ws.max_column)
    ranges = list(ws.merged_cells.ranges)
    for r in ranges:
        print("merged", r.coord)
    for i, a in enumerate(ranges):
        for b in ranges[i + 1:]:
            if not (a.max_row < b.min_row or b.max_row < a.min_row or a.max_col < b.min_col or b.max_col < a.min_col):
                print("overlap", a.coord, b.coord)
    for row in ws.iter_rows():
        for c in row:
            if c.__class__.__name__ == "MergedCell":
                continue
            b = c.border
            sides = ",".join(str(s.style) for s in (b.left, b.top, b.right, b.bottom))
            if c.value is None and sides == "None,None,None,None":
                continue
            v = c.value
            kind = "n" if isinstance(v, (int, float)) else ("s" if isinstance(v, str) else "-")
            print("cell %s %s %r fmt=%s border=%s bold=%d font=%s" % (c.coordinate, kind, v, c.number_format, sides,
                  1 if c.font.b else 0, c.font.name))
)PY";

struct Dump {
  std::string text;
  bool Has(const std::string& s) const { return text.find(s) != std::string::npos; }
  // The dump line of one cell ("cell B7 ..."), empty when absent.
  std::string Cell(const std::string& coord) const {
    std::string key = "cell " + coord + " ";
    auto p = text.find(key);
    if (p == std::string::npos) return {};
    return text.substr(p, text.find('\n', p) - p);
  }
  // The coordinate of the first cell whose value prints as `repr` (e.g. "'借方'").
  std::string Find(const std::string& repr) const {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("cell ", 0) != 0) continue;
      std::istringstream f(line.substr(5));
      std::string coord, kind;
      f >> coord >> kind;
      std::string rest = line.substr(5 + coord.size() + 1 + kind.size() + 1);
      if (rest.rfind(repr + " ", 0) == 0) return coord;
    }
    return {};
  }
};

Dump ReadBack(const rtest::TempDir& dir, const std::string& xlsx) {
  std::string script = dir.File("dump.py");
  std::ofstream(script) << kDumpScript;
  auto r = Shell("/usr/bin/python3 " + Quote(script) + " " + Quote(xlsx));
  EXPECT_EQ(r.status, 0) << "openpyxl could not read " << xlsx;
  return {r.out};
}

TEST(XlsxExport, AmountsAreNumbersHeadingsMergedFramesBordered) {
  rtest::TempDir dir;
  report::PreparedReport rep;
  rep.title = "科目发生额及余额表";
  rep.pages.push_back(rtest::TrialbalPage(3, 1));
  rep.pages.push_back(rtest::TrialbalPage(2, 2));
  std::string xlsx = dir.File("tb.xlsx");
  render::ExportXlsx(rep, xlsx);
  Dump d = ReadBack(dir, xlsx);
  EXPECT_FALSE(d.Has("overlap")) << d.text;
  EXPECT_TRUE(d.Has("sheet 科目发生额及余额表")) << d.text;

  // The amount 1,234.50 is a number with the two-decimal thousands format.
  std::string amount_at = d.Find("1234.5");
  std::string amount = d.Cell(amount_at);
  // Table cells are single columns: the grid follows the framed cells, and the unframed
  // title and page number only span them.
  EXPECT_FALSE(d.Has("merged " + amount_at + ":")) << d.text;
  EXPECT_TRUE(d.Has("merged " + d.Find("'科目发生额及余额表'") + ":")) << d.text;
  EXPECT_NE(d.text.find(" 5\n"), std::string::npos) << "four table columns and one beyond the table\n" << d.text;
  EXPECT_NE(amount.find(" n 1234.5 fmt=#,##0.00 border=thin,thin,thin,thin"), std::string::npos) << d.text;
  // A code stays text, never a number.
  std::string code = d.Cell(d.Find("'100110'"));
  EXPECT_NE(code.find(" s '100110'"), std::string::npos) << d.text;
  // Thick left frame of the code column is a medium border.
  EXPECT_NE(code.find("border=medium,"), std::string::npos) << code;
  // A hidden zero is an empty framed cell, not a 0.
  EXPECT_FALSE(d.Has(" n 0 ")) << d.text;

  // 本期发生额 spans the 借方 and 贷方 columns as one merged cell; 科目编码 spans two rows.
  std::string head = d.Find("'本期发生额'");
  std::string dr = d.Find("'借方'");
  ASSERT_FALSE(head.empty());
  ASSERT_FALSE(dr.empty());
  EXPECT_TRUE(d.Has("merged " + head + ":")) << d.text;
  EXPECT_NE(d.Cell(head).find("bold=1 font=宋体"), std::string::npos) << d.Cell(head);
  std::string code_head = d.Find("'科目编码'");
  EXPECT_TRUE(d.Has("merged " + code_head + ":")) << d.text;

  // One continuous sheet: the second page's headings follow the first page's rows.
  int heads = 0;
  for (size_t p = d.text.find("'科目名称'"); p != std::string::npos; p = d.text.find("'科目名称'", p + 1)) ++heads;
  EXPECT_EQ(heads, 2);
  EXPECT_NE(d.Find("'2/2'"), "");
}

TEST(XlsxExport, OverlappingMemosNeverGiveOverlappingMergedRanges) {
  rtest::TempDir dir;
  report::PreparedReport rep;
  report::PreparedPage p;
  auto memo = [](rtest::MemoSpec s) { return rtest::Framed(rtest::Memo(s)); };
  // Case by case: a box overlapping another's lower right, a box covering a smaller
  // one, a box wholly covered by an earlier one, an empty box across them all.
  p.objects.push_back(memo({"B", "A", 10, 10, 50, 10, "甲"}));
  p.objects.push_back(memo({"B", "Over", 30, 15, 50, 10, "乙"}));
  p.objects.push_back(memo({"B", "Same", 10, 10, 50, 10, "丙"}));
  p.objects.push_back(memo({"B", "Big", 5, 30, 100, 20, "丁"}));
  p.objects.push_back(memo({"B", "Inside", 20, 35, 20, 5, "戊"}));
  p.objects.push_back(memo({"B", "Empty", 0, 0, 120, 60, ""}));
  p.objects.back().fill_color = 0xFFFF00;
  rep.pages.push_back(p);
  std::string xlsx = dir.File("overlap.xlsx");
  render::ExportXlsx(rep, xlsx);
  Dump d = ReadBack(dir, xlsx);
  EXPECT_FALSE(d.Has("overlap")) << d.text;
  EXPECT_TRUE(d.Has("merged")) << d.text;
  // No text is lost: the covered memo's text joins the cell that covers it.
  for (const char* s : {"'甲 丙'", "'乙'", "'丁 戊'"}) EXPECT_NE(d.Find(s), "") << s << "\n" << d.text;
}

TEST(XlsxExport, NumberFormatFollowsTheDisplayFormat) {
  rtest::TempDir dir;
  struct Case { const char* format; const char* text; double v; const char* want; } cases[] = {
      {"%2.2n", "-1,234.50", -1234.5, " n -1234.5 fmt=#,##0.00 "},
      {"#,##0.00", "12.00", 12, " n 12 fmt=#,##0.00 "},
      {"%0.0n", "7", 7, " n 7 fmt=#,##0 "},
      {"", "3", 3, " n 3 fmt=0 "},
      {"yyyy年mm月dd日", "2024年01月31日", 45322, " s '2024年01月31日' "},
  };
  report::PreparedReport rep;
  report::PreparedPage p;
  double y = 0;
  for (const Case& c : cases) {
    auto m = rtest::Memo({"B", "M", 0, y, 30, 6, c.text});
    m.number = c.v;
    m.display_format = c.format;
    p.objects.push_back(m);
    y += 6;
  }
  rep.pages.push_back(p);
  std::string xlsx = dir.File("fmt.xlsx");
  render::ExportXlsx(rep, xlsx);
  Dump d = ReadBack(dir, xlsx);
  for (int i = 0; i < 5; ++i)
    EXPECT_NE(d.Cell("A" + std::to_string(i + 1)).find(cases[i].want), std::string::npos)
        << cases[i].format << "\n" << d.text;
}

}  // namespace

namespace {

TEST(XlsxExport, EmptyReportAndBlankPagesGiveAReadableWorkbook) {
  rtest::TempDir dir;
  struct Case { const char* name; int pages; } cases[] = {{"no pages", 0}, {"blank pages", 2}};
  for (const Case& c : cases) {
    report::PreparedReport rep;
    rep.title = "a/b:c*d?[e]";  // characters a sheet name cannot hold
    rep.pages.resize(static_cast<size_t>(c.pages));
    std::string xlsx = dir.File(std::string(c.name) + ".xlsx");
    render::ExportXlsx(rep, xlsx);
    Dump d = ReadBack(dir, xlsx);
    EXPECT_TRUE(d.Has("sheet a_b_c_d__e_ ")) << c.name << "\n" << d.text;
  }
}

}  // namespace
