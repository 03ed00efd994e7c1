/*
 * Rebuilds in memory the header and line rows expected for one ledger request. Load reads a SQLite
 * ledger into Raw and keeps it in a function-level static; a Model then derives opening sums,
 * accounts in use and the column layout from it. ReferenceHeader turns that layout into one row
 * per head and column page, and ReferenceLines places journal lines in the same layout. Model
 * holds references to the Raw, the request and the rules, so it must be finished with before a
 * Load with another key replaces the cached rows.
 */
#include "tests/acctmulticol/reference.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

#include "tests/acctmulticol/ledger_db.h"

namespace amc_test {
namespace {

using Db = multicol_test::LedgerDb;
std::string Text(sqlite3_stmt* st, int i) { return multicol_test::ColumnText(st, i); }
bool Null(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }
// SQLite gives 0.0 for a NULL column here, so an absent debit or credit adds nothing to a sum.
double Real(sqlite3_stmt* st, int i) { return sqlite3_column_double(st, i); }
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }

std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }
// Rounds at six decimals so that the residue of adding doubles does not make an account count as
// open: 0.0000004 scales to 0.4 and is zero, 0.000001 scales to 1 and is not.
bool NonZero(double x) { return std::round(x * 1e6) != 0; }

// Raw fills this by position from a braced list, so the field order must match the order of the
// selected columns. The same holds for Value and Header.
struct Combo {
  long long chart = 0;
  std::string seg1, seg2, seg3, seg5, summary;
};
struct Value {
  std::string enabled, summary, desc, attr5, attr6, cva, start, end;
};
struct Line {
  long long header = 0, num = 0, sob = 0, ccid = 0;
  std::string period, date, status, desc, attr1;
  bool dr_null = true, cr_null = true;
  double dr = 0, cr = 0;
};
struct Header {
  std::string actual, name;
};
struct Balance {
  long long sob = 0, ccid = 0;
  std::string actual, currency, period;
  double bdr = 0, bcr = 0;
  bool bdr_null = true, bcr_null = true;
};

// The raw rows of one ledger file.
struct Raw {
  std::map<long long, Combo> combos;
  std::map<std::string, Value> values;  // of the account value set
  std::map<long long, Header> headers;
  std::vector<Line> lines;
  std::vector<Balance> balances;

  Raw(const std::string& path, int coa_id) {
    Db db(path);
    db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT2, SEGMENT3, "
            "SEGMENT5, SUMMARY_FLAG FROM GL_CODE_COMBINATIONS",
            [&](sqlite3_stmt* s) {
              combos[Int(s, 0)] = {Int(s, 1), Text(s, 2), Text(s, 3), Text(s, 4), Text(s, 5),
                                   Text(s, 6)};
            });
    // Only one value set is read, so the codes can serve as map keys; should a code repeat, the
    // last row read wins.
    db.Each("SELECT FLEX_VALUE, ENABLED_FLAG, SUMMARY_FLAG, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6, "
            "COMPILED_VALUE_ATTRIBUTES, START_DATE_ACTIVE, END_DATE_ACTIVE "
            "FROM FND_FLEX_VALUES_VL WHERE FLEX_VALUE_SET_ID = " + std::to_string(coa_id),
            [&](sqlite3_stmt* s) {
              values[Text(s, 0)] = {Text(s, 1), Text(s, 2), Text(s, 3), Text(s, 4), Text(s, 5),
                                    Text(s, 6), Text(s, 7), Text(s, 8)};
            });
    db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG, NAME FROM GL_JE_HEADERS", [&](sqlite3_stmt* s) {
      headers[Int(s, 0)] = {Text(s, 1), Text(s, 2)};
    });
    db.Each("SELECT JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, PERIOD_NAME, "
            "EFFECTIVE_DATE, STATUS, DESCRIPTION, ATTRIBUTE1, ACCOUNTED_DR, ACCOUNTED_CR "
            "FROM GL_JE_LINES",
            [&](sqlite3_stmt* s) {
              Line l;
              l.header = Int(s, 0);
              l.num = Int(s, 1);
              l.sob = Int(s, 2);
              l.ccid = Int(s, 3);
              l.period = Text(s, 4);
              l.date = Text(s, 5);
              l.status = Text(s, 6);
              l.desc = Text(s, 7);
              l.attr1 = Text(s, 8);
              l.dr_null = Null(s, 9);
              l.dr = Real(s, 9);
              l.cr_null = Null(s, 10);
              l.cr = Real(s, 10);
              lines.push_back(l);
            });
    db.Each("SELECT SET_OF_BOOKS_ID, CODE_COMBINATION_ID, ACTUAL_FLAG, CURRENCY_CODE, PERIOD_NAME, "
            "BEGIN_BALANCE_DR, BEGIN_BALANCE_CR FROM GL_BALANCES",
            [&](sqlite3_stmt* s) {
              Balance b;
              b.sob = Int(s, 0);
              b.ccid = Int(s, 1);
              b.actual = Text(s, 2);
              b.currency = Text(s, 3);
              b.period = Text(s, 4);
              b.bdr_null = Null(s, 5);
              b.bdr = Real(s, 5);
              b.bcr_null = Null(s, 6);
              b.bcr = Real(s, 6);
              balances.push_back(b);
            });
  }
};

