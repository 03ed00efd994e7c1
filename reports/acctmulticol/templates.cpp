/*
 * Lays out the multi-column ledger and supplies the handlers that compute its running figures
 * while it prints. BuildTemplate creates the bands and registers the handlers under the names the
 * bands refer to. One outer group is printed for each head account and column page: its header
 * loads the opening balances into the variables MTBAL and MT1 to MT12, each detail row adds to
 * them after it has printed, and the footer of each month prints them. StartReport fills the fixed
 * captions by memo name, so a memo renamed in the layout must be renamed there too.
 */
#include "reports/acctmulticol/templates.h"

#include "frame/dialog_util.h"
#include "frame/template_util.h"
#include "platform/data/report_dataset.h"
#include "platform/runtime/sysutils.h"

namespace acctmulticol {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The columns before the analysis columns: month, day, voucher, handler, description,
// project, total, direction; then twelve analysis columns of 22 mm.
enum Col { kMonth, kDay, kVoucher, kHandler, kNote, kProject, kTotal, kDir };
// Each left edge is the previous left plus the previous width, and the last column ends at 116 + 5
// = 121, where the analysis columns begin. A changed width means moving every edge after it,
// kAnalysisLeft included.
constexpr double kLeft[8] = {0, 4, 8, 25, 36, 77, 93, 116};
constexpr double kWidth[8] = {4, 4, 17, 11, 41, 16, 23, 5};
constexpr double kAnalysisLeft = 121, kAnalysisWidth = 22;
constexpr double kRow = 6;

double AnalysisLeft(int n) { return kAnalysisLeft + kAnalysisWidth * (n - 1); }

std::string N(int n) { return std::to_string(n); }

// A framed table cell at (left, top); the table's outer left and right lines are 2
// pixels wide.
report::Memo& Cell(report::Band& band, const std::string& name, double left, double width,
                   double top, const std::string& text = std::string()) {
  report::Memo& m = band.AddMemo(name, {left, top, width, kRow})
                        .Text(text)
                        .Font(frame::Song(11))
                        .VAlign(VAlign::Center)
                        .Frame(report::kAllSides)
                        .Clip();
  if (left == 0) m.Frame(report::kLeftSide, 2);
  // The tolerance keeps the test from depending on exact floating-point sums. Column 12 starts at
  // 121 + 22 * 11 = 363 and ends at 385, the right edge of the table.
  if (left + width >= AnalysisLeft(12) + kAnalysisWidth - 0.001) m.Frame(report::kRightSide, 2);
  return m;
}

report::Memo& ColCell(report::Band& band, const std::string& name, int col, double top,
                      const std::string& text = std::string()) {
  return Cell(band, name, kLeft[col], kWidth[col], top, text);
}

// Hiding zeros is what leaves a cell blank when ShownInColumn yields 0. The same memo is returned
// so that calls can be chained.
report::Memo& Amount(report::Memo& m) {
  return m.HAlign(HAlign::Right).Format("%2.2n").HideZeros();
}

// What line row shows in analysis column n: its amount when its column account lies on
// the header row's column page.
std::string ShownInColumn(int n) {
  return "IIF(<ProjBooksL.\"PAGENO\"> = <ProjBooksH.\"PAGENO\">, <ProjBooksL.\"P" + N(n) +
         "\">, 0)";
}

void AddHeadings(report::Band& ph) {
  auto heading = [&ph](const std::string& name, double x, double y, double w, double h,
                       bool top_row) -> report::Memo& {
    report::Memo& m = ph.AddMemo(name, {x, y, w, h})
                          .Font(frame::Song(11, true))
                          .HAlign(HAlign::Center)
                          .VAlign(VAlign::Center)
                          .Frame(report::kAllSides)
                          .Clip();
    if (top_row) m.Frame(report::kTopSide, 2);
    return m;
  };
  // The heading starts at 14 mm and is 12 mm high, which fills the 26 mm page header band exactly.
  // Split headings share those 12 mm: 8 for the year over 4 for month and day, and 4 for the
  // analysis title over 8 for the account names.
  const double top = 14, full = 12;
  heading("YearH", kLeft[kMonth], top, kWidth[kMonth] + kWidth[kDay], 8, true)
      .Frame(report::kLeftSide, 2);
  heading("MonthH", kLeft[kMonth], top + 8, kWidth[kMonth], 4, false)
      .Frame(report::kLeftSide, 2);
  heading("DayH", kLeft[kDay], top + 8, kWidth[kDay], 4, false);
  heading("VoucherH", kLeft[kVoucher], top, kWidth[kVoucher], full, true);
  heading("HandlerH", kLeft[kHandler], top, kWidth[kHandler], full, true);
  heading("NoteH", kLeft[kNote], top, kWidth[kNote], full, true);
  heading("ProjH", kLeft[kProject], top, kWidth[kProject], full, true);
  heading("TotalH", kLeft[kTotal], top, kWidth[kTotal], full, true);
  // "借/贷" in a 5 mm column: one character to a line.
  heading("DirH", kLeft[kDir], top, kWidth[kDir], full, true).WordWrap().Gap(0);
  heading("AnalysisH", kAnalysisLeft, top, 12 * kAnalysisWidth, 4, true)
      .Frame(report::kRightSide, 2);
  for (int n = 1; n <= kColumnsPerPage; ++n) {
    report::Memo& m = heading("H" + N(n) + "M", AnalysisLeft(n), top + 4, kAnalysisWidth, 8,
                              false)
                          .Text("[ProjBooksH.\"H" + N(n) + "\"]")
                          .WordWrap();
    if (n == kColumnsPerPage) m.Frame(report::kRightSide, 2);
  }
}

// PageNo holds the number of the last page before the current group, so the difference counts
// pages from 1 within the group. The bracketed field stays in the text as an expression for the
// report to evaluate.
std::string PageMemoText(report::Script& s) {
  const int page_no = static_cast<int>(s.Var("PageNo").AsInteger());
  return "序号: " + rt::IntToStr(s.Page() - page_no) + "页-[ProjBooksH.\"PAGENO\"]";
}

void StartReport(report::Script& s) {
  s.Var("PageNo") = 0;
  // The header goes to its first row before any field is read. The line query follows the header,
  // so PERIODNAME below then comes from the lines of the first head account.
  s.Dataset("ProjBooksH").First();
  if (s.Field("ProjBooksH", "ASTATUS").AsString() == "A") s.Memo("StatusM").SetText(kUnpostedMark);
  s.Memo("OrgM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("projNameM").SetText("科目名称：[ProjBooksH.\"ACCTCODEH\"]-[ProjBooksH.\"ACCTNAMEH\"]");
  s.Memo("YearH").SetText("[ProjBooksL.\"AYEAR\"]年");
  s.Memo("MonthH").SetText("月");
  s.Memo("DayH").SetText("日");
  s.Memo("VoucherH").SetText("凭证编号");
  s.Memo("NoteH").SetText("摘     要");
  s.Memo("TotalH").SetText("合计");
  s.Memo("DirH").SetText("借/贷");
  s.Memo("AnalysisH").SetText("借（贷）方金额分析");
  s.Memo("HandlerH").SetText("经办人");
  s.Memo("ProjH").SetText("课题编号");
  s.Memo("DateM").SetText("打印时间：[Date]");
  const std::string period = s.Field("ProjBooksL", "PERIODNAME").AsString();
  // A period such as "01-2015" starts in January and gets the caption for the balance at the start
  // of the year; a later first month gets the one for the start of the period. The choice is made
  // once and holds for the whole report.
  s.Memo("OpenM").SetText(rt::Copy(period, 1, 2) == "01" ? "年初余额" : "期初余额");
  s.Memo("MonthTotalM").SetText("本月合计");
  s.Memo("YearTotalM").SetText("本年累计");
}

void PageHeaderBeforePrint(report::Script& s) { s.Memo("pNoM").SetText(PageMemoText(s)); }

void GroupHeaderBeforePrint(report::Script& s) {
  // With the group starting on page 4, PageNo becomes 3 and the memo shows 1; page 5 then shows 2.
  s.Var("PageNo") = s.Page() - 1;
  s.Memo("pNoM").SetText(PageMemoText(s));
  const double bal1 = s.Field("ProjBooksH", "BAL1").AsFloat();
  // Each column page of an account is a group of its own, so the balances are loaded afresh here.
  // Without this the second column page would add the same lines to the closing balance of the
  // first.
  s.Var("MTBAL") = bal1;
  for (int n = 1; n <= kColumnsPerPage; ++n)
    s.Var("MT" + N(n)) = s.Field("ProjBooksH", "B" + N(n)).AsFloat();
  s.Memo("OpenDirM").SetText(DirectionText(s.Field("ProjBooksH", "ACCTTYPE").AsInteger(), bal1));
}

// Runs after the row has printed, and the month footer comes after its rows, so the footer's
// balances include the last line of the month.
void DetailAfterPrint(report::Script& s) {
  const double pdr = s.Field("ProjBooksL", "PDR").AsFloat();
  const double pcr = s.Field("ProjBooksL", "PCR").AsFloat();
  // On the head account's side (the header's type, the same on all its column pages),
  // whatever the line's column: the balance is the head account's. A filler row adds 0.
  const double sign = s.Field("ProjBooksH", "ACCTTYPE").AsFloat();
  // With a balance of 100, type 1, debit 30 and credit 50, the new balance is 80. ACCTTYPE serves
  // as the factor here and as the case in DirectionText.
  const double mtbal = s.Var("MTBAL").AsFloat() + (pdr - pcr) * sign;
  s.Var("MTBAL") = mtbal;
  s.Var("DRCR") = DirectionText(s.Field("ProjBooksH", "ACCTTYPE").AsInteger(), mtbal);
  // The null test comes first so that a line without a column page is never compared as a number.
  // Such a line has already gone into MTBAL above but adds to none of the column sums.
  const bool on_page =
      !s.Field("ProjBooksL", "PAGENO").IsNull() &&
      s.Field("ProjBooksL", "PAGENO").AsInteger() == s.Field("ProjBooksH", "PAGENO").AsInteger();
  if (!on_page) return;
  for (int n = 1; n <= kColumnsPerPage; ++n)
    s.Var("MT" + N(n)) =
        s.Var("MT" + N(n)).AsFloat() + s.Field("ProjBooksL", "P" + N(n)).AsFloat();
}

// The page header of the next page prints before the next group header does, so PageNo has to be
// moved on here. After a group ending on page 3, page 4 then shows 1 in its page header.
void GroupFooterAfterPrint(report::Script& s) { s.Var("PageNo") = s.Page(); }

// Bound to the band events that have a handler name but no work to do.
void Nothing(report::Script&) {}

}  // namespace

std::string DirectionText(long long acct_type, double balance) {
  // Tested before the type, so a tiny remainder left by floating-point additions counts as
  // balanced. Otherwise the type alone decides, and a negative balance keeps the side of its
  // account.
  if (frame::RoundsToZero(balance)) return "平";
  return acct_type == 1 ? "借" : "贷";
}

// The layout names datasets, not queries. The dialog therefore builds it once in FormCreate and
// points the header and line datasets at the chosen pair before each preview.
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
  rep.OnStartReport("frxReport1OnStartReport");
  rep.Handler("frxReport1OnStartReport", StartReport);
  rep.Handler("PageHeader1OnBeforePrint", PageHeaderBeforePrint);
  rep.Handler("PageHeader1OnAfterPrint", Nothing);
  rep.Handler("GroupHeader1OnBeforePrint", GroupHeaderBeforePrint);
  rep.Handler("DetailData1OnAfterPrint", DetailAfterPrint);
  rep.Handler("GroupFooter1OnBeforePrint", Nothing);
  rep.Handler("GroupFooter1OnAfterPrint", GroupFooterAfterPrint);

