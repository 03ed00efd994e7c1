// The payables subledger: invoices, distributions, payments, cheques and their
// accounting lines, and the journals they transfer to the ledger.
#include <functional>

#include "ledger/gen_internal.h"

namespace ledgergen::gen {

// ---- Payables -----------------------------------------------------------------------------

void Generator::Payables(const Book& b, int year, int month) {
  Era era = EraOf(b, year);
  // Payables of the JJ books go under an operating unit of their own; the same id is written on
  // the batch, invoice, distribution, cheque, payment and accounting rows of this call.
  const int org = b.jj ? ledger::kOrgJJ : ledger::kOrgMain;
  std::string period = PeriodName(year, month);
  const auto& plist = b.jj ? jj_detail_projects_ : detail_projects_;
  // Returns the project and also stores its index in `pi`, because the expense lookup works by
  // index while the account lookup takes the project itself. The project list must not be empty.
  auto pick_project = [&](size_t* pi) {
    *pi = static_cast<size_t>(rng_.Range(0, static_cast<int64_t>(plist.size()) - 1));
    return plist[*pi];
  };
  // The project's spending accounts (the "JJCOA" chart: any of its project accounts).
  auto expense_for = [&](size_t pi, const std::string& proj) {
    // Either branch can yield a negative id when no account fits; callers test for that and skip
    // the document before writing any of its rows.
    if (b.jj) return Pick(b, era, kExpProject, proj, year);
    return CcidFor(b, ProjectExpense(pi, era), proj);
  };
  char batch_name[64];
  std::snprintf(batch_name, sizeof batch_name, "AP-%s-%04d%02d", b.unit.c_str(), year, month);
  // One payables batch per call: new_invoice stamps this id on each invoice it writes, the fixed
  // cases included.
  int64_t ap_batch = next_ap_batch_++;
  db_.Exec("INSERT INTO AP_BATCHES_ALL (BATCH_ID,BATCH_NAME,BATCH_DATE,ORG_ID,CREATED_BY,CREATION_DATE) VALUES (" +
           std::to_string(ap_batch) + ",'" + batch_name + "','" + Date(year, month, 1) + "'," +
           std::to_string(org) + "," + std::to_string(ledger::kUserPreparer) + ",'" +
           Date(year, month, 1) + "')");
  // Handed by address to WriteJournal for each transferred event, so what that function stores
  // here carries over to the next journal of the same call.
  int64_t gl_batch = 0;
  // Voucher numbers of the payables documents, unique over all books.
  int64_t seq_base = (b.jj ? 900000000LL : 0) + static_cast<int64_t>(year % 100) * 1000000 + month * 10000;
  int seq = 0;
  // The fixed cases at the end draw nothing, so that the rest of the ledger stays as it is.
  bool fixed = false;
  // Entered amounts of a currency other than CNY, at 6.5 yuan to the dollar.
  auto entered = [](const std::string& currency, int64_t accounted) {
    // Integer arithmetic on cents, with any fraction cut off: 650000 (6,500.00 yuan) gives 650000
    // * 10 / 65 = 100000, or 1,000.00 dollars.
    return currency == "CNY" ? accounted : accounted * 10 / 65;
  };

  // One accounting event: an AE header with its lines, mirrored into a GL journal.
  struct AeLine {
    // A line fills either `dr` or `cr`, in cents of yuan, and leaves the other at zero. `table`
    // and `source` name the subledger row the line comes from, such as a distribution or a cheque.
    int ccid;
    int64_t dr, cr;
    std::string table;
    int64_t source;
    std::string desc;
  };
  // Writes the header first, then each line twice: as a subledger row and, when `to_gl` is set, as
  // a journal line. The lines must balance as passed in, since nothing here adds a balancing one.
  // `error_line` counts from 1 and matters only when `error` is not empty.
  auto account = [&](int day, const std::string& category, const std::string& ref6,
                     const Vendor& v, int64_t invoice_id, const std::string& inv_num,
                     int64_t check_id, int64_t check_no, const std::string& handler,
                     std::vector<AeLine> lines, bool to_gl, const std::string& error,
                     int error_line = 1, const std::string& currency = "CNY") {
    int64_t hid = next_ae_header_++;
    std::string date = Date(year, month, day);
    // One voucher number for the whole event, repeated on all its lines. An event that is not
    // transferred uses up a number too.
    int64_t docseq = seq_base + (++seq);
    db_.Exec("INSERT INTO AP_AE_HEADERS_ALL (AE_HEADER_ID,SET_OF_BOOKS_ID,ORG_ID,AE_CATEGORY,"
             "ACCOUNTING_DATE,PERIOD_NAME,GL_TRANSFER_FLAG,ACCOUNTING_ERROR_CODE,CREATION_DATE) VALUES (" +
             std::to_string(hid) + "," + std::to_string(b.sob) + "," + std::to_string(org) +
             ",'" + category + "','" + date + "','" + period + "','" + (to_gl ? "Y" : "N") + "'," +
             (error.empty() ? "NULL" : "'" + error + "'") + ",'" + date + "')");
    Journal j;
    j.source = "Payables";
    j.category = category;
    j.desc = (ref6 == "AP Invoices" ? "应付发票 " : "付款 ") + inv_num;
    j.day = day;
    j.creator = ledger::kUserPreparer;
    j.currency = currency;
    int n = 0;
    for (const AeLine& l : lines) {
      // The same link number goes on the subledger line and on its journal line, which lets a
      // ledger entry be traced back to its source. It is drawn even without a transfer, but then
      // the column stays empty.
      int64_t link = next_link_++;
      int64_t lid = next_ae_line_++;
      ++n;
      int64_t edr = entered(currency, l.dr), ecr = entered(currency, l.cr);
      // The side is chosen by whether `dr` is nonzero. A line sourced from AP_CHECKS leaves out
      // the invoice number, as one cheque may settle several invoices, and the handler with a
      // leading "P" appears on payment events only.
      ins_ae_line_->Row(lid, hid, n, l.dr ? "DEBIT" : "CREDIT", org, l.ccid, currency,
                        CentsOrNull(edr), CentsOrNull(ecr), CentsOrNull(l.dr), CentsOrNull(l.cr),
                        l.table, l.source, v.id, kNull, l.desc, n == error_line ? error : std::string(),
                        to_gl ? Some(link) : OptInt{}, 1, docseq, v.name, std::to_string(invoice_id),
                        check_id ? std::to_string(check_id) : std::string(),
                        check_no ? std::to_string(check_no) : std::string(),
                        l.table == "AP_CHECKS" ? std::string() : inv_num, ref6,
                        ref6 == "AP Payments" ? "P" + handler : std::string(), kNull, kNull, kNull,
                        date);
      ++stats_.ap_lines;
      if (to_gl)
        j.lines.push_back(Line{l.ccid, l.dr, l.cr, edr, ecr, l.desc, handler, "", "", "1", link});
    }
    if (to_gl) WriteJournal(b, year, month, j, &gl_batch);
  };
  auto pay_ccid = [&]() { return Pick(b, era, kPay, "", year); };
  // `fixed` is captured by reference, so setting it later switches this lambda, new_invoice and
  // pay_invoices from random choices to constant ones.
  auto bank_ccid = [&]() {
    return fixed ? CcidFor(b, VsOf(b).pool[era][kBank].front(), "") : Pick(b, era, kBank, "", year);
  };
  // `amount` and `paid` are in yuan cents and are converted here to the invoice currency. The
  // caller passes a status that agrees with `paid`; nothing here derives it.
  auto new_invoice = [&](const Vendor& v, const char* type, const std::string& num, int64_t amount,
                         int day, const char* status, int64_t paid, const std::string& handler,
                         const std::string& currency = "CNY") {
    int64_t id = next_invoice_++;
    std::string date = Date(year, month, day);
    std::string attachments = fixed ? "1" : std::to_string(rng_.Range(1, 5));
    ins_invoice_->Row(id, num, v.id, ap_batch, b.sob, org, type, currency, currency,
                      Cents(entered(currency, amount)), Cents(entered(currency, paid)), date, date,
                      status, std::string(type) + " " + num, kNull, handler, kNull, attachments,
                      kNull, kNull, ledger::kUserPreparer, date, ledger::kUserPoster, date);
    return id;
  };
  // `prepay` is the id of the advance's distribution that this one settles, or 0 for none.
  // `posted` fills two columns, so both flags agree.
  auto new_dist = [&](int64_t invoice, int line, const char* type, int64_t amount, int ccid,
                      int day, int64_t prepay, const char* reversal, const char* posted) {
    int64_t id = next_dist_++;
    ins_dist_->Row(id, invoice, line, type, b.sob, org, Cents(amount),
                   Date(year, month, day), period, ccid, NonZero(prepay), reversal,
                   posted, posted, kNull, ledger::kUserPreparer, Date(year, month, day));
    return id;
  };
  // One cheque paying the invoices of a supplier, each with its own payment line.
  struct Paid {
    int64_t invoice;
    std::string num;
    int64_t amount;
  };
  // Writes the cheque, then a payment row and a liability debit per invoice, and one bank credit
  // for the sum: invoices of 200000 and 300000 give two debits and a credit of 500000. `invoices`
  // must not be empty, since the event takes its reference from the first one. A negative `bank`
  // means that one is chosen here.
  auto pay_invoices = [&](const Vendor& v, const std::vector<Paid>& invoices, int liab, int day,
                          const std::string& currency = "CNY", int bank = -1) {
    int64_t check = next_check_++;
    int64_t check_no = 100000 + check;
    std::string date = Date(year, month, day);
    std::string handler = fixed ? handlers_.front() : rng_.Pick(handlers_);
    int64_t total = 0;
    for (const Paid& p : invoices) total += p.amount;
    ins_check_->Row(check, check_no, v.id, v.name, currency == "CNY" ? "工商银行基本存款户" : "工商银行美元户",
                    Cents(entered(currency, total)), date, currency, "NEGOTIABLE", org, kNull,
                    fixed ? "1" : std::to_string(rng_.Range(1, 4)), kNull, kNull, kNull,
                    ledger::kUserPreparer, date, ledger::kUserPoster, date);
    std::vector<AeLine> lines;
    for (const Paid& p : invoices) {
      int64_t ip = next_payment_++;
      ins_payment_->Row(ip, p.invoice, check, b.sob, org, Cents(entered(currency, p.amount)), date,
                        period, "Y", kNull, liab, ledger::kUserPreparer, date);
      lines.push_back({liab, p.amount, 0, "AP_INVOICE_PAYMENTS", ip, "支付 " + p.num});
    }
    if (bank < 0) bank = bank_ccid();
    if (bank < 0) return;
    lines.push_back({bank, 0, total, "AP_CHECKS", check, "支付 " + invoices.front().num});
    account(day, "Payments", "AP Payments", v, invoices.front().invoice, invoices.front().num,
            check, check_no, handler, lines, true, "", 1, currency);
  };
  // Shorthand for one yuan invoice paid in full by its own cheque. It leaves the invoice row
  // alone, so the caller must have written it as paid or must update it afterwards.
  auto pay_invoice = [&](int64_t invoice, const Vendor& v, const std::string& inv_num,
                         int64_t amount, int liab, int day) {
    pay_invoices(v, {{invoice, inv_num, amount}}, liab, day);
  };

  // Payments that fall due this month (within the same chart).
  std::vector<PendingPay> keep;
  // Runs before new documents are made, and `pending_` is replaced by `keep` before anything is
  // added to it. A payment due now is made only if the chart is still the one it was entered
  // under; otherwise it is dropped and the invoice stays unpaid.
  for (const PendingPay& p : pending_) {
    if (p.sob != b.sob || p.due > month_index_) {
      keep.push_back(p);
    } else if (p.era == era) {
      pay_invoice(p.invoice, vendors_[p.vendor], p.inv_num, p.amount, p.pay_ccid,
                  static_cast<int>(rng_.Range(5, 25)));
      db_.Exec("UPDATE AP_INVOICES_ALL SET PAYMENT_STATUS_FLAG='Y', AMOUNT_PAID=INVOICE_AMOUNT "
               "WHERE INVOICE_ID=" + std::to_string(p.invoice));
    }
  }
  pending_ = keep;

  for (int k = 0; k < cfg_.ap_docs; ++k) {
    // Each random draw shifts the ones after it, so adding, removing or reordering draws in this
    // loop changes the data generated from there on.
    int day = static_cast<int>(rng_.Range(1, DaysIn(year, month)));
    int vi = static_cast<int>(rng_.Range(0, static_cast<int64_t>(vendors_.size()) - 1));
    const Vendor& v = vendors_[vi];
    std::string handler = rng_.Pick(handlers_);
    int liab = pay_ccid();
    if (liab < 0) return;
    char num[32];
    // Two of three documents that fall to an employee become advances; the third (k = 2, 5, 8...)
    // takes the supplier branch and gets an ordinary invoice.
    if (v.type == "EMPLOYEE" && k % 3 != 2) {
      // An advance to a member of staff: a prepayment, paid at once, applied later.
      std::snprintf(num, sizeof num, "YF%02d%02d%04d", year % 100, month, k + 1);
      size_t pi = 0;
      std::string proj = pick_project(&pi);
      int recv = Pick(b, era, kRecvPerson, proj, year);
      if (recv < 0) continue;
      int64_t amt = rng_.Amount(1000, 30000);
      int64_t inv = new_invoice(v, "PREPAYMENT", num, amt, day, "Y", amt, handler);
      // Only the invoice event is held back: its header and distribution are flagged "N" and no
      // journal is written. The payment below is still transferred.
      bool unposted = want_unposted_ && month >= 3;  // accounted, not transferred
      if (unposted) want_unposted_ = false;
      int64_t dist = new_dist(inv, 1, "ITEM", amt, recv, day, 0, "", unposted ? "N" : "Y");
      // Once a year an error code on the receivable line of a transferred prepayment.
      bool error = !unposted && want_error_recv_ && month >= 5;
      if (error) want_error_recv_ = false;
      account(day, "Purchase Invoices", "AP Invoices", v, inv, num, 0, 0, handler,
              {{recv, amt, 0, "AP_INVOICE_DISTRIBUTIONS", dist, "预付 " + std::string(num)},
               {liab, 0, amt, "AP_INVOICES", inv, "预付 " + std::string(num)}},
              !unposted, error ? "AP_INVALID_ACCOUNT" : "");
      // Paid the next day, but never beyond the month's end, so the payment stays in the same
      // period. The invoice was already written as paid and needs no update.
      pay_invoice(inv, v, num, amt, liab, std::min(day + 1, DaysIn(year, month)));
      // Every fourth document (k = 3, 7...) is not remembered, so that advance stays open for
      // good. As k % 3 is 0 or 1 here, the others settle one or two months later: k = 4 gives two
      // months.
      if (k % 4 != 3) prepays_.push_back({b.sob, dist, vi, amt, recv, proj, pi, month_index_ + 1 + k % 3, era});
    } else {
      // A supplier's invoice for project spending; paid now, later or never.
      std::snprintf(num, sizeof num, "INV%02d%02d%04d", year % 100, month, k + 1);
      size_t pi = 0;
      std::string proj = pick_project(&pi);
      int exp = expense_for(pi, proj);
      if (exp < 0) continue;
      int64_t amt = rng_.Amount(2000, 80000);
      bool reversed = want_reversal_ && month >= 2;
      if (reversed) want_reversal_ = false;
      int64_t inv = new_invoice(v, "STANDARD", num, amt, day, "N", 0, handler);
      std::vector<AeLine> lines;
      int64_t d1 = new_dist(inv, 1, "ITEM", amt, exp, day, 0, "", "Y");
      lines.push_back({exp, amt, 0, "AP_INVOICE_DISTRIBUTIONS", d1, "采购 " + std::string(num)});
      if (reversed) {
        // A distribution entered and reversed: both carry REVERSAL_FLAG 'Y'.
        int64_t r1 = new_dist(inv, 2, "ITEM", 1000 * 100, exp, day, 0, "Y", "Y");
        int64_t r2 = new_dist(inv, 3, "ITEM", -1000 * 100, exp, day, 0, "Y", "Y");
        lines.push_back({exp, 1000 * 100, 0, "AP_INVOICE_DISTRIBUTIONS", r1, "错录"});
        lines.push_back({exp, 0, 1000 * 100, "AP_INVOICE_DISTRIBUTIONS", r2, "冲销错录"});
      }
      lines.push_back({liab, 0, amt, "AP_INVOICES", inv, "应付 " + std::string(num)});
      bool error = want_error_ && month >= 4;
      if (error) want_error_ = false;
      // Once a year, on another invoice, an error code on the payable (last) line.
      bool pay_error = !error && want_error_pay_ && month >= 6;
      if (pay_error) want_error_pay_ = false;
      // Lines are numbered from 1, so the size of the list points at the liability line added
      // last: 2 normally, 4 when the reversed pair is present.
      account(day, "Purchase Invoices", "AP Invoices", v, inv, num, 0, 0, handler, lines, true,
              error || pay_error ? "AP_INVALID_ACCOUNT" : "",
              pay_error ? static_cast<int>(lines.size()) : 1);
      // 0 pays within the month, 1 and 2 put the payment off by that many months, and 3 leaves the
      // invoice open.
      int when = static_cast<int>(rng_.Range(0, 3));
      if (when == 0) {
        pay_invoice(inv, v, num, amt, liab, std::min(day + 2, DaysIn(year, month)));
        db_.Exec("UPDATE AP_INVOICES_ALL SET PAYMENT_STATUS_FLAG='Y', AMOUNT_PAID=INVOICE_AMOUNT "
                 "WHERE INVOICE_ID=" + std::to_string(inv));
      } else if (when < 3) {
        pending_.push_back({b.sob, inv, vi, amt, liab, month_index_ + when, era, num});
      }
    }
  }

  // Expense claims that settle earlier advances (same chart only).
  std::vector<Prepay> left;
  // The list is shared by all books, so entries of another set of books are carried over
  // untouched. Advances added above fall due next month at the earliest and are not settled in the
  // month they were paid.
  for (const Prepay& p : prepays_) {
    if (p.sob != b.sob) {
      left.push_back(p);
      continue;
    }
    if (p.due > month_index_ || p.era != era) {
      // An advance that is not yet due waits; one entered under another chart is dropped, since
      // its receivable account belongs to that chart.
      if (p.era == era) left.push_back(p);
      continue;
    }
    const Vendor& v = vendors_[p.vendor];
    char num[32];
    std::snprintf(num, sizeof num, "BX%02d%02d%04lld", year % 100, month,
                  static_cast<long long>(p.dist % 10000));
    int day = static_cast<int>(rng_.Range(1, DaysIn(year, month)));
    // The claim is charged to the project the advance was given for; the stored index and project
    // belong together.
    int exp = expense_for(p.project_index, p.project);
    if (exp < 0) continue;
    int liab = pay_ccid();
    // In about half the cases the claim exceeds the advance. With an advance of 500000 and an
    // extra of 20000, expense is debited 520000, the receivable credited 500000 and the payable
    // 20000.
    int64_t extra = rng_.Chance(50) ? rng_.Amount(100, 3000) : 0;
    int64_t total = p.amount + extra;
    std::string handler = rng_.Pick(handlers_);
    int64_t inv = new_invoice(v, "STANDARD", num, total, day, extra ? "N" : "Y", p.amount, handler);
    int64_t d1 = new_dist(inv, 1, "ITEM", total, exp, day, 0, "", "Y");
    // The negative PREPAY distribution sits on the receivable account of the advance and carries
    // the advance's distribution id, which ties the two documents together.
    int64_t d2 = new_dist(inv, 2, "PREPAY", -p.amount, p.recv_ccid, day, p.dist, "", "Y");
    std::vector<AeLine> lines = {
        {exp, total, 0, "AP_INVOICE_DISTRIBUTIONS", d1, "报销 " + std::string(num)},
        {p.recv_ccid, 0, p.amount, "AP_INVOICE_DISTRIBUTIONS", d2, "冲借款 " + std::string(num)}};
    if (extra) lines.push_back({liab, 0, extra, "AP_INVOICES", inv, "应付 " + std::string(num)});
    account(day, "Purchase Invoices", "AP Invoices", v, inv, num, 0, 0, handler, lines, true, "");
    // Only the extra is still owed. When it is paid, the pending loop raises AMOUNT_PAID to the
    // full invoice amount, which is right because the advance covered the rest.
    if (extra) pending_.push_back({b.sob, inv, p.vendor, extra, liab, month_index_ + 1, era, num});
  }
  prepays_ = left;

  // Once, in March of the main books' last year, the cases the payables reports turn on,
  // with fixed amounts and no draw (see ledger/README.md).
  if (b.jj || !b.main || year != cfg_.years.back() || month != 3) return;
  // `writing_aside_` is a member and outlives this call, so it must be reset at the end; an early
  // return added in between would leave it set.
  fixed = writing_aside_ = true;
  const auto& vs = VsOf(b);
  const std::string& proj = detail_projects_[1];
  const int recv = CcidFor(b, vs.pool[era][kRecvPerson].front(), proj);
  // Index 1 must match the project taken from `detail_projects_` above, so that the expense
  // account belongs to that project.
  const int exp = CcidFor(b, project_expenses_[1][era == kNew ? 4 : 0], proj);
  const int liab = CcidFor(b, vs.pool[era][kPay].front(), "");
  const std::string handler = handlers_.front();
  // The cases rely on fixed positions: at least two projects and three vendors must exist. The
  // partner is the ninth vendor, or the last one in a shorter list.
  const Vendor& staff = vendors_[1];
  const Vendor& supplier = vendors_[2];
  const Vendor& partner = vendors_[std::min<size_t>(8, vendors_.size() - 1)];
  const std::string yymm = Two(year % 100) + Two(month);
  // Gives the id the next line will get, not the last one used: subtract 1 for the line just
  // written, or read it beforehand to mark where a case starts.
  auto ae_lines = [&]() { return next_ae_line_; };
  // An invoice of the cases, paid `paid` of `amount`: `lines` writes its distributions and
  // returns their accounting lines; the liability line follows them.
  using Lines = std::function<std::vector<AeLine>(int64_t invoice)>;
  // The invoice row comes first because `lines` needs its id for the distributions. The status
  // follows from the amounts: 0 paid is "N", 100000 of 400000 is "P", the full amount is "Y".
  auto invoice_case = [&](const Vendor& v, const char* type, const std::string& num, int day,
                          int64_t amount, int64_t paid, const Lines& lines,
                          const std::string& currency = "CNY") {
    const char* status = paid == 0 ? "N" : paid < amount ? "P" : "Y";
    const bool advance = std::string(type) == "PREPAYMENT";
    int64_t inv = new_invoice(v, type, num, amount, day, status, paid, handler, currency);
    std::vector<AeLine> ae = lines(inv);
    ae.push_back({liab, 0, amount, "AP_INVOICES", inv, (advance ? "预付 " : "应付 ") + num});
    account(day, "Purchase Invoices", "AP Invoices", v, inv, num, 0, 0, handler, ae, true, "", 1,
            currency);
    return inv;
  };
  // One distribution on `ccid` accounted on lines of the given amounts and texts.
  auto split = [&](int ccid, int day, std::vector<std::pair<int64_t, std::string>> parts) {
    // The returned function runs after `split` has ended, so it copies the account, day and parts;
    // `new_dist` lives as long as the whole method and can be held by reference.
    return [=, &new_dist](int64_t inv) {
      int64_t total = 0;
      for (const auto& part : parts) total += part.first;
      int64_t d = new_dist(inv, 1, "ITEM", total, ccid, day, 0, "", "Y");
      std::vector<AeLine> ae;
      for (const auto& [amount, text] : parts)
        ae.push_back({ccid, amount, 0, "AP_INVOICE_DISTRIBUTIONS", d, text});
      return ae;
    };
  };
  // A staff advance whose one distribution is accounted on two lines (600 and 400).
  std::string num = "YF" + yymm + "S001";
  int64_t inv = invoice_case(staff, "PREPAYMENT", num, 8, 100000, 100000,
                             split(recv, 8, {{60000, "预付差旅费 " + num}, {40000, "预付会议费 " + num}}));
  pay_invoice(inv, staff, num, 100000, liab, 9);
  // A staff advance with a distribution entered on the receivable account and reversed.
  num = "YF" + yymm + "S002";
  inv = invoice_case(staff, "PREPAYMENT", num, 10, 200000, 200000, [&](int64_t id) {
    int64_t d1 = new_dist(id, 1, "ITEM", 200000, recv, 10, 0, "", "Y");
    int64_t d2 = new_dist(id, 2, "ITEM", 50000, recv, 10, 0, "Y", "Y");
    // The -50000 distribution is accounted as a credit of 50000, so the receivable ends at 200000,
    // the amount of the invoice.
    int64_t d3 = new_dist(id, 3, "ITEM", -50000, recv, 10, 0, "Y", "Y");
    return std::vector<AeLine>{{recv, 200000, 0, "AP_INVOICE_DISTRIBUTIONS", d1, "预付材料款 " + num},
                               {recv, 50000, 0, "AP_INVOICE_DISTRIBUTIONS", d2, "错录 " + num},
                               {recv, 0, 50000, "AP_INVOICE_DISTRIBUTIONS", d3, "冲销错录 " + num}};
  });
  pay_invoice(inv, staff, num, 200000, liab, 11);
  // A supplier's invoice whose distribution is accounted on two lines, not paid; its
  // payable line carries the invoice number in REFERENCE2 instead of the invoice id.
  num = "INV" + yymm + "S001";
  invoice_case(supplier, "STANDARD", num, 12, 500000, 0,
               split(exp, 12, {{300000, "采购试剂 " + num}, {200000, "采购耗材 " + num}}));
  // invoice_case writes the liability line last, so the id before the next one is that line. This
  // must run before any other case writes lines.
  db_.Exec("UPDATE AP_AE_LINES_ALL SET REFERENCE2 = '" + num + "' WHERE AE_LINE_ID = " +
           std::to_string(ae_lines() - 1));
  // Two invoices of one supplier paid by one cheque, and a third paid in part.
  std::vector<Paid> paid;
  for (int k = 0; k < 3; ++k) {
    num = "INV" + yymm + "S00" + std::to_string(k + 2);
    // Gives invoices of 200000, 300000 and 400000; the first two are paid in full and the third
    // only by 100000. `paid` keeps the part paid, which is what the cheques below add up.
    int64_t amount = (k + 2) * 100000, part = k < 2 ? amount : 100000;
    inv = invoice_case(supplier, "STANDARD", num, 14, amount, part,
                       split(exp, 14, {{amount, "采购器材 " + num}}));
    paid.push_back({inv, num, part});
  }
  pay_invoices(supplier, {paid[0], paid[1]}, liab, 16);
  pay_invoices(supplier, {paid[2]}, liab, 17);
  // An invoice in US dollars (1,000.00 at 6.5) paid by a dollar cheque from the dollar account.
  num = "INV" + yymm + "U001";
  inv = invoice_case(partner, "STANDARD", num, 18, 650000, 650000,
                     split(exp, 18, {{650000, "国际合作测试费 " + num}}), "USD");
  // The bank account is passed explicitly because the default choice would take one from the
  // ordinary bank pool. The currency makes the cheque and its lines show 100000 as entered beside
  // 650000 accounted.
  pay_invoices(partner, {{inv, num, 650000}}, liab, 20, "USD",
               CcidFor(b, vs.pool[era][kBankUsd].front(), ""));
  // Accounting lines of a partner's invoice without the invoice id (REFERENCE2 empty).
  num = "INV" + yymm + "S005";
  // Read before the invoice is written, so that the update reaches both of its lines, expense and
  // liability, and none of the earlier ones.
  int64_t first = ae_lines();
  invoice_case(partner, "STANDARD", num, 22, 80000, 0, split(exp, 22, {{80000, "合作测试费 " + num}}));
  db_.Exec("UPDATE AP_AE_LINES_ALL SET REFERENCE2 = NULL WHERE AE_LINE_ID >= " +
           std::to_string(first));
  fixed = writing_aside_ = false;
}

}  // namespace ledgergen::gen