// The raw rows of the last file read (a file is read again when it changed).
const Raw& Load(const std::string& path, int coa_id) {
  // One entry is kept for the whole process. A returned reference stays valid only until a call
  // with a different key destroys the old Raw.
  static std::unique_ptr<Raw> raw;
  static std::string key;
  struct stat st {};
  stat(path.c_str(), &st);
  // Size, modification time to the nanosecond and inode make a rewritten file at the same path a
  // miss. The value set id belongs in the key because Raw holds the values of that set alone.
  const std::string k = path + "|" + std::to_string(coa_id) + "|" + std::to_string(st.st_size) +
                        "|" + std::to_string(st.st_mtim.tv_sec) + "." +
                        std::to_string(st.st_mtim.tv_nsec) + "|" + std::to_string(st.st_ino);
  if (!raw || key != k) {
    raw = std::make_unique<Raw>(path, coa_id);
    // Set after the read, so if building Raw throws, the old rows and the old key still match each
    // other.
    key = k;
  }
  return *raw;
}

// For "2006", rejects values that start on 2007-01-01 or 9999-01-01; for other years, rejects
// values that ended on 2006-12-31. Just the first ten characters are compared, which drops a time
// part, and an empty date passes.
bool YearPass(const Value& v, const std::string& year) {
  if (year == "2006") {
    const std::string d = v.start.substr(0, 10);
    return d != "9999-01-01" && d != "2007-01-01";
  }
  return v.end.substr(0, 10) != "2006-12-31";
}

// With the rule on, "1221" passes by its even length and "91221" by its leading 9, while "12210"
// fails.
bool Parity(const std::string& code, bool even_or_9) {
  if (!even_or_9) return true;
  return code.size() % 2 == 0 || (!code.empty() && code[0] == '9');
}

std::string NameByYear(const Value& v, const std::string& year) {
  const std::string& n = year == "2006" ? v.attr5 : v.attr6;
  return n.empty() ? v.desc : n;
}

// For "1221" with the values "12210", "122101" and "12210101", the first differs by an odd length
// and the shortest of the rest gives 6. With no match the result is 4, the code's own length. The
// enabled flag is not tested, so a disabled value can still set the length.
int NextLen(const Raw& raw, const std::string& code, const std::string& year1) {
  size_t best = 0;
  for (const auto& [fv, v] : raw.values) {
    if (fv.size() <= code.size() || fv.compare(0, code.size(), code) != 0) continue;
    if ((fv.size() - code.size()) % 2 != 0 || !YearPass(v, year1)) continue;
    if (best == 0 || fv.size() < best) best = fv.size();
  }
  return static_cast<int>(best ? best : code.size());
}

// One request's derived sets.
struct Model {
  const Raw& raw;
  const Request& r;
  const Rules& rules;
  std::string year1;

