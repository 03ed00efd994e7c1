/*
 * Builds the expected balance table in memory: SQL does little more than fetch rows, and the
 * grouping, roll-up and sorting are ordinary loops. Account values are used twice, as detail
 * accounts that own amounts and as dictionary entries that become report rows. Opening balances
 * and journal lines are summed by project and account, then turned into signed detail rows. Each
 * entry finally adds up the details whose code begins with its own. The steps share their maps and
 * the Rules flags, so each must follow the one that fills its input.
 */
#include "tests/trialbal/reference.h"
#include "tests/support/ledger_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace trialbal_test {
namespace {

using Db = testsupport::LedgerDb;

// NULL becomes empty text, so later tests cannot tell the two apart. The bytes are copied because
// SQLite's pointer is valid only until the statement moves on.
std::string Text(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
// SQLite reads NULL as 0.0, so a line without a debit or credit adds nothing.
double Real(sqlite3_stmt* st, int i) { return sqlite3_column_double(st, i); }
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }
bool IsNull(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }

// Characters, not bytes: the codes are ASCII, the names are not compared by length.
std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

// Compares only as many characters as each bound has. With "1001".."1002", the code 100201 is
// inside because it is cut to 1002, 1003 is outside, and the shorter 100 is outside because it
// sorts before 1001.
bool InRange(const std::string& code, const std::string& lo, const std::string& hi) {
  // An empty bound is NULL in the database: nothing is in the range.
  if (lo.empty() || hi.empty()) return false;
  return Prefix(code, lo.size()) >= lo && Prefix(code, hi.size()) <= hi;
}

// Tells codes apart by length: 1001 has four characters and passes Even, 101 has three and passes
// Odd.
bool ParityOk(Rules::Parity p, const std::string& code) {
  if (p == Rules::Even) return code.size() % 2 == 0;
  if (p == Rules::Odd) return code.size() % 2 == 1;
  return true;
}

// One row of FND_FLEX_VALUES, used for accounts and projects alike. The field hier means something
// only when has_hier is set.
struct Value {
  std::string code, desc, attr5, attr6, attrs, summary, enabled, start, end;
  long long hier = 0;
  bool has_hier = false;
};

// Raw debits and credits: b for the opening balance, p for the requested months, y for the year up
// to the last requested month. No sign is applied until signed_detail.
struct Amounts {
  double bdr = 0, bcr = 0, pdr = 0, pcr = 0, ydr = 0, ycr = 0;
};

// Any other type, including the empty one of a value with short attributes, is treated as
// credit-normal.
bool DebitNormal(const std::string& t) { return t == "A" || t == "E"; }

// Rounds to six decimals so that floating-point residue, such as 0.1 + 0.2 - 0.3, counts as zero
// while one cent does not.
bool NonZero(double x) { return std::round(x * 1e6) != 0; }

}  // namespace

