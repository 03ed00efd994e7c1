#pragma once
// The two report templates of the Paydetail dialog over the rows of AP_Invoices:
// frxReport1, one continuous table ending with the grand balance "累      计", and
// frxReport2, the same table with every counterparty on a new page and no grand
// balance. Amounts are held on the credit side: per counterparty an opening credit
// balance, its rows with the running balance held (credits minus debits), and a
// subtotal line with its closing balance held.
#include "platform/report/report.h"
#include "reports/paydetail/edition.h"

namespace data { class ReportDataset; }

namespace paydetail {

inline constexpr const char* kTitle = "应付款项明细表";

// Builds frxReport1 (per_page false) or frxReport2 (true) into `rep` (cleared first).
void BuildTemplate(report::Report& rep, const Edition& edition, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets);

}  // namespace paydetail
