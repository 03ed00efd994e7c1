/*
 * Recomputes in plain loops what the ledger queries should return, so that tests can compare the
 * two cell by cell. ReferenceRows loads whole tables, picks the journal lines of the request,
 * groups the code combinations into pairs of project and account with their opening sums, adds a
 * zero row for a pair with an opening but no lines, then joins and sorts. ReferenceProjects does
 * the like for the project list. ExpectRows walks an open query beside the expected rows. The
 * filters, code cuts and sort order here must agree with the queries, or the comparison fails.
 */
#include "tests/projthreecol/reference.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "platform/data/query.h"
#include "tests/support/ledger_db.h"

namespace proj3_test {
namespace {

using Db = testsupport::LedgerDb;

// SQL NULL becomes an empty string, so callers that must tell the two apart also ask Null. The
// text is copied because SQLite's pointer does not outlast the next step.
std::string Text(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
bool Null(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }
// SQLite reads NULL as 0.0, so a line without ACCOUNTED_CR has a credit of 0.
double Real(sqlite3_stmt* st, int i) { return sqlite3_column_double(st, i); }
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }

// Codes are ASCII.
std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

// The first n characters of a UTF-8 text.
std::string CharPrefix(const std::string& s, size_t n) {
  // The lead byte tells how many bytes a character takes, so no character is split. For A调整1231
  // and n = 2, i goes from 0 to 1 to 4 and the result is A调. The last min covers a text that ends
  // inside a character.
  size_t i = 0, chars = 0;
  while (i < s.size() && chars < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++chars;
  }
  return s.substr(0, std::min(i, s.size()));
}

struct Combo {
  long long chart = 0;
  std::string seg1, seg2, seg3, seg5, summary;
  bool seg2_null = true, seg5_null = true;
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

// Rounding to a millionth hides the remains of floating-point sums: 0.1 + 0.2 - 0.3 leaves about
// 5.6e-17 and counts as zero.
bool NonZero(double x) { return std::round(x * 1e6) != 0; }

}  // namespace

std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  Db db(path);
  std::map<long long, Combo> combos;
  db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT2, SEGMENT3, "
          "SEGMENT5, SUMMARY_FLAG FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            Combo c;
            c.chart = Int(st, 1);
            c.seg1 = Text(st, 2);
            c.seg2 = Text(st, 3);
            c.seg2_null = Null(st, 3);
            c.seg3 = Text(st, 4);
            c.seg5 = Text(st, 5);
            c.seg5_null = Null(st, 5);
            c.summary = Text(st, 6);
            combos[Int(st, 0)] = c;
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

  // The lengths of the first bounds decide how far codes are cut for grouping. With project bounds
  // 11010102 and 1101010201, plen is 8, so the sub-project 1101010201 is counted under 11010102.
  const size_t len = r.code1.size(), plen = r.proj1.size();
  // An empty bound is NULL in the database: nothing passes a test on it.
  auto acct_ok = [&](const std::string& v) {
    if (r.code1.empty() || r.code2.empty()) return false;
    // Each bound is compared with as many characters as it has itself, so the bounds 5001 and 5001
    // take in 500101 through its first four characters.
    if (!(Prefix(v, r.code1.size()) >= r.code1 && Prefix(v, r.code2.size()) <= r.code2))
      return false;
    // Parity looks at the whole code, not the cut one: E keeps even lengths and also codes
    // beginning with 9, O keeps odd lengths, and other values keep everything.
    if (rules.parity == 'E') return v.size() % 2 == 0 || (!v.empty() && v[0] == '9');
    if (rules.parity == 'O') return v.size() % 2 == 1;
    return true;
  };
  auto proj_of = [&](const Combo& c) { return Prefix(rules.jj ? c.seg2 : c.seg5, plen); };
  auto proj_ok = [&](const Combo& c) {
    if (r.proj1.empty() || r.proj2.empty() || (rules.jj ? c.seg2_null : c.seg5_null))
      return false;
    const std::string p = proj_of(c);
    return p >= r.proj1 && p <= r.proj2;
  };
  const std::string m1 = Prefix(r.period1, 2), m2 = Prefix(r.period2, 2);
  auto in_months = [&](const std::string& p) {
    // Periods read MM-YYYY, so the year starts at index 3. Two-digit months compare correctly as
    // text, which puts 13 after 12.
    if (p.size() < 7 || p.substr(3, 4) != r.year) return false;
    const std::string m = p.substr(0, 2);
    return m >= m1 && m <= m2;
  };
  using Pair = std::pair<std::string, std::string>;  // project, account