  report::Page& page = rep.AddPage("Page1")
                           .Paper(297, 420)
                           .Orient(report::Orientation::Landscape)
                           .Margins(25, 10, 10, 10)
                           .DefaultFont(frame::Song(13));
  const double band_width = page.BandWidth();

  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", 26)
                         .OnBeforePrint("PageHeader1OnBeforePrint")
                         .OnAfterPrint("PageHeader1OnAfterPrint");
  ph.AddMemo("TitleM", {150.5 - 42, 2, 84, 7}).Font(frame::Hei(16)).HAlign(HAlign::Center);
  ph.AddMemo("StatusM", {band_width - 25, 2, 25, 5})
      .Align(ObjectAlign::Right)
      .Font(frame::Song(12))
      .HAlign(HAlign::Right);
  ph.AddMemo("projNameM", {0, 9, 255, 5}).Font(frame::Hei(15)).VAlign(VAlign::Center).Clip();
  ph.AddMemo("pNoM", {band_width - 102, 9, 102, 5})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .VAlign(VAlign::Center);
  AddHeadings(ph);

  // Account "5001" on column page 2 gives "50012". Including the page number makes each column
  // page start a new group, and with it a new sheet and a new set of opening balances.
  const std::string group = "<ProjBooksH.\"ACCTCODEH\">+inttostr(<ProjBooksH.\"PAGENO\">)";
  report::Band& gh1 = page.AddBand(BandKind::GroupHeader, "GroupHeader1", kRow)
                          .Condition(group)
                          .StartNewPage()
                          .OutlineText(group)
                          .OnBeforePrint("GroupHeader1OnBeforePrint");
  // These cells stay empty and are there for their frames, so that the grid runs unbroken through
  // the opening row.
  for (int col : {kMonth, kDay, kVoucher, kHandler, kProject})
    ColCell(gh1, "Open" + N(col) + "M", col, 0);
  ColCell(gh1, "OpenM", kNote, 0).Bold().HAlign(HAlign::Center);
  Amount(ColCell(gh1, "OpenTotalM", kTotal, 0, "[ProjBooksH.\"BAL1\"]"));
  ColCell(gh1, "OpenDirM", kDir, 0).HAlign(HAlign::Center);
  for (int n = 1; n <= kColumnsPerPage; ++n)
    Amount(Cell(gh1, "OpenB" + N(n) + "M", AnalysisLeft(n), kAnalysisWidth, 0,
                "[ProjBooksH.\"B" + N(n) + "\"]"));

