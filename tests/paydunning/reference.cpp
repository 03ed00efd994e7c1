/*
 * Works out the dunning report a second time from the raw tables with plain loops, as a yardstick
 * for the real query. ReferenceRows reads the tables into memory, nets each invoice against its
 * payments and adds the grouped general-ledger lines, under the account rules that RulesOf gives
 * for an edition. SetGlobals hands the same request to the real query through the global
 * variables, and must run before that query is opened. QueryRows turns its dataset into the same
 * Row type, and ExpectSameRows compares the two lists whatever their order.
 */
#include "tests/paydunning/reference.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "frame/datamodule.h"
#include "reports/recvpaycommon/recvpay.h"

namespace paydunning_test {
namespace {

// Owns one connection, opened read-only so that computing the reference cannot change the ledger
// under test.
struct Db {
  sqlite3* db = nullptr;
  explicit Db(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~Db() { sqlite3_close(db); }
  // Calls fn once for each result row. Text that SQLite returns is valid only until the next step,
  // so fn must copy what it keeps, as Str does.
  void Each(const std::string& sql, const std::function<void(sqlite3_stmt*)>& fn) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW) fn(st);
    sqlite3_finalize(st);
  }
};

// NULL becomes an empty text here. Where the difference matters, OptStr is used instead.
std::string Str(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
bool Null(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }
Text OptStr(sqlite3_stmt* st, int i) { return Null(st, i) ? Text() : Text(Str(st, i)); }
Num OptNum(sqlite3_stmt* st, int i) {
  return Null(st, i) ? Num() : Num(sqlite3_column_double(st, i));
}
// SQLite returns 0 for a NULL column, so fields where 0 and NULL must differ are paired with a
// flag or an optional.
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }
// 2016-01-10 00:00:00 becomes 2016-01-10, a form that sorts by date when compared as text.
std::string Day(const std::string& d) { return d.substr(0, 10); }
std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }
double Z(const Num& n) { return n ? *n : 0.0; }
// Amounts are sums of doubles, so anything that rounds to nothing at six decimals counts as zero.
bool Zero(double v) { return std::round(v * 1e6) == 0; }

// Counts UTF-8 characters, not bytes: a byte of the form 10xxxxxx continues the character before
// it. 记字1602-0001 has 11 characters in 15 bytes, so a limit of 11 keeps it whole, while 11 bytes
// would end after the dash.
std::string FirstChars(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// A missing code equals none of the texts and so falls through to the last answer.
std::string TypeText(const Text& code) {
  if (code == "NEI") return "内部";
  if (code == "VENDOR") return "外部";
  if (code == "EMPLOYEE") return "员工";
  return "其它";
}

struct Combination {
  long long chart = 0;
  std::string seg1, seg3;
  Text seg5;
};
struct AeLine {
  long long id = 0, header = 0, vendor = 0, ccid = 0, source_id = 0;
  bool has_vendor = false, has_source_id = false;
  Text source, ref2, ref5, desc;
  std::optional<long long> docseq;
  Num dr, cr;
};
struct JeLine {
  long long header = 0, sob = 0, ccid = 0;
  Text status, day;
  Num dr, cr;
  // True when GL_SL_LINK_ID is filled. Such lines are left out of the general-ledger rows.
  bool linked = false;
};
struct JeHeader {
  Text actual, name, source;
};

}  // namespace

// The second value restricts the length of the account code: 2 even, 1 odd, 0 any. An empty prefix
// list admits every account. 23020101000000 has 14 characters and starts with 2302, so it passes
// for N but not for J.
Rules RulesOf(frame::Edition e) {
  switch (e) {
    case frame::Edition::N: return {{"2301", "2302", "2305"}, 2};
    case frame::Edition::J: return {{"202", "203", "207"}, 1};
    case frame::Edition::Plain: return {{}, 0};
  }
  return {};
}

