/*
 * Works out in plain C++ what the receivables detail query and its account and supplier lists
 * should return, so that the tests can hold the program's SQL against an independent result. The
 * SQL used here only reads tables; joins, filters, grouping and sums are done by map lookups and
 * loops. For the detail rows, Load copies the tables into a Ledger, and ReferenceRows goes through
 * the subledger lines, then the suppliers that have only an opening balance, then the
 * general-ledger lines. The opening sums are filled in last, once both passes have collected them.
 * Every call opens the database again and keeps nothing for the next one.
 */
#include "tests/recvdetail/reference.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace recvdetail_test {
namespace {

// Owns one SQLite connection for the length of a call. It is read-only, so computing a reference
// cannot change the ledger under test.
struct Db {
  sqlite3* db = nullptr;
  explicit Db(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~Db() { sqlite3_close(db); }
  // Prepares the statement and calls fn once per row. The row belongs to the statement and changes
  // with the next step, so fn has to copy what it wants to keep.
  void Each(const std::string& sql, const std::function<void(sqlite3_stmt*)>& fn) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW) fn(st);
    sqlite3_finalize(st);
  }
};

// Turns NULL into "", because a std::string must not be built from the null pointer SQLite returns
// for it. Where NULL and empty text must stay apart, OptStr is used.
std::string Str(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
// Ask this before reading the value: SQLite does not define the column type once a read has
// converted it.
bool Null(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }
Text OptStr(sqlite3_stmt* st, int i) { return Null(st, i) ? Text() : Text(Str(st, i)); }
// Keeps NULL apart from 0, since the report shows a missing debit or credit as NULL.
Num OptNum(sqlite3_stmt* st, int i) {
  return Null(st, i) ? Num() : Num(sqlite3_column_double(st, i));
}
// NULL reads as 0 here, so callers that care test Null first.
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }
// The day of a stored date ('YYYY-MM-DD HH:MM:SS').
std::string Day(const std::string& d) { return d.substr(0, 10); }

// Cuts by bytes, which suits account codes made of digits. A text shorter than n comes back whole.
std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

// The first n characters of a UTF-8 text (the voucher number is cut by characters).
std::string FirstChars(const std::string& s, size_t n) {
  // Each round steps over one lead byte and then its continuation bytes, which have the bit
  // pattern 10xxxxxx. "记字1601-0001" is 11 characters in 15 bytes; a cut after 11 bytes would leave
  // "记字1601-" and merge different vouchers.
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// Tests the length of a code: 2 wants an even length, 1 an odd one, any other value accepts all.
// "121501" passes with 2, "2410101" passes with 1.
bool ParityOk(int parity, const std::string& code) {
  if (parity == 2) return code.size() % 2 == 0;
  if (parity == 1) return code.size() % 2 == 1;
  return true;
}

// An account combination: seg1 is matched with the unit, seg3 is the account and seg5 is shown as
// IPROJ, which may be NULL.
struct Combination {
  long long chart = 0;
  std::string seg1, seg3;
  Text seg5;
};

// The tables in memory. The maps are keyed by id, so a lookup takes the place of a join, and a
// failed lookup drops the line as an inner join would.
struct Ledger {
  std::map<std::pair<long long, std::string>, std::string> values;  // (set, value) -> desc
  std::map<long long, Combination> ccs;
  std::map<long long, std::pair<long long, std::string>> ae_headers;  // id -> (sob, day)
  struct AeLine {
    long long header, vendor, ccid;
    std::string source;
    // Needed because a NULL vendor id is read as 0, which could not be told from a real 0.
    bool has_vendor;
    Text ref5, desc;
    std::optional<long long> docseq;
    Num dr, cr;
    // Only whether a code is present is kept, since the report prints the same "*" for any of
    // them.
    bool error;
  };
  std::vector<AeLine> ae_lines;
  std::map<long long, std::pair<std::string, Text>> vendors;  // id -> (name, type code)
  struct JeLine {
    long long header, sob, ccid;
    Text status, day;
    Num dr, cr;
    // True if the line has a subledger link; such lines stay out of the general-ledger-only rows.
    bool linked;
  };
  std::vector<JeLine> je_lines;
  struct JeHeader {
    Text actual, name, source;
  };
  std::map<long long, JeHeader> je_headers;
  std::map<std::string, Text> sources_zhs;  // JE_SOURCE_NAME -> DESCRIPTION (ZHS)
};

// Reads the tables whole, whatever the request; apart from the language of the journal sources,
// all filtering is left to the callers. Everything is copied, so the result outlives the
// connection closed on return.
Ledger Load(const std::string& path) {
  Db db(path);
  Ledger l;
  db.Each("SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION FROM FND_FLEX_VALUES_VL",
          [&](sqlite3_stmt* st) { l.values[{Int(st, 0), Str(st, 1)}] = Str(st, 2); });
  db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3, SEGMENT5 "
          "FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            l.ccs[Int(st, 0)] = {Int(st, 1), Str(st, 2), Str(st, 3), OptStr(st, 4)};
          });
  db.Each("SELECT AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE FROM AP_AE_HEADERS_ALL",
          [&](sqlite3_stmt* st) { l.ae_headers[Int(st, 0)] = {Int(st, 1), Day(Str(st, 2))}; });
  db.Each("SELECT AE_HEADER_ID, THIRD_PARTY_ID, CODE_COMBINATION_ID, SOURCE_TABLE, "
          "REFERENCE5, DESCRIPTION, SUBLEDGER_DOC_SEQUENCE_VALUE, ACCOUNTED_DR, ACCOUNTED_CR, "
          "ACCOUNTING_ERROR_CODE FROM AP_AE_LINES_ALL",
          [&](sqlite3_stmt* st) {
            Ledger::AeLine a;
            a.header = Int(st, 0);
            a.has_vendor = !Null(st, 1);
            a.vendor = Int(st, 1);
            a.ccid = Int(st, 2);
            a.source = Str(st, 3);
            a.ref5 = OptStr(st, 4);
            a.desc = OptStr(st, 5);
            if (!Null(st, 6)) a.docseq = Int(st, 6);
            a.dr = OptNum(st, 7);
            a.cr = OptNum(st, 8);
            a.error = !Null(st, 9);
            l.ae_lines.push_back(a);
          });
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
            // The day stays unset for a NULL date, and ReferenceRows then skips the line.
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
  db.Each("SELECT JE_SOURCE_NAME, DESCRIPTION FROM GL_JE_SOURCES_TL WHERE LANGUAGE = 'ZHS'",
          [&](sqlite3_stmt* st) { l.sources_zhs[Str(st, 0)] = OptStr(st, 1); });
  return l;
}

