#pragma once
// The payables detail rows and the dialog's lists computed the plain way: the raw ledger
// rows read with sqlite3, filtered and summed in loops, to check every cell the queries
// return.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace paydetail_test {

struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code;
  std::string period1, period2;  // 'YYYY-MM-DD'
  std::string code1, code2;      // account range
  std::string vendor = "ALL";    // SELE_VENDOR
};

// The report query's account test of an edition: SEGMENT3 begins with one of the
// prefixes (none: any), and its length is even (2), odd (1) or anything (0).
struct Rules {
  std::vector<std::string> prefixes;
  int parity = 0;
};

using Text = std::optional<std::string>;  // nullopt: NULL
using Num = std::optional<double>;

struct Row {
  Text code, codename, sele_vendor, itype;
  long long no = 0;
  Text name, idate, inum, ino, icode, iproj, idesc;
  Num dr, cr;
  Text err;
  Num baldr, balcr;
};

std::vector<Row> ReferenceRows(const std::string& ledger, const Request& r, const Rules& rules);

struct ListItem {
  std::string code, name;
};
// The enabled values of `coa_id` whose first `len` characters are one of `codes`, of the
// parity (as Rules), passing the chart-year filter for `year`; ordered by code.
std::vector<ListItem> ReferenceAccounts(const std::string& ledger, int coa_id,
                                        const std::string& year,
                                        const std::vector<std::string>& codes, int len,
                                        int parity);
// Suppliers with a paid non-zero prepayment dated up to `day`: (number, name) by number.
std::vector<std::pair<long long, std::string>> ReferenceVendors(const std::string& ledger,
                                                                int sob_id,
                                                                const std::string& day);

}  // namespace paydetail_test
