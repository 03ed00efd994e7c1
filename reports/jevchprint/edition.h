#pragma once
// The Jevchprint family's edition table and the final texts of its queries.
//
// The _N and _J editions run the same code, queries and templates; they differ only in
// the year list of the dialog.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace jevchprint {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;  // YearCB items
  std::string default_year;        // YearCB text at start
};

const Edition& EditionOf(frame::Edition edition);

// Selection modes of the dialog.
enum class Mode { ABatch, ANo, AUser };

// The twelve voucher queries: mode x (posted only | unposted too) x (SEGMENT5 | JJ).
struct VoucherQuery {
  Mode mode = Mode::ABatch;
  bool unposted = false;
  bool jj = false;
};
constexpr int kVoucherQueryCount = 12;
// The i-th query (0 to 11) in the order ABatch, ANo, AUser x plain, U, JJ, UJJ.
VoucherQuery VoucherQueryAt(int i);
int IndexOf(const VoucherQuery& q);
// "Voucher_By_" + ABatch|ANo|AUser + ""|U|JJ|UJJ.
std::string QueryName(const VoucherQuery& q);

// Whether a set of books' unit value set name marks the "JJCOA" chart.
bool IsJJChart(std::string_view coa_name);

// Final texts (header included, placeholders expanded) of the family's own queries.
std::string VoucherQueryText(const VoucherQuery& q);
std::string UserText();

}  // namespace jevchprint
