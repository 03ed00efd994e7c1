#pragma once
// The multi-column ledger template frxReport1: for each head account and column page a
// group from a new page with the page's analysis column headings, the opening row, the
// head account's lines month by month, and after each month the month total and the
// running balance of the total column and of every analysis column. It reads the
// header rows as "ProjBooksH", the line rows as "ProjBooksL" and the chosen set of
// books as "BookSetsF".
#include <string>

#include "platform/report/report.h"
#include "reports/acctmulticol/edition.h"

namespace data { class ReportDataset; }

namespace acctmulticol {

inline constexpr const char* kTitle = "科目多栏式明细账";
inline constexpr const char* kUnpostedMark = "含未过账";

// Builds frxReport1 into `rep` (cleared first) for the edition.
void BuildTemplate(report::Report& rep, const Edition& edition, data::ReportDataset& header,
                   data::ReportDataset& lines, data::ReportDataset& book_sets);

// The direction of a running balance of a head account whose column 1 has the type
// sign `acct_type` (1 debit-normal, else credit-normal): "借" or "贷", or "平" when the
// balance rounds to 0.00.
std::string DirectionText(long long acct_type, double balance);

}  // namespace acctmulticol
