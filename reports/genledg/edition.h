#pragma once
// The Genledg family's edition table and the final texts of its queries.
//
// The three editions share one dialog, one data module and one template; they differ in
// the year list, the characters kept of a chosen account (the level-1 code length), the
// detail condition on the account segment and the page-number text.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace genledg {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;    // YearCB items
  std::string default_year;          // YearCB default text
  bool default_year_chosen = false;  // chosen as an item (plain) or only shown
  int code_keep = 4;                 // characters of CodeCB1/CodeCB2 kept; level-1 length
  // Condition on CC.SEGMENT3 of the detail combinations ("AND ..." or empty): _N takes
  // 14-character codes only, _J odd lengths only, plain every code.
  std::string detail_cc;
  std::string page_no_text;          // PageNoM
};

const Edition& EditionOf(frame::Edition edition);

// The queries of the family, in the order FamilyQueries lists them.
enum class GenledgQuery { AcctCode, AcctBalance, AcctBooks, AcctBooksU };
constexpr int kGenledgQueryCount = 4;
std::string_view QueryName(GenledgQuery q);

// Final text (header included, placeholders expanded) of a query in an edition.
std::string QueryText(const Edition& e, GenledgQuery q);

}  // namespace genledg
