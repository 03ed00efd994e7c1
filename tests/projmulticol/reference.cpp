/*
 * Computes the expected header and line rows of a project-by-account ledger straight from the raw
 * tables. Both entry points return nothing for a request with an empty bound; otherwise they load
 * the tables into Raw, tie them to the request and rules in Ctx, and let Build derive a Model of
 * openings, activity, columns and signs. The header side cuts a project's columns into pages of
 * twelve, and the line side places journal lines in those same columns. Since both sides use
 * Build, a change there moves both results together and keeps their page and column numbers in
 * step.
 */
#include "tests/projmulticol/reference.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "ledger/facts.h"
#include "tests/acctmulticol/ledger_db.h"

namespace pmc_test {
namespace {

using Db = multicol_test::LedgerDb;
std::string Text(sqlite3_stmt* st, int i) { return multicol_test::ColumnText(st, i); }
double Real(sqlite3_stmt* st, int i) { return sqlite3_column_double(st, i); }
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }

std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }
// The first n characters of a UTF-8 text, as SUBSTR counts them.
std::string CharPrefix(const std::string& s, size_t n) {
  // Steps over one character per turn: a lead byte, then its continuation bytes, which have the
  // form 10xxxxxx. For "课A" and n = 1, i ends at 3, so the three-byte character stays whole.
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}
// Treats amounts below half a millionth as zero, so residue from adding doubles creates no project
// or column: 0.1 + 0.2 - 0.3 leaves about 5.6e-17 and counts as zero.
bool NonZero(double x) { return std::round(x * 1e6) != 0; }

struct Combo {
  long long chart = 0;
  std::string seg1, seg2, seg3, seg5, summary;
};
struct Value {
  std::string enabled, summary, desc, attr5, attr6, cva, start, end;
};
struct Line {
  long long header = 0, num = 0, sob = 0, ccid = 0;
  std::string period, date, status, desc;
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

// The tables before the request's filters. A repeated key in a map keeps the row read last; lines
// stay in reading order, which the stable sort in ReferenceLines falls back on for equal keys.
struct Raw {
  std::map<long long, Combo> combos;
  std::map<std::string, Value> accounts, projects;
  std::map<long long, Header> headers;
  std::vector<Line> lines;
  std::vector<Balance> balances;

  Raw(const std::string& path, int coa_id, int proj_id) {
    Db db(path);
    db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT2, SEGMENT3, "
            "SEGMENT5, SUMMARY_FLAG FROM GL_CODE_COMBINATIONS",
            [&](sqlite3_stmt* s) {
              combos[Int(s, 0)] = {Int(s, 1), Text(s, 2), Text(s, 3), Text(s, 4), Text(s, 5),
                                   Text(s, 6)};
            });
    db.Each("SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, ENABLED_FLAG, SUMMARY_FLAG, DESCRIPTION, "
            "ATTRIBUTE5, ATTRIBUTE6, COMPILED_VALUE_ATTRIBUTES, START_DATE_ACTIVE, "
            "END_DATE_ACTIVE FROM FND_FLEX_VALUES",
            [&](sqlite3_stmt* s) {
              Value v{Text(s, 2), Text(s, 3), Text(s, 4), Text(s, 5),
                      Text(s, 6), Text(s, 7), Text(s, 8), Text(s, 9)};
              if (Int(s, 0) == coa_id) accounts[Text(s, 1)] = v;
              if (Int(s, 0) == proj_id) projects[Text(s, 1)] = v;
            });
    db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG, NAME FROM GL_JE_HEADERS",
            [&](sqlite3_stmt* s) { headers[Int(s, 0)] = {Text(s, 1), Text(s, 2)}; });
    db.Each("SELECT JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, "
            "PERIOD_NAME, EFFECTIVE_DATE, STATUS, DESCRIPTION, ACCOUNTED_DR, ACCOUNTED_CR "
            "FROM GL_JE_LINES",
            [&](sqlite3_stmt* s) {
              lines.push_back({Int(s, 0), Int(s, 1), Int(s, 2), Int(s, 3), Text(s, 4),
                               Text(s, 5), Text(s, 6), Text(s, 7), Real(s, 8), Real(s, 9)});
            });
    db.Each("SELECT SET_OF_BOOKS_ID, CODE_COMBINATION_ID, ACTUAL_FLAG, CURRENCY_CODE, "
            "PERIOD_NAME, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR FROM GL_BALANCES",
            [&](sqlite3_stmt* s) {
              balances.push_back({Int(s, 0), Int(s, 1), Text(s, 2), Text(s, 3), Text(s, 4),
                                  Real(s, 5), Real(s, 6)});
            });
  }
};

