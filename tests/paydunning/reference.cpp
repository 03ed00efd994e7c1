/*
 * Sums a ledger's non-payment lines into invoices, sums the payment lines of each invoice in a
 * second pass, and joins the two by invoice id. Amounts held count credits less debits and
 * payments count debits less credits, so a settled invoice comes to zero and gives no row. Invoice
 * rows come out in key order, and the rows found only in the general ledger are appended after
 * them.
 */
#include <map>
#include <tuple>

#include "tests/paydunning/common.h"

namespace paydunning_test {
namespace {

using recvpaytest::Ledger;

// The invoice id of an accounting line: its REFERENCE2 when that is all digits.
std::optional<long long> InvoiceId(const Text& ref2) {
  if (!ref2 || ref2->empty()) return std::nullopt;
  // A sign, a space or a letter means no id: "12a" gives nullopt, while "0012" gives 12 and so
  // joins invoice 12.
  for (char c : *ref2)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoll(*ref2);
}

}  // namespace

std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  const Ledger l = recvpaytest::LoadLedger(path);
  std::vector<Row> rows;
  // Without an end date the result is empty, and the general-ledger rows below are not added
  // either.
  if (r.period2.empty()) return rows;
  auto dated = [&](long long header) {
    auto h = l.ae_headers.find(header);
    return h != l.ae_headers.end() && h->second.first == r.sob_id &&
           h->second.second <= r.period2;
  };
  // at() throws for an unknown header, so this is called only for lines that have passed dated().
  auto day_of = [&](long long header) { return l.ae_headers.at(header).second; };

  // The invoice lines: every non-payment line of a supplier on the accounts, by invoice.
  struct Invoice {
    double held = 0;
    // Points into l.ae_lines, which stays unchanged until the rows are built.
    const Ledger::AeLine* first = nullptr;
  };
  // Keyed by invoice id; a line without one is an invoice of its own (keyed by line id).
  std::map<std::tuple<bool, long long, long long>, Invoice> invoices;
  for (const Ledger::AeLine& a : l.ae_lines) {
    if (!a.source || *a.source == "AP_INVOICE_PAYMENTS" || !a.has_vendor) continue;
    if (!dated(a.header)) continue;
    auto v = l.vendors.find(a.vendor);
    auto cc = l.ccs.find(a.ccid);
    if (v == l.vendors.end() || cc == l.ccs.end() || cc->second.chart != r.acct_id) continue;
    std::string code, name;
    if (!recvpaytest::AccountOk(l, r, rules, cc->second, code, name)) continue;
    if (!recvpaytest::VendorOk(r, std::to_string(a.vendor))) continue;
    const std::optional<long long> id = InvoiceId(a.ref2);
    Invoice& inv = id ? invoices[{true, *id, 0}] : invoices[{false, 0, a.id}];
    inv.held += recvpaytest::Z(a.cr) - recvpaytest::Z(a.dr);
    // The line shown: the earliest accounting date, then the smallest line id.
    if (!inv.first || std::make_pair(day_of(a.header), a.id) <
                          std::make_pair(day_of(inv.first->header), inv.first->id))
      inv.first = &a;
  }
  // The payments of each invoice.
  std::map<long long, double> paid;
  for (const auto& [payment, invoice] : l.payments) {
    for (const Ledger::AeLine& a : l.ae_lines) {
      if (a.source != "AP_INVOICE_PAYMENTS" || !a.has_source_id || a.source_id != payment)
        continue;
      if (!dated(a.header)) continue;
      auto cc = l.ccs.find(a.ccid);
      if (cc == l.ccs.end() || cc->second.chart != r.acct_id ||
          !recvpaytest::InRange(r, rules, cc->second))
        continue;
      // An invoice credited with 100 and a payment debited with 30 end as cr 100 and dr 30. A
      // payment whose invoice has no line above is summed here but gives no row.
      paid[invoice] += recvpaytest::Z(a.dr) - recvpaytest::Z(a.cr);
    }
  }

  for (const auto& [key, inv] : invoices) {
    auto p = std::get<0>(key) ? paid.find(std::get<1>(key)) : paid.end();
    const double dr = p == paid.end() ? 0.0 : p->second;
    if (recvpaytest::Zero(inv.held - dr)) continue;
    const Ledger::AeLine& a = *inv.first;
    const Ledger::Combination& cc = l.ccs.at(a.ccid);
    const auto& v = l.vendors.at(a.vendor);
    const std::string number = std::to_string(a.vendor);
    std::string code, name;
    // Called again for the code and name it fills in; this line already passed the same test in
    // the first loop.
    recvpaytest::AccountOk(l, r, rules, cc, code, name);
    Row row;
    row.code = code;
    row.codename = name;
    row.sele_vendor = recvpaytest::SeleVendor(r, number);
    row.itype = recvpaytest::TypeText(v.second);
    row.no = a.vendor;
    row.name = v.first;
    row.idate = day_of(a.header);
    row.inum = a.ref5;
    if (a.docseq) row.ino = std::to_string(*a.docseq);
    row.icode = cc.seg3;
    row.iproj = recvpaytest::ProjectOf(r, cc);
    row.idesc = a.desc;
    row.dr = dr;
    row.cr = inv.held;
    rows.push_back(row);
  }

  const std::vector<Row> gl = recvpaytest::GlOnlyRows(l, r, rules, "", Text(), nullptr);
  rows.insert(rows.end(), gl.begin(), gl.end());
  return rows;
}

}  // namespace paydunning_test
