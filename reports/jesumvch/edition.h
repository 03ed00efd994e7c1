#pragma once
// The Jesumvch family's edition table and the final texts of its queries.
//
// The _N and _J editions run the same code, queries and template; they differ only in
// the year list of the dialog.
#include <string>
#include <vector>

#include "frame/sql_blocks.h"

namespace jesumvch {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;  // YearCB items
  std::string default_year;        // YearCB text at start
};

const Edition& EditionOf(frame::Edition edition);

// Final texts (header included, placeholders expanded) of the family's queries.
std::string VoucherHeadText();                 // ANo, AStatus of one journal source
std::string VoucherSummaryText(bool unposted);  // Voucher_By_ANo / Voucher_By_ANoU

// The journal source a text of JE_SOURCECB selects: "Carry Forward" for "结转",
// "Payroll" for any other text.
std::string JournalSourceOf(const std::string& text);

}  // namespace jesumvch