// Everything both queries derive from the raw rows.
struct Model {
  std::map<std::string, double> proj_open;                          // PO
  std::map<std::pair<std::string, std::string>, double> acct_open;  // AO
  std::set<std::pair<std::string, std::string>> active;             // AR
  std::set<std::string> run_projects;                               // PR, in the value set
  std::map<std::string, std::vector<std::string>> columns;          // project -> accounts
  std::map<std::string, int> sign_of;                               // enabled, chart year
};

struct Ctx {
  const Raw& raw;
  const Request& r;
  const Rules& rules;

  std::string Proj(const Combo& c) const { return rules.segment2 ? c.seg2 : c.seg5; }
  // chart_test is on for what Build collects and off in ReferenceLines, so a line on another
  // chart's combination can still be listed there without counting as activity.
  bool Passes(const Combo& c, bool chart_test) const {
    if (chart_test && c.chart != r.acct_id) return false;
    if (c.seg1 != r.ins_code || c.summary != "N") return false;
    const std::string p = Proj(c);
    // Project codes compare as whole texts. For 11010101 to 11010102, 1101010101 is inside, but
    // 1101010201 sorts after the upper bound and is out.
    if (!(p >= r.proj1 && p <= r.proj2)) return false;
    // Accounts, unlike projects, are first cut to the bound's length, so the upper bound takes in
    // its sub-accounts: for 1001 to 1002, 100299 is cut to 1002 and stays. A shorter code such as
    // 100 sorts before 1001 and drops out.
    if (Prefix(c.seg3, r.code1.size()) < r.code1) return false;
    if (Prefix(c.seg3, r.code2.size()) > r.code2) return false;
    if (rules.even_or_9 && c.seg3.size() % 2 != 0 && c.seg3.substr(0, 1) != "9") return false;
    return true;
  }
  bool InRange(const Line& l) const {
    // Periods hold the month, a separator and the year, as in 03-2015. The length test comes first
    // because substr throws when its start lies past the end.
    if (l.sob != r.sob_id || l.period.size() < 7 || l.period.substr(3, 4) != r.year) return false;
    const std::string m = l.period.substr(0, 2);
    if (m < r.period1.substr(0, 2) || m > r.period2.substr(0, 2)) return false;
    // A line without a header is rejected here, which lets ReferenceLines fetch the header with
    // at() and no check of its own.
    auto h = raw.headers.find(l.header);
    if (h == raw.headers.end() || h->second.actual != "A") return false;
    return !rules.posted_only || l.status == "P";
  }
};

bool Empty(const Request& r) {
  return r.proj1.empty() || r.proj2.empty() || r.code1.empty() || r.code2.empty();
}

Model Build(const Ctx& x) {
  Model m;
  const Raw& raw = x.raw;
  for (const Balance& b : raw.balances) {
    if (b.sob != x.r.sob_id || b.actual != "A" || b.currency != "CNY" || b.period != x.r.period1)
      continue;
    auto c = raw.combos.find(b.ccid);
    if (c == raw.combos.end() || !x.Passes(c->second, true)) continue;
    const std::string p = x.Proj(c->second);
    // Kept as debit minus credit with no account sign; the header code applies the sign later.
    // Combinations that differ in other segments add up under one project and account.
    m.proj_open[p] += b.bdr - b.bcr;
    m.acct_open[{p, c->second.seg3}] += b.bdr - b.bcr;
  }
  for (const Line& l : raw.lines) {
    if (!x.InRange(l)) continue;
    auto c = raw.combos.find(l.ccid);
    if (c == raw.combos.end() || !x.Passes(c->second, true)) continue;
    m.active.insert({x.Proj(c->second), c->second.seg3});
  }
  std::set<std::string> pr;
  // A project enters through a non-zero net opening or through activity. Openings of 100 and -100
  // on two accounts net to 0, so without lines in range the project is left out although both
  // accounts have balances.
  for (const auto& [p, v] : m.proj_open)
    if (NonZero(v)) pr.insert(p);
  for (const auto& a : m.active) pr.insert(a.first);
  for (const std::string& p : pr) {
    auto v = raw.projects.find(p);
    if (v == raw.projects.end() || v->second.summary != "N") continue;
    m.run_projects.insert(p);
    // The set merges accounts found by both routes and sorts them by code, which fixes the column
    // order for both results.
    std::set<std::string> accts;
    for (const auto& [k, val] : m.acct_open)
      if (k.first == p && NonZero(val)) accts.insert(k.second);
    for (const auto& a : m.active)
      if (a.first == p) accts.insert(a.second);
    m.columns[p].assign(accts.begin(), accts.end());
  }
  for (const auto& [code, v] : raw.accounts) {
    if (v.enabled != "Y") continue;
    // Ten characters keep the date and drop a time of day. A missing date becomes a blank, which
    // equals none of the cut-off dates below, so the value is kept.
    const std::string start = v.start.empty() ? " " : v.start.substr(0, 10);
    const std::string end = v.end.empty() ? " " : v.end.substr(0, 10);
    const bool keep = x.r.year == "2006" ? (start != "9999-01-01" && start != "2007-01-01")
                                         : end != "2006-12-31";
    if (!keep) continue;
    const std::string type = v.cva.size() >= 5 ? v.cva.substr(4, 1) : "";
    m.sign_of[code] = (type == "A" || type == "E") ? 1 : -1;
  }
  return m;
}

