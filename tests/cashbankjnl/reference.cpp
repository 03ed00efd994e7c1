/*
 * Recomputes the account list and the journal in memory from whole tables, so that query results
 * can be compared with values no report SQL produced. ReferenceList filters and sorts the flex
 * values. ReferenceRows indexes combinations and headers by id, filters the journal lines into
 * rows, sums the opening balances, may add one filler row, then stamps the account part on the
 * rows and sorts them. Both get their tables through Read, whose cache lasts for the whole
 * process, so a ledger file changed after its first read is not read again.
 */
#include "tests/cashbankjnl/reference.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace cbj_test {
namespace {

// A raw table read whole: every value as text ('' for NULL) with its NULL flag.
struct Cell {
  std::string text;
  bool null = true;
  // NULL counts as zero, which keeps the sums below simple; text that does not start with a number
  // makes std::stod throw.
  double Num() const { return null ? 0 : std::stod(text); }
};
using Table = std::vector<std::vector<Cell>>;

Table ReadUncached(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite normally hands back a handle even when opening fails, so it is closed on this path
    // too.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path);
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    // The message is copied before the close because its memory belongs to the connection.
    std::string msg = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(msg);
  }
  Table out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<Cell> row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      Cell c;
      if (sqlite3_column_type(st, i) != SQLITE_NULL) {
        c.null = false;
        // The pointer from SQLite is valid only until the next step or finalize, so the text is
        // copied into the cell.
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

// The tables are read once per ledger file and statement.
const Table& Read(const std::string& path, const std::string& sql) {
  // Map nodes never move, so the references handed out stay valid while later statements are
  // added. There is no lock: calls must come from one thread at a time.
  static std::map<std::pair<std::string, std::string>, Table> cache;
  auto key = std::make_pair(path, sql);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, ReadUncached(path, sql)).first;
  return it->second;
}

// The first n characters of a UTF-8 text.
std::string Prefix(const std::string& s, size_t n) {
  size_t i = 0, chars = 0;
  while (i < s.size() && chars < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the sequence: 0x41 takes one byte, 0xE5 takes three.
    // Cutting by bytes could split a Chinese character.
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++chars;
  }
  // A sequence cut off at the end of the text can push i past the size, hence the min.
  return s.substr(0, std::min(i, s.size()));
}

struct Value {
  int set_id;
  std::string code, desc, attr5, attr6, attrs, enabled, start, end;
};

std::vector<Value> Values(const std::string& path) {
  std::vector<Value> out;
  for (const auto& r :
       Read(path,
            "SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6,"
            " COMPILED_VALUE_ATTRIBUTES, ENABLED_FLAG, START_DATE_ACTIVE, END_DATE_ACTIVE"
            " FROM FND_FLEX_VALUES_VL"))
    out.push_back({std::stoi(r[0].text), r[1].text, r[2].text, r[3].text, r[4].text, r[5].text,
                   r[6].text, r[7].text, r[8].text});
  return out;
}

// Year "2006" takes its name from attr5 and every other year from attr6; an empty attribute falls
// back to the description.
std::string NameByYear(const Value& v, const std::string& year) {
  const std::string& sy = year == "2006" ? v.attr5 : v.attr6;
  return sy.empty() ? v.desc : sy;
}

// The type is the fifth character of the compiled attributes, or empty when they are shorter.
std::string TypeOf(const Value& v) { return v.attrs.size() >= 5 ? v.attrs.substr(4, 1) : ""; }

// For 2006, values that start on 2007-01-01 or 9999-01-01 drop out; for any other year, those that
// end on 2006-12-31 do. A NULL date reads as '' and passes.
bool PassesChartYear(const Value& v, const std::string& year) {
  if (year == "2006") {
    const std::string s = v.start.substr(0, 10);
    return s != "2007-01-01" && s != "9999-01-01";
  }
  return v.end.substr(0, 10) != "2006-12-31";
}

}  // namespace