  // Holds pointers into lines, combos and headers, so these must not change from here on; growing
  // the vector would leave the pointers dangling.
  struct LP {
    Pair pair;
    const Line* line;
    const Combo* combo;
    const Header* header;
  };
  std::vector<LP> lp;
  for (const Line& l : lines) {
    auto c = combos.find(l.ccid);
    auto h = headers.find(l.header);
    // A line whose combination or header is missing is dropped, as in an inner join. Chart and
    // summary flag are not tested in this loop, unlike for the pairs below, so a line can end up
    // without a pair.
    if (c == combos.end() || h == headers.end()) continue;
    if (l.sob != r.sob_id || h->second.actual != "A" || c->second.seg1 != r.ins_code) continue;
    if (!in_months(l.period) || !acct_ok(c->second.seg3) || !proj_ok(c->second)) continue;
    if (rules.posted_only && l.status != "P") continue;
    lp.push_back({{proj_of(c->second), Prefix(c->second.seg3, len)}, &l, &c->second, &h->second});
  }

  struct Keyed {
    Row row;
    long long k1 = 0, k2 = 0;
  };
  std::vector<Keyed> ledger;
  const std::string astatus = rules.posted_only ? "P" : "A";
  for (const LP& x : lp) {
    Row row;
    row.projno = x.pair.first;
    row.code = x.pair.second;
    row.periodname = x.line->period;
    row.adate = x.line->date;
    // Year, month and day come from the date, not the period, so an adjusting line of 13-2016
    // dated 2016-12-31 shows month 12.
    row.ayear = x.line->date.substr(0, 4);
    row.amonth = x.line->date.substr(5, 2);
    row.aday = x.line->date.substr(8, 2);
    row.zp = x.line->attr2;
    row.vouchername = CharPrefix(x.header->name, 11);
    row.name = x.line->attr1.empty() ? " " : x.line->attr1;
    row.note = x.line->desc.empty() ? " " : x.line->desc;
    row.pdr = x.line->dr;
    row.pcr = x.line->cr;
    row.status = x.line->status == "U" ? "*" : "";
    row.astatus = astatus;
    ledger.push_back({row, x.line->header, x.line->num});
  }

  // The pairs and their begin balances.
  std::map<Pair, std::set<long long>> pairs;
  // Several combinations can share a pair once codes are cut: with account bounds of 5001, a
  // project's 500101 and 500102 both fall under 5001, and their balances are added up.
  for (const auto& [id, c] : combos)
    if (c.chart == r.acct_id && c.seg1 == r.ins_code && c.summary == "N" && acct_ok(c.seg3) &&
        proj_ok(c))
      pairs[{proj_of(c), Prefix(c.seg3, len)}].insert(id);
  struct Sums { double bdr0 = 0, bcr0 = 0, bdr1 = 0, bcr1 = 0; };
  std::map<Pair, Sums> sums;
  const std::string p0 = "01-" + r.year;
  for (const auto& [pair, ids] : pairs) {
    Sums s;
    for (const Balance& b : balances) {
      if (b.sob != r.sob_id || b.actual != "A" || b.currency != "CNY" || !ids.count(b.ccid))
        continue;
      // Both tests can hold for one row: when the first period is January the two sums are equal
      // and the change between them is 0.
      if (b.period == p0) { s.bdr0 += b.bdr; s.bcr0 += b.bcr; }
      if (b.period == r.period1) { s.bdr1 += b.bdr; s.bcr1 += b.bcr; }
    }
    sums[pair] = s;
  }
  // One zero row per pair with an opening and no lines.
  for (const auto& [pair, s] : sums) {
    if (!NonZero(s.bdr1 - s.bcr1)) continue;
    bool active = false;
    for (const LP& x : lp)
      if (x.pair == pair && x.combo->chart == r.acct_id && x.combo->summary == "N") active = true;
    if (active) continue;
    Row z;
    z.projno = pair.first;
    z.code = pair.second;
    z.periodname = r.period1;
    z.ayear = r.year;
    z.amonth = Prefix(r.period1, 2);
    z.astatus = astatus;
    ledger.push_back({z, 0, 0});
  }

