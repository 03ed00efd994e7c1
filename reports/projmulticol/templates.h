#pragma once
// The project multi-column ledger template frxReport1: for each project and column
// page a group from a new sheet with the page's analysis column headings, the opening
// row, all lines of the project month by month, and after each month the month total
// and the running balance of the total column and of every analysis column of the
// page. It reads the header rows as "ProjBooksH", the line rows as "ProjBooksL" and
// the chosen set of books as "BookSetsF".
#include <string>

#include "platform/report/report.h"
#include "reports/projmulticol/edition.h"

namespace data { class ReportDataset; }

namespace projmulticol {

inline constexpr const char* kTitle = "课题多栏式明细帐";
inline constexpr const char* kTitleJJ = "项目多栏式明细帐";
inline constexpr const char* kUnpostedMark = "含未过账";

// Builds frxReport1 into `rep` (cleared first) for the edition.
void BuildTemplate(report::Report& rep, const Edition& edition, data::ReportDataset& header,
                   data::ReportDataset& lines, data::ReportDataset& book_sets);

// The direction text of a balance of a page whose column 1 account has the sign
// `acct_type` (1 debit-normal, else credit-normal): "借" or "贷", or "平" when the
// balance rounds to 0.00.
std::string DirectionText(long long acct_type, double balance);

// The report title for a chart's COA_NAME: the project form when it holds "JJ".
std::string TitleFor(const std::string& coa_name);

}  // namespace projmulticol
