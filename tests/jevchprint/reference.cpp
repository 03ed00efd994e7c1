/*
 * Works out the rows that the voucher and list queries should return, by looping over whole tables
 * held in memory. Load reads a ledger file once and keeps it as a Context, whose Ledger holds the
 * tables and lookups by id. Ledger::Lines applies the joins and filters shared by vouchers,
 * batches and voucher numbers; the functions built on it add their own conditions, treatment of
 * duplicates and order. VoucherColumns and ReferenceVouchers branch on the same query settings and
 * must change together, because a cell belongs to a column by position alone.
 */
#include "tests/jevchprint/reference.h"
#include "tests/support/ledger_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

namespace jevchprint_test {
namespace {

using jevchprint::Mode;
using jevchprint::VoucherQuery;

using Db = testsupport::LedgerDb;

// A raw value: NULL or a text / number as stored.
struct Raw {
  // A default Raw is NULL. A stored number fills both text and num, while a stored text leaves num
  // at 0.
  bool null = true;
  std::string text;
  double num = 0;
  // NULL and non-numeric texts give 0 here, so callers that must tell them from a real 0 test null
  // as well. Going through double keeps ids exact up to 2^53.
  long long Int() const { return static_cast<long long>(num); }
};

Raw Get(sqlite3_stmt* st, int i) {
  Raw r;
  // The type has to be read before sqlite3_column_text, which may convert the value and leave the
  // reported type undefined.
  const int type = sqlite3_column_type(st, i);
  if (type == SQLITE_NULL) return r;
  r.null = false;
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) r.num = sqlite3_column_double(st, i);
  const unsigned char* t = sqlite3_column_text(st, i);
  // The bytes are copied at once because SQLite's pointer does not outlive the current row.
  r.text = t ? reinterpret_cast<const char*>(t) : "";
  return r;
}

// Rows of a table as column name -> raw value.
using Record = std::map<std::string, Raw>;

// The table name is pasted into the SQL, so it must be a plain identifier; callers here pass
// literals. Rows come in whatever order SQLite yields, as there is no ORDER BY.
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
  // i counts bytes and count counts characters: for "附件 1" and n = 2, i goes 0, 3, 6 and the
  // result is "附件".
  size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    const unsigned char c = s[i];
    // The lead byte gives the length of the character, for example 0xE9 (the start of 附) means 3
    // bytes.
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++count;
  }
  // A text that breaks off inside its last character can push i past the end, hence the min.
  return s.substr(0, std::min(i, s.size()));
}

// An empty text becomes a NULL cell too, so the two cannot be told apart in the results.
Cell TextCell(const Raw& r) { return r.null || r.text.empty() ? Cell::Null() : Cell::Text(r.text); }
Cell NumCell(const Raw& r) { return r.null ? Cell::Null() : Cell::Num(r.num); }

// Compares dates as texts, which works because "YYYY-MM-DD HH:MM:SS" sorts in time order. Both
// ends are inclusive, and a row with either date NULL is not current.
bool Current(const Record& rec, const std::string& now) {
  const Raw& s = rec.at("EFFECTIVE_START_DATE");
  const Raw& e = rec.at("EFFECTIVE_END_DATE");
  return !s.null && !e.null && s.text <= now && now <= e.text;
}

// The site-level profile value of an option.
std::string Profile(Db& db, const std::string& option) {
  std::string value;
  bool found = false;
  db.Each(
      "SELECT O.PROFILE_OPTION_NAME, V.LEVEL_ID, V.PROFILE_OPTION_VALUE FROM FND_PROFILE_OPTIONS O "
      "JOIN FND_PROFILE_OPTION_VALUES V ON V.PROFILE_OPTION_ID = O.PROFILE_OPTION_ID AND "
      "V.APPLICATION_ID = O.APPLICATION_ID",
      [&](sqlite3_stmt* st) {
        // The first matching row wins, and option names are matched with case. With no match the
        // result stays empty, which ReferenceVouchers shows as a NULL cell.
        if (Get(st, 0).text == option && Get(st, 1).Int() == 10001 && !found) {
          value = Get(st, 2).text;
          found = true;
        }
      });
  return value;
}

// Every line that passes the joins and conditions common to the list and voucher
// queries (set of books, period, unit, actual header and batch).
struct Joined {
  // These pointers borrow from the Ledger that built them and are valid only while it lives
  // unchanged.
  const Record* line;
  const Record* cc;
  const Record* header;
  const Record* batch;
};

