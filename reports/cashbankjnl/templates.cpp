/*
 * Lays out the cash or bank journal in code and fills in its wording when a report run starts.
 * BuildTemplate adds the bands and named memos and registers the handlers; StartReport later looks
 * those memos up by name, so a memo renamed in one place has to be renamed in the other. Accounts,
 * periods and dates are nested groups over the AcctBooks rows, and TotalRow draws the total rows
 * in their footers. The opening and running balances come from the threecol helpers, reached
 * through the handlers and through the variables that the cell expressions name.
 */
#include "reports/cashbankjnl/templates.h"

#include "frame/template_util.h"
#include "platform/data/report_dataset.h"
#include "platform/runtime/sysutils.h"
#include "reports/cashbankjnl/datamodule.h"
#include "reports/threecolcommon/threecol_template.h"

namespace cashbankjnl {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The ten columns of the journal table: month, day, cheque, voucher, handler,
// description, debit, credit, direction, balance (257 mm in all).
enum Col { kMonth, kDay, kCheque, kVoucher, kHandler, kNote, kDebit, kCredit, kDir, kBalance };
// Each left edge is the previous edge plus the previous width, so a changed width moves every
// later edge: the debit column starts at 75 + 83 = 158. The last column ends at 228 + 29 = 257,
// which is the 297 mm landscape page less its 30 and 10 mm margins.
constexpr double kLeft[10] = {0, 7, 14, 31, 53, 75, 158, 187, 216, 228};
constexpr double kWidth[10] = {7, 7, 17, 22, 22, 83, 29, 29, 12, 29};
constexpr double kRow = 6;
// The headings take up 15 to 25 mm of the page header, whose height of 25 is written out in
// BuildTemplate. Change them together, or the headings no longer meet the first table row. Above
// them, AcctNameM ends at 9 + 6 = 15.
constexpr double kHeadTop = 15, kHead = 10;

report::Font CellFont() { return report::FontPt("宋体", 9); }

// A table cell: 宋体 9 pt, framed on all four sides, one line.
report::Memo& Cell(report::Band& band, const std::string& name, int col, double top,
                   const std::string& text = std::string()) {
  return band.AddMemo(name, {kLeft[col], top, kWidth[col], kRow})
      .Text(text)
      .Font(CellFont())
      .VAlign(VAlign::Center)
      .Frame(report::kAllSides)
      .Clip();
}

// Leaves zeros visible. The journal lines add HideZeros themselves, so an unused debit or credit
// is blank there while a zero total still prints.
report::Memo& Amount(report::Memo& m) { return m.HAlign(HAlign::Right).Format("%2.2n"); }
report::Memo& Centred(report::Memo& m) { return m.HAlign(HAlign::Center); }

void AddHeadings(report::Band& ph) {
  auto heading = [&ph](const char* name, double x, double y, double w, double h)
      -> report::Memo& {
    return ph.AddMemo(name, {x, y, w, h})
        .Font(CellFont())
        .HAlign(HAlign::Center)
        .VAlign(VAlign::Center)
        .Frame(report::kAllSides);
  };
  const double half = kHead / 2;
  // YearM spans the month and day columns, 7 + 7 = 14 mm, in the upper half of the heading; MonthM
  // and DayM sit below it from 15 + 5 = 20 mm.
  heading("YearM", kLeft[kMonth], kHeadTop, kWidth[kMonth] + kWidth[kDay], half);
  heading("MonthM", kLeft[kMonth], kHeadTop + half, kWidth[kMonth], half);
  heading("DayM", kLeft[kDay], kHeadTop + half, kWidth[kDay], half);
  heading("CheckNoM", kLeft[kCheque], kHeadTop, kWidth[kCheque], kHead);
  heading("noM", kLeft[kVoucher], kHeadTop, kWidth[kVoucher], kHead);
  heading("NameM", kLeft[kHandler], kHeadTop, kWidth[kHandler], kHead);
  heading("ExpM", kLeft[kNote], kHeadTop, kWidth[kNote], kHead);
  heading("drM", kLeft[kDebit], kHeadTop, kWidth[kDebit], kHead);
  heading("crM", kLeft[kCredit], kHeadTop, kWidth[kCredit], kHead);
  heading("drcrM", kLeft[kDir], kHeadTop, kWidth[kDir], kHead);
  heading("balM", kLeft[kBalance], kHeadTop, kWidth[kBalance], kHead);
}

void StartReport(report::Script& s, const Edition& e) {
  report::RowSource& rows = s.Dataset("AcctBooks");
  // The fields below are read from the current row, so the cursor has to stand on the first one
  // before they are used.
  rows.First();
  // StatusM gets no text in BuildTemplate, so it prints blank unless this line fills it.
  if (s.Field("AcctBooks", "ASTATUS").AsString() == "A") s.Memo("StatusM").SetText(kUnpostedMark);
  s.Memo("OrgM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  // An empty journal has no row to carry CODETYPE: the request's journal names it.
  const std::string type =
      rows.RowCount() > 0 ? s.Field("AcctBooks", "CODETYPE").AsString() : CodeType;
  s.Memo("TitleM").SetText(JournalTitle(type));
  s.Memo("AcctNameM").SetText("账簿名称：([AcctBooks.\"CODE\"]) [AcctBooks.\"CODENAME\"]");
  s.Memo("YearM").SetText("[AcctBooks.\"AYEAR\"]年");
  s.Memo("MonthM").SetText("月");
  s.Memo("DayM").SetText("日");
  s.Memo("noM").SetText("凭证编号");
  s.Memo("CheckNoM").SetText("支票号");
  s.Memo("NameM").SetText("经办人");
  s.Memo("ExpM").SetText("摘     要");
  s.Memo("drM").SetText("借方金额");
  s.Memo("crM").SetText("贷方金额");
  s.Memo("drcrM").SetText("借/贷");
  s.Memo("balM").SetText("余额");
  s.Memo("Memo12").SetText("本月合计");
  s.Memo("Memo19").SetText("本年累计");
  s.Memo("Memo51").SetText("打印时间：[Date]");
  s.Memo("PageNoM").SetText(e.page_no_text);
}

// Before an account's first row, and after each line: the three-column ledger's opening
// and running balance.
void AccountHeader(report::Script& s) { threecol::OpeningLine(s, "Memo37"); }

// A total row: empty cells up to the description, the label there, then the amounts,
// the direction and the balance.
void TotalRow(report::Band& band, const std::string& prefix, const std::string& label_memo,
              const std::string& label, double top, const std::string& debit,
              const std::string& credit) {
  // The prefix and the column number name the empty cells, "Day0" to "Day4" for the day row. The
  // month and year rows share one band, and only the prefix keeps their memo names apart.
  for (int col : {kMonth, kDay, kCheque, kVoucher, kHandler})
    Cell(band, prefix + std::to_string(col), col, top);
  Centred(Cell(band, label_memo, kNote, top, label));
  Amount(Cell(band, prefix + "DrM", kDebit, top, debit));
  Amount(Cell(band, prefix + "CrM", kCredit, top, credit));
  // Direction and balance are evaluated when the row prints, so the same two expressions serve the
  // day, month and year rows and show the balance reached at that point.
  Centred(Cell(band, prefix + "DirM", kDir, top, "[DRorCR]"));
  Amount(Cell(band, prefix + "BalM", kBalance, top, "[BAL]"));
}

}  // namespace

std::string DirectionText(const std::string& acct_side, double balance) {
  return threecol::DirectionText(acct_side, balance);
}

void BuildTemplate(report::Report& rep, const Edition& e, data::ReportDataset& acct_books,
                   data::ReportDataset& book_sets) {
  rep.Clear();
  // No argument says which journal is wanted, so the cash title is only a starting value here;
  // StartReport chooses the text of TitleM for each run.
  rep.Title(kTitleCash);
  rep.TwoPass(e.two_pass);
  rep.AddDataset(acct_books);
  rep.AddDataset(book_sets);
  threecol::AddBalanceVariables(rep);
  rep.OnStartReport("frxReport1OnStartReport");
  // The handler keeps a pointer to the edition, not a copy, so the edition has to outlive every
  // run of the report.
  const Edition* edition = &e;
  rep.Handler("frxReport1OnStartReport",
              [edition](report::Script& s) { StartReport(s, *edition); });
  // The opening line is set before its band prints, so the band shows the new values. The running
  // balance moves on only after a line has printed, and a total row below that line therefore
  // already includes it.
  rep.Handler("GroupHeader2OnBeforePrint", AccountHeader);
  rep.Handler("MasterData1OnAfterPrint", threecol::RunningBalance);

  report::Page& page = rep.AddPage("Page1")
                           .Paper(210, 297)
                           .Orient(report::Orientation::Landscape)
                           .Margins(30, 10, 10, 10)
                           .DefaultFont(report::FontPt("宋体", 10));
  const double band_width = page.BandWidth();

  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", 25);
  ph.AddMemo("TitleM", {(band_width - 100) / 2, 0, 100, 8})
      .Align(ObjectAlign::Center)
      .Font(report::FontPt("黑体", 15))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center);
  ph.AddMemo("StatusM", {band_width - 30, 0, 30, 5})
      .Align(ObjectAlign::Right)
      .Font(CellFont())
      .HAlign(HAlign::Right);
  ph.AddMemo("AcctNameM", {0, 9, band_width, 6})
      .Font(report::FontPt("黑体", 11))
      .VAlign(VAlign::Center)
      .Clip()
      .Text("账簿名称：([AcctBooks.\"CODE\"]) [AcctBooks.\"CODENAME\"]");
  AddHeadings(ph);

