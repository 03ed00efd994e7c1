#pragma once
// The project three-column ledger and the project lists computed the plain way: the raw
// ledger rows read with sqlite3 and walked in loops, to check every cell the queries
// return.
#include <string>
#include <utility>
#include <vector>

namespace data { class Query; }

namespace proj3_test {

struct Request {
  std::string year;              // '2016'
  int sob_id = 0;
  std::string ins_code;
  int acct_id = 0, coa_id = 0, proj_id = 0;
  std::string period1, period2;  // '01-2016'
  std::string code1, code2;      // picked accounts
  std::string proj1, proj2;      // project bounds
};

// How a query variant computes.
struct Rules {
  int cut = 13;          // characters of the account value code
  char parity = 0;       // 0 none, 'E' even length or first '9', 'O' odd length
  bool jj = false;       // project from SEGMENT2
  bool posted_only = true;
};

// One result row (NULL texts as ''; `has_pair` false where the pair part has no row).
struct Row {
  std::string code, projno, periodname, adate, ayear, amonth, aday, zp, vouchername, name,
      note;
  double pdr = 0, pcr = 0;
  std::string status, astatus;
  bool has_pair = false;
  std::string projno2, projname, code2, codename, accttype;
  double bdr1 = 0, bcr1 = 0, ba0 = 0, ba1 = 0;
};

std::vector<Row> ReferenceRows(const std::string& ledger_path, const Request& r,
                               const Rules& rules);

// The project list: (code, name) of the values of the value set longer than six
// characters, in code order.
std::vector<std::pair<std::string, std::string>> ReferenceProjects(const std::string& path,
                                                                   int proj_id);

// Compares every cell of the open query with the reference rows.
void ExpectRows(data::Query& q, const std::vector<Row>& want);

}  // namespace proj3_test
