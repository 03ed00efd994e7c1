/*
 * Lays out the funds balance table in code, in a grouped and an ungrouped form. BuildTemplate
 * creates the bands and memos, mostly without captions, and registers StartReport, which fills the
 * captions in by memo name when the report starts. The two steps are therefore tied by names: a
 * memo renamed in one must be renamed in the other. Column positions come from one Columns value
 * shared by the heading, detail and total rows, so that their cells line up.
 */
#include "reports/projfundbal/templates.h"

#include <string>

#include "frame/template_util.h"
#include "platform/data/report_dataset.h"

namespace projfundbal {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

constexpr int kCols = 9;
// The amount fields, left to right, from the fourth column on.
const char* const kAmounts[6] = {"NCJY", "BNHTK", "BNSR", "BNZC", "JKWBX", "QMKYYE"};

struct Columns {
  double x[kCols];
  double w[kCols];
};

// Both width sets add up to 380, which is the paper's 420 less the margins of 30 and 10. A column
// can be widened only at the cost of another. Each x is the sum of the widths before it: the third
// grouped column starts at 34 + 101 = 135.
Columns ColumnsOf(bool grouped) {
  const double g[kCols] = {34, 101, 35, 35, 35, 35, 35, 35, 35};
  const double p[kCols] = {30, 96, 32, 37, 37, 37, 37, 37, 37};
  Columns c{};
  double x = 0;
  for (int i = 0; i < kCols; ++i) {
    c.x[i] = x;
    c.w[i] = grouped ? g[i] : p[i];
    x += c.w[i];
  }
  return c;
}

// A framed cell of a table row; the outer edges of the table are 2 pixels wide.
report::Memo& Cell(report::Band& band, const std::string& name, const Columns& c, int col,
                   double top, double height) {
  report::Memo& m = band.AddMemo(name, {c.x[col], top, c.w[col], height})
                        .VAlign(VAlign::Center)
                        .Frame(report::kAllSides);
  // The thicker edge is set after the frame on all sides, so that it replaces the thin one on that
  // side only.
  if (col == 0) m.Frame(report::kLeftSide, 2);
  if (col == kCols - 1) m.Frame(report::kRightSide, 2);
  return m;
}

// These cells get no text here; StartReport writes the captions. The names follow the column
// order, so PTypeM stands over NCJY and payM over QMKYYE.
void AddHeadings(report::Band& ph, const Columns& c, double top) {
  const char* names[kCols] = {"ProjCodeM", "ProjNameM", "perM", "PTypeM", "ht0M",
                              "htpM",      "drM",       "crM",  "payM"};
  for (int i = 0; i < kCols; ++i)
    Cell(ph, names[i], c, i, top, 7)
        .Font(frame::Song(12, true))
        .HAlign(HAlign::Center)
        .Frame(report::kTopSide, 2);
}

report::Memo& RowCell(report::Band& band, const std::string& name, const Columns& c, int col) {
  return Cell(band, name, c, col, 0, 6).Font(frame::Song(12));
}

report::Memo& AmountCell(report::Band& band, const std::string& name, const Columns& c, int col) {
  return RowCell(band, name, c, col).HAlign(HAlign::Right).Format("%2.2n").HideZeros();
}

void AddDetail(report::Band& md, const Columns& c) {
  RowCell(md, "ProjCodeD", c, 0).Text("[AcctBooks.\"PROJCODE\"]").HAlign(HAlign::Center);
  RowCell(md, "ProjNameD", c, 1).Text("[AcctBooks.\"PROJNAME\"]").Clip();
  RowCell(md, "perD", c, 2).Text("[AcctBooks.\"PROJMANAGER\"]").HAlign(HAlign::Center);
  // The amounts start at column 3, after code, name and manager, so NCJY is in column 3 and QMKYYE
  // in column 8. The D suffix keeps these memo names apart from those of the total rows.
  for (int i = 0; i < 6; ++i)
    AmountCell(md, std::string(kAmounts[i]) + "D", c, 3 + i)
        .Text("[AcctBooks.\"" + std::string(kAmounts[i]) + "\"]");
}

// A total row: the caption under the name column and the sums of the amount columns
// over the rows of MasterData1 within the band's scope.
void AddTotals(report::Band& band, const Columns& c, const char* caption_memo,
               const std::string& prefix) {
  RowCell(band, prefix + "Code", c, 0);
  // The bold font replaces the plain one set by RowCell. The caption itself comes from
  // StartReport, which finds the memo by this name.
  RowCell(band, caption_memo, c, 1).Font(frame::Song(12, true)).HAlign(HAlign::Center);
  RowCell(band, prefix + "per", c, 2);
  // The prefix makes the names unique across the two total rows: GNCJY in the group footer, TNCJY
  // in the final one. The expression names the band MasterData1, so renaming that band breaks the
  // sums.
  for (int i = 0; i < 6; ++i)
    AmountCell(band, prefix + kAmounts[i], c, 3 + i)
        .Text("[SUM(<AcctBooks.\"" + std::string(kAmounts[i]) + "\">,MasterData1)]");
}

void StartReport(report::Script& s, const Edition& e, bool grouped) {
  // Goes to the first row before ASTATUS is read, as the mark for the whole report is decided from
  // that one row.
  s.Dataset("AcctBooks").First();
  if (s.Field("AcctBooks", "ASTATUS").AsString() == "A")
    s.Memo("StatusM").SetText(kUnpostedMark);
  s.Memo("OrgM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("AcctNameM").SetText("会计期间：[AcctBooks.\"PERIOD\"]");
  s.Memo("ProjCodeM").SetText("课题编号");
  s.Memo("ProjNameM").SetText("课题名称");
  s.Memo("perM").SetText("负责人");
  s.Memo("PTypeM").SetText("年初结余资金");
  s.Memo("ht0M").SetText("本年合同预收款");
  s.Memo("htpM").SetText("本年收入");
  s.Memo("drM").SetText("本年支出");
  s.Memo("crM").SetText("借款未报销");
  s.Memo("payM").SetText("课题可用余额");
  // Memo35 and Memo8 are created only in the grouped template, so the other one must not look them
  // up.
  if (grouped) {
    s.Memo("Memo35").SetText("[AcctBooks.\"TYPECODE\"]-[AcctBooks.\"TYPENAME\"]");
    s.Memo("Memo8").SetText("合    计");
  }
  s.Memo("Memo13").SetText("累    计");
  if (grouped) s.Memo("Memo7").SetText("打印时间：[Date]");
  s.Memo("PageNoM").SetText(e.page_no_text);
}

}  // namespace

// The rows of `acct_books` and `book_sets` are not read while the template is built; the memos
// hold expressions that name the datasets.
void BuildTemplate(report::Report& rep, const Edition& e, bool grouped,
                   data::ReportDataset& acct_books, data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(kTitle);
  rep.TwoPass(e.two_pass);
  rep.AddDataset(acct_books);
  rep.AddDataset(book_sets);
  rep.OnStartReport("frxReport1OnStartReport");
  // The handler keeps this pointer and uses it at report start, after this function has returned.
  // The edition must therefore outlive the report, as the ones from EditionOf do; a temporary
  // would not.
  const Edition* edition = &e;
  rep.Handler("frxReport1OnStartReport",
              [edition, grouped](report::Script& s) { StartReport(s, *edition, grouped); });

  report::Page& page = rep.AddPage("Page1")
                           .Paper(297, 420)
                           .Orient(report::Orientation::Landscape)
                           .Margins(30, 10, 10, 10)
                           .DefaultFont(frame::Song(13));
  const Columns c = ColumnsOf(grouped);
  const double band_width = page.BandWidth();

  report::Band& ph =
      page.AddBand(BandKind::PageHeader, "PageHeader1", grouped ? 22 : 23);
  // Title, mark and period stay blank until StartReport runs, and StatusM stays blank after it
  // unless the first row's status is "A".
  ph.AddMemo("TitleM", {grouped ? 154.0 : 147.0, 1, 84, 7})
      .Font(frame::Hei(19))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center);
  ph.AddMemo("StatusM", {band_width - 25, 0, 25, 5})
      .Align(ObjectAlign::Right)
      .Font(frame::Song(12))
      .HAlign(HAlign::Right);
  ph.AddMemo("AcctNameM", {0, grouped ? 9.0 : 10.0, 98, 5}).Font(frame::Hei(15));
  // The heading cells are 7 high and end at the bottom of the band: 15 + 7 = 22 when grouped, 16 +
  // 7 = 23 when not.
  AddHeadings(ph, c, grouped ? 15 : 16);

