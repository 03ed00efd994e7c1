/*
 * Recomputes the payables detail rows, the account list and the supplier list from raw ledger
 * tables, so that query results can be compared with something that shares no SQL joins or sums
 * with them. Db hands each table row to a callback; lookup tables go into maps first, and the line
 * tables are then filtered against them. Lines before the start feed opening sums, and lines in
 * the range become rows or group sums. Empty rows and balances have to wait until every line has
 * been read. NULL is carried as an empty optional throughout the rows.
 */
#include "tests/paydetail/reference.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace paydetail_test {
namespace {

class Db {
 public:
  explicit Db(const std::string& path) {
    // Read-only opening does not create a file, so a wrong path throws here instead of giving an
    // empty database.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~Db() { sqlite3_close(db_); }
  // The statement handed to fn stands on one row at a time. Its text pointers do not outlive the
  // next step, so the readers below copy what they return.
  void Each(const std::string& sql, const std::function<void(sqlite3_stmt*)>& fn) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    while (sqlite3_step(st) == SQLITE_ROW) fn(st);
    sqlite3_finalize(st);
  }

 private:
  sqlite3* db_ = nullptr;
};

bool IsNull(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }
std::string S(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
// The NULL test has to come before the read, since SQLite leaves the column type undefined once a
// value has been converted.
Text T(sqlite3_stmt* st, int i) { return IsNull(st, i) ? Text() : Text(S(st, i)); }
Num N(sqlite3_stmt* st, int i) { return IsNull(st, i) ? Num() : Num(sqlite3_column_double(st, i)); }
long long I(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }
// Drops a time part if there is one, so that days compare as plain text. An empty text stays
// empty.
std::string Day(const std::string& stored) { return stored.substr(0, 10); }
double Z(const Num& n) { return n.value_or(0.0); }

// 2 asks for an even length, 1 for an odd one and 0 for either: 23059 with its five digits passes
// 1 and 0 and fails 2.
bool Parity(int parity, const std::string& code) {
  return parity == 0 || static_cast<int>(code.size() % 2) == (parity == 2 ? 0 : 1);
}

// The first n characters of a UTF-8 text.
std::string Chars(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t k = 0; i < s.size() && k < n; ++k) {
    // Steps over a lead byte; the inner loop then skips its continuation bytes, 10xxxxxx, so the
    // cut does not fall inside a character. The 11 characters of 记字1601-0001 take 15 bytes.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// NULL equals none of the literals, so it ends at the last text just as an unknown code does.
std::string TypeText(const Text& code) {
  if (code == "NEI") return "内部";
  if (code == "VENDOR") return "外部";
  if (code == "EMPLOYEE") return "员工";
  return "其它";
}

struct Cc {
  long long chart;
  std::string seg1, seg3;
  Text seg5;
};

}  // namespace

// The result is not sorted: supplier lines come as the table gives them, then the empty rows, then
// the general-ledger groups.
std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  Db db(path);
  std::map<std::pair<long long, std::string>, std::string> values;
  db.Each("SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION FROM FND_FLEX_VALUES_VL",
          [&](sqlite3_stmt* st) { values[{I(st, 0), S(st, 1)}] = S(st, 2); });
  std::map<long long, Cc> ccs;
  db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3, SEGMENT5 "
          "FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) { ccs[I(st, 0)] = {I(st, 1), S(st, 2), S(st, 3), T(st, 4)}; });
  std::map<long long, std::pair<long long, std::string>> headers;
  db.Each("SELECT AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE FROM AP_AE_HEADERS_ALL",
          [&](sqlite3_stmt* st) { headers[I(st, 0)] = {I(st, 1), Day(S(st, 2))}; });
  std::map<long long, std::pair<std::string, Text>> vendors;
  db.Each("SELECT VENDOR_ID, VENDOR_NAME, VENDOR_TYPE_LOOKUP_CODE FROM PO_VENDORS",
          [&](sqlite3_stmt* st) { vendors[I(st, 0)] = {S(st, 1), T(st, 2)}; });

  // The account test of every branch; gives the range-level value and its name.
  auto account = [&](const Cc& cc, std::string& code, std::string& name) {
    if (cc.seg1 != r.ins_code || r.code1.empty() || r.code2.empty()) return false;
    // The range applies to as many leading characters as code1 has. With 2305 to 230501, account
    // 23050101000000 gives 2305, which is not above 230501 as text, while 2302 is below the start
    // and fails.
    const std::string lead = cc.seg3.substr(0, std::min(cc.seg3.size(), r.code1.size()));
    if (lead < r.code1 || lead > r.code2) return false;
    // The shortened code must itself be a value of the account set, since its description becomes
    // CODENAME.
    auto v = values.find({r.coa_id, lead});
    if (v == values.end()) return false;
    bool prefix = rules.prefixes.empty();
    for (const std::string& p : rules.prefixes) prefix = prefix || cc.seg3.rfind(p, 0) == 0;
    if (!prefix || !Parity(rules.parity, cc.seg3)) return false;
    code = lead;
    name = v->second;
    return true;
  };
  // A plain text comparison, so a text that is no number, such as VendorCB, matches nothing.
  auto passes = [&](const std::string& number) { return r.vendor == "ALL" || r.vendor == number; };
  auto sele = [&](const std::string& number) { return r.vendor == "ALL" ? "ALL" : number; };
  // Unless both dates are given no line counts, not even for the opening sums.
  const bool dated = !r.period1.empty() && !r.period2.empty();

  std::vector<Row> rows;
  std::map<long long, std::pair<double, double>> before;  // supplier -> opening (dr, cr)
  std::set<long long> moved;
  // Every payables accounting line of a supplier counts, payments included.
  db.Each("SELECT AE_HEADER_ID, THIRD_PARTY_ID, CODE_COMBINATION_ID, REFERENCE5, DESCRIPTION, "
          "SUBLEDGER_DOC_SEQUENCE_VALUE, ACCOUNTED_DR, ACCOUNTED_CR, ACCOUNTING_ERROR_CODE "
          "FROM AP_AE_LINES_ALL",
          [&](sqlite3_stmt* st) {
            if (IsNull(st, 1) || !dated) return;
            const long long vendor = I(st, 1);
            auto v = vendors.find(vendor);
            auto h = headers.find(I(st, 0));
            auto cc = ccs.find(I(st, 2));
            // A line whose supplier, header or account is not found is dropped, as an inner join
            // would do.
            if (v == vendors.end() || h == headers.end() || cc == ccs.end()) return;
            if (h->second.first != r.sob_id || cc->second.chart != r.acct_id) return;
            std::string code, name;
            if (!account(cc->second, code, name)) return;
            const std::string number = std::to_string(vendor);
            if (!passes(number)) return;
            const std::string& day = h->second.second;
            const Num dr = N(st, 6), cr = N(st, 7);
            // This test must come before the one against period2. When the start lies after the
            // end, a line dated between the two still belongs to the opening, and the other order
            // would lose it.
            if (day < r.period1) {
              before[vendor].first += Z(dr);
              before[vendor].second += Z(cr);
              return;
            }
            if (day > r.period2) return;
            moved.insert(vendor);
            Row row;
            row.code = code;
            row.codename = name;
            row.sele_vendor = sele(number);
            row.itype = TypeText(v->second.second);
            row.no = vendor;
            row.name = v->second.first;
            row.idate = day;
            row.inum = T(st, 3);
            if (!IsNull(st, 5)) row.ino = std::to_string(I(st, 5));
            row.icode = cc->second.seg3;
            row.iproj = cc->second.seg5;
            row.idesc = T(st, 4);
            row.dr = dr;
            row.cr = cr;
            if (!IsNull(st, 8)) row.err = "*";
            rows.push_back(row);
          });
  for (const auto& [vendor, o] : before) {
    // Sums of doubles can miss zero by a tiny amount, so the difference is rounded at six
    // decimals. An opening of 50 and 200 is listed, one of 50 and 50 is not. The set of moved
    // suppliers is complete only after the full pass, hence this separate loop.
    if (std::round((o.first - o.second) * 1e6) == 0 || moved.count(vendor)) continue;
    const auto& v = vendors.at(vendor);
    Row row;
    row.sele_vendor = sele(std::to_string(vendor));
    row.itype = TypeText(v.second);
    row.no = vendor;
    row.name = v.first;
    row.dr = 0.0;
    row.cr = 0.0;
    rows.push_back(row);
  }

  // General-ledger-only lines: posted, actual, unlinked, summed per group.
  std::map<long long, std::tuple<Text, Text, Text>> je;  // actual flag, name, source
  db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG, NAME, JE_SOURCE FROM GL_JE_HEADERS",
          [&](sqlite3_stmt* st) { je[I(st, 0)] = {T(st, 1), T(st, 2), T(st, 3)}; });
  std::map<std::string, Text> sources;
  db.Each("SELECT JE_SOURCE_NAME, DESCRIPTION FROM GL_JE_SOURCES_TL WHERE LANGUAGE = 'ZHS'",
          [&](sqlite3_stmt* st) { sources[S(st, 0)] = T(st, 1); });
  double gl_dr = 0, gl_cr = 0;
  using Key = std::tuple<std::string, std::string, Text, std::string, Text, std::string, Text>;
  // Lines that agree in all seven parts of the key merge into one row. Empty optionals compare
  // equal, so NULLs fall into one group, as in SQL grouping.
  std::map<Key, std::pair<Num, Num>> groups;
  db.Each("SELECT JE_HEADER_ID, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, STATUS, EFFECTIVE_DATE, "
          "ACCOUNTED_DR, ACCOUNTED_CR, GL_SL_LINK_ID FROM GL_JE_LINES",
          [&](sqlite3_stmt* st) {
            if (I(st, 1) != r.sob_id || T(st, 3) != "P" || !IsNull(st, 7) || IsNull(st, 4))
              return;
            if (!dated || !passes("99999")) return;
            auto h = je.find(I(st, 0));
            auto cc = ccs.find(I(st, 2));
            if (h == je.end() || cc == ccs.end() || std::get<0>(h->second) != "A") return;
            const Text& source = std::get<2>(h->second);
            if (!source || !sources.count(*source)) return;
            std::string code, name;
            if (!account(cc->second, code, name)) return;
            const std::string day = Day(S(st, 4));
            const Num dr = N(st, 5), cr = N(st, 6);
            if (day < r.period1) {
              // One pair of sums covers every account that passes, so all 99999 rows carry the
              // same balances.
              gl_dr += Z(dr);
              gl_cr += Z(cr);
              return;
            }
            if (day > r.period2) return;
            const Text& jname = std::get<1>(h->second);
            auto& g = groups[{code, name, sources[*source], day,
                              jname ? Text(Chars(*jname, 11)) : Text(), cc->second.seg3,
                              cc->second.seg5}];
            // A sum stays NULL until its first amount that is not NULL, as with SUM in SQL: a
            // group with credits only shows NULL in DR and not 0.
            if (dr) g.first = Z(g.first) + *dr;
            if (cr) g.second = Z(g.second) + *cr;
          });
  for (const auto& [k, sums] : groups) {
    Row row;
    row.code = std::get<0>(k);
    row.codename = std::get<1>(k);
    row.sele_vendor = sele("99999");
    row.itype = "其它";
    row.no = 99999;
    row.name = "总帐";
    row.idate = std::get<3>(k);
    row.inum = " ";
    row.ino = std::get<4>(k);
    row.icode = std::get<5>(k);
    row.iproj = std::get<6>(k);
    row.idesc = "总帐应收款业务：" + std::get<2>(k).value_or("");
    row.dr = sums.first;
    row.cr = sums.second;
    row.err = " ";
    rows.push_back(row);
  }
  // The 99999 rows get numbers even when nothing came before the start, while a supplier with no
  // earlier line keeps NULL balances.
  for (Row& row : rows) {
    if (row.no == 99999) {
      row.baldr = gl_dr;
      row.balcr = gl_cr;
    } else if (auto b = before.find(row.no); b != before.end()) {
      row.baldr = b->second.first;
      row.balcr = b->second.second;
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
            const std::string code = S(st, 0);
            if (S(st, 4) != "Y" || !Parity(parity, code)) return;
            if (std::find(codes.begin(), codes.end(), code.substr(0, len)) == codes.end()) return;
            const std::string start = Day(S(st, 5)), end = Day(S(st, 6));
            // The dates are tested for equality with fixed days, not as a range. A NULL date reads
            // as an empty text, equals none of them and so keeps the value in the list.
            if (year == "2006" ? (start == "9999-01-01" || start == "2007-01-01")
                               : end == "2006-12-31")
              return;
            // The name for 2006 comes from ATTRIBUTE5, for other years from ATTRIBUTE6; if that is
            // NULL or empty, the description stands in.
            std::string name = S(st, year == "2006" ? 2 : 3);
            out.push_back({code, name.empty() ? S(st, 1) : name});
          });
  std::sort(out.begin(), out.end(),
            [](const ListItem& a, const ListItem& b) { return a.code < b.code; });
  return out;
}