// Tables are loaded whole and joined by hand, and a lookup that finds nothing drops the line, as
// an inner join would. A REFERENCE2 that does not start with a number makes std::stoll throw.
std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  Db db(path);
  // Keyed by value set as well as by code, since the same code can occur in several sets.
  std::map<std::pair<long long, std::string>, std::string> values;
  std::map<long long, Combination> ccs;
  std::map<long long, std::pair<long long, std::string>> ae_headers;
  std::vector<AeLine> ae_lines;
  std::vector<std::pair<long long, long long>> payments;  // payment id, invoice id
  std::map<long long, std::pair<std::string, Text>> vendors;
  std::vector<JeLine> je_lines;
  std::map<long long, JeHeader> je_headers;
  std::map<std::string, Text> sources;
  db.Each("SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION FROM FND_FLEX_VALUES_VL",
          [&](sqlite3_stmt* st) { values[{Int(st, 0), Str(st, 1)}] = Str(st, 2); });
  db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3, SEGMENT5 "
          "FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            ccs[Int(st, 0)] = {Int(st, 1), Str(st, 2), Str(st, 3), OptStr(st, 4)};
          });
  db.Each("SELECT AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE FROM AP_AE_HEADERS_ALL",
          [&](sqlite3_stmt* st) { ae_headers[Int(st, 0)] = {Int(st, 1), Day(Str(st, 2))}; });
  db.Each("SELECT AE_LINE_ID, AE_HEADER_ID, THIRD_PARTY_ID, CODE_COMBINATION_ID, SOURCE_TABLE, "
          "SOURCE_ID, REFERENCE2, REFERENCE5, DESCRIPTION, SUBLEDGER_DOC_SEQUENCE_VALUE, "
          "ACCOUNTED_DR, ACCOUNTED_CR FROM AP_AE_LINES_ALL",
          [&](sqlite3_stmt* st) {
            AeLine a;
            a.id = Int(st, 0);
            a.header = Int(st, 1);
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
            ae_lines.push_back(a);
          });
  db.Each("SELECT INVOICE_PAYMENT_ID, INVOICE_ID FROM AP_INVOICE_PAYMENTS_ALL "
          "WHERE INVOICE_PAYMENT_ID IS NOT NULL AND INVOICE_ID IS NOT NULL",
          [&](sqlite3_stmt* st) { payments.push_back({Int(st, 0), Int(st, 1)}); });
  db.Each("SELECT VENDOR_ID, VENDOR_NAME, VENDOR_TYPE_LOOKUP_CODE FROM PO_VENDORS",
          [&](sqlite3_stmt* st) { vendors[Int(st, 0)] = {Str(st, 1), OptStr(st, 2)}; });
  db.Each("SELECT JE_HEADER_ID, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, STATUS, EFFECTIVE_DATE, "
          "ACCOUNTED_DR, ACCOUNTED_CR, GL_SL_LINK_ID FROM GL_JE_LINES",
          [&](sqlite3_stmt* st) {
            JeLine j;
            j.header = Int(st, 0);
            j.sob = Int(st, 1);
            j.ccid = Int(st, 2);
            j.status = OptStr(st, 3);
            if (!Null(st, 4)) j.day = Day(Str(st, 4));
            j.dr = OptNum(st, 5);
            j.cr = OptNum(st, 6);
            j.linked = !Null(st, 7);
            je_lines.push_back(j);
          });
  db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG, NAME, JE_SOURCE FROM GL_JE_HEADERS",
          [&](sqlite3_stmt* st) {
            je_headers[Int(st, 0)] = {OptStr(st, 1), OptStr(st, 2), OptStr(st, 3)};
          });
  // Limited to one language, so translations of a source do not overwrite each other in the map.
  db.Each("SELECT JE_SOURCE_NAME, DESCRIPTION FROM GL_JE_SOURCES_TL WHERE LANGUAGE = 'ZHS'",
          [&](sqlite3_stmt* st) { sources[Str(st, 0)] = OptStr(st, 1); });

  // An empty text binds as NULL: nothing is in the range then.
  const bool have_range = !r.code1.empty() && !r.code2.empty() && !r.as_of.empty();
  // The account is cut to the length of the first code and compared as text with both ends. For
  // 2302 to 2302, 23020101000000 is cut to 2302 and fits. For 202 to 2305 it is cut to 230, which
  // sorts between them.
  auto in_range = [&](const Combination& cc) {
    if (!have_range || cc.seg1 != r.ins_code) return false;
    const std::string lead = Prefix(cc.seg3, r.code1.size());
    if (lead < r.code1 || lead > r.code2) return false;
    bool prefix = rules.prefixes.empty();
    for (const std::string& p : rules.prefixes)
      if (cc.seg3.rfind(p, 0) == 0) prefix = true;
    if (rules.parity == 2 && cc.seg3.size() % 2 != 0) return false;
    if (rules.parity == 1 && cc.seg3.size() % 2 != 1) return false;
    return prefix;
  };
  // Returns the account's description, or null when the value set lacks the shortened code.
  // Invoice and general-ledger lines are then dropped, while the payments loop does not ask.
  auto value_of = [&](const Combination& cc) -> const std::string* {
    auto v = values.find({r.coa_id, Prefix(cc.seg3, r.code1.size())});
    return v == values.end() ? nullptr : &v->second;
  };
  // The as-of day itself still counts.
  auto dated = [&](long long header) {
    auto h = ae_headers.find(header);
    return h != ae_headers.end() && h->second.first == r.sob_id && h->second.second <= r.as_of;
  };

  // The invoice lines: every non-payment line of a supplier on the accounts, by invoice.
  struct Invoice {
    double held = 0;
    // Points into ae_lines, which must not grow from here on.
    const AeLine* first = nullptr;
  };
  // Keyed by invoice id; a line without one is an invoice of its own (keyed by line id).
  std::map<std::tuple<bool, long long, long long>, Invoice> invoices;
  for (const AeLine& a : ae_lines) {
    // A line without a source is dropped too, as a SQL comparison with NULL would do.
    if (!a.source || *a.source == "AP_INVOICE_PAYMENTS" || !a.has_vendor) continue;
    if (!dated(a.header)) continue;
    auto v = vendors.find(a.vendor);
    auto cc = ccs.find(a.ccid);
    if (v == vendors.end() || cc == ccs.end()) continue;
    if (cc->second.chart != r.acct_id || !in_range(cc->second) || !value_of(cc->second)) continue;
    // Compared as text, so a supplier that is not a number simply matches nothing.
    if (r.vendor != "ALL" && r.vendor != std::to_string(a.vendor)) continue;
    Invoice& inv = a.ref2 ? invoices[{true, std::stoll(*a.ref2), 0}]
                          : invoices[{false, 0, a.id}];
    // Credit less debit, so a debit on the account lowers the amount held.
    inv.held += Z(a.cr) - Z(a.dr);
    // The line shown: the earliest accounting date, then the smallest line id.
    if (!inv.first ||
        std::make_pair(ae_headers[a.header].second, a.id) <
            std::make_pair(ae_headers[inv.first->header].second, inv.first->id))
      inv.first = &a;
  }
  // The payments of each invoice.
  std::map<long long, double> paid;
  // Only the payable side of a payment may count. The bank line has the same source id but lies
  // outside the account range. If it were included, a payment of 400 would come to 400 - 400 = 0.
  for (const auto& [payment, invoice] : payments) {
    for (const AeLine& a : ae_lines) {
      if (a.source != "AP_INVOICE_PAYMENTS" || !a.has_source_id || a.source_id != payment)
        continue;
      if (!dated(a.header)) continue;
      auto cc = ccs.find(a.ccid);
      if (cc == ccs.end() || cc->second.chart != r.acct_id || !in_range(cc->second)) continue;
      // Debit less credit, the opposite of the held amount, so that a payment comes out positive.
      paid[invoice] += Z(a.dr) - Z(a.cr);
    }
  }

  std::vector<Row> rows;
  for (const auto& [key, inv] : invoices) {
    // A line without an invoice id cannot be linked to a payment, so nothing is looked up for it.
    auto p = std::get<0>(key) ? paid.find(std::get<1>(key)) : paid.end();
    const double dr = p == paid.end() ? 0.0 : p->second;
    // Settled invoices leave the report: 300 held less 300 paid. One paid beyond its amount stays,
    // with a negative balance.
    if (Zero(inv.held - dr)) continue;
    const AeLine& a = *inv.first;
    const Combination& cc = ccs[a.ccid];
    const auto& v = vendors[a.vendor];
    const std::string number = std::to_string(a.vendor);
    Row row;
    row.code = Prefix(cc.seg3, r.code1.size());
    row.codename = *value_of(cc);
    row.sele_vendor = r.vendor == "ALL" ? "ALL" : number;
    row.itype = TypeText(v.second);
    row.no = a.vendor;
    row.name = v.first;
    row.idate = ae_headers[a.header].second;
    row.inum = a.ref5;
    if (a.docseq) row.ino = std::to_string(*a.docseq);
    row.icode = cc.seg3;
    row.iproj = cc.seg5;
    row.idesc = a.desc;
    // Zero and not NULL when nothing was paid. General-ledger rows differ here, as their empty
    // side stays NULL.
    row.dr = dr;
    row.cr = inv.held;
    rows.push_back(row);
  }

  // General-ledger-only lines, grouped by account, source, day, voucher and project.
  std::map<std::tuple<std::string, std::string, Text, std::string, Text, std::string, Text>,
           std::pair<Num, Num>>
      groups;
  for (const JeLine& j : je_lines) {
    // A missing status counts as not posted, and a line without a date is dropped.
    if (j.sob != r.sob_id || j.status != "P" || j.linked || !j.day || *j.day > r.as_of) continue;
    // These rows belong to no supplier, so they appear only for ALL or for their own number 99999.
    if (r.vendor != "ALL" && r.vendor != "99999") continue;
    auto h = je_headers.find(j.header);
    auto cc = ccs.find(j.ccid);
    if (h == je_headers.end() || cc == ccs.end() || h->second.actual != "A") continue;
    if (!h->second.source) continue;
    auto src = sources.find(*h->second.source);
    if (src == sources.end() || !in_range(cc->second)) continue;
    const std::string* name = value_of(cc->second);
    if (!name) continue;
    const Text voucher = h->second.name ? Text(FirstChars(*h->second.name, 11)) : Text();
    // Two lines fall into one group only if all seven parts agree, a missing project or voucher
    // counting as a value of its own.
    auto& g = groups[{Prefix(cc->second.seg3, r.code1.size()), *name, src->second, *j.day,
                      voucher, cc->second.seg3, cc->second.seg5}];
    // The sum stays empty until a first amount arrives, as SUM in SQL gives NULL when it has met
    // only NULL.
    if (j.dr) g.first = Z(g.first) + *j.dr;
    if (j.cr) g.second = Z(g.second) + *j.cr;
  }
  for (const auto& [key, sums] : groups) {
    Row row;
    row.code = std::get<0>(key);
    row.codename = std::get<1>(key);
    row.sele_vendor = r.vendor == "ALL" ? "ALL" : "99999";
    row.itype = "其它";
    row.no = 99999;
    row.name = "总帐";
    row.idate = std::get<3>(key);
    // A single space, not an empty text, and the comparison tells them apart.
    row.inum = " ";
    row.ino = std::get<4>(key);
    row.icode = std::get<5>(key);
    row.iproj = std::get<6>(key);
    row.idesc = "总帐应收款业务：" + std::get<2>(key).value_or("");
    row.dr = sums.first;
    row.cr = sums.second;
    rows.push_back(row);
  }
  return rows;
}

