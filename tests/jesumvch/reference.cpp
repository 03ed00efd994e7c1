/*
 * Recomputes the expected query results by filtering, joining and grouping whole tables in memory,
 * so that SQL results can be compared with plain loops. Load reads a ledger file once into a
 * static cache of records and id indexes. PeriodLines joins each journal line to its account,
 * header and batch and drops those outside the request. ReferenceSummary groups what is left and
 * splits each group into debit and credit rows, while ReferenceVoucherHead reduces it to distinct
 * voucher numbers with their status. Everything between these steps is passed as pointers into the
 * cached ledger, which must stay loaded meanwhile.
 */
#include "tests/jesumvch/reference.h"
#include "tests/support/ledger_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

namespace jesumvch_test {
namespace {

using Db = testsupport::LedgerDb;

// One database value, with NULL kept apart from empty text. A NULL or a value stored as text has
// num 0, so Int() gives 0 for both; callers test null where an id of 0 could be mistaken for a
// real one.
struct Raw {
  bool null = true;
  std::string text;
  double num = 0;
  long long Int() const { return static_cast<long long>(num); }
};

Raw Get(sqlite3_stmt* st, int i) {
  Raw r;
  // The type is read before sqlite3_column_text, since that call may convert the value and leave
  // its type undefined. Numbers get both num and text, which lets ids be compared by number and
  // also serve as key parts.
  const int type = sqlite3_column_type(st, i);
  if (type == SQLITE_NULL) return r;
  r.null = false;
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) r.num = sqlite3_column_double(st, i);
  const unsigned char* t = sqlite3_column_text(st, i);
  r.text = t ? reinterpret_cast<const char*>(t) : "";
  return r;
}

using Record = std::map<std::string, Raw>;

// Records are keyed by column name, and the readers use at(), so a column that the table lacks
// throws instead of passing as NULL.
std::vector<Record> Table(Db& db, const std::string& table) {
  std::vector<Record> out;
  db.Each("SELECT * FROM " + table, [&](sqlite3_stmt* st) {
    Record rec;
    for (int i = 0; i < sqlite3_column_count(st); ++i) rec[sqlite3_column_name(st, i)] = Get(st, i);
    out.push_back(std::move(rec));
  });
  return out;
}

// The first n characters of a UTF-8 text.
std::string Chars(const std::string& s, size_t n) {
  // The lead byte gives the length of each character. 记字1606-0026 has 2 characters of 3 bytes and
  // 9 of 1 byte, so cutting to 11 characters keeps all 15 bytes, where a cut by bytes would split
  // the number.
  size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    const unsigned char c = s[i];
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++count;
  }
  return s.substr(0, std::min(i, s.size()));
}

// Both ends are inclusive, and a NULL at either end means not in effect. The comparison is by
// text, which follows time order as long as both sides are written as YYYY-MM-DD HH:MM:SS.
bool InEffect(const Record& rec, const std::string& moment) {
  const Raw& s = rec.at("EFFECTIVE_START_DATE");
  const Raw& e = rec.at("EFFECTIVE_END_DATE");
  return !s.null && !e.null && s.text <= moment && moment <= e.text;
}

std::string SiteProfile(Db& db, const std::string& option) {
  std::string value;
  db.Each(
      "SELECT O.PROFILE_OPTION_NAME, V.LEVEL_ID, V.PROFILE_OPTION_VALUE FROM FND_PROFILE_OPTIONS O "
      "JOIN FND_PROFILE_OPTION_VALUES V ON V.PROFILE_OPTION_ID = O.PROFILE_OPTION_ID AND "
      "V.APPLICATION_ID = O.APPLICATION_ID",
      [&](sqlite3_stmt* st) {
        // The option name must match in letter case too. The first non-empty value at level 10001
        // wins, and the result stays empty if there is none.
        if (Get(st, 0).text == option && Get(st, 1).Int() == 10001 && value.empty())
          value = Get(st, 2).text;
      });
  return value;
}

