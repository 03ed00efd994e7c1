#pragma once
// The three-column ledger template frxReport1: each account of the range from a new
// page, its opening line, its lines month by month, and after each month the month
// total and the year-to-date line with the running balance and its direction. It reads
// the request's ledger query as "AcctBooks" and the chosen set of books as "BookSetsF".
// Built by the builder it shares with the project ledger, from this ledger's layout.
#include <string>

#include "platform/report/report.h"
#include "reports/acctthreecol/edition.h"

namespace data { class ReportDataset; }

namespace acctthreecol {

inline constexpr const char* kTitle = "科目三栏式明细账";

// Builds frxReport1 into `rep` (cleared first) for the edition.
void BuildTemplate(report::Report& rep, const Edition& edition,
                   data::ReportDataset& acct_books, data::ReportDataset& book_sets);

// The direction of a balance on an account of the given normal side ("借" or "贷"):
// that side, or "平" when the balance rounded to two decimals is zero.
std::string DirectionText(const std::string& acct_side, double balance);

}  // namespace acctthreecol
