/*
 * Builds the ledger template in code and supplies the handlers that run while it prints.
 * BuildTemplate lays out the bands, declares the report variables and ties handlers to bands by
 * name. During a run StartReport fills the fixed texts, GroupHeaderBeforePrint loads the openings
 * into MTBAL and MT1 to MT12, DetailAfterPrint adds the lines to them, and the month footer prints
 * them as running balances. PageNo holds the number of sheets before the current group, so the
 * page label counts from 1 in each group.
 */
#include "reports/projmulticol/templates.h"

#include "frame/dialog_util.h"
#include "frame/template_util.h"
#include "platform/data/report_dataset.h"
#include "platform/runtime/sysutils.h"

namespace projmulticol {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The layout is given in units of 1/96 inch; the builder takes millimetres.
constexpr double U(double units) { return units * 25.4 / 96.0; }

// The columns before the analysis columns, in units.
enum Col { kMonth, kDay, kVoucher, kNote, kTotal, kDir };
// Each left edge is the previous edge plus its width, such as 37.80 + 71.81 = 109.61, and the last
// column ends where the analysis columns start, give or take rounding. A changed width moves all
// edges after it.
constexpr double kLeft[6] = {0, 18.90, 37.80, 109.61, 328.82, 434.65};
constexpr double kWidth[6] = {18.90, 18.90, 71.81, 219.21, 105.83, 22.68};
constexpr double kAnalysisLeft = 457.32, kAnalysisWidth = 83.15;
constexpr double kRow = 22.68;

double AnalysisLeft(int n) { return kAnalysisLeft + kAnalysisWidth * (n - 1); }

std::string N(int n) { return std::to_string(n); }

// A framed grid cell at (left, top) in units; the grid's outer left edge and the right
// edge of analysis column 12 are 2 wide.
report::Memo& Cell(report::Band& band, const std::string& name, double left, double width,
                   double top, double height, const std::string& text = std::string()) {
  report::Memo& m = band.AddMemo(name, {U(left), U(top), U(width), U(height)})
                        .Text(text)
                        .Font(frame::Song(11))
                        .VAlign(VAlign::Center)
                        .Frame(report::kAllSides)
                        .Clip();
  if (left == 0) m.Frame(report::kLeftSide, 2);
  // The 0.01 absorbs floating-point differences: AnalysisH reaches the right edge as 457.32 + 12 *
  // 83.15, column 12 by way of its own left edge.
  if (left + width >= AnalysisLeft(12) + kAnalysisWidth - 0.01) m.Frame(report::kRightSide, 2);
  return m;
}

report::Memo& RowCell(report::Band& band, const std::string& name, int col, double top,
                      const std::string& text = std::string()) {
  return Cell(band, name, kLeft[col], kWidth[col], top, kRow, text);
}

report::Memo& Amount(report::Memo& m) {
  return m.HAlign(HAlign::Right).Format("%2.2n").HideZeros();
}

// What a line shows in analysis column n: its amount when its account lies on the
// header row's column page.
std::string ShownInColumn(int n) {
  // The project's lines print again on each of its column pages, so an amount must show only on
  // its own. An account ranked 15 sits on page 2, column 3; on page 1 its line yields 0, which
  // Amount leaves blank.
  return "IIF(<ProjBooksL.\"PAGENO\">=<ProjBooksH.\"PAGENO\">,<ProjBooksL.\"P" + N(n) + "\">,0)";
}

void AddHeadings(report::Band& ph) {
  auto heading = [&ph](const std::string& name, double x, double y, double w, double h,
                       bool top_row) -> report::Memo& {
    report::Memo& m = Cell(ph, name, x, w, y, h).Font(frame::Song(11, true)).HAlign(HAlign::Center);
    if (top_row) m.Frame(report::kTopSide, 2);
    return m;
  };
  heading("YearH", kLeft[kMonth], 60.47, kWidth[kMonth] + kWidth[kDay], 41.57, true)
      .VAlign(VAlign::Bottom);
  heading("MonthH", kLeft[kMonth], 102.05, kWidth[kMonth], 49.13, false);
  heading("DayH", kLeft[kDay], 102.05, kWidth[kDay], 49.13, false);
  // The height of both heading rows together, 90.71; the analysis title and the column headings
  // below it fill the same height as 15.12 + 75.59.
  const double full = 151.18 - 60.47;
  heading("VoucherH", kLeft[kVoucher], 60.47, kWidth[kVoucher], full, true);
  heading("NoteH", kLeft[kNote], 60.47, kWidth[kNote], full, true);
  heading("TotalH", kLeft[kTotal], 60.47, kWidth[kTotal], full, true);
  heading("DirH", kLeft[kDir], 60.47, kWidth[kDir], full, true).WordWrap().Gap(0);
  heading("AnalysisH", kAnalysisLeft, 60.47, 12 * kAnalysisWidth, 15.12, true);
  for (int n = 1; n <= kColumnsPerPage; ++n)
    heading("H" + N(n) + "M", AnalysisLeft(n), 75.59, kAnalysisWidth, 75.59, false)
        .Text("[ProjBooksH.\"H" + N(n) + "\"]")
        .HAlign(HAlign::Left)
        .WordWrap();
}

std::string PageMemoText(report::Script& s) {
  const int page_no = static_cast<int>(s.Var("PageNo").AsInteger());
  // For a group that starts on sheet 5, PageNo is 4, so sheets 5 and 6 are labelled 1 and 2; the
  // column page follows the dash.
  return "序号: " + rt::IntToStr(s.Page() - page_no) + "页-[ProjBooksH.\"PAGENO\"]";
}

// Memos are found by name, so a name changed in BuildTemplate or AddHeadings has to change here
// too.
void StartReport(report::Script& s) {
  s.Var("PageNo") = 0;
  // The first header row decides the unposted mark for the whole report.
  s.Dataset("ProjBooksH").First();
  if (s.Field("ProjBooksH", "ASTATUS").AsString() == "A") s.Memo("StatusM").SetText(kUnpostedMark);
  s.Memo("OrgM").SetText("Norvale——[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(TitleFor(s.Field("BookSetsF", "COA_NAME").AsString()));
  s.Memo("projNameM").SetText("课题名称：[ProjBooksL.\"PROJCODE\"]-[ProjBooksH.\"PROJNAME\"]");
  s.Memo("YearH").SetText("[ProjBooksL.\"AYEAR\"]年");
  s.Memo("MonthH").SetText("月");
  s.Memo("DayH").SetText("日");
  s.Memo("VoucherH").SetText("凭证编号");
  s.Memo("NoteH").SetText("摘     要");
  s.Memo("DirH").SetText("借/贷");
  s.Memo("TotalH").SetText("合计");
  s.Memo("AnalysisH").SetText("借（贷）方金额分析");
  const std::string period = s.Field("ProjBooksL", "PERIODNAME").AsString();
  // Copy counts from 1, so "01-2015" yields "01" and the opening is labelled as that of the year;
  // "03-2015" gets the label for a later period.
  s.Memo("Memo59").SetText(rt::Copy(period, 1, 2) == "01" ? "年初余额" : "期初余额");
  s.Memo("MonthTotalM").SetText("本月合计");
  s.Memo("YearTotalM").SetText("本年累计");
  s.Memo("DateM").SetText("打印时间：[Date]");
}

void PageHeaderBeforePrint(report::Script& s) { s.Memo("Memo3").SetText(PageMemoText(s)); }

void GroupHeaderBeforePrint(report::Script& s) {
  // PageNo has to change before the label is rebuilt, because PageMemoText subtracts it.
  s.Var("PageNo") = s.Page() - 1;
  s.Memo("Memo3").SetText(PageMemoText(s));
  // An empty BAL1 (no balance row) counts as 0: blank total, "平", running from 0.
  const double bal1 = s.Field("ProjBooksH", "BAL1").AsFloat();
  s.Var("MTBAL") = bal1;
  s.Memo("Memo63").SetText(DirectionText(s.Field("ProjBooksH", "ACCTTYPE").AsInteger(), bal1));
  // The column balances restart from this page's openings, since the group runs through the
  // project's lines from the beginning.
  for (int n = 1; n <= kColumnsPerPage; ++n)
    s.Var("MT" + N(n)) = s.Field("ProjBooksH", "B" + N(n)).AsFloat();
}

void DetailAfterPrint(report::Script& s) {
  const double pdr = s.Field("ProjBooksL", "PDR").AsFloat();
  const double pcr = s.Field("ProjBooksL", "PCR").AsFloat();
  const bool debit = s.Field("ProjBooksL", "ACCTTYPE").AsInteger() == 1;
  // The line's own account type sets the sign: a credit of 200 adds 200 on a credit-normal account
  // and takes 200 off on a debit-normal one. The total takes in lines of other column pages too,
  // unlike MT1 to MT12 below.
  const double mtbal = s.Var("MTBAL").AsFloat() + (debit ? pdr - pcr : pcr - pdr);
  s.Var("MTBAL") = mtbal;
  // A line with a null page belongs to no column page and leaves the column balances as they were.
  const bool on_page =
      !s.Field("ProjBooksL", "PAGENO").IsNull() &&
      s.Field("ProjBooksL", "PAGENO").AsInteger() == s.Field("ProjBooksH", "PAGENO").AsInteger();
  if (on_page)
    for (int n = 1; n <= kColumnsPerPage; ++n)
      s.Var("MT" + N(n)) =
          s.Var("MT" + N(n)).AsFloat() + s.Field("ProjBooksL", "P" + N(n)).AsFloat();
  // Set after each line, so the month footer finds the direction of the balance at the month's
  // end.
  s.Var("DRCR") = DirectionText(s.Field("ProjBooksH", "ACCTTYPE").AsInteger(), mtbal);
}

void GroupFooterAfterPrint(report::Script& s) {
  // A group ending on sheet 6 stores 6, so sheet 7 already counts as 1 before the next group
  // header sets the same value.
  s.Var("PageNo") = s.Page();
  s.Memo("Memo3").SetText(PageMemoText(s));
}

}  // namespace

std::string DirectionText(long long acct_type, double balance) {
  // Zero is tested first, on the rounded balance. After that only the account type counts: with
  // type 1, both 50 and -50 give "借", and the minus shows in the amount alone.
  if (frame::RoundsToZero(balance)) return "平";
  return acct_type == 1 ? "借" : "贷";
}

std::string TitleFor(const std::string& coa_name) {
  return coa_name.find("JJ") != std::string::npos ? kTitleJJ : kTitle;
}

void BuildTemplate(report::Report& rep, const Edition& e, data::ReportDataset& header,
                   data::ReportDataset& lines, data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(kTitle);
  rep.TwoPass(e.two_pass);
  rep.AddDataset(header);
  rep.AddDataset(lines);
  rep.AddDataset(book_sets);
  rep.Variable("MTBAL", 0.0);
  for (int n = 1; n <= kColumnsPerPage; ++n) rep.Variable("MT" + N(n), 0.0);
  rep.Variable("DRCR", std::string());
  rep.Variable("PageNo", 0);
  // Handlers are matched by these strings, so the name given to a band below must equal the one
  // registered here.
  rep.OnStartReport("frxReport1OnStartReport");
  rep.Handler("frxReport1OnStartReport", StartReport);
  rep.Handler("PageHeader1OnBeforePrint", PageHeaderBeforePrint);
  rep.Handler("GroupHeader1OnBeforePrint", GroupHeaderBeforePrint);
  rep.Handler("DetailData1OnAfterPrint", DetailAfterPrint);
  rep.Handler("GroupFooter1OnAfterPrint", GroupFooterAfterPrint);

  report::Page& page = rep.AddPage("Page1")
                           .Paper(297, 420)
                           .Orient(report::Orientation::Landscape)
                           .Margins(25, 10, 10, 10)
                           .DefaultFont(frame::Song(13));

  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", U(151.18))
                         .OnBeforePrint("PageHeader1OnBeforePrint");
  ph.AddMemo("TitleM", {U(568.82), 0, U(317.48), U(22.68)}).Font(frame::Hei(20)).HAlign(HAlign::Center);
  ph.AddMemo("projNameM", {0, U(37.80), U(967.56), U(18.90)}).Font(frame::Hei(15)).Clip();
  ph.AddMemo("Memo3", {U(1266.14), U(37.80), U(185.20), U(18.90)})
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right);
  ph.AddMemo("StatusM", {U(1360.63), 0, U(94.49), U(18.90)}).Font(frame::Song(12)).HAlign(HAlign::Right);
  AddHeadings(ph);

