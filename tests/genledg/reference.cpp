/*
 * Computes the expected account list, opening balances and period activity, with the joins,
 * filters and sums done in C++ instead of SQL. The readers load tables into vectors and maps,
 * small predicates apply the edition's rules and the requested range, and amounts are grouped by a
 * leading part of the account segment. The three public functions each open the database
 * themselves and share no state, so they can be called in any order. Rows come back sorted by
 * code, and activity rows by period within a code.
 */
#include "tests/genledg/reference.h"
#include "tests/support/ledger_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace genledg_test {
namespace {

using Db = testsupport::LedgerDb;

// Copies the text at once, because SQLite's pointer does not outlive the current row. NULL becomes
// an empty string, so callers cannot tell the two apart.
std::string Text(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
// SQLite reads NULL as 0.0 here, so a missing debit or credit adds nothing to a sum.
double Real(sqlite3_stmt* st, int i) { return sqlite3_column_double(st, i); }
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }
bool IsNull(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }

std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

// Both bounds are inclusive and each is compared as text over its own length. With 101 to 102,
// detail code 10201 is cut to 102 and passes. A code shorter than the lower bound, such as 10
// against 101, sorts before it and fails.
bool InRange(const std::string& code, const std::string& lo, const std::string& hi) {
  if (lo.empty() || hi.empty()) return false;  // an empty bound is NULL: nothing passes
  return Prefix(code, lo.size()) >= lo && Prefix(code, hi.size()) <= hi;
}

// The length of the segment decides: under Odd, 10601 with five characters counts and 1060 with
// four does not.
bool DetailOk(Rules::Detail d, const std::string& seg3) {
  if (d == Rules::Len14) return seg3.size() == 14;
  if (d == Rules::Odd) return seg3.size() % 2 == 1;
  return true;
}

// has_hier is kept beside hier because a NULL level also reads as 0.
struct Value {
  std::string code, desc, attr5, attr6, attrs, summary, enabled, start, end;
  long long hier = 0;
  bool has_hier = false;
};

std::vector<Value> ReadValues(Db& db, int set_id) {
  std::vector<Value> out;
  db.Each("SELECT FLEX_VALUE, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6, COMPILED_VALUE_ATTRIBUTES, "
          "SUMMARY_FLAG, ENABLED_FLAG, START_DATE_ACTIVE, END_DATE_ACTIVE, "
          "STRUCTURED_HIERARCHY_LEVEL FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " +
              std::to_string(set_id),
          [&](sqlite3_stmt* st) {
            Value v;
            v.code = Text(st, 0);
            v.desc = Text(st, 1);
            v.attr5 = Text(st, 2);
            v.attr6 = Text(st, 3);
            v.attrs = Text(st, 4);
            v.summary = Text(st, 5);
            v.enabled = Text(st, 6);
            v.start = Text(st, 7);
            v.end = Text(st, 8);
            v.has_hier = !IsNull(st, 9);
            v.hier = Int(st, 9);
            out.push_back(v);
          });
  return out;
}

// Only exact dates exclude a value; this is not a range test. Cutting to ten characters drops a
// time part, and an empty date passes in either branch.
bool ChartYearOk(const Value& v, const std::string& year) {
  const std::string s = Prefix(v.start, 10), e = Prefix(v.end, 10);
  if (year == "2006") return s != "9999-01-01" && s != "2007-01-01";
  return e != "2006-12-31";
}

std::string NameOf(const Value& v, const std::string& year) {
  const std::string sy = year == "2006" ? v.attr5 : v.attr6;
  return sy.empty() ? v.desc : sy;
}

// The type is the fifth character, so YYYYA gives A. A shorter string gives an empty type, which
// ReferenceBalances treats as credit.
std::string TypeOf(const Value& v) { return v.attrs.size() >= 5 ? v.attrs.substr(4, 1) : ""; }

// The enabled level-1 values of the year, by code.
std::vector<Value> Level1(const std::vector<Value>& values, const Request& r, const Rules& rules) {
  // The length must match exactly: with level1_len 3, 101 is taken and 10101 is not.
  std::vector<Value> out;
  for (const Value& v : values)
    if (v.enabled == "Y" && static_cast<int>(v.code.size()) == rules.level1_len &&
        ChartYearOk(v, r.year))
      out.push_back(v);
  std::sort(out.begin(), out.end(), [](const Value& a, const Value& b) { return a.code < b.code; });
  return out;
}

struct Comb {
  std::string seg1, seg3, summary;
  long long chart = 0;
};

// Loads the combinations of every chart, so callers must test chart, first segment and summary
// flag themselves.
std::map<long long, Comb> ReadCombs(Db& db) {
  std::map<long long, Comb> out;
  db.Each("SELECT CODE_COMBINATION_ID, SEGMENT1, SEGMENT3, SUMMARY_FLAG, CHART_OF_ACCOUNTS_ID "
          "FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            out[Int(st, 0)] = {Text(st, 1), Text(st, 2), Text(st, 3), Int(st, 4)};
          });
  return out;
}

