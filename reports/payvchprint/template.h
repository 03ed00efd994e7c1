#pragma once
// The payables voucher template frxReport1: the shared voucher form with the columns
// of the payables voucher queries, one voucher per voucher number (INO), the invoice
// voucher number of a payment under the voucher number, the running totals printed on
// every page and no reviewer name.
#include "platform/report/report.h"

namespace data { class ReportDataset; }

namespace payvchprint {

inline constexpr const char* kReportTitle = "记账凭证";

// The form's texts that differ from the general-ledger voucher print.
inline constexpr const char* kVNoText = "凭证编号：[Voucher.\"INO\"]";
inline constexpr const char* kInvoiceNoText = "发票凭证号：[Voucher.\"INUM\"] ";
inline constexpr const char* kVDateText = "[Voucher.\"IDATE\"]";
inline constexpr const char* kVCountText = "附件    [Voucher.\"ATTRIBUTE3\"]  张";

// Builds the template into `rep` (cleared first) over the report datasets "Voucher"
// and "BookSetsF".
void BuildPayVoucherForm(report::Report& rep, data::ReportDataset& voucher,
                         data::ReportDataset& book_sets);

}  // namespace payvchprint