std::vector<ListRow> ReferenceList(const std::string& path, const ListRequest& r) {
  std::vector<ListRow> out;
  // Both sides are cut to the same length. With compare 4, "233" stays "233" and the head of
  // "23301" is "2330", so only the account "233" itself matches; with compare 3 both match.
  const std::string c1 = r.code1.substr(0, r.compare), c2 = r.code2.substr(0, r.compare);
  for (const Value& v : Values(path)) {
    if (v.set_id != r.coa_id || v.enabled != "Y") continue;
    const std::string head = v.code.substr(0, r.compare);
    if (head != c1 && head != c2) continue;
    if (!PassesChartYear(v, r.year)) continue;
    out.push_back({v.code, NameByYear(v, r.year), TypeOf(v)});
  }
  std::sort(out.begin(), out.end(),
            [](const ListRow& a, const ListRow& b) { return a.code < b.code; });
  return out;
}

std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  if (r.sele_code.empty()) return {};  // an empty code binds as NULL: nothing matches
  const size_t n = r.sele_code.size();
  // Periods are written month-year, so year 2016 gives "01-2016" here, and the first two
  // characters of a period are its month.
  const std::string p0 = "01-" + r.year;
  const std::string m1 = r.period1.substr(0, 2), m2 = r.period2.substr(0, 2);

  struct Comb {
    int chart;
    std::string unit, seg3, summary;
  };
  std::map<int, Comb> combs;
  for (const auto& c : Read(path,
                            "SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3,"
                            " SUMMARY_FLAG FROM GL_CODE_COMBINATIONS"))
    combs[std::stoi(c[0].text)] = {c[1].null ? 0 : std::stoi(c[1].text), c[2].text, c[3].text,
                                   c[4].text};
  auto under_code = [&](const Comb& c) {
    // With code "1002", segment "100201" matches and has even length 6; "1002011" matches only
    // when the even rule is off.
    return c.seg3.substr(0, n) == r.sele_code && (!rules.even || c.seg3.size() % 2 == 0);
  };
  // The detail combinations of the unit under the code.
  auto in_hc = [&](int id) {
    auto it = combs.find(id);
    if (it == combs.end()) return false;
    const Comb& c = it->second;
    return c.chart == r.acct_id && c.unit == r.ins_code && c.summary == "N" && under_code(c);
  };

  std::map<int, std::pair<std::string, std::string>> headers;  // id -> actual flag, name
  for (const auto& h : Read(path, "SELECT JE_HEADER_ID, ACTUAL_FLAG, NAME FROM GL_JE_HEADERS"))
    headers[std::stoi(h[0].text)] = {h[1].text, h[2].text};

  std::vector<Row> rows;
  struct Key {
    std::string adate, voucher;
    long sk1, sk2;
  };
  // Runs parallel to rows, index by index: each push to one needs a push to the other, or the
  // final sort reads the wrong key.
  std::vector<Key> keys;
  bool activity = false;  // a line of this set of books in the range on the combinations
  for (const auto& l :
       Read(path,
            "SELECT JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, PERIOD_NAME,"
            " EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR, DESCRIPTION, ATTRIBUTE1,"
            " ATTRIBUTE2 FROM GL_JE_LINES")) {
    const int header = std::stoi(l[0].text);
    auto h = headers.find(header);
    if (h == headers.end() || h->second.first != "A") continue;
    if (l[2].null || std::stoi(l[2].text) != r.sob_id) continue;
    const std::string& period = l[4].text;
    // The length test comes first because substr(3, 4) throws on a text shorter than three
    // characters.
    if (period.size() < 7 || period.substr(3, 4) != r.year) continue;
    const std::string month = period.substr(0, 2);
    // Months are two digits, so text order equals number order; a range "01" to "13" takes in
    // period 13.
    if (month < m1 || month > m2) continue;
    if (rules.posted_only && l[6].text != "P") continue;
    const int cc = std::stoi(l[3].text);
    // Set after the posted test, so in a posted-only run an unposted line does not hold back the
    // filler row. The row test below is looser than in_hc: it ignores chart and summary flag.
    if (in_hc(cc)) activity = true;
    auto c = combs.find(cc);
    if (c == combs.end() || c->second.unit != r.ins_code || !under_code(c->second)) continue;
    Row row;
    row.codetype = r.code_type;
    row.code = r.sele_code;
    row.periodname = period;
    row.adate = l[5].text;
    row.ayear = row.adate.substr(0, 4);
    row.amonth = row.adate.substr(5, 2);
    row.aday = row.adate.substr(8, 2);
    row.zp = l[11].text;
    row.vouchername = Prefix(h->second.second, 11);
    row.name = l[10].null ? " " : l[10].text;
    row.note = l[9].null ? " " : l[9].text;
    row.pdr = l[7].Num();
    row.pcr = l[8].Num();
    row.status = l[6].text == "U" ? "*" : "";
    row.astatus = rules.posted_only ? "P" : "A";
    rows.push_back(row);
    keys.push_back({row.adate, row.vouchername, header, std::stol(l[1].text)});
  }

  // Begin balances of the combinations at the year's first period and the range's first.
  double bdr0 = 0, bcr0 = 0, bdr1 = 0, bcr1 = 0;
  // Counts of balance rows, kept apart from the sums so that no row at all (a NULL balance)
  // differs from a sum of zero.
  int n0 = 0, n1 = 0;
  for (const auto& b :
       Read(path,
            "SELECT SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,"
            " ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR FROM GL_BALANCES")) {
    if (std::stoi(b[0].text) != r.sob_id || b[2].text != "CNY" || b[4].text != "A") continue;
    if (!in_hc(std::stoi(b[1].text))) continue;
    if (b[3].text == p0) {
      bdr0 += b[5].Num();
      bcr0 += b[6].Num();
      ++n0;
    }
    // Not an else: when the range starts in January, both periods are the same and the row counts
    // in both sums.
    if (b[3].text == r.period1) {
      bdr1 += b[5].Num();
      bcr1 += b[6].Num();
      ++n1;
    }
  }
  bool any_hc = false;
  for (const auto& [id, c] : combs)
    if (in_hc(id)) any_hc = true;
  // The filler stands for an account with an opening balance but no lines. Debit 500 against
  // credit 500 nets to zero and gives none; the tolerance absorbs rounding.
  if (any_hc && !activity && std::abs(bdr1 - bcr1) > 1e-6) {
    Row row;
    row.codetype = r.code_type;
    row.code = r.sele_code;
    row.periodname = r.period1;
    row.ayear = r.year;
    row.amonth = m1;
    row.astatus = rules.posted_only ? "P" : "A";
    rows.push_back(row);
    keys.push_back({"", "", 0, 0});
  }

  // The account part.
  for (const Value& v : Values(path)) {
    if (v.set_id != r.coa_id || v.enabled != "Y") continue;
    // The chosen account is the value itself, however long (not its cut code).
    if (v.code != r.sele_code) continue;
    const std::string type = TypeOf(v);
    // Types A and E carry debit balances; any other type, an empty one included, is treated as
    // credit.
    const bool debit = type == "A" || type == "E";
    for (Row& row : rows) {
      row.has_account = true;
      row.code2 = v.code;
      row.codename = NameByYear(v, r.year);
      row.accttype = debit ? "借" : "贷";
      // Movement from the start of the year to the start of the range: 100 at the year's first
      // period and 250 at the range's first give 150.
      row.bdr1 = bdr1 - bdr0;
      row.bcr1 = bcr1 - bcr0;
      row.ba0_null = n0 == 0;
      row.ba1_null = n1 == 0;
      // The balance is signed by the account's side: debit 100 and credit 400 give 300 on a credit
      // account and -300 on a debit one.
      row.ba0 = n0 == 0 ? 0 : debit ? bdr0 - bcr0 : bcr0 - bdr0;
      row.ba1 = n1 == 0 ? 0 : debit ? bdr1 - bcr1 : bcr1 - bdr1;
    }
  }

  // Date order (the filler row, without a date, last), then voucher, then line.
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // False sorts before true, so the emptiness flags put blank dates and vouchers last. Header id
  // and line number settle ties, which std::sort alone would leave in no fixed order.
  std::sort(order.begin(), order.end(), [&keys](size_t a, size_t b) {
    const Key &x = keys[a], &y = keys[b];
    const bool xe = x.adate.empty(), ye = y.adate.empty();
    return std::make_tuple(xe, x.adate, x.voucher.empty(), x.voucher, x.sk1, x.sk2) <
           std::make_tuple(ye, y.adate, y.voucher.empty(), y.voucher, y.sk1, y.sk2);
  });
  std::vector<Row> sorted;
  for (size_t i : order) sorted.push_back(rows[i]);
  return sorted;
}

}  // namespace cbj_test
