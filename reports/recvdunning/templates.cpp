#include "reports/recvdunning/templates.h"

#include <string>

#include "frame/template_util.h"
#include "platform/data/report_dataset.h"

namespace recvdunning {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The ten columns of the table.
enum Col { kNo, kName, kDate, kInum, kIno, kDesc, kCode, kDr, kCr, kOwed, kCols };
constexpr double kHeadRow = 7;
constexpr double kRow = 8;

struct Columns {
  double x[kCols];
  double w[kCols];
};

Columns ColumnsOf(const Edition& e, bool per_page) {
  const double inum = per_page ? 25 : e.inum_width_mm;
  const double idesc = per_page ? 67 : e.idesc_width_mm;
  const double icode = per_page ? 23 : e.icode_width_mm;
  const double w[kCols] = {13, 33, 18, inum, 20, idesc, icode, 26, 26, 26};
  Columns c{};
  double x = 0;
  for (int i = 0; i < kCols; ++i) {
    c.x[i] = x;
    c.w[i] = w[i];
    x += w[i];
  }
  return c;
}

// A framed cell of a table row; the table's outer left and right lines are 2 wide.
report::Memo& Cell(report::Band& band, const std::string& name, const Columns& c, int col,
                   double top, double height, const std::string& text = std::string()) {
  report::Memo& m = band.AddMemo(name, {c.x[col], top, c.w[col], height})
                        .Text(text)
                        .Font(frame::Song())
                        .VAlign(VAlign::Center)
                        .Frame(report::kAllSides)
                        .Clip();
  if (col == kNo) m.Frame(report::kLeftSide, 2);
  if (col == kOwed) m.Frame(report::kRightSide, 2);
  return m;
}

report::Memo& Amount(report::Memo& m) { return m.HAlign(HAlign::Right).Format("%2.2n"); }

const char* const kHeadingNames[kCols] = {"NoH",   "NameH", "DateH", "InumH", "InoH",
                                          "DescH", "CodeH", "DrH",   "CrH",   "OwedH"};

void StartReport(report::Script& s, const Edition& e, bool per_page) {
  s.Memo("OrgNameM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("CodeNameM")
      .SetText("科目范围：[AP_Invoices.\"SELE_CODE1\"] 至 [AP_Invoices.\"SELE_CODE2\"]");
  s.Memo("PeriodM").SetText("截止日期：[AP_Invoices.\"SELEPERIOD2\"]");
  s.Memo("PageNoM").SetText(e.page_no_text);
  const char* const headings[kCols] = {"编号",       "供应商名称", "借款日期", "发票编号",
                                       "凭证编号",   "摘      要", "科目及课题", "借款金额",
                                       "累计还款",   "欠款金额"};
  for (int col = 0; col < kCols; ++col) s.Memo(kHeadingNames[col]).SetText(headings[col]);
  s.Memo("Memo53").SetText("打印时间：[Date]");
  s.Memo("SubtotalM").SetText("小      计");
  if (!per_page) s.Memo("TotalM").SetText("累      计");
}

}  // namespace

void BuildTemplate(report::Report& rep, const Edition& e, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(kTitle);
  rep.TwoPass(e.two_pass);
  rep.AddDataset(ap_invoices);
  rep.AddDataset(book_sets);
  rep.OnStartReport("frxReport1OnStartReport");
  const Edition* edition = &e;
  rep.Handler("frxReport1OnStartReport",
              [edition, per_page](report::Script& s) { StartReport(s, *edition, per_page); });

  report::Page& page = rep.AddPage("Page1")
                           .Paper(297, 420)
                           .Orient(report::Orientation::Portrait)
                           .Margins(10, 10, 20, 10)
                           .DefaultFont(frame::Song());
  const double band_width = page.BandWidth();
  const Columns c = ColumnsOf(e, per_page);

  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", 23);
  ph.AddMemo("TitleM", {0, 0, 93, 9})
      .Align(ObjectAlign::Center)
      .Font(frame::Hei(20))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center);
  ph.AddMemo("CodeNameM", {0, 10, per_page ? 195.0 : 175.0, 6})
      .Font(frame::Hei(15))
      .VAlign(VAlign::Center)
      .Clip();
  const double period_w = per_page ? 70 : 84;
  ph.AddMemo("PeriodM", {band_width - period_w, 10, period_w, 6})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .VAlign(VAlign::Center)
      .Clip();
  for (int col = 0; col < kCols; ++col)
    Cell(ph, kHeadingNames[col], c, col, 16, kHeadRow)
        .Bold()
        .HAlign(HAlign::Center)
        .Frame(report::kTopSide, 2);

