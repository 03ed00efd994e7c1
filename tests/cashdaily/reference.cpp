/*
 * Works out the expected day list and report rows from the raw ledger tables, doing the joins,
 * filters and sums in C++ and leaving SQLite to read whole tables. Rows travel as text from a
 * cached read into combinations keyed by id and into journal lines of actual amounts, and both
 * reference functions pick from these with the same cash account test. The report adds opening
 * balances and lines per whole account first, gives them a sign by account type, and only then
 * gathers them under the cut codes. The cache of tables is the one state kept between calls.
 */
#include "tests/cashdaily/reference.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <stdexcept>
#include <utility>

namespace cd_test {
namespace {

// A raw table read whole: every value as text ('' for NULL).
struct Cell {
  std::string text;
  bool null = true;
  // NULL amounts add nothing to a sum; a text that is no number makes std::stod throw.
  double Num() const { return null ? 0 : std::stod(text); }
};
using Table = std::vector<std::vector<Cell>>;

Table ReadUncached(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, so it has to be closed before the
    // throw.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path);
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    // Copied before the close, because the message belongs to the connection.
    std::string msg = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(msg);
  }
  Table out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<Cell> row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      Cell c;
      // The type is asked before the text, since sqlite3_column_text may convert the value and the
      // type is undefined after that. The text itself lives only until the next step, hence the
      // copy.
      if (sqlite3_column_type(st, i) != SQLITE_NULL) {
        c.null = false;
        c.text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      }
      row.push_back(c);
    }
    out.push_back(std::move(row));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// The tables are read once per ledger file (as it stands on disk) and statement.
const Table& Read(const std::string& path, const std::string& sql) {
  // Map entries do not move, so a returned reference stays valid while later calls add tables.
  static std::map<std::tuple<std::string, std::string, long long, long long, long long>,
                  Table>
      cache;
  struct stat st {};
  ::stat(path.c_str(), &st);
  // A ledger file written anew gets another time or size and so is read again. For a missing file
  // the zeroed stat values go into the key, and the open in ReadUncached then throws before
  // anything is cached.
  const auto key = std::make_tuple(path, sql, static_cast<long long>(st.st_mtim.tv_sec),
                                   static_cast<long long>(st.st_mtim.tv_nsec),
                                   static_cast<long long>(st.st_size));
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, ReadUncached(path, sql)).first;
  return it->second;
}

// An empty prefix matches nothing, so a request without a cash code selects no account instead of
// all of them.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return !prefix.empty() && s.compare(0, prefix.size(), prefix) == 0;
}

struct Comb {
  int chart = 0;
  std::string unit, seg3, summary;
};

std::map<int, Comb> Combs(const std::string& path) {
  std::map<int, Comb> out;
  for (const auto& c : Read(path,
                            "SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1,"
                            " SEGMENT3, SUMMARY_FLAG FROM GL_CODE_COMBINATIONS"))
    out[std::stoi(c[0].text)] = {c[1].null ? 0 : std::stoi(c[1].text), c[2].text, c[3].text,
                                 c[4].text};
  return out;
}

// The unit's detail combination on a cash account.
bool IsCashComb(const Comb& c, const Request& r) {
  // Summary combinations stay out of the sums. With cash code "10101" the account "1010102" passes
  // and "1010201" does not.
  return c.chart == r.acct_id && c.unit == r.ins_code && c.summary == "N" &&
         StartsWith(c.seg3, r.cash_code);
}

struct Line {
  int header, sob, ccid;
  std::string period, date, status;
  double dr, cr;
};

std::vector<Line> Lines(const std::string& path) {
  std::map<int, std::string> actual;
  for (const auto& h : Read(path, "SELECT JE_HEADER_ID, ACTUAL_FLAG FROM GL_JE_HEADERS"))
    actual[std::stoi(h[0].text)] = h[1].text;
  std::vector<Line> out;
  for (const auto& l : Read(path,
                            "SELECT JE_HEADER_ID, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,"
                            " PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR"
                            " FROM GL_JE_LINES")) {
    const int h = std::stoi(l[0].text);
    // A line whose header is missing finds an empty flag here and is dropped too.
    if (actual[h] != "A") continue;  // actual amounts only
    // Cut to "YYYY-MM-DD", so that comparing dates as text puts them in calendar order.
    out.push_back({h, std::stoi(l[1].text), std::stoi(l[2].text), l[3].text,
                   l[4].text.substr(0, 10), l[5].text, l[6].Num(), l[7].Num()});
  }
  return out;
}

}  // namespace

// The status of a line is not looked at: a day with only unposted entries is listed as well. The
// set removes repeated days and sorts them.
std::vector<std::string> ReferenceDates(const std::string& path, const Request& r) {
  const std::map<int, Comb> combs = Combs(path);
  std::set<std::string> days;
  for (const Line& l : Lines(path)) {
    auto c = combs.find(l.ccid);
    if (c == combs.end() || !IsCashComb(c->second, r)) continue;
    if (l.sob != r.sob_id || l.period != r.period) continue;
    days.insert(l.date);
  }
  return {days.begin(), days.end()};
}

