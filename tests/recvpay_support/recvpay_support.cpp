/*
 * Supports the receivable and payable report tests by computing expected results apart from the
 * report queries and comparing the two. LoadLedger reads the tables into memory, and the account,
 * vendor and date tests then filter them in plain loops, driven by a Request and the Rules of an
 * edition. On the report side, a request is copied to the globals, a query is run and its rows are
 * read back for a cell-by-cell comparison. A further check runs the report packages in a batch
 * host and compares a printed total with the ledger's balance.
 */
#include "tests/recvpay_support/recvpay_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/forms/controls.h"
#include "reports/recvpaycommon/recvpay.h"
#include "tests/support/support.h"
#include "tests/support/ledger_db.h"

namespace recvpaytest {
namespace {

using Db = testsupport::LedgerDb;

// A NULL column reads as an empty text here; use OptStr or Null where the two must be told apart.
std::string Str(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
bool Null(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }
Text OptStr(sqlite3_stmt* st, int i) { return Null(st, i) ? Text() : Text(Str(st, i)); }
Num OptNum(sqlite3_stmt* st, int i) {
  return Null(st, i) ? Num() : Num(sqlite3_column_double(st, i));
}
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }
// The day of a stored date ('YYYY-MM-DD HH:MM:SS').
std::string Day(const std::string& d) { return d.substr(0, 10); }

// Tests the length of the code, not its value: "1215" has 4 characters and passes parity 2, "105"
// has 3 and passes parity 1. Other parities let all codes through.
bool ParityOk(int parity, const std::string& code) {
  if (parity == 2) return code.size() % 2 == 0;
  if (parity == 1) return code.size() % 2 == 1;
  return true;
}

// Keeps NULL apart from an empty text, so that a report returning one for the other fails the
// comparison.
Text QText(data::Query& q, const char* f) {
  const data::Field& field = q.FieldByName(f);
  return field.IsNull() ? Text() : Text(field.AsString());
}
Num QNum(data::Query& q, const char* f) {
  const data::Field& field = q.FieldByName(f);
  return field.IsNull() ? Num() : Num(field.AsFloat());
}

// The keys the reports order by; an empty text sorts last.
std::string OrderKey(const Row& r, Shape shape) {
  // The leading digit puts a missing text after a present one: "02016-12-31" sorts before "1".
  auto last = [](const Text& t) { return t ? "0" + *t : std::string("1"); };
  std::ostringstream s;
  s << r.no << '|' << last(r.idate);
  // Detail rows stop at the date, so rows of one counterparty and day tie there and may come in
  // any order.
  if (shape == Shape::Dunning) s << '|' << last(r.inum);
  return s.str();
}

// Every text of a row in a fixed order: sorts the rows that tie on the order keys.
std::string Key(const Row& r) {
  // Show quotes a text and writes NULL bare, so a NULL cell and the text "NULL" give different
  // keys.
  std::ostringstream s;
  s << r.no << '|' << Show(r.idate) << '|' << Show(r.ino) << '|' << Show(r.inum) << '|'
    << Show(r.icode) << '|' << Show(r.iproj) << '|' << Show(r.idesc) << '|' << Show(r.dr)
    << '|' << Show(r.cr);
  return s.str();
}

// NULL matches NULL only, never 0. The tolerance absorbs the rounding that comes from adding the
// same amounts in another order.
bool Same(const Num& a, const Num& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::abs(*a - *b) < 1e-6;
}

// Uses EXPECT throughout, so one failing row reports all its differing cells. Both shapes pass
// through here: dunning rows must carry NULL in err, baldr and balcr on both sides.
void ExpectSameCells(const Row& g, const Row& w, const std::string& at) {
  EXPECT_EQ(Show(g.code), Show(w.code)) << at;
  EXPECT_EQ(Show(g.codename), Show(w.codename)) << at;
  EXPECT_EQ(Show(g.sele_vendor), Show(w.sele_vendor)) << at;
  EXPECT_EQ(Show(g.itype), Show(w.itype)) << at;
  EXPECT_EQ(g.no, w.no) << at;
  EXPECT_EQ(Show(g.name), Show(w.name)) << at;
  EXPECT_EQ(Show(g.idate), Show(w.idate)) << at;
  EXPECT_EQ(Show(g.inum), Show(w.inum)) << at;
  EXPECT_EQ(Show(g.ino), Show(w.ino)) << at;
  EXPECT_EQ(Show(g.icode), Show(w.icode)) << at;
  EXPECT_EQ(Show(g.iproj), Show(w.iproj)) << at;
  EXPECT_EQ(Show(g.idesc), Show(w.idesc)) << at;
  EXPECT_TRUE(Same(g.dr, w.dr)) << at << " DR " << Show(g.dr) << " want " << Show(w.dr);
  EXPECT_TRUE(Same(g.cr, w.cr)) << at << " CR " << Show(g.cr) << " want " << Show(w.cr);
  EXPECT_EQ(Show(g.err), Show(w.err)) << at;
  EXPECT_TRUE(Same(g.baldr, w.baldr)) << at << " BALDR " << Show(g.baldr) << " want "
                                      << Show(w.baldr);
  EXPECT_TRUE(Same(g.balcr, w.balcr)) << at << " BALCR " << Show(g.balcr) << " want "
                                      << Show(w.balcr);
}

}  // namespace

Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount,
          std::string(ledger::kUnitMain), std::string(ledger::kCoaNameMain)};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ),
          std::string(ledger::kCoaNameJJ)};
}