  // This is the outermost group. Its condition is the account code, so the opening line prints
  // once at the start of an account.
  report::Band& gh2 = page.AddBand(BandKind::GroupHeader, "GroupHeader2", kRow)
                          .Condition("AcctBooks.\"CODE\"")
                          .StartNewPage()
                          .OnBeforePrint("GroupHeader2OnBeforePrint");
  for (int col : {kMonth, kDay, kCheque, kVoucher, kHandler, kDebit, kCredit})
    Cell(gh2, "Open" + std::to_string(col), col, 0);
  Centred(Cell(gh2, "Memo37", kNote, 0));
  Centred(Cell(gh2, "OpenDirM", kDir, 0, "[DRorCR]"));
  // The opening balance is taken straight from the BA1 field of the row, unlike the total rows,
  // which read the BAL variable.
  Amount(Cell(gh2, "OpenBalM", kBalance, 0, "[AcctBooks.\"BA1\"]"));

  // These two headers have no height and print nothing; they exist to give the footers below a
  // group to total. They are added from the wider to the narrower, which nests account, period and
  // day.
  page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0).Condition("AcctBooks.\"PERIODNAME\"");
  page.AddBand(BandKind::GroupHeader, "GroupHeader3", 0).Condition("AcctBooks.\"ADATE\"");

  report::Band& md = page.AddBand(BandKind::MasterData, "MasterData1", kRow)
                         .Dataset("AcctBooks")
                         .OnAfterPrint("MasterData1OnAfterPrint");
  Centred(Cell(md, "AMonthM", kMonth, 0, "[AcctBooks.\"AMONTH\"]"));
  Centred(Cell(md, "ADayM", kDay, 0, "[AcctBooks.\"ADAY\"]"));
  Centred(Cell(md, "ZpM", kCheque, 0, "[AcctBooks.\"ZP\"]"));
  Centred(Cell(md, "VoucherM", kVoucher, 0, "[AcctBooks.\"VOUCHERNAME\"]"));
  Cell(md, "HandlerM", kHandler, 0, "[AcctBooks.\"NAME\"]");
  Cell(md, "NoteM", kNote, 0, "[AcctBooks.\"NOTE\"]");
  Amount(Cell(md, "PdrM", kDebit, 0, "[AcctBooks.\"PDR\"]")).HideZeros();
  Amount(Cell(md, "PcrM", kCredit, 0, "[AcctBooks.\"PCR\"]")).HideZeros();
  // A journal line shows no balance of its own: the direction cell stays empty and the balance
  // column carries STATUS. Balances appear in the opening row and the total rows.
  Cell(md, "LineDirM", kDir, 0);
  Cell(md, "LineStatusM", kBalance, 0, "[AcctBooks.\"STATUS\"]").HAlign(HAlign::Right);

  report::Band& gf3 =
      page.AddBand(BandKind::GroupFooter, "GroupFooter3", kRow).Group("GroupHeader3");
  // The day and month rows use the same SUM expressions, and the footer they stand on decides
  // which lines count. Debits of 100 and 50 on one day and 30 on the next give day totals of 150
  // and 30 and a month total of 180.
  TotalRow(gf3, "Day", "Memo28", "本日合计", 0, "[SUM(<AcctBooks.\"PDR\">,MasterData1)]",
           "[SUM(<AcctBooks.\"PCR\">,MasterData1)]");

  report::Band& gf1 =
      page.AddBand(BandKind::GroupFooter, "GroupFooter1", 2 * kRow).Group("GroupHeader1");
  TotalRow(gf1, "Month", "Memo12", "本月合计", 0, "[SUM(<AcctBooks.\"PDR\">,MasterData1)]",
           "[SUM(<AcctBooks.\"PCR\">,MasterData1)]");
  // A SUM here would cover only this period's lines, so the year to date comes from the variables
  // TDR and TCR. The row starts at kRow, which is why the band is two rows high.
  TotalRow(gf1, "Year", "Memo19", "本年累计", kRow, "[TDR]", "[TCR]");

  page.AddBand(BandKind::GroupFooter, "GroupFooter2", 0).Group("GroupHeader2");

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", 7);
  cf.AddLine("Line1", {0, 0, band_width, 0});
  cf.AddMemo("OrgM", {0, 1.5, 150, 5.5})
      .Font(report::FontPt("黑体", 11))
      .Text("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  cf.AddMemo("Memo51", {band_width - 60, 1.5, 60, 5.5})
      .Align(ObjectAlign::Right)
      .Font(report::FontPt("黑体", 11))
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");

  // StartReport writes to PageNoM, which none of the bands above add, so that memo has to come
  // from this call.
  frame::AddPageNumberFooter(page, band_width, report::FontPt("黑体", 11));
}

}  // namespace cashbankjnl
