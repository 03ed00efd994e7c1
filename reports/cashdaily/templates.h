#pragma once
// The daily report template frxReport1: one row per cash account with the balance at
// the start of the day, the day's receipts and payments and the balance at its end;
// under the rows of every page their sums, the unit and the print time. It reads the
// request's query as "AcctBooks" and the chosen set of books as "BookSetsF".
#include "platform/report/report.h"
#include "reports/cashdaily/edition.h"

namespace data { class ReportDataset; }

namespace cashdaily {

inline constexpr const char* kTitle = "库存现金日报表";
inline constexpr const char* kUnpostedMark = "含未过账";

// Builds frxReport1 into `rep` (cleared first) for the edition.
void BuildTemplate(report::Report& rep, const Edition& edition,
                   data::ReportDataset& acct_books, data::ReportDataset& book_sets);

}  // namespace cashdaily
