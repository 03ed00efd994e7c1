/*
 * Builds the expected detail rows of a period and the totals a report prints from them. Subledger
 * lines before the period go into opening sums per supplier, and lines inside it become rows.
 * Suppliers with an opening but no movement get an empty row, and general-ledger-only lines join
 * under the number 99999. Openings are filled in last, once all rows exist; the two total
 * functions then work on such rows.
 */
#include <map>
#include <set>

#include "tests/recvpay_support/recvpay_support.h"

namespace recvpaytest {
namespace {

// An empty row: the counterparty with its opening sums and no movement.
Row EmptyRow(const Request& r, long long no, const std::string& name, const std::string& type) {
  Row row;
  row.sele_vendor = SeleVendor(r, std::to_string(no));
  row.itype = type;
  row.no = no;
  row.name = name;
  row.dr = 0.0;
  row.cr = 0.0;
  return row;
}

}  // namespace

std::vector<Row> DetailReferenceRows(const std::string& path, const Request& r,
                                     const Rules& rules, bool distributions_only) {
  const Ledger l = LoadLedger(path);
  const bool dates = !r.period1.empty() && !r.period2.empty();
  std::vector<Row> rows;
  // Without both ends of the period there are no rows at all, not an open-ended range.
  if (!dates) return rows;
  // Subledger lines: per supplier, the lines in the range and the sums before it.
  std::map<long long, Sums> before;
  std::set<long long> in_range;
  for (const Ledger::AeLine& a : l.ae_lines) {
    if (distributions_only && a.source != "AP_INVOICE_DISTRIBUTIONS") continue;
    if (!a.has_vendor) continue;
    auto v = l.vendors.find(a.vendor);
    auto h = l.ae_headers.find(a.header);
    auto cc = l.ccs.find(a.ccid);
    if (v == l.vendors.end() || h == l.ae_headers.end() || cc == l.ccs.end()) continue;
    if (h->second.first != r.sob_id || cc->second.chart != r.acct_id) continue;
    std::string code, name;
    if (!AccountOk(l, r, rules, cc->second, code, name)) continue;
    const std::string number = std::to_string(a.vendor);
    if (!VendorOk(r, number)) continue;
    const std::string& day = h->second.second;
    // Lines before the period feed the opening sums and never become rows; period1 itself belongs
    // to the range.
    if (day < r.period1) {
      before[a.vendor].dr += Z(a.dr);
      before[a.vendor].cr += Z(a.cr);
      continue;
    }
    if (day > r.period2) continue;
    in_range.insert(a.vendor);
    Row row;
    row.code = code;
    row.codename = name;
    row.sele_vendor = SeleVendor(r, number);
    row.itype = TypeText(v->second.second);
    row.no = a.vendor;
    row.name = v->second.first;
    row.idate = day;
    row.inum = a.ref5;
    if (a.docseq) row.ino = std::to_string(*a.docseq);
    row.icode = cc->second.seg3;
    row.iproj = ProjectOf(r, cc->second);
    row.idesc = a.desc;
    row.dr = a.dr;
    row.cr = a.cr;
    if (a.error) row.err = "*";
    rows.push_back(row);
  }
  // Empty rows: an opening balance and no line in the range.
  for (const auto& [vendor, o] : before) {
    if (Zero(o.dr - o.cr) || in_range.count(vendor)) continue;
    // at() finds the vendor, since `before` gains a key only after the lookup in l.vendors
    // succeeded.
    const auto& v = l.vendors.at(vendor);
    rows.push_back(EmptyRow(r, vendor, v.first, TypeText(v.second)));
  }
  // General-ledger-only lines, and the empty row of 99999 when only its opening stands.
  Sums gl_before;
  // Also fills gl_before, which the test below and the opening sums need.
  const std::vector<Row> gl = GlOnlyRows(l, r, rules, r.period1, Text(" "), &gl_before);
  rows.insert(rows.end(), gl.begin(), gl.end());
  if (gl.empty() && VendorOk(r, "99999") && !Zero(gl_before.dr - gl_before.cr))
    rows.push_back(EmptyRow(r, 99999, "总帐", "其它"));
  // Opening sums of each row's counterparty; 99999 always has them.
  for (Row& row : rows) {
    if (row.no == 99999) {
      row.baldr = gl_before.dr;
      row.balcr = gl_before.cr;
    } else if (auto b = before.find(row.no); b != before.end()) {
      row.baldr = b->second.dr;
      row.balcr = b->second.cr;
    }
  }
  return rows;
}

double GrandBalance(const std::vector<Row>& rows, bool credit_side) {
  const double sign = credit_side ? -1 : 1;
  double total = 0;
  std::set<long long> seen;
  for (const Row& r : rows) {
    // The opening is repeated on a counterparty's rows, so it counts at the first one only:
    // opening 100 with movements 30 and -10 gives 120, not 220.
    if (seen.insert(r.no).second) total += sign * (Z(r.baldr) - Z(r.balcr));
    total += sign * (Z(r.dr) - Z(r.cr));
  }
  return total;
}

// Sums the movements alone; the credit side turns debit minus credit around, so a payable of 50 in
// credit counts as 50.
double DunningTotal(const std::vector<Row>& rows, bool credit_side) {
  double total = 0;
  for (const Row& r : rows) total += (credit_side ? -1 : 1) * (Z(r.dr) - Z(r.cr));
  return total;
}

}  // namespace recvpaytest
