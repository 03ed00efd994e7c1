#pragma once
// The two report templates of the Trialbal dialog: frxReport1, the table by account,
// and frxReport2, the table by project and account with one project per page. Both
// read the request's balance query as "AcctBalance" and the chosen set of books as
// "BookSetsF", and carry the same event handlers.
#include <string>

#include "platform/report/report.h"
#include "reports/trialbal/edition.h"

namespace data { class ReportDataset; }

namespace trialbal {

// Texts the handlers set.
inline constexpr const char* kTitle = "科目发生额及余额表";
inline constexpr const char* kUnpostedMark = "含未过账";

// Builds frxReport1 (per_project false) or frxReport2 (true) into `rep` (cleared first)
// for the edition, reading the two report datasets.
void BuildTemplate(report::Report& rep, const Edition& edition, bool per_project,
                   data::ReportDataset& acct_balance, data::ReportDataset& book_sets);

// The direction text of a row: "借" for account types A and E, else "贷"; "平" when
// the balance rounded to two decimals is zero.
std::string DirectionText(const std::string& acct_type, double bal);

}  // namespace trialbal