// A code that Build left out, such as a disabled account, keeps its column and takes the sign -1.
int SignOf(const Model& m, const std::string& code) {
  auto it = m.sign_of.find(code);
  return it == m.sign_of.end() ? -1 : it->second;
}

}  // namespace

Request LedgerRequest(bool jj_books, const std::string& year, const std::string& m1,
                      const std::string& m2, const std::string& proj1, const std::string& proj2,
                      const std::string& code1, const std::string& code2) {
  Request r;
  r.sob_id = jj_books ? ledger::kSobJJ : ledger::kSobMain;
  r.acct_id = jj_books ? ledger::kChartJJ : ledger::kChartMain;
  r.coa_id = jj_books ? ledger::kVsAccountJJ : ledger::kVsAccount;
  r.proj_id = jj_books ? ledger::kVsProjectJJ : ledger::kVsProject;
  r.ins_code = std::string(jj_books ? ledger::kUnitJJ : ledger::kUnitMain);
  r.year = year;
  r.period1 = m1 + "-" + year;
  r.period2 = m2 + "-" + year;
  r.proj1 = proj1;
  r.proj2 = proj2;
  r.code1 = code1;
  r.code2 = code2;
  return r;
}

std::vector<HeaderRow> ReferenceHeader(const std::string& path, const Request& r,
                                       const Rules& rules) {
  std::vector<HeaderRow> out;
  if (Empty(r)) return out;
  const Raw raw(path, r.coa_id, r.proj_id);
  const Ctx x{raw, r, rules};
  const Model m = Build(x);
  const std::string year1 = r.year > "2006" ? r.year : "2006";
  for (const std::string& p : m.run_projects) {
    const std::vector<std::string>& cols = m.columns.at(p);
    // Rounds up: 12 accounts give 23 / 12 = 1 page, 13 give 24 / 12 = 2.
    const int pages = static_cast<int>((cols.size() + 11) / 12);
    for (int page = 1; page <= pages; ++page) {
      HeaderRow h;
      h.proj_code = p;
      h.proj_name = raw.projects.at(p).desc;
      h.page_no = page;
      h.tot_page = pages;
      h.astatus.assign(1, rules.posted_only ? 'P' : 'A');
      for (int n = 0; n < 12; ++n) {
        const size_t i = static_cast<size_t>((page - 1) * 12 + n);
        // Slots past the last account stay unset, unlike a column with activity but no opening,
        // which gets 0.0.
        if (i >= cols.size()) break;
        const std::string& code = cols[i];
        const int sign = SignOf(m, code);
        if (n == 0) {
          // The project's opening and direction on the side of its first column
          // account, the same on every column page.
          h.acct_type = SignOf(m, cols[0]);
          auto po = m.proj_open.find(p);
          if (po != m.proj_open.end()) h.bal1 = po->second * h.acct_type;
        }
        std::string name;
        auto v = raw.accounts.find(code);
        if (v != raw.accounts.end()) {
          name = year1 == "2006" ? v->second.attr5 : v->second.attr6;
          if (name.empty()) name = v->second.desc;
        }
        h.h[n] = code + name;
        auto ao = m.acct_open.find({p, code});
        h.b[n] = ao == m.acct_open.end() ? 0.0 : ao->second * sign;
      }
      out.push_back(h);
    }
  }
  return out;
}