  // Sums of debit minus credit, positive for a debit balance; the account's sign is applied later
  // by the readers of these maps.
  std::map<std::string, double> head_open, detail_open;
  std::set<std::string> detail_with_open;  // has opening rows
  std::set<std::string> active_details, active_heads;
  std::set<std::string> heads;
  std::set<std::string> in_use;

  struct Column {
    std::string code, first_detail;
    int sign = -1, rank = 0, page = 0, col = 0;
  };
  std::map<std::string, std::vector<Column>> map;  // head -> columns in code order

  // The length of code1 sets the head level for the whole request: with code1 "1221", the detail
  // "122101" belongs to head "1221".
  std::string Head(const std::string& seg3) const { return Prefix(seg3, r.code1.size()); }

  // Each bound is compared with a prefix of its own length, so details under the upper bound stay
  // in: with code2 "1215", "121501" is cut to "1215" and passes, though the full string would sort
  // after it.
  bool InRange(const std::string& code) const {
    return Prefix(code, r.code1.size()) >= r.code1 && Prefix(code, r.code2.size()) <= r.code2;
  }

  // The constructor asks for the chart test and ReferenceLines does not, so a line on another
  // chart can yield a row without making its head active.
  bool ComboInRange(const Combo& c, bool chart_test) const {
    if (chart_test && c.chart != r.acct_id) return false;
    return c.seg1 == r.ins_code && c.summary == "N" && InRange(c.seg3) &&
           Parity(c.seg3, rules.even_or_9);
  }

  // Periods have the form "03-2016": month at 0, year at 3. Two-digit months compare correctly as
  // strings. A line whose header is absent or not actual is dropped, which is why ReferenceLines
  // can look headers up with at().
  bool LineCounts(const Line& l) const {
    if (l.sob != r.sob_id || l.period.substr(3, 4) != r.year) return false;
    const std::string m = l.period.substr(0, 2);
    if (m < r.period1.substr(0, 2) || m > r.period2.substr(0, 2)) return false;
    if (rules.posted_only && l.status != "P") return false;
    auto h = raw.headers.find(l.header);
    return h != raw.headers.end() && h->second.actual == "A";
  }

  // The fifth character of the compiled attributes decides: A or E gives 1. Everything else gives
  // -1, including an unknown or disabled value and a string that is too short.
  int SignOf(const std::string& detail) const {
    auto v = raw.values.find(detail);
    if (v == raw.values.end() || v->second.enabled != "Y") return -1;
    const std::string t = v->second.cva.size() >= 5 ? v->second.cva.substr(4, 1) : "";
    return t == "A" || t == "E" ? 1 : -1;
  }