// The prefixes and the length parity work together: "121501" passes for N, since it begins with
// 1215 and has 6 characters, while "12150" fails on its odd length. Plain sets neither limit.
Rules ReceivableRules(frame::Edition e) {
  switch (e) {
    case frame::Edition::N: return {{"1215", "1211", "1212", "1213"}, 2};
    case frame::Edition::J: return {{"105", "106", "108", "110"}, 1};
    case frame::Edition::Plain: return {{}, 0};
  }
  return {};
}

// Same scheme as ReceivableRules with the payable prefixes. The return after the switch is reached
// only by a value outside the listed editions.
Rules PayableRules(frame::Edition e) {
  switch (e) {
    case frame::Edition::N: return {{"2301", "2302", "2305"}, 2};
    case frame::Edition::J: return {{"202", "203", "207"}, 1};
    case frame::Edition::Plain: return {{}, 0};
  }
  return {};
}

Request DetailRequest(const Books& b, const std::string& p1, const std::string& p2,
                      const std::string& code1, const std::string& code2,
                      const std::string& vendor) {
  Request r;
  r.sob_id = b.sob_id;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.ins_code = b.ins_code;
  r.coa_name = b.coa_name;
  r.period1 = p1;
  r.period2 = p2;
  r.code1 = code1;
  r.code2 = code2;
  r.vendor = vendor;
  return r;
}

// The as-of day travels in period2 and period1 stays empty, since a dunning request has no start.
// DetailReferenceRows would return nothing for such a request.
Request DunningRequest(const Books& b, const std::string& day, const std::string& code1,
                       const std::string& code2, const std::string& vendor) {
  return DetailRequest(b, "", day, code1, code2, vendor);
}

// These are globals of the process: they keep their values after the call, so a test with another
// request must set them again before it runs a query.
void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  frame::COA_NAME = r.coa_name;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  recvpay::SELE_CODE1 = r.code1;
  recvpay::SELE_CODE2 = r.code2;
  recvpay::SELE_VENDOR = r.vendor;
}