  // Joining project and column page makes each column page a group of its own: a project with 15
  // accounts gets two groups, each from a new sheet.
  const std::string group = "<ProjBooksH.\"PROJCODE\">+inttostr(<ProjBooksH.\"PAGENO\">)";
  report::Band& gh1 = page.AddBand(BandKind::GroupHeader, "GroupHeader1", U(kRow))
                          .Condition(group)
                          .StartNewPage()
                          .OutlineText(group)
                          .OnBeforePrint("GroupHeader1OnBeforePrint");
  for (int col : {kMonth, kDay, kVoucher}) RowCell(gh1, "Open" + N(col) + "M", col, 0);
  RowCell(gh1, "Memo59", kNote, 0).Bold().HAlign(HAlign::Center);
  Amount(RowCell(gh1, "OpenTotalM", kTotal, 0, "[ProjBooksH.\"BAL1\"]"));
  RowCell(gh1, "Memo63", kDir, 0).HAlign(HAlign::Center);
  for (int n = 1; n <= kColumnsPerPage; ++n)
    Amount(Cell(gh1, "OpenB" + N(n) + "M", AnalysisLeft(n), kAnalysisWidth, 0, kRow,
                "[ProjBooksH.\"B" + N(n) + "\"]"));

  // This band and GroupHeader2 have no height: the first steps through the header rows that the
  // lines hang on, the second only marks the change of month.
  page.AddBand(BandKind::MasterData, "MasterData1", 0).Dataset("ProjBooksH");
  page.AddBand(BandKind::GroupHeader, "GroupHeader2", 0).Condition("ProjBooksL.\"AMONTH\"");