  // Account values (cut) and project values.
  struct Account { std::string code, name, type, value; };
  std::vector<Account> accounts;
  db.Each("SELECT FLEX_VALUE, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6, COMPILED_VALUE_ATTRIBUTES "
          "FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + std::to_string(r.coa_id),
          [&](sqlite3_stmt* st) {
            // For 2006 the name comes from ATTRIBUTE5, for other years from ATTRIBUTE6; when that
            // is empty, DESCRIPTION is used.
            const std::string by_year = r.year == "2006" ? Text(st, 2) : Text(st, 3);
            const std::string attrs = Text(st, 4);
            // The type is the fifth character: in Y, newline, Y, newline, E it is E. The whole
            // value is kept beside the cut code to choose between values that share a cut.
            accounts.push_back({Prefix(Text(st, 0), rules.cut),
                                by_year.empty() ? Text(st, 1) : by_year,
                                attrs.size() >= 5 ? attrs.substr(4, 1) : "", Text(st, 0)});
          });
  std::map<std::string, std::string> project_names;
  db.Each("SELECT FLEX_VALUE, DESCRIPTION FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " +
              std::to_string(r.proj_id),
          [&](sqlite3_stmt* st) { project_names[Text(st, 0)] = Text(st, 1); });

  // The pair part: one row per pair and matching account value (none: one row of nulls).
  std::map<Pair, std::vector<Row>> pair_part;
  for (const auto& [pair, ids] : pairs) {
    const Sums s = sums[pair];
    auto add = [&](const Account* a) {
      Row p;
      p.has_pair = true;
      p.projno2 = pair.first;
      auto pn = project_names.find(pair.first);
      p.projname = pn == project_names.end() ? "" : pn->second;
      p.code2 = pair.second;
      const std::string type = a ? a->type : "";
      // Types A and E count debit minus credit, the rest credit minus debit. Without an account
      // value the type is empty, so the pair is treated as a credit one.
      const bool debit = type == "A" || type == "E";
      p.codename = a ? a->name : "";
      p.accttype = debit ? "借" : "贷";
      // The change since January: combination 1 of the fixture rows opens at 1000 in January and
      // 1100 in March, so a request from March gives 100 here, with ba0 1000 and ba1 1100.
      p.bdr1 = s.bdr1 - s.bdr0;
      p.bcr1 = s.bcr1 - s.bcr0;
      p.ba0 = debit ? s.bdr0 - s.bcr0 : s.bcr0 - s.bdr0;
      p.ba1 = debit ? s.bdr1 - s.bcr1 : s.bcr1 - s.bdr1;
      pair_part[pair].push_back(p);
    };
    // Of the values sharing the cut code, the first in code order.
    const Account* first = nullptr;
    for (const Account& a : accounts)
      if (a.code == pair.second && (!first || a.value < first->value)) first = &a;
    add(first);
  }

