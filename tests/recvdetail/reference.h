#pragma once
// The receivables detail rows and the dialog's lists computed the plain way: the raw
// ledger rows read with sqlite3, filtered and summed in loops, to check every cell the
// queries return.
#include <optional>
#include <string>
#include <vector>

namespace recvdetail_test {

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

// A text cell: nullopt is the database's NULL.
using Text = std::optional<std::string>;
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

// One item of an account list: code and name.
struct ListItem {
  std::string code, name;
};
// The enabled values of `coa_id` whose first `len` characters are one of `codes`, of
// the given parity (as Rules), that pass the chart-year filter for `year`; ordered.
std::vector<ListItem> ReferenceAccounts(const std::string& ledger, int coa_id,
                                        const std::string& year,
                                        const std::vector<std::string>& codes, int len,
                                        int parity);
// The suppliers of the set of books with a paid non-zero prepayment dated up to `day`,
// ordered by number: (number, name).
std::vector<std::pair<long long, std::string>> ReferenceVendors(const std::string& ledger,
                                                                int sob_id,
                                                                const std::string& day);

}  // namespace recvdetail_test
