#pragma once
// The journal template frxReport1: the chosen account from a new page, its opening
// line, its lines in date order, and after each day, each period and the year to date
// the totals with the running balance and its direction. It reads the request's
// journal query as "AcctBooks" and the chosen set of books as "BookSetsF".
#include <string>

#include "platform/report/report.h"
#include "reports/cashbankjnl/edition.h"

namespace data { class ReportDataset; }

namespace cashbankjnl {

inline constexpr const char* kTitleCash = "现金日记账";
inline constexpr const char* kTitleBank = "银行存款日记账";
inline constexpr const char* kUnpostedMark = "含未过账";

// The title of a journal ("cash" or "bank"): on the page, the exported files and the
// print job.
inline const char* JournalTitle(const std::string& code_type) {
  return code_type == "cash" ? kTitleCash : kTitleBank;
}

// Builds frxReport1 into `rep` (cleared first) for the edition.
void BuildTemplate(report::Report& rep, const Edition& edition,
                   data::ReportDataset& acct_books, data::ReportDataset& book_sets);

// The direction of a balance on an account of the given normal side ("借" or "贷"):
// that side, or "平" when the balance rounded to two decimals is zero.
std::string DirectionText(const std::string& acct_side, double balance);

}  // namespace cashbankjnl
