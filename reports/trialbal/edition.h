#pragma once
// The Trialbal family's edition table and the final texts of its queries.
//
// The three editions share one dialog, one data module and two templates; what differs
// between them is data: the year list, the code cut and parity rule of the queries,
// the characters kept of a chosen account, the page-number text and two column widths.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace trialbal {

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;  // YearCB items
  std::string default_year;        // YearCB default text
  bool default_year_chosen = false;  // the default is chosen as an item (plain) or only shown
  int code_keep = 4;               // characters of CodeCB1/CodeCB2 kept in SeleCode1/2
  frame::SqlConstants sql;         // cut, parity and level-1 length of the ordinary chart
  bool acct_zero_filter = false;   // AcctBalance drops all-zero detail rows (plain)
  bool list_chart_year = false;    // AcctCode applies the chart-year filter (plain)
  std::string page_no_text;        // PageNoM
  double code_width_mm = 27;       // code column of both templates
  double name_width_mm = 56;       // name column
  bool plain_project_heading = false;  // frxReport2 heading laid out as in the plain edition
};

const Edition& EditionOf(frame::Edition edition);

// The eight balance queries.
enum class BalanceQuery {
  AcctBalance,
  AcctBalanceU,
  AcctBalanceJJ,
  AcctBalanceJJU,
  ProjAcctBalance,
  ProjAcctBalanceU,
  ProjAcctBalanceJJ,
  ProjAcctBalanceJJU,
};
constexpr int kBalanceQueryCount = 8;

std::string_view QueryName(BalanceQuery q);
// The query of a request: the chart ("JJCOA" in COA_NAME), per account or per project
// and account, posted only or unposted lines included.
BalanceQuery ChooseBalanceQuery(bool jj_chart, bool per_account, bool unposted);
bool IsJJ(BalanceQuery q);
bool IsUnposted(BalanceQuery q);
bool IsPerProject(BalanceQuery q);
// Whether a set of books' unit value set name marks the "JJCOA" chart.
bool IsJJChart(std::string_view coa_name);

// Final texts (header included, placeholders expanded) of the family's queries.
std::string BalanceQueryText(const Edition& e, BalanceQuery q);
std::string AcctCodeText(const Edition& e);
std::string SeleListText();

}  // namespace trialbal