void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  // Cleared so that a start date left by an earlier test cannot influence the query.
  frame::SelePeriod1.clear();
  frame::SelePeriod2 = r.as_of;
  recvpay::SELE_CODE1 = r.code1;
  recvpay::SELE_CODE2 = r.code2;
  recvpay::SELE_VENDOR = r.vendor;
}

namespace {

// A NULL field stays an empty optional, so that it is not mistaken for an empty text later.
Text QText(data::Query& q, const char* f) {
  const data::Field& field = q.FieldByName(f);
  return field.IsNull() ? Text() : Text(field.AsString());
}
Num QNum(data::Query& q, const char* f) {
  const data::Field& field = q.FieldByName(f);
  return field.IsNull() ? Num() : Num(field.AsFloat());
}
// Texts are quoted, so a field holding the word NULL still differs from a missing one.
std::string Show(const Text& t) { return t ? "'" + *t + "'" : "NULL"; }
std::string Show(const Num& n) {
  if (!n) return "NULL";
  std::ostringstream s;
  s.precision(15);
  s << *n;
  return s.str();
}
// Serves both as sort key and as row label in failure messages. Names and type are left out, as
// they are compared field by field afterwards.
std::string Key(const Row& r) {
  std::ostringstream s;
  s << r.no << '|' << Show(r.idate) << '|' << Show(r.ino) << '|' << Show(r.inum) << '|'
    << Show(r.icode) << '|' << Show(r.iproj) << '|' << Show(r.idesc) << '|' << Show(r.dr)
    << '|' << Show(r.cr);
  return s.str();
}
// NULL equals only NULL, not 0. Two numbers may differ by less than a millionth.
bool Same(const Num& a, const Num& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::abs(*a - *b) < 1e-6;
}

}  // namespace

// Leaves the dataset at its end, so a caller who wants to read it again has to start with First.
std::vector<Row> QueryRows(data::Query& q) {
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
    rows.push_back(r);
  }
  return rows;
}

// Takes copies because it sorts both lists. Repeated rows count, since the lists must have equal
// length and agree position by position.
void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what) {
  // Fatal only within this function: on unequal sizes it returns before indexing, and the calling
  // test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  auto by_key = [](const Row& a, const Row& b) { return Key(a) < Key(b); };
  std::stable_sort(got.begin(), got.end(), by_key);
  std::stable_sort(want.begin(), want.end(), by_key);
  for (size_t i = 0; i < got.size(); ++i) {
    const Row& g = got[i];
    const Row& w = want[i];
    const std::string at = what + " row " + Key(w);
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
  }
}

}  // namespace paydunning_test
