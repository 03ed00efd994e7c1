#pragma once
// The Vchsummary family's edition table and the final texts of its queries.
//
// The three editions run one dialog, one data module and one template; they differ in
// the year list, the page-number text and how a line finds its first-level account:
// every line lands on the account of three characters (the older chart, the project
// funds, the "JJCOA" chart) or four (the newer chart) that its code begins with, or
// under its own code where there is none; _N tries four characters first, _J and
// plain take the length of the line's chart by the parity of its code (odd: three,
// even: four) and list the older chart's accounts first.
#include <string>
#include <vector>

#include "frame/family.h"

namespace vchsummary {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;    // YearCB items
  std::string default_year;          // YearCB text at start
  bool default_year_chosen = false;  // chosen as an item (plain) or only shown
  std::string page_no_text;          // PageNoM
  // The older chart's accounts first, then the newer chart's; a line's first-level
  // length follows the parity of its code (odd three, even four), the other length next.
  bool two_halves = false;
  // Without two halves: the first-level length a line tries first (the other next).
  int first_level = 4;
};

const Edition& EditionOf(frame::Edition edition);

// The two summary queries, one per mode of the dialog.
enum class Mode { ABatch, ANo };

// "Voucher_By_ABatch" / "Voucher_By_ANo".
std::string QueryName(Mode mode);

// Final text (header included, placeholders expanded) of a summary query.
std::string SummaryQueryText(const Edition& e, Mode mode);

}  // namespace vchsummary
