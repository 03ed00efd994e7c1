#pragma once
// The dunning rows computed the plain way: the raw ledger rows read with sqlite3,
// filtered and summed in loops, to check every cell the report query returns.
#include <optional>
#include <string>
#include <vector>

namespace recvdunning_test {

struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code;
  std::string as_of;             // 'YYYY-MM-DD'
  std::string code1, code2;      // account range
  std::string vendor = "ALL";    // SELE_VENDOR
};

// The report query's account test of an edition: SEGMENT3 begins with one of the
// prefixes (none: any), and its length is even (2), odd (1) or anything (0).
struct Rules {
  std::vector<std::string> prefixes;
  int parity = 0;
};

using Text = std::optional<std::string>;  // nullopt is the database's NULL
using Num = std::optional<double>;

struct Row {
  Text code, codename, sele_vendor, itype;
  long long no = 0;
  Text name, idate, inum, ino, icode, iproj, idesc;
  Num dr, cr;
};

std::vector<Row> ReferenceRows(const std::string& ledger, const Request& r, const Rules& rules);

// The items "<code>-<name>" of an account list: the enabled values of `coa_id` whose
// first `len` characters are one of `codes`, of the given parity (as Rules), that pass
// the chart-year filter for `year`, named by the name-by-year rule; ordered by code.
std::vector<std::string> ReferenceAccountItems(const std::string& ledger, int coa_id,
                                               const std::string& year,
                                               const std::vector<std::string>& codes,
                                               size_t len, int parity);

}  // namespace recvdunning_test
