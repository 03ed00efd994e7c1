/*
 * Builds the counterparty detail table from an edition (widths, page-number text, passes) and a
 * style (title, amount headings, side that adds). BuildDetailTemplate registers the script
 * handlers, then lays out the bands from the page header down to the footers. When the report
 * runs, StartReport fills the named memos and clears the grand balance. After that the group
 * header and row handlers keep two running figures: bal, the movement within one counterparty, and
 * bal1, the balance over all of them. A memo named in StartReport must exist under the same name
 * in the layout.
 */
#include "reports/recvpaycommon/detail_table.h"

#include <string>

#include "frame/template_util.h"
#include "platform/data/report_dataset.h"

namespace recvpay {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The thirteen columns of the table; the two amount columns show the side that adds to
// the balance, then the side that takes away.
enum Col {
  // The order is the printed order from left to right, and the values index the width, position
  // and heading-name arrays. A new column needs an entry at the same place in each of them.
  // kMarker must stay last before kCols, because the heading loop stops at it.
  kType, kNo, kName, kDate, kInum, kIno, kDesc, kCode, kProj, kAdd, kTake, kBalance,
  kMarker, kCols
};
constexpr double kRow = 6;

struct Columns {
  double x[kCols];
  double w[kCols];
};

// Derives the left edges by adding up the widths. The per-page table uses fixed widths for the
// three variable columns and ignores the edition's own.
Columns ColumnsOf(const DetailEdition& e, bool per_page) {
  const double inum = per_page ? 25 : e.inum_width_mm;
  const double icode = per_page ? 23 : e.icode_width_mm;
  const double idesc = per_page ? 105 : e.idesc_width_mm;
  // Widths in the order of Col. The per-page set adds up to 385, and so does the _N set with 27,
  // 100 and 26. That is the 420 mm paper length less margins of 25 and 10, so widening one column
  // means narrowing another.
  const double w[kCols] = {11, 13, 45, 25, inum, 25, idesc, icode, 23, 28, 28, 28, 6};
  Columns c{};
  double x = 0;
  for (int i = 0; i < kCols; ++i) {
    c.x[i] = x;
    c.w[i] = w[i];
    x += w[i];
  }
  return c;
}

// A framed cell of a table row; the outer left and right lines are 2 wide.
report::Memo& Cell(report::Band& band, const std::string& name, const Columns& c, int col,
                   const std::string& text = std::string()) {
  report::Memo& m = band.AddMemo(name, {c.x[col], 0, c.w[col], kRow})
                        .Text(text)
                        .Font(frame::Song())
                        .VAlign(VAlign::Center)
                        .Frame(report::kAllSides)
                        .Clip();
  if (col == kType) m.Frame(report::kLeftSide, 2);
  if (col == kMarker) m.Frame(report::kRightSide, 2);
  return m;
}

report::Memo& Amount(report::Memo& m) { return m.HAlign(HAlign::Right).Format("%2.2n"); }

using frame::HeadingCell;

// Draws two heading rows: group titles at r1 and column titles one row lower. The marker heading
// is two rows high and covers both, so the loop below leaves that column out.
void AddHeadings(report::Band& ph, const Columns& c, const DetailStyle& st, double r1) {
  const double r2 = r1 + kRow;
  // Width from the left edge of the first column to the right edge of the last: 11 + 13 + 45 = 69
  // for the supplier group.
  auto span = [&c](int from, int to) { return c.x[to] + c.w[to] - c.x[from]; };
  HeadingCell(ph, "VendorH", c.x[kType], r1, span(kType, kName), kRow, true)
      .Frame(report::kLeftSide, 2);
  HeadingCell(ph, "InvoiceH", c.x[kDate], r1, span(kDate, kProj), kRow, true);
  HeadingCell(ph, "AmountH", c.x[kAdd], r1, span(kAdd, kBalance), kRow, true);
  HeadingCell(ph, "MarkerH", c.x[kMarker], r1, c.w[kMarker], 2 * kRow, true)
      .Frame(report::kRightSide, 2);
  // Indexed by Col. The two amount names come from the style, and StartReport uses the same two
  // entries to set their texts.
  const char* names[kMarker] = {"TypeH", "NoH",   "NameH", "DateH",
                                "InumH", "InoH",  "DescH", "CodeH",
                                "ProjH", st.amount_head_names[0], st.amount_head_names[1],
                                "BalanceH"};
  for (int col = 0; col < kMarker; ++col) {
    report::Memo& m = HeadingCell(ph, names[col], c.x[col], r2, c.w[col], kRow, false);
    if (col == kType) m.Frame(report::kLeftSide, 2);
  }
}

void StartReport(report::Script& s, const DetailEdition& e, const DetailStyle& st,
                 bool per_page) {
  // Only bal1 is cleared here, since it runs through the whole report; bal starts again at each
  // group header.
  s.Var("bal1") = 0.0;
  s.Memo("OrgNameM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(st.title);
  // The ranges are read from the report rows, so the query has to return the selection as columns
  // of its result.
  s.Memo("CodeNameM")
      .SetText("科目范围：[AP_Invoices.\"SELE_CODE1\"] 至 [AP_Invoices.\"SELE_CODE2\"]");
  s.Memo("PeriodM")
      .SetText("日期范围：[AP_Invoices.\"SELEPERIOD1\"] 至 [AP_Invoices.\"SELEPERIOD2\"]");
  s.Memo("PageNoM").SetText(e.page_no_text);
  s.Memo("VendorH").SetText("供应商信息");
  s.Memo("TypeH").SetText("类别");
  s.Memo("NoH").SetText("编号");
  s.Memo("NameH").SetText("供应商名称");
  s.Memo("InvoiceH").SetText("发票信息");
  s.Memo("DateH").SetText("日    期");
  s.Memo("InumH").SetText("发票编号");
  s.Memo("InoH").SetText("凭证编号");
  s.Memo("DescH").SetText("摘      要");
  s.Memo("CodeH").SetText("科目编码");
  s.Memo("ProjH").SetText("课题编码");
  s.Memo("AmountH").SetText("发票金额");
  s.Memo(st.amount_head_names[0]).SetText(st.amount_heads[0]);
  s.Memo(st.amount_head_names[1]).SetText(st.amount_heads[1]);
  s.Memo("BalanceH").SetText(st.amount_heads[2]);
  s.Memo("MarkerH").SetText("提\n示");
  s.Memo("Memo53").SetText("打印时间：[Date]");
  s.Memo("OpenM").SetText("期初余额");
  s.Memo("SubtotalM").SetText("小      计");
  // TotalM is created only for the continuous table, so its text is set under the same condition
  // as its band.
  if (!per_page) s.Memo("TotalM").SetText("累      计");
}

// Only _N sets its own column widths; the other two keep the defaults of DetailEdition. _J is the
// one edition that switches two-pass on here.
DetailEdition MakeEdition(frame::Edition ed) {
  DetailEdition e;
  e.edition = ed;
  switch (ed) {
    case frame::Edition::N:
      e.page_no_text = "[Page#]/[TotalPages#]";
      e.inum_width_mm = 27;
      e.icode_width_mm = 26;
      e.idesc_width_mm = 100;
      break;
    case frame::Edition::J:
      e.page_no_text = "第[Page#]页  共[TotalPages]页";
      e.two_pass = true;
      break;
    case frame::Edition::Plain:
      e.page_no_text = "第[Page#]页  共[TotalPages#]页";
      break;
  }
  return e;
}

double Num(report::Script& s, const char* field) {
  return s.Field("AP_Invoices", field).AsFloat();
}

}  // namespace

// The editions are built on the first call and live until the program ends, so references and
// pointers to them stay valid in report handlers.
const DetailEdition& DetailEditionOf(frame::Edition edition) {
  static const DetailEdition n = MakeEdition(frame::Edition::N),
                             j = MakeEdition(frame::Edition::J),
                             plain = MakeEdition(frame::Edition::Plain);
  switch (edition) {
    case frame::Edition::N: return n;
    case frame::Edition::J: return j;
    case frame::Edition::Plain: return plain;
  }
  return plain;
}

// The rows must arrive with each counterparty's lines together, because a change of NO starts a
// new group. Each row must also carry its counterparty's opening balance, as the row and subtotal
// expressions read it from the row data.
void BuildDetailTemplate(report::Report& rep, const DetailEdition& e, const DetailStyle& st,
                         bool per_page, data::ReportDataset& ap_invoices,
                         data::ReportDataset& book_sets) {
  // The fields that add to the balance and those that take away.
  const std::string add = st.credit_side ? "CR" : "DR", take = st.credit_side ? "DR" : "CR";
  const std::string bal_add = "BAL" + add, bal_take = "BAL" + take;
  // A report expression, not a number. For a debit-side style it reads BALDR minus BALCR; a
  // credit-side style swaps the two.
  const std::string opening = "<AP_Invoices.\"" + bal_add + "\">-<AP_Invoices.\"" + bal_take + "\">";
  rep.Clear();
  rep.Title(st.title);
  rep.TwoPass(e.two_pass);
  rep.AddDataset(ap_invoices);
  rep.AddDataset(book_sets);
  rep.Variable("bal", 0.0);
  rep.Variable("bal1", 0.0);
  rep.OnStartReport("frxReport1OnStartReport");
  // The start handler keeps these pointers and uses them when the report runs, so the edition and
  // the style must outlive this call.
  const DetailEdition* edition = &e;
  const DetailStyle* style = &st;
  rep.Handler("frxReport1OnStartReport", [edition, style, per_page](report::Script& s) {
    StartReport(s, *edition, *style, per_page);
  });
  // Runs once per counterparty: the movement restarts at zero, and the opening balance joins the
  // grand balance. Adding it per row instead would count it as often as the counterparty has rows.
  rep.Handler("GroupHeader1OnBeforePrint", [bal_add, bal_take](report::Script& s) {
    s.Var("bal") = 0.0;
    s.Var("bal1") =
        s.Var("bal1").AsFloat() + Num(s, bal_add.c_str()) - Num(s, bal_take.c_str());
  });
  // Runs before the row prints, so the balance shown includes that row. On the debit side, with an
  // opening of 100, a debit of 50 and then a credit of 20 take bal to 50 and 30, and the rows show
  // 150 and 130.
  rep.Handler("InvoicesBandOnBeforePrint", [add, take](report::Script& s) {
    const double move = Num(s, add.c_str()) - Num(s, take.c_str());
    s.Var("bal") = s.Var("bal").AsFloat() + move;
    s.Var("bal1") = s.Var("bal1").AsFloat() + move;
  });

  report::Page& page = rep.AddPage("Page1")
                           .Paper(297, 420)
                           .Orient(report::Orientation::Landscape)
                           .Margins(25, 10, 10, 10)
                           .DefaultFont(frame::Song());
  const double band_width = page.BandWidth();
  const Columns c = ColumnsOf(e, per_page);

  // What stands under the title moves up by the header's height below 27 mm.
  const double header_height = st.header_height[per_page ? 1 : 0];
  // The headings start at 15 - up and are 12 high, so they end exactly at the header's lower edge:
  // at 27 for a height of 27, and for a height of 23, up is 4 and they run from 11 to 23. The
  // title's height shrinks by the same amount, so up must stay below 8.
  const double up = 27 - header_height;
  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", header_height);
  ph.AddMemo("TitleM", {0, 0, 93, 8 - up})
      .Align(ObjectAlign::Center)
      .Font(frame::Hei(20))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center);
  ph.AddMemo("CodeNameM", {0, 9 - up, 165, 6}).Font(frame::Hei(15)).VAlign(VAlign::Center).Clip();
  ph.AddMemo("PeriodM", {band_width - 72, 9 - up, 72, 6})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .VAlign(VAlign::Center)
      .Clip();
  AddHeadings(ph, c, st, 15 - up);

