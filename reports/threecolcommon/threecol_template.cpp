/*
 * Builds the landscape account-book template from a Layout and supplies the handlers that run
 * while it prints. The script variables TDR, TCR, BAL and DRorCR carry the running state:
 * OpeningLine seeds them before an account's opening line, RunningBalance updates them for each
 * row, and the month and year lines of the period footer print them. Bands, memos and handlers are
 * tied together by name strings, so a renamed memo must also be renamed in StartReport or in the
 * layout that fills it.
 */
#include "reports/threecolcommon/threecol_template.h"

#include <initializer_list>
#include <memory>

#include "frame/dialog_util.h"
#include "frame/template_util.h"
#include "platform/data/report_dataset.h"
#include "platform/runtime/sysutils.h"

namespace threecol {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// Height in millimetres of one table line; opening line, data rows and both total lines share it
// so that their cells align.
constexpr double kRow = 6;

// A framed table cell; the table's outer left and right lines are drawn twice as thick.
report::Memo& Cell(report::Band& band, const std::string& name, const Column& c, double top,
                   const std::string& text = std::string()) {
  report::Memo& m = band.AddMemo(name, {c.left, top, c.width, kRow})
                        .Text(text)
                        .Font(frame::Song())
                        .VAlign(VAlign::Center)
                        .Frame(report::kAllSides)
                        .Clip();
  // The thick edges go by the column's kind, not its position, so a layout has to keep Month
  // leftmost and Balance rightmost for the outline to come out right.
  if (c.col == Col::Month) m.Frame(report::kLeftSide, 2);
  if (c.col == Col::Balance) m.Frame(report::kRightSide, 2);
  return m;
}

// Two decimals with thousands separators: 1234.5 prints as 1,234.50. The same memo is returned so
// that further settings can be chained.
report::Memo& Amount(report::Memo& m) { return m.HAlign(HAlign::Right).Format("%2.2n"); }

const Column& ColumnOf(const Layout& l, Col col) {
  // A layout may leave columns out; for one it lacks, the result has zero position and width
  // instead of raising an error.
  for (const Column& c : l.columns)
    if (c.col == col) return c;
  static const Column none{col, 0, 0};
  return none;
}

// The heading memo of each column; the year cell spans the month and day columns above
// them.
const char* HeadingName(Col col) {
  // StartReport looks the headings up by these names to set their texts, so both places must
  // agree.
  switch (col) {
    case Col::Month: return "MonthH";
    case Col::Day: return "DayH";
    case Col::Voucher: return "VoucherH";
    case Col::Handler: return "HandlerH";
    case Col::Note: return "NoteH";
    case Col::Project: return "ProjH";
    case Col::Debit: return "DebitH";
    case Col::Credit: return "CreditH";
    case Col::Dir: return "DirH";
    case Col::Balance: return "BalanceH";
  }
  return "";
}

void AddHeadings(report::Band& ph, const Layout& l) {
  const double top = l.headings_top, h = 10, half = 5;
  const Column& month = ColumnOf(l, Col::Month);
  const Column& day = ColumnOf(l, Col::Day);
  // The width is the sum of the two columns, which assumes that Day stands directly to the right
  // of Month.
  frame::HeadingCell(ph, "YearH", month.left, top, month.width + day.width, half, true)
      .Frame(report::kLeftSide, 2);
  for (const Column& c : l.columns) {
    // Month and Day take only the lower 5 mm, below the year cell; the other headings use the full
    // 10 mm.
    if (c.col == Col::Month || c.col == Col::Day) {
      report::Memo& m = frame::HeadingCell(ph, HeadingName(c.col), c.left, top + half, c.width, half, false);
      if (c.col == Col::Month) m.Frame(report::kLeftSide, 2);
      continue;
    }
    report::Memo& m = frame::HeadingCell(ph, HeadingName(c.col), c.left, top, c.width, h, true);
    if (c.col == Col::Balance) m.Frame(report::kRightSide, 2);
  }
}

void StartReport(report::Script& s, const Layout& l) {
  report::RowSource& rows = s.Dataset("AcctBooks");
  // The unpublished-entry mark is decided for the whole report by the status of this first row
  // alone.
  rows.First();
  if (s.Field("AcctBooks", "ASTATUS").AsString() == "A") s.Memo("StatusM").SetText(kUnpostedMark);
  const bool jj = rt::Pos("JJ", s.Field("BookSetsF", "COA_NAME").AsString()) > 0;
  // Each entry must name a memo that exists in the template. TitleM, ProjH and the layout's header
  // lines get no text elsewhere in this code, so their wording has to come from here.
  for (const StartText& t : l.start_texts) s.Memo(t.memo).SetText(jj ? t.text_jj : t.text);
  s.Memo("OrgNameM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("YearH").SetText("[AcctBooks.\"AYEAR\"]年");
  s.Memo("MonthH").SetText("月");
  s.Memo("DayH").SetText("日");
  s.Memo("VoucherH").SetText("凭证编号");
  s.Memo("HandlerH").SetText("经办人");
  s.Memo("NoteH").SetText("摘     要");
  s.Memo("DebitH").SetText("借方金额");
  s.Memo("CreditH").SetText("贷方金额");
  s.Memo("DirH").SetText("借/贷");
  s.Memo("BalanceH").SetText("余额");
  s.Memo("DateM").SetText("打印时间：[Date]");
  s.Memo("MonthTotalM").SetText("本月合计");
  s.Memo("YearTotalM").SetText("本年累计");
  s.Memo("PageNoM").SetText(l.page_no_text);
}

// Before the opening line of each account (its first row).
void AccountHeader(report::Script& s) { OpeningLine(s, "OpenM"); }

// The empty framed cells of a line: every column but the summary, direction, balance and
// those listed, named `prefix` and the column's position in the table.
void EmptyCells(report::Band& band, const Layout& l, const std::string& prefix, double top,
                std::initializer_list<Col> filled) {
  for (size_t i = 0; i < l.columns.size(); ++i) {
    const Col col = l.columns[i].col;
    // These three are left to the caller, which draws them with its own text; drawing them here
    // too would put two cells on the same spot.
    if (col == Col::Note || col == Col::Dir || col == Col::Balance) continue;
    bool skip = false;
    for (Col f : filled) skip = skip || f == col;
    // The position makes the name unique within a line and the prefix makes it unique between
    // lines, for example "Open0", "Month0" and "Year0".
    if (!skip) Cell(band, prefix + std::to_string(i), l.columns[i], top);
  }
}

}  // namespace

std::string DirectionText(const std::string& acct_side, double balance) {
  return frame::DirectionBySide(acct_side, balance);
}

void OpeningLine(report::Script& s, const std::string& opening_memo) {
  const std::string month = s.Field("AcctBooks", "AMONTH").AsString();
  // The comparison is with the two-character text "01"; an account whose first row is in January
  // opens with the start-of-year wording, any other with the start-of-period wording.
  s.Memo(opening_memo).SetText(month == "01" ? "年初余额" : "期初余额");
  // The opening direction follows from BA1, the same field that the opening line prints as its
  // amount.
  s.Var("DRorCR") = DirectionText(s.Field("AcctBooks", "ACCTTYPE").AsString(),
                                  s.Field("AcctBooks", "BA1").AsFloat());
  // The totals start from the amounts brought forward, not from zero, so that the year line
  // includes what came before the first printed row. This also discards the previous account's
  // totals.
  s.Var("TDR") = s.Field("AcctBooks", "BDR1").AsFloat();
  s.Var("TCR") = s.Field("AcctBooks", "BCR1").AsFloat();
  s.Var("BAL") = 0.0;
}

void AddBalanceVariables(report::Report& rep) {
  // Declared with the types the handlers later store, three numbers and a text, so that the
  // bracketed expressions in the memos have something to refer to.
  rep.Variable("TDR", 0.0);
  rep.Variable("TCR", 0.0);
  rep.Variable("BAL", 0.0);
  rep.Variable("DRorCR", std::string());
}

void RunningBalance(report::Script& s) {
  const double tdr = s.Var("TDR").AsFloat() + s.Field("AcctBooks", "PDR").AsFloat();
  const double tcr = s.Var("TCR").AsFloat() + s.Field("AcctBooks", "PCR").AsFloat();
  s.Var("TDR") = tdr;
  s.Var("TCR") = tcr;
  const std::string side = s.Field("AcctBooks", "ACCTTYPE").AsString();
  // The balance is worked out afresh from BA0 and the totals, not added to the previous BAL. With
  // BA0 100, brought-forward debit 50 and credit 20, and a row debit of 30, the totals are 80 and
  // 20: a "借" account gets 100 + 60 = 160, any other side 100 - 60 = 40.
  const double bal =
      s.Field("AcctBooks", "BA0").AsFloat() + (side == "借" ? tdr - tcr : tcr - tdr);
  s.Var("BAL") = bal;
  s.Var("DRorCR") = DirectionText(side, bal);
}

void BuildTemplate(report::Report& rep, const Layout& layout, data::ReportDataset& acct_books,
                   data::ReportDataset& book_sets) {
  // Empties the report first, so building it again does not pile up bands and handlers.
  rep.Clear();
  rep.Title(layout.title);
  rep.AddDataset(acct_books);
  rep.AddDataset(book_sets);
  AddBalanceVariables(rep);
  rep.OnStartReport("frxReport1OnStartReport");
  // The handlers outlive the caller's layout: they keep their own copy.
  auto l = std::make_shared<const Layout>(layout);
  rep.Handler("frxReport1OnStartReport", [l](report::Script& s) { StartReport(s, *l); });
  // The names given here must match the strings set on the bands below.
  rep.Handler("GroupHeader2OnBeforePrint", AccountHeader);
  rep.Handler("MasterData1OnAfterPrint", RunningBalance);

  report::Page& page = rep.AddPage("Page1")
                           .Paper(210, 297)
                           .Orient(report::Orientation::Landscape)
                           .Margins(30, 10, 10, 10)
                           .DefaultFont(frame::Song(13));
  // Read only after paper, orientation and margins are set, since the width depends on them; the
  // status mark and the closing line are placed by it.
  const double band_width = page.BandWidth();

  // The layout's height has to reach at least 10 mm below its headings_top, the space the column
  // headings take.
  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", l->header_height);
  ph.AddMemo("TitleM", {86.5, 0, 84, 8}).Font(frame::Hei(20)).HAlign(HAlign::Center);
  ph.AddMemo("StatusM", {band_width - 25, 0, 25, 5})
      .Align(ObjectAlign::Right)
      .Font(frame::Song())
      .HAlign(HAlign::Right);
  for (const HeaderLine& h : l->header_lines)
    ph.AddMemo(h.memo, h.box)
        .Font(frame::Hei(h.font_px))
        .HAlign(h.halign)
        .VAlign(VAlign::Center)
        .Clip();
  AddHeadings(ph, *l);

  // Added before the account group so that it encloses it; its zero height means it only breaks
  // the page and adds an outline entry.
  if (l->project_group)
    page.AddBand(BandKind::GroupHeader, "GroupHeader3", 0)
        .Condition("AcctBooks.\"PROJNO\"")
        .StartNewPage()
        .OutlineText("AcctBooks.\"PROJNO\"");

  page.AddBand(BandKind::GroupHeader, "GroupHeader2", kRow)
      .Condition("AcctBooks.\"CODE\"")
      .StartNewPage()
      .OutlineText(l->account_outline)
      .OnBeforePrint("GroupHeader2OnBeforePrint");
  report::Band& gh2 = *rep.FindBand("GroupHeader2");
  EmptyCells(gh2, *l, "Open", 0, {});
  Cell(gh2, "OpenM", ColumnOf(*l, Col::Note), 0).Bold().HAlign(HAlign::Center);
  Cell(gh2, "OpenDirM", ColumnOf(*l, Col::Dir), 0, "[DRorCR]").HAlign(HAlign::Center);
  // Prints the BA1 field and not BAL, which OpeningLine has just set to zero and which holds a
  // balance only after the first row.
  Amount(Cell(gh2, "OpenBalM", ColumnOf(*l, Col::Balance), 0, "[AcctBooks.\"BA1\"]"));

  // Has no height of its own; it exists to make each change of period close with the total lines
  // of GroupFooter1.
  page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0).Condition("AcctBooks.\"PERIODNAME\"");

