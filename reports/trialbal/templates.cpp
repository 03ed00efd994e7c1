/*
 * Lays out the trial balance table and fills its captions when the report starts. BuildTemplate
 * registers the datasets, the DRorCR variable and two handlers, then adds the bands; ColumnsOf
 * gives headings and rows the same column edges. Heading cells are created without text and
 * StartReport finds them by memo name, so a renamed memo must be changed in both places. During
 * printing the second handler sets DRorCR before a row prints, and Memo10 shows it.
 */
#include "reports/trialbal/templates.h"

#include "frame/dialog_util.h"
#include "frame/template_util.h"
#include "platform/data/report_dataset.h"
#include "platform/runtime/sysutils.h"

namespace trialbal {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

// Left edges and widths of the table's ten columns.
struct Columns {
  double x[10];
  double w[10];
};

// Each left edge is the sum of the widths before it: with a code width of 20, column 1 starts at
// 20 and column 2 at 26. The eight fixed widths add up to 179 mm, and the edition's code and name
// widths come on top of that.
Columns ColumnsOf(const Edition& e) {
  const double w[10] = {e.code_width_mm, 6, e.name_width_mm, 29, 27, 27, 27, 27, 7, 29};
  Columns c{};
  double x = 0;
  for (int i = 0; i < 10; ++i) {
    c.x[i] = x;
    c.w[i] = w[i];
    x += w[i];
  }
  return c;
}

using frame::HeadingCell;

// Columns 4 and 5, and likewise 6 and 7, share a 6 mm cell with two 6 mm cells under it; the other
// columns have one cell of the full 12 mm.
void AddHeadings(report::Band& ph, const Columns& c, double top) {
  const double h = 12, half = 6;
  HeadingCell(ph, "Memo11", c.x[0], top, c.w[0], h, true).Frame(report::kLeftSide, 2);
  HeadingCell(ph, "Memo13", c.x[1], top, c.w[1], h, true);
  HeadingCell(ph, "Memo12", c.x[2], top, c.w[2], h, true);
  HeadingCell(ph, "Memo14", c.x[3], top, c.w[3], h, true);
  HeadingCell(ph, "Memo9", c.x[4], top, c.w[4] + c.w[5], half, true);
  HeadingCell(ph, "Memo15", c.x[4], top + half, c.w[4], half, false);
  HeadingCell(ph, "Memo16", c.x[5], top + half, c.w[5], half, false);
  HeadingCell(ph, "Memo21", c.x[6], top, c.w[6] + c.w[7], half, true);
  HeadingCell(ph, "Memo17", c.x[6], top + half, c.w[6], half, false);
  HeadingCell(ph, "Memo18", c.x[7], top + half, c.w[7], half, false);
  HeadingCell(ph, "Memo1", c.x[8], top, c.w[8], h, true);
  HeadingCell(ph, "Memo19", c.x[9], top, c.w[9], h, true).Frame(report::kRightSide, 2);
}

// The height of 8 matches the data band's, so the frames of successive rows meet. The memo is
// returned so that callers can add alignment or a heavier edge.
report::Memo& RowCell(report::Band& band, const char* name, const Columns& c, int col,
                      const char* text) {
  return band.AddMemo(name, {c.x[col], 0, c.w[col], 8})
      .Text(text)
      .Font(frame::Song())
      .VAlign(VAlign::Center)
      .Frame(report::kAllSides);
}

// A zero amount leaves its cell blank; for a zero balance the direction column still prints 平.
report::Memo& AmountCell(report::Band& band, const char* name, const Columns& c, int col,
                         const char* text) {
  return RowCell(band, name, c, col, text).HAlign(HAlign::Right).Format("%2.2n").HideZeros();
}

void AddRows(report::Band& md, const Columns& c) {
  RowCell(md, "Memo2", c, 0, "[AcctBalance.\"CODE\"]").Frame(report::kLeftSide, 2);
  RowCell(md, "Memo20", c, 1, "[AcctBalance.\"CODELEVEL\"]").HAlign(HAlign::Center);
  RowCell(md, "Memo3", c, 2, "[AcctBalance.\"CODENAME\"]");
  AmountCell(md, "Memo4", c, 3, "[AcctBalance.\"BA1\"]");
  AmountCell(md, "Memo5", c, 4, "[AcctBalance.\"SDR\"]");
  AmountCell(md, "Memo6", c, 5, "[AcctBalance.\"SCR\"]");
  AmountCell(md, "Memo23", c, 6, "[AcctBalance.\"SDR1\"]");
  AmountCell(md, "Memo24", c, 7, "[AcctBalance.\"SCR1\"]");
  RowCell(md, "Memo10", c, 8, "[DRorCR]").HAlign(HAlign::Center);
  AmountCell(md, "Memo7", c, 9, "[AcctBalance.\"BAL\"]").Frame(report::kRightSide, 2);
}

void StartReport(report::Script& s, const Edition& e) {
  report::RowSource& rows = s.Dataset("AcctBalance");
  // The status and the first month below are read from the current row, so the dataset must stand
  // on its first row; that row speaks for the whole request.
  rows.First();
  const bool unposted = s.Field("AcctBalance", "ASTATUS").AsString() == "A";
  // The text is cleared as well as set, so a posted-only run does not keep the mark of an earlier
  // one.
  s.Memo("StatusM").SetText(unposted ? kUnpostedMark : "");
  s.Memo("OrgNameM").SetText("单位：Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("PeriodM").SetText(
      "会计期间：[AcctBalance.\"PERIODYEAR\"]年[AcctBalance.\"PERIODNAME1\"]月-"
      "[AcctBalance.\"PERIODNAME2\"]月");
  s.Memo("Memo11").SetText("科目编码");
  s.Memo("Memo13").SetText("级\n次");
  s.Memo("Memo12").SetText("科目名称");
  const std::string first_month = s.Field("AcctBalance", "PERIODNAME1").AsString();
  // Copy counts from 1. A first month of "01" heads the column as the year's opening balance, "03"
  // as the period's.
  s.Memo("Memo14").SetText(rt::Copy(first_month, 1, 2) == "01" ? "年初余额" : "期初余额");
  s.Memo("Memo21").SetText("本年累计发生额");
  s.Memo("Memo8").SetText("打印时间：[Date]");
  s.Memo("Memo9").SetText("本期发生额");
  s.Memo("Memo15").SetText("借方");
  s.Memo("Memo17").SetText("借方");
  s.Memo("Memo16").SetText("贷方");
  s.Memo("Memo18").SetText("贷方");
  s.Memo("Memo1").SetText("借\n贷");
  s.Memo("Memo19").SetText("期末余额");
  s.Memo("PageNoM").SetText(e.page_no_text);
}

}  // namespace

