/*
 * Builds the dunning notice table in two forms, chosen by per_page: a continuous list with a grand
 * total, or one new page for each counterparty without it. One layout serves both receivables and
 * payables, because the style's credit_side decides which of the fields DR and CR adds to the
 * balance and which takes away. BuildDunningTemplate turns that choice into expression strings and
 * memo names, then uses them in the line, subtotal and total rows. StartReport supplies the
 * wording at the start of a run and finds the memos by name, so the names used in both places have
 * to match.
 */
#include "reports/dunningcommon/dunning_table.h"

#include <string>

#include "frame/template_util.h"
#include "platform/data/report_dataset.h"

namespace dunning {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The ten columns of the table; the two amount columns show the side that adds to the
// balance, then the side that takes away.
enum Col { kNo, kName, kDate, kInum, kIno, kDesc, kCode, kAdd, kTake, kOwed, kCols };
constexpr double kHeadRow = 7;
constexpr double kRow = 8;

// Left edges and widths in millimetres, indexed by Col; kCols stands last in that enum and so
// gives the array size.
struct Columns {
  double x[kCols];
  double w[kCols];
};

Columns ColumnsOf(const DunningEdition& e, bool per_page) {
  // Only these three widths vary. The other seven columns take 162 mm and the page offers 297 - 10
  // - 10 = 277, so the three have to add up to 115 to fill it, as 25 + 67 + 23 does in the
  // per-page form. An edition's own widths need the same sum.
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
  // These calls come after the thin frame on all sides, so that the outer edge ends up with the
  // heavier line.
  if (col == kNo) m.Frame(report::kLeftSide, 2);
  if (col == kOwed) m.Frame(report::kRightSide, 2);
  return m;
}

// Prints zeros. The invoice lines chain HideZeros onto it, while subtotals and totals do not, so a
// settled counterparty still shows a zero balance.
report::Memo& Amount(report::Memo& m) { return m.HAlign(HAlign::Right).Format("%2.2n"); }

// In the order of Col. DrH and CrH name positions, not sides: with credit_side set, DrH stands
// above the CR amounts.
const char* const kHeadingNames[kCols] = {"NoH",   "NameH", "DateH", "InumH", "InoH",
                                          "DescH", "CodeH", "DrH",   "CrH",   "OwedH"};

void StartReport(report::Script& s, const DunningEdition& e, const DunningStyle& st,
                 bool per_page) {
  s.Memo("OrgNameM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(st.title);
  s.Memo("CodeNameM")
      .SetText("科目范围：[AP_Invoices.\"SELE_CODE1\"] 至 [AP_Invoices.\"SELE_CODE2\"]");
  s.Memo("PeriodM").SetText("截止日期：[AP_Invoices.\"SELEPERIOD2\"]");
  s.Memo("PageNoM").SetText(e.page_no_text);
  // Has to follow the order of Col as well, because the loop below pairs each text with the memo
  // name at the same index. The three amount headings come from the style, so they can fit the
  // side that adds.
  const char* const headings[kCols] = {"编号",         "供应商名称",       st.date_head,
                                       "发票编号",     "凭证编号",         "摘      要",
                                       "科目及课题",   st.amount_heads[0], st.amount_heads[1],
                                       st.amount_heads[2]};
  for (int col = 0; col < kCols; ++col) s.Memo(kHeadingNames[col]).SetText(headings[col]);
  s.Memo("Memo53").SetText("打印时间：[Date]");
  s.Memo("SubtotalM").SetText("小      计");
  // TotalM exists only in the continuous form, so this condition has to stay in step with the one
  // around Footer1 in BuildDunningTemplate.
  if (!per_page) s.Memo("TotalM").SetText("累      计");
}

}  // namespace

void BuildDunningTemplate(report::Report& rep, const DunningEdition& e,
                          const DunningStyle& st, bool per_page,
                          data::ReportDataset& ap_invoices, data::ReportDataset& book_sets) {
  // The fields that add to the balance and those that take away, and the memo names
  // that follow the field.
  const std::string add = st.credit_side ? "CR" : "DR", take = st.credit_side ? "DR" : "CR";
  // The field references carry angle brackets but no square ones, so they can be joined into
  // longer expressions; the square brackets go on where a cell's text is put together.
  const std::string f_add = "<AP_Invoices.\"" + add + "\">",
                    f_take = "<AP_Invoices.\"" + take + "\">";
  const std::string sum_add = "SUM(" + f_add + ",InvoicesBand)",
                    sum_take = "SUM(" + f_take + ",InvoicesBand)";
  // With credit_side set this becomes SUM of CR minus SUM of DR over InvoicesBand: credits of 500
  // and 300 against a debit of 200 leave 600 owed.
  const std::string owed_sum = "[" + sum_add + "-" + sum_take + "]";
  // Names a memo after the field it shows, not after its column: the prefix "Sub" with "CR" gives
  // "SubCrM", whether that amount stands in the adding or the taking column.
  const auto memo = [](const char* prefix, const std::string& field) {
    return std::string(prefix) + (field == "DR" ? "DrM" : "CrM");
  };
  rep.Clear();
  rep.Title(st.title);
  rep.TwoPass(e.two_pass);
  rep.AddDataset(ap_invoices);
  rep.AddDataset(book_sets);
  rep.OnStartReport("frxReport1OnStartReport");
  // The handler keeps pointers to the edition and the style, so both have to outlive the report's
  // runs; a temporary style passed in would leave it dangling. per_page is captured by value.
  const DunningEdition* edition = &e;
  const DunningStyle* style = &st;
  rep.Handler("frxReport1OnStartReport", [edition, style, per_page](report::Script& s) {
    StartReport(s, *edition, *style, per_page);
  });

  report::Page& page = rep.AddPage("Page1")
                           .Paper(297, 420)
                           .Orient(report::Orientation::Portrait)
                           .Margins(10, 10, 20, 10)
                           .DefaultFont(frame::Song());
  const double band_width = page.BandWidth();
  const Columns c = ColumnsOf(e, per_page);

  // The heading row is 7 mm high, so for it to meet the first table row the style's header_height
  // has to equal headings_top + 7.
  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", st.header_height);
  ph.AddMemo("TitleM", {0, 0, 93, 9})
      .Align(ObjectAlign::Center)
      .Font(frame::Hei(20))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center);
  ph.AddMemo("CodeNameM", {0, st.range_top, per_page ? 195.0 : 175.0, 6})
      .Font(frame::Hei(15))
      .VAlign(VAlign::Center)
      .Clip();
  // The range memo is wider in the per-page form and the date memo narrower. Their sums, 195 + 70
  // = 265 and 175 + 84 = 259, both stay within the 277 mm line, so the two texts do not overlap.
  const double period_w = per_page ? 70 : 84;
  ph.AddMemo("PeriodM", {band_width - period_w, st.range_top, period_w, 6})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .VAlign(VAlign::Center)
      .Clip();
  for (int col = 0; col < kCols; ++col)
    Cell(ph, kHeadingNames[col], c, col, st.headings_top, kHeadRow)
        .Bold()
        .HAlign(HAlign::Center)
        .Frame(report::kTopSide, 2);