// The id maps point into the vectors beside them, so the vectors must not grow or be reordered
// after construction, and a copied Ledger would still point into its source.
struct Ledger {
  std::vector<Record> lines, headers, batches, combos, values, users, people, assignments;
  std::map<long long, const Record*> header_by_id, batch_by_id, combo_by_id;

  explicit Ledger(Db& db)
      : lines(Table(db, "GL_JE_LINES")),
        headers(Table(db, "GL_JE_HEADERS")),
        batches(Table(db, "GL_JE_BATCHES")),
        combos(Table(db, "GL_CODE_COMBINATIONS")),
        values(Table(db, "FND_FLEX_VALUES")),
        users(Table(db, "FND_USER")),
        people(Table(db, "PER_ALL_PEOPLE_F")),
        assignments(Table(db, "PER_ALL_ASSIGNMENTS_F")) {
    // If an id occurs twice, the last row read replaces the earlier one in the lookup.
    for (const Record& h : headers) header_by_id[h.at("JE_HEADER_ID").Int()] = &h;
    for (const Record& b : batches) batch_by_id[b.at("JE_BATCH_ID").Int()] = &b;
    for (const Record& c : combos) combo_by_id[c.at("CODE_COMBINATION_ID").Int()] = &c;
  }

  // Acts as a chain of inner joins: a line is dropped at the first missing partner or failed
  // condition, and the rest keep table order. chart_test adds the chart of accounts condition,
  // which the voucher query has and the two list queries do not.
  std::vector<Joined> Lines(const Request& r, bool chart_test) const {
    std::vector<Joined> out;
    for (const Record& l : lines) {
      // The null test matters because Int() turns NULL into 0, which would equal a request left at
      // its default sob_id of 0.
      if (l.at("SET_OF_BOOKS_ID").null || l.at("SET_OF_BOOKS_ID").Int() != r.sob_id) continue;
      if (l.at("PERIOD_NAME").text != r.period || l.at("PERIOD_NAME").null) continue;
      auto c = combo_by_id.find(l.at("CODE_COMBINATION_ID").Int());
      // The lookup above ran with 0 if the id was NULL, so its result may be used only after this
      // test. The header and batch lookups below follow the same pattern.
      if (l.at("CODE_COMBINATION_ID").null || c == combo_by_id.end()) continue;
      if (chart_test && c->second->at("CHART_OF_ACCOUNTS_ID").Int() != r.acct_id) continue;
      if (c->second->at("SEGMENT1").null || c->second->at("SEGMENT1").text != r.ins_code) continue;
      auto h = header_by_id.find(l.at("JE_HEADER_ID").Int());
      if (l.at("JE_HEADER_ID").null || h == header_by_id.end()) continue;
      if (h->second->at("ACTUAL_FLAG").text != "A") continue;
      auto b = batch_by_id.find(h->second->at("JE_BATCH_ID").Int());
      if (h->second->at("JE_BATCH_ID").null || b == batch_by_id.end()) continue;
      const Record& bt = *b->second;
      // The batch must itself agree with the request on set of books, period and actual flag; a
      // matching line is not enough.
      if (bt.at("SET_OF_BOOKS_ID").Int() != r.sob_id || bt.at("DEFAULT_PERIOD_NAME").text != r.period ||
          bt.at("ACTUAL_FLAG").text != "A")
        continue;
      out.push_back({&l, c->second, h->second, &bt});
    }
    return out;
  }

  // Last names of the users' current person rows: user id -> names (distinct
  // (user, person, name) rows), and the persons of each user.
  std::map<long long, std::vector<std::string>> UserNames(const std::string& now) const {
    std::map<long long, std::vector<std::string>> out;
    // A person may have several current rows. Equal last names count once, but two different ones
    // both stay, and each later yields its own voucher row.
    std::set<std::tuple<long long, long long, std::string>> seen;
    for (const Record& u : users) {
      if (u.at("EMPLOYEE_ID").null) continue;
      for (const Record& p : people) {
        if (p.at("PERSON_ID").Int() != u.at("EMPLOYEE_ID").Int() || !Current(p, now)) continue;
        auto key = std::make_tuple(u.at("USER_ID").Int(), p.at("PERSON_ID").Int(), p.at("LAST_NAME").text);
        if (seen.insert(key).second) out[u.at("USER_ID").Int()].push_back(p.at("LAST_NAME").text);
      }
    }
    return out;
  }

