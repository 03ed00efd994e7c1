#pragma once
// The Vchsummary family's edition table and the final texts of its queries.
//
// The three editions run one dialog, one data module and one template; they differ in
// the year list, the page-number text and the lines and first-level accounts the
// summary queries take (_N: even-length codes on four-character accounts; _J and plain:
// a union of the older chart's half, odd-length codes on three-character accounts, and
// the newer chart's, even length on four).
#include <string>
#include <vector>

#include "frame/sql_blocks.h"

namespace vchsummary {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;    // YearCB items
  std::string default_year;          // YearCB text at start
  bool default_year_chosen = false;  // chosen as an item (plain) or only shown
  std::string page_no_text;          // PageNoM
  bool two_halves = false;           // the summary is the union of the two charts' halves
  frame::SqlConstants sql;           // parity rule and first-level length of a single query
};

const Edition& EditionOf(frame::Edition edition);

// The two summary queries, one per mode of the dialog.
enum class Mode { ABatch, ANo };

// "Voucher_By_ABatch" / "Voucher_By_ANo".
std::string QueryName(Mode mode);

// Final text (header included, placeholders expanded) of a summary query.
std::string SummaryQueryText(const Edition& e, Mode mode);

}  // namespace vchsummary