  // A group begins when TYPECODE changes, so the rows of one code must be adjacent to share a
  // header and a total.
  if (grouped) {
    report::Band& gh = page.AddBand(BandKind::GroupHeader, "GroupHeader1", 6)
                           .Condition("AcctBooks.\"TYPECODE\"");
    RowCell(gh, "Memo34", c, 0);
    RowCell(gh, "Memo35", c, 1).HAlign(HAlign::Center);
    // Continues the numbering of the two cells above: column 2 is Memo36 and column 8 is Memo42.
    for (int i = 2; i < kCols; ++i) RowCell(gh, "Memo" + std::to_string(34 + i), c, i);
  }
  report::Band& md = page.AddBand(BandKind::MasterData, "MasterData1", 6).Dataset("AcctBooks");
  AddDetail(md, c);
  if (grouped) {
    report::Band& gf =
        page.AddBand(BandKind::GroupFooter, "GroupFooter1", 6).Group("GroupHeader1");
    AddTotals(gf, c, "Memo8", "G");
  }
  report::Band& ft = page.AddBand(BandKind::DataFooter, "Footer1", 6);
  AddTotals(ft, c, "Memo13", "T");
  ft.AddLine("Line1", {0, 0, band_width, 0}).Width(2);
  ft.AddLine("Line2", {0, 6, band_width, 0}).Width(2);

  const double cf_height = grouped ? 7 : 8, cf_top = grouped ? 2 : 3;
  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", cf_height);
  cf.AddMemo("OrgM", {0, cf_top, 138, 5}).Font(frame::Hei(15));
  const double stamp_width = grouped ? 47 : 45;
  // The grouped template gets this text from StartReport instead, while the other has it from the
  // start.
  cf.AddMemo("Memo7", {band_width - stamp_width, cf_top, stamp_width, 5})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .Text(grouped ? "" : "打印时间：[Date]");

  report::Band& pf =
      page.AddBand(BandKind::PageFooter, "PageFooter1", grouped ? 11.5 : 10.5);
  pf.AddMemo("PageNoM", {grouped ? 145.0 : 143.0, grouped ? 6.5 : 5.5, 92, 5})
      .Font(frame::Hei(15))
      .HAlign(HAlign::Center);
}

}  // namespace projfundbal
