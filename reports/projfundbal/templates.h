#pragma once
// The two report templates of the Projfundbal dialog: frxReport1, the funds balance
// table grouped by funding source or department, and frxReport2, the table for a range
// of projects. Both read the request's query as "AcctBooks" and the first set of books
// as "BookSetsF".
#include "platform/report/report.h"
#include "reports/projfundbal/edition.h"

namespace data { class ReportDataset; }

namespace projfundbal {

inline constexpr const char* kTitle = "课题经费余额表";
inline constexpr const char* kUnpostedMark = "含未过账";

// Builds frxReport1 (grouped true) or frxReport2 (false) into `rep` (cleared first).
void BuildTemplate(report::Report& rep, const Edition& edition, bool grouped,
                   data::ReportDataset& acct_books, data::ReportDataset& book_sets);

}  // namespace projfundbal
