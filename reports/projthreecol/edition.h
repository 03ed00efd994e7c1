#pragma once
// The Projthreecol family's edition table and the final texts of its four ledger
// queries. The three editions share one dialog, one data module and one template; what
// differs is data: the year list, whether the account fields take typing, the cut and
// parity rule of the ordinary chart's queries, and the page-number text.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace projthreecol {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;    // YearCB items
  std::string default_year;          // YearCB initial text
  bool default_year_chosen = false;  // the initial text is chosen as an item (plain)
  bool codes_editable = false;       // CodeE1, CodeE2 take typing (_N)
  frame::SqlConstants sql;           // cut and parity of AcctBooks, AcctBooksU
  std::string page_no_text;          // the page footer's text
};

const Edition& EditionOf(frame::Edition edition);

// The four ledger queries.
enum class LedgerQuery { AcctBooks, AcctBooksU, AcctBooksJJ, AcctBooksUJJ };
constexpr int kLedgerQueryCount = 4;

std::string_view QueryName(LedgerQuery q);
// The query of a request: by the project segment chosen at start-up ("SEGMENT5" gives
// the ordinary pair, any other value the "JJCOA" pair) and whether unposted lines
// count.
LedgerQuery ChooseLedgerQuery(const std::string& segment, bool unposted);
bool IsJJ(LedgerQuery q);
bool IsUnposted(LedgerQuery q);

// The final text (header included, placeholders expanded) of a ledger query.
std::string LedgerQueryText(const Edition& e, LedgerQuery q);

}  // namespace projthreecol
