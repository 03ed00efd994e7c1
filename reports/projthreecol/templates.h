#pragma once
// The project three-column ledger template frxReport1: each project of the range from a
// new page and within it each account from a new page, with the project and the
// account in the page header; per pair of project and account its opening line, its
// lines month by month (months with lines only), and after each month the month total
// and the year-to-date line with the running balance and its direction. It reads the
// request's ledger query as "AcctBooks" and the chosen set of books as "BookSetsF".
// Built by the builder it shares with the account ledger, from this ledger's layout.
#include <string>

#include "platform/report/report.h"
#include "reports/projthreecol/edition.h"

namespace data { class ReportDataset; }

namespace projthreecol {

inline constexpr const char* kTitle = "课题科目三栏式明细账";
inline constexpr const char* kTitleJJ = "项目科目三栏式明细账";
inline constexpr const char* kProjLine = "课题：([AcctBooks.\"PROJNO\"]) [AcctBooks.\"PROJNAME\"]";
inline constexpr const char* kProjLineJJ = "项目：([AcctBooks.\"PROJNO\"]) [AcctBooks.\"PROJNAME\"]";
inline constexpr const char* kAcctLine = "科目：([AcctBooks.\"CODE\"]) [AcctBooks.\"CODENAME\"]";

// Builds frxReport1 into `rep` (cleared first) for the edition.
void BuildTemplate(report::Report& rep, const Edition& edition,
                   data::ReportDataset& acct_books, data::ReportDataset& book_sets);

// The direction of a balance on an account of the given normal side ("借" or "贷"):
// that side, or "平" when the balance rounded to two decimals is zero.
std::string DirectionText(const std::string& acct_side, double balance);

}  // namespace projthreecol
