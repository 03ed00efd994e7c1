#pragma once
// The day list and the daily report computed the plain way: the raw ledger rows read
// with sqlite3 and walked in loops, to check every cell the queries return.
#include <string>
#include <vector>

namespace cd_test {

// One request of the family's queries.
struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code, cash_code, year;
  std::string period;  // the chosen period (DateList), "MM-YYYY"
  std::string date;    // the chosen day (AcctBooks), "YYYY-MM-DD"
};

// How a daily report variant computes.
struct Rules {
  int cut = 14;             // characters of the account code
  bool posted_only = true;  // lines of status 'P' only
};

std::vector<std::string> ReferenceDates(const std::string& ledger_path, const Request& r);

// One row of AcctBooks / AcctBooksU.
struct Row {
  std::string adate, code, codename;
  double ba0 = 0, pdr = 0, pcr = 0, bal = 0;
  std::string astatus;
};

std::vector<Row> ReferenceBooks(const std::string& ledger_path, const Request& r,
                                const Rules& rules);

}  // namespace cd_test