// Debits and credits of the CNY year-opening balances of the set of books, per
// combination.
std::map<long long, std::pair<double, double>> ReadOpenings(Db& db, const Request& r) {
  std::map<long long, std::pair<double, double>> out;
  db.Each("SELECT CODE_COMBINATION_ID, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR, CURRENCY_CODE, "
          "ACTUAL_FLAG, PERIOD_NAME FROM GL_BALANCES WHERE SET_OF_BOOKS_ID = " +
              std::to_string(r.sob_id),
          [&](sqlite3_stmt* st) {
            // The opening comes from period 01 of the requested year, whatever the last period is.
            // Leaving before the map is touched means that a combination has an entry only if a
            // row matched.
            if (Text(st, 3) != "CNY" || Text(st, 4) != "A" || Text(st, 5) != "01-" + r.year) return;
            auto& a = out[Int(st, 0)];
            a.first += Real(st, 1);
            a.second += Real(st, 2);
          });
  return out;
}

}  // namespace

std::vector<CodeRow> ReferenceCodes(const std::string& path, const Request& r, const Rules& rules) {
  Db db(path);
  std::map<long long, std::string> hier;
  db.Each("SELECT HIERARCHY_ID, HIERARCHY_CODE FROM FND_FLEX_HIERARCHIES WHERE FLEX_VALUE_SET_ID = " +
              std::to_string(r.coa_id),
          [&](sqlite3_stmt* st) { hier[Int(st, 0)] = Text(st, 1); });
  std::vector<CodeRow> out;
  for (const Value& v : Level1(ReadValues(db, r.coa_id), r, rules)) {
    CodeRow row{v.code, NameOf(v, r.year), TypeOf(v), v.summary, 0};
    static const char* const texts[] = {"一级科目", "二级科目", "三级科目", "四级科目", "五级科目"};
    // The level stays 0 when the value has no hierarchy id, the id is not in this value set, or
    // its text is not one of the five.
    if (v.has_hier && hier.count(v.hier))
      for (int i = 0; i < 5; ++i)
        if (hier[v.hier] == texts[i]) row.level = i + 1;
    out.push_back(row);
  }
  return out;
}

std::vector<BalanceRow> ReferenceBalances(const std::string& path, const Request& r,
                                          const Rules& rules) {
  Db db(path);
  const auto combs = ReadCombs(db);
  const auto openings = ReadOpenings(db, r);
  std::map<std::string, std::pair<double, double>> by_code;
  for (const auto& [ccid, amounts] : openings) {
    auto it = combs.find(ccid);
    if (it == combs.end()) continue;
    const Comb& c = it->second;
    // ReferenceBooks applies the same conditions. Change them together, or openings and activity
    // will cover different detail accounts.
    if (c.chart != r.acct_id || c.seg1 != r.ins_code || c.summary != "N") continue;
    if (!DetailOk(rules.detail, c.seg3)) continue;
    // Details roll up into their level-1 code: in the fixture 10601 with 7 and 1060 with 3 make 10
    // for 106, or just 7 under the Odd rule.
    auto& a = by_code[Prefix(c.seg3, rules.level1_len)];
    a.first += amounts.first;
    a.second += amounts.second;
  }
  std::vector<BalanceRow> out;
  // The level-1 values drive the rows, not the balances, so an account without an opening still
  // gets a row with 0.
  for (const Value& v : Level1(ReadValues(db, r.coa_id), r, rules)) {
    if (!InRange(v.code, r.code1, r.code2)) continue;
    const std::string t = TypeOf(v);
    const bool debit = t == "A" || t == "E";
    BalanceRow row{v.code, NameOf(v, r.year), debit ? "借" : "贷", 0, r.unposted ? "A" : "P"};
    // The balance is positive on the account's normal side: a credit account with debit 0 and
    // credit 80 gets 80.
    if (auto it = by_code.find(v.code); it != by_code.end())
      row.ba0 = debit ? it->second.first - it->second.second : it->second.second - it->second.first;
    out.push_back(row);
  }
  return out;
}

