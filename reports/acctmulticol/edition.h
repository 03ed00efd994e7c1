#pragma once
// The Acctmulticol family's edition table and the final texts of its six queries. The
// _N and _J editions share one dialog, one data module and one template; they differ
// in the year list and default, whether the account fields take typing, the parity
// rule of the queries and the number of preparation passes.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace acctmulticol {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;  // YearCB items
  std::string default_year;        // YearCB initial text (no item chosen)
  bool codes_editable = false;     // CodeE1, CodeE2 take typing (_N)
  frame::Parity parity = frame::Parity::None;  // rule on SEGMENT3 of the main texts
  bool two_pass = false;           // the template is prepared in two passes (_J)
};

const Edition& EditionOf(frame::Edition edition);

// The queries: header and line texts, posted only (no suffix) or with unposted lines
// (U), and the line texts of a chart whose project segment is SEGMENT2 (JJ).
enum class MultiQuery { ProjBooksH, ProjBooksHU, ProjBooksL, ProjBooksLU, ProjBooksLJJ, ProjBooksLUJJ };
constexpr int kMultiQueryCount = 6;
inline constexpr int kColumnsPerPage = 12;

std::string_view QueryName(MultiQuery q);
bool IsHeader(MultiQuery q);
bool IsUnposted(MultiQuery q);
bool IsJJ(MultiQuery q);

// The pair of a request: header and line query for the chart and posting status.
struct QueryPair {
  MultiQuery header, line;
};
QueryPair ChoosePair(bool segment2_chart, bool unposted);

// Whether a set of books' unit value set name marks the chart whose project is SEGMENT2.
bool IsJJChart(std::string_view coa_name);

// YEAR1 of the queries: the year when it comes after "2006" in text order, else "2006".
std::string Year1(const std::string& year);

// The final text (header included, placeholders expanded) of a query; of a line query
// with `all_heads`, the text that returns the lines of every head account at once,
// ordered by head account first.
std::string QueryText(const Edition& e, MultiQuery q, bool all_heads = false);

}  // namespace acctmulticol
