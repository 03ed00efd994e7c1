#pragma once
// The Projmulticol family's edition table and the final texts of its queries: the two
// project lists and the header and line queries of the project multi-column ledger in
// four variants each. The _N and _J editions share one dialog, one data module and one
// template; they differ in the year list and default, whether the account fields take
// typing, the parity rule of the plain variants and the number of preparation passes.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace projmulticol {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;  // YearCB items
  std::string default_year;        // YearCB initial text (no item chosen)
  bool codes_editable = false;     // CodeE1, CodeE2 take typing (_N)
  frame::Parity parity = frame::Parity::None;  // rule on SEGMENT3 of the plain variants
  bool two_pass = false;           // the template is prepared in two passes (_J)
};

const Edition& EditionOf(frame::Edition edition);

// Header (H) and line (L) texts: posted only or with unposted lines (U), on the chart
// whose project is SEGMENT5 or on the one whose project is SEGMENT2 (JJ).
enum class MultiQuery {
  ProjBooksH, ProjBooksHU, ProjBooksJJH, ProjBooksJJHU,
  ProjBooksL, ProjBooksLU, ProjBooksJJL, ProjBooksJJLU,
};
inline constexpr int kMultiQueryCount = 8;
inline constexpr int kColumnsPerPage = 12;

std::string_view QueryName(MultiQuery q);
bool IsHeader(MultiQuery q);
bool IsUnposted(MultiQuery q);
bool IsJJ(MultiQuery q);
// The line query of a header query and back.
MultiQuery LineOf(MultiQuery header);

// The pair of a request, by SEGMENT ("SEGMENT5" or another) and the posting status.
struct QueryPair {
  MultiQuery header, line;
};
QueryPair ChoosePair(const std::string& segment, bool unposted);

// YEAR1 of the header queries: the year when it comes after "2006" in text order,
// else "2006".
std::string Year1(const std::string& year);

// The final text (header included, placeholders expanded) of a ledger query.
// With `all_projects`, the line query's text for every project of the range at once,
// ordered by project first.
std::string QueryText(const Edition& e, MultiQuery q, bool all_projects = false);
// The final text of SeleList (segment 5) or SeleListJJ (segment 2).
std::string SeleListText(bool jj);

}  // namespace projmulticol