  // Join and order.
  std::vector<Keyed> joined;
  for (const Keyed& k : ledger) {
    auto it = pair_part.find({k.row.projno, k.row.code});
    if (it == pair_part.end()) {
      // As in a left join, a ledger row without a pair stays in the result, with its pair fields
      // left unset.
      joined.push_back(k);
      continue;
    }
    for (const Row& p : it->second) {
      Keyed j = k;
      j.row.has_pair = true;
      j.row.projno2 = p.projno2;
      j.row.projname = p.projname;
      j.row.code2 = p.code2;
      j.row.codename = p.codename;
      j.row.accttype = p.accttype;
      j.row.bdr1 = p.bdr1;
      j.row.bcr1 = p.bcr1;
      j.row.ba0 = p.ba0;
      j.row.ba1 = p.ba1;
      joined.push_back(j);
    }
  }
  auto key = [](const Keyed& x) {
    const Row& r = x.row;
    // Empty dates and voucher names sort last, because false comes before true. Header id and line
    // number settle the order of lines that agree in everything else.
    return std::make_tuple(r.projno, r.code, r.periodname, r.adate.empty(), r.adate,
                           r.vouchername.empty(), r.vouchername, x.k1, x.k2);
  };
  std::stable_sort(joined.begin(), joined.end(),
                   [&](const Keyed& a, const Keyed& b) { return key(a) < key(b); });
  std::vector<Row> out;
  for (const Keyed& j : joined) out.push_back(j.row);
  return out;
}

std::vector<std::pair<std::string, std::string>> ReferenceProjects(const std::string& path,
                                                                   int proj_id) {
  Db db(path);
  std::vector<std::pair<std::string, std::string>> out;
  db.Each("SELECT FLEX_VALUE, DESCRIPTION FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " +
              std::to_string(proj_id),
          [&](sqlite3_stmt* st) {
            const std::string v = Text(st, 0);
            // Leaves out codes of up to six characters, such as the group 110101.
            if (v.size() > 6) out.push_back({v, Text(st, 1)});
          });
  std::sort(out.begin(), out.end());
  return out;
}

void ExpectRows(data::Query& q, const std::vector<Row>& want) {
  // The columns are read by position below, so their number is checked first. A failed ASSERT
  // leaves only this function; the calling test goes on.
  ASSERT_EQ(q.FieldCount(), 24);
  int n = 0;
  for (q.First(); !q.Eof(); q.Next()) ++n;
  // The count must match before the second pass, which indexes want by row.
  ASSERT_EQ(n, static_cast<int>(want.size()));
  int i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    const Row& w = want[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + " " + w.projno + " " + w.code + " " +
                 w.periodname + " " + w.adate);
    auto text = [&q](int col) { return q.Fields(col).AsString(); };
    auto num = [&q](int col) { return q.Fields(col).AsFloat(); };
    EXPECT_EQ(text(0), w.code);
    EXPECT_EQ(text(1), w.projno);
    EXPECT_EQ(text(2), w.periodname);
    // An empty date in the reference, as in a zero row, requires a null in the query. Other dates
    // are compared on their first ten characters, without the time.
    EXPECT_EQ(q.Fields(3).IsNull(), w.adate.empty());
    if (!w.adate.empty()) {
      EXPECT_EQ(text(3).substr(0, 10), w.adate.substr(0, 10));
    }
    EXPECT_EQ(text(4), w.ayear);
    EXPECT_EQ(text(5), w.amonth);
    EXPECT_EQ(text(6), w.aday);
    EXPECT_EQ(text(7), w.zp);
    EXPECT_EQ(text(8), w.vouchername);
    EXPECT_EQ(text(9), w.name);
    EXPECT_EQ(text(10), w.note);
    EXPECT_NEAR(num(11), w.pdr, 1e-6);
    EXPECT_NEAR(num(12), w.pcr, 1e-6);
    EXPECT_EQ(text(13), w.status);
    EXPECT_EQ(text(14), w.astatus);
    EXPECT_EQ(q.Fields(15).IsNull(), !w.has_pair);
    EXPECT_EQ(q.Fields(17).IsNull(), !w.has_pair);
    if (!w.has_pair) continue;
    EXPECT_EQ(text(15), w.projno2);
    EXPECT_EQ(text(16), w.projname);
    // The text alone may not show whether a missing name came back null or empty, so null is
    // tested as well.
    EXPECT_EQ(q.Fields(16).IsNull(), w.projname.empty());
    EXPECT_EQ(text(17), w.code2);
    EXPECT_EQ(text(18), w.codename);
    EXPECT_EQ(text(19), w.accttype);
    EXPECT_NEAR(num(20), w.bdr1, 1e-6);
    EXPECT_NEAR(num(21), w.bcr1, 1e-6);
    EXPECT_NEAR(num(22), w.ba0, 1e-6);
    EXPECT_NEAR(num(23), w.ba1, 1e-6);
  }
}

}  // namespace proj3_test
