/*
 * Lays out the ledger page and computes its running figures while it prints. BuildTemplate creates
 * bands and memos by name and registers three handlers; captions such as the title start empty and
 * are filled by the start handler. The account-heading handler resets the report variables and
 * loads the opening balance, then the period handler adds each period's amounts to them. Figures
 * pass between the handlers through these variables, so the AcctBooks rows must arrive grouped by
 * account and in period order.
 */
#include "reports/genledg/templates.h"

#include "frame/dialog_util.h"
#include "platform/data/report_dataset.h"
#include "platform/runtime/sysutils.h"

namespace genledg {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// The six columns of the ledger table: left edges and widths (190 mm in all).
constexpr double kWidth[6] = {16, 54, 36, 36, 12, 36};
// Must equal the sum of kWidth, 16 + 54 + 36 + 36 + 12 + 36 = 190, because the closing line and
// the right-hand memos are placed from it.
constexpr double kTableWidth = 190;
constexpr double kRow = 8;

// Adds the widths of the columns before col: Left(0) is 0, Left(2) is 16 + 54 = 70, and Left(5) is
// 154, whose 36 mm column ends at 190. col must lie in 0 to 5 for use with Cell.
double Left(int col) {
  double x = 0;
  for (int i = 0; i < col; ++i) x += kWidth[i];
  return x;
}

// A framed table cell; the table's outer left and right lines are 2 pt.
report::Memo& Cell(report::Band& band, const char* name, int col, double top, const char* text,
                   HAlign align) {
  report::Memo& m = band.AddMemo(name, {Left(col), top, kWidth[col], kRow})
                        .Text(text)
                        .HAlign(align)
                        .VAlign(VAlign::Center)
                        .Frame(report::kAllSides);
  if (col == 0) m.Frame(report::kLeftSide, 2);
  if (col == 5) m.Frame(report::kRightSide, 2);
  return m;
}

// Formats with two decimals. hide_zeros is true for debits, credits and their totals, and false
// for balances, so a zero balance still prints as a figure.
report::Memo& Amount(report::Band& band, const char* name, int col, double top,
                     const char* text, bool hide_zeros) {
  return Cell(band, name, col, top, text, HAlign::Right).Format("%2.2n").HideZeros(hide_zeros);
}

// An exact match: any other text, an empty one included, counts as the credit side.
bool DebitSide(const std::string& acct_type) { return acct_type == "借"; }

// Finds memos by the names BuildTemplate gave them, so renaming one there means renaming it here.
// Bracketed parts such as [AcctName] stay in the text as expressions, which lets one assignment at
// the start serve every account.
void StartReport(report::Script& s, const Edition& e) {
  // The unposted mark is decided by the first AcctBalance row alone, so the cursor is put there
  // before ASTATUS is read.
  s.Dataset("AcctBalance").First();
  if (s.Field("AcctBalance", "ASTATUS").AsString() == "A")
    s.Memo("StatusM").SetText(kUnpostedMark);
  s.Memo("OrgM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("AcctNameM").SetText("科目名称：[AcctName]");
  s.Memo("PeriodM").SetText("期间");
  s.Memo("ExpM").SetText("摘        要");
  s.Memo("drM").SetText("借方");
  s.Memo("crM").SetText("贷方");
  s.Memo("drcrM").SetText("借/贷");
  s.Memo("balM").SetText("余额");
  s.Memo("Memo17").SetText("年初余额");
  s.Memo("Memo6").SetText("打印时间：[Date]");
  s.Memo("Memo18").SetText("本期发生");
  s.Memo("PageNoM").SetText(e.page_no_text);
}

// Before each account's heading: the account's name, opening balance and direction.
// An account of AcctBooks that AcctBalance lacks (its level-1 value missing, disabled or
// outside the year's chart) is headed by its code alone, with no opening balance, and
// its balance runs on the debit side.
void GroupHeader1OnBeforePrint(report::Script& s) {
  // The totals belong to one account; without this reset the next account would start from the
  // previous one's debits and credits.
  s.Var("BAL0") = 0.0;
  s.Var("TDR") = 0.0;
  s.Var("TCR") = 0.0;
  s.Var("BAL") = 0.0;
  s.Var("DRorCR") = std::string();
  const std::string code = s.Field("AcctBooks", "CODE").AsString();
  report::RowSource& bal = s.Dataset("AcctBalance");
  bool found = false;
  // The search stops with the cursor on the matching row, and the reads below depend on that
  // position. With duplicate codes the first row wins.
  for (bal.First(); !bal.Eof(); bal.Next()) {
    if (bal.Get("CODE").AsString() == code) {
      found = true;
      break;
    }
  }
  std::string type = "借";
  if (found) {
    s.Var("AcctName") = "（" + code + "）" + bal.Get("CODENAME").AsString();
    s.Var("BAL0") = bal.Get("BA0").AsFloat();
    // Reduces the type to two values, so anything but "借" is treated as credit-normal from here
    // on.
    type = bal.Get("ACCTTYPE").AsString() == "借" ? "借" : "贷";
  } else {
    s.Var("AcctName") = "（" + code + "）";
  }
  // Kept for the period handler, which needs the side but does not look the account up again.
  s.Var("AcctType") = type;
  // Gives the direction of the opening balance for the heading's own row; the period handler
  // overwrites it later.
  s.Var("DRorCR") = DirectionText(type, s.Var("BAL0").AsFloat());
}

// Before each period's two rows: the year-to-date totals and the running balance.
void MasterData2OnBeforePrint(report::Script& s) {
  // Adds this period to the totals, so the handler must run once per AcctBooks row; a second run
  // would count the period twice.
  const double tdr = s.Var("TDR").AsFloat() + s.Field("AcctBooks", "PDR").AsFloat();
  const double tcr = s.Var("TCR").AsFloat() + s.Field("AcctBooks", "PCR").AsFloat();
  s.Var("TDR") = tdr;
  s.Var("TCR") = tcr;
  const std::string type = s.Var("AcctType").AsString();
  // Computed from the opening balance and the totals, not from the previous BAL. With BAL0 1000,
  // total debits 500 and total credits 100, a debit account gives 1000 + 500 - 100 = 1400 and a
  // credit account 1000 + 100 - 500 = 600.
  const double bal = s.Var("BAL0").AsFloat() + (DebitSide(type) ? tdr - tcr : tcr - tdr);
  s.Var("BAL") = bal;
  s.Var("DRorCR") = DirectionText(type, bal);
}

}  // namespace

// Leaves the decision to the frame's rule, so the opening row and the period rows agree on when a
// balance counts as settled.
std::string DirectionText(const std::string& acct_type, double balance) {
  return frame::DirectionBySide(acct_type, balance);
}

void BuildTemplate(report::Report& rep, const Edition& e, data::ReportDataset& acct_balance,
                   data::ReportDataset& acct_books, data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(kTitle);
  rep.AddDataset(acct_books);
  rep.AddDataset(acct_balance);
  rep.AddDataset(book_sets);
  // The names are shared by the handlers and the bracketed expressions in the cells, and must be
  // spelled alike in all of them.
  rep.Variable("AcctName", std::string());
  rep.Variable("AcctType", std::string("借"));
  rep.Variable("BAL0", 0.0);
  rep.Variable("TDR", 0.0);
  rep.Variable("TCR", 0.0);
  rep.Variable("BAL", 0.0);
  rep.Variable("DRorCR", std::string());
  rep.OnStartReport("frxReport1OnStartReport");
  // The handler keeps this pointer, not a copy, so the edition must outlive every run of the
  // report.
  const Edition* edition = &e;
  rep.Handler("frxReport1OnStartReport",
              [edition](report::Script& s) { StartReport(s, *edition); });
  rep.Handler("GroupHeader1OnBeforePrint", GroupHeader1OnBeforePrint);
  rep.Handler("MasterData2OnBeforePrint", MasterData2OnBeforePrint);

  report::Page& page = rep.AddPage("Page1")
                           .Paper(210, 297)
                           .Orient(report::Orientation::Portrait)
                           .Margins(10, 10, 30, 10)
                           .DefaultFont(report::FontPt("宋体", 10));

  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", 10);
  ph.AddMemo("TitleM", {0, 0, 60, 8})
      .Align(ObjectAlign::Center)
      .Font(report::FontPt("黑体", 15))
      .HAlign(HAlign::Center)
      .VAlign(VAlign::Center);
  ph.AddMemo("StatusM", {kTableWidth - 30, 4, 30, 5})
      .Align(ObjectAlign::Right)
      .Font(report::FontPt("宋体", 9))
      .HAlign(HAlign::Right);

  page.AddBand(BandKind::MasterData, "MasterData1", 0).Dataset("AcctBalance");

  // A new group, and with it a new page, begins when CODE changes. Rows of one account that are
  // not adjacent would therefore print as separate groups, each restarting its totals.
  report::Band& gh = page.AddBand(BandKind::GroupHeader, "GroupHeader1", 25)
                         .Condition("AcctBooks.\"CODE\"")
                         .StartNewPage()
                         .OutlineText("AcctBooks.\"CODE\"")
                         .OnBeforePrint("GroupHeader1OnBeforePrint");
  gh.AddMemo("AcctNameM", {0, 1, 125, 7})
      .Font(report::FontPt("黑体", 11))
      .VAlign(VAlign::Center);
  // The heading row runs from 9 to 17 and the opening row from 17 to 25, which is the band's
  // height; changing kRow means changing these and the height too.
  const double head = 9, open = 17;
  const char* headings[6] = {"PeriodM", "ExpM", "drM", "crM", "drcrM", "balM"};
  for (int col = 0; col < 6; ++col)
    Cell(gh, headings[col], col, head, "", HAlign::Center).Bold().Frame(report::kTopSide, 2);
  // The opening row has no period, debit or credit, so three of its cells remain empty and only
  // carry the frame.
  Cell(gh, "Memo16", 0, open, "", HAlign::Center).Bold();
  Cell(gh, "Memo17", 1, open, "", HAlign::Center).Bold();
  Cell(gh, "Memo19", 2, open, "", HAlign::Right);
  Cell(gh, "Memo20", 3, open, "", HAlign::Right);
  Cell(gh, "Memo21", 4, open, "[DRorCR]", HAlign::Center);
  Amount(gh, "Memo22", 5, open, "[BAL0]", false);

  page.AddBand(BandKind::GroupHeader, "GroupHeader2", 0).Condition("AcctBooks.\"PERIODNAME\"");

  // Both rows share one band and one handler run, so they show the same balance and direction:
  // those reached at the end of the period.
  report::Band& md = page.AddBand(BandKind::MasterData, "MasterData2", 2 * kRow)
                         .Dataset("AcctBooks")
                         .OnBeforePrint("MasterData2OnBeforePrint");
  Cell(md, "Memo1", 0, 0, "[AcctBooks.\"PERIODNAME\"]", HAlign::Center);
  Cell(md, "Memo18", 1, 0, "", HAlign::Center);
  Amount(md, "Memo2", 2, 0, "[AcctBooks.\"PDR\"]", true);
  Amount(md, "Memo3", 3, 0, "[AcctBooks.\"PCR\"]", true);
  Cell(md, "Memo4", 4, 0, "[DRorCR]", HAlign::Center);
  Amount(md, "Memo5", 5, 0, "[BAL]", false);
  Cell(md, "Memo7", 0, kRow, "[AcctBooks.\"PERIODNAME\"]", HAlign::Center);
  Cell(md, "Memo8", 1, kRow, "本年累计", HAlign::Center);
  Amount(md, "Memo9", 2, kRow, "[TDR]", true);
  Amount(md, "Memo10", 3, kRow, "[TCR]", true);
  Cell(md, "Memo11", 4, kRow, "[DRorCR]", HAlign::Center);
  Amount(md, "Memo12", 5, kRow, "[BAL]", false);

  page.AddBand(BandKind::GroupFooter, "GroupFooter2", 0).Group("GroupHeader2");

  report::Band& gf = page.AddBand(BandKind::GroupFooter, "GroupFooter1", 7).Group("GroupHeader1");
  // Closes the table at the bottom with the same width of 2 as its outer sides.
  gf.AddLine("Line1", {0, 0, kTableWidth, 0}).Width(2);
  gf.AddMemo("OrgM", {0, 1, 90, 6})
      .Font(report::FontPt("黑体", 11))
      .VAlign(VAlign::Center);
  gf.AddMemo("Memo6", {kTableWidth - 45, 1, 45, 6})
      .Align(ObjectAlign::Right)
      .Font(report::FontPt("黑体", 11))
      .HAlign(HAlign::Right)
      .VAlign(VAlign::Center);

  report::Band& pf = page.AddBand(BandKind::PageFooter, "PageFooter1", 6);
  pf.AddMemo("PageNoM", {0, 1, 80, 5})
      .Align(ObjectAlign::Center)
      .Font(report::FontPt("黑体", 11))
      .HAlign(HAlign::Center);
}

}  // namespace genledg