  Model(const Raw& raw_, const Request& r_, const Rules& rules_)
      : raw(raw_), r(r_), rules(rules_), year1(Year1Of(r_.year)) {
    for (const Balance& b : raw.balances) {
      // The opening comes from the first period's balance rows alone; later periods in the request
      // do not add to it.
      if (b.sob != r.sob_id || b.actual != "A" || b.currency != "CNY" || b.period != r.period1)
        continue;
      auto c = raw.combos.find(b.ccid);
      if (c == raw.combos.end() || !ComboInRange(c->second, true)) continue;
      const double o = b.bdr - b.bcr;
      head_open[Head(c->second.seg3)] += o;
      detail_open[c->second.seg3] += o;
      detail_with_open.insert(c->second.seg3);
    }
    for (const Line& l : raw.lines) {
      if (!LineCounts(l)) continue;
      auto c = raw.combos.find(l.ccid);
      if (c == raw.combos.end() || !ComboInRange(c->second, true)) continue;
      active_details.insert(c->second.seg3);
      active_heads.insert(Head(c->second.seg3));
    }
    // Tested after summing, so a head whose details open at 50 and -50 counts as zero and needs a
    // counted line to be listed. Those two details still enter in_use below.
    for (const auto& [h, o] : head_open)
      if (NonZero(o)) heads.insert(h);
    heads.insert(active_heads.begin(), active_heads.end());
    for (const auto& [d, o] : detail_open)
      if (NonZero(o)) in_use.insert(d);
    in_use.insert(active_details.begin(), active_details.end());

    for (const std::string& h : heads) {
      auto hv = raw.values.find(h);
      if (hv == raw.values.end() || hv->second.enabled != "Y" || h == "000000000") continue;
      if (rules.head_year_filter && !YearPass(hv->second, year1)) continue;
      const size_t len = static_cast<size_t>(NextLen(raw, h, year1));
      // Groups the used details by their first len characters. With len 6, "12210101" and
      // "12210102" share column "122101", whose first detail is "12210101"; a detail shorter than
      // len becomes a column under its own code.
      std::map<std::string, std::string> first;  // column -> first detail
      for (const std::string& d : in_use) {
        if (Head(d) != h) continue;
        const std::string c = Prefix(d, len);
        if (!first.count(c) || d < first[c]) first[c] = d;
      }
      std::vector<Column>& cols = map[h];
      int rank = 0;
      for (const auto& [c, d] : first) {
        Column col;
        col.code = c;
        col.first_detail = d;
        // The sign comes from the column's smallest used detail, not from the column code itself.
        col.sign = SignOf(d);
        col.rank = ++rank;
        // Twelve columns fit a page, with pages and columns counted from 1: rank 12 gives 23 / 12
        // = page 1, column 12; rank 13 gives 24 / 12 = page 2, column 1.
        col.page = (rank + 11) / 12;
        col.col = rank - 12 * (col.page - 1);
        cols.push_back(col);
      }
    }
  }

  // The opening of a column account, before its sign.
  double ColumnOpening(const std::string& c) const {
    auto cv = raw.values.find(c);
    if (cv == raw.values.end() || cv->second.enabled != "Y" || !InRange(c)) return 0;
    double sum = 0;
    for (const auto& [fv, v] : raw.values) {
      if (v.enabled != "Y" || v.summary != "N" || !InRange(fv) || !Parity(fv, rules.even_or_9))
        continue;
      if (Prefix(fv, c.size()) != c) continue;
      auto o = detail_open.find(fv);
      if (o != detail_open.end()) sum += o->second;
    }
    return sum;
  }

  // Keeps the text after the last '-', or the whole name when there is none. A name that ends in
  // '-' leaves nothing and gives nullopt.
  std::optional<std::string> Heading(const std::string& c) const {
    auto v = raw.values.find(c);
    if (v == raw.values.end()) return std::nullopt;
    const std::string name = NameByYear(v->second, year1);
    const size_t dash = name.rfind('-');
    const std::string h = dash == std::string::npos ? name : name.substr(dash + 1);
    if (h.empty()) return std::nullopt;
    return h;
  }
};

}  // namespace

// A string comparison that relies on four-digit years: "2016" stays, "2005" becomes "2006".
std::string Year1Of(const std::string& year) { return year > "2006" ? year : "2006"; }

int NextLevelLength(const std::string& path, int coa_id, const std::string& code,
                    const std::string& year1) {
  return NextLen(Load(path, coa_id), code, year1);
}

std::vector<HeaderRow> ReferenceHeader(const std::string& path, const Request& r,
                                       const Rules& rules) {
  const Raw& raw = Load(path, r.coa_id);
  Model m(raw, r, rules);
  std::vector<HeaderRow> out;
  for (const auto& [h, cols] : m.map) {
    // Ranks ascend, so the last column carries the highest page number.
    const int pages = cols.empty() ? 0 : cols.back().page;
    for (int page = 1; page <= pages; ++page) {
      HeaderRow row;
      row.acct_code_h = h;
      row.acct_name_h = NameByYear(raw.values.at(h), m.year1);
      row.page_no = page;
      row.tot_page = pages;
      for (const auto& c : cols) {
        // Slots of other pages are left as nullopt, which keeps a missing column distinct from one
        // that opens at 0.
        if (c.page != page) continue;
        row.h[c.col - 1] = m.Heading(c.code);
        row.b[c.col - 1] = m.ColumnOpening(c.code) * c.sign;
      }
      // The head account's opening on its own normal side, on every column page.
      row.acct_type = m.SignOf(h);
      auto o = m.head_open.find(h);
      // A credit opening of -141 on a head with sign -1 becomes 141.
      row.bal1 = (o == m.head_open.end() ? 0 : o->second) * row.acct_type;
      row.astatus = rules.unposted_status ? "A" : "P";
      out.push_back(row);
    }
  }
  return out;
}

