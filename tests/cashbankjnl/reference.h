#pragma once
// The account list and the journal computed the plain way: the raw ledger rows read
// with sqlite3 and walked in loops, to check every cell the queries return.
#include <string>
#include <vector>

namespace cbj_test {

// The account list request (AcctCode).
struct ListRequest {
  std::string year;
  int coa_id = 0;
  std::string code1, code2;  // ListCode1, ListCode2
  int compare = 4;           // leading characters compared
};

struct ListRow {
  std::string code, codename, accttype;
};

std::vector<ListRow> ReferenceList(const std::string& ledger_path, const ListRequest& r);

// The journal request (AcctBooks / AcctBooksU).
struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code, year, period1, period2, sele_code, code_type;
};

// How a query variant computes.
struct Rules {
  bool even = false;        // the _N rule: even-length SEGMENT3 only
  bool posted_only = true;  // lines of status 'P' only
};

// One result row, columns in the query's order (NULL texts as '', NULL amounts as 0,
// with the NULL flags of the opening balances; `has_account` false where the account
// part found no row).
struct Row {
  std::string codetype, code, periodname, adate, ayear, amonth, aday, zp, vouchername, name,
      note;
  double pdr = 0, pcr = 0;
  std::string status, astatus;
  bool has_account = false;
  std::string code2, codename, accttype;
  double bdr1 = 0, bcr1 = 0, ba0 = 0, ba1 = 0;
  bool ba0_null = true, ba1_null = true;
};

std::vector<Row> ReferenceRows(const std::string& ledger_path, const Request& r,
                               const Rules& rules);

}  // namespace cbj_test
