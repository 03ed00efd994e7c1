// Excel export read back with openpyxl (Debian's /usr/bin/python3).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/render/export.h"
#include "tests/render/fixtures.h"
#include "tests/render/util.h"

namespace {

using rtest::Quote;
using rtest::Shell;

// Prints one line per merged range and per non-empty or bordered cell, and one line
// per pair of overlapping merged ranges.
const char* kDumpScript = R"PY(
import sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print("sheet", ws.title, ws.max_row, ws.max_column)
    print("freeze", ws.freeze_panes)
    print("titles", ws.print_title_rows)
    print("filter", ws.auto_filter.ref)
    print("footer", ws.oddFooter.center.text)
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
            kind = ("d" if isinstance(v, datetime.datetime) else "n" if isinstance(v, (int, float))
                    else "s" if isinstance(v, str) else "-")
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
  // The value after "key " on its line ("freeze" gives "A5").
  std::string Setting(const std::string& key) const {
    auto p = text.find("\n" + key + " ");
    if (p == std::string::npos) return {};
    p += key.size() + 2;
    return text.substr(p, text.find('\n', p) - p);
  }
  struct CellLine {
    std::string col;
    int row = 0;
    char kind = '-';
    std::string value;  // as Python prints it
  };
  std::vector<CellLine> Cells() const {
    std::vector<CellLine> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("cell ", 0) != 0) continue;
      CellLine c;
      std::istringstream f(line.substr(5));
      std::string coord, kind;
      f >> coord >> kind;
      size_t digits = coord.find_first_of("0123456789");
      c.col = coord.substr(0, digits);
      c.row = std::stoi(coord.substr(digits));
      c.kind = kind[0];
      std::string rest = line.substr(5 + coord.size() + 1 + kind.size() + 1);
      c.value = rest.substr(0, rest.find(" fmt="));
      out.push_back(c);
    }
    return out;
  }
  int Count(const std::string& repr) const {
    int n = 0;
    for (const CellLine& c : Cells()) n += c.value == repr;
    return n;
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

  // One table: the second page's rows follow the first page's, under the headings
  // written once; the page numbers move to the printed sheet's footer.
  EXPECT_EQ(d.Count("'科目名称'"), 1) << d.text;
  EXPECT_EQ(d.Count("'单位：Norvale研究所'"), 1) << d.text;
  EXPECT_EQ(d.Find("'2/2'"), "") << d.text;
  EXPECT_EQ(d.Setting("footer"), "&P/&N");
  EXPECT_EQ(d.Cells().back().value, "'单位：Norvale研究所'") << "the unit line closes the table\n" << d.text;
}

TEST(XlsxExport, OverlappingMemosNeverGiveOverlappingMergedRanges) {
  // In headings a memo spanning cells is a merged range; in the table's rows its text
  // stands in its first cell and nothing is merged.
  struct Case { const char* band; bool merged; } cases[] = {{"PageHeader1", true}, {"MasterData1", false}};
  for (const Case& c : cases) {
    rtest::TempDir dir;
    report::PreparedReport rep;
    report::PreparedPage p;
    auto memo = [&](rtest::MemoSpec s) {
      s.band = c.band;
      return rtest::Framed(rtest::Memo(s));
    };
    // Case by case: a box overlapping another's lower right, a box covering a smaller
    // one, a box wholly covered by an earlier one, an empty box across them all.
    p.objects.push_back(memo({"", "A", 10, 10, 50, 10, "甲"}));
    p.objects.push_back(memo({"", "Over", 30, 15, 50, 10, "乙"}));
    p.objects.push_back(memo({"", "Same", 10, 10, 50, 10, "丙"}));
    p.objects.push_back(memo({"", "Big", 5, 30, 100, 20, "丁"}));
    p.objects.push_back(memo({"", "Inside", 20, 35, 20, 5, "戊"}));
    p.objects.push_back(memo({"", "Empty", 0, 0, 120, 60, ""}));
    p.objects.back().set_fill_color(0xFFFF00);
    rep.pages.push_back(p);
    std::string xlsx = dir.File("overlap.xlsx");
    render::ExportXlsx(rep, xlsx);
    Dump d = ReadBack(dir, xlsx);
    EXPECT_FALSE(d.Has("overlap")) << c.band << "\n" << d.text;
    EXPECT_EQ(d.Has("merged"), c.merged) << c.band << "\n" << d.text;
    // No text is lost: the covered memo's text joins the cell that covers it.
    for (const char* s : {"'甲 丙'", "'乙'", "'丁 戊'"}) EXPECT_NE(d.Find(s), "") << c.band << " " << s << "\n" << d.text;
  }
}