  // One group per counterparty, marked by its number: two suppliers of the same name
  // are two counterparties, each with its own subtotal (a group on the name would print
  // the sums of both under the number and name of one). frxReport2 gives each a page.
  report::Band& gh = page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0)
                         .Condition("AP_Invoices.\"NO\"")
                         .OutlineText("AP_Invoices.\"NAME\"");
  // The page break is set on the group header, so a counterparty with many invoices still runs on
  // over several pages.
  if (per_page) gh.StartNewPage();

  // The name InvoicesBand is part of the SUM expressions built above; rename it there too.
  report::Band& md = page.AddBand(BandKind::MasterData, "InvoicesBand", kRow)
                         .Dataset("AP_Invoices");
  Cell(md, "NoM", c, kNo, 0, kRow, "[AP_Invoices.\"NO\"]").HAlign(HAlign::Center);
  Cell(md, "NameM", c, kName, 0, kRow, "[AP_Invoices.\"NAME\"]");
  Cell(md, "IDateM", c, kDate, 0, kRow, "[AP_Invoices.\"IDATE\"]").HAlign(HAlign::Center);
  Cell(md, "INumM", c, kInum, 0, kRow, "[AP_Invoices.\"INUM\"]").HAlign(HAlign::Center);
  // A voucher number of zero prints as a blank cell.
  Cell(md, "INoM", c, kIno, 0, kRow, "[AP_Invoices.\"INO\"]").HAlign(HAlign::Center).HideZeros();
  Cell(md, "IDescM", c, kDesc, 0, kRow, "[AP_Invoices.\"IDESC\"]");
  // Account and project share one cell on two lines, which the 8 mm row height has to hold.
  Cell(md, "ICodeM", c, kCode, 0, kRow, "[AP_Invoices.\"ICODE\"]\n[AP_Invoices.\"IPROJ\"]")
      .HAlign(HAlign::Center);
  Amount(Cell(md, memo("", add), c, kAdd, 0, kRow, "[" + f_add + "]")).HideZeros();
  Amount(Cell(md, memo("", take), c, kTake, 0, kRow, "[" + f_take + "]")).HideZeros();
  // The difference for this one invoice, not a running balance: 500 against 200 shows 300, and
  // equal amounts show a blank cell.
  Amount(Cell(md, "OwedM", c, kOwed, 0, kRow, "[" + f_add + "-" + f_take + "]")).HideZeros();

  report::Band& gf = page.AddBand(BandKind::GroupFooter, "GroupFooter1", kRow)
                         .Group("GroupHeader1");
  // Number and name are repeated here, so the subtotal can be read without its invoice lines, for
  // instance at the top of a new page.
  Cell(gf, "SubNoM", c, kNo, 0, kRow, "[AP_Invoices.\"NO\"]").HAlign(HAlign::Center);
  Cell(gf, "SubNameM", c, kName, 0, kRow, "[AP_Invoices.\"NAME\"]");
  for (int col : {kDate, kInum, kIno, kCode})
    Cell(gf, "Sub" + std::string(kHeadingNames[col]), c, col, 0, kRow);
  Cell(gf, "SubtotalM", c, kDesc, 0, kRow).Bold().HAlign(HAlign::Center);
  // The same sums appear in the grand total below. In this footer they cover one counterparty, in
  // the data footer all of them.
  Amount(Cell(gf, memo("Sub", add), c, kAdd, 0, kRow, "[" + sum_add + "]"));
  Amount(Cell(gf, memo("Sub", take), c, kTake, 0, kRow, "[" + sum_take + "]"));
  Amount(Cell(gf, "SubOwedM", c, kOwed, 0, kRow, owed_sum));
  // Drawn on the lower edge of the subtotal row, and only for styles that ask for a closing line.
  if (per_page && st.per_page_closing_line)
    gf.AddLine("Line2", {0, kRow, band_width, 0}).Width(2);

  if (!per_page) {
    // One millimetre higher than the row, to make room for the heavy line at 8.5 mm that closes
    // the table.
    report::Band& f1 = page.AddBand(BandKind::DataFooter, "Footer1", kRow + 1);
    // kDesc is left out of the empty cells because the label takes that place, and the three
    // amount columns follow separately.
    for (int col : {kNo, kName, kDate, kInum, kIno, kCode})
      Cell(f1, "Total" + std::string(kHeadingNames[col]), c, col, 0, kRow);
    Cell(f1, "TotalM", c, kDesc, 0, kRow).Bold().HAlign(HAlign::Center);
    Amount(Cell(f1, memo("Total", add), c, kAdd, 0, kRow, "[" + sum_add + "]"));
    Amount(Cell(f1, memo("Total", take), c, kTake, 0, kRow, "[" + sum_take + "]"));
    Amount(Cell(f1, "TotalOwedM", c, kOwed, 0, kRow, owed_sum)).Bold();
    f1.AddLine("Line1", {0, kRow + 0.5, band_width, 0}).Width(2);
  }

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", 7);
  cf.AddMemo("OrgNameM", {0, 1.5, 150, 5.5}).Font(frame::Hei(15));
  cf.AddMemo("Memo53", {band_width - 45, 1.5, 45, 5.5})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");

  // Has to bring the memo PageNoM that StartReport writes to, as no band above adds it.
  frame::AddPageNumberFooter(page, band_width, frame::Hei(15));
}

}  // namespace dunning