std::vector<LineRow> ReferenceLines(const std::string& path, const Request& r,
                                    const Rules& rules, const std::string& head) {
  const Raw& raw = Load(path, r.coa_id);
  Model m(raw, r, rules);
  struct Keyed {
    LineRow row;
    // Period sorts by month because the counted lines share one year; header and line number then
    // settle ties within a voucher name.
    std::tuple<std::string, std::string, std::string, long long, long long> key;
  };
  std::vector<Keyed> rows;
  // May be end() when the dictionary checks dropped the head. Its lines are still returned,
  // without page, column, type or pdcr.
  const auto cols = m.map.find(head);
  for (const Line& l : raw.lines) {
    if (!m.LineCounts(l)) continue;
    auto c = raw.combos.find(l.ccid);
    if (c == raw.combos.end() || !m.ComboInRange(c->second, false)) continue;
    if (m.Head(c->second.seg3) != head) continue;
    LineRow row;
    row.acct_code_h = head;
    row.period_name = l.period;
    row.adate = l.date;
    // Dates are cut by position as YYYY-MM-DD, and substr throws if fewer than eight characters
    // are present.
    row.ayear = l.date.substr(0, 4);
    row.amonth = l.date.substr(5, 2);
    row.aday = l.date.substr(8, 2);
    // The first 11 characters (the names are ASCII and Chinese: count characters).
    {
      const std::string& n = raw.headers.at(l.header).name;
      size_t i = 0, chars = 0;
      while (i < n.size() && chars < 11) {
        const unsigned char ch = static_cast<unsigned char>(n[i]);
        // The UTF-8 lead byte tells the length of the character, so the cut never splits one: two
        // Chinese characters and nine ASCII ones take 6 + 9 = 15 bytes.
        i += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
        ++chars;
      }
      row.voucher_name = n.substr(0, std::min(i, n.size()));
    }
    row.note = l.desc.empty() ? " " : l.desc;
    row.pdr = l.dr;
    row.pcr = l.cr;
    row.proj_no = rules.segment2 ? c->second.seg2 : c->second.seg5;
    row.name = l.attr1.empty() ? " " : l.attr1;
    const double net = l.dr - l.cr;
    for (int n = 0; n < 12; ++n) row.p[n] = 0.0;
    if (cols != m.map.end()) {
      // A short column code can be the prefix of a longer one. A line then fills both slots, and
      // page, column and type come from the longer code, which sorts later.
      for (const auto& col : cols->second) {
        if (Prefix(c->second.seg3, col.code.size()) != col.code) continue;
        row.page_no = col.page;
        row.col_no = col.col;
        row.acct_type = col.sign;
        row.pdcr = net * m.SignOf(head);  // on the head account's side
        // Uses the column's sign where pdcr uses the head's: a net debit of 10 under a debit head
        // in a column with sign -1 gives pdcr 10 and -10 here.
        row.p[col.col - 1] = net * col.sign;
      }
    }
    rows.push_back({row, {l.period, l.date, row.voucher_name, l.header, l.num}});
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  std::vector<LineRow> out;
  for (auto& k : rows) out.push_back(k.row);
  auto o = m.head_open.find(head);
  // A head with an opening but no counted line gets one filler row, so that the opening still has
  // a row to print with. Its optional fields stay nullopt, unlike the 0.0 and " " of real lines.
  if (o != m.head_open.end() && NonZero(o->second) && !m.active_heads.count(head)) {
    LineRow f;
    f.acct_code_h = head;
    f.period_name = r.period1;
    f.ayear = r.year;
    f.amonth = r.period1.substr(0, 2);
    out.push_back(f);
  }
  return out;
}

}  // namespace amc_test