std::vector<Row> ReferenceTable(const std::string& path, const Request& r, const Rules& rules) {
  Db db(path);
  // An empty level bound selects no rows. This has to come before std::stoll, which throws on
  // empty text.
  if (r.p1.empty() || r.p2.empty()) return {};
  const long long p1 = std::stoll(r.p1), p2 = std::stoll(r.p2);

  // Hierarchy texts of the account value set.
  std::map<long long, std::string> hier;
  db.Each("SELECT HIERARCHY_ID, HIERARCHY_CODE FROM FND_FLEX_HIERARCHIES WHERE FLEX_VALUE_SET_ID = " +
              std::to_string(r.coa_id),
          [&](sqlite3_stmt* st) { hier[Int(st, 0)] = Text(st, 1); });
  // Maps the hierarchy text to a number. Whatever is not in the list, or has no hierarchy, falls
  // to the last level: "五级科目" is 5 in the ordinary books, but 4 under jj, where only three texts
  // are tried.
  auto level_of = [&](const Value& v) -> long long {
    std::string code = v.has_hier && hier.count(v.hier) ? hier[v.hier] : "";
    static const char* const texts[] = {"一级科目", "二级科目", "三级科目", "四级科目", "五级科目"};
    const int max = rules.jj ? 3 : 5;
    for (int i = 0; i < max; ++i)
      if (code == texts[i]) return i + 1;
    return rules.jj ? 4 : 6;
  };

  // The rows come back in no promised order, as the statement has no ORDER BY; code that depends
  // on order must sort them first.
  auto read_values = [&](int set_id) {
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
              // NULL has to be told from a real 0, as Int returns 0 for both. The type is asked
              // before the value is read because SQLite does not define it after a conversion.
              v.has_hier = !IsNull(st, 9);
              v.hier = Int(st, 9);
              out.push_back(v);
            });
    return out;
  };
  const std::vector<Value> accounts = read_values(r.coa_id);

  // The type is the fifth character of the compiled attributes; "wxyzA" gives "A", and shorter
  // text gives an empty type.
  auto acct_type = [](const Value& v) { return v.attrs.size() >= 5 ? v.attrs.substr(4, 1) : ""; };
  // For 2006, values that start on 2007-01-01 or 9999-01-01 are left out; for other years, those
  // that ended on 2006-12-31. Cutting to ten characters ignores a time part, and empty dates pass.
  auto chart_year_ok = [&](const Value& v) {
    const std::string s = Prefix(v.start, 10), e = Prefix(v.end, 10);
    if (r.year == "2006") return s != "9999-01-01" && s != "2007-01-01";
    return e != "2006-12-31";
  };
  // An account may have one name for 2006 and another for other years; the description stands in
  // when that name is empty.
  auto name_of = [&](const Value& v) {
    const std::string sy = r.year == "2006" ? v.attr5 : v.attr6;
    return sy.empty() ? v.desc : sy;
  };

  // Detail accounts.
  std::map<std::string, std::string> detail_type;  // code -> type
  for (const Value& v : accounts) {
    if (v.summary != "N" || !ParityOk(rules.parity, v.code)) continue;
    if (rules.enabled_only && v.enabled != "Y") continue;
    // This changes totals, not just rows. With "1001".."100205", entry 1002 is in range, but
    // detail 100206 is not: per project it is left out of 1002's sum, per account it is counted.
    if (rules.per_project && !InRange(v.code, r.code1, r.code2)) continue;
    detail_type[v.code] = acct_type(v);
  }

  // Code combinations of the chart and unit.
  struct Comb { std::string seg3, proj; };
  std::map<long long, Comb> combs;
  db.Each("SELECT CODE_COMBINATION_ID, SEGMENT3, SEGMENT5, SEGMENT2 FROM GL_CODE_COMBINATIONS "
          "WHERE CHART_OF_ACCOUNTS_ID = " + std::to_string(r.acct_id) +
              " AND SUMMARY_FLAG = 'N' AND SEGMENT1 = '" + r.ins_code + "'",
          [&](sqlite3_stmt* st) {
            combs[Int(st, 0)] = {Text(st, 1), rules.jj ? Text(st, 3) : Text(st, 2)};
          });
  // Journal lines also count summary combinations? No: lines of any combination of the
  // chart and unit count (the activity test has no summary condition).
  std::map<long long, Comb> line_combs;
  db.Each("SELECT CODE_COMBINATION_ID, SEGMENT3, SEGMENT5, SEGMENT2 FROM GL_CODE_COMBINATIONS "
          "WHERE CHART_OF_ACCOUNTS_ID = " + std::to_string(r.acct_id) +
              " AND SEGMENT1 = '" + r.ins_code + "'",
          [&](sqlite3_stmt* st) {
            line_combs[Int(st, 0)] = {Text(st, 1), rules.jj ? Text(st, 3) : Text(st, 2)};
          });

  // Amounts keyed by (project, account code); the project is empty per account.
  std::map<std::pair<std::string, std::string>, Amounts> amounts;
  const size_t cut = static_cast<size_t>(rules.cut);
  // Only the first period's opening balance is read; adding those of later periods would count the
  // same money again.
  db.Each("SELECT CODE_COMBINATION_ID, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR FROM GL_BALANCES "
          "WHERE SET_OF_BOOKS_ID = " + std::to_string(r.sob_id) +
              " AND ACTUAL_FLAG = 'A' AND CURRENCY_CODE = 'CNY' AND PERIOD_NAME = '" +
              r.period1 + "'",
          [&](sqlite3_stmt* st) {
            auto it = combs.find(Int(st, 0));
            if (it == combs.end()) return;
            // Keyed by the whole account value, like the lines: a detail account longer
            // than the cut keeps its opening balance.
            Amounts& a = amounts[{rules.per_project ? it->second.proj : "", it->second.seg3}];
            a.bdr += Real(st, 1);
            a.bcr += Real(st, 2);
          });
  const std::string m1 = Prefix(r.period1, 2), m2 = Prefix(r.period2, 2);
  db.Each("SELECT L.CODE_COMBINATION_ID, L.PERIOD_NAME, L.STATUS, L.ACCOUNTED_DR, L.ACCOUNTED_CR "
          "FROM GL_JE_LINES L JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID "
          "WHERE L.SET_OF_BOOKS_ID = " + std::to_string(r.sob_id) + " AND H.ACTUAL_FLAG = 'A'",
          [&](sqlite3_stmt* st) {
            const std::string period = Text(st, 1);
            // Periods look like "03-2016", so the year starts at position 3. The length test comes
            // first because substr throws when the start lies past the end.
            if (period.size() < 7 || period.substr(3, 4) != r.year) return;
            if (rules.posted_only && Text(st, 2) != "P") return;
            const std::string month = period.substr(0, 2);
            // Months compare as text. For 03 to 05, a line of 02 goes into the year totals only,
            // one of 04 into both totals, and one of 06 into neither.
            if (month > m2) return;
            auto it = line_combs.find(Int(st, 0));
            if (it == line_combs.end()) return;
            Amounts& a = amounts[{rules.per_project ? it->second.proj : "", it->second.seg3}];
            a.ydr += Real(st, 3);
            a.ycr += Real(st, 4);
            if (month >= m1) {
              a.pdr += Real(st, 3);
              a.pcr += Real(st, 4);
            }
          });

  // Detail rows with signed amounts.
  struct Detail { std::string proj, code; double bal1, sdr, scr, sdr1, scr1, bal; };
  std::vector<Detail> details;
  std::vector<Value> projects;
  std::map<std::string, bool> detail_projects;
  if (rules.per_project) {
    projects = read_values(r.proj_id);
    // Only non-summary projects own amounts, but the full list is kept because summary projects
    // can be report rows too.
    for (const Value& v : projects)
      if (v.summary == "N" && InRange(v.code, r.proj1, r.proj2)) detail_projects[v.code] = true;
  }
  auto signed_detail = [&](const std::string& proj, const std::string& code,
                           const std::string& type, const Amounts& a) {
    Detail d{proj, code, 0, a.pdr, a.pcr, a.ydr, a.ycr, 0};
    // With opening 100 debit and 30 credit, then 20 debit and 5 credit, type A gives 70 and a
    // closing 85; a credit type gives -70 and -85.
    d.bal1 = DebitNormal(type) ? a.bdr - a.bcr : a.bcr - a.bdr;
    d.bal = d.bal1 + (DebitNormal(type) ? a.pdr - a.pcr : a.pcr - a.pdr);
    return d;
  };
  auto nonzero = [](const Detail& d) {
    return NonZero(d.bal1) || NonZero(d.sdr) || NonZero(d.scr) || NonZero(d.sdr1) ||
           NonZero(d.scr1) || NonZero(d.bal);
  };
  if (!rules.per_project) {
    for (const auto& [code, type] : detail_type) {
      auto it = amounts.find({"", code});
      // An account without amounts still becomes an all-zero detail, so its entries appear unless
      // zero_filter drops it.
      Detail d = signed_detail("", code, type, it == amounts.end() ? Amounts{} : it->second);
      if (rules.zero_filter && !nonzero(d)) continue;
      details.push_back(d);
    }
  } else {
    // Here the amounts drive the loop, so a project and account pair without any never appears,
    // and all-zero pairs are dropped whatever zero_filter says.
    for (const auto& [key, a] : amounts) {
      if (!detail_projects.count(key.first)) continue;
      auto t = detail_type.find(key.second);
      if (t == detail_type.end()) continue;
      Detail d = signed_detail(key.first, key.second, t->second, a);
      if (!nonzero(d)) continue;
      details.push_back(d);
    }
  }

  // Dictionary entries: one per cut code, taken from the first value in code order that
  // passes the filters (values that coincide once cut are one account of the report).
  std::vector<Value> sorted = accounts;
  // The first value wins when cut codes coincide, so the order must be settled before the loop.
  std::sort(sorted.begin(), sorted.end(),
            [](const Value& a, const Value& b) { return a.code < b.code; });
  std::vector<Row> entries;
  std::set<std::string> entry_codes;
  for (const Value& v : sorted) {
    if (!ParityOk(rules.parity, v.code) || !chart_year_ok(v)) continue;
    if (rules.enabled_only && v.enabled != "Y") continue;
    Row e;
    e.code = Prefix(v.code, cut);
    e.name = name_of(v);
    e.acct_type = acct_type(v);
    e.has_child = v.summary;
    e.level = level_of(v);
    // Placed after the filters so that a rejected value does not use up the code. With a cut of
    // 14, two 16-character values sharing their first 14 become one entry with the first one's
    // name, type and level.
    if (!entry_codes.insert(e.code).second) continue;
    if (!InRange(e.code, r.code1, r.code2)) continue;
    entries.push_back(e);
  }

  std::vector<Row> out;
  // The entry is taken by value because the sums build up inside it; the caller's copy keeps its
  // zeros for the next project.
  auto roll_up = [&](Row e, const std::string& proj_prefix) {
    bool any = false;
    for (const Detail& d : details) {
      if (d.code.size() < e.code.size() || d.code.compare(0, e.code.size(), e.code) != 0)
        continue;
      // A shorter project code collects the longer ones: 110101 takes the details of 11010101 and
      // 11010102.
      if (rules.per_project && Prefix(d.proj, proj_prefix.size()) != proj_prefix) continue;
      any = true;
      e.ba1 += d.bal1;
      e.sdr += d.sdr;
      e.scr += d.scr;
      e.sdr1 += d.sdr1;
      e.scr1 += d.scr1;
      e.bal += d.bal;
    }
    if (!any) return;
    if (rules.per_project) {
      Detail sums{"", "", e.ba1, e.sdr, e.scr, e.sdr1, e.scr1, e.bal};
      // Details that are not zero themselves can cancel out, such as 5 and -5; per project, such a
      // row is dropped when all six sums are zero.
      if (!nonzero(sums)) return;
    }
    // The level decides only whether the row is shown. Sums come from details, not from other
    // entries, so hiding a level changes no total.
    if (e.level < p1 || e.level > p2) return;
    out.push_back(e);
  };
  if (!rules.per_project) {
    for (const Row& e : entries) roll_up(e, "");
  } else {
    for (const Value& p : projects) {
      if (r.proj1.empty() || r.proj2.empty()) continue;
      // The equal length makes the plain text comparison follow the codes' order, and keeps
      // projects of one depth in the list.
      if (p.code.size() != r.proj1.size() || p.code < r.proj1 || p.code > r.proj2) continue;
      for (Row e : entries) {
        e.proj_code = p.code;
        e.proj_name = p.desc;
        roll_up(e, p.code);
      }
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
    if (a.proj_code != b.proj_code) return a.proj_code < b.proj_code;
    return a.code < b.code;
  });
  return out;
}

}  // namespace trialbal_test
