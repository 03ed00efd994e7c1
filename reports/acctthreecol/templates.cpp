/*
 * Lays out the ledger report as bands and supplies the handlers that fill it while it runs.
 * BuildTemplate creates the memos, variables and two nested groups, account outside and period
 * inside. StartReport then sets the captions, AccountHeader restarts the running totals for an
 * account, and DetailLine adds a row to them, so the footers can print TDR, TCR, BAL and DRorCR.
 * Layout and handlers meet through name strings, so a memo, variable or handler renamed in one
 * place must be renamed in the other.
 */
#include "reports/acctthreecol/templates.h"

#include "frame/dialog_util.h"
#include "frame/template_util.h"
#include "platform/data/report_dataset.h"
#include "platform/runtime/sysutils.h"

namespace acctthreecol {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The ten columns of the ledger table: month, day, voucher, handler, summary, project,
// debit, credit, direction, balance.
enum Col { kMonth, kDay, kVoucher, kHandler, kNote, kProject, kDebit, kCredit, kDir, kBalance };
// Each left edge after the first is the previous one plus its width, so a changed width shifts the
// edges after it. The last column ends at 228 + 29 = 257, the 297 of the landscape page less side
// margins of 30 and 10.
constexpr double kLeft[10] = {0, 7, 14, 36, 58, 136, 158, 187, 216, 228};
constexpr double kWidth[10] = {7, 7, 22, 22, 78, 22, 29, 29, 12, 29};
constexpr double kRow = 6;

// A framed table cell; the table's outer left and right lines are drawn twice as thick.
report::Memo& Cell(report::Band& band, const std::string& name, int col, double top,
                   const std::string& text = std::string()) {
  report::Memo& m = band.AddMemo(name, {kLeft[col], top, kWidth[col], kRow})
                        .Text(text)
                        .Font(frame::Song())
                        .VAlign(VAlign::Center)
                        .Frame(report::kAllSides)
                        .Clip();
  if (col == kMonth) m.Frame(report::kLeftSide, 2);
  if (col == kBalance) m.Frame(report::kRightSide, 2);
  return m;
}

report::Memo& Amount(report::Memo& m) { return m.HAlign(HAlign::Right).Format("%2.2n"); }

// Builds a heading block 10 high, starting at top. YearH covers the month and day columns, 7 + 7 =
// 14 wide, in the upper half with MonthH and DayH below it; the other headings take the full
// height. With top 15 the block ends at 25, the height of PageHeader1.
void AddHeadings(report::Band& ph, double top) {
  auto heading = [&ph](const char* name, double x, double y, double w, double h, bool top_row)
      -> report::Memo& {
    report::Memo& m = ph.AddMemo(name, {x, y, w, h})
                          .Font(frame::Song(12, true))
                          .HAlign(HAlign::Center)
                          .VAlign(VAlign::Center)
                          .Frame(report::kAllSides);
    if (top_row) m.Frame(report::kTopSide, 2);
    return m;
  };
  const double h = 10, half = 5;
  heading("YearH", kLeft[kMonth], top, kWidth[kMonth] + kWidth[kDay], half, true)
      .Frame(report::kLeftSide, 2);
  heading("MonthH", kLeft[kMonth], top + half, kWidth[kMonth], half, false)
      .Frame(report::kLeftSide, 2);
  heading("DayH", kLeft[kDay], top + half, kWidth[kDay], half, false);
  heading("VoucherH", kLeft[kVoucher], top, kWidth[kVoucher], h, true);
  heading("HandlerH", kLeft[kHandler], top, kWidth[kHandler], h, true);
  heading("NoteH", kLeft[kNote], top, kWidth[kNote], h, true);
  heading("ProjH", kLeft[kProject], top, kWidth[kProject], h, true);
  heading("DebitH", kLeft[kDebit], top, kWidth[kDebit], h, true);
  heading("CreditH", kLeft[kCredit], top, kWidth[kCredit], h, true);
  heading("DirH", kLeft[kDir], top, kWidth[kDir], h, true);
  heading("BalanceH", kLeft[kBalance], top, kWidth[kBalance], h, true)
      .Frame(report::kRightSide, 2);
}

void StartReport(report::Script& s, const Edition& e) {
  report::RowSource& rows = s.Dataset("AcctBooks");
  // The status mark below is decided by the row that is current here, so the rows are put at the
  // first one before ASTATUS is read.
  rows.First();
  if (s.Field("AcctBooks", "ASTATUS").AsString() == "A") s.Memo("StatusM").SetText(kUnpostedMark);
  s.Memo("OrgNameM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("AcctM").SetText("科目名称：([AcctBooks.\"CODE\"]) [AcctBooks.\"CODENAME\"]");
  s.Memo("YearH").SetText("[AcctBooks.\"AYEAR\"]年");
  s.Memo("MonthH").SetText("月");
  s.Memo("DayH").SetText("日");
  s.Memo("VoucherH").SetText("凭证编号");
  const bool jj = rt::Pos("JJ", s.Field("BookSetsF", "COA_NAME").AsString()) > 0;
  s.Memo("ProjH").SetText(jj ? "项目编号" : "课题编号");
  s.Memo("HandlerH").SetText("经办人");
  s.Memo("NoteH").SetText("摘     要");
  s.Memo("DebitH").SetText("借方金额");
  s.Memo("CreditH").SetText("贷方金额");
  s.Memo("DirH").SetText("借/贷");
  s.Memo("BalanceH").SetText("余额");
  s.Memo("DateM").SetText("打印时间：[Date]");
  // MonthTotalM and YearTotalM are not spelled out in BuildTemplate: its footer loop forms them
  // from "Month" or "Year" plus "TotalM".
  s.Memo("MonthTotalM").SetText("本月合计");
  s.Memo("YearTotalM").SetText("本年累计");
  s.Memo("PageNoM").SetText(e.page_no_text);
}

void AccountHeader(report::Script& s) {
  // The row current at the header is the account's first, so a start in month "01" labels the line
  // as the year's opening balance and a later start as the period's.
  const std::string month = s.Field("AcctBooks", "AMONTH").AsString();
  s.Memo("OpenM").SetText(month == "01" ? "年初余额" : "期初余额");
  s.Var("DRorCR") = DirectionText(s.Field("AcctBooks", "ACCTTYPE").AsString(),
                                  s.Field("AcctBooks", "BA1").AsFloat());
  // The totals start from BDR1 and BCR1 rather than zero; without this reset an account would
  // carry on the totals of the one before it.
  s.Var("TDR") = s.Field("AcctBooks", "BDR1").AsFloat();
  s.Var("TCR") = s.Field("AcctBooks", "BCR1").AsFloat();
  s.Var("BAL") = 0.0;
}

// Adds the row's PDR and PCR to the running totals, then derives the balance from BA0 and the
// totals instead of from the last balance. For side 借 with BA0 100, TDR 50, TCR 20 and a row with
// PDR 30, TDR becomes 80 and BAL 100 + 80 - 20 = 160; for another side the same figures give 100 +
// 20 - 80 = 40.
void DetailLine(report::Script& s) {
  const double tdr = s.Var("TDR").AsFloat() + s.Field("AcctBooks", "PDR").AsFloat();
  const double tcr = s.Var("TCR").AsFloat() + s.Field("AcctBooks", "PCR").AsFloat();
  s.Var("TDR") = tdr;
  s.Var("TCR") = tcr;
  const std::string side = s.Field("AcctBooks", "ACCTTYPE").AsString();
  const double bal =
      s.Field("AcctBooks", "BA0").AsFloat() + (side == "借" ? tdr - tcr : tcr - tdr);
  s.Var("BAL") = bal;
  s.Var("DRorCR") = DirectionText(side, bal);
}

}  // namespace

std::string DirectionText(const std::string& acct_side, double balance) {
  return frame::DirectionBySide(acct_side, balance);
}

void BuildTemplate(report::Report& rep, const Edition& e, data::ReportDataset& acct_books,
                   data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(kTitle);
  rep.AddDataset(acct_books);
  rep.AddDataset(book_sets);
  rep.Variable("TDR", 0.0);
  rep.Variable("TCR", 0.0);
  rep.Variable("BAL", 0.0);
  rep.Variable("DRorCR", std::string());
  rep.OnStartReport("frxReport1OnStartReport");
  // The handler keeps a pointer to the edition, not a copy, so the edition must outlive the
  // handlers held by rep.
  const Edition* edition = &e;
  rep.Handler("frxReport1OnStartReport",
              [edition](report::Script& s) { StartReport(s, *edition); });
  rep.Handler("GroupHeader2OnBeforePrint", AccountHeader);
  rep.Handler("MasterData1OnAfterPrint", DetailLine);

  report::Page& page = rep.AddPage("Page1")
                           .Paper(210, 297)
                           .Orient(report::Orientation::Landscape)
                           .Margins(30, 10, 10, 10)
                           .DefaultFont(frame::Song(13));
  const double band_width = page.BandWidth();

  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", 25);
  ph.AddMemo("TitleM", {86.5, 0, 84, 8}).Font(frame::Hei(20)).HAlign(HAlign::Center);
  ph.AddMemo("StatusM", {band_width - 25, 0, 25, 5})
      .Align(ObjectAlign::Right)
      .Font(frame::Song())
      .HAlign(HAlign::Right);
  ph.AddMemo("AcctM", {0, 9, band_width, 6}).Font(frame::Hei(15)).VAlign(VAlign::Center).Clip();
  AddHeadings(ph, 15);

  page.AddBand(BandKind::GroupHeader, "GroupHeader2", kRow)
      .Condition("AcctBooks.\"CODE\"")
      .StartNewPage()
      .OutlineText("AcctBooks.\"CODE\" + '-' + AcctBooks.\"CODENAME\"")
      .OnBeforePrint("GroupHeader2OnBeforePrint");
  report::Band& gh2 = *rep.FindBand("GroupHeader2");
  // These cells carry no text and exist for their frames, so the grid has no gaps. The column
  // number makes the name distinct: kMonth gives "Open0", kDebit "Open6".
  for (int col : {kMonth, kDay, kVoucher, kHandler, kProject, kDebit, kCredit})
    Cell(gh2, "Open" + std::to_string(col), col, 0);
  Cell(gh2, "OpenM", kNote, 0).Bold().HAlign(HAlign::Center);
  Cell(gh2, "OpenDirM", kDir, 0, "[DRorCR]").HAlign(HAlign::Center);
  Amount(Cell(gh2, "OpenBalM", kBalance, 0, "[AcctBooks.\"BA1\"]"));

  // Height 0 prints nothing; the band is there to break the rows by PERIODNAME, which gives
  // GroupFooter1 a group to close.
  page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0).Condition("AcctBooks.\"PERIODNAME\"");

  report::Band& md = page.AddBand(BandKind::MasterData, "MasterData1", kRow)
                         .Dataset("AcctBooks")
                         .OnBeforePrint("MasterData1OnAfterPrint");
  Cell(md, "MonthM", kMonth, 0, "[AcctBooks.\"AMONTH\"]").HAlign(HAlign::Center);
  Cell(md, "DayM", kDay, 0, "[AcctBooks.\"ADAY\"]").HAlign(HAlign::Center);
  Cell(md, "VoucherM", kVoucher, 0, "[AcctBooks.\"VOUCHERNAME\"]").HAlign(HAlign::Center);
  Cell(md, "HandlerM", kHandler, 0, "[AcctBooks.\"NAME\"]");
  Cell(md, "NoteM", kNote, 0, "[AcctBooks.\"NOTE\"]");
  Cell(md, "ProjM", kProject, 0, "[AcctBooks.\"PROJNO\"]").HAlign(HAlign::Center);
  Amount(Cell(md, "DebitM", kDebit, 0, "[AcctBooks.\"PDR\"]")).HideZeros();
  Amount(Cell(md, "CreditM", kCredit, 0, "[AcctBooks.\"PCR\"]")).HideZeros();
  Cell(md, "DirM", kDir, 0);
  Cell(md, "StatusCellM", kBalance, 0, "[AcctBooks.\"STATUS\"]").HAlign(HAlign::Right);

  report::Band& gf1 = page.AddBand(BandKind::GroupFooter, "GroupFooter1", 2 * kRow)
                          .Group("GroupHeader1");
  for (int line = 0; line < 2; ++line) {
    const double top = line * kRow;
    const std::string p = line == 0 ? "Month" : "Year";
    for (int col : {kMonth, kDay, kVoucher, kHandler, kProject})
      Cell(gf1, p + std::to_string(col), col, top);
    Cell(gf1, p + "TotalM", kNote, top).Bold().HAlign(HAlign::Center);
    Amount(Cell(gf1, p + "DebitM", kDebit, top,
                line == 0 ? "[SUM(<AcctBooks.\"PDR\">,MasterData1)]" : "[TDR]"));
    Amount(Cell(gf1, p + "CreditM", kCredit, top,
                line == 0 ? "[SUM(<AcctBooks.\"PCR\">,MasterData1)]" : "[TCR]"));
    Cell(gf1, p + "DirM", kDir, top, "[DRorCR]").HAlign(HAlign::Center);
    Amount(Cell(gf1, p + "BalM", kBalance, top, "[BAL]"));
  }
  page.AddBand(BandKind::GroupFooter, "GroupFooter2", 0).Group("GroupHeader2");

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", 7);
  cf.AddLine("Line1", {0, 0, band_width, 0}).Width(2);
  cf.AddMemo("OrgNameM", {0, 1.5, 138, 5.5}).Font(frame::Hei(15));
  cf.AddMemo("DateM", {band_width - 45, 1.5, 45, 5.5})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");

  report::Band& pf = page.AddBand(BandKind::PageFooter, "PageFooter1", 6);
  // No text is set here; StartReport puts in the edition's page_no_text.
  pf.AddMemo("PageNoM", {(band_width - 92) / 2, 0, 92, 6})
      .Align(ObjectAlign::Center)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Center);
}

}  // namespace acctthreecol
