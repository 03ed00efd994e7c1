#pragma once
// The two report templates of the Recvdunning dialog over the rows of AP_Invoices:
// frxReport1, one continuous list with a subtotal per counterparty and the total
// "累      计" at the end, and frxReport2, every counterparty on a new page and no
// total. Both group on the counterparty's number. Each row is an outstanding
// item: the amount lent, the amount repaid so far and the amount still owed.
#include "platform/report/report.h"
#include "reports/recvdunning/edition.h"

namespace data { class ReportDataset; }

namespace recvdunning {

inline constexpr const char* kTitle = "应收款项催报单";

// Builds frxReport1 (per_page false) or frxReport2 (true) into `rep` (cleared first).
void BuildTemplate(report::Report& rep, const Edition& edition, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets);

}  // namespace recvdunning
