#pragma once
// The Projfundbal edition table (year list, page-number text, passes, month rules of the
// funds balance queries) and the final texts of the family's queries.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace projfundbal {

struct Edition {
  frame::Edition edition = frame::Edition::Plain;
  std::vector<std::string> years;  // YearCB items
  std::string default_year;        // initial YearCB text
  bool default_year_chosen = false;  // the initial text is a chosen item
  std::string page_no_text;        // PageNoM of both templates
  bool two_pass = false;           // the templates run in two passes
  // The year's activity (BNHTK, BNSR, BNZC) counts month 13 when it is the chosen month.
  bool year_includes_13 = false;
};

const Edition& EditionOf(frame::Edition edition);

// The six funds balance queries, in the order of the data module's Open operations.
enum class FundsQuery { ProjBooks, ProjBooksU, ProjBooksP, ProjBooksPU, ProJ, ProJU };
inline constexpr int kFundsQueryCount = 6;

std::string_view QueryName(FundsQuery q);
bool IsUnposted(FundsQuery q);
// By funding source or by department (the grouped template); false for ProJ, ProJU.
bool IsGrouped(FundsQuery q);
// The variant a request opens: selection 1 funding source, 2 department, 3 project.
FundsQuery ChooseFundsQuery(int selection, bool unposted);

std::string FundsQueryText(const Edition& e, FundsQuery q);
std::string SeleList1Text();
std::string SeleList2Text();
std::string SeleList3Text();

}  // namespace projfundbal
