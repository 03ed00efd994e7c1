#pragma once
// The three-column ledger computed the plain way: the raw ledger rows read with sqlite3
// and walked in loops, to check every cell the ledger queries return.
#include <string>
#include <vector>

namespace acct3_test {

struct Request {
  std::string year;              // '2016'
  int sob_id = 0;
  std::string ins_code;
  int acct_id = 0;
  int coa_id = 0;
  std::string period1, period2;  // '01-2016'
  std::string code1, code2;      // picked accounts
};

// How a query variant computes.
struct Rules {
  int cut = 13;            // characters of the account part's code
  bool even_or_9 = false;  // the _N parity rule on every account test
  bool jj = false;         // project from SEGMENT2
  bool posted_only = true;
};

// One result row, columns in the query's order (NULL texts as '', NULL amounts as 0;
// `has_account` false where the account part has no row).
struct Row {
  std::string code, projno, periodname, adate, ayear, amonth, aday, zp, vouchername, name,
      note;
  double pdr = 0, pcr = 0;
  std::string status, astatus;
  bool has_account = false;
  std::string code2, codename, accttype;
  double bdr1 = 0, bcr1 = 0, ba0 = 0, ba1 = 0;
};

// Reads the raw rows of the ledger file and computes the result rows, in order.
std::vector<Row> ReferenceRows(const std::string& ledger_path, const Request& r,
                               const Rules& rules);

}  // namespace acct3_test
