/*
 * Works out in plain loops, without SQL joins or grouping, the rows a ledger query should return,
 * so that the queries can be checked against an independent result. ReferenceRows reads the tables
 * into memory, filters the journal lines, adds empty rows for months without lines, sums the begin
 * balances, then joins the account names and sorts. Rows and their sort keys sit in two parallel
 * vectors, so the line rows must be added before any filler row. The range, parity and month tests
 * are shared by several steps, which keeps lines, balances and accounts under the same rules.
 * Nothing is kept between calls.
 */
#include "tests/acctthreecol/reference.h"
#include "tests/support/ledger_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace acct3_test {
namespace {

using Db = testsupport::LedgerDb;

// NULL becomes an empty string, so the empty() tests below cover both. The text is copied because
// SQLite's pointer does not outlive the next step of the statement.
std::string Text(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
// NULL reads as 0, so a line with only a debit has a credit of 0.
double Real(sqlite3_stmt* st, int i) { return sqlite3_column_double(st, i); }
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }

// The codes are ASCII.
std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

// seg1 is matched with the unit, seg3 holds the account code, and seg2 or seg5 gives the project
// number depending on the chart.
struct Combo {
  long long chart = 0;
  std::string seg1, seg2, seg3, seg5, summary;
};

struct Line {
  long long header = 0, num = 0, sob = 0, ccid = 0;
  std::string period, date, status, desc, attr1, attr2;
  double dr = 0, cr = 0;
};

struct Header {
  std::string actual, name;
};

struct Balance {
  long long sob = 0, ccid = 0;
  std::string actual, currency, period;
  double bdr = 0, bcr = 0;
};

// The first n characters of a UTF-8 text.
std::string CharPrefix(const std::string& s, size_t n) {
  // Steps by the length that each lead byte announces, so no character is split. "记字0301-0021" is
  // 11 characters but 15 bytes, and a limit of 11 keeps it whole.
  size_t i = 0, chars = 0;
  while (i < s.size() && chars < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++chars;
  }
  return s.substr(0, std::min(i, s.size()));
}

// Rounds at the sixth decimal, so the residue of floating-point sums counts as zero: 0.0000004 is
// zero, 0.000001 is not.
bool NonZero(double x) { return std::round(x * 1e6) != 0; }

}  // namespace