std::vector<LineRow> ReferenceLines(const std::string& path, const Request& r,
                                    const Rules& rules, const std::string& project) {
  std::vector<LineRow> out;
  if (Empty(r)) return out;
  const Raw raw(path, r.coa_id, r.proj_id);
  const Ctx x{raw, r, rules};
  const Model m = Build(x);
  // The column map of the project: code -> (page, column, sign).
  std::map<std::string, std::tuple<int, int, int>> map;
  // A project without columns leaves the map empty, and its lines take the unjoined path below.
  // Index 12 becomes page 2, column 1, as in the header's paging.
  if (m.columns.count(project)) {
    const auto& cols = m.columns.at(project);
    for (size_t i = 0; i < cols.size(); ++i)
      map[cols[i]] = {static_cast<int>(i / 12) + 1, static_cast<int>(i % 12) + 1,
                      SignOf(m, cols[i])};
  }
  using Key = std::tuple<std::string, std::string, std::string, long long, long long, std::string>;
  std::vector<std::pair<Key, LineRow>> rows;
  bool any_line = false;
  for (const Line& l : raw.lines) {
    if (!x.InRange(l)) continue;
    auto c = raw.combos.find(l.ccid);
    if (c == raw.combos.end() || !x.Passes(c->second, false)) continue;
    if (x.Proj(c->second) != project) continue;
    LineRow base;
    base.proj_code = project;
    base.acct_code = c->second.seg3;
    base.period_name = l.period;
    base.adate = l.date;
    base.ayear = l.date.substr(0, 4);
    base.amonth = l.date.substr(5, 2);
    base.aday = l.date.substr(8, 2);
    base.voucher_name = CharPrefix(raw.headers.at(l.header).name, 11);
    base.note = l.desc.empty() ? " " : l.desc;
    base.pdr = l.dr;
    base.pcr = l.cr;
    // One column to a line: its own account's, else the longest column code that
    // leads its code.
    const std::string* best = nullptr;
    // With columns 1001 and 100101, account 10010102 goes to 100101. Different codes of equal
    // length cannot both lead one account, so ties do not arise. best points at the map's own key,
    // which the address comparison below relies on.
    for (const auto& [code, pcs] : map)
      if (Prefix(c->second.seg3, code.size()) == code && (!best || code.size() > best->size()))
        best = &code;
    bool joined = false;
    for (const auto& [code, pcs] : map) {
      if (&code != best) continue;
      joined = true;
      LineRow row = base;
      const auto [page, col, sign] = pcs;
      row.page_no = page;
      row.col_no = col;
      row.acct_type = sign;
      row.pdcr = (l.dr - l.cr) * sign;
      for (int n = 0; n < 12; ++n) row.p[n] = (n + 1 == col) ? (l.dr - l.cr) * sign : 0.0;
      rows.push_back({Key{l.period, l.date, *base.voucher_name, l.header, l.num, code}, row});
    }
    // A line with no column is still returned, with page, column, sign and pdcr unset and the
    // twelve amounts at 0.
    if (!joined) {
      LineRow row = base;
      for (int n = 0; n < 12; ++n) row.p[n] = 0.0;
      rows.push_back({Key{l.period, l.date, *base.voucher_name, l.header, l.num, "~"}, row});
    }
  }
  for (const auto& a : m.active)
    if (a.first == project) any_line = true;
  auto po = m.proj_open.find(project);
  // A project with an opening but no activity gets one row of zero amounts in the first period, so
  // it does not vanish from the result. Activity comes from the Model, with its chart test, not
  // from the rows collected above.
  if (!any_line && po != m.proj_open.end() && NonZero(po->second)) {
    LineRow z;
    z.proj_code = project;
    z.period_name = r.period1;
    z.ayear = r.year;
    z.amonth = r.period1.substr(0, 2);
    rows.push_back({Key{r.period1, "~", "~", 0, 0, "~"}, z});
  }
  // Compares keys alone. Periods begin with the month, which still sorts by time because the rows
  // share one year.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [k, row] : rows) out.push_back(row);
  return out;
}

}  // namespace pmc_test
