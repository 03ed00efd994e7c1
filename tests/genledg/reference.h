#pragma once
// The general ledger's rows computed the plain way: the raw ledger rows read with
// sqlite3 and summed in loops, to check every cell the queries return.
#include <string>
#include <vector>

namespace genledg_test {

struct Request {
  std::string year;         // '2016'
  int sob_id = 0;
  std::string ins_code;
  int acct_id = 0;
  int coa_id = 0;
  std::string period_name;  // last period, '06-2016'
  std::string code1, code2;  // account range (level-1 codes, or shorter as typed)
  bool unposted = false;     // unposted lines counted too
};

// The edition's rules as plain values.
struct Rules {
  int level1_len = 4;
  enum Detail { Any, Len14, Odd } detail = Any;  // condition on the account segment
};

struct CodeRow {  // AcctCode
  std::string code, name, type, has_child;
  long long level = 0;  // 0: empty
};

struct BalanceRow {  // AcctBalance
  std::string code, name, type;  // type "借" / "贷"
  double ba0 = 0;
  std::string status;
};

struct BooksRow {  // AcctBooks / AcctBooksU
  std::string code, period;
  double pdr = 0, pcr = 0;
};

std::vector<CodeRow> ReferenceCodes(const std::string& path, const Request& r, const Rules& rules);
std::vector<BalanceRow> ReferenceBalances(const std::string& path, const Request& r,
                                          const Rules& rules);
std::vector<BooksRow> ReferenceBooks(const std::string& path, const Request& r, const Rules& rules);

}  // namespace genledg_test
