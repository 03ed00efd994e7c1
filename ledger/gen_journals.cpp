// Combinations, and the journals of every source with their batches and vouchers.
#include "ledger/gen_internal.h"

namespace ledgergen::gen {

// ---- Combinations ---------------------------------------------------------------------------

int Generator::CcidFor(const Book& b, int acct, const std::string& project) {
  // Finds or creates the combination of chart, unit, account and project. The first request
  // appends it to ccids_ and inserts its row at once; later requests with the same four parts
  // return the same id. An id is the index in ccids_ plus 1000, so the first is 1000, and other
  // methods turn an id back into a record with ccids_[id - 1000]. Entries must therefore never be
  // removed or reordered.
  const ValueSetAccounts& vs = VsOf(b);
  const Account& a = vs.accounts[acct];
  // An account not kept by project drops the caller's project, so that all projects share one
  // combination on it instead of creating near duplicates.
  std::string proj = a.project ? project : std::string(ledger::kNoProject);
  std::string key = std::to_string(b.chart) + "|" + b.unit + "|" + a.code + "|" + proj;
  auto it = ccid_by_key_.find(key);
  if (it != ccid_by_key_.end()) return it->second;
  int id = static_cast<int>(ccids_.size()) + 1000;
  Ccid c{b.chart, b.unit, a.code, proj, acct, a.type, a.era, false};
  ccids_.push_back(c);
  ccid_by_key_[key] = id;
  // The two charts order their segments differently: with jj the project follows the unit and
  // precedes the account, otherwise it stands two places after the account.
  if (b.jj)
    ins_ccid_->Row(id, b.chart, a.type, "Y", "N", "Y", kNull, b.unit, proj, a.code, "0", kNull,
                   kNull, "2005-01-01 00:00:00");
  else
    ins_ccid_->Row(id, b.chart, a.type, "Y", "N", "Y", kNull, b.unit, "0", a.code, "0", proj, "0",
                   "2005-01-01 00:00:00");
  ++stats_.combinations;
  return id;
}

// Draws an account of the role that is valid in the year and returns its combination, creating it
// when new. Returns -1 when the role has no account in that era or eight draws in a row hit
// accounts outside their dates, so callers test for a negative id before using it.
int Generator::Pick(const Book& b, Era era, Role role, const std::string& project, int year) {
  const ValueSetAccounts& vs = VsOf(b);
  const auto& pool = vs.pool[era][role];
  if (pool.empty()) return -1;
  // Values dated 2007-01-01 carry lines from 2007, values that ended in 2006 up to 2006,
  // values dated 9999-01-01 none.
  // A project books on a few accounts of a wide pool, not on all of them.
  size_t spread = pool.size();
  // The hash of the project code fixes where its window of three accounts starts, so a project
  // keeps to the same accounts in every call without storing them. In a pool of 10 with a hash
  // ending at index 8, the draws 0, 1 and 2 give accounts 8, 9 and 0.
  size_t base = 0;
  if (!project.empty() && project != ledger::kNoProject && pool.size() > 6) {
    spread = 3;
    base = Fnv(project);
  }
  // A rejected account costs one more draw, so changing an account's dates shifts the random
  // sequence for everything generated afterwards.
  for (int tries = 0; tries < 8; ++tries) {
    int acct = pool[(base + static_cast<size_t>(rng_.Range(0, static_cast<int64_t>(spread) - 1))) %
                    pool.size()];
    const Account& a = vs.accounts[acct];
    // Only the first four characters of a date count, and they must be digits or std::stoi throws.
    // Outside kNew an account starting in 2007 is passed over for 2006; in kNew the start is not
    // looked at. The end year itself is still valid.
    if (!a.start.empty() && std::stoi(a.start.substr(0, 4)) > year && era != kNew) continue;
    if (!a.end.empty() && std::stoi(a.end.substr(0, 4)) < year) continue;
    return CcidFor(b, acct, project);
  }
  return -1;
}

// ---- Journals ---------------------------------------------------------------------------------

std::string Generator::NextVoucher(const Book& b, int year, int month) {
  // Numbers run separately for each set of books, unit and period, starting at 1. The twelfth
  // voucher of March 2007 is 记字0703-0012, and period 13 of that year has its own run under 0713.
  // Past 9999 the number grows to five digits and the text to 12 characters.
  std::string key = std::to_string(b.sob) + b.unit + PeriodName(year, month);
  int n = ++voucher_seq_[key];
  char v[64];
  // 11 characters: 记字 + YYMM + "-" + 4 digits.
  std::snprintf(v, sizeof v, "记字%02d%02d-%04d", year % 100, month, n);
  return v;
}

// Gives a manual journal the open batch of its books, unit and period, or starts a new one once
// that batch has taken eight journals: the first eight share a batch and the ninth opens the next.
// A batch keeps the date of the journal that opened it.
int64_t Generator::ManualBatch(const Book& b, int year, int month, int day) {
  std::string key = std::to_string(b.sob) + b.unit + PeriodName(year, month);
  auto it = open_batch_.find(key);
  if (it != open_batch_.end() && open_batch_count_[key] < 8) {
    ++open_batch_count_[key];
    return it->second;
  }
  BatchInfo bi;
  bi.id = next_batch_++;
  // The sequence number in the name counts the manual batches of this unit and books still held in
  // batches_, whatever their period, so it carries on from month to month until FlushBatches
  // empties the list.
  int n = static_cast<int>(std::count_if(batches_.begin(), batches_.end(), [&](const BatchInfo& x) {
            return x.name.rfind(b.unit + " 手工", 0) == 0 && x.sob == b.sob;
          })) + 1;
  bi.name = b.unit + " 手工 " + std::to_string(year) + "-" + Two(month) + " " + Two(n);
  bi.sob = b.sob;
  bi.period = PeriodName(year, month);
  bi.date = Date(year, month == 13 ? 12 : month, day);
  bi.actual = "A";
  bi.creator = ledger::kUserPreparer;
  batches_.push_back(bi);
  open_batch_[key] = bi.id;
  open_batch_count_[key] = 1;
  return bi.id;
}

// Writes the collected batches. This waits until now because WriteJournal keeps adding to a
// batch's totals, and one unposted journal can still turn its status to "U"; an unposted batch
// gets NULL as its posting date.
void Generator::FlushBatches() {
  for (const BatchInfo& bi : batches_)
    ins_batch_->Row(bi.id, bi.name, bi.sob, bi.period, bi.date, bi.actual, bi.posted ? "P" : "U",
                    bi.name, Cents(bi.dr), Cents(bi.cr), Cents(bi.dr), Cents(bi.cr),
                    bi.posted ? bi.date : std::string(), bi.creator, bi.date, ledger::kUserPoster,
                    bi.date);
  batches_.clear();
  // The open batches must go together with batches_: otherwise ManualBatch would hand out the id
  // of a batch already written, and WriteJournal would find no record to add its totals to.
  open_batch_.clear();
  open_batch_count_.clear();
}

// Cash and bank never go below zero: before a posted journal would overdraw a cash or
// bank account, a journal of the same day funds it, in round amounts of a size that suits
// the books: a bank account from a fiscal appropriation, a cash account from the bank
// (which is funded in turn when it needs to be).
void Generator::FundPayments(const Book& b, int year, int month, const Journal& j) {
  // Runs before the journal j gets its own ids, and calls WriteJournal for each top-up. That
  // recursion ends quickly: a cash top-up credits a bank account, whose own top-up credits fiscal
  // revenue, which is neither cash nor bank.
  const ValueSetAccounts& vs = VsOf(b);
  auto role_of = [&](int ccid) {
    return vs.accounts[ccids_[static_cast<size_t>(ccid - 1000)].acct].role;
  };
  auto is_cash = [](Role r) { return r == kCash || r == kCashDated || r == kCashDisabled; };
  auto is_bank = [](Role r) {
    return r == kBank || r == kBankUsd || r == kBankDisabled || r == kBankOdd || r == kBank2;
  };
  // The cash and bank combinations the journal credits, with their net change.
  std::vector<std::pair<int, int64_t>> net;
  // Each credited cash or bank combination is taken once, with the debits and credits of all its
  // lines in this journal summed, so an amount paid in and out again within the journal asks for
  // no funding.
  for (const Line& l : j.lines) {
    if (l.cr == 0 || !(is_cash(role_of(l.ccid)) || is_bank(role_of(l.ccid)))) continue;
    auto seen = [&](const std::pair<int, int64_t>& n) { return n.first == l.ccid; };
    if (std::any_of(net.begin(), net.end(), seen)) continue;
    int64_t change = 0;
    for (const Line& m : j.lines)
      if (m.ccid == l.ccid) change += m.dr - m.cr;
    net.emplace_back(l.ccid, change);
  }
  // Ordering by combination id makes the top-ups independent of the order of the journal's lines.
  std::sort(net.begin(), net.end());
  for (auto [ccid, change] : net) {
    if (change >= 0) continue;
    // The shortfall after the journal, in cents: with 500000 on the account and a change of
    // -1200000, need is 700000. A balance that lands exactly on zero needs nothing.
    int64_t need = -(Current(b.sob_index, ccid) + change);
    if (need <= 0) continue;
    // The era comes from the account being funded, not from the year, so the source belongs to the
    // same chart generation. It is copied because CcidFor below may grow ccids_ and move its
    // elements.
    const Era era = ccids_[static_cast<size_t>(ccid - 1000)].era;
    const Role role = role_of(ccid);
    const bool cash = is_cash(role);
    const auto& source_pool = vs.pool[era][cash ? kBank : kRevFiscal];
    if (source_pool.empty()) continue;
    // Takes the first account of the pool rather than calling Pick, because a draw here would
    // change the random sequence of the rest of the ledger.
    int source = CcidFor(b, source_pool.front(), "");
    int64_t unit = cash ? 2000000 : std::max(b.journals, 10) * int64_t{10000000};
    // Rounds up to whole units and always lands above the need: a cash shortfall of 700000 cents
    // gives one unit of 2000000, and a shortfall of exactly 2000000 gives two units. The margin
    // saves a top-up before every small payment.
    int64_t amount = (need / unit + 1) * unit;
    Journal f;
    f.day = j.day;
    f.desc = cash ? "提取现金" : role == kBank2 ? "收到财政授权支付额度" : "收到财政拨款";
    const std::string& handler = handlers_.front();
    f.lines.push_back(Line{ccid, amount, 0, amount, 0, f.desc, handler, "", "", "", 0});
    f.lines.push_back(Line{source, 0, amount, 0, amount, f.desc, handler, "", "", "", 0});
    // Saved and restored rather than cleared, since top-ups nest and the fixed cases also write
    // with the flag set. Left on, it would hide the payment itself from Drawn.
    bool was_aside = writing_aside_;
    writing_aside_ = true;
    WriteJournal(b, year, month, f);
    writing_aside_ = was_aside;
  }
}

// Writes one journal: header, lines, voucher number, batch totals and the running balances. With
// batch pointing to a nonzero id the journal joins that batch; with zero, the branch that opens a
// batch of its own stores the new id there, so a second call can join it.
void Generator::WriteJournal(const Book& b, int year, int month, Journal& j, int64_t* batch) {
  // A journal without lines leaves no trace: no header, voucher number or batch is used up.
  // Callers rely on this when an account they need is missing.
  if (j.lines.empty()) return;
  // Must come first: the top-up then has the lower header id and is in the balances before the
  // payment. Budget, encumbrance and unposted journals move no cash and are not funded.
  if (j.posted && j.actual == "A") FundPayments(b, year, month, j);
  int cm = month == 13 ? 12 : month;
  // Period 13 is always dated 31 December. Other days are clamped to the month, so day 31 in
  // February 2007 becomes the 28th.
  int day = month == 13 ? 31 : std::min(std::max(j.day, 1), DaysIn(year, cm));
  std::string date = Date(year, cm, day);
  int64_t bid;
  if (batch && *batch) {
    bid = *batch;
  } else if (j.source == "Manual" && j.actual == "A") {
    bid = ManualBatch(b, year, month, day);
  } else {
    BatchInfo bi;
    bi.id = next_batch_++;
    const char* kind = j.source == "Payroll"         ? "工资"
                       : j.source == "Carry Forward" ? "结转"
                       : j.source == "Payables"      ? "应付款"
                       : j.actual == "B"             ? "预算"
                       : j.actual == "E"             ? "保留款"
                                                     : "其他";
    // The batch id at the end keeps these names distinct, where manual batches use a counter.
    bi.name = b.unit + " " + kind + " " + std::to_string(year) + "-" + Two(month) + " " +
              std::to_string(bi.id);
    bi.sob = b.sob;
    bi.period = PeriodName(year, month);
    bi.date = date;
    bi.actual = j.actual;
    bi.creator = j.creator;
    batches_.push_back(bi);
    bid = bi.id;
    if (batch) *batch = bid;
  }
  // Searched from the end, where recent batches are. The pointer stays valid because nothing below
  // appends to batches_; a batch already flushed leaves it null and its totals are not touched.
  BatchInfo* bi = nullptr;
  for (auto it = batches_.rbegin(); it != batches_.rend(); ++it)
    if (it->id == bid) {
      bi = &*it;
      break;
    }
  // Stored in the caller's journal, so that the caller can give the same number to a second
  // journal. A voucher set beforehand is kept and does not advance the sequence.
  if (j.voucher.empty()) j.voucher = NextVoucher(b, year, month);
  std::string period = PeriodName(year, month);
  int64_t hid = next_header_++;
  int64_t tdr = 0, tcr = 0, tedr = 0, tecr = 0;
  for (const Line& l : j.lines) {
    tdr += l.dr; tcr += l.cr; tedr += l.edr; tecr += l.ecr;
  }
  std::string status = j.posted ? "P" : "U";
  // An unposted journal was last touched by its creator, since nobody has posted it.
  int updater = j.posted ? j.updater : j.creator;
  ins_header_->Row(hid, bid, b.sob, j.voucher + " " + j.desc, j.source, j.category, period,
                   j.currency, j.actual, status, date, j.desc, hid, NonZero(j.actual == "B" ? 1001 : 0),
                   NonZero(j.actual == "E" ? 1000 : 0), Cents(tedr), Cents(tecr), Cents(tdr), Cents(tcr),
                   j.posted ? date : std::string(), j.creator, date, updater, date);
  if (bi) {
    bi->dr += tdr;
    bi->cr += tcr;
    // One unposted journal marks the whole batch "U", even when its other journals are posted.
    if (!j.posted) bi->posted = false;
  }
  int n = 0;
  for (const Line& l : j.lines) {
    ++n;
    const bool posted = j.posted && (j.unposted_from < 0 || n <= j.unposted_from);
    ins_line_->Row(hid, n, b.sob, l.ccid, period, date, posted ? "P" : "U", CentsOrNull(l.edr),
                   CentsOrNull(l.ecr), CentsOrNull(l.dr), CentsOrNull(l.cr), l.desc, l.handler,
                   l.cheque, kNull, l.preparer, l.attach, NonZero(l.link),
                   j.creator, date);
    ++stats_.journal_lines;
    // Unposted lines are in the tables and in the header totals but not in any running balance, so
    // later payments and the carry forward do not see them.
    if (!posted) continue;
    if (j.actual == "A") {
      // Records the net effect of a journal written aside, which Drawn subtracts again from the
      // balance.
      if (writing_aside_) aside_[b.sob_index][l.ccid] += l.dr - l.cr;
      Bal& bal = CnyBal(b.sob_index, l.ccid);
      bal.ndr += l.dr;
      bal.ncr += l.cr;
      // The yuan amounts are already in bal; this second balance keeps the entered foreign
      // amounts, which Conversion needs to move both.
      if (j.currency != "CNY") {
        Bal& u = usd_[b.sob_index][l.ccid];
        u.ndr += l.edr;
        u.ncr += l.ecr;
      }
    } else {
      // Budget and encumbrance amounts are kept apart by flag, so they never change what Current
      // returns.
      Bal& p = plan_[b.sob_index][{j.actual[0], l.ccid}];
      p.ndr += l.dr;
      p.ncr += l.cr;
    }
  }
}

// One ordinary journal of the books; false when the chart lacks an account it needs.
bool Generator::ManualJournal(const Book& b, int year, Journal* j) {
  // One draw from 0 to 99 selects the kind of journal, and the width of each range below is its
  // percentage: kind < 6 is 6%, the next range up to 14 is 8%. On false the journal may already
  // hold some lines, and the caller must clear them before trying again.
  Era era = EraOf(b, year);
  int kind = static_cast<int>(rng_.Range(0, 99));
  const auto& plist = b.jj ? jj_detail_projects_ : detail_projects_;
  size_t pidx = static_cast<size_t>(rng_.Range(0, static_cast<int64_t>(plist.size()) - 1));
  std::string proj = plist[pidx];
  auto handler = [&]() { return rng_.Chance(12) ? std::string() : rng_.Pick(handlers_); };
  auto cheque = [&]() {
    return rng_.Chance(40) ? std::string() : "ZP" + std::to_string(rng_.Range(10000000, 99999999));
  };
  // Both sides carry the same handler and cheque number, drawn once for the pair. Equal amounts on
  // each side keep a journal built from pairs balanced.
  auto pair = [&](int dr_ccid, int cr_ccid, int64_t amount, const std::string& desc, bool bank) {
    std::string h = handler();
    std::string ch = bank ? cheque() : std::string();
    Line d{dr_ccid, amount, 0, amount, 0, desc, h, ch, "", "", 0};
    Line c{cr_ccid, 0, amount, 0, amount, desc, h, ch, "", "", 0};
    j->lines.push_back(d);
    j->lines.push_back(c);
  };
  // Adds the matching pair on the kNine accounts, which stand beside the ordinary entry in the
  // same journal. The jj books have none, and when either account is missing the journal goes on
  // without the pair.
  auto funds = [&](Role dr, Role cr, int64_t amount, const std::string& desc) {
    if (b.jj) return;
    int d = Pick(b, kNine, dr, proj, year), c = Pick(b, kNine, cr, proj, year);
    if (d >= 0 && c >= 0) pair(d, c, amount, desc, false);
  };
  // Pays from cash only while the cash account holds the amount.
  int64_t amt = 0;
  // Draws the bank in 60% of cases and kBank2 or cash in 20% each. Too little cash falls back to
  // the bank, and too little in the bank to kBank2, which is taken unchecked; WriteJournal tops it
  // up if needed. The closure reads amt by reference, so amt must be set before the call.
  auto payer = [&]() {
    Role r = rng_.Chance(60) ? kBank : (rng_.Chance(50) ? kBank2 : kCash);
    int c = Pick(b, era, r, proj, year);
    if (r == kCash && c >= 0 && Drawn(b.sob_index, c) < amt) {
      r = kBank;
      c = Pick(b, era, kBank, proj, year);
    }
    if (r == kBank && c >= 0 && Drawn(b.sob_index, c) < amt) c = Pick(b, era, kBank2, proj, year);
    return c;
  };
  // Tests Drawn rather than Current, so the top-ups, which depend on no draw, cannot change which
  // kind of journal comes out.
  auto holds = [&](int ccid) { return ccid >= 0 && Drawn(b.sob_index, ccid) >= amt; };
  if (kind < 6) {  // appropriation
    amt = rng_.Amount(50000, 500000);
    int d = Pick(b, era, rng_.Chance(40) ? kBank : kBank2, proj, year);
    int c = Pick(b, era, kRevFiscal, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "收到财政拨款";
    pair(d, c, amt, j->desc, false);
  } else if (kind < 14) {  // project funds received
    amt = rng_.Amount(20000, 300000);
    int d = Pick(b, era, kBank, proj, year), c = Pick(b, era, kRevProject, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "收到课题经费";
    pair(d, c, amt, j->desc, true);
    funds(kFSource, kFIncome, amt, j->desc);
  } else if (kind < 36) {  // project spending
    amt = rng_.Amount(300, 50000);
    int c = payer();
    if (c < 0) return false;
    j->desc = "报销课题支出";
    int parts = static_cast<int>(rng_.Range(1, 3));
    int64_t left = amt;
    std::string h = handler();
    for (int p = 0; p < parts; ++p) {
      // Halves what is left and gives the last part the remainder, so no cent is lost: 30001 in
      // three parts becomes 15000, 7500 and 7501.
      int64_t part = p == parts - 1 ? left : left / 2;
      left -= part;
      int d;
      if (b.jj) {
        d = Pick(b, era, kExpProject, proj, year);
      } else {
        // pidx and proj must mean the same project, since the index selects the accounts and the
        // code goes into the combination.
        d = CcidFor(b, ProjectExpense(pidx, era), proj);
      }
      if (d < 0) return false;
      j->lines.push_back(Line{d, part, 0, part, 0, j->desc, h, "", "", "", 0});
    }
    j->lines.push_back(Line{c, 0, amt, 0, amt, j->desc, h, cheque(), "", "", 0});
    funds(kFSpend, kFSource, amt, j->desc);
  } else if (kind < 52) {  // administration
    amt = rng_.Amount(100, 20000);
    int d = Pick(b, era, kExpAdmin, proj, year), c = payer();
    if (d < 0 || c < 0) return false;
    j->desc = rng_.Chance(50) ? "报销办公用品" : "报销差旅费";
    pair(d, c, amt, j->desc, true);
  } else if (kind < 57) {  // cash withdrawal
    amt = rng_.Amount(1000, 20000);
    int d = Pick(b, era, kCash, proj, year), c = Pick(b, era, kBank, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "提取备用金";
    pair(d, c, amt, j->desc, true);
  } else if (kind < 65) {  // personal loan
    amt = rng_.Amount(500, 30000);
    int d = Pick(b, era, kRecvPerson, proj, year), c = Pick(b, era, kCash, proj, year);
    // A loan the cash account cannot cover is paid from the bank, at the cost of an extra draw.
    if (!holds(c)) c = Pick(b, era, kBank, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "职工借款";
    pair(d, c, amt, j->desc, false);
    funds(kFLoan, kFSource, amt, j->desc);
  } else if (kind < 71) {  // loan reimbursed with an expense claim
    amt = rng_.Amount(500, 20000);
    int d = b.jj ? Pick(b, era, kExpProject, proj, year) : -1;
    if (!b.jj) {
      d = CcidFor(b, ProjectExpense(pidx, era), proj);
    }
    int c = Pick(b, era, kRecvPerson, proj, year);
    // Claims at most what the receivable still holds, so that this entry does not push it into
    // credit. Otherwise the caller draws another journal.
    if (d < 0 || !holds(c)) return false;
    j->desc = "借款报销冲账";
    pair(d, c, amt, j->desc, false);
    funds(kFSpend, kFLoan, amt, j->desc);
  } else if (kind < 74) {  // contract advance
    amt = rng_.Amount(10000, 200000);
    int d = Pick(b, era, kBank, proj, year), c = Pick(b, era, kPayOther, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "收到合同预收款";
    pair(d, c, amt, j->desc, true);
    funds(kFSource, kFAdvance, amt, j->desc);
  } else if (kind < 78) {  // other income
    amt = rng_.Amount(100, 30000);
    int d = Pick(b, era, kBank, proj, year), c = Pick(b, era, kRevOther, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "收到其他收入";
    pair(d, c, amt, j->desc, true);
  } else if (kind < 81) {  // business spending
    amt = rng_.Amount(100, 30000);
    int d = Pick(b, era, kExpBusiness, proj, year), c = Pick(b, era, kBank, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "支付经营业务费用";
    pair(d, c, amt, j->desc, true);
  } else if (kind < 83) {  // fixed asset
    amt = rng_.Amount(5000, 200000);
    int fa = Pick(b, era, kFixed, proj, year), fund = Pick(b, era, kEqFund, proj, year);
    int ex = Pick(b, era, kExpAdmin, proj, year), bank = Pick(b, era, kBank, proj, year);
    if (fa < 0 || fund < 0 || ex < 0 || bank < 0) return false;
    j->desc = "购置设备";
    // The purchase is booked twice: as an expense paid from the bank, and as an asset against the
    // fund. Both pairs have the same amount, so the four lines balance.
    pair(ex, bank, amt, j->desc, true);
    pair(fa, fund, amt, j->desc, false);
  } else if (kind < 88) {  // receivable raised or settled
    amt = rng_.Amount(1000, 50000);
    int r = Pick(b, era, kRecv, proj, year);
    int o = rng_.Chance(50) ? Pick(b, era, kRevOther, proj, year) : Pick(b, era, kBank, proj, year);
    if (r < 0 || o < 0) return false;
    j->desc = "技术服务应收款";
    // A revenue account on the other side always raises the receivable. With a bank account the
    // receivable is settled, but only if it holds the amount; if not, it is raised from the bank
    // instead.
    if (ccids_[o - 1000].type == 'R' || !holds(r)) {
      pair(r, o, amt, j->desc, false);
    } else {
      j->desc = "收回技术服务应收款";
      pair(o, r, amt, j->desc, true);
    }
  } else if (kind < 91) {  // dealings with other units
    amt = rng_.Amount(1000, 50000);
    int r = Pick(b, era, kRecvUnit, proj, year), c = Pick(b, era, kBank, proj, year);
    if (r < 0 || c < 0) return false;
    // The chance is drawn before the balance is tested, so one draw is used whatever the balance.
    // About 40% of these journals settle, provided the receivable covers the amount.
    bool settle = !rng_.Chance(60) && holds(r);
    j->desc = settle ? "收回单位往来款" : "支付单位往来款";
    if (settle) pair(c, r, amt, j->desc, true);
    else pair(r, c, amt, j->desc, true);
  } else if (kind < 94) {  // notes
    amt = rng_.Amount(5000, 80000);
    int d = Pick(b, era, kRecvNote, proj, year), c = Pick(b, era, kRevOther, proj, year);
    int e = Pick(b, era, kExpAdmin, proj, year), n = Pick(b, era, kPayNote, proj, year);
    if (d < 0 || c < 0 || e < 0 || n < 0) return false;
    bool received = rng_.Chance(50);
    j->desc = received ? "收到商业汇票" : "开出商业汇票";
    if (received) pair(d, c, amt, j->desc, false);
    else pair(e, n, amt, j->desc, false);
  } else if (kind < 96) {  // prepayment
    amt = rng_.Amount(5000, 100000);
    int d = Pick(b, era, kPrepay, proj, year), c = Pick(b, era, kBank, proj, year);
    if (d < 0 || c < 0) return false;
    j->desc = "预付设备款";
    pair(d, c, amt, j->desc, true);
  } else {  // tax
    amt = rng_.Amount(100, 10000);
    int d = Pick(b, era, kTax, proj, year), c = Pick(b, era, kBank, proj, year);
    // Tax owed is a credit, which Current returns as a negative number: with -80000, a payment of
    // 70000 goes through and one of 90000 is refused.
    if (d < 0 || c < 0 || -Current(b.sob_index, d) < amt) return false;  // pays what is owed
    j->desc = "缴纳税金";
    pair(d, c, amt, j->desc, true);
  }
  return true;
}

// Writes the ordinary journals of one set of books for one period, then, for the main books in
// periods 1 to 12, the special cases of the month. The order of the blocks fixes the order of the
// random draws, so moving one changes the ledger for a given seed.
void Generator::GenerateBook(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  int n = month == 13                                  ? 2
          : year == cfg_.busy_year && b.busy_journals > 0 ? b.busy_journals
                                                          : b.journals;
  int last_day = month == 13 ? 31 : DaysIn(year, month);
  std::vector<int> days;
  for (int i = 0; i < n; ++i) days.push_back(static_cast<int>(rng_.Range(1, last_day)));
  // Sorted before writing, so that voucher numbers and header ids rise with the date among these
  // journals.
  std::sort(days.begin(), days.end());
  // In the last year, journals from November on are left unposted in 20% of cases instead of 3%,
  // like books still being worked on.
  bool late = year == cfg_.years.back() && month >= 11;
  for (int i = 0; i < n; ++i) {
    Journal j;
    j.day = days[i];
    j.creator = rng_.Chance(70) ? ledger::kUserPreparer : (rng_.Chance(50) ? 2002 : 2006);
    if (b.jj) j.creator = ledger::kUserNoSupervisor;
    j.updater = rng_.Chance(90) ? ledger::kUserPoster : 2005;
    j.posted = !rng_.Chance(late ? 20 : 3);
    // A journal that cannot be built is emptied and drawn again, ten times at most. If all fail it
    // stays empty, and WriteJournal skips it.
    for (int tries = 0; tries < 10 && j.lines.empty(); ++tries)
      if (!ManualJournal(b, year, &j)) j.lines.clear();
    if (rng_.Chance(15)) {
      std::string typed = rng_.Pick(handlers_);
      for (size_t k = 0; k < j.lines.size(); ++k)
        if (k % 2 == 0) j.lines[k].preparer = typed;
    }
    std::string attach = std::to_string(rng_.Range(0, 6));
    // One count for the whole voucher; zero becomes an empty text, which Insert stores as NULL.
    for (Line& l : j.lines) l.attach = attach == "0" ? "" : attach;
    WriteJournal(b, year, month, j);
  }
  if (!b.main || month == 13) return;
  // Monthly special cases of the main books.
  auto special = [&](Role dr_role, Role cr_role, int64_t amt, const char* desc) {
    int d = Pick(b, era, dr_role, "", year), c = Pick(b, era, cr_role, "", year);
    if (d < 0 || c < 0) return;
    Journal j;
    j.day = 15;
    j.desc = desc;
    j.lines.push_back(Line{d, amt, 0, amt, 0, desc, rng_.Pick(handlers_), "", "", "", 0});
    j.lines.push_back(Line{c, 0, amt, 0, amt, desc, rng_.Pick(handlers_), "", "", "", 0});
    WriteJournal(b, year, month, j);
  };
  if (month == 3) special(kBank, kBankDisabled, rng_.Amount(100, 5000), "原账户余额划转");
  if (month == 4 && era == kNew) special(kBankOdd, kBank, rng_.Amount(1000, 9000), "转入临时存款户");
  if (month == 5 && era == kNew) special(kBank, kBankOdd, rng_.Amount(100, 900), "临时存款户划回");
  if (month == 2 || month == 8) CashSpecials(b, year, month);
  // The first project spends on every project expense account in the year, more
  // accounts than one column page of the project ledgers holds.
  if (!b.jj) {
    const auto& pool = main_.pool[era][kExpProject];
    const std::string& proj = detail_projects_[0];
    int bank = Pick(b, era, kBank, "", year);
    int fs = Pick(b, kNine, kFSpend, proj, year), fsrc = Pick(b, kNine, kFSource, proj, year);
    for (int k = 0; k < 2 && bank >= 0; ++k) {
      // The months walk through the pool two accounts at a time: January takes indexes 2 and 3,
      // December 24 and 25, each modulo the pool size. A year thus covers 24 consecutive places
      // and reaches every account of a pool of up to 24.
      int d = CcidFor(b, pool[(static_cast<size_t>(month) * 2 + k) % pool.size()], proj);
      int64_t amt = rng_.Amount(200, 5000);
      Journal j;
      j.day = 25;
      j.desc = "课题专项支出";
      j.lines.push_back(Line{d, amt, 0, amt, 0, j.desc, rng_.Pick(handlers_), "", "", "", 0});
      j.lines.push_back(Line{bank, 0, amt, 0, amt, j.desc, rng_.Pick(handlers_), "", "", "", 0});
      // These lines go into the same journal as a second balanced pair, without handler, and are
      // left out when either account is missing.
      if (fs >= 0 && fsrc >= 0) {
        j.lines.push_back(Line{fs, amt, 0, amt, 0, j.desc, "", "", "", "", 0});
        j.lines.push_back(Line{fsrc, 0, amt, 0, amt, j.desc, "", "", "", "", 0});
      }
      WriteJournal(b, year, month, j);
    }
  }
  // Dealings with other units: the values valid in the year (dated from 2007, or ended 2006).
  if (month == 6) special(kRecvUnit, kBank, rng_.Amount(1000, 9000), "支付单位往来款");
  // A receipt in US dollars, booked with a fee in CNY under the same voucher number.
  if (!b.jj) {
    int usd = Pick(b, era, kBankUsd, "", year), rev = Pick(b, era, kRevOther, "", year);
    int fee = Pick(b, era, kExpAdmin, "", year), bank = Pick(b, era, kBank, "", year);
    if (usd >= 0 && rev >= 0 && fee >= 0 && bank >= 0) {
      int64_t dollars = rng_.Amount(1000, 20000);
      // Both amounts are in cents, at 6.5 yuan to the dollar: 100000 becomes 650000. Integer
      // division drops a fraction, so 100001 gives 650006; both lines use the same result and
      // still balance.
      int64_t yuan = dollars * 65 / 10;
      Journal u;
      u.day = 20;
      u.currency = "USD";
      u.desc = "收到美元合作经费";
      u.lines.push_back(Line{usd, yuan, 0, dollars, 0, u.desc, "", "", "", "", 0});
      u.lines.push_back(Line{rev, 0, yuan, 0, dollars, u.desc, "", "", "", "", 0});
      int64_t batch = 0;
      WriteJournal(b, year, month, u, &batch);
      Journal f;
      f.day = 20;
      f.desc = "外汇手续费";
      // WriteJournal has filled in u.voucher by now, so the receipt must be written before the
      // fee.
      f.voucher = u.voucher;
      int64_t c = rng_.Amount(10, 200);
      f.lines.push_back(Line{fee, c, 0, c, 0, f.desc, "", "", "", "", 0});
      f.lines.push_back(Line{bank, 0, c, 0, c, f.desc, "", "", "", "", 0});
      WriteJournal(b, year, month, f, &batch);
    }
  }
  // Budget and encumbrance journals: actual flag 'B' and 'E', never in actual balances.
  if (month == 1 || month == 7) {
    // These journals have debit lines alone, up to three, with no balancing credit. They are
    // neither funded nor counted as actual amounts.
    for (char flag : {'B', 'E'}) {
      Journal j;
      j.actual = std::string(1, flag);
      j.category = flag == 'B' ? "Budget" : "Adjustment";
      j.desc = flag == 'B' ? "年度预算" : "合同保留款";
      j.day = 2;
      for (int k = 0; k < 3; ++k) {
        int d = Pick(b, era, kExpAdmin, "", year);
        if (d < 0) break;
        int64_t a = rng_.Amount(10000, 500000);
        j.lines.push_back(Line{d, a, 0, a, 0, j.desc, "", "", "", "", 0});
      }
      WriteJournal(b, year, month, j);
    }
  }
}

// Writes two journals in one batch on the 10th: the first books salaries against the payable, the
// second clears the payable through the bank and the tax withheld. The payable is credited and
// debited with the same total, so payroll leaves nothing on it.
void Generator::Payroll(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  const auto& pool = VsOf(b).pool[era][kExpSalary];
  int pay = Pick(b, era, kPayroll, "", year), bank = Pick(b, era, kBank, "", year);
  int tax = Pick(b, era, kTax, "", year);
  if (pool.empty() || pay < 0 || bank < 0) return;
  Journal j;
  j.source = "Payroll";
  j.category = "Payroll";
  j.desc = std::to_string(month) + "月工资";
  j.day = 10;
  int64_t total = 0;
  for (int acct : pool) {
    int64_t a = rng_.Amount(20000, 200000) * (size_ == Size::kLarge ? 4 : 1);
    total += a;
    j.lines.push_back(Line{CcidFor(b, acct, ""), a, 0, a, 0, j.desc, "人事处", "", "", "", 0});
  }
  // A wrong amount booked on the first salary account and reversed: that account has two
  // debits and a credit of the same date, handler and description in the voucher.
  const int64_t kMisbooked = 12345;
  // Copies the first salary line, which exists because an empty pool returned above. The two extra
  // lines cancel out, so total must not include them.
  Line wrong = j.lines.front();
  wrong.dr = wrong.edr = kMisbooked;
  Line reversal = wrong;
  reversal.dr = reversal.edr = 0;
  reversal.cr = reversal.ecr = kMisbooked;
  j.lines.push_back(wrong);
  j.lines.push_back(reversal);
  j.lines.push_back(Line{pay, 0, total, 0, total, j.desc, "人事处", "", "", "", 0});
  for (Line& l : j.lines) l.attach = "2";
  // Kept for UnpostedPayroll, which reuses these two combinations and therefore has to run after
  // this method for the same books.
  payroll_ccids_[b.sob_index] = {wrong.ccid, pay};
  int64_t batch = 0;
  WriteJournal(b, year, month, j, &batch);
  Journal p;
  p.source = "Payroll";
  p.category = "Payroll";
  p.desc = "发放" + std::to_string(month) + "月工资";
  p.day = 10;
  // One tenth is withheld, rounded down, and the bank pays the rest: a total of 1000005 splits
  // into 100000 and 900005. Without a tax account nothing is withheld and the bank pays it all.
  int64_t withheld = tax >= 0 ? total / 10 : 0;
  p.lines.push_back(Line{pay, total, 0, total, 0, p.desc, "人事处", "", "", "", 0});
  p.lines.push_back(Line{bank, 0, total - withheld, 0, total - withheld, p.desc, "人事处", "", "", "", 0});
  if (withheld) p.lines.push_back(Line{tax, 0, withheld, 0, withheld, "代扣个人所得税", "人事处", "", "", "", 0});
  WriteJournal(b, year, month, p, &batch);
}

// Lines on the cash values the cash reports leave out (disabled, outside their dates):
// received in February, paid out in August, so that they hold nothing at the year end;
// fixed amounts and no random draw, so the rest of the ledger stays as it is.
void Generator::CashSpecials(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  const ValueSetAccounts& vs = VsOf(b);
  const auto& rev = vs.pool[era][kRevOther];
  if (rev.empty()) return;
  // February and August must meet on the same revenue account, so the first of the pool is taken.
  int other = CcidFor(b, rev.front(), "");
  const bool in = month == 2;
  const std::string& handler = handlers_.front();
  Journal j;
  j.day = 12;
  j.desc = in ? "收到零星现金" : "零星现金转出";
  int64_t amt = 20000;
  for (Role role : {kCashDisabled, kCashDated}) {
    for (int acct : vs.pool[era][role]) {
      const Account& a = vs.accounts[acct];
      // The same date rules as in Pick, repeated because this loop visits every account of the
      // roles instead of drawing one.
      if (era != kNew && !a.start.empty() && std::stoi(a.start.substr(0, 4)) > year) continue;
      if (!a.end.empty() && std::stoi(a.end.substr(0, 4)) < year) continue;
      int cash = CcidFor(b, acct, "");
      // Each account gets its own amount, 21000 for the first, 22000 for the second. August goes
      // through the same accounts in the same order, so each is paid out exactly what it received.
      amt += 1000;
      j.lines.push_back(Line{in ? cash : other, amt, 0, amt, 0, j.desc, handler, "", "", "", 0});
      j.lines.push_back(Line{in ? other : cash, 0, amt, 0, amt, j.desc, handler, "", "", "", 0});
    }
  }
  WriteJournal(b, year, month, j);
}

// The fixed cases of the ledger reports (ledger/README.md), in the ordinary chart's main
// books: fixed amounts, no draw, written aside.
void Generator::LedgerCases(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  // Applies to the first three months of each year on the new chart; the January case and the
  // unposted pair of March are limited to the last year. AddCaseAccounts must have run before,
  // because the account indexes used here start at -1.
  if (b.jj || era != kNew || (month != 1 && month != 2 && month != 3)) return;
  const bool last = year == cfg_.years.back();
  const std::string& handler = handlers_.front();
  const std::string& proj = detail_projects_[0];
  auto line = [&](int ccid, int64_t dr, int64_t cr, const std::string& desc) {
    return Line{ccid, dr, cr, dr, cr, desc, handler, "", "", "1", 0};
  };
  const int bank = CcidFor(b, main_.pool[era][kBank].front(), "");
  auto write = [&](int day, const std::string& desc, std::vector<Line> lines,
                   int unposted_from = -1) {
    Journal j;
    j.day = day;
    j.desc = desc;
    j.lines = std::move(lines);
    j.unposted_from = unposted_from;
    // Keeps the fixed amounts out of Drawn, so that they do not sway which accounts the random
    // journals pay from. The flag is simply cleared afterwards, which is right as long as this
    // method is not called while another journal is being written aside.
    writing_aside_ = true;
    WriteJournal(b, year, month, j);
    writing_aside_ = false;
  };
  if (month == 2) {
    // Values longer than the cut: two petty-cash values, the imported materials of the
    // first project, and its prepaid materials (a column of type 'A').
    write(6, "备用零用现金",
          {line(CcidFor(b, cash_long_[0], ""), 30000, 0, "备用本部零用现金"),
           line(CcidFor(b, cash_long_[1], ""), 20000, 0, "备用分部零用现金"),
           line(bank, 0, 50000, "备用零用现金")});
    write(7, "报销进口材料费",
          {line(CcidFor(b, expense_long_, proj), 45000, 0, "报销进口材料费"),
           line(bank, 0, 45000, "报销进口材料费")});
    write(8, "预付待摊材料费",
          {line(CcidFor(b, other_type_, proj), 25000, 0, "预付待摊材料费"),
           line(bank, 0, 25000, "预付待摊材料费")});
  }
  if (month == 3) {
    // The prepaid materials are used up: the column of type 'A' holds nothing at the year end.
    write(12, "摊销待摊材料费",
          {line(CcidFor(b, expense_long_, proj), 25000, 0, "摊销待摊材料费"),
           line(CcidFor(b, other_type_, proj), 0, 25000, "摊销待摊材料费")});
  }
  if (!last) return;
  if (month == 1) {
    // A ledger-only prepayment (no payables link) at the start of the year, nothing after it.
    write(5, "预付设备订金",
          {line(CcidFor(b, main_.pool[era][kPrepay].front(), ""), 150000, 0, "预付设备订金"),
           line(bank, 0, 150000, "预付设备订金")});
  }
  if (month == 3) {
    // A posted voucher with a second pair of lines on the same accounts left unposted.
    const int admin = CcidFor(b, main_.pool[era][kExpAdmin].front(), "");
    // With unposted_from 2 the first pair is posted and the second is not. The header is posted
    // and totals 50000 on each side, while the balances move by 30000.
    write(9, "报销办公用品",
          {line(admin, 30000, 0, "报销办公用品"), line(bank, 0, 30000, "报销办公用品"),
           line(admin, 20000, 0, "补录办公用品"), line(bank, 0, 20000, "补录办公用品")},
          2);
  }
}

// A payroll journal entered and not posted: it stays out of the balances.
void Generator::UnpostedPayroll(const Book& b, int year, int month) {
  // The combinations of this month's payroll: no random draw, so the rest of the ledger
  // stays as it is.
  auto it = payroll_ccids_.find(b.sob_index);
  // Without a payroll for these books there is nothing to imitate, and the month goes without this
  // journal.
  if (it == payroll_ccids_.end()) return;
  auto [ccid, pay] = it->second;
  Journal j;
  j.source = "Payroll";
  j.category = "Payroll";
  j.desc = "补发" + std::to_string(month) + "月工资";
  j.day = 28;
  j.posted = false;
  const int64_t a = 300000, c = 50000;
  j.lines.push_back(Line{ccid, a, 0, a, 0, j.desc, "人事处", "", "", "3", 0});
  j.lines.push_back(Line{ccid, c, 0, c, 0, j.desc, "人事处", "", "", "3", 0});
  j.lines.push_back(Line{ccid, 0, c, 0, c, j.desc, "人事处", "", "", "3", 0});
  j.lines.push_back(Line{pay, 0, a, 0, a, j.desc, "人事处", "", "", "3", 0});
  // No batch is passed, so the journal opens its own. In the batch of the regular payroll it would
  // turn that batch to unposted. Debits and credits are 350000 each.
  WriteJournal(b, year, month, j);
}

// Moves the revenue and expense balances of the books' unit into the surplus account.
void Generator::CarryForward(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  int surplus = Pick(b, era, kEqSurplus, "", year);
  if (surplus < 0) return;
  int64_t batch = 0;
  // One journal for revenue and one for expense, in a shared batch. Call this after the other
  // journals of the period: whatever is posted later stays on its account until the next carry
  // forward.
  for (char type : {'R', 'E'}) {
    Journal j;
    j.source = "Carry Forward";
    j.category = "Carry Forward";
    j.desc = type == 'R' ? "结转本期收入" : "结转本期支出";
    j.day = 31;
    int64_t sum = 0;
    for (size_t i = 0; i < ccids_.size(); ++i) {
      const Ccid& c = ccids_[i];
      // The kNine accounts are left out, so their balances are not closed into the surplus account
      // here.
      if (c.type != type || c.summary || c.unit != b.unit || c.chart != b.chart || c.era == kNine)
        continue;
      int id = static_cast<int>(i) + 1000;
      int64_t bal = Current(b.sob_index, id);  // debit minus credit
      if (bal == 0) continue;
      // Each account is booked on the side opposite its balance, which brings it to zero.
      if (bal > 0) j.lines.push_back(Line{id, 0, bal, 0, bal, j.desc, "", "", "", "", 0});
      else j.lines.push_back(Line{id, -bal, 0, -bal, 0, j.desc, "", "", "", "", 0});
      sum += bal;
    }
    if (j.lines.empty()) continue;
    // The surplus account takes the net of all lines. Revenue balances of -700 and 100 give a
    // debit of 700, a credit of 100 and a sum of -600, hence a credit of 600 to surplus. A sum of
    // zero needs no line.
    if (sum > 0) j.lines.push_back(Line{surplus, sum, 0, sum, 0, j.desc, "", "", "", "", 0});
    else if (sum < 0) j.lines.push_back(Line{surplus, 0, -sum, 0, -sum, j.desc, "", "", "", "", 0});
    // A debit to the surplus account and its reversal, with the same description.
    const int64_t kMisbooked = 6789;
    j.lines.push_back(Line{surplus, kMisbooked, 0, kMisbooked, 0, j.desc, "", "", "", "1", 0});
    j.lines.push_back(Line{surplus, 0, kMisbooked, 0, kMisbooked, j.desc, "", "", "", "1", 0});
    int cm = month == 13 ? 12 : month;
    j.day = DaysIn(year, cm);
    WriteJournal(b, year, month, j, &batch);
  }
}

// In period 13 of the last old year the old codes' balances move to the new chart.
void Generator::Conversion(const Book& b, int year) {
  // Maps the three-digit level-1 codes of the old chart to the four-digit ones of the new. Several
  // old codes may share a target, as 301 and 302 do; a code not listed keeps its balance where it
  // is.
  static const std::map<std::string, std::string> kMap = {
      {"101", "1001"}, {"102", "1002"}, {"103", "1011"}, {"105", "1211"}, {"106", "1212"},
      {"108", "1215"}, {"110", "1213"}, {"117", "1601"}, {"202", "2301"}, {"203", "2302"},
      {"207", "2305"}, {"208", "2201"}, {"210", "2101"}, {"301", "3101"}, {"302", "3101"},
      {"306", "3001"}, {"401", "4001"}, {"405", "4101"}, {"409", "4609"}, {"504", "5001"},
      {"505", "5101"}};
  Journal cny, usd;
  cny.source = usd.source = "Other";
  cny.category = usd.category = "Conversion";
  cny.desc = usd.desc = "新旧制度衔接";
  usd.currency = "USD";
  // Fixed before the loop because CcidFor appends the new combinations to ccids_ while it runs.
  // For the same reason c is a copy: a reference could dangle once the vector grows.
  size_t n = ccids_.size();
  for (size_t i = 0; i < n; ++i) {
    Ccid c = ccids_[i];
    if (c.era != kOld || c.unit != b.unit || c.chart != b.chart || c.summary) continue;
    int id = static_cast<int>(i) + 1000;
    int64_t bal = Current(b.sob_index, id);
    int64_t ebal = 0;
    auto u = usd_[b.sob_index].find(id);
    bool is_usd = u != usd_[b.sob_index].end();
    if (is_usd) ebal = u->second.dr + u->second.ndr - u->second.cr - u->second.ncr;
    // Both balances are tested, since an account can have no yuan left and still hold a foreign
    // amount: CarryForward clears the yuan of a dollar receipt's revenue but not the dollars.
    if (bal == 0 && ebal == 0) continue;
    const Account& a = main_.accounts[c.acct];
    auto m = kMap.find(a.code.substr(0, 3));
    if (m == kMap.end()) continue;
    // The new detail account of the same role under the mapped level-1 account.
    std::vector<int> cands;
    for (int k : main_.pool[kNew][a.role])
      if (main_.accounts[k].code.compare(0, 4, m->second) == 0) cands.push_back(k);
    // When the role has no account under the mapped code, any account of the new chart with that
    // prefix will do, whatever its role.
    if (cands.empty())
      for (int r = 0; r < kRoleCount; ++r)
        for (int k : main_.pool[kNew][r])
          if (main_.accounts[k].code.compare(0, 4, m->second) == 0) cands.push_back(k);
    if (cands.empty()) continue;
    // The hash of the old code picks among the candidates without a draw, so an old account goes
    // to the same new one on each run.
    int target = CcidFor(b, cands[Fnv(a.code) % cands.size()], c.project);
    // The top-ups move with the balance, so that the draws see the same balances as before.
    auto t = aside_[b.sob_index].find(id);
    if (t != aside_[b.sob_index].end()) aside_[b.sob_index][target] += t->second;
    Journal& j = is_usd ? usd : cny;
    // For a yuan account the entered amount equals the accounted one. A dollar account moves both:
    // a balance of 650 yuan and 100 dollars debits the target with 650 accounted and 100 entered,
    // and credits the old account alike.
    int64_t e = is_usd ? ebal : bal;
    if (bal >= 0) {
      j.lines.push_back(Line{target, bal, 0, e > 0 ? e : 0, e < 0 ? -e : 0, j.desc, "", "", "", "", 0});
      // Credits exactly the balance, so an old bank account ends at zero and FundPayments sees no
      // shortfall.
      j.lines.push_back(Line{id, 0, bal, e < 0 ? -e : 0, e > 0 ? e : 0, j.desc, "", "", "", "", 0});
    } else {
      j.lines.push_back(Line{target, 0, -bal, e > 0 ? e : 0, e < 0 ? -e : 0, j.desc, "", "", "", "", 0});
      j.lines.push_back(Line{id, -bal, 0, e < 0 ? -e : 0, e > 0 ? e : 0, j.desc, "", "", "", "", 0});
    }
  }
  int64_t batch = 0;
  // Yuan and dollar accounts need separate journals because the currency belongs to the header. If
  // there is nothing in yuan, no batch is opened here and the dollar journal opens its own.
  WriteJournal(b, year, 13, cny, &batch);
  WriteJournal(b, year, 13, usd, &batch);
}

}  // namespace ledgergen::gen