// A supplier without a type code equals none of the three texts and so falls through to "其它", like
// a supplier with an unknown code.
std::string TypeText(const Text& code) {
  if (code == "NEI") return "内部";
  if (code == "VENDOR") return "外部";
  if (code == "EMPLOYEE") return "员工";
  return "其它";
}

// Lets a NULL amount count as 0 in a sum.
double Z(const Num& n) { return n ? *n : 0.0; }

}  // namespace

// Returns the expected rows in the order the passes below create them, not sorted by number or
// date.
std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  const Ledger l = Load(path);
  // The account tests every branch shares; fills the range-level value and its name.
  auto account_ok = [&](const Combination& cc, std::string& code, std::string& name) {
    if (cc.seg1 != r.ins_code) return false;
    if (r.code1.empty() || r.code2.empty()) return false;  // an empty text binds as NULL
    // The account is cut to the length of the first code, whatever the length of the last. With
    // "1215" and "121501", account 12150101000000 becomes "1215", which is not below the first
    // code and, as text, sorts before the last.
    const std::string lead = Prefix(cc.seg3, r.code1.size());
    if (lead < r.code1 || lead > r.code2) return false;
    // The shortened code must itself be a value of the set; its description becomes CODENAME.
    // Without such a value the line is dropped.
    auto v = l.values.find({r.coa_id, lead});
    if (v == l.values.end()) return false;
    // An empty prefix list accepts every account. The prefix and the parity are tested on the full
    // account, not on the shortened code.
    bool prefix = rules.prefixes.empty();
    for (const std::string& p : rules.prefixes)
      if (cc.seg3.rfind(p, 0) == 0) prefix = true;
    if (!prefix || !ParityOk(rules.parity, cc.seg3)) return false;
    code = lead;
    name = v->second;
    return true;
  };
  // Compares as text, so a box text such as "VendorCB" equals no number and selects nothing.
  auto vendor_ok = [&](const std::string& number) {
    return r.vendor == "ALL" || r.vendor == number;
  };
  // An empty date acts like a NULL in SQL: no comparison with it holds, so no line passes.
  const bool dates = !r.period1.empty() && !r.period2.empty();

  std::vector<Row> rows;
  // Subledger lines: per supplier, lines in the range and the sums before it.
  struct Opening {
    double dr = 0, cr = 0;
  };
  std::map<long long, Opening> before;
  // Suppliers with at least one line in the range; they get no empty row later.
  std::set<long long> in_range;
  for (const Ledger::AeLine& a : l.ae_lines) {
    if (a.source != "AP_INVOICE_DISTRIBUTIONS" || !a.has_vendor) continue;
    auto v = l.vendors.find(a.vendor);
    auto h = l.ae_headers.find(a.header);
    auto cc = l.ccs.find(a.ccid);
    // All three lookups must succeed, since the set of books, the chart and the supplier's name
    // come from them.
    if (v == l.vendors.end() || h == l.ae_headers.end() || cc == l.ccs.end()) continue;
    if (h->second.first != r.sob_id || cc->second.chart != r.acct_id) continue;
    std::string code, name;
    if (!account_ok(cc->second, code, name)) continue;
    const std::string day = h->second.second;
    if (!dates) continue;
    // Earlier lines only add to the opening sums and never become rows. The supplier filter comes
    // later, so the sums are collected for every supplier.
    if (day < r.period1) {
      before[a.vendor].dr += Z(a.dr);
      before[a.vendor].cr += Z(a.cr);
    }
    // If the start is after the end, no day passes this test, but the sums above are still taken.
    // That is how such a request yields only empty rows.
    if (day < r.period1 || day > r.period2) continue;
    in_range.insert(a.vendor);
    const std::string number = std::to_string(a.vendor);
    if (!vendor_ok(number)) continue;
    Row row;
    row.code = code;
    row.codename = name;
    row.sele_vendor = r.vendor == "ALL" ? "ALL" : number;
    row.itype = TypeText(v->second.second);
    row.no = a.vendor;
    row.name = v->second.first;
    row.idate = day;
    row.inum = a.ref5;
    if (a.docseq) row.ino = std::to_string(*a.docseq);
    row.icode = cc->second.seg3;
    row.iproj = cc->second.seg5;
    row.idesc = a.desc;
    row.dr = a.dr;
    row.cr = a.cr;
    if (a.error) row.err = "*";
    rows.push_back(row);
  }
  // Empty rows: an opening balance and no line in the range.
  for (const auto& [vendor, o] : before) {
    // The amounts are doubles, so equal debits and credits can leave a tiny rest. Scaling by 1e6
    // and rounding treats a difference below 0.0000005 as zero: 0.1 + 0.2 - 0.3 leaves about
    // 5.6e-17 and gives no row.
    if (std::round((o.dr - o.cr) * 1e6) == 0 || in_range.count(vendor)) continue;
    const std::string number = std::to_string(vendor);
    if (!vendor_ok(number)) continue;
    // This lookup cannot fail, because only suppliers found in the map were entered in the opening
    // sums.
    const auto& v = l.vendors.at(vendor);
    Row row;
    row.sele_vendor = r.vendor == "ALL" ? "ALL" : number;
    row.itype = TypeText(v.second);
    row.no = vendor;
    row.name = v.first;
    // An empty row shows 0 for both amounts, while the fields not set here, such as the code and
    // the date, stay NULL.
    row.dr = 0.0;
    row.cr = 0.0;
    rows.push_back(row);
  }
  // General-ledger-only lines, grouped.
  Opening gl_before;
  // Lines that agree in code, name, source description, day, shortened voucher name, account and
  // IPROJ value become one row. Two unset values compare equal, so NULLs fall into the same group,
  // as in a SQL GROUP BY.
  std::map<std::tuple<std::string, std::string, Text, std::string, Text, std::string, Text>,
           std::pair<Num, Num>>
      groups;
  for (const Ledger::JeLine& j : l.je_lines) {
    // Keeps lines of the requested books with status "P", no subledger link and a date. The header
    // must also have the actual flag "A".
    if (j.sob != r.sob_id || j.status != "P" || j.linked || !j.day) continue;
    auto h = l.je_headers.find(j.header);
    auto cc = l.ccs.find(j.ccid);
    if (h == l.je_headers.end() || cc == l.ccs.end() || h->second.actual != "A") continue;
    if (!h->second.source) continue;
    // A source without a ZHS entry drops the line. An entry with a NULL description keeps it, and
    // the text after the prefix in IDESC is then empty.
    auto src = l.sources_zhs.find(*h->second.source);
    if (src == l.sources_zhs.end()) continue;
    std::string code, name;
    if (!account_ok(cc->second, code, name)) continue;
    // All these lines share the number 99999, so a request for any other supplier leaves them out.
    if (!vendor_ok("99999") || !dates) continue;
    if (*j.day < r.period1) {
      gl_before.dr += Z(j.dr);
      gl_before.cr += Z(j.cr);
    }
    if (*j.day < r.period1 || *j.day > r.period2) continue;
    const std::string voucher = h->second.name ? FirstChars(*h->second.name, 11) : "";
    // A NULL name keeps its own group instead of joining that of an empty name.
    auto& g = groups[{code, name, src->second, *j.day, h->second.name ? Text(voucher) : Text(),
                      cc->second.seg3, cc->second.seg5}];
    // A sum stays NULL until a line brings an amount, like SUM in SQL. Debits of 300 and 200 with
    // NULL credits give 500 and NULL, not 500 and 0.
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
    // INUM and ERR hold a single space in these rows, unlike the NULL of an empty row.
    row.inum = " ";
    row.ino = std::get<4>(key);
    row.icode = std::get<5>(key);
    row.iproj = std::get<6>(key);
    row.idesc = "总帐应收款业务：" + std::get<2>(key).value_or("");
    row.dr = sums.first;
    row.cr = sums.second;
    row.err = " ";
    rows.push_back(row);
  }
  // Opening sums of each row's counterparty.
  for (Row& row : rows) {
    if (row.no == 99999) {
      row.baldr = gl_before.dr;
      row.balcr = gl_before.cr;
    } else if (auto b = before.find(row.no); b != before.end() && vendor_ok(std::to_string(row.no))) {
      row.baldr = b->second.dr;
      row.balcr = b->second.cr;
    }
  }
  return rows;
}

