#pragma once
// The report template frxReport1 of the Genledg dialog: one page per level-1 account
// with its year-opening balance, then two rows per period (the period's debits and
// credits, the year-to-date totals) with the running balance and its direction. It
// reads "AcctBalance", "AcctBooks" and "BookSetsF".
#include <string>

#include "platform/report/report.h"
#include "reports/genledg/edition.h"

namespace data { class ReportDataset; }

namespace genledg {

inline constexpr const char* kTitle = "总分类账";
inline constexpr const char* kUnpostedMark = "含未过账";

// Builds frxReport1 into `rep` (cleared first) for the edition.
void BuildTemplate(report::Report& rep, const Edition& edition,
                   data::ReportDataset& acct_balance, data::ReportDataset& acct_books,
                   data::ReportDataset& book_sets);

// The direction printed beside a balance: "借" for a debit-normal account ("借" as
// AcctBalance gives the type), else "贷"; "平" when the balance reads as zero with two
// decimals.
std::string DirectionText(const std::string& acct_type, double balance);

}  // namespace genledg