// The connect string has to be in place before Connect. The caller owns the module and with it the
// open session.
std::unique_ptr<recvpay::TDM> ConnectedDM(const recvpay::QueryTexts& texts,
                                          const std::string& path) {
  auto dm = std::make_unique<recvpay::TDM>(texts);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

// Starts with First, so the cursor's position on entry doesn't matter; on return the query stands
// at its end.
std::vector<Row> QueryRows(data::Query& q, Shape shape) {
  std::vector<Row> rows;
  for (q.First(); !q.Eof(); q.Next()) {
    Row r;
    r.code = QText(q, "CODE");
    r.codename = QText(q, "CODENAME");
    r.sele_vendor = QText(q, "SELE_VENDOR");
    r.itype = QText(q, "ITYPE");
    r.no = q.FieldByName("NO").AsInteger();
    r.name = QText(q, "NAME");
    r.idate = QText(q, "IDATE");
    r.inum = QText(q, "INUM");
    r.ino = QText(q, "INO");
    r.icode = QText(q, "ICODE");
    r.iproj = QText(q, "IPROJ");
    r.idesc = QText(q, "IDESC");
    r.dr = QNum(q, "DR");
    r.cr = QNum(q, "CR");
    // The dunning shape doesn't ask for these three fields; they stay NULL, as they do in its
    // reference rows.
    if (shape == Shape::Detail) {
      r.err = QText(q, "ERR");
      r.baldr = QNum(q, "BALDR");
      r.balcr = QNum(q, "BALCR");
    }
    rows.push_back(r);
  }
  return rows;
}

// `want` is taken by value because it gets sorted, while `got` keeps the report's order, which is
// itself under test. The size check comes first because the loops index both lists by the same
// positions. A failed ASSERT leaves this function but not the calling test.
void ExpectSameRows(const std::vector<Row>& got, std::vector<Row> want, Shape shape,
                    const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  std::stable_sort(want.begin(), want.end(), [shape](const Row& a, const Row& b) {
    // Compares the numbers as numbers, because OrderKey holds them as text, where "10" would sort
    // before "9".
    if (a.no != b.no) return a.no < b.no;
    return OrderKey(a, shape) < OrderKey(b, shape);
  });
  std::vector<Row> g = got;
  for (size_t i = 0; i < g.size();) {
    // One run of rows that tie on the order keys: the same keys at the same places,
    // then the same rows in any order.
    size_t end = i;
    while (end < want.size() && OrderKey(want[end], shape) == OrderKey(want[i], shape)) ++end;
    // The report's rows are checked here before any sorting of their run, so a row in the wrong
    // place fails instead of being sorted into the right one.
    for (size_t k = i; k < end; ++k)
      ASSERT_EQ(OrderKey(g[k], shape), OrderKey(want[k], shape))
          << what << ": row " << k + 1 << " out of the report's order";
    auto by_key = [](const Row& a, const Row& b) { return Key(a) < Key(b); };
    // Sorting stays inside the run, where the report's order is left open, and lines up equal rows
    // on both sides.
    std::stable_sort(g.begin() + i, g.begin() + end, by_key);
    std::stable_sort(want.begin() + i, want.begin() + end, by_key);
    for (size_t k = i; k < end; ++k) ExpectSameCells(g[k], want[k], what + " row " + Key(want[k]));
    i = end;
  }
}

std::string Show(const Text& t) { return t ? "'" + *t + "'" : "NULL"; }
// Fifteen digits keep the cents of large sums visible in messages; the stream's default of six
// would print 10882213.56 as 1.08822e+07.
std::string Show(const Num& n) {
  if (!n) return "NULL";
  std::ostringstream s;
  s.precision(15);
  s << *n;
  return s.str();
}

std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

// Counts UTF-8 characters, not bytes: a byte of the form 10xxxxxx continues the character before
// it. Two characters of "总帐A" are the 6 bytes of "总帐", where Prefix with 2 would cut the first
// character apart.
std::string FirstChars(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

double Z(const Num& n) { return n ? *n : 0.0; }
// Rounds to millionths, so the residue of 0.1 + 0.2 - 0.3 counts as zero, while a difference of
// 0.01 becomes 10000 and does not.
bool Zero(double v) { return std::round(v * 1e6) == 0; }

// A NULL code equals none of the texts and so falls to the last return, like an unknown code.
std::string TypeText(const Text& code) {
  if (code == "NEI") return "内部";
  if (code == "VENDOR") return "外部";
  if (code == "EMPLOYEE") return "员工";
  return "其它";
}

// Loads nearly everything unfiltered and leaves the choice to the callers, so one loaded ledger
// serves many requests. The maps are keyed by id, and a repeated id would keep the row read last.
Ledger LoadLedger(const std::string& path) {
  Db db(path);
  Ledger l;
  db.Each("SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION FROM FND_FLEX_VALUES_VL",
          [&](sqlite3_stmt* st) { l.values[{Int(st, 0), Str(st, 1)}] = Str(st, 2); });
  db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3, SEGMENT2, "
          "SEGMENT5 FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            // Filled by position: the column order of the SELECT, with SEGMENT3 before SEGMENT2,
            // has to match the members of Combination.
            l.ccs[Int(st, 0)] = {Int(st, 1), Str(st, 2), Str(st, 3), OptStr(st, 4), OptStr(st, 5)};
          });
  db.Each("SELECT AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE, GL_TRANSFER_FLAG "
          "FROM AP_AE_HEADERS_ALL",
          [&](sqlite3_stmt* st) {
            l.ae_headers[Int(st, 0)] = {Int(st, 1), Day(Str(st, 2))};
            // Written for the same headers as ae_headers, so a header found there can be looked up
            // here with at().
            l.untransferred[Int(st, 0)] = Str(st, 3) == "N";
          });
  db.Each("SELECT AE_LINE_ID, AE_HEADER_ID, THIRD_PARTY_ID, CODE_COMBINATION_ID, SOURCE_TABLE, "
          "SOURCE_ID, REFERENCE2, REFERENCE5, DESCRIPTION, SUBLEDGER_DOC_SEQUENCE_VALUE, "
          "ACCOUNTED_DR, ACCOUNTED_CR, ACCOUNTING_ERROR_CODE FROM AP_AE_LINES_ALL",
          [&](sqlite3_stmt* st) {
            Ledger::AeLine a;
            a.id = Int(st, 0);
            a.header = Int(st, 1);
            // A NULL id reads as 0 through Int, so has_vendor, and has_source_id below, are what
            // tell a missing id from a real one.
            a.has_vendor = !Null(st, 2);
            a.vendor = Int(st, 2);
            a.ccid = Int(st, 3);
            a.source = OptStr(st, 4);
            a.has_source_id = !Null(st, 5);
            a.source_id = Int(st, 5);
            a.ref2 = OptStr(st, 6);
            a.ref5 = OptStr(st, 7);
            a.desc = OptStr(st, 8);
            if (!Null(st, 9)) a.docseq = Int(st, 9);
            a.dr = OptNum(st, 10);
            a.cr = OptNum(st, 11);
            a.error = !Null(st, 12);
            l.ae_lines.push_back(a);
          });
  db.Each("SELECT INVOICE_DISTRIBUTION_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE, "
          "PREPAY_DISTRIBUTION_ID, REVERSAL_FLAG, POSTED_FLAG FROM AP_INVOICE_DISTRIBUTIONS_ALL",
          [&](sqlite3_stmt* st) {
            Ledger::Dist d;
            d.sob = Int(st, 1);
            // NULL becomes an empty day, which the dunning reference rejects explicitly.
            d.day = Null(st, 2) ? "" : Day(Str(st, 2));
            if (!Null(st, 3)) d.prepay = Int(st, 3);
            d.reversal = OptStr(st, 4);
            d.posted = OptStr(st, 5);
            l.dists[Int(st, 0)] = d;
          });
  db.Each("SELECT INVOICE_PAYMENT_ID, INVOICE_ID FROM AP_INVOICE_PAYMENTS_ALL "
          "WHERE INVOICE_PAYMENT_ID IS NOT NULL AND INVOICE_ID IS NOT NULL",
          [&](sqlite3_stmt* st) { l.payments.push_back({Int(st, 0), Int(st, 1)}); });
  db.Each("SELECT VENDOR_ID, VENDOR_NAME, VENDOR_TYPE_LOOKUP_CODE FROM PO_VENDORS",
          [&](sqlite3_stmt* st) { l.vendors[Int(st, 0)] = {Str(st, 1), OptStr(st, 2)}; });
  db.Each("SELECT JE_HEADER_ID, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, STATUS, EFFECTIVE_DATE, "
          "ACCOUNTED_DR, ACCOUNTED_CR, GL_SL_LINK_ID FROM GL_JE_LINES",
          [&](sqlite3_stmt* st) {
            Ledger::JeLine j;
            j.header = Int(st, 0);
            j.sob = Int(st, 1);
            j.ccid = Int(st, 2);
            j.status = OptStr(st, 3);
            // A NULL date leaves `day` unset, and the loops over the journal lines skip such a
            // line.
            if (!Null(st, 4)) j.day = Day(Str(st, 4));
            j.dr = OptNum(st, 5);
            j.cr = OptNum(st, 6);
            j.linked = !Null(st, 7);
            l.je_lines.push_back(j);
          });
  db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG, NAME, JE_SOURCE FROM GL_JE_HEADERS",
          [&](sqlite3_stmt* st) {
            l.je_headers[Int(st, 0)] = {OptStr(st, 1), OptStr(st, 2), OptStr(st, 3)};
          });
  // Only the ZHS descriptions are kept. A journal source without one is absent from the map, and
  // GlOnlyRows then drops its lines.
  db.Each("SELECT JE_SOURCE_NAME, DESCRIPTION FROM GL_JE_SOURCES_TL WHERE LANGUAGE = 'ZHS'",
          [&](sqlite3_stmt* st) { l.sources_zhs[Str(st, 0)] = OptStr(st, 1); });
  return l;
}