std::vector<ListItem> ReferenceAccounts(const std::string& path, int coa_id,
                                        const std::string& year,
                                        const std::vector<std::string>& codes, int len,
                                        int parity) {
  Db db(path);
  std::vector<ListItem> out;
  db.Each("SELECT FLEX_VALUE, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6, ENABLED_FLAG, "
          "START_DATE_ACTIVE, END_DATE_ACTIVE FROM FND_FLEX_VALUES_VL WHERE FLEX_VALUE_SET_ID = " +
              std::to_string(coa_id),
          [&](sqlite3_stmt* st) {
            const std::string code = Str(st, 0);
            // Only enabled values are listed; a NULL flag reads as "" and fails as well.
            if (Str(st, 4) != "Y") return;
            if (std::find(codes.begin(), codes.end(), Prefix(code, len)) == codes.end()) return;
            if (!ParityOk(parity, code)) return;
            const std::string start = Day(Str(st, 5)), end = Day(Str(st, 6));
            // These tests match exact dates, not ranges. For 2006, values starting on 2007-01-01
            // or 9999-01-01 are left out; for any other year, those ending on 2006-12-31 are.
            if (year == "2006" && (start == "9999-01-01" || start == "2007-01-01")) return;
            if (year != "2006" && end == "2006-12-31") return;
            // The name comes from ATTRIBUTE5 for 2006 and from ATTRIBUTE6 for other years. If that
            // column is empty or NULL, DESCRIPTION takes its place.
            std::string name = Str(st, year == "2006" ? 2 : 3);
            if (name.empty()) name = Str(st, 1);
            out.push_back({code, name});
          });
  // The table is read without an ORDER BY, so sorting by code gives the fixed order that the tests
  // compare by position.
  std::sort(out.begin(), out.end(),
            [](const ListItem& a, const ListItem& b) { return a.code < b.code; });
  return out;
}

