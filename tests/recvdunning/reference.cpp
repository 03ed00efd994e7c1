/*
 * Builds the expected dunning rows from the loaded ledger in two passes over the accounting lines.
 * The first pass sums debits and credits per settlement key, and the second picks one line to
 * stand for a key whose sums differ. The second needs the finished sums, so the loops can't be
 * merged. The general-ledger-only rows are appended last.
 */
#include <map>

#include "tests/recvdunning/common.h"

namespace recvdunning_test {

using recvpaytest::Ledger;

std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  const Ledger l = recvpaytest::LoadLedger(path);
  std::vector<Row> rows;
  if (r.period2.empty()) return rows;
  const std::string& as_of = r.period2;
  // Settlement keys: debit and credit sums over the accounting lines of their
  // distributions.
  std::map<long long, recvpaytest::Sums> keys;
  for (const Ledger::AeLine& a : l.ae_lines) {
    if (a.source != "AP_INVOICE_DISTRIBUTIONS" || !a.has_source_id) continue;
    auto d = l.dists.find(a.source_id);
    auto cc = l.ccs.find(a.ccid);
    if (d == l.dists.end() || cc == l.ccs.end()) continue;
    const Ledger::Dist& dist = d->second;
    // Days are 'YYYY-MM-DD' texts, so comparing strings compares dates. An empty day stands for
    // NULL and would otherwise pass as earlier than as_of.
    if (dist.sob != r.sob_id || dist.day.empty() || dist.day > as_of) continue;
    if (dist.reversal || dist.posted != "Y") continue;
    if (cc->second.chart != r.acct_id || !recvpaytest::InRange(r, rules, cc->second)) continue;
    // A distribution that applies a prepayment is summed under the prepayment's id: distribution 7
    // with prepay 3 adds to key 3, so the two offset each other.
    auto& k = keys[dist.prepay ? *dist.prepay : d->first];
    k.dr += recvpaytest::Z(a.dr);
    k.cr += recvpaytest::Z(a.cr);
  }

  // The items: each open key once, with its qualifying accounting line of the earliest
  // accounting date (then the smallest line id).
  std::map<long long, std::pair<std::pair<std::string, long long>, Row>> items;
  for (const Ledger::AeLine& a : l.ae_lines) {
    if (a.source != "AP_INVOICE_DISTRIBUTIONS" || !a.has_source_id || !a.has_vendor) continue;
    // Looks up the line's own distribution, so a line of distribution 7 above can't stand for key
    // 3.
    auto k = keys.find(a.source_id);
    if (k == keys.end() || recvpaytest::Zero(k->second.dr - k->second.cr)) continue;
    auto h = l.ae_headers.find(a.header);
    auto v = l.vendors.find(a.vendor);
    auto cc = l.ccs.find(a.ccid);
    if (h == l.ae_headers.end() || v == l.vendors.end() || cc == l.ccs.end()) continue;
    if (h->second.first != r.sob_id || h->second.second > as_of) continue;
    std::string code, name;
    if (cc->second.chart != r.acct_id ||
        !recvpaytest::AccountOk(l, r, rules, cc->second, code, name))
      continue;
    const std::string number = std::to_string(a.vendor);
    if (!recvpaytest::VendorOk(r, number)) continue;
    // Pairs compare the day first: {"2016-01-05", 9} wins over {"2016-02-01", 2}.
    const std::pair<std::string, long long> order{h->second.second, a.id};
    auto it = items.find(a.source_id);
    if (it != items.end() && it->second.first < order) continue;
    Row row;
    row.code = code;
    row.codename = name;
    row.sele_vendor = recvpaytest::SeleVendor(r, number);
    row.itype = recvpaytest::TypeText(v->second.second);
    row.no = a.vendor;
    row.name = v->second.first;
    row.idate = h->second.second;
    row.inum = a.ref5;
    if (a.docseq) row.ino = std::to_string(*a.docseq);
    row.icode = cc->second.seg3;
    row.iproj = recvpaytest::ProjectOf(r, cc->second);
    row.idesc = a.desc;
    // The sums of the whole key, not the amounts of the chosen line.
    row.dr = k->second.dr;
    row.cr = k->second.cr;
    items[a.source_id] = {order, row};
  }
  for (const auto& [key, item] : items) rows.push_back(item.second);

  // With an empty start no day counts as earlier, so all days up to period2 are grouped.
  const std::vector<Row> gl = recvpaytest::GlOnlyRows(l, r, rules, "", Text(), nullptr);
  rows.insert(rows.end(), gl.begin(), gl.end());
  return rows;
}

}  // namespace recvdunning_test
