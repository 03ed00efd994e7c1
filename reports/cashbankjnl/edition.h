#pragma once
// The Cashbankjnl family's edition table and the final texts of its queries.
//
// The three editions share one dialog, one data module and one template; what differs
// between them is data: the year list, the first-level codes of the cash and bank
// accounts, the characters compared when listing them, the parity rule of the journal
// queries, the page-number text and whether the template runs in two passes.
#include <string>
#include <string_view>
#include <vector>

#include "frame/sql_blocks.h"

namespace cashbankjnl {

// The two first-level codes whose accounts the account list offers.
struct ListCodes {
  std::string code1, code2;
};

struct Edition {
  frame::Edition edition = frame::Edition::N;
  std::vector<std::string> years;    // YearCB items
  std::string default_year;          // YearCB initial text
  bool default_year_chosen = false;  // the initial text is chosen as an item (plain)
  ListCodes cash, bank;              // list codes of the ordinary chart
  ListCodes cash_jj, bank_jj;        // list codes of a chart whose COA_NAME holds "JJ"
  frame::SqlConstants sql;           // level1_len: characters compared in AcctCode;
                                     // parity: rule of AcctBooks, AcctBooksU (the
                                     // journal finds its account by the whole value)
  std::string page_no_text;          // PageNoM
  bool two_pass = false;             // the template is prepared in two passes
};

const Edition& EditionOf(frame::Edition edition);

// Whether a set of books' unit value set name marks the "JJ" chart ("JJ" anywhere).
bool IsJJChart(std::string_view coa_name);
// The list codes of a journal ("cash" or "bank") on a chart.
const ListCodes& ListCodesOf(const Edition& e, bool cash, bool jj_chart);

// Final texts (header included, placeholders expanded) of the family's queries.
std::string AcctCodeText(const Edition& e);
// AcctBooks (posted lines only) or AcctBooksU (unposted lines too); with `jj_chart`
// the texts for a chart whose COA_NAME holds "JJ" (AcctBooksJJ, AcctBooksJJU): that
// chart's codes have odd lengths, so the _N edition's even-length rule is left out
// there (in the other editions they equal the ordinary texts).
std::string AcctBooksText(const Edition& e, bool unposted, bool jj_chart = false);

}  // namespace cashbankjnl