  // The reviewer of each user: the first by name of the current supervisors' current
  // last names.
  std::map<long long, std::string> Reviewers(const std::string& now) const {
    // Keeps one name per user, so a reviewer does not multiply voucher rows. Users without a
    // reviewer have no entry.
    std::map<long long, std::string> out;
    for (const Record& u : users) {
      if (u.at("EMPLOYEE_ID").null) continue;
      const long long person = u.at("EMPLOYEE_ID").Int();
      // The user's own person row must be current as well; otherwise the assignments are not
      // looked at.
      bool has_person = false;
      for (const Record& p : people)
        if (p.at("PERSON_ID").Int() == person && Current(p, now)) has_person = true;
      if (!has_person) continue;
      for (const Record& a : assignments) {
        if (a.at("PERSON_ID").Int() != person || !Current(a, now) || a.at("SUPERVISOR_ID").null) continue;
        for (const Record& s : people) {
          if (s.at("PERSON_ID").Int() != a.at("SUPERVISOR_ID").Int() || !Current(s, now)) continue;
          if (s.at("LAST_NAME").null) continue;
          const long long id = u.at("USER_ID").Int();
          auto it = out.find(id);
          // Keeps the smallest name in byte order: with supervisors "Wang" and "Li" the result is
          // "Li", whichever comes first in the table.
          if (it == out.end() || s.at("LAST_NAME").text < it->second) out[id] = s.at("LAST_NAME").text;
        }
      }
    }
    return out;
  }
};

// Members are initialised in the order declared, and everything after db reads from it, so db must
// stay first.
struct Context {
  Db db;
  Ledger lg;
  std::string monitor, chuna, chuna_jj;
  std::vector<Record> groups;
  explicit Context(const std::string& path)
      : db(path),
        lg(db),
        monitor(Profile(db, "GL_MONITOR")),
        chuna(Profile(db, "gl_chuna")),
        chuna_jj(Profile(db, "GLJJ_CHUNA")),
        groups(Table(db, "FND_USER_RESP_GROUPS")) {}
};

// The raw rows of a ledger file, read once per file.
const Context& Load(const std::string& path) {
  // Entries stay until the program ends, so a file changed after its first load still gives the
  // old rows, and references handed out remain valid.
  static std::map<std::string, std::unique_ptr<Context>> cache;
  auto& c = cache[path];
  // If the Context constructor throws, the slot stays null and the next call for that path tries
  // again.
  if (!c) c = std::make_unique<Context>(path);
  return *c;
}

}  // namespace

// Gives 26 columns in ANo mode and 27 in the other modes, which add ABATCH; ATTRIBUTE4 adds one
// more where it applies.
std::vector<std::string> VoucherColumns(const VoucherQuery& q) {
  std::vector<std::string> c = {"MONITOR", "CHUNA", "APERIOD", "ADATE"};
  if (q.mode != Mode::ANo) c.push_back("ABATCH");
  for (const char* n : {"ANO", "", "ANAME", "ANOTE", "CODE1", "CODE2", "CODE3", "CODE4", "CODE5",
                        "CODE6", "FJ", "JE_LINE_NUM", "CREATED_BY"})
    c.push_back(n);
  // Must be the same condition as with_attr4 in ReferenceVouchers. The mode then decides the
  // place: before LAST_UPDATED_BY for ANo, after ASTATUS otherwise.
  const bool attr4 = q.unposted && !q.jj;
  if (attr4 && q.mode == Mode::ANo) c.push_back("ATTRIBUTE4");
  for (const char* n : {"LAST_UPDATED_BY", "CODENAME", "PROJNAME", "DR", "CR", "ASTATUS"}) c.push_back(n);
  if (attr4 && q.mode != Mode::ANo) c.push_back("ATTRIBUTE4");
  for (const char* n : {"CREATED_NAME", "GZ_NAME", "FH_NAME"}) c.push_back(n);
  return c;
}