// Lists the suppliers that have at least one prepayment with payment flag "Y" and a non-zero
// amount, dated no later than the given day.
std::vector<std::pair<long long, std::string>> ReferenceVendors(const std::string& path,
                                                                int sob_id,
                                                                const std::string& day) {
  Db db(path);
  std::map<long long, std::string> vendors;
  std::map<long long, std::string> names;
  db.Each("SELECT VENDOR_ID, VENDOR_NAME FROM PO_VENDORS",
          [&](sqlite3_stmt* st) { names[Int(st, 0)] = Str(st, 1); });
  db.Each("SELECT VENDOR_ID, SET_OF_BOOKS_ID, INVOICE_TYPE_LOOKUP_CODE, PAYMENT_STATUS_FLAG, "
          "INVOICE_AMOUNT, INVOICE_DATE FROM AP_INVOICES_ALL",
          [&](sqlite3_stmt* st) {
            if (Int(st, 1) != sob_id || Str(st, 2) != "PREPAYMENT" || Str(st, 3) != "Y") return;
            if (Null(st, 4) || sqlite3_column_double(st, 4) == 0) return;
            // The day itself counts, and an invoice without a date does not.
            if (Null(st, 5) || Day(Str(st, 5)) > day) return;
            auto n = names.find(Int(st, 0));
            // The map keeps one entry per supplier however many prepayments there are, and returns
            // them in ascending order of number. Invoices of a supplier missing from PO_VENDORS
            // are passed over.
            if (n != names.end()) vendors[n->first] = n->second;
          });
  return {vendors.begin(), vendors.end()};
}

}  // namespace recvdetail_test