std::vector<Row> ReferenceBooks(const std::string& path, const Request& r, const Rules& rules) {
  const std::map<int, Comb> combs = Combs(path);

  // Sums per whole account value (SEGMENT3).
  struct Sums {
    // The suffix 0 is the year's opening balance, 1 the lines of the year before the chosen day,
    // and pdr and pcr are the day itself.
    double bdr0 = 0, bcr0 = 0, bdr1 = 0, bcr1 = 0, pdr = 0, pcr = 0;
  };
  std::map<std::string, Sums> by_seg;
  for (const auto& b : Read(path,
                            "SELECT SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE,"
                            " PERIOD_NAME, ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR"
                            " FROM GL_BALANCES")) {
    auto c = combs.find(std::stoi(b[1].text));
    if (c == combs.end() || !IsCashComb(c->second, r)) continue;
    // Only the opening of the first period is taken, "01-2015" for 2015; what happened later in
    // the year comes from the lines, so another period's balance would count it twice.
    if (std::stoi(b[0].text) != r.sob_id || b[2].text != "CNY" || b[4].text != "A" ||
        b[3].text != "01-" + r.year)
      continue;
    Sums& s = by_seg[c->second.seg3];
    s.bdr0 += b[5].Num();
    s.bcr0 += b[6].Num();
  }
  for (const Line& l : Lines(path)) {
    auto c = combs.find(l.ccid);
    if (c == combs.end() || !IsCashComb(c->second, r)) continue;
    // The year is cut out of "MM-YYYY", so "13-2015" belongs to 2015 and its lines are placed by
    // their date like the others.
    if (l.sob != r.sob_id || l.period.substr(3, 4) != r.year) continue;
    if (rules.posted_only && l.status != "P") continue;
    Sums& s = by_seg[c->second.seg3];
    if (l.date < r.date) {
      s.bdr1 += l.dr;
      s.bcr1 += l.cr;
    } else if (l.date == r.date) {
      s.pdr += l.dr;
      s.pcr += l.cr;
    }
  }

  struct Detail {
    std::string code;
    double ba0, pdr, pcr, bal;
  };
  std::vector<Detail> details;
  // The accounts listed, by cut code: values that coincide once cut are one account,
  // named by the first of them in code order.
  std::map<std::string, std::string> accounts;
  for (const auto& v : Read(path,
                            "SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ATTRIBUTE5,"
                            " ATTRIBUTE6, COMPILED_VALUE_ATTRIBUTES, ENABLED_FLAG, SUMMARY_FLAG,"
                            " START_DATE_ACTIVE, END_DATE_ACTIVE FROM FND_FLEX_VALUES"
                            " ORDER BY FLEX_VALUE")) {
    if (std::stoi(v[0].text) != r.coa_id || v[6].text != "Y" || v[7].text != "N") continue;
    const std::string& code = v[1].text;
    if (StartsWith(code, r.cash_code)) {
      // The fifth character is the account type. Anything but A or E, a text that is too short
      // included, counts as a credit account.
      const std::string type = v[5].text.size() >= 5 ? v[5].text.substr(4, 1) : "";
      const bool debit = type == "A" || type == "E";
      const Sums s = by_seg.count(code) ? by_seg[code] : Sums{};
      // For a debit account with an opening of 100, earlier debits of 30 and credits of 10, ba0 is
      // 120; a credit of 5 on the day makes bal 115. A credit account with the same figures gives
      // -120 and -115.
      const double ba0 = debit ? (s.bdr0 - s.bcr0) + (s.bdr1 - s.bcr1)
                               : (s.bcr0 - s.bdr0) + (s.bcr1 - s.bdr1);
      const double bal = ba0 + (debit ? s.pdr - s.pcr : s.pcr - s.pdr);
      // Kept before the chart-year filter below, so a value not listed in that year still adds to
      // a listed account whose code it begins with.
      details.push_back({code, ba0, s.pdr, s.pcr, bal});
    }
    // The accounts listed: the chart-year filter, the code cut.
    const std::string start = v[8].text.substr(0, 10), end = v[9].text.substr(0, 10);
    const bool in_year = r.year == "2006" ? start != "2007-01-01" && start != "9999-01-01"
                                          : end != "2006-12-31";
    const std::string cut = code.substr(0, rules.cut);
    if (!in_year || !StartsWith(cut, r.cash_code)) continue;
    const std::string& sy = r.year == "2006" ? v[3].text : v[4].text;
    accounts.emplace(cut, sy.empty() ? v[2].text : sy);
  }

  std::vector<Row> out;
  for (const auto& [code, name] : accounts) {
    Row row;
    row.adate = r.date;
    row.code = code;
    row.codename = name;
    row.astatus = rules.posted_only ? "P" : "A";
    // Matching by prefix brings the longer codes back under their cut code. An account without any
    // movement still gives a row of zeros.
    for (const Detail& d : details)
      if (d.code.compare(0, code.size(), code) == 0) {
        row.ba0 += d.ba0;
        row.pdr += d.pdr;
        row.pcr += d.pcr;
        row.bal += d.bal;
      }
    out.push_back(row);
  }
  return out;  // in code order
}

}  // namespace cd_test