  // Whatever its name suggests, the handler is attached to the event before printing. The row's
  // amounts are therefore in the totals by the time the period footer prints them.
  report::Band& md = page.AddBand(BandKind::MasterData, "MasterData1", kRow)
                         .Dataset("AcctBooks")
                         .OnBeforePrint("MasterData1OnAfterPrint");
  for (const Column& c : l->columns) {
    switch (c.col) {
      case Col::Month:
        Cell(md, "MonthM", c, 0, "[AcctBooks.\"AMONTH\"]").HAlign(HAlign::Center);
        break;
      case Col::Day: Cell(md, "DayM", c, 0, "[AcctBooks.\"ADAY\"]").HAlign(HAlign::Center); break;
      case Col::Voucher:
        Cell(md, "VoucherM", c, 0, "[AcctBooks.\"VOUCHERNAME\"]").HAlign(HAlign::Center);
        break;
      case Col::Handler: Cell(md, "HandlerM", c, 0, "[AcctBooks.\"NAME\"]"); break;
      case Col::Note: Cell(md, "NoteM", c, 0, "[AcctBooks.\"NOTE\"]"); break;
      case Col::Project:
        Cell(md, "ProjM", c, 0, "[AcctBooks.\"PROJNO\"]").HAlign(HAlign::Center);
        break;
      // A row normally has an amount on one side, so zeros are left blank here; the total lines do
      // not hide theirs.
      case Col::Debit: Amount(Cell(md, "DebitM", c, 0, "[AcctBooks.\"PDR\"]")).HideZeros(); break;
      case Col::Credit:
        Amount(Cell(md, "CreditM", c, 0, "[AcctBooks.\"PCR\"]")).HideZeros();
        break;
      // Rows show no direction and no running balance: this cell stays empty and the balance
      // column carries the row's STATUS. Balances appear only on the opening and total lines.
      case Col::Dir: Cell(md, "DirM", c, 0); break;
      case Col::Balance:
        Cell(md, "StatusCellM", c, 0, "[AcctBooks.\"STATUS\"]").HAlign(HAlign::Right);
        break;
    }
  }

