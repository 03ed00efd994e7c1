/*
 * Lays out the daily cash report: one table row per AcctBooks row, one total row after the last,
 * and headings and footer around them. BuildTemplate creates the named memos and registers
 * StartReport, which fills in the headings, title and page text when a run starts, so the memo
 * names in both have to agree. ColumnsOf works out the column positions once per build, and the
 * header, data and total cells all take them from there, which keeps them aligned.
 */
#include "reports/cashdaily/templates.h"

#include "frame/template_util.h"
#include "platform/data/report_dataset.h"
#include "reports/cashdaily/datamodule.h"

namespace cashdaily {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

constexpr double kRow = 8;
constexpr double kAmountWidth = 25;
// The headings end at 16 + 10 = 26 mm, the page header height given in BuildTemplate; a change to
// one needs the other, or the headings part from the first row.
constexpr double kHeadTop = 16, kHead = 10;

// Left edges and widths of the six columns: code, name, and the four amounts.
struct Columns {
  // Millimetres from the left edge of the band, indexed by the column number 0 to 5 that is passed
  // to Cell.
  double left[6];
  double width[6];
};

Columns ColumnsOf(const Edition& e) {
  Columns c{};
  // The four amounts take 100 mm of the 190 mm between the margins, so an edition's code and name
  // widths have to add up to 90 to fill the line. With 27 and 63 the left edges are 0, 27, 90,
  // 115, 140 and 165.
  const double widths[6] = {e.code_width, e.name_width, kAmountWidth, kAmountWidth,
                            kAmountWidth, kAmountWidth};
  double x = 0;
  for (int i = 0; i < 6; ++i) {
    c.left[i] = x;
    c.width[i] = widths[i];
    x += widths[i];
  }
  return c;
}

report::Font CellFont() { return report::FontPt("宋体", 9); }

// A table cell: 宋体 9 pt, framed on all four sides, one line.
report::Memo& Cell(report::Band& band, const Columns& c, const std::string& name, int col,
                   double top, double height, const std::string& text = std::string()) {
  return band.AddMemo(name, {c.left[col], top, c.width[col], height})
      .Text(text)
      .Font(CellFont())
      .VAlign(VAlign::Center)
      .Frame(report::kAllSides)
      .Clip();
}

// Zeros are hidden for the total row as well as for the accounts, so a day without payments leaves
// that total blank.
report::Memo& Amount(report::Memo& m) {
  return m.HAlign(HAlign::Right).Format("%2.2n").HideZeros();
}

void StartReport(report::Script& s, const Edition& e) {
  report::RowSource& rows = s.Dataset("AcctBooks");
  rows.First();
  // A report without rows has no ASTATUS to read: the request's status tells it.
  const std::string status =
      rows.RowCount() > 0 ? s.Field("AcctBooks", "ASTATUS").AsString() : MStatus;
  // For any other status StatusM keeps the empty text it was built with.
  if (status == "A") s.Memo("StatusM").SetText(kUnpostedMark);
  s.Memo("OrgM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("noM").SetText("科目代码");
  s.Memo("NameM").SetText("科目名称");
  // The memo names do not tell what a column holds: ExpM heads the opening balance, drM the
  // receipts and crM the payments. Go by the position in the headings array of BuildTemplate.
  s.Memo("ExpM").SetText("昨日库存");
  s.Memo("drM").SetText("本日收入");
  s.Memo("crM").SetText("本日支出");
  s.Memo("balM").SetText("本日库存");
  s.Memo("Memo14").SetText("打印时间：[Date]");
  s.Memo("PageNoM").SetText(e.page_no_text);
}

}  // namespace

void BuildTemplate(report::Report& rep, const Edition& e, data::ReportDataset& acct_books,
                   data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(kTitle);
  rep.TwoPass(e.two_pass);
  rep.AddDataset(acct_books);
  rep.AddDataset(book_sets);
  rep.OnStartReport("frxReport1OnStartReport");
  // The handler stores this pointer, so the edition has to stay alive for as long as the report
  // can be run.
  const Edition* edition = &e;
  rep.Handler("frxReport1OnStartReport",
              [edition](report::Script& s) { StartReport(s, *edition); });

  report::Page& page = rep.AddPage("Page1")
                           .Paper(210, 297)
                           .Orient(report::Orientation::Portrait)
                           .Margins(10, 10, 10, 10)
                           .DefaultFont(report::FontPt("宋体", 10));
  const double band_width = page.BandWidth();
  const Columns c = ColumnsOf(e);

  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", 26);
  ph.AddMemo("TitleM", {(band_width - 100) / 2, 0, 100, 8})
      .Align(ObjectAlign::Center)
      .Font(report::FontPt("黑体", 15))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center);
  ph.AddMemo("StatusM", {band_width - 30, 0, 30, 5})
      .Align(ObjectAlign::Right)
      .Font(CellFont())
      .HAlign(HAlign::Right);
  ph.AddMemo("Memo1", {0, 9.5, 100, 6})
      .Font(report::FontPt("黑体", 11))
      .VAlign(VAlign::Center)
      .Clip()
      .Text("日期：[AcctBooks.\"ADATE\"]");
  // Listed in column order, since the index is also the column. The cells are created empty and
  // get their wording in StartReport.
  const char* headings[6] = {"noM", "NameM", "ExpM", "drM", "crM", "balM"};
  for (int col = 0; col < 6; ++col)
    Cell(ph, c, headings[col], col, kHeadTop, kHead).HAlign(HAlign::Center);

