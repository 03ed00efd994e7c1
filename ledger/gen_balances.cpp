// Summary combinations, the balances of every period, and the year-end close.
#include "ledger/gen_internal.h"

namespace ledgergen::gen {

// ---- Balances ---------------------------------------------------------------------------------

void Generator::WriteSummaryCombinations() {
  struct Def {
    int book;
    const char* prefix;
    Era era;
  };
  // The first number is a position in books_, so these entries depend on the order in which books_
  // is filled. Each prefix must be the exact code of an account in that book's value set; one that
  // Find does not know is skipped.
  const Def defs[] = {{0, "102", kOld}, {0, "504", kOld}, {0, "1002", kNew},
                      {0, "5001", kNew}, {3, "232", kJJ}};
  for (const Def& d : defs) {
    const Book& b = books_[d.book];
    int acct = VsOf(b).Find(d.prefix);
    if (acct < 0) continue;
    const Account& a = VsOf(b).accounts[acct];
    // Taken before the push_back, so that id - 1000 is the position of the new entry in ccids_.
    // The balance code relies on this offset: position 0 has id 1000.
    int id = static_cast<int>(ccids_.size()) + 1000;
    ccids_.push_back(Ccid{b.chart, b.unit, a.code, "T", acct, a.type, d.era, true});
    if (b.jj)
      ins_ccid_->Row(id, b.chart, a.type, "Y", "Y", "N", 1, b.unit, "T", a.code, "T", kNull, kNull,
                     "2005-01-01 00:00:00");
    else
      ins_ccid_->Row(id, b.chart, a.type, "Y", "Y", "N", 1, b.unit, "T", a.code, "T", "T", "T",
                     "2005-01-01 00:00:00");
    ++stats_.combinations;
    summaries_.push_back({id, b.sob_index, b.unit, d.prefix, d.era, b.chart});
  }
}

void Generator::EmitBalances(int year, int month) {
  const int sobs[3] = {ledger::kSobMain, ledger::kSobSecond, ledger::kSobJJ};
  std::string period = PeriodName(year, month);
  std::string now = Date(year, month == 13 ? 12 : month, 28);
  // Only flag 'B' rows carry 1001 and only flag 'E' rows carry 1000; "A" rows pass 0 for both to
  // NonZero.
  auto row = [&](int s, int ccid, const char* cur, const char* flag, const Bal& b) {
    ins_balance_->Row(sobs[s], ccid, cur, period, flag, NonZero(flag[0] == 'B' ? 1001 : 0),
                      NonZero(flag[0] == 'E' ? 1000 : 0), kNull, kNull, "Month", year, month, Cents(b.ndr),
                      Cents(b.ncr), Cents(b.dr), Cents(b.cr), now);
    ++stats_.balance_rows;
  };
  for (int s = 0; s < 3; ++s) {
    // Summary combinations carry the sums of their detail combinations.
    for (const SummaryCcid& sc : summaries_) {
      // Summaries come before the detail loop, which folds the period's movement into the opening
      // balance and would leave ndr and ncr at zero here.
      if (sc.s != s) continue;
      Bal sum;
      for (size_t i = 0; i < ccids_.size(); ++i) {
        const Ccid& c = ccids_[i];
        if (c.summary || c.era != sc.era || c.unit != sc.unit || c.chart != sc.chart ||
            c.account.compare(0, sc.prefix.size(), sc.prefix) != 0)
          continue;
        // Ids rise with i, so once one lies past the end of the balance vector all later ones do
        // too.
        if (i + 1000 >= bal_[s].size()) break;
        const Bal& b = bal_[s][i + 1000];
        sum.dr += b.dr; sum.cr += b.cr; sum.ndr += b.ndr; sum.ncr += b.ncr;
      }
      if (sum.dr || sum.cr || sum.ndr || sum.ncr) row(s, sc.ccid, "CNY", "A", sum);
    }
    for (size_t id = 0; id < bal_[s].size(); ++id) {
      Bal& b = bal_[s][id];
      if (b.dr || b.cr || b.ndr || b.ncr) row(s, static_cast<int>(id), "CNY", "A", b);
      // The row shows the opening balance and the movement apart; afterwards the movement joins
      // the opening balance of the next period. Opening 100 with debit 40 is written as 100 and
      // 40, then becomes 140 and 0.
      b.dr += b.ndr;
      b.cr += b.ncr;
      b.ndr = b.ncr = 0;
    }
    for (auto& [id, b] : usd_[s]) {
      if (b.dr || b.cr || b.ndr || b.ncr) row(s, id, "USD", "A", b);
      b.dr += b.ndr;
      b.cr += b.ncr;
      b.ndr = b.ncr = 0;
    }
    for (auto& [key, b] : plan_[s]) {
      const char flag[2] = {key.first, 0};
      if (b.dr || b.cr || b.ndr || b.ncr) row(s, key.second, "CNY", flag, b);
      b.dr += b.ndr;
      b.cr += b.ncr;
      b.ndr = b.ncr = 0;
    }
  }
}

// Year end: revenue and expense close into equity, balance-sheet balances are netted.
void Generator::CloseYear() {
  for (int s = 0; s < 3; ++s) {
    Book* book = nullptr;
    for (Book& b : books_)
      if (b.sob_index == s) book = &b;
    for (size_t id = 0; id < bal_[s].size(); ++id) {
      if (id < 1000 || id - 1000 >= ccids_.size()) continue;
      // A copy rather than a reference, so that it stays valid should CcidFor add the target
      // combination to ccids_.
      const Ccid c = ccids_[id - 1000];
      Bal& b = bal_[s][id];
      // Uses only dr and cr, so EmitBalances must have folded in the last period's movement first.
      int64_t net = b.dr - b.cr;
      if (c.summary) continue;
      if (c.type == 'R' || c.type == 'E') {
        b.dr = b.cr = 0;
        if (net == 0) continue;
        // The surplus account of the combination's chart and unit (project funds: the
        // carried-over funds of the same project).
        Book target_book = *book;
        target_book.unit = c.unit;
        target_book.chart = c.chart;
        target_book.jj = c.era == kJJ;
        int target;
        if (c.era == kNine) {
          target = CcidFor(target_book, main_.pool[kNine][kFCarried][0], c.project);
        } else {
          const ValueSetAccounts& vs = c.era == kJJ ? jj_ : main_;
          target = CcidFor(target_book, vs.pool[c.era][kEqSurplus][0], "");
        }
        Bal& t = CnyBal(s, target);
        // The net keeps its side: an expense with debit 500 and credit 300 adds 200 to the
        // target's debit, revenue with credit 900 adds 900 to its credit.
        if (net > 0) t.dr += net;
        else t.cr += -net;
      }
    }
    // A second pass, because the first may still add to a surplus account it has already passed.
    // Debit 200 and credit 900 there become credit 700.
    for (size_t id = 0; id < bal_[s].size(); ++id) {
      Bal& b = bal_[s][id];
      int64_t net = b.dr - b.cr;
      b.dr = net > 0 ? net : 0;
      b.cr = net < 0 ? -net : 0;
    }
    for (auto& [id, b] : usd_[s]) {
      const Ccid& c = ccids_[id - 1000];
      int64_t net = b.dr - b.cr;
      // Foreign-currency revenue and expense just drop to zero; only the CNY balances are carried
      // to the surplus.
      if (c.type == 'R' || c.type == 'E') net = 0;
      b.dr = net > 0 ? net : 0;
      b.cr = net < 0 ? -net : 0;
    }
    plan_[s].clear();
  }
}

}  // namespace ledgergen::gen