// The index maps point into the vectors of the same object, so the vectors must not change after
// construction, and a copied Ledger would still point into its source. If an id occurs twice, the
// later record wins.
struct Ledger {
  std::vector<Record> lines, headers, batches, combos, values, users, people, assignments;
  std::map<long long, const Record*> header_by_id, batch_by_id, combo_by_id;
  std::string monitor, chuna;
  explicit Ledger(Db& db)
      : lines(Table(db, "GL_JE_LINES")),
        headers(Table(db, "GL_JE_HEADERS")),
        batches(Table(db, "GL_JE_BATCHES")),
        combos(Table(db, "GL_CODE_COMBINATIONS")),
        values(Table(db, "FND_FLEX_VALUES")),
        users(Table(db, "FND_USER")),
        people(Table(db, "PER_ALL_PEOPLE_F")),
        assignments(Table(db, "PER_ALL_ASSIGNMENTS_F")),
        monitor(SiteProfile(db, "GL_MONITOR")),
        chuna(SiteProfile(db, "gl_chuna")) {
    for (const Record& h : headers) header_by_id[h.at("JE_HEADER_ID").Int()] = &h;
    for (const Record& b : batches) batch_by_id[b.at("JE_BATCH_ID").Int()] = &b;
    for (const Record& c : combos) combo_by_id[c.at("CODE_COMBINATION_ID").Int()] = &c;
  }
};

// The returned reference stays valid until the same path is loaded again after its file changed,
// because that replaces the ledger. Loading another path leaves it alone, as map entries do not
// move.
const Ledger& Load(const std::string& path) {
  // Fixtures reuse file names: a file is read again when its size or time changed.
  struct Entry {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::unique_ptr<Ledger> ledger;
  };
  static std::map<std::string, Entry> cache;
  const auto size = std::filesystem::file_size(path);
  const auto time = std::filesystem::last_write_time(path);
  Entry& e = cache[path];
  if (!e.ledger || e.size != size || e.time != time) {
    Db db(path);
    e.ledger = std::make_unique<Ledger>(db);
    e.size = size;
    e.time = time;
  }
  return *e.ledger;
}

// A journal line with its account, header and batch, all owned by the cached Ledger.
struct Line {
  const Record* l;
  const Record* cc;
  const Record* h;
  const Record* b;
};

// The lines of the period, set of books and unit in actual headers and batches of the
// set of books and period, of the journal source (chart test where asked).
std::vector<Line> PeriodLines(const Ledger& lg, const Request& r, bool chart_test) {
  std::vector<Line> out;
  for (const Record& l : lg.lines) {
    if (l.at("SET_OF_BOOKS_ID").null || l.at("SET_OF_BOOKS_ID").Int() != r.sob_id) continue;
    if (l.at("PERIOD_NAME").null || l.at("PERIOD_NAME").text != r.period) continue;
    auto c = lg.combo_by_id.find(l.at("CODE_COMBINATION_ID").Int());
    // A NULL combination id reads as 0 in the lookup above, so it is rejected here even if a
    // combination with id 0 exists.
    if (l.at("CODE_COMBINATION_ID").null || c == lg.combo_by_id.end()) continue;
    const Record& cc = *c->second;
    // The summary asks for this test and the voucher-number list does not, so the list can hold
    // numbers from accounts of another chart.
    if (chart_test && cc.at("CHART_OF_ACCOUNTS_ID").Int() != r.acct_id) continue;
    if (cc.at("SEGMENT1").null || cc.at("SEGMENT1").text != r.ins_code) continue;
    auto h = lg.header_by_id.find(l.at("JE_HEADER_ID").Int());
    if (h == lg.header_by_id.end()) continue;
    const Record& hd = *h->second;
    if (hd.at("ACTUAL_FLAG").text != "A") continue;
    if (hd.at("JE_SOURCE").null || hd.at("JE_SOURCE").text != r.source) continue;
    auto b = lg.batch_by_id.find(hd.at("JE_BATCH_ID").Int());
    if (hd.at("JE_BATCH_ID").null || b == lg.batch_by_id.end()) continue;
    const Record& bt = *b->second;
    if (bt.at("SET_OF_BOOKS_ID").Int() != r.sob_id || bt.at("DEFAULT_PERIOD_NAME").text != r.period ||
        bt.at("ACTUAL_FLAG").text != "A")
      continue;
    out.push_back({&l, &cc, &hd, &bt});
  }
  return out;
}