std::vector<std::pair<long long, std::string>> ReferenceVendors(const std::string& path,
                                                                int sob_id,
                                                                const std::string& day) {
  Db db(path);
  // Keying chosen by number lists a supplier with several prepayments once and gives the result
  // its order.
  std::map<long long, std::string> names, chosen;
  db.Each("SELECT VENDOR_ID, VENDOR_NAME FROM PO_VENDORS",
          [&](sqlite3_stmt* st) { names[I(st, 0)] = S(st, 1); });
  db.Each("SELECT VENDOR_ID, SET_OF_BOOKS_ID, INVOICE_TYPE_LOOKUP_CODE, PAYMENT_STATUS_FLAG, "
          "INVOICE_AMOUNT, INVOICE_DATE FROM AP_INVOICES_ALL",
          [&](sqlite3_stmt* st) {
            if (I(st, 1) != sob_id || S(st, 2) != "PREPAYMENT" || S(st, 3) != "Y") return;
            if (IsNull(st, 4) || sqlite3_column_double(st, 4) == 0) return;
            // A prepayment on the day itself is kept; one without a date is left out.
            if (IsNull(st, 5) || Day(S(st, 5)) > day) return;
            if (auto n = names.find(I(st, 0)); n != names.end()) chosen[n->first] = n->second;
          });
  return {chosen.begin(), chosen.end()};
}

}  // namespace paydetail_test