// Prepares the name lookups, filters the joined lines by status and mode, and expands each line
// into one row per combination of project name, creator name and updater name. Sorting comes last,
// on keys kept beside the rows.
std::vector<Row> ReferenceVouchers(const std::string& path, const VoucherQuery& q, const Request& r,
                                   const std::string& now) {
  const Context& ctx = Load(path);
  const Ledger& lg = ctx.lg;
  const std::string& monitor = ctx.monitor;
  const std::string& chuna = q.jj ? ctx.chuna_jj : ctx.chuna;
  const auto names = lg.UserNames(now);
  const auto reviewers = lg.Reviewers(now);
  const size_t cut = q.jj ? 13 : 14;

  // Account names by cut code: the first by name of the values' names for the year.
  std::map<std::string, std::string> acct_name;
  for (const Record& v : lg.values) {
    if (v.at("FLEX_VALUE_SET_ID").Int() != r.coa_id || v.at("FLEX_VALUE").null) continue;
    // Values are cut to 13 or 14 bytes, so several longer values can fall on one code. SEGMENT3 is
    // later looked up uncut, so only segments of at most that length can match.
    const std::string code = v.at("FLEX_VALUE").text.substr(0, std::min(cut, v.at("FLEX_VALUE").text.size()));
    // Year 2006 takes ATTRIBUTE5 and every other year ATTRIBUTE6; DESCRIPTION stands in when that
    // attribute is NULL or empty.
    const Raw& attr = r.year == "2006" ? v.at("ATTRIBUTE5") : v.at("ATTRIBUTE6");
    const Raw& name = !attr.null && !attr.text.empty() ? attr : v.at("DESCRIPTION");
    if (name.null || name.text.empty()) continue;
    auto it = acct_name.find(code);
    if (it == acct_name.end() || name.text < it->second) acct_name[code] = name.text;
  }
  // Project names by code (one per value).
  std::multimap<std::string, std::string> proj_name;
  for (const Record& v : lg.values) {
    if (v.at("FLEX_VALUE_SET_ID").Int() != r.proj_id || v.at("SUMMARY_FLAG").text != "N") continue;
    const std::string d = v.at("DESCRIPTION").text;
    // Only the part after the last '&' is kept: "A&B&C" gives "C", and a text without '&' stays
    // whole.
    const size_t amp = d.rfind('&');
    proj_name.emplace(v.at("FLEX_VALUE").text, amp == std::string::npos ? d : d.substr(amp + 1));
  }
  // The largest ATTRIBUTE4 of each header's lines.
  std::map<long long, std::string> attr4;
  // Runs over all lines of the ledger, not just those of the request. The maximum is by text, so
  // "9" beats "10".
  for (const Record& l : lg.lines) {
    const Raw& a = l.at("ATTRIBUTE4");
    if (a.null) continue;
    auto& m = attr4[l.at("JE_HEADER_ID").Int()];
    if (a.text > m) m = a.text;
  }

  struct Sorted {
    std::string ano;
    double absdr;
    long long header, line_num;
    Row row;
    std::string codename, projname, fh;
  };
  std::vector<Sorted> rows;
  for (const Joined& j : lg.Lines(r, true)) {
    const Record& l = *j.line;
    const Record& h = *j.header;
    const Record& cc = *j.cc;
    const bool line_posted = l.at("STATUS").text == "P" && !l.at("STATUS").null;
    const bool header_posted = h.at("STATUS").text == "P" && !h.at("STATUS").null;
    // Without unposted, only lines with status P count, whatever the status of their header.
    if (!q.unposted && !line_posted) continue;
    const std::string ano = Chars(h.at("NAME").text, 11);
    // Inside this switch, continue moves on to the next joined line, while break accepts the line.
    // An empty request value matches nothing in its mode.
    switch (q.mode) {
      case Mode::ABatch:
        if (r.batch.empty() || j.batch->at("NAME").null || j.batch->at("NAME").text != r.batch) continue;
        break;
      case Mode::ANo:
        // The bounds are inclusive and compared as texts against the number cut to 11 characters,
        // so equal bounds select one number.
        if (r.ano1.empty() || r.ano2.empty() || h.at("NAME").null || ano < r.ano1 || ano > r.ano2) continue;
        break;
      // std::stoll throws if the user is not numeric, so the request must carry a user id and not
      // a name.
      case Mode::AUser:
        if (r.user.empty() || h.at("CREATED_BY").null || h.at("CREATED_BY").Int() != std::stoll(r.user))
          continue;
        break;
    }
    Raw updater = h.at("LAST_UPDATED_BY");
    // While unposted entries are included, an entry not yet posted shows no updater, neither id
    // nor name. ANo judges this by the line's status, the other modes by the header's.
    if (q.unposted && !(q.mode == Mode::ANo ? line_posted : header_posted)) updater = Raw();
    const bool with_attr4 = q.unposted && !q.jj;
    const auto a4 = attr4.find(h.at("JE_HEADER_ID").Int());
    const std::string attribute4 = a4 == attr4.end() ? "" : a4->second;

    const std::string code3 = cc.at("SEGMENT3").text;
    const auto an = acct_name.find(code3);
    const Cell codename = cc.at("SEGMENT3").null || an == acct_name.end() ? Cell::Null() : Cell::Text(an->second);
    const std::string proj_code = cc.at(q.jj ? "SEGMENT2" : "SEGMENT5").text;
    std::vector<Cell> projs;
    for (auto [it, end] = proj_name.equal_range(proj_code); it != end; ++it)
      projs.push_back(it->second.empty() ? Cell::Null() : Cell::Text(it->second));
    // A single NULL keeps the line when no project matches, as an outer join would; an empty list
    // would drop it from the loops below. names_of does the same for users.
    if (projs.empty()) projs.push_back(Cell::Null());
    auto names_of = [&](const Raw& id) {
      std::vector<Cell> out;
      if (!id.null)
        if (auto it = names.find(id.Int()); it != names.end())
          for (const auto& n : it->second) out.push_back(n.empty() ? Cell::Null() : Cell::Text(n));
      if (out.empty()) out.push_back(Cell::Null());
      return out;
    };
    const auto created = names_of(h.at("CREATED_BY"));
    const auto updaters = names_of(updater);
    Cell fh = Cell::Null();
    if (!h.at("CREATED_BY").null)
      if (auto it = reviewers.find(h.at("CREATED_BY").Int()); it != reviewers.end()) fh = Cell::Text(it->second);
    const double dr = l.at("ACCOUNTED_DR").null ? 0 : l.at("ACCOUNTED_DR").num;
    const double cr = l.at("ACCOUNTED_CR").null ? 0 : l.at("ACCOUNTED_CR").num;

    for (const Cell& proj : projs)
      for (const Cell& cu : created)
        for (const Cell& gu : updaters) {
          Row row;
          row.push_back(monitor.empty() ? Cell::Null() : Cell::Text(monitor));
          row.push_back(chuna.empty() ? Cell::Null() : Cell::Text(chuna));
          row.push_back(TextCell(l.at("PERIOD_NAME")));
          row.push_back(TextCell(l.at("EFFECTIVE_DATE")));
          if (q.mode != Mode::ANo) row.push_back(TextCell(j.batch->at("NAME")));
          row.push_back(ano.empty() ? Cell::Null() : Cell::Text(ano));
          row.push_back(Cell::Num(dr < 0 ? -dr : dr));
          // These two columns show one space where the value is NULL or empty, unlike the other
          // text columns, which show NULL.
          auto or_blank = [](const Raw& x) { return x.null || x.text.empty() ? Cell::Text(" ") : Cell::Text(x.text); };
          row.push_back(or_blank(l.at("ATTRIBUTE1")));
          row.push_back(or_blank(l.at("DESCRIPTION")));
          for (const char* s : {"SEGMENT1", "SEGMENT2", "SEGMENT3", "SEGMENT4", "SEGMENT5", "SEGMENT6"})
            row.push_back(TextCell(cc.at(s)));
          // A value of "3" gives "附件 3 张"; a NULL one leaves the two spaces with nothing between
          // them.
          row.push_back(Cell::Text("附件 " + l.at("ATTRIBUTE5").text + " 张"));
          row.push_back(NumCell(l.at("JE_LINE_NUM")));
          row.push_back(NumCell(h.at("CREATED_BY")));
          if (with_attr4 && q.mode == Mode::ANo)
            row.push_back(attribute4.empty() ? Cell::Null() : Cell::Text(attribute4));
          row.push_back(NumCell(updater));
          row.push_back(codename);
          row.push_back(proj);
          row.push_back(Cell::Num(dr));
          row.push_back(Cell::Num(cr));
          row.push_back(Cell::Null());
          if (with_attr4 && q.mode != Mode::ANo)
            row.push_back(attribute4.empty() ? Cell::Null() : Cell::Text(attribute4));
          // ATTRIBUTE4 takes the place of the creator's name when present. The loop over creator
          // names still runs, so a creator with two names gives two rows that are equal here.
          row.push_back(with_attr4 && !attribute4.empty() ? Cell::Text(attribute4) : cu);
          row.push_back(gu);
          row.push_back(fh);
          rows.push_back({ano, dr < 0 ? -dr : dr, h.at("JE_HEADER_ID").Int(), l.at("JE_LINE_NUM").Int(),
                          std::move(row), codename.text, proj.text, fh.text});
        }
  }
  // Orders by number, then larger absolute debit first, so lines without a debit come after those
  // with one. NULL names have empty text and sort first. Rows that differ only in creator or
  // updater name tie and keep loop order.
  std::stable_sort(rows.begin(), rows.end(), [](const Sorted& a, const Sorted& b) {
    if (a.ano != b.ano) return a.ano < b.ano;
    if (a.absdr != b.absdr) return a.absdr > b.absdr;
    if (a.header != b.header) return a.header < b.header;
    if (a.line_num != b.line_num) return a.line_num < b.line_num;
    return std::tie(a.codename, a.projname, a.fh) < std::tie(b.codename, b.projname, b.fh);
  });
  std::vector<Row> out;
  for (auto& s : rows) out.push_back(std::move(s.row));
  return out;
}