std::string DirectionText(const std::string& acct_type, double bal) {
  return frame::DirectionByType(acct_type, bal);
}

void BuildTemplate(report::Report& rep, const Edition& e, bool per_project,
                   data::ReportDataset& acct_balance, data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(kTitle);
  rep.AddDataset(acct_balance);
  rep.AddDataset(book_sets);
  rep.Variable("DRorCR", std::string());
  rep.OnStartReport("frxReport1OnStartReport");
  // The handler keeps this pointer and uses it at report start, after BuildTemplate has returned,
  // so the edition must outlive the report.
  const Edition* edition = &e;
  rep.Handler("frxReport1OnStartReport",
              [edition](report::Script& s) { StartReport(s, *edition); });
  rep.Handler("CodeBalsBandOnBeforePrint", [](report::Script& s) {
    s.Var("DRorCR") = DirectionText(s.Field("AcctBalance", "ACCTTYPE").AsString(),
                                    s.Field("AcctBalance", "BAL").AsFloat());
  });

  report::Page& page = rep.AddPage("Page1")
                           .Paper(210, 297)
                           .Orient(report::Orientation::Landscape)
                           .Margins(25, 10, 10, 10)
                           .DefaultFont(frame::Song());
  const Columns c = ColumnsOf(e);
  const double band_width = page.BandWidth();

  // The 12 mm headings end exactly at the band's bottom: 16 + 12 = 28 here, 23 + 12 = 35 or 19 +
  // 12 = 31 per project. Change both numbers together, or the headings no longer meet the first
  // row.
  double header_height = 28, headings_top = 16;
  if (per_project) {
    header_height = e.plain_project_heading ? 31 : 35;
    headings_top = e.plain_project_heading ? 19 : 23;
  }
  report::Band& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", header_height);
  ph.AddMemo("TitleM", {0, 1, 93, 6})
      .Align(ObjectAlign::Center)
      .Font(frame::Hei(20))
      .HAlign(HAlign::Center);
  ph.AddMemo("StatusM", {band_width - 25, 0, 25, 5})
      .Align(ObjectAlign::Right)
      .Font(frame::Song())
      .HAlign(HAlign::Right);
  const char* project_heading =
      "课题：[<AcctBalance.\"PROJCODE\">]-[<AcctBalance.\"PROJNAME\">]";
  // The period line ends where the headings begin: 11 + 5 = 16 by account, 13 + 10 = 23 or 13 + 6
  // = 19 per project.
  if (!per_project) {
    ph.AddMemo("PeriodM", {0, 11, 136, 5}).Font(frame::Hei(15));
  } else if (!e.plain_project_heading) {
    ph.AddMemo("Memo22", {0, 13, 160, 10}).Font(frame::Hei(15)).Text(project_heading);
    ph.AddMemo("PeriodM", {band_width - 65, 13, 65, 10})
        .Align(ObjectAlign::Right)
        .Font(frame::Hei(15))
        .HAlign(HAlign::Right);
  } else {
    ph.AddMemo("PeriodM", {0, 13, 100, 6}).Font(frame::Hei(15));
    ph.AddMemo("Memo22", {band_width - 160, 13, 160, 6})
        .Align(ObjectAlign::Right)
        .Font(frame::Hei(15))
        .HAlign(HAlign::Right)
        .Text(project_heading);
  }
  AddHeadings(ph, c, headings_top);

  // The group bands have no height and serve to break the table where PROJCODE changes. The rows
  // must come sorted by project, since a project that turned up again later would open another
  // page.
  if (per_project) {
    page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0)
        .Condition("AcctBalance.\"PROJCODE\"")
        .StartNewPage()
        .OutlineText("AcctBalance.\"PROJCODE\"");
  }
  report::Band& md = page.AddBand(BandKind::MasterData, "CodeBalsBand", 8)
                         .Dataset("AcctBalance")
                         .OnBeforePrint("CodeBalsBandOnBeforePrint");
  AddRows(md, c);
  if (per_project) page.AddBand(BandKind::GroupFooter, "GroupFooter1", 0);

  report::Band& cf = page.AddBand(BandKind::ColumnFooter, "ColumnFooter1", 7);
  cf.AddLine("Line1", {0, 0, band_width, 0}).Width(2);
  cf.AddMemo("OrgNameM", {0, 2, 87, 5}).Font(frame::Hei(15));
  cf.AddMemo("Memo8", {band_width - 45, 2, 45, 5})
      .Align(ObjectAlign::Right)
      .Font(frame::Hei(15))
      .HAlign(HAlign::Right)
      .Text("打印时间：[Date]");

  report::Band& pf = page.AddBand(BandKind::PageFooter, "PageFooter1", 5);
  pf.AddMemo("PageNoM", {78, 0, 92, 5}).Font(frame::Hei(15)).HAlign(HAlign::Center);
}

}  // namespace trialbal