// Three treatments of missing text live side by side: TextOf turns empty text into NULL, OrBlank
// turns both NULL and empty into one space, and PartOf below keeps NULL and empty apart. Swapping
// them changes either the cells or the grouping.
Cell TextOf(const Raw& r) { return r.null || r.text.empty() ? Cell::Null() : Cell::Text(r.text); }
Cell IntOf(const Raw& r) { return r.null ? Cell::Null() : Cell::Num(r.num); }
std::string OrBlank(const Raw& r) { return r.null || r.text.empty() ? " " : r.text; }

// A NULL-aware key part: (is null, text).
using Part = std::pair<bool, std::string>;
Part PartOf(const Raw& r) { return {r.null, r.null ? std::string() : r.text}; }

}  // namespace

const std::vector<std::string>& SummaryColumns() {
  static const std::vector<std::string> c = {
      "MONITOR", "CHUNA",           "APERIOD",  "ADATE", "ANO",  "",     "ANAME",
      "ANOTE",   "CODE1",           "CODE3",    "FJ",    "CREATED_BY", "LAST_UPDATED_BY",
      "CODENAME", "DR",             "CR",       "ASTATUS", "CREATED_NAME", "GZ_NAME", "FH_NAME"};
  return c;
}

std::vector<Row> ReferenceSummary(const std::string& path, bool unposted, const Request& r,
                                  const std::string& now) {
  const Ledger& lg = Load(path);
  // Names and reviewers are looked up at midnight: 2026-06-01 10:00:00 becomes 2026-06-01
  // 00:00:00, so a record that ends at that midnight still counts for the whole day.
  const std::string day = now.substr(0, 10) + " 00:00:00";

  // Account names by code cut to 14: the first by name of the names for the year.
  std::map<std::string, std::string> acct_name;
  for (const Record& v : lg.values) {
    if (v.at("FLEX_VALUE_SET_ID").Int() != r.coa_id || v.at("FLEX_VALUE").null) continue;
    const std::string code = Chars(v.at("FLEX_VALUE").text, 14);
    // Year 2006 reads ATTRIBUTE5 and any other year ATTRIBUTE6; if that is NULL or empty, the
    // description serves. A value with neither gives no name and cannot displace one already found
    // for the same code.
    const Raw& attr = r.year == "2006" ? v.at("ATTRIBUTE5") : v.at("ATTRIBUTE6");
    const Raw& name = !attr.null && !attr.text.empty() ? attr : v.at("DESCRIPTION");
    if (name.null || name.text.empty()) continue;
    auto it = acct_name.find(code);
    if (it == acct_name.end() || name.text < it->second) acct_name[code] = name.text;
  }
  // Users' current last names (distinct per user) and reviewers, at the start of the day.
  std::map<long long, std::vector<std::string>> names;
  std::map<long long, std::string> reviewer;
  for (const Record& u : lg.users) {
    if (u.at("EMPLOYEE_ID").null) continue;
    const long long id = u.at("USER_ID").Int(), person = u.at("EMPLOYEE_ID").Int();
    // NULL and empty last names have the same text here, so they collapse into one entry, which
    // later becomes a NULL cell.
    std::set<std::string> seen;
    bool current = false;
    for (const Record& p : lg.people) {
      if (p.at("PERSON_ID").Int() != person || !InEffect(p, day)) continue;
      current = true;
      if (seen.insert(p.at("LAST_NAME").text).second) names[id].push_back(p.at("LAST_NAME").text);
    }
    // A user whose person has no record in effect gets neither a name nor a reviewer.
    if (!current) continue;
    for (const Record& a : lg.assignments) {
      if (a.at("PERSON_ID").Int() != person || !InEffect(a, day) || a.at("SUPERVISOR_ID").null) continue;
      for (const Record& s : lg.people) {
        if (s.at("PERSON_ID").Int() != a.at("SUPERVISOR_ID").Int() || !InEffect(s, day)) continue;
        if (s.at("LAST_NAME").null) continue;
        // Several assignments or supervisors may be in effect at once; the smallest last name in
        // byte order is kept, so the result does not depend on the order of the records.
        auto it = reviewer.find(id);
        if (it == reviewer.end() || s.at("LAST_NAME").text < it->second) reviewer[id] = s.at("LAST_NAME").text;
      }
    }
  }

  // The groups of agreeing lines and their sums.
  using Key = std::tuple<std::string, Part, std::string, Part, Part, std::string, std::string, Part,
                         Part, Part, Part, Part>;
  // Lines with equal keys share a group. The cells taken from the first line are all key parts or
  // looked up by one, so it does not matter which line came first. The pointer goes into the local
  // list of lines, which must not be resized.
  struct Group {
    const Line* first = nullptr;
    std::string ano;
    double dr = 0, cr = 0;
  };
  std::map<Key, Group> groups;
  const std::vector<Line> lines = PeriodLines(lg, r, true);
  for (const Line& x : lines) {
    if (!unposted && x.l->at("STATUS").text != "P") continue;
    const Raw& name = x.h->at("NAME");
    // An empty bound on either side selects nothing; it does not mean an open range.
    if (name.null || r.ano1.empty() || r.ano2.empty()) continue;
    const std::string ano = Chars(name.text, 11);
    // The range is inclusive and compared as text after the cut to 11 characters, so anything a
    // header name carries beyond that affects neither the range nor the grouping.
    if (ano < r.ano1 || ano > r.ano2) continue;
    const Key key{ano,
                  PartOf(x.cc->at("SEGMENT3")),
                  x.l->at("PERIOD_NAME").text,
                  PartOf(x.l->at("EFFECTIVE_DATE")),
                  PartOf(x.b->at("NAME")),
                  OrBlank(x.l->at("ATTRIBUTE1")),
                  OrBlank(x.l->at("DESCRIPTION")),
                  PartOf(x.cc->at("SEGMENT1")),
                  PartOf(x.l->at("STATUS")),
                  PartOf(x.l->at("ATTRIBUTE5")),
                  PartOf(x.h->at("CREATED_BY")),
                  PartOf(x.h->at("LAST_UPDATED_BY"))};
    Group& g = groups[key];
    if (!g.first) g.first = &x;
    g.ano = ano;
    // A NULL amount adds nothing, so a group with NULL amounts throughout sums to 0 and gives no
    // row.
    if (!x.l->at("ACCOUNTED_DR").null) g.dr += x.l->at("ACCOUNTED_DR").num;
    if (!x.l->at("ACCOUNTED_CR").null) g.cr += x.l->at("ACCOUNTED_CR").num;
  }

  std::vector<Row> out;
  for (const auto& [key, g] : groups) {
    const Line& x = *g.first;
    // The list is never empty: an unknown user or one without a name gives a single NULL cell.
    // Otherwise the loops over it below would drop the group's rows.
    auto names_of = [&](const Raw& user) -> std::vector<Cell> {
      if (user.null) return {Cell::Null()};
      auto it = names.find(user.Int());
      if (it == names.end()) return {Cell::Null()};
      std::vector<Cell> cells;
      for (const std::string& n : it->second) cells.push_back(n.empty() ? Cell::Null() : Cell::Text(n));
      return cells;
    };
    Cell codename = Cell::Null();
    if (!x.cc->at("SEGMENT3").null) {
      // The names are keyed by codes cut to 14 characters but looked up with the whole segment, so
      // a longer segment finds no name.
      auto it = acct_name.find(x.cc->at("SEGMENT3").text);
      if (it != acct_name.end()) codename = Cell::Text(it->second);
    }
    Cell fh = Cell::Null();
    if (!x.h->at("CREATED_BY").null) {
      auto it = reviewer.find(x.h->at("CREATED_BY").Int());
      if (it != reviewer.end() && !it->second.empty()) fh = Cell::Text(it->second);
    }
    const std::string attr5 = x.l->at("ATTRIBUTE5").null ? "" : x.l->at("ATTRIBUTE5").text;
    // A group with debit 150 and credit 40 gives two rows, (150, 0) and (0, 40). On the credit row
    // the absolute debit is 0.
    for (int side = 1; side <= 2; ++side) {
      const double dr = side == 1 ? g.dr : 0, cr = side == 2 ? g.cr : 0;
      // Rounding to six decimals drops sums that are zero but for floating-point residue, such as
      // 0.1 + 0.2 - 0.3. Negative sums stay: a debit of -20 gives a row with 20 in the unnamed
      // column and -20 in DR.
      if (std::round((side == 1 ? dr : cr) * 1e6) == 0) continue;
      // Every preparer name is paired with every updater name, so a user with two different
      // current last names doubles the rows, and with them the amounts.
      for (const Cell& created : names_of(x.h->at("CREATED_BY")))
        for (const Cell& updater : names_of(x.h->at("LAST_UPDATED_BY"))) {
          Row row = {lg.monitor.empty() ? Cell::Null() : Cell::Text(lg.monitor),
                     lg.chuna.empty() ? Cell::Null() : Cell::Text(lg.chuna),
                     Cell::Text(x.l->at("PERIOD_NAME").text),
                     TextOf(x.l->at("EFFECTIVE_DATE")),
                     Cell::Text(g.ano),
                     Cell::Num(std::fabs(dr)),
                     Cell::Text(OrBlank(x.l->at("ATTRIBUTE1"))),
                     Cell::Text(OrBlank(x.l->at("DESCRIPTION"))),
                     TextOf(x.cc->at("SEGMENT1")),
                     TextOf(x.cc->at("SEGMENT3")),
                     Cell::Text("附件 " + attr5 + " 张"),
                     IntOf(x.h->at("CREATED_BY")),
                     IntOf(x.h->at("LAST_UPDATED_BY")),
                     codename,
                     Cell::Num(dr),
                     Cell::Num(cr),
                     Cell::Null(),
                     created,
                     updater,
                     fh};
          out.push_back(std::move(row));
        }
    }
  }
  return out;
}

std::vector<Row> ReferenceVoucherHead(const std::string& path, const Request& r) {
  const Ledger& lg = Load(path);
  std::set<std::pair<std::string, Part>> seen;
  for (const Line& x : PeriodLines(lg, r, false)) {
    if (x.h->at("NAME").null) continue;
    // The set keeps distinct pairs, so a number whose headers have two different statuses is
    // listed twice.
    seen.insert({Chars(x.h->at("NAME").text, 11), PartOf(x.h->at("STATUS"))});
  }
  std::vector<std::pair<std::string, Part>> sorted(seen.begin(), seen.end());
  // By number, then status with NULL last.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second.first != b.second.first) return !a.second.first;
    return a.second.second < b.second.second;
  });
  std::vector<Row> out;
  for (const auto& [ano, status] : sorted)
    out.push_back({Cell::Text(ano), status.first ? Cell::Null() : Cell::Text(status.second)});
  return out;
}

}  // namespace jesumvch_test