std::vector<Row> ReferenceBatches(const std::string& path, const Request& r) {
  const Ledger& lg = Load(path).lg;
  // The set both removes duplicates and sorts: by date, then name, then status, although the cells
  // put the name first. A batch whose headers have two statuses gives two rows.
  std::set<std::tuple<std::string, std::string, std::string>> distinct;
  for (const Joined& j : lg.Lines(r, false))
    distinct.insert({j.batch->at("DEFAULT_EFFECTIVE_DATE").text, j.batch->at("NAME").text,
                     j.header->at("STATUS").text});
  std::vector<Row> out;
  for (const auto& [date, name, status] : distinct)
    out.push_back({Cell::Text(name), Cell::Text(date), Cell::Text(status)});
  return out;
}

std::vector<Row> ReferenceVoucherHead(const std::string& path, const Request& r) {
  const Ledger& lg = Load(path).lg;
  // Headers that share the first 11 characters and the status merge into one row, sorted by number
  // and then status.
  std::set<std::pair<std::string, std::string>> distinct;
  for (const Joined& j : lg.Lines(r, false))
    distinct.insert({Chars(j.header->at("NAME").text, 11), j.header->at("STATUS").text});
  std::vector<Row> out;
  for (const auto& [no, status] : distinct) out.push_back({Cell::Text(no), Cell::Text(status)});
  return out;
}