  // One group per counterparty. Its number marks it: two suppliers of the same name
  // are two counterparties, each with its own opening line, running balance and subtotal.
  report::Band& gh = page.AddBand(BandKind::GroupHeader, "GroupHeader1", kRow)
                         .Condition("AP_Invoices.\"NO\"")
                         .OutlineText("AP_Invoices.\"NAME\"")
                         .OnBeforePrint("GroupHeader1OnBeforePrint");
  if (per_page) gh.StartNewPage();
  // Empty framed cells keep the grid closed. The description and balance columns are left out
  // because they get their own cells below.
  for (int col : {kType, kNo, kName, kDate, kInum, kIno, kCode, kProj, kAdd, kTake, kMarker})
    Cell(gh, "Open" + std::to_string(col), c, col);
  Cell(gh, "OpenM", c, kDesc).Bold().HAlign(HAlign::Center);
  Amount(Cell(gh, "OpenBalM", c, kBalance, "[" + opening + "]"));

  report::Band& md = page.AddBand(BandKind::MasterData, "InvoicesBand", kRow)
                         .Dataset("AP_Invoices")
                         .OnBeforePrint("InvoicesBandOnBeforePrint");
  Cell(md, "ITypeM", c, kType, "[AP_Invoices.\"ITYPE\"]").HAlign(HAlign::Center);
  Cell(md, "NoM", c, kNo, "[AP_Invoices.\"NO\"]").HAlign(HAlign::Center);
  Cell(md, "NameM", c, kName, "[AP_Invoices.\"NAME\"]");
  Cell(md, "IDateM", c, kDate, "[AP_Invoices.\"IDATE\"]").HAlign(HAlign::Center);
  Cell(md, "INumM", c, kInum, "[AP_Invoices.\"INUM\"]").HAlign(HAlign::Center);
  Cell(md, "INoM", c, kIno, "[AP_Invoices.\"INO\"]").HAlign(HAlign::Center).HideZeros();
  Cell(md, "IDescM", c, kDesc, "[AP_Invoices.\"IDESC\"]");
  Cell(md, "ICodeM", c, kCode, "[AP_Invoices.\"ICODE\"]").HAlign(HAlign::Center);
  Cell(md, "IProjM", c, kProj, "[AP_Invoices.\"IPROJ\"]").HAlign(HAlign::Center);
  // The memo is named after its field, not its column, so on a credit-side style CrM stands in the
  // adding column.
  const auto amount_memo = [](const std::string& field) {
    return field == "DR" ? std::string("DrM") : std::string("CrM");
  };
  Amount(Cell(md, amount_memo(add), c, kAdd, "[AP_Invoices.\"" + add + "\"]")).HideZeros();
  Amount(Cell(md, amount_memo(take), c, kTake, "[AP_Invoices.\"" + take + "\"]")).HideZeros();
  // bal holds movements only, so the opening is added at print time. Unlike the two amounts, a
  // zero balance is printed, not left blank.
  Amount(Cell(md, "BalM", c, kBalance, "[<bal>+" + opening + "]"));
  Cell(md, "ErrM", c, kMarker, "[AP_Invoices.\"ERR\"]").Bold().HAlign(HAlign::Center);