  // One group per counterparty, marked by its number: two suppliers of the same name
  // are two counterparties, each with its own subtotal (a group on the name would print
  // the sums of both under the number and name of one). frxReport2 gives each a page.
  report::Band& gh = page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0)
                         .Condition("AP_Invoices.\"NO\"")
                         .OutlineText("AP_Invoices.\"NAME\"");
  if (per_page) gh.StartNewPage();

  report::Band& md = page.AddBand(BandKind::MasterData, "InvoicesBand", kRow)
                         .Dataset("AP_Invoices");
  Cell(md, "NoM", c, kNo, 0, kRow, "[AP_Invoices.\"NO\"]").HAlign(HAlign::Center);
  Cell(md, "NameM", c, kName, 0, kRow, "[AP_Invoices.\"NAME\"]");
  Cell(md, "IDateM", c, kDate, 0, kRow, "[AP_Invoices.\"IDATE\"]").HAlign(HAlign::Center);
  Cell(md, "INumM", c, kInum, 0, kRow, "[AP_Invoices.\"INUM\"]").HAlign(HAlign::Center);
  Cell(md, "INoM", c, kIno, 0, kRow, "[AP_Invoices.\"INO\"]").HAlign(HAlign::Center).HideZeros();
  Cell(md, "IDescM", c, kDesc, 0, kRow, "[AP_Invoices.\"IDESC\"]");
  Cell(md, "ICodeM", c, kCode, 0, kRow, "[AP_Invoices.\"ICODE\"]\n[AP_Invoices.\"IPROJ\"]")
      .HAlign(HAlign::Center);
  Amount(Cell(md, "DrM", c, kDr, 0, kRow, "[AP_Invoices.\"DR\"]")).HideZeros();
  Amount(Cell(md, "CrM", c, kCr, 0, kRow, "[AP_Invoices.\"CR\"]")).HideZeros();
  Amount(Cell(md, "OwedM", c, kOwed, 0, kRow, "[<AP_Invoices.\"DR\">-<AP_Invoices.\"CR\">]"))
      .HideZeros();

  report::Band& gf = page.AddBand(BandKind::GroupFooter, "GroupFooter1", kRow)
                         .Group("GroupHeader1");
  Cell(gf, "SubNoM", c, kNo, 0, kRow, "[AP_Invoices.\"NO\"]").HAlign(HAlign::Center);
  Cell(gf, "SubNameM", c, kName, 0, kRow, "[AP_Invoices.\"NAME\"]");
  for (int col : {kDate, kInum, kIno, kCode})
    Cell(gf, "Sub" + std::string(kHeadingNames[col]), c, col, 0, kRow);
  Cell(gf, "SubtotalM", c, kDesc, 0, kRow).Bold().HAlign(HAlign::Center);
  Amount(Cell(gf, "SubDrM", c, kDr, 0, kRow, "[SUM(<AP_Invoices.\"DR\">,InvoicesBand)]"));
  Amount(Cell(gf, "SubCrM", c, kCr, 0, kRow, "[SUM(<AP_Invoices.\"CR\">,InvoicesBand)]"));
  Amount(Cell(gf, "SubOwedM", c, kOwed, 0, kRow,
              "[SUM(<AP_Invoices.\"DR\">-<AP_Invoices.\"CR\">,InvoicesBand)]"));
  if (per_page) gf.AddLine("Line2", {0, kRow, band_width, 0}).Width(2);

  if (!per_page) {
    report::Band& f1 = page.AddBand(BandKind::DataFooter, "Footer1", kRow + 1);
    for (int col : {kNo, kName, kDate, kInum, kIno, kCode})
      Cell(f1, "Total" + std::string(kHeadingNames[col]), c, col, 0, kRow);
    Cell(f1, "TotalM", c, kDesc, 0, kRow).Bold().HAlign(HAlign::Center);
    Amount(Cell(f1, "TotalDrM", c, kDr, 0, kRow, "[SUM(<AP_Invoices.\"DR\">,InvoicesBand)]"));
    Amount(Cell(f1, "TotalCrM", c, kCr, 0, kRow, "[SUM(<AP_Invoices.\"CR\">,InvoicesBand)]"));
    Amount(Cell(f1, "TotalOwedM", c, kOwed, 0, kRow,
                "[SUM(<AP_Invoices.\"DR\">-<AP_Invoices.\"CR\">,InvoicesBand)]"))
        .Bold();
    f1.AddLine("Line1", {0, kRow + 0.5, band_width, 0}).Width(2);
  }

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", 7);
  cf.AddMemo("OrgNameM", {0, 1.5, 150, 5.5}).Font(frame::Hei(15));
  cf.AddMemo("Memo53", {band_width - 45, 1.5, 45, 5.5})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");

  report::Band& pf = page.AddBand(BandKind::PageFooter, "PageFooter1", 6);
  pf.AddMemo("PageNoM", {(band_width - 92) / 2, 0, 92, 6})
      .Align(ObjectAlign::Center)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Center);
}

}  // namespace recvdunning