  report::Band& gf1 = page.AddBand(BandKind::GroupFooter, "GroupFooter1", 2 * kRow)
                          .Group("GroupHeader1");
  // The first pass draws the month line at 0, the second the year line at 6 mm, which fills the
  // band's height of two rows.
  for (int line = 0; line < 2; ++line) {
    const double top = line * kRow;
    const std::string p = line == 0 ? "Month" : "Year";
    EmptyCells(gf1, *l, p, top, {Col::Debit, Col::Credit});
    Cell(gf1, p + "TotalM", ColumnOf(*l, Col::Note), top).Bold().HAlign(HAlign::Center);
    // The month line sums the rows of the current period group. The year line prints TDR, which
    // runs on from period to period because only OpeningLine resets it.
    Amount(Cell(gf1, p + "DebitM", ColumnOf(*l, Col::Debit), top,
                line == 0 ? "[SUM(<AcctBooks.\"PDR\">,MasterData1)]" : "[TDR]"));
    Amount(Cell(gf1, p + "CreditM", ColumnOf(*l, Col::Credit), top,
                line == 0 ? "[SUM(<AcctBooks.\"PCR\">,MasterData1)]" : "[TCR]"));
    Cell(gf1, p + "DirM", ColumnOf(*l, Col::Dir), top, "[DRorCR]").HAlign(HAlign::Center);
    // Both lines show the same balance and direction, as the end of the month is also the latest
    // point of the year so far.
    Amount(Cell(gf1, p + "BalM", ColumnOf(*l, Col::Balance), top, "[BAL]"));
  }
  page.AddBand(BandKind::GroupFooter, "GroupFooter2", 0).Group("GroupHeader2");
  // Must follow the same condition as GroupHeader3, since the footer refers to that band by name.
  if (l->project_group)
    page.AddBand(BandKind::GroupFooter, "GroupFooter3", 0).Group("GroupHeader3");

  report::Band& cf =
      page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", l->column_footer_height);
  // Closes the table at the bottom with the same double thickness as its outer sides.
  cf.AddLine("Line1", {0, 0, band_width, 0}).Width(2);
  report::Memo& org = cf.AddMemo("OrgNameM", l->org_box).Font(frame::Hei(15));
  report::Memo& date = cf.AddMemo("DateM", l->date_box)
                           .Align(ObjectAlign::Right)
                           .Font(frame::Hei(15))
                           .HAlign(HAlign::Right)
                           .Text("打印时间：[Date]");
  // Both memos are centred vertically together, so that unit name and print time stay on one line
  // when their boxes match.
  if (l->footer_centred) {
    org.VAlign(VAlign::Center).Clip();
    date.VAlign(VAlign::Center);
  }

  frame::AddPageNumberFooter(page, band_width, frame::Hei(15));
}

}  // namespace threecol
