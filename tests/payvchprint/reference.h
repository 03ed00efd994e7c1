#pragma once
// Reference results of the payables voucher queries, computed by plain loops over the
// raw rows of a ledger file (read with SQLite directly, no SQL logic of the queries).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace payvchprint_test {

struct Cell {
  bool null = true;
  bool number = false;
  double value = 0;
  std::string text;
  static Cell Null() { return {}; }
  static Cell Text(const std::optional<std::string>& s) {
    Cell c;
    if (s && !s->empty()) { c.null = false; c.text = *s; }
    return c;
  }
  static Cell Number(double v) {
    Cell c;
    c.null = false;
    c.number = true;
    c.value = v;
    return c;
  }
  static Cell Int(const std::optional<std::int64_t>& v) {
    if (!v) return {};
    return Number(static_cast<double>(*v));
  }
};
using Row = std::vector<Cell>;

// What a request binds.
struct Request {
  int sob_id = 0, acct_id = 0, coa_id = 0, proj_id = 0;
  std::string ins_code;
  std::string period;          // APHead: "YYYY-MM"
  std::string batch_id;        // APInvoices
  std::string date1, date2;    // APPayments: "YYYY-MM-DD"
};

// The voucher query shape: by dates or by batch, the twin of the "JJCOA" chart, the
// code cut, and the year its account names follow ("2006": attribute 5).
struct Shape {
  bool by_dates = false;
  bool jj = false;
  int cut = 14;
  std::string year;
};

// The rows of APHead (BATCH_ID, BATCH_NAME).
std::vector<Row> ReferenceAPHead(const std::string& path, const Request& r);
// The 21 columns of a voucher query, in its order.
std::vector<Row> ReferenceVouchers(const std::string& path, const Request& r, const Shape& s);

// Column positions of the voucher rows.
enum Col {
  kMonitor, kChuna, kIDate, kINum, kINo, kAttr1, kAttr3, kCreatedBy, kUpdatedBy, kICode,
  kIProj, kIDesc, kDr, kCr, kLineNumber, kHeaderId, kCode, kCodeName, kProjName,
  kCreatedName, kGzName, kColumnCount
};

}  // namespace payvchprint_test
