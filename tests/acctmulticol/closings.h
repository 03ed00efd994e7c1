#pragma once
// What both multi-column ledgers' tests read from a prepared report: the closing
// balance of each group (head and column page), and the ledger balance of a head
// computed from GL_BALANCES.
#include <string>
#include <vector>

#include "platform/report/prepared.h"

namespace multicol_test {

struct Closing {
  double balance = 0;     // the last "本年累计" total of the group, as printed
  std::string direction;  // its direction text
  int first_page = 0;     // 0-based
};

// One entry per group, in print order, from the outline (one item per group): the last
// `sum_memo` and `dir_memo` texts on the group's pages.
std::vector<Closing> GroupClosings(const report::PreparedReport& r, const std::string& sum_memo,
                                   const std::string& dir_memo);

// A printed amount ("-1,234.50"; blank for 0) as a number.
double PrintedAmount(const std::string& text);

// What the ledger says a head owes or holds at the end of `period`: the balances of
// the detail combinations (chart 50101, unit 0101) whose account code begins with
// `code_prefix` (and, when `project` is not empty, whose SEGMENT5 is `project`), with
// the even-length-or-9 rule on the code, signed +1 for debit-normal `sign_type` ("A",
// "E") and -1 otherwise.
double LedgerBalance(const std::string& path, int sob_id, const std::string& period,
                     const std::string& code_prefix, const std::string& project,
                     const std::string& sign_type);

// Character 5 of the account's COMPILED_VALUE_ATTRIBUTES (value set 1003).
std::string AccountType(const std::string& path, const std::string& code);

}  // namespace multicol_test
