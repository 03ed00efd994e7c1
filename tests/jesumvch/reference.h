#pragma once
// Plain-loop references of the summary voucher queries and the voucher-number list,
// computed from the raw rows of a ledger file.
#include <string>
#include <vector>

namespace jesumvch_test {

// What a request binds.
struct Request {
  std::string year, period;  // "2016", "03-2016"
  int sob_id = 0, acct_id = 0, coa_id = 0;
  std::string ins_code;
  std::string source;  // "Carry Forward" / "Payroll"
  std::string ano1, ano2;
};

// One cell: NULL, a text or a number.
struct Cell {
  bool null = true;
  bool number = false;
  std::string text;
  double value = 0;
  static Cell Null() { return {}; }
  static Cell Text(std::string t) { return {false, false, std::move(t), 0}; }
  static Cell Num(double v) { return {false, true, {}, v}; }
};
using Row = std::vector<Cell>;

// The 20 result columns of Voucher_By_ANo(U), in order ("" for the unnamed one).
const std::vector<std::string>& SummaryColumns();

// The rows the summary query must give (unposted: Voucher_By_ANoU), in no particular
// order. `now` is the database's current date and time ("YYYY-MM-DD HH:MM:SS").
std::vector<Row> ReferenceSummary(const std::string& ledger, bool unposted, const Request& r,
                                  const std::string& now);

// The voucher-number list (ANo, AStatus) in its order.
std::vector<Row> ReferenceVoucherHead(const std::string& ledger, const Request& r);

}  // namespace jesumvch_test
