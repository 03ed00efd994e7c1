#pragma once
// The two report templates of the Paydunning dialog over the rows of AP_Invoices:
// frxReport1, one continuous list with a subtotal per supplier and the total
// "累      计" at the end, and frxReport2, every supplier on a new page and no total.
// Both group on the supplier's number. Each row is an invoice still held: the amount
// held, the amount paid so far and the balance still held.
#include "platform/report/report.h"
#include "reports/paydunning/edition.h"

namespace data { class ReportDataset; }

namespace paydunning {

inline constexpr const char* kTitle = "应付款项催报单";

// Builds frxReport1 (per_page false) or frxReport2 (true) into `rep` (cleared first).
void BuildTemplate(report::Report& rep, const Edition& edition, bool per_page,
                   data::ReportDataset& ap_invoices, data::ReportDataset& book_sets);

}  // namespace paydunning
