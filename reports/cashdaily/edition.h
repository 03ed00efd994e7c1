#pragma once
// The Cashdaily family's edition table and the final texts of its queries.
//
// The three editions share one dialog, one data module and one template; they differ
// in data: the year list, the cash account prefix of the ordinary chart, the characters
// an account code is cut to, the page-number text, the two-pass flag and the widths of
// the code and name columns.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace cashdaily {

// The cash account prefix of a chart whose COA_NAME holds "JJ", in every edition.
inline constexpr const char* kJJCashCode = "233";

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;    // YearCB items
  std::string default_year;          // YearCB initial text
  bool default_year_chosen = false;  // the initial text is chosen as an item (plain)
  std::string cash_code;             // CASH_CODE outside the "JJ" chart
  frame::SqlConstants sql;           // cut: characters of the account code
  std::string page_no_text;          // PageNoM
  bool two_pass = false;             // the template is prepared in two passes
  double code_width = 27, name_width = 63;  // millimetres
};

const Edition& EditionOf(frame::Edition edition);

// Whether a set of books' unit value set name marks the "JJ" chart ("JJ" anywhere).
bool IsJJChart(std::string_view coa_name);
// CASH_CODE for a set of books of the given unit value set name.
std::string CashCodeOf(const Edition& e, std::string_view coa_name);

// Final texts (header included, placeholders expanded) of the family's queries.
std::string DateListText(const Edition& e);
// AcctBooks (posted lines only) or AcctBooksU (unposted lines too).
std::string AcctBooksText(const Edition& e, bool unposted);

}  // namespace cashdaily
