#pragma once
// The printed journal voucher (记账凭证) of the voucher reports: 255 x 127 mm, six
// voucher rows to a page, blank rows filling the last page of a voucher, the debit and
// credit totals and the capital amount in the page footer.
//
// BuildVoucherForm builds the template frxReport1 (project in SEGMENT5) or frxReport2
// (the "JJCOA" charts, project in SEGMENT2) with its event handlers
// (frxReport1OnStartReport, GroupHeader1OnBeforePrint, MasterData1OnAfterPrint,
// GroupFooter1OnBeforePrint, PageFooter1OnBeforePrint) and script variables
// (PageMaxRow, TDR, TCR, GZ_NAME, CREATED_NAME, FH_NAME). The report datasets are
// "Voucher" (the voucher lines, ordered by voucher number) and "BookSetsF".
//
// Families whose copy of the form differs state it in a VoucherFormSpec: other column
// names, other start-of-report texts, no reviewer, totals printed on every page.
#include <string>
#include <vector>

#include "platform/report/report.h"

namespace data { class ReportDataset; }

namespace voucherform {

inline constexpr int kPageMaxRow = 6;            // voucher rows a page holds
inline constexpr double kPaperWidthMm = 255;
inline constexpr double kPaperHeightMm = 127;
inline constexpr const char* kTitle = "记  账  凭  证";
inline constexpr const char* kCapitalPrefix = "人民币（大写）：";
inline constexpr const char* kNoAttachmentText = "附件     张";

enum class Layout {
  Segment5,  // frxReport1: account cell of two lines, account 85 / amounts 26 + 26 mm
  JJ,        // frxReport2: account cell of three lines, account 84 / amounts 26 + 27 mm
};

// What a family's copy of the form prints. The defaults are the general-ledger voucher
// print's frxReport1; JevchprintSpec gives both of its templates.
struct VoucherFormSpec {
  Layout layout = Layout::Segment5;
  std::string status_text = "[Voucher.\"ASTATUS\"]";     // StatusM ("" sets no status)
  std::string vno_text = "凭证编号：[Voucher.\"ANO\"]";  // VNoM
  std::string vdate_text = "[Voucher.\"ADATE\"]";        // VDateM (date format)
  // VCountM: bound to this column of "Voucher" when not empty (prints the column of
  // the row the page starts with); else it prints vcount_text.
  std::string vcount_field = "FJ";
  std::string vcount_text = kNoAttachmentText;
  std::string summary_text = "[Voucher.\"ANOTE\"]";      // Memo2
  std::string handler_text = "[Voucher.\"ANAME\"]";      // Memo8
  std::string account_text;  // Memo3; empty: the layout's default lines
  std::string dr_text = "[Voucher.\"DR\"]";
  std::string cr_text = "[Voucher.\"CR\"]";
  // Line columns summed into TDR / TCR and copied into the name variables.
  std::string dr_field = "DR", cr_field = "CR";
  bool reviewer = true;              // FH_NAME variable and "复核：[FH_NAME]"
  // true: the total cells print the running totals on every page whether or not they
  // agree (the capital amount still only when they agree).
  bool totals_always = false;
  std::string title = "记账凭证";    // the prepared report's document title
  // Geometry (millimetres on the band): the widths of the six columns (number, summary,
  // handler, account, debit, credit; empty: the layout's), the left edge of StatusM,
  // VNoM and VCountM and of OrgNameM (negative: the layout's).
  std::vector<double> column_widths;
  double right_cells_x = -1;
  double org_name_x = -1;
  std::string group_field = "ANO";       // one voucher per value of this column
  std::string total_label_memo = "Memo1";  // name of the "合计" cell
};
// Cells and handlers not covered here are changed on the built template
// (Report::FindMemo, Report::Handler replaces a handler of the same name).

// The spec of the general-ledger voucher print's frxReport1 (jj false) or frxReport2.
VoucherFormSpec JevchprintSpec(bool jj);

// Builds the template into `rep` (cleared first). The two datasets are registered under
// their user names ("Voucher", "BookSetsF").
void BuildVoucherForm(report::Report& rep, const VoucherFormSpec& spec,
                      data::ReportDataset& voucher, data::ReportDataset& book_sets);

// The blank rows that fill the last page of a voucher of `line_count` lines.
int BlankRowsAfter(int line_count);

// The totals test of the page footer: both formatted with "#,##0.00" give one text.
bool TotalsAgree(double tdr, double tcr);

}  // namespace voucherform
