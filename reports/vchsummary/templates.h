#pragma once
// The template frxReport1 of the voucher summary table: one row per first-level
// account of the request's summary ("Voucher") with the debit and credit totals and the
// line count, a grand-total row, and the unit of the chosen set of books ("BookSetsF").
#include "platform/report/report.h"
#include "reports/vchsummary/edition.h"

namespace data { class ReportDataset; }

namespace vchsummary {

inline constexpr const char* kTitle = "记账凭证汇总表";
inline constexpr const char* kUnpostedMark = "含未过账";

// Builds frxReport1 into `rep` (cleared first) for the edition.
void BuildTemplate(report::Report& rep, const Edition& edition, data::ReportDataset& voucher,
                   data::ReportDataset& book_sets);

}  // namespace vchsummary