std::vector<Row> ReferenceUsers(const std::string& path) {
  const Ledger& lg = Load(path).lg;
  const auto& groups = Load(path).groups;
  std::set<std::tuple<long long, std::string, long long, std::string>> distinct;
  for (const Record& u : lg.users) {
    // One group whose description contains any of the three words is enough.
    bool may = false;
    for (const Record& g : groups) {
      if (g.at("USER_ID").Int() != u.at("USER_ID").Int() || g.at("DESCRIPTION").null) continue;
      const std::string& d = g.at("DESCRIPTION").text;
      for (const char* w : {"总账会计", "总账超级", "总帐会计"})
        if (d.find(w) != std::string::npos) may = true;
    }
    if (!may || u.at("EMPLOYEE_ID").null) continue;
    // No date test applies here, so a person with former last names gives one row for each
    // distinct name.
    for (const Record& p : lg.people)
      if (p.at("PERSON_ID").Int() == u.at("EMPLOYEE_ID").Int())
        distinct.insert({u.at("USER_ID").Int(), u.at("USER_NAME").text, p.at("PERSON_ID").Int(),
                         p.at("LAST_NAME").text});
  }
  std::vector<Row> out;
  for (const auto& [id, name, person, last] : distinct)
    out.push_back({Cell::Num(static_cast<double>(id)), Cell::Text(name), Cell::Num(static_cast<double>(person)),
                   Cell::Text(last)});
  return out;
}

}  // namespace jevchprint_test