  // Has no height and prints nothing itself; it steps through the header rows that drive the outer
  // group and the detail rows.
  page.AddBand(BandKind::MasterData, "MasterData1", 0).Dataset("ProjBooksH");
  // Also without height: it marks where the month changes so that GroupFooter2 can close each
  // month.
  page.AddBand(BandKind::GroupHeader, "GroupHeader2", 0).Condition("ProjBooksL.\"AMONTH\"");

  report::Band& dd = page.AddBand(BandKind::DetailData, "DetailData1", kRow)
                         .Dataset("ProjBooksL")
                         .Master("MasterData1")
                         .OnAfterPrint("DetailData1OnAfterPrint");
  ColCell(dd, "MonthM", kMonth, 0, "[ProjBooksL.\"AMONTH\"]").HAlign(HAlign::Center);
  ColCell(dd, "DayM", kDay, 0, "[ProjBooksL.\"ADAY\"]").HAlign(HAlign::Center);
  ColCell(dd, "VoucherM", kVoucher, 0, "[ProjBooksL.\"VOUCHERNAME\"]").HAlign(HAlign::Center);
  ColCell(dd, "HandlerM", kHandler, 0, "[ProjBooksL.\"NAME\"]").HAlign(HAlign::Center);
  ColCell(dd, "NoteM", kNote, 0, "[ProjBooksL.\"NOTE\"]").HAlign(HAlign::Left);
  ColCell(dd, "ProjM", kProject, 0, "[ProjBooksL.\"PROJNO\"]").HAlign(HAlign::Center);
  Amount(ColCell(dd, "TotalM", kTotal, 0, "[ProjBooksL.\"PDCR\"]"));
  // Left empty on the lines themselves; the direction appears in the opening row and in the month
  // and year rows.
  ColCell(dd, "DirM", kDir, 0);
  for (int n = 1; n <= kColumnsPerPage; ++n)
    Amount(Cell(dd, "P" + N(n) + "M", AnalysisLeft(n), kAnalysisWidth, 0,
                "[" + ShownInColumn(n) + "]"));

