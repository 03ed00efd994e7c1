/*
 * Lays out the voucher summary table on a portrait page and fills in its headings when a run
 * starts. BuildTemplate clears the report, registers the datasets and the start handler, then adds
 * the bands; StartReport later finds the memos by name and sets the texts that depend on the first
 * row or the edition. A memo's name must therefore be the same in both functions. Row values and
 * totals are bracketed expressions, resolved while the bands print.
 */
#include "reports/vchsummary/templates.h"

#include <string>

#include "platform/data/report_dataset.h"

namespace vchsummary {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The five columns: code, name, debit, credit, count (190 mm).
constexpr double kX[5] = {0, 17, 88, 125, 162};
// An edge in kX is the sum of the widths before it (17 + 71 = 88, 88 + 37 = 125), so changing a
// width moves the edges after it. The total of 190 is the paper's 210 less the two side margins of
// 10.
constexpr double kW[5] = {17, 71, 37, 37, 28};
constexpr double kRow = 7;

// Headings, rows and totals all go through here, which keeps their columns aligned. `col` indexes
// kX and kW unchecked and must be 0 to 4.
report::Memo& Cell(report::Band& band, const char* name, int col, double top, const char* text) {
  return band.AddMemo(name, {kX[col], top, kW[col], kRow})
      .Text(text)
      .Font(report::FontPt("宋体", 9))
      .VAlign(VAlign::Center)
      .Frame(report::kAllSides);
}

// Hiding zeros is left to the caller: the account rows do it, the grand totals do not, so a total
// of zero still prints.
report::Memo& Amount(report::Band& band, const char* name, int col, const char* text) {
  return Cell(band, name, col, 0, text).HAlign(HAlign::Right).Format("%2.2n");
}

void StartReport(report::Script& s, const Edition& e) {
  // The fields below are read from the first row, so the cursor has to be there first. The
  // voucher-range query selects the literal '0' as ABATNAME, which is how that row tells the mode.
  // StatusM is built without text and stays blank unless the mark is set.
  s.Dataset("Voucher").First();
  if (s.Field("Voucher", "P").AsString() == "A") s.Memo("StatusM").SetText(kUnpostedMark);
  s.Memo("OrgM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("AcctNameM").SetText("会计期间：[Voucher.\"APERIOD\"]");
  // With no row ABATNAME reads empty, so an empty summary is headed as a batch.
  if (s.Field("Voucher", "ABATNAME").AsString() == "0")
    s.Memo("Memo6").SetText("汇总凭证：[Voucher.\"VNO1\"]—[Voucher.\"VNO2\"]");
  else
    s.Memo("Memo6").SetText("汇总批名：[Voucher.\"ABATNAME\"]");
  s.Memo("NameM").SetText("科目编码");
  s.Memo("ExpM").SetText("科目名称");
  s.Memo("drM").SetText("借方金额");
  s.Memo("crM").SetText("贷方金额");
  s.Memo("Memo10").SetText("发生笔数");
  s.Memo("Memo13").SetText("打印时间：[Date]");
  s.Memo("PageNoM").SetText(e.page_no_text);
}

}  // namespace

void BuildTemplate(report::Report& rep, const Edition& e, data::ReportDataset& voucher,
                   data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(kTitle);
  rep.AddDataset(voucher);
  rep.AddDataset(book_sets);
  rep.OnStartReport("frxReport1OnStartReport");
  // The handler runs after this function has returned and holds only a pointer, so the edition
  // must outlive the report; the ones EditionOf returns are static.
  const Edition* edition = &e;
  rep.Handler("frxReport1OnStartReport",
              [edition](report::Script& s) { StartReport(s, *edition); });

  report::Page& page = rep.AddPage("Page1")
                           .Paper(210, 297)
                           .Orient(report::Orientation::Portrait)
                           .Margins(10, 10, 10, 10)
                           .DefaultFont(report::FontPt("宋体", 10));
  const double width = page.BandWidth();
  const report::Font title = report::FontPt("黑体", 15);
  const report::Font hei = report::FontPt("黑体", 11);

  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", 23);
  ph.AddMemo("TitleM", {0, 0, 80, 8})
      .Align(ObjectAlign::Center)
      .Font(title)
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center);
  ph.AddMemo("StatusM", {width - 30, 0, 30, 5})
      .Align(ObjectAlign::Right)
      .HAlign(HAlign::Right);
  ph.AddMemo("AcctNameM", {0, 10, 90, 5}).Font(hei);
  ph.AddMemo("Memo6", {width - 95, 10, 95, 5})
      .Align(ObjectAlign::Right)
      .Font(hei)
      .HAlign(HAlign::Right);
  // These cells start empty and get their words in StartReport. Their top of 16 plus the row
  // height of 7 fills the band's 23, so the headings meet the first row.
  const char* headings[5] = {"NameM", "ExpM", "drM", "crM", "Memo10"};
  for (int i = 0; i < 5; ++i)
    Cell(ph, headings[i], i, 16, "").HAlign(HAlign::Center).Bold();

  report::Band& md = page.AddBand(BandKind::MasterData, "MasterData1", kRow).Dataset("Voucher");
  Cell(md, "Memo1", 0, 0, "[Voucher.\"CODE\"]").HAlign(HAlign::Center);
  Cell(md, "Memo2", 1, 0, "[Voucher.\"CODENAME\"]");
  Amount(md, "Memo3", 2, "[Voucher.\"TDR\"]").HideZeros();
  Amount(md, "Memo4", 3, "[Voucher.\"TCR\"]").HideZeros();
  Cell(md, "Memo5", 4, 0, "[Voucher.\"C\"]").HAlign(HAlign::Right);

  report::Band& ft = page.AddBand(BandKind::DataFooter, "Footer1", kRow);
  ft.AddLine("Line1", {0, 0, width, 0});
  ft.AddLine("Line2", {0, kRow, width, 0});
  Cell(ft, "Memo7", 0, 0, "");
  Cell(ft, "Memo8", 1, 0, "借贷合计").HAlign(HAlign::Center);
  // The sums name the band they run over, so renaming MasterData1 means changing these expressions
  // too. The last one adds up the rows' C values rather than counting rows.
  Amount(ft, "Memo9", 2, "[SUM(<Voucher.\"TDR\">,MasterData1)]");
  Amount(ft, "Memo11", 3, "[SUM(<Voucher.\"TCR\">,MasterData1)]");
  Cell(ft, "Memo12", 4, 0, "[SUM(<Voucher.\"C\">,MasterData1)]").HAlign(HAlign::Right);

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", 8);
  cf.AddMemo("OrgM", {0, 2, 110, 5}).Font(hei);
  cf.AddMemo("Memo13", {width - 60, 2, 60, 5})
      .Align(ObjectAlign::Right)
      .Font(hei)
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");

  report::Band& pf = page.AddBand(BandKind::PageFooter, "PageFooter1", 10.5);
  pf.AddMemo("PageNoM", {0, 2, width, 5}).Font(hei).HAlign(HAlign::Center);
}

}  // namespace vchsummary
