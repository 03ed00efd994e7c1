#pragma once
// The balance table computed the plain way: the raw ledger rows read with sqlite3 and
// summed in loops, to check every cell the queries return.
#include <string>
#include <vector>

namespace trialbal_test {

struct Request {
  std::string year;          // '2016'
  int sob_id = 0;
  std::string ins_code;
  int acct_id = 0;
  int coa_id = 0;
  std::string period1, period2;  // '01-2016'
  std::string code1, code2;      // account range
  std::string proj1, proj2;      // project range
  std::string p1 = "1", p2 = "6";  // level range
  int proj_id = 0;
};

// How a query variant computes (the edition and variant rules as plain flags).
struct Rules {
  int cut = 14;
  enum Parity { None, Even, Odd } parity = None;
  bool jj = false;            // levels 1-3 else 4; project segment SEGMENT2
  bool posted_only = true;
  bool enabled_only = false;  // dictionary and detail accounts (per-account unposted)
  bool zero_filter = false;   // all-zero detail rows dropped before the roll-up
  bool per_project = false;
};

struct Row {
  std::string proj_code, proj_name;
  std::string code, name, acct_type, has_child;
  long long level = 0;
  double ba1 = 0, sdr = 0, scr = 0, sdr1 = 0, scr1 = 0, bal = 0;
};

// Reads the raw rows of the ledger file and computes the table.
std::vector<Row> ReferenceTable(const std::string& ledger_path, const Request& r,
                                const Rules& rules);

}  // namespace trialbal_test