std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  Db db(path);
  std::map<long long, Combo> combos;
  db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT2, SEGMENT3, "
          "SEGMENT5, SUMMARY_FLAG FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            combos[Int(st, 0)] = {Int(st, 1), Text(st, 2), Text(st, 3), Text(st, 4),
                                  Text(st, 5), Text(st, 6)};
          });
  std::map<long long, Header> headers;
  db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG, NAME FROM GL_JE_HEADERS",
          [&](sqlite3_stmt* st) { headers[Int(st, 0)] = {Text(st, 1), Text(st, 2)}; });
  std::vector<Line> lines;
  db.Each("SELECT JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, PERIOD_NAME, "
          "EFFECTIVE_DATE, STATUS, DESCRIPTION, ATTRIBUTE1, ATTRIBUTE2, ACCOUNTED_DR, "
          "ACCOUNTED_CR FROM GL_JE_LINES",
          [&](sqlite3_stmt* st) {
            Line l;
            l.header = Int(st, 0);
            l.num = Int(st, 1);
            l.sob = Int(st, 2);
            l.ccid = Int(st, 3);
            l.period = Text(st, 4);
            l.date = Text(st, 5);
            l.status = Text(st, 6);
            l.desc = Text(st, 7);
            l.attr1 = Text(st, 8);
            l.attr2 = Text(st, 9);
            l.dr = Real(st, 10);
            l.cr = Real(st, 11);
            lines.push_back(l);
          });
  std::vector<Balance> balances;
  db.Each("SELECT SET_OF_BOOKS_ID, CODE_COMBINATION_ID, ACTUAL_FLAG, CURRENCY_CODE, "
          "PERIOD_NAME, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR FROM GL_BALANCES",
          [&](sqlite3_stmt* st) {
            balances.push_back({Int(st, 0), Int(st, 1), Text(st, 2), Text(st, 3), Text(st, 4),
                                Real(st, 5), Real(st, 6)});
          });

  const std::string& c1 = r.code1;
  const std::string& c2 = r.code2;
  // The length of the first code is the level of the ledger: with "1002", detail account
  // 10020101000000 is reported under 1002.
  const size_t len = c1.size();
  // An empty bound is NULL in the database: nothing passes the tests.
  auto in_range = [&](const std::string& v) {
    if (c1.empty() || c2.empty()) return false;
    // Each bound is compared with only as many characters as it has. For 1001 to 1002, account
    // 10020101 is cut to "1002" and passes; compared whole, it would sort after the upper bound
    // and be lost.
    return Prefix(v, c1.size()) >= c1 && Prefix(v, c2.size()) <= c2;
  };
  auto parity_ok = [&](const std::string& v) {
    // Under this rule a code needs an even length or a leading 9: "1002" and "9700102" pass, "101"
    // does not.
    return !rules.even_or_9 || v.size() % 2 == 0 || (!v.empty() && v[0] == '9');
  };
  const std::string m1 = Prefix(r.period1, 2), m2 = Prefix(r.period2, 2);
  auto in_months = [&](const std::string& p) {
    // A period reads "03-2016": month in the first two characters, year from the fourth. Months
    // have two digits, so text order is number order and 13 follows 12.
    if (p.size() < 7 || p.substr(3, 4) != r.year) return false;
    const std::string m = p.substr(0, 2);
    return m >= m1 && m <= m2;
  };

  // The journal lines of the range.
  struct LP {
    std::string code;
    const Line* line;
    const Combo* combo;
    const Header* header;
  };
  // The entries point into lines, combos and headers, so these must not change from here on.
  std::vector<LP> lp;
  for (const Line& l : lines) {
    auto c = combos.find(l.ccid);
    auto h = headers.find(l.header);
    if (c == combos.end() || h == headers.end()) continue;
    if (l.sob != r.sob_id || h->second.actual != "A" || c->second.seg1 != r.ins_code) continue;
    if (!in_months(l.period) || !in_range(c->second.seg3) || !parity_ok(c->second.seg3)) continue;
    // Without posted_only, lines of every status are kept.
    if (rules.posted_only && l.status != "P") continue;
    lp.push_back({Prefix(c->second.seg3, len), &l, &c->second, &h->second});
  }

  std::vector<Row> rows;
  // Adds a row with code and period but no date, voucher or amounts, so that a month without lines
  // still appears in the ledger.
  auto filler = [&](const std::string& code, const std::string& mn) {
    Row f;
    f.code = code;
    f.periodname = mn + "-" + r.year;
    f.ayear = r.year;
    f.amonth = mn;
    f.astatus = rules.posted_only ? "P" : "A";
    rows.push_back(f);
  };
  std::vector<std::pair<long long, long long>> keys;  // line order within equal columns
  for (const LP& x : lp) {
    Row row;
    row.code = x.code;
    row.projno = rules.jj ? x.combo->seg2 : x.combo->seg5;
    row.periodname = x.line->period;
    row.adate = x.line->date;
    row.ayear = x.line->date.substr(0, 4);
    // "2016-03-08 00:00:00" gives 2016, 03 and 08. The month is that of the date, not of the
    // period, so a line of period 13 shows its calendar month. The date needs at least eight
    // characters, or substr throws.
    row.amonth = x.line->date.substr(5, 2);
    row.aday = x.line->date.substr(8, 2);
    row.zp = x.line->attr2;
    row.vouchername = CharPrefix(x.header->name, 11);
    row.name = x.line->attr1.empty() ? " " : x.line->attr1;
    row.note = x.line->desc.empty() ? " " : x.line->desc;
    row.pdr = x.line->dr;
    row.pcr = x.line->cr;
    row.status = x.line->status == "U" ? "*" : "";
    row.astatus = rules.posted_only ? "P" : "A";
    rows.push_back(row);
  }
  for (const LP& x : lp) keys.push_back({x.line->header, x.line->num});

  // Months without lines of the accounts with lines.
  std::set<std::string> codes_with_lines;
  std::set<std::pair<std::string, std::string>> code_periods;
  for (const LP& x : lp) {
    codes_with_lines.insert(x.code);
    code_periods.insert({x.code, x.line->period});
  }
  auto month = [](int m) { return std::string(m < 10 ? "0" : "") + std::to_string(m); };
  // Fills all thirteen months whatever the range; the join below drops those outside it.
  for (const std::string& code : codes_with_lines)
    for (int m = 1; m <= 13; ++m)
      if (!code_periods.count({code, month(m) + "-" + r.year})) filler(code, month(m));

  // Detail combinations of the unit in the range, and their begin balances.
  std::map<std::string, std::vector<long long>> head;
  for (const auto& [id, c] : combos)
    if (c.chart == r.acct_id && c.seg1 == r.ins_code && c.summary == "N" && in_range(c.seg3) &&
        parity_ok(c.seg3))
      head[Prefix(c.seg3, len)].push_back(id);
  // The suffix 0 stands for the begin balance of January, 1 for that of the first period of the
  // range.
  struct Sums { double bdr0 = 0, bcr0 = 0, bdr1 = 0, bcr1 = 0; };
  std::map<std::string, Sums> sums;
  const std::string p0 = "01-" + r.year;
  for (const auto& [code, ids] : head) {
    Sums s;
    for (const Balance& b : balances) {
      if (b.sob != r.sob_id || b.actual != "A" || b.currency != "CNY") continue;
      if (std::find(ids.begin(), ids.end(), b.ccid) == ids.end()) continue;
      // Two separate tests, because a range from January matches both and must add the balance to
      // both pairs.
      if (b.period == p0) { s.bdr0 += b.bdr; s.bcr0 += b.bcr; }
      if (b.period == r.period1) { s.bdr1 += b.bdr; s.bcr1 += b.bcr; }
    }
    sums[code] = s;
  }
  // Every month of the accounts with an opening balance and no lines.
  for (const auto& [code, s] : sums) {
    // An account with neither lines nor an opening balance gets no rows at all.
    if (!NonZero(s.bdr1 - s.bcr1)) continue;
    bool active = false;
    for (const LP& x : lp)
      if (x.code == code && x.combo->chart == r.acct_id && x.combo->summary == "N") active = true;
    if (!active)
      for (int m = 1; m <= 13; ++m) filler(code, month(m));
  }
  // The fillers all stand after the lines, so padding the end with zero keys keeps both vectors in
  // step. This must follow the last filler.
  keys.resize(rows.size(), {0, 0});

  // The account part.
  struct Account { std::string code, name, type; };
  std::vector<Account> accounts;
  db.Each("SELECT FLEX_VALUE, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6, COMPILED_VALUE_ATTRIBUTES "
          "FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + std::to_string(r.coa_id),
          [&](sqlite3_stmt* st) {
            const std::string fv = Text(st, 0);
            const std::string code = Prefix(fv, rules.cut);
            // The range is tested on the full value but the length on the cut one, so only
            // accounts of the picked level pass. A 14-character pick finds none when the cut is
            // 13, and codes of unequal length find none either.
            if (!in_range(fv) || code.size() != c1.size() || code.size() != c2.size() ||
                !parity_ok(code))
              return;
            // The 2006 name comes from ATTRIBUTE5, that of other years from ATTRIBUTE6; when it is
            // empty the description is used.
            const std::string by_year = r.year == "2006" ? Text(st, 2) : Text(st, 3);
            const std::string attrs = Text(st, 4);
            // The type is the fifth character: "Y", line feed, "Y", line feed, "A" gives "A".
            // Shorter attributes give an empty type, which counts as a credit account below.
            accounts.push_back({code, by_year.empty() ? Text(st, 1) : by_year,
                                attrs.size() >= 5 ? attrs.substr(4, 1) : ""});
          });

  // Join, filter, order.
  std::vector<std::pair<Row, std::pair<long long, long long>>> joined;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (!in_months(row.periodname)) continue;
    bool found = false;
    for (const Account& a : accounts) {
      if (a.code != row.code) continue;
      found = true;
      Row j = row;
      j.has_account = true;
      j.code2 = a.code;
      j.codename = a.name;
      const bool debit = a.type == "A" || a.type == "E";
      j.accttype = debit ? "借" : "贷";
      const Sums s = sums.count(a.code) ? sums[a.code] : Sums{};
      // Begin balances are running totals, so their difference is the year's movement before the
      // range: debits of 500 at January and 800 at March give 300.
      j.bdr1 = s.bdr1 - s.bdr0;
      j.bcr1 = s.bcr1 - s.bcr0;
      j.ba0 = debit ? s.bdr0 - s.bcr0 : s.bcr0 - s.bdr0;
      j.ba1 = debit ? s.bdr1 - s.bcr1 : s.bcr1 - s.bdr1;
      joined.push_back({j, keys[i]});
    }
    // A row whose code has no account is kept without name, type or balances, as in an outer join.
    if (!found) joined.push_back({row, keys[i]});
  }
  auto key = [](const std::pair<Row, std::pair<long long, long long>>& x) {
    // The test for an empty date comes before the date itself because an empty text would
    // otherwise sort first. Within one year, "MM-YYYY" sorts by month. Header and line number
    // settle lines of the same date and voucher.
    const Row& r = x.first;
    // Filler rows (no date, no voucher) after the lines of the same account and period.
    return std::make_tuple(r.code, r.periodname, r.adate.empty(), r.adate,
                           r.vouchername.empty(), r.vouchername, x.second.first,
                           x.second.second);
  };
  // Rows with equal keys keep the order in which they were joined.
  std::stable_sort(joined.begin(), joined.end(),
                   [&](const auto& a, const auto& b) { return key(a) < key(b); });
  std::vector<Row> out;
  for (auto& j : joined) out.push_back(j.first);
  return out;
}

}  // namespace acct3_test