  report::Band& dd = page.AddBand(BandKind::DetailData, "DetailData1", U(kRow))
                         .Dataset("ProjBooksL")
                         .Master("MasterData1")
                         .OnAfterPrint("DetailData1OnAfterPrint");
  RowCell(dd, "MonthM", kMonth, 0, "[ProjBooksL.\"AMONTH\"]").HAlign(HAlign::Center);
  RowCell(dd, "DayM", kDay, 0, "[ProjBooksL.\"ADAY\"]").HAlign(HAlign::Center);
  RowCell(dd, "VoucherM", kVoucher, 0, "[ProjBooksL.\"VOUCHERNAME\"]").HAlign(HAlign::Center);
  RowCell(dd, "NoteM", kNote, 0, "[ProjBooksL.\"NOTE\"]").HAlign(HAlign::Left);
  Amount(RowCell(dd, "TotalM", kTotal, 0, "[ProjBooksL.\"PDCR\"]"));
  RowCell(dd, "DirM", kDir, 0);
  for (int n = 1; n <= kColumnsPerPage; ++n)
    Amount(Cell(dd, "P" + N(n) + "M", AnalysisLeft(n), kAnalysisWidth, 0, kRow,
                "[" + ShownInColumn(n) + "]"));

  report::Band& gf2 =
      page.AddBand(BandKind::GroupFooter, "GroupFooter2", U(45.35)).Group("GroupHeader2");
  // The first row sums the month's lines, the second prints the running variables. With an opening
  // of 100, 30 in January and 20 in February, February's total column shows 20 and then 150. Both
  // rows print DRCR, the direction of the running balance.
  for (int line = 0; line < 2; ++line) {
    const double top = line * kRow;
    const std::string p = line == 0 ? "Month" : "Year";
    for (int col : {kMonth, kDay, kVoucher}) RowCell(gf2, p + N(col) + "M", col, top);
    RowCell(gf2, p + "TotalM", kNote, top).Bold().HAlign(HAlign::Center);
    Amount(RowCell(gf2, p + "SumM", kTotal, top,
                   line == 0 ? "[SUM(<ProjBooksL.\"PDCR\">,DetailData1)]" : "[MTBAL]"));
    RowCell(gf2, p + "DirM", kDir, top, "[DRCR]").HAlign(HAlign::Center);
    for (int n = 1; n <= kColumnsPerPage; ++n)
      Amount(Cell(gf2, p + "P" + N(n) + "M", AnalysisLeft(n), kAnalysisWidth, top, kRow,
                  line == 0 ? "[SUM(" + ShownInColumn(n) + ",DetailData1)]"
                            : "[MT" + N(n) + "]"));
  }

  // Has no height and exists for its handler, which moves PageNo on when the group ends.
  page.AddBand(BandKind::GroupFooter, "GroupFooter1", 0)
      .Group("GroupHeader1")
      .OnAfterPrint("GroupFooter1OnAfterPrint");

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", U(41.57));
  // The rule spans the whole grid: 457.32 + 12 * 83.15 = 1455.12.
  cf.AddLine("Line1", {0, 0, U(1455.12), 0}).Width(2);
  cf.AddMemo("OrgM", {U(1.89), U(7.56), U(521.58), U(22.68)}).Font(frame::Hei(15));
  cf.AddMemo("DateM", {U(1285.04), U(7.56), U(170.08), U(22.68)})
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");
}

}  // namespace projmulticol