// Cuts the account to the length of code1 before comparing, so subaccounts follow their parent:
// with 1211 to 1215, "121501" is compared as "1215" and lies inside. The prefix and parity tests
// then use the full account.
bool InRange(const Request& r, const Rules& rules, const Ledger::Combination& cc) {
  if (cc.seg1 != r.ins_code) return false;
  if (r.code1.empty() || r.code2.empty()) return false;  // an empty text binds as NULL
  const std::string lead = Prefix(cc.seg3, r.code1.size());
  if (lead < r.code1 || lead > r.code2) return false;
  bool prefix = rules.prefixes.empty();
  // rfind with position 0 can match at the start only, which makes it a begins-with test.
  for (const std::string& p : rules.prefixes)
    if (cc.seg3.rfind(p, 0) == 0) prefix = true;
  return prefix && ParityOk(rules.parity, cc.seg3);
}

// Adds to InRange that the shortened account must exist in the value set of the request. `code`
// and `name` describe that shortened account, so "121501" reports as 1215 with its name; both stay
// untouched on failure.
bool AccountOk(const Ledger& l, const Request& r, const Rules& rules,
               const Ledger::Combination& cc, std::string& code, std::string& name) {
  if (!InRange(r, rules, cc)) return false;
  const std::string lead = Prefix(cc.seg3, r.code1.size());
  auto v = l.values.find({r.coa_id, lead});
  if (v == l.values.end()) return false;
  code = lead;
  name = v->second;
  return true;
}

