/*
 * Builds the payables voucher form by having the shared voucher form builder lay out a filled-in
 * spec and then adjusting the result. The adjustments find bands and memos by name, so they can
 * only run after the shared builder, and they depend on the names it gives. A handler registered
 * on the report sets the fixed texts again when a run starts.
 */
#include "reports/payvchprint/template.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/data/report_dataset.h"
#include "reports/voucherform/voucher_form.h"

namespace payvchprint {
namespace {

// Throws when the memo is absent, so a renamed cell in the shared form shows up while the template
// is built and not as a misplaced cell in print.
report::Memo& MemoOf(report::Report& rep, const char* name) {
  report::Memo* m = rep.FindMemo(name);
  if (!m) throw std::logic_error(std::string("voucher form lacks ") + name);
  return *m;
}

// A width of 0 keeps the memo's present width, as for VNoM below; the height is left alone in
// every case.
void Move(report::Report& rep, const char* name, double left, double top, double width) {
  report::Memo& m = MemoOf(rep, name);
  m.box.left = left;
  m.box.top = top;
  if (width > 0) m.box.width = width;
}

// These texts are written at the start of a run and replace what the template holds for the same
// memos, so a wording change must be made here as well as in the spec. The parts in square
// brackets are report expressions, not literal text.
void StartReport(report::Script& s) {
  s.Dataset("Voucher").First();
  s.Memo("OrgNameM").SetText("Norvale[BookSetsF.\"INS_NAME\"]");
  s.Memo("TitleM").SetText(voucherform::kTitle);
  s.Memo("VNoM").SetText(kVNoText);
  s.Memo("VDateM").SetText(kVDateText);
  s.Memo("VCountM").SetText(kVCountText);
  s.Memo("Memo12").SetText("摘      要");
  s.Memo("Memo13").SetText("经办人");
  s.Memo("Memo14").SetText("帐户信息");
  s.Memo("Memo15").SetText("借方金额");
  s.Memo("Memo16").SetText("贷方金额");
  s.Memo("Memo11").SetText("合计");
  s.Memo("Memo24").SetText("财务负责人：[Voucher.\"MONITOR\"]");
  s.Memo("Memo28").SetText("记账： [GZ_NAME]");
  s.Memo("Memo29").SetText("复核：");
  s.Memo("Memo30").SetText("制单：[CREATED_NAME]");
  s.Memo("Memo5").SetText("出纳：[Voucher.\"CHUNA\"]");
}

}  // namespace

void BuildPayVoucherForm(report::Report& rep, data::ReportDataset& voucher,
                         data::ReportDataset& book_sets) {
  voucherform::VoucherFormSpec spec;
  spec.layout = voucherform::Layout::Segment5;
  spec.status_text.clear();
  spec.vno_text = kVNoText;
  spec.vdate_text = kVDateText;
  spec.vcount_field.clear();
  spec.vcount_text = kVCountText;
  spec.summary_text = "[Voucher.\"IDESC\"]";
  spec.handler_text = "[Voucher.\"ATTRIBUTE1\"]";
  // Two lines in one cell: the account and project codes joined by a dot, then their names joined
  // the same way.
  spec.account_text =
      "[Voucher.\"ICODE\"].[Voucher.\"IPROJ\"]\n[Voucher.\"CODENAME\"].[Voucher.\"PROJNAME\"]";
  spec.dr_text = "[Voucher.\"DR\"]";
  spec.cr_text = "[Voucher.\"CR\"]";
  spec.reviewer = false;
  spec.totals_always = true;
  spec.title = kReportTitle;
  // The same left edge, 177, is used for the three header cells placed by hand below; move them
  // together.
  spec.right_cells_x = 177;
  spec.org_name_x = 0;
  spec.group_field = "INO";
  spec.total_label_memo = "Memo11";
  voucherform::BuildVoucherForm(rep, spec, voucher, book_sets);

  // The start-of-report texts: no status cell.
  rep.Handler("frxReport1OnStartReport", [](report::Script& s) { StartReport(s); });

  // Page header: no status cell; the voucher number at the top, the invoice voucher
  // number under it (growing with its text), the attachment count under that.
  report::Band* ph = rep.FindBand("PageHeader1");
  if (!ph) throw std::logic_error("voucher form lacks PageHeader1");
  // Erasing shifts the memos stored after it, so the steps below look each memo up by name and
  // hold no earlier reference.
  std::erase_if(ph->memos, [](const report::Memo& m) { return m.name == "StatusM"; });
  Move(rep, "VNoM", 177, 2, 0);
  // Fills the gap between VNoM at top 2 and VCountM at top 12, and borrows the font of VNoM so the
  // two numbers look alike.
  ph->AddMemo("Memo1", {177, 7, 34, 5})
      .Font(MemoOf(rep, "VNoM").font)
      .AutoWidth()
      .Text(kInvoiceNoText);
  Move(rep, "VCountM", 177, 12, 52);
  MemoOf(rep, "VDateM").box.width = 48;
  Move(rep, "OrgNameM", 0, 12, 102);

  // Signature line.
  Move(rep, "Memo24", 2, 10, 52);
  // Each signature cell starts at or after the end of the one before: 55 + 47 = 102 lies before
  // 104, and 148 + 39 = 187 is exactly where Memo5 begins. Widening one means moving those to its
  // right.
  Move(rep, "Memo28", 55, 10, 47);
  Move(rep, "Memo29", 104, 10, 41);
  Move(rep, "Memo30", 148, 10, 39);
  Move(rep, "Memo5", 187, 10, 43);
}

}  // namespace payvchprint