TEST(XlsxExport, NumberFormatFollowsTheDisplayFormat) {
  rtest::TempDir dir;
  struct Case { const char* format; const char* text; double v; bool date; const char* want; } cases[] = {
      {"%2.2n", "-1,234.50", -1234.5, false, " n -1234.5 fmt=#,##0.00 "},
      {"#,##0.00", "12.00", 12, false, " n 12 fmt=#,##0.00 "},
      {"%0.0n", "7", 7, false, " n 7 fmt=#,##0 "},
      {"", "2.5", 2.5, false, " n 2.5 fmt=0.0 "},
      {"", "3", 3, false, " n 3 fmt=0 "},
      {"yyyy年mm月dd日", "2024年01月31日", 45322, true,
       " d datetime.datetime(2024, 1, 31, 0, 0) fmt=yyyy\"年\"mm\"月\"dd\"日\" "},
      {"", "2024-01-31", 45322, true, " d datetime.datetime(2024, 1, 31, 0, 0) fmt=yyyy-mm-dd "},
      {"yyyy-mm-dd hh:nn", "2024-01-31 08:30", 45322.3541666667, true, " fmt=yyyy-mm-dd hh:mm "},
      // Excel's day numbers differ from ours before 1900-03-01: such a date stays text.
      {"", "1900-01-01", 2, true, " s '1900-01-01' "},
  };
  report::PreparedReport rep;
  report::PreparedPage p;
  double y = 0;
  for (const Case& c : cases) {
    auto m = rtest::Memo({"B", "M", 0, y, 30, 6, c.text});
    if (c.date) m.set_date(c.v);
    else m.set_number(c.v);
    m.set_display_format(c.format);
    p.objects.push_back(m);
    y += 6;
  }
  rep.pages.push_back(p);
  std::string xlsx = dir.File("fmt.xlsx");
  render::ExportXlsx(rep, xlsx);
  Dump d = ReadBack(dir, xlsx);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NE(d.Cell("A" + std::to_string(i + 1)).find(cases[i].want), std::string::npos)
        << cases[i].format << " " << cases[i].text << "\n" << d.text;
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

namespace {

// A ledger of two accounts over three pages: 1001 on pages 1 and 2, 1002 on page 3.
// `group_bands`: the account line, the headings and the unit line stand in the account's
// group bands (each account from a new page, as in the general ledger); else in the page
// bands (as in the subsidiary ledgers), on every page.
report::PreparedReport LedgerReport(bool group_bands) {
  using rtest::Framed;
  using rtest::Memo;
  report::PreparedReport rep;
  rep.title = "总账";
  struct Line { const char* date; const char* note; double dr, cr; };
  struct PageSpec { const char* account; bool first, last; std::vector<Line> lines; };
  const PageSpec pages[] = {
      {"科目名称：1001 现金", true, false, {{"2016-01-04", "提现", 500, 0}, {"2016-01-09", " ", 0, 120.5}}},
      {"科目名称：1001 现金", false, true, {{"2016-01-20", "报销", 0, 79.5}}},
      {"科目名称：1002 银行", true, true, {{"2016-01-05", "收款", 1000, 0}, {"2016-01-06", "付款", 0, 1000}}},
  };
  int page_no = 0;
  for (const PageSpec& ps : pages) {
    ++page_no;
    report::PreparedPage p;
    const char* head_band = group_bands ? "GroupHeader1" : "PageHeader1";
    auto title = Memo({"PageHeader1", "TitleM", 70, 10, 70, 6, "总账"});
    title.set_halign(report::HAlign::Center);
    p.objects.push_back(title);
    double y = 18;
    if (!group_bands || ps.first) {
      p.objects.push_back(Memo({head_band, "AcctM", 10, y, 150, 5, ps.account}));
      const char* heads[] = {"日期", "摘要", "借方", "贷方"};
      const double xs[] = {10, 30, 90, 120, 150};
      for (int c = 0; c < 4; ++c) {
        auto h = Framed(Memo({head_band, std::string("Head") + std::to_string(c), xs[c], y + 7, xs[c + 1] - xs[c], 8, heads[c]}));
        h.edit()->font.bold = true;
        p.objects.push_back(h);
      }
      y += 15;
    }
    if (ps.first) {
      // The opening row: the same texts for both accounts (a zero balance hides), but a
      // row of the table all the same.
      p.objects.push_back(Framed(Memo({"GroupHeader2", "OpenM", 30, y, 60, 6, "年初余额"})));
      p.objects.push_back(Framed(Memo({"GroupHeader2", "OpenDirM", 90, y, 30, 6, "平"})));
      p.objects.push_back(rtest::Amount(Framed(Memo({"GroupHeader2", "OpenBalM", 120, y, 30, 6, ""})), 0, ""));
      y += 6;
    }
    double debit = 0, credit = 0;
    for (const Line& l : ps.lines) {
      auto date = Framed(Memo({"MasterData1", "DateM", 10, y, 20, 6, l.date}));
      date.set_date(42373 + std::atoi(l.date + 8) - 4);  // 2016-01-04 is day 42373
      p.objects.push_back(date);
      p.objects.push_back(Framed(Memo({"MasterData1", "NoteM", 30, y, 60, 6, l.note})));
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", l.dr);
      p.objects.push_back(rtest::Amount(Framed(Memo({"MasterData1", "DrM", 90, y, 30, 6, ""})), l.dr, l.dr ? buf : ""));
      std::snprintf(buf, sizeof buf, "%.2f", l.cr);
      p.objects.push_back(rtest::Amount(Framed(Memo({"MasterData1", "CrM", 120, y, 30, 6, ""})), l.cr, l.cr ? buf : ""));
      debit += l.dr;
      credit += l.cr;
      y += 6;
    }
    if (ps.last) {
      // The total's label spans the date and summary columns.
      auto label = Framed(Memo({"GroupFooter1", "SumLabelM", 10, y, 80, 6, "本月合计"}));
      label.set_halign(report::HAlign::Center);
      p.objects.push_back(label);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", page_no == 2 ? 500.0 : debit);
      p.objects.push_back(rtest::Amount(Framed(Memo({"GroupFooter1", "SumDrM", 90, y, 30, 6, buf})), page_no == 2 ? 500 : debit, buf));
      std::snprintf(buf, sizeof buf, "%.2f", page_no == 2 ? 200.0 : credit);
      p.objects.push_back(rtest::Amount(Framed(Memo({"GroupFooter1", "SumCrM", 120, y, 30, 6, buf})), page_no == 2 ? 200 : credit, buf));
      y += 6;
    }
    if (!group_bands || ps.last) {
      const char* foot_band = group_bands ? "GroupFooter2" : "ColumnFooter1";
      p.objects.push_back(rtest::HLine(foot_band, 10, y, 140, 2));
      p.objects.push_back(Memo({foot_band, "OrgM", 10, y + 2, 80, 5, "单位：Norvale研究所"}));
      p.objects.push_back(Memo({foot_band, "TimeM", 105, y + 2, 45, 5, "打印时间：2027-01-02"}));
    }
    auto pn = Memo({"PageFooter1", "PageNoM", 60, 280, 90, 5, std::to_string(page_no) + "/3"});
    pn.set_shows_page_number(true);
    p.objects.push_back(pn);
    rep.pages.push_back(p);
  }
  return rep;
}

TEST(XlsxExport, TheSheetIsOneTableWithItsHeadingsOnce) {
  for (bool group_bands : {false, true}) {
    SCOPED_TRACE(group_bands ? "furniture in group bands" : "furniture in page bands");
    rtest::TempDir dir;
    std::string xlsx = dir.File("ledger.xlsx");
    render::ExportXlsx(LedgerReport(group_bands), xlsx);
    Dump d = ReadBack(dir, xlsx);
    const std::vector<Dump::CellLine> cells = d.Cells();
    auto row_of = [&](const std::string& repr) {
      for (const auto& c : cells)
        if (c.value == repr) return c.row;
      return 0;
    };

    // Title and headings once at the top, frozen and repeated on every printed page;
    // the filter stands on the headings.
    EXPECT_EQ(row_of("'总账'"), 1) << d.text;
    for (const char* h : {"'日期'", "'摘要'", "'借方'", "'贷方'"}) EXPECT_EQ(d.Count(h), 1) << h << "\n" << d.text;
    const int heads = row_of("'借方'");
    EXPECT_EQ(heads, 2) << d.text;
    EXPECT_EQ(d.Setting("freeze"), "A3");
    EXPECT_EQ(d.Setting("titles"), "$1:$2");
    EXPECT_EQ(d.Setting("filter").rfind("A2:", 0), 0u) << d.Setting("filter");

    // Each account's line once, where the account starts: the continuation page's copy goes.
    const int a1 = row_of("'科目名称：1001 现金'"), a2 = row_of("'科目名称：1002 银行'");
    EXPECT_EQ(d.Count("'科目名称：1001 现金'"), 1) << d.text;
    EXPECT_EQ(a1, 3) << d.text;
    EXPECT_GT(a2, row_of("'报销'")) << d.text;
    EXPECT_EQ(d.Count("'年初余额'"), 2) << d.text;

    // No page numbers in the cells: the printed sheet's footer numbers its pages.
    for (const char* pn : {"'1/3'", "'2/3'", "'3/3'"}) EXPECT_EQ(d.Count(pn), 0) << pn;
    EXPECT_EQ(d.Setting("footer"), "&P/&N");
    // The unit line and the print time once, after the table.
    EXPECT_EQ(d.Count("'打印时间：2027-01-02'"), 1) << d.text;
    EXPECT_EQ(d.Count("'单位：Norvale研究所'"), 1) << d.text;
    EXPECT_EQ(row_of("'打印时间：2027-01-02'"), cells.back().row) << d.text;

    // Body rows hold no merged cells; a label spanning columns stands in its first cell.
    for (size_t p = d.text.find("merged "); p != std::string::npos; p = d.text.find("merged ", p + 1)) {
      std::string range = d.text.substr(p + 7, d.text.find('\n', p) - p - 7);
      int first_row = std::stoi(range.substr(range.find_first_of("0123456789")));
      EXPECT_TRUE(first_row <= heads || first_row == cells.back().row) << "merged in the table: " << range;
    }
    EXPECT_EQ(d.Cell(d.Find("'本月合计'")).substr(0, 6), "cell A") << d.text;

    // Dates are date cells; a blank text is an empty cell; the debits of the lines,
    // filtered by the summary column, add up to the totals.
    int dates = 0;
    double lines = 0, totals = 0;
    std::map<int, std::string> label;
    for (const auto& c : cells) {
      dates += c.kind == 'd';
      EXPECT_NE(c.value, "' '") << "cell " << c.col << c.row;
      if (c.col == "A" && c.kind == 's') label[c.row] = c.value;
    }
    for (const auto& c : cells)
      if (c.col == "C" && c.kind == 'n') (label[c.row] == "'本月合计'" ? totals : lines) += std::stod(c.value);
    EXPECT_EQ(dates, 5) << d.text;
    EXPECT_NE(d.Cell(d.Find("datetime.datetime(2016, 1, 9, 0, 0)")).find(" fmt=yyyy-mm-dd "), std::string::npos) << d.text;
    EXPECT_DOUBLE_EQ(lines, 1500);
    EXPECT_DOUBLE_EQ(totals, 1500);
  }
}

}  // namespace

namespace {

// The workbook is written row by row: a merged range over several rows must keep the
// texts of the other ranges and cells in its rows, whichever row they start on, in the
// headings and in the block after the table.
TEST(XlsxExport, MergedRangesOverSeveralRowsKeepTheCellsBesideThem) {
  using rtest::Framed;
  using rtest::Memo;
  rtest::TempDir dir;
  report::PreparedReport rep;
  rep.title = "明细账";
  report::PreparedPage p;
  const rtest::MemoSpec memos[] = {
      {"PageHeader1", "H1", 0, 0, 20, 10, "甲"},     // A1:A2
      {"PageHeader1", "H2", 20, 0, 40, 5, "乙"},     // B1:C1
      {"PageHeader1", "H3", 20, 5, 20, 5, "丙"},     // B2
      {"PageHeader1", "H4", 40, 5, 20, 10, "丁"},    // C2:C3
      {"PageHeader1", "H5", 0, 10, 40, 5, "戊"},     // A3:B3
      {"MasterData1", "D1", 0, 15, 20, 6, "己"},     // A4
      {"MasterData1", "D2", 20, 15, 40, 6, "庚"},    // B4, standing in its first cell
      {"MasterData1", "D1", 0, 21, 20, 6, "辛"},     // A5
      {"ColumnFooter1", "F1", 0, 27, 40, 10, "壬"},  // A6:B7
      {"ColumnFooter1", "F2", 40, 27, 20, 5, "癸"},  // C6
      {"ColumnFooter1", "F3", 40, 32, 20, 5, "子"},  // C7
  };
  for (const rtest::MemoSpec& m : memos) p.objects.push_back(Framed(Memo(m)));
  rep.pages.push_back(p);
  std::string xlsx = dir.File("merged.xlsx");
  render::ExportXlsx(rep, xlsx);
  Dump d = ReadBack(dir, xlsx);

  struct Want { const char* text; const char* at; } cells[] = {
      {"'甲'", "A1"}, {"'乙'", "B1"}, {"'丙'", "B2"}, {"'丁'", "C2"}, {"'戊'", "A3"}, {"'己'", "A4"},
      {"'庚'", "B4"}, {"'辛'", "A5"}, {"'壬'", "A6"}, {"'癸'", "C6"}, {"'子'", "C7"},
  };
  for (const Want& w : cells) EXPECT_EQ(d.Find(w.text), w.at) << w.text << "\n" << d.text;
  for (const char* range : {"A1:A2", "B1:C1", "C2:C3", "A3:B3", "A6:B7"})
    EXPECT_TRUE(d.Has(std::string("merged ") + range + "\n")) << range << "\n" << d.text;
  EXPECT_EQ(d.text.find("merged A4"), std::string::npos) << d.text;
  EXPECT_NE(d.Cell("B2").find("border=thin,thin,thin,thin"), std::string::npos) << d.text;
  EXPECT_NE(d.Cell("C4").find("border=None,thin,thin,thin"), std::string::npos) << d.text;
  EXPECT_EQ(d.Setting("freeze"), "A4");
  EXPECT_EQ(d.Setting("titles"), "$1:$3");
  EXPECT_EQ(d.Setting("filter"), "A3:C5");
}

}  // namespace
