#pragma once
// Plain-loop references of the voucher and list queries, computed from the raw rows of
// a ledger file.
#include <string>
#include <vector>

#include "reports/jevchprint/edition.h"

namespace jevchprint_test {

// What a request binds.
struct Request {
  std::string year, period;  // "2016", "03-2016"
  int sob_id = 0, acct_id = 0, coa_id = 0, proj_id = 0;
  std::string ins_code;
  std::string batch, ano1, ano2, user;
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

// A voucher row: the cells in the query's column order.
using Row = std::vector<Cell>;

// The column names of a voucher query in order ("" for the unnamed ordering column).
std::vector<std::string> VoucherColumns(const jevchprint::VoucherQuery& q);

// The rows a voucher query must give, in its order. `now` is the database's current
// date and time ("YYYY-MM-DD HH:MM:SS").
std::vector<Row> ReferenceVouchers(const std::string& ledger, const jevchprint::VoucherQuery& q,
                                   const Request& r, const std::string& now);

// The list queries: batches (ABatch, ADate, AStatus) and voucher numbers (ANo, AStatus).
std::vector<Row> ReferenceBatches(const std::string& ledger, const Request& r);
std::vector<Row> ReferenceVoucherHead(const std::string& ledger, const Request& r);
// The preparer list (USER_ID, USER_NAME, PERSON_ID, LAST_NAME), sorted by user id.
std::vector<Row> ReferenceUsers(const std::string& ledger);

}  // namespace jevchprint_test