std::vector<BooksRow> ReferenceBooks(const std::string& path, const Request& r, const Rules& rules) {
  Db db(path);
  const auto combs = ReadCombs(db);
  // Months are two digits with a leading zero, so comparing them as text gives calendar order.
  const std::string m2 = r.period_name.substr(0, 2);
  std::vector<std::string> grid;
  for (int m = 1; m <= 13; ++m) {
    const std::string mn = (m < 10 ? "0" : "") + std::to_string(m);
    if (mn <= m2) grid.push_back(mn + "-" + r.year);
  }

  std::map<long long, std::string> actual;  // header id -> ACTUAL_FLAG
  db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG FROM GL_JE_HEADERS",
          [&](sqlite3_stmt* st) { actual[Int(st, 0)] = Text(st, 1); });

  // Counted lines: those on the detail combinations whose balances the opening counts
  // (disabled values too); sums per (level-1 code, period), and the codes of the
  // range's typed length that have one.
  std::map<std::pair<std::string, std::string>, std::pair<double, double>> sums;
  // The two sets cut codes to different lengths. If the start code is typed as 2, a line on 20101
  // puts 201 into with_lines and 2 into active.
  std::set<std::string> with_lines, active;
  db.Each("SELECT CODE_COMBINATION_ID, JE_HEADER_ID, PERIOD_NAME, STATUS, ACCOUNTED_DR, "
          "ACCOUNTED_CR FROM GL_JE_LINES WHERE SET_OF_BOOKS_ID = " + std::to_string(r.sob_id),
          [&](sqlite3_stmt* st) {
            auto it = combs.find(Int(st, 0));
            if (it == combs.end()) return;
            const Comb& c = it->second;
            const std::string period = Text(st, 2);
            if (c.chart != r.acct_id || c.seg1 != r.ins_code || c.summary != "N") return;
            // A line whose header is unknown finds an empty flag here and is dropped.
            if (actual[Int(st, 1)] != "A") return;
            if (!r.unposted && Text(st, 3) != "P") return;
            // The length test must come first, since substr throws when the start lies beyond the
            // end of the string.
            if (period.size() < 7 || period.substr(3, 4) != r.year || period.substr(0, 2) > m2) return;
            if (!DetailOk(rules.detail, c.seg3)) return;
            if (!InRange(c.seg3, r.code1, r.code2)) return;
            auto& s = sums[{Prefix(c.seg3, rules.level1_len), period}];
            s.first += Real(st, 4);
            s.second += Real(st, 5);
            // Reached only after every filter, so even a line with zero amounts gives its account
            // rows.
            with_lines.insert(Prefix(c.seg3, rules.level1_len));
            active.insert(Prefix(c.seg3, r.code1.size()));
          });

  std::vector<BooksRow> out;
  for (const std::string& code : with_lines)
    for (const std::string& p : grid) {
      // Starts at zero, so months without lines still appear: an account with lines only in March
      // also gets January and February.
      BooksRow row{code, p, 0, 0};
      if (auto it = sums.find({code, p}); it != sums.end()) {
        row.pdr = it->second.first;
        row.pcr = it->second.second;
      }
      out.push_back(row);
    }

  // Codes with a CNY year-opening balance and no counted line.
  const auto openings = ReadOpenings(db, r);
  std::map<std::string, double> net;
  for (const auto& [ccid, c] : combs) {
    if (c.chart != r.acct_id || c.seg1 != r.ins_code || c.summary != "N") continue;
    if (!DetailOk(rules.detail, c.seg3) || !InRange(c.seg3, r.code1, r.code2)) continue;
    // Grouped by the typed length: for start code 2, 20101 and 20201 share one entry, and an
    // opening credit of 80 makes it -80.
    double& n = net[Prefix(c.seg3, r.code1.size())];
    if (auto it = openings.find(ccid); it != openings.end()) n += it->second.first - it->second.second;
  }
  for (const auto& [code, n] : net) {
    // Rounding to a millionth keeps floating-point residue from counting as a balance. Codes in
    // active are skipped because they have counted lines.
    if (std::round(n * 1e6) == 0 || active.count(code)) continue;
    for (const std::string& p : grid) out.push_back({code, p, 0, 0});
  }
  std::stable_sort(out.begin(), out.end(), [](const BooksRow& a, const BooksRow& b) {
    return a.code != b.code ? a.code < b.code : a.period < b.period;
  });
  return out;
}

}  // namespace genledg_test
