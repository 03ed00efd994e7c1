#pragma once
// The two report templates of the Recvdetail dialog over the rows of AP_Invoices:
// frxReport1, one continuous table ending with the grand balance "累      计", and
// frxReport2, the same table with every counterparty on a new page and no grand
// balance. Per counterparty: an opening line, its rows with the running outstanding
// balance, and a subtotal line with its closing balance.
#include "platform/report/report.h"
#include "reports/recvdetail/edition.h"

namespace data { class ReportDataset; }

namespace recvdetail {

inline constexpr const char* kTitle = "应收款项明细表";

// Builds frxReport1 (per_page false) or frxReport2 (true) into `rep` (cleared first).
void BuildTemplate(report::Report& rep, const Edition& edition, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets);

}  // namespace recvdetail