  report::Band& gf2 =
      page.AddBand(BandKind::GroupFooter, "GroupFooter2", 2 * kRow).Group("GroupHeader2");
  // The first row sums the month's own lines, and the second prints the running balances, which
  // only GroupHeader1 resets. With an opening balance of 100 and net amounts of 30 in January and
  // 20 in February, February shows 20 and then 150.
  for (int line = 0; line < 2; ++line) {
    const double top = line * kRow;
    const std::string p = line == 0 ? "Month" : "Year";
    for (int col : {kMonth, kDay, kVoucher, kHandler, kProject})
      ColCell(gf2, p + N(col) + "M", col, top);
    // Despite its name this memo carries the caption, which StartReport sets; the amount is in the
    // SumM cell.
    ColCell(gf2, p + "TotalM", kNote, top).Bold().HAlign(HAlign::Center);
    Amount(ColCell(gf2, p + "SumM", kTotal, top,
                   line == 0 ? "[SUM(<ProjBooksL.\"PDCR\">,DetailData1)]" : "[MTBAL]"));
    ColCell(gf2, p + "DirM", kDir, top, "[DRCR]").HAlign(HAlign::Center);
    for (int n = 1; n <= kColumnsPerPage; ++n)
      Amount(Cell(gf2, p + "P" + N(n) + "M", AnalysisLeft(n), kAnalysisWidth, top,
                  line == 0 ? "[SUM(" + ShownInColumn(n) + ",DetailData1)]"
                            : "[MT" + N(n) + "]"));
  }

  // Has no height and exists for its after-print event, which sets PageNo for the next group.
  page.AddBand(BandKind::GroupFooter, "GroupFooter1", 0)
      .Group("GroupHeader1")
      .OnBeforePrint("GroupFooter1OnBeforePrint")
      .OnAfterPrint("GroupFooter1OnAfterPrint");

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", kRow);
  cf.AddLine("Line1", {0, 0, band_width, 0}).Width(2);
  cf.AddMemo("OrgM", {0, 0.5, 86, 5.5}).Font(frame::Hei(15));
  cf.AddMemo("DateM", {band_width - 45, 0.5, 45, 5.5})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");

  page.AddBand(BandKind::PageFooter, "PageFooter1", 3.5).AddMemo("PageFooterM", {0, 0, 50, 3.5});
}

}  // namespace acctmulticol
