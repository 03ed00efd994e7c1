/*
 * Builds the printed voucher form, one voucher per group, from a spec that supplies the layout,
 * texts and field names. BuildVoucherForm declares the report variables, registers the event
 * handlers and then adds the bands through the Add helpers. During a run the handlers share those
 * variables: the group header clears them, each printed line adds its amounts and stores its
 * names, and the page footer reads them to decide which totals to show. The group footer pads the
 * last page with blank rows. Handlers reach memos, bands and variables by name, so these names
 * must match the ones used when building.
 */
#include "reports/voucherform/voucher_form.h"

#include "frame/template_util.h"
#include "platform/data/report_dataset.h"
#include "platform/runtime/sysutils.h"
#include "reports/voucherform/ntoc.h"

namespace voucherform {
namespace {

using report::BandKind;
using report::HAlign;
using report::ObjectAlign;
using report::VAlign;

constexpr double kThick = 2;  // the outer edges of the voucher grid
// Text gaps are given in screen pixels.
constexpr double kGap5 = report::FromScreenUnits(5);
constexpr double kGap10 = report::FromScreenUnits(10);

// Left edges and widths of the six columns: number, summary, handler, account, debit,
// credit.
struct Columns {
  double x[6];
  double w[6];
};

// Places the columns side by side, each left edge being the sum of the widths before it. The
// default widths add up to 216 in both layouts: JJ takes 1 from the account column and gives it to
// the credit column, so the debit column starts at 163 instead of 164 and the credit column at 189
// instead of 190.
Columns ColumnsOf(const VoucherFormSpec& spec) {
  const bool jj = spec.layout == Layout::JJ;
  double w[6] = {12, 50, 17, jj ? 84.0 : 85.0, 26, jj ? 27.0 : 26.0};
  // The spec's widths replace the defaults only as a full set of six; a list of another length is
  // ignored as a whole.
  if (spec.column_widths.size() == 6)
    for (int i = 0; i < 6; ++i) w[i] = spec.column_widths[i];
  Columns c{};
  double x = 0;
  for (int i = 0; i < 6; ++i) {
    c.x[i] = x;
    c.w[i] = w[i];
    x += w[i];
  }
  return c;
}

// Draws only the left and top edges, because the right and bottom ones come from the neighbouring
// cell and the row below. Callers add the thick outer edges in the first and last columns.
report::Memo& GridCell(report::Band& band, const char* name, double x, double top, double w,
                       double h) {
  return band.AddMemo(name, {x, top, w, h})
      .Font(frame::Song())
      .VAlign(VAlign::Center)
      .Frame(report::kLeftSide | report::kTopSide);
}

void AddHeader(report::Band& ph, const VoucherFormSpec& spec, const Columns& c) {
  // A negative position in the spec means that the layout's default applies; zero is a real
  // position and is kept.
  const double right_x =
      spec.right_cells_x >= 0 ? spec.right_cells_x : spec.layout == Layout::JJ ? 180 : 176;
  const double org_x = spec.org_name_x >= 0 ? spec.org_name_x : spec.layout == Layout::JJ ? 0 : 1;
  ph.AddMemo("TitleM", {0, 2, 58, 7})
      .Align(ObjectAlign::Center)
      .Font(frame::Hei(20))
      .HAlign(HAlign::Center);
  ph.AddMemo("StatusM", {right_x, 2, 34, 5}).Font(frame::Song());
  ph.AddMemo("VNoM", {right_x, 7, 34, 5}).Font(frame::Song()).AutoWidth();
  ph.AddMemo("OrgNameM", {org_x, 12, 81, 5}).Font(frame::Hei(15));
  ph.AddMemo("VDateM", {0, 12, 31, 5})
      .Align(ObjectAlign::Center)
      .Font(frame::Song())
      .HAlign(HAlign::Center)
      .Format("yyyy年mm月dd日");
  report::Memo& count = ph.AddMemo("VCountM", {right_x, 12, 23, 5}).Font(frame::Song());
  // An empty vcount_field leaves the memo without a data binding, and its content then comes only
  // from the text StartReport sets.
  if (!spec.vcount_field.empty()) count.DataField("Voucher", spec.vcount_field);

  // 18 plus 7 equals the header band's height of 25, so the heading row touches the first voucher
  // line. A change to either value needs the band height changed with it.
  const double top = 18, h = 7;
  // Spans the columns `from` to `to` inclusive. Memo12 covers columns 0 and 1, from 0 to 62, so
  // the line number has no heading of its own.
  auto head = [&](const char* name, int from, int to) -> report::Memo& {
    return GridCell(ph, name, c.x[from], top, c.x[to] + c.w[to] - c.x[from], h)
        .HAlign(HAlign::Center)
        .Frame(report::kTopSide, kThick);
  };
  head("Memo12", 0, 1).Frame(report::kLeftSide, kThick);
  head("Memo13", 2, 2);
  head("Memo14", 3, 3);
  head("Memo15", 4, 4);
  head("Memo16", 5, 5).Frame(report::kRightSide, kThick);
}

void AddRow(report::Band& md, const VoucherFormSpec& spec, const Columns& c) {
  const double h = 12;
  GridCell(md, "Memo25", c.x[0], 0, c.w[0], h)
      .Text("[Line]")
      .HAlign(HAlign::Center)
      .Frame(report::kLeftSide, kThick)
      .Frame(report::kBottomSide);
  GridCell(md, "Memo2", c.x[1], 0, c.w[1], h).Text(spec.summary_text).Gap(kGap5);
  GridCell(md, "Memo8", c.x[2], 0, c.w[2], h).Text(spec.handler_text).HAlign(HAlign::Center);
  // An empty account_text selects the layout's default: JJ puts the project name on a third line,
  // the other layout joins it to the account name on the second.
  std::string account = spec.account_text;
  if (account.empty())
    account = spec.layout == Layout::JJ
                  ? "[Voucher.\"CODE3\"].[Voucher.\"CODE2\"]\n[Voucher.\"CODENAME\"]\n"
                    "[Voucher.\"PROJNAME\"]"
                  : "[Voucher.\"CODE3\"].[Voucher.\"CODE5\"]\n"
                    "[Voucher.\"CODENAME\"].[Voucher.\"PROJNAME\"]";
  GridCell(md, "Memo3", c.x[3], 0, c.w[3], h).Text(account).Gap(kGap5);
  GridCell(md, "Memo6", c.x[4], 0, c.w[4], h)
      .Text(spec.dr_text)
      .HAlign(HAlign::Right)
      .Format("%2.2n")
      .HideZeros();
  GridCell(md, "Memo7", c.x[5], 0, c.w[5], h)
      .Text(spec.cr_text)
      .HAlign(HAlign::Right)
      .Format("%2.2n")
      .HideZeros()
      .Frame(report::kRightSide, kThick);
}

// Has the same columns and the same height of 12 as a voucher line, so a padded page is as tall as
// a full one and the grid continues down to the totals.
void AddBlankRow(report::Band& child, const Columns& c) {
  static const char* const kNames[6] = {"Memo31", "Memo32", "Memo33",
                                        "Memo34", "Memo35", "Memo36"};
  for (int i = 0; i < 6; ++i) {
    report::Memo& m = GridCell(child, kNames[i], c.x[i], 0, c.w[i], 12);
    if (i == 0) m.Frame(report::kLeftSide, kThick);
    if (i == 5) m.Frame(report::kRightSide, kThick);
  }
}

void AddFooter(report::Band& pf, const VoucherFormSpec& spec, const Columns& c) {
  const double h = 8;
  // The totals row closes the grid, so its cells carry the thick bottom edge that GridCell does
  // not draw.
  auto total = [&](const std::string& name, double x, double w) -> report::Memo& {
    return pf.AddMemo(name, {x, 0, w, h})
        .Font(frame::Song())
        .VAlign(VAlign::Center)
        .Frame(report::kLeftSide | report::kTopSide)
        .Frame(report::kBottomSide, kThick);
  };
  total(spec.total_label_memo, c.x[0], c.w[0]).HAlign(HAlign::Center).Frame(report::kLeftSide, kThick);
  // Stretches over the summary, handler and account columns, from 12 to the debit column's edge,
  // to give the amount in words enough room.
  total("TotalMemo", c.x[1], c.x[3] + c.w[3] - c.x[1]).Gap(kGap10);
  total("Memo20", c.x[4], c.w[4]).HAlign(HAlign::Right).Format("%2.2n");
  total("Memo21", c.x[5], c.w[5]).HAlign(HAlign::Right).Format("%2.2n").Frame(report::kRightSide,
                                                                               kThick);
  pf.AddMemo("Memo24", {2, 10, 46, 5}).Font(frame::Song());
  pf.AddMemo("Memo28", {48, 10, 46, 5}).Font(frame::Song());
  pf.AddMemo("Memo29", {94, 10, 44, 5}).Font(frame::Song());
  pf.AddMemo("Memo30", {139, 10, 42, 5}).Font(frame::Song());
  pf.AddMemo("Memo5", {181, 10, 42, 5}).Font(frame::Song());
}

// Bracketed parts of these texts are expressions evaluated when the memo prints, not here, so the
// names in the footer follow the variables as they change from voucher to voucher.
void StartReport(report::Script& s, const VoucherFormSpec& spec) {
  s.Dataset("Voucher").First();
  s.Memo("StatusM").SetText(spec.status_text);
  s.Memo("OrgNameM").SetText("Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(kTitle);
  s.Memo("VNoM").SetText(spec.vno_text);
  s.Memo("VDateM").SetText(spec.vdate_text);
  s.Memo("VCountM").SetText(spec.vcount_text);
  s.Memo("Memo12").SetText("摘      要");
  s.Memo("Memo13").SetText("经办人");
  s.Memo("Memo14").SetText("帐户信息");
  s.Memo("Memo15").SetText("借方金额");
  s.Memo("Memo16").SetText("贷方金额");
  // The memo's name comes from the spec, and AddFooter creates it from the same field, so it must
  // not equal the name of another memo on the form.
  s.Memo(spec.total_label_memo).SetText("合计");
  s.Memo("Memo24").SetText("财务负责人：[Voucher.\"MONITOR\"]");
  s.Memo("Memo28").SetText("记账： [GZ_NAME]");
  // FH_NAME is declared only when the spec has a reviewer, so the text may refer to it only then.
  s.Memo("Memo29").SetText(spec.reviewer ? "复核：[FH_NAME]" : "复核：");
  s.Memo("Memo30").SetText("制单：[CREATED_NAME]");
  s.Memo("Memo5").SetText("出纳：[Voucher.\"CHUNA\"]");
}

}  // namespace

// Starts from the spec's defaults; the JJ variant changes only the layout and drops the data
// binding of VCountM.
VoucherFormSpec JevchprintSpec(bool jj) {
  VoucherFormSpec spec;
  if (jj) {
    spec.layout = Layout::JJ;
    spec.vcount_field.clear();
  }
  return spec;
}

// Returns how many rows are missing on the last page. With N for kPageMaxRow, N - 1 lines give 1,
// N lines give 0 because the page is exactly full, and N + 1 lines give N - 1. Zero or negative
// counts give 0, so an empty voucher is not padded.
int BlankRowsAfter(int line_count) {
  int n = line_count;
  if (n >= kPageMaxRow) n = n % kPageMaxRow;
  if (n <= 0) return 0;
  return kPageMaxRow - n;
}

// Compares the totals as text with two decimals, which hides the drift of adding doubles: 0.1 +
// 0.2 and 0.3 both read 0.30 and agree, while 100.00 and 100.01 do not.
bool TotalsAgree(double tdr, double tcr) {
  return rt::FormatFloat("#,##0.00", tdr) == rt::FormatFloat("#,##0.00", tcr);
}

void BuildVoucherForm(report::Report& rep, const VoucherFormSpec& spec,
                      data::ReportDataset& voucher, data::ReportDataset& book_sets) {
  rep.Clear();
  rep.Title(spec.title);
  rep.AddDataset(book_sets);
  rep.AddDataset(voucher);
  // The variables are declared here with starting values, before the handlers and memo expressions
  // that use them by name.
  rep.Variable("PageMaxRow", report::Value(static_cast<std::int64_t>(kPageMaxRow)));
  rep.Variable("TDR", report::Value(0.0));
  rep.Variable("TCR", report::Value(0.0));
  rep.Variable("GZ_NAME", std::string());
  rep.Variable("CREATED_NAME", std::string());
  if (spec.reviewer) rep.Variable("FH_NAME", std::string());
  // Makes the conversion callable from report expressions; the page footer handler calls the C++
  // function directly.
  rep.Function("NtoC", 1, 1, [](const std::vector<report::Value>& args) {
    return report::Value(NtoC(args[0].AsFloat()));
  });

  // The handlers run after this function has returned, when the caller's spec may be gone, so they
  // capture their own copy.
  const VoucherFormSpec copy = spec;
  rep.OnStartReport("frxReport1OnStartReport");
  rep.Handler("frxReport1OnStartReport", [copy](report::Script& s) { StartReport(s, copy); });
  // Without this reset a voucher's totals would include the amounts of the vouchers printed before
  // it.
  rep.Handler("GroupHeader1OnBeforePrint", [copy](report::Script& s) {
    s.Var("TDR") = report::Value(0.0);
    s.Var("TCR") = report::Value(0.0);
    s.Var("GZ_NAME") = std::string();
    s.Var("CREATED_NAME") = std::string();
    if (copy.reviewer) s.Var("FH_NAME") = std::string();
  });
  // Adds the line once it has printed, so the sums cover exactly the lines on paper so far. They
  // come from dr_field and cr_field, while the cells show dr_text and cr_text; a spec that changes
  // one pair has to keep the other in step. The names are overwritten by each line, so the last
  // printed line decides them.
  rep.Handler("MasterData1OnAfterPrint", [copy](report::Script& s) {
    s.Var("TDR") = report::Value(s.Var("TDR").AsFloat() +
                                 s.Field("Voucher", copy.dr_field).AsFloat());
    s.Var("TCR") = report::Value(s.Var("TCR").AsFloat() +
                                 s.Field("Voucher", copy.cr_field).AsFloat());
    s.Var("GZ_NAME") = s.Field("Voucher", "GZ_NAME").AsString();
    s.Var("CREATED_NAME") = s.Field("Voucher", "CREATED_NAME").AsString();
    if (copy.reviewer) s.Var("FH_NAME") = s.Field("Voucher", "FH_NAME").AsString();
  });
  rep.Handler("GroupFooter1OnBeforePrint", [](report::Script& s) {
    // The voucher's last line number is its line count; the blank rows fill its last
    // page up to PageMaxRow rows.
    const int blanks = BlankRowsAfter(s.Line());
    for (int i = 0; i < blanks; ++i) s.ShowBand("Child1");
    // The band is also attached to the group footer as its child. Keeping it hidden leaves the
    // blank rows to the ShowBand calls above, with no extra one from that link.
    s.Band("Child1").SetVisible(false);
  });
  // Works on the running sums, so on a voucher of several pages an earlier page's footer judges
  // only the lines printed up to there. If both sums are 105, TotalMemo reads kCapitalPrefix
  // followed by 壹佰零伍元整; if they differ, it is blank.
  rep.Handler("PageFooter1OnBeforePrint", [copy](report::Script& s) {
    const double tdr = s.Var("TDR").AsFloat(), tcr = s.Var("TCR").AsFloat();
    const bool agree = TotalsAgree(tdr, tcr);
    s.Memo("TotalMemo").SetText(agree ? std::string(kCapitalPrefix) + NtoC(tdr) : std::string());
    // With totals_always the figures print even when the sides differ, but the amount in words
    // still needs agreement.
    const bool show = agree || copy.totals_always;
    s.Memo("Memo20").SetText(show ? "[TDR]" : "");
    s.Memo("Memo21").SetText(show ? "[TCR]" : "");
  });

  report::Page& page = rep.AddPage("Page1")
                           .Paper(kPaperWidthMm, kPaperHeightMm)
                           .Orient(report::Orientation::Portrait)
                           .Margins(29, 10, 7, 8)
                           .DefaultFont(frame::Song());
  const Columns c = ColumnsOf(spec);

  AddHeader(page.AddBand(BandKind::PageHeader, "PageHeader1", 25), spec, c);
  // Has no height and prints nothing itself. It starts a new page and restarts the page numbers
  // whenever group_field changes, so lines of one voucher must be adjacent in the dataset;
  // otherwise the voucher would split into several forms.
  page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0)
      .Condition("Voucher.\"" + spec.group_field + "\"")
      .StartNewPage()
      .ResetPageNumbers()
      .OnBeforePrint("GroupHeader1OnBeforePrint");
  AddRow(page.AddBand(BandKind::MasterData, "MasterData1", 12)
             .Dataset("Voucher")
             .OnAfterPrint("MasterData1OnAfterPrint"),
         spec, c);
  page.AddBand(BandKind::GroupFooter, "GroupFooter1", 0)
      .OnBeforePrint("GroupFooter1OnBeforePrint")
      .Child("Child1");
  AddBlankRow(page.AddBand(BandKind::Child, "Child1", 12).Visible(false), c);
  AddFooter(page.AddBand(BandKind::PageFooter, "PageFooter1", 15).OnBeforePrint(
                "PageFooter1OnBeforePrint"),
            spec, c);
}

}  // namespace voucherform