// Which segment holds the project depends on the chart's name; the result may be NULL and is
// passed on as such.
Text ProjectOf(const Request& r, const Ledger::Combination& cc) {
  return r.coa_name.find("JJCOA") != std::string::npos ? cc.seg2 : cc.seg5;
}

// Compares decimal texts. The general-ledger rows take part as number 99999, so a request for one
// supplier leaves them out.
bool VendorOk(const Request& r, const std::string& number) {
  return r.vendor == "ALL" || r.vendor == number;
}

std::string SeleVendor(const Request& r, const std::string& number) {
  return r.vendor == "ALL" ? "ALL" : number;
}

// Groups posted actual journal lines that have no subledger link into rows of the pseudo
// counterparty 99999. Lines dated before `from` go to `before` when the caller passes it, and are
// dropped otherwise.
std::vector<Row> GlOnlyRows(const Ledger& l, const Request& r, const Rules& rules,
                            const std::string& from, const Text& err, Sums* before) {
  std::map<std::tuple<std::string, std::string, Text, std::string, Text, std::string, Text>,
           std::pair<Num, Num>>
      groups;
  // Cleared ahead of the early return, so the caller reads zeros even when no line is looked at.
  if (before) *before = Sums{};
  if (r.period2.empty() || !VendorOk(r, "99999")) return {};
  for (const Ledger::JeLine& j : l.je_lines) {
    if (j.sob != r.sob_id || j.status != "P" || j.linked || !j.day) continue;
    auto h = l.je_headers.find(j.header);
    auto cc = l.ccs.find(j.ccid);
    if (h == l.je_headers.end() || cc == l.ccs.end() || h->second.actual != "A") continue;
    if (!h->second.source) continue;
    auto src = l.sources_zhs.find(*h->second.source);
    if (src == l.sources_zhs.end()) continue;
    std::string code, name;
    if (!AccountOk(l, r, rules, cc->second, code, name)) continue;
    // Runs after the account tests, so the opening sums cover the same accounts as the rows.
    if (*j.day < from) {
      if (before) {
        before->dr += Z(j.dr);
        before->cr += Z(j.cr);
      }
      continue;
    }
    if (*j.day > r.period2) continue;
    // The voucher is the first 11 characters of the journal name. Journals that differ only after
    // that share a group if the rest of the key agrees, and a NULL name groups apart from an empty
    // one.
    const Text voucher = h->second.name ? Text(FirstChars(*h->second.name, 11)) : Text();
    auto& g = groups[{code, name, src->second, *j.day, voucher, cc->second.seg3,
                      ProjectOf(r, cc->second)}];
    // A sum stays NULL until an amount arrives, as SUM does in SQL: NULL and 5 give 5, while NULLs
    // alone give NULL and not 0.
    if (j.dr) g.first = Z(g.first) + *j.dr;
    if (j.cr) g.second = Z(g.second) + *j.cr;
  }
  std::vector<Row> rows;
  for (const auto& [key, sums] : groups) {
    Row row;
    row.code = std::get<0>(key);
    row.codename = std::get<1>(key);
    row.sele_vendor = SeleVendor(r, "99999");
    row.itype = "其它";
    row.no = 99999;
    row.name = "总帐";
    row.idate = std::get<3>(key);
    // A single space, which the comparison tells apart from both NULL and an empty text.
    row.inum = " ";
    row.ino = std::get<4>(key);
    row.icode = std::get<5>(key);
    row.iproj = std::get<6>(key);
    row.idesc = "总帐应收款业务：" + std::get<2>(key).value_or("");
    row.dr = sums.first;
    row.cr = sums.second;
    row.err = err;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> ReferenceAccountItems(const std::string& path, int coa_id,
                                               const std::string& year,
                                               const std::vector<std::string>& codes,
                                               size_t len, int parity) {
  Db db(path);
  std::vector<std::pair<std::string, std::string>> found;
  db.Each("SELECT FLEX_VALUE, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6, ENABLED_FLAG, "
          "START_DATE_ACTIVE, END_DATE_ACTIVE, FLEX_VALUE_SET_ID FROM FND_FLEX_VALUES_VL",
          [&](sqlite3_stmt* st) {
            // coa_id is matched against the value set id, and a NULL flag reads as empty and so
            // counts as not enabled.
            if (Int(st, 7) != coa_id || Str(st, 4) != "Y") return;
            const std::string code = Str(st, 0);
            // Compares the first `len` characters for equality: with len 4, "121501" is found
            // through "1215", and a code shorter than that must equal an entry whole.
            if (std::find(codes.begin(), codes.end(), Prefix(code, len)) == codes.end()) return;
            if (!ParityOk(parity, code)) return;
            const std::string start = Null(st, 5) ? "" : Day(Str(st, 5));
            const std::string end = Null(st, 6) ? "" : Day(Str(st, 6));
            // Values split at the turn of 2006 to 2007: for 2006 those starting later are dropped,
            // for other years those that ended with 2006. A value without either date passes both
            // tests.
            if (year == "2006" && (start == "9999-01-01" || start == "2007-01-01")) return;
            if (year != "2006" && end == "2006-12-31") return;
            // The name comes from ATTRIBUTE5 for 2006 and ATTRIBUTE6 for other years; when that is
            // NULL or empty, the description takes its place.
            std::string name = Str(st, year == "2006" ? 2 : 3);
            if (name.empty()) name = Str(st, 1);
            found.push_back({code, name});
          });
  std::sort(found.begin(), found.end());
  std::vector<std::string> items;
  for (const auto& [code, name] : found) items.push_back(code + "-" + name);
  return items;
}

std::vector<std::pair<long long, std::string>> ReferenceVendors(const std::string& path,
                                                                int sob_id,
                                                                const std::string& day) {
  Db db(path);
  std::map<long long, std::string> vendors;
  std::map<long long, std::string> names;
  // Names are read first because the invoice pass below looks them up.
  db.Each("SELECT VENDOR_ID, VENDOR_NAME FROM PO_VENDORS",
          [&](sqlite3_stmt* st) { names[Int(st, 0)] = Str(st, 1); });
  db.Each("SELECT VENDOR_ID, SET_OF_BOOKS_ID, INVOICE_TYPE_LOOKUP_CODE, PAYMENT_STATUS_FLAG, "
          "INVOICE_AMOUNT, INVOICE_DATE FROM AP_INVOICES_ALL",
          [&](sqlite3_stmt* st) {
            // Keeps suppliers with a prepayment invoice flagged "Y" in these books, of a nonzero
            // amount, dated on or before `day`.
            if (Int(st, 1) != sob_id || Str(st, 2) != "PREPAYMENT" || Str(st, 3) != "Y") return;
            if (Null(st, 4) || sqlite3_column_double(st, 4) == 0) return;
            if (Null(st, 5) || Day(Str(st, 5)) > day) return;
            auto n = names.find(Int(st, 0));
            // The map lists a supplier once however many invoices it has, and orders the result by
            // id.
            if (n != names.end()) vendors[n->first] = n->second;
          });
  return {vendors.begin(), vendors.end()};
}

// Unlike GlOnlyRows this takes linked lines too and has no lower date, so it is the whole balance
// of the accounts up to period2. The request's vendor plays no part.
double LedgerBalance(const Ledger& l, const Request& r, const Rules& rules, bool credit_side) {
  double total = 0;
  for (const Ledger::JeLine& j : l.je_lines) {
    if (j.sob != r.sob_id || j.status != "P" || !j.day || *j.day > r.period2) continue;
    auto h = l.je_headers.find(j.header);
    auto cc = l.ccs.find(j.ccid);
    if (h == l.je_headers.end() || cc == l.ccs.end() || h->second.actual != "A") continue;
    std::string code, name;
    if (cc->second.chart != r.acct_id || !AccountOk(l, r, rules, cc->second, code, name))
      continue;
    total += (credit_side ? -1 : 1) * (Z(j.dr) - Z(j.cr));
  }
  return total;
}

// Adds up subledger lines whose header is flagged "N" for the transfer to the general ledger.
// LedgerBalance doesn't see them there, so the comparison adds them on top.
double Untransferred(const Ledger& l, const Request& r, const Rules& rules, bool credit_side,
                     bool distributions_only) {
  double total = 0;
  for (const Ledger::AeLine& a : l.ae_lines) {
    if (distributions_only && a.source != "AP_INVOICE_DISTRIBUTIONS") continue;
    if (!a.has_vendor || !l.vendors.count(a.vendor)) continue;
    auto h = l.ae_headers.find(a.header);
    auto cc = l.ccs.find(a.ccid);
    if (h == l.ae_headers.end() || cc == l.ccs.end() || !l.untransferred.at(a.header)) continue;
    if (h->second.first != r.sob_id || h->second.second > r.period2) continue;
    std::string code, name;
    if (cc->second.chart != r.acct_id || !AccountOk(l, r, rules, cc->second, code, name))
      continue;
    total += (credit_side ? -1 : 1) * (Z(a.dr) - Z(a.cr));
  }
  return total;
}

// Drives a report package through the batch host and reads one memo's number from the text dump.
// NaN stands for a missing file, memo or number; as NaN is near nothing, the caller's EXPECT_NEAR
// then fails.
double RunTotal(const std::string& ledger, const YearRun& run, bool dunning,
                const std::string& memo, const std::string& out_dir) {
  std::vector<std::string> steps;
  if (!dunning) steps.push_back("set:DateCB1=2016-01-01");
  steps.push_back("set:DateCB2=2016-12-31");
  // The dash ends the code: "121-" is not the start of an item such as "1211-...", while a bare
  // "121" would be.
  steps.push_back("set:CodeCB1=" + run.code1 + "-");
  steps.push_back("set:CodeCB2=" + run.code2 + "-");
  steps.push_back("click:Button1");
  const testsupport::HostRun host =
      testsupport::RunBatchHost(ledger, run.resp, run.org, run.package, steps, out_dir, "--txt");
  // Doesn't stop on failure, so the dump is still tried and the host's output is reported.
  EXPECT_EQ(host.exit_code, 0) << run.package << ": " << host.output;
  std::string dump;
  const std::string file = out_dir + "/" + run.package + "-1.txt";
  if (testsupport::Shell("cat " + testsupport::Quote(file), dump) != 0) return std::nan("");
  // "p9 memo Footer1/TotalBalM ... number=10882213.56"
  const std::string tag = "/" + memo + " ";
  // The slash and the space around the name keep a longer memo name from matching. The first
  // occurrence in the dump is used.
  const size_t at = dump.find(tag);
  if (at == std::string::npos) return std::nan("");
  const size_t num = dump.find("number=", at);
  const size_t eol = dump.find('\n', at);
  // A "number=" beyond the end of the memo's own line belongs to another object and must not be
  // taken.
  if (num == std::string::npos || num > eol) return std::nan("");
  // Skips the 7 characters of "number=" and parses up to the line end.
  return std::stod(dump.substr(num + 7, eol - num - 7));
}

void ExpectTotalsAgreeWithTheLedger(const std::vector<YearRun>& runs, const TotalRule& rule) {
  const std::string ledger = testsupport::DemoLedger();
  if (ledger.empty()) GTEST_SKIP() << "demo ledger not built";
  if (!std::filesystem::exists(testsupport::BinDir() + "/nrvhost")) GTEST_SKIP() << "no nrvhost";
  const Ledger l = LoadLedger(ledger);
  // The process id keeps test processes running side by side out of each other's output.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("recvpay_totals_" + std::to_string(::getpid()));
  for (const YearRun& run : runs) {
    // Emptied before each run because runs can share a package, and so a file name; a dump left
    // from the run before could pass for the new one.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const Request r = rule.dunning
                          ? DunningRequest(run.books, "2016-12-31", run.code1, run.code2)
                          : DetailRequest(run.books, "2016-01-01", "2016-12-31", run.code1,
                                          run.code2);
    const Rules rules = rule.rules(run.edition);
    const double balance = LedgerBalance(l, r, rules, rule.credit_side);
    const double untransferred =
        rule.untransferred
            ? Untransferred(l, r, rules, rule.credit_side, rule.distributions_only)
            : 0;
    const double total = RunTotal(ledger, run, rule.dunning, rule.memo, out.string());
    const std::string what = run.package + " " + run.code1 + ".." + run.code2;
    // Ledger 900 and untransferred 100 must print as 1000, to within half a cent.
    EXPECT_NEAR(total, balance + untransferred, 0.005)
        << what << ": ledger " << balance << " untransferred " << untransferred;
    std::printf("%s: total %.2f = ledger %.2f + untransferred %.2f\n", what.c_str(), total,
                balance, untransferred);
  }
  std::filesystem::remove_all(out);
}

// The Plain package runs against both sets of books, the N and J packages against the main one.
// The code bounds fit the edition's rules: 1211 to 1215 are even in length, 105 to 110 odd.
std::vector<YearRun> YearRuns(const std::string& family, bool receivables) {
  const int rm = ledger::kRespMain, om = ledger::kOrgMain;
  const int rj = ledger::kRespJJ, oj = ledger::kOrgJJ;
  if (receivables)
    return {{family + "_N", frame::Edition::N, rm, om, MainBooks(), "1211", "1215"},
            {family + "_J", frame::Edition::J, rm, om, MainBooks(), "105", "110"},
            {family, frame::Edition::Plain, rm, om, MainBooks(), "1211", "1215"},
            {family, frame::Edition::Plain, rj, oj, JJBooks(), "121", "121"},
            {family, frame::Edition::Plain, rj, oj, JJBooks(), "241", "253"}};
  return {{family + "_N", frame::Edition::N, rm, om, MainBooks(), "2301", "2305"},
          {family + "_J", frame::Edition::J, rm, om, MainBooks(), "202", "207"},
          {family, frame::Edition::Plain, rm, om, MainBooks(), "2301", "2305"},
          {family, frame::Edition::Plain, rj, oj, JJBooks(), "331", "353"}};
}

// Answers at once as if cancelled, so a test never waits for a dialog.
int Capture::RunModal(forms::Form&) { return forms::mrCancel; }

// Texts come in page and object order, so a memo printed on several pages appears once per printed
// object.
std::vector<std::string> Texts(const report::PreparedReport& r, const std::string& memo) {
  std::vector<std::string> out;
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

// The marker tells a memo that was never printed from one printed with an empty text.
std::string First(const report::PreparedReport& r, const std::string& memo) {
  const auto t = Texts(r, memo);
  return t.empty() ? "<missing>" : t.front();
}

std::vector<std::string> Items(const forms::ComboBox& cb) {
  return std::vector<std::string>(cb.Items().begin(), cb.Items().end());
}

// Gives a literal to paste into SQL: zero becomes NULL, and 12.5 becomes 12.500000.
std::string SqlAmount(double v) { return v == 0 ? std::string("NULL") : std::to_string(v); }

}  // namespace recvpaytest