  // The SUM expressions in the footer refer to this band by its name, so renaming it means
  // changing them too.
  report::Band& md = page.AddBand(BandKind::MasterData, "MasterData1", kRow)
                         .Dataset("AcctBooks");
  Cell(md, c, "CodeM", 0, 0, kRow, "[AcctBooks.\"CODE\"]");
  Cell(md, c, "CodeNameM", 1, 0, kRow, "[AcctBooks.\"CODENAME\"]");
  Amount(Cell(md, c, "BA0M", 2, 0, kRow, "[AcctBooks.\"BA0\"]"));
  Amount(Cell(md, c, "PDRM", 3, 0, kRow, "[AcctBooks.\"PDR\"]"));
  Amount(Cell(md, c, "PCRM", 4, 0, kRow, "[AcctBooks.\"PCR\"]"));
  Amount(Cell(md, c, "BALM", 5, 0, kRow, "[AcctBooks.\"BAL\"]"));

  // The day's total, once, under the last account: a day whose accounts run over a page
  // still totals every account of the day. On a one-page day it stands where the
  // column footer's first row would, right above the unit line.
  report::Band& df = page.AddBand(BandKind::DataFooter, "Footer1", kRow);
  // The code cell is empty but still drawn, so that its frame closes the total row on the left.
  Cell(df, c, "SumCodeM", 0, 0, kRow);
  Cell(df, c, "SumLabelM", 1, 0, kRow, "本日合计").HAlign(HAlign::Center);
  Amount(Cell(df, c, "SumBA0M", 2, 0, kRow, "[SUM(<AcctBooks.\"BA0\">,MasterData1)]"));
  Amount(Cell(df, c, "SumPDRM", 3, 0, kRow, "[SUM(<AcctBooks.\"PDR\">,MasterData1)]"));
  Amount(Cell(df, c, "SumPCRM", 4, 0, kRow, "[SUM(<AcctBooks.\"PCR\">,MasterData1)]"));
  Amount(Cell(df, c, "SumBALM", 5, 0, kRow, "[SUM(<AcctBooks.\"BAL\">,MasterData1)]"));

  // The rule at 1 mm separates the table from the two memos, which fill the band exactly: 2 + 6 =
  // 8.
  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", kRow);
  cf.AddLine("Line1", {0, 1, band_width, 0});
  cf.AddMemo("OrgM", {0, 2, 120, 6})
      .Font(report::FontPt("黑体", 11))
      .VAlign(VAlign::Center)
      .Clip();
  cf.AddMemo("Memo14", {band_width - 70, 2, 70, 6})
      .Align(ObjectAlign::Right)
      .Font(report::FontPt("黑体", 11))
      .HAlign(HAlign::Right)
      .VAlign(VAlign::Center)
      .Text("打印时间：[Date]");

  // Has to supply the memo PageNoM, which StartReport fills and no band above creates.
  frame::AddPageNumberFooter(page, band_width, report::FontPt("黑体", 11));
}

}  // namespace cashdaily