  report::Band& gf = page.AddBand(BandKind::GroupFooter, "GroupFooter1", kRow)
                         .Group("GroupHeader1");
  Cell(gf, "SubTypeM", c, kType, "[AP_Invoices.\"ITYPE\"]").HAlign(HAlign::Center);
  Cell(gf, "SubNoM", c, kNo, "[AP_Invoices.\"NO\"]").HAlign(HAlign::Center);
  Cell(gf, "SubNameM", c, kName, "[AP_Invoices.\"NAME\"]");
  for (int col : {kDate, kInum, kIno, kCode, kProj, kAdd, kTake})
    Cell(gf, "Sub" + std::to_string(col), c, col);
  Cell(gf, "SubtotalM", c, kDesc).Bold().HAlign(HAlign::Center);
  // Recomputes the closing balance from the group's rows instead of reading bal. The opening
  // stands outside the sums, so it counts once: 50 - 20 + 100 = 130.
  Amount(Cell(gf, "SubBalM", c, kBalance,
              "[SUM(<AP_Invoices.\"" + add + "\">,InvoicesBand)-SUM(<AP_Invoices.\"" + take +
                  "\">,InvoicesBand)" + st.subtotal_break + "+" + opening + "]"))
      .Bold();
  Cell(gf, "SubErrM", c, kMarker, "[AP_Invoices.\"ERR\"]").Bold().HAlign(HAlign::Center);

  if (!per_page) {
    // One millimetre higher than a row, to leave room for the thick closing line at 6.5.
    report::Band& f1 = page.AddBand(BandKind::DataFooter, "Footer1", kRow + 1);
    for (int col : {kType, kNo, kName, kDate, kInum, kIno, kCode, kProj, kAdd, kTake})
      Cell(f1, "Total" + std::to_string(col), c, col);
    Cell(f1, "TotalM", c, kDesc).Bold();
    // By now bal1 holds every opening and movement, which equals the sum of the closing balances:
    // 130 and 40 give 170.
    Amount(Cell(f1, "TotalBalM", c, kBalance, "[bal1]")).Bold();
    Cell(f1, "TotalErrM", c, kMarker, "[AP_Invoices.\"ERR\"]").Bold().HAlign(HAlign::Center);
    f1.AddLine("Line1", {0, kRow + 0.5, band_width, 0}).Width(2);
  }

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", 7);
  cf.AddMemo("OrgNameM", {0, 1.5, 87, 5.5}).Font(frame::Hei(15));
  // The box starts 45 mm before the right edge and is 45 wide, so it ends flush with the table; a
  // new width must be changed in both places.
  cf.AddMemo("Memo53", {band_width - 45, 1.5, 45, 5.5})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");

  frame::AddPageNumberFooter(page, band_width, frame::Hei(15));
}

}  // namespace recvpay
