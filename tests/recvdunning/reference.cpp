/*
 * Loads the ledger tables into maps and lists, then does the report's joins in memory: a key
 * missing from a map drops the line, as an inner join would. Subledger lines are passed over
 * twice, first to sum debit and credit per prepayment and then to list the lines whose key is
 * still open. General-ledger lines without a subledger link are grouped and appended after them. A
 * separate function builds the account list from the flex values alone. None of this shares code
 * with the report query, so the two can be checked against each other.
 */
#include "tests/recvdunning/reference.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>

namespace recvdunning_test {
namespace {

// Owns the connection for the length of one reference call and closes it at the end.
struct Db {
  sqlite3* db = nullptr;
  explicit Db(const std::string& path) {
    // Read-only mode also means that a wrong path throws here instead of creating an empty
    // database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~Db() { sqlite3_close(db); }
  // Calls fn once per row. The statement is valid only during that call, so fn must copy what it
  // wants to keep.
  void Each(const std::string& sql, const std::function<void(sqlite3_stmt*)>& fn) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW) fn(st);
    sqlite3_finalize(st);
  }
};

// NULL and empty text both come back as an empty string; OptStr is for columns where the
// difference counts.
std::string Str(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
// Ask this before reading the column as another type, since SQLite leaves the reported type
// undefined after a conversion.
bool Null(sqlite3_stmt* st, int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }
Text OptStr(sqlite3_stmt* st, int i) { return Null(st, i) ? Text() : Text(Str(st, i)); }
Num OptNum(sqlite3_stmt* st, int i) {
  return Null(st, i) ? Num() : Num(sqlite3_column_double(st, i));
}
// NULL reads as 0, which is why the loaders keep separate flags or optionals for ids that may be
// missing.
long long Int(sqlite3_stmt* st, int i) { return sqlite3_column_int64(st, i); }
std::string Day(const std::string& d) { return d.substr(0, 10); }
std::string Prefix(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }
double Z(const Num& n) { return n ? *n : 0.0; }

// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& s, size_t n) {
  // Steps over whole characters by skipping continuation bytes (10xxxxxx). 记字1602-0001 has 11
  // characters in 15 bytes, so a limit of 11 keeps it whole, while a cut at 11 bytes would leave
  // 记字1602-.
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// A missing code equals none of the texts and so falls through to the last value, like an unknown
// one.
std::string TypeText(const Text& code) {
  if (code == "NEI") return "内部";
  if (code == "VENDOR") return "外部";
  if (code == "EMPLOYEE") return "员工";
  return "其它";
}

struct Combination {
  long long chart = 0;
  std::string seg1, seg3;
  Text seg5;
};
// A vendor or source id of 0 may simply be NULL in the table; test the has_ flags before using
// either.
struct AeLine {
  long long header = 0, vendor = 0, ccid = 0;
  bool has_vendor = false, has_source_id = false;
  long long source_id = 0;
  std::string source;
  Text ref5, desc;
  std::optional<long long> docseq;
  Num dr, cr;
};
// An empty day stands for a NULL date. prepay names the distribution that this one is applied
// against, if there is one.
struct Dist {
  long long sob = 0;
  std::string day;
  std::optional<long long> prepay;
  Text reversal, posted;
};
// linked is true when the line has a subledger link. Such lines are left out of the general-ledger
// part.
struct JeLine {
  long long header = 0, sob = 0, ccid = 0;
  Text status, day;
  Num dr, cr;
  bool linked = false;
};
struct JeHeader {
  Text actual, name, source;
};

}  // namespace

// The rows are not sorted by supplier number as the query's are: subledger rows come in load
// order, followed by the general-ledger groups in key order.
std::vector<Row> ReferenceRows(const std::string& path, const Request& r, const Rules& rules) {
  Db db(path);
  // Keyed by value set as well as by code, because the same code may occur in several sets.
  std::map<std::pair<long long, std::string>, std::string> values;
  std::map<long long, Combination> ccs;
  std::map<long long, std::pair<long long, std::string>> ae_headers;
  std::vector<AeLine> ae_lines;
  std::map<long long, Dist> dists;
  std::map<long long, std::pair<std::string, Text>> vendors;
  std::vector<JeLine> je_lines;
  std::map<long long, JeHeader> je_headers;
  std::map<std::string, Text> sources;
  db.Each("SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION FROM FND_FLEX_VALUES_VL",
          [&](sqlite3_stmt* st) { values[{Int(st, 0), Str(st, 1)}] = Str(st, 2); });
  db.Each("SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3, SEGMENT5 "
          "FROM GL_CODE_COMBINATIONS",
          [&](sqlite3_stmt* st) {
            ccs[Int(st, 0)] = {Int(st, 1), Str(st, 2), Str(st, 3), OptStr(st, 4)};
          });
  db.Each("SELECT AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE FROM AP_AE_HEADERS_ALL",
          [&](sqlite3_stmt* st) { ae_headers[Int(st, 0)] = {Int(st, 1), Day(Str(st, 2))}; });
  db.Each("SELECT AE_HEADER_ID, THIRD_PARTY_ID, CODE_COMBINATION_ID, SOURCE_TABLE, SOURCE_ID, "
          "REFERENCE5, DESCRIPTION, SUBLEDGER_DOC_SEQUENCE_VALUE, ACCOUNTED_DR, ACCOUNTED_CR "
          "FROM AP_AE_LINES_ALL",
          [&](sqlite3_stmt* st) {
            AeLine a;
            a.header = Int(st, 0);
            a.has_vendor = !Null(st, 1);
            a.vendor = Int(st, 1);
            a.ccid = Int(st, 2);
            a.source = Str(st, 3);
            a.has_source_id = !Null(st, 4);
            a.source_id = Int(st, 4);
            a.ref5 = OptStr(st, 5);
            a.desc = OptStr(st, 6);
            if (!Null(st, 7)) a.docseq = Int(st, 7);
            a.dr = OptNum(st, 8);
            a.cr = OptNum(st, 9);
            ae_lines.push_back(a);
          });
  db.Each("SELECT INVOICE_DISTRIBUTION_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE, "
          "PREPAY_DISTRIBUTION_ID, REVERSAL_FLAG, POSTED_FLAG FROM AP_INVOICE_DISTRIBUTIONS_ALL",
          [&](sqlite3_stmt* st) {
            Dist d;
            d.sob = Int(st, 1);
            d.day = Null(st, 2) ? "" : Day(Str(st, 2));
            if (!Null(st, 3)) d.prepay = Int(st, 3);
            d.reversal = OptStr(st, 4);
            d.posted = OptStr(st, 5);
            dists[Int(st, 0)] = d;
          });
  db.Each("SELECT VENDOR_ID, VENDOR_NAME, VENDOR_TYPE_LOOKUP_CODE FROM PO_VENDORS",
          [&](sqlite3_stmt* st) { vendors[Int(st, 0)] = {Str(st, 1), OptStr(st, 2)}; });
  db.Each("SELECT JE_HEADER_ID, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, STATUS, EFFECTIVE_DATE, "
          "ACCOUNTED_DR, ACCOUNTED_CR, GL_SL_LINK_ID FROM GL_JE_LINES",
          [&](sqlite3_stmt* st) {
            JeLine j;
            j.header = Int(st, 0);
            j.sob = Int(st, 1);
            j.ccid = Int(st, 2);
            j.status = OptStr(st, 3);
            if (!Null(st, 4)) j.day = Day(Str(st, 4));
            j.dr = OptNum(st, 5);
            j.cr = OptNum(st, 6);
            j.linked = !Null(st, 7);
            je_lines.push_back(j);
          });
  db.Each("SELECT JE_HEADER_ID, ACTUAL_FLAG, NAME, JE_SOURCE FROM GL_JE_HEADERS",
          [&](sqlite3_stmt* st) {
            je_headers[Int(st, 0)] = {OptStr(st, 1), OptStr(st, 2), OptStr(st, 3)};
          });
  // Only the ZHS descriptions are loaded, so a voucher whose source has none in that language is
  // dropped later.
  db.Each("SELECT JE_SOURCE_NAME, DESCRIPTION FROM GL_JE_SOURCES_TL WHERE LANGUAGE = 'ZHS'",
          [&](sqlite3_stmt* st) { sources[Str(st, 0)] = OptStr(st, 1); });

  // An empty text binds as NULL: nothing is in the range then.
  const bool have_range = !r.code1.empty() && !r.code2.empty() && !r.as_of.empty();
  // Shared by the subledger and general-ledger passes, so that both use the same account test.
  auto in_range = [&](const Combination& cc) {
    if (!have_range || cc.seg1 != r.ins_code) return false;
    // The account is cut to the length of the first code before comparing. For 1211 to 1215,
    // 12150101000000 becomes 1215 and is in. For 105 to 1215 it becomes 121, which sorts before
    // 1215 and is in as well.
    const std::string lead = Prefix(cc.seg3, r.code1.size());
    if (lead < r.code1 || lead > r.code2) return false;
    // With no prefixes every account passes this part; otherwise one match is enough.
    bool prefix = rules.prefixes.empty();
    for (const std::string& p : rules.prefixes)
      if (cc.seg3.rfind(p, 0) == 0) prefix = true;
    if (rules.parity == 2 && cc.seg3.size() % 2 != 0) return false;
    if (rules.parity == 1 && cc.seg3.size() % 2 != 1) return false;
    return prefix;
  };
  // Finds the name of the shortened account code, not of the full account. The pointer leads into
  // the map, which does not change after loading. Null means there is no such value, and the
  // callers then skip the line.
  auto value_of = [&](const Combination& cc) -> const std::string* {
    auto v = values.find({r.coa_id, Prefix(cc.seg3, r.code1.size())});
    return v == values.end() ? nullptr : &v->second;
  };

  // Settlement keys: debit and credit sums over the accounting lines of their
  // distributions.
  std::map<long long, std::pair<double, double>> keys;
  // First pass: no supplier filter yet, so an application counts towards its prepayment whichever
  // supplier its line names.
  for (const AeLine& a : ae_lines) {
    if (a.source != "AP_INVOICE_DISTRIBUTIONS" || !a.has_source_id) continue;
    auto d = dists.find(a.source_id);
    auto cc = ccs.find(a.ccid);
    if (d == dists.end() || cc == ccs.end()) continue;
    const Dist& dist = d->second;
    // The test for an empty day is needed because an empty text sorts before every date and would
    // otherwise pass as early enough.
    if (dist.sob != r.sob_id || dist.day.empty() || dist.day > r.as_of) continue;
    // Any value in the reversal flag excludes the distribution, not just Y. A missing posted flag
    // excludes it too.
    if (dist.reversal || dist.posted != "Y") continue;
    if (cc->second.chart != r.acct_id || !in_range(cc->second)) continue;
    // An application is booked under the prepayment it names, anything else under its own id. In
    // the fixture at mid-2016, distribution 1 adds 1000 to the debit of key 1 and distribution 2
    // adds 400 to its credit.
    auto& k = keys[dist.prepay ? *dist.prepay : d->first];
    k.first += Z(a.dr);
    k.second += Z(a.cr);
  }

  std::vector<Row> rows;
  // Second pass: lists the lines whose own distribution is a key. Distribution 2 is not one, so
  // BX-2 gets no row and shows only as credit on YF-1. If a distribution has several matching
  // lines, each gives a row with the same totals.
  for (const AeLine& a : ae_lines) {
    if (a.source != "AP_INVOICE_DISTRIBUTIONS" || !a.has_source_id || !a.has_vendor) continue;
    auto k = keys.find(a.source_id);
    // Rounding to a millionth hides floating-point residue: 0.1 + 0.2 - 0.3 counts as settled,
    // while a difference of 0.01 stays open.
    if (k == keys.end() || std::round((k->second.first - k->second.second) * 1e6) == 0) continue;
    auto h = ae_headers.find(a.header);
    auto v = vendors.find(a.vendor);
    auto cc = ccs.find(a.ccid);
    if (h == ae_headers.end() || v == vendors.end() || cc == ccs.end()) continue;
    // A key can come from an application alone, so the line's own books, day and account are
    // tested again here.
    if (h->second.first != r.sob_id || h->second.second > r.as_of) continue;
    if (cc->second.chart != r.acct_id || !in_range(cc->second)) continue;
    const std::string* name = value_of(cc->second);
    if (!name) continue;
    const std::string number = std::to_string(a.vendor);
    // The filter compares text with the supplier number, so a typed name matches nobody.
    if (r.vendor != "ALL" && r.vendor != number) continue;
    Row row;
    row.code = Prefix(cc->second.seg3, r.code1.size());
    row.codename = *name;
    row.sele_vendor = r.vendor == "ALL" ? "ALL" : number;
    row.itype = TypeText(v->second.second);
    row.no = a.vendor;
    row.name = v->second.first;
    row.idate = h->second.second;
    row.inum = a.ref5;
    if (a.docseq) row.ino = std::to_string(*a.docseq);
    row.icode = cc->second.seg3;
    row.iproj = cc->second.seg5;
    row.idesc = a.desc;
    // These are the totals of the key, not the amounts of this one line.
    row.dr = k->second.first;
    row.cr = k->second.second;
    rows.push_back(row);
  }

  // General-ledger-only lines, grouped by account, source, day, voucher and project.
  std::map<std::tuple<std::string, std::string, Text, std::string, Text, std::string, Text>,
           std::pair<Num, Num>>
      groups;
  // A line without a date is dropped, and so is one whose header, account or source description
  // cannot be found.
  for (const JeLine& j : je_lines) {
    if (j.sob != r.sob_id || j.status != "P" || j.linked || !j.day || *j.day > r.as_of) continue;
    // These lines have no supplier, so they appear only under ALL or under the stand-alone number
    // 99999.
    if (r.vendor != "ALL" && r.vendor != "99999") continue;
    auto h = je_headers.find(j.header);
    auto cc = ccs.find(j.ccid);
    if (h == je_headers.end() || cc == ccs.end() || h->second.actual != "A") continue;
    if (!h->second.source) continue;
    auto src = sources.find(*h->second.source);
    if (src == sources.end() || !in_range(cc->second)) continue;
    const std::string* name = value_of(cc->second);
    if (!name) continue;
    // Cut before grouping, so vouchers that agree in their first 11 characters fall into one group
    // if the other key parts match as well.
    const Text voucher = h->second.name ? Text(FirstChars(*h->second.name, 11)) : Text();
    auto& g = groups[{Prefix(cc->second.seg3, r.code1.size()), *name, src->second, *j.day,
                      voucher, cc->second.seg3, cc->second.seg5}];
    // A side stays NULL until a line brings an amount for it. The fixture's credit of 200 thus has
    // no debit at all instead of 0, and the cells can be compared exactly.
    if (j.dr) g.first = Z(g.first) + *j.dr;
    if (j.cr) g.second = Z(g.second) + *j.cr;
  }
  for (const auto& [key, sums] : groups) {
    Row row;
    row.code = std::get<0>(key);
    row.codename = std::get<1>(key);
    // Any filter other than ALL that still reaches this point is 99999.
    row.sele_vendor = r.vendor == "ALL" ? "ALL" : "99999";
    row.itype = "其它";
    row.no = 99999;
    row.name = "总帐";
    row.idate = std::get<3>(key);
    // A single space, not an empty text or NULL; the fixture test expects exactly this.
    row.inum = " ";
    row.ino = std::get<4>(key);
    row.icode = std::get<5>(key);
    row.iproj = std::get<6>(key);
    row.idesc = "总帐应收款业务：" + std::get<2>(key).value_or("");
    row.dr = sums.first;
    row.cr = sums.second;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> ReferenceAccountItems(const std::string& path, int coa_id,
                                               const std::string& year,
                                               const std::vector<std::string>& codes,
                                               size_t len, int parity) {
  Db db(path);
  std::vector<std::pair<std::string, std::string>> found;
  db.Each("SELECT FLEX_VALUE, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6, ENABLED_FLAG, "
          "START_DATE_ACTIVE, END_DATE_ACTIVE, FLEX_VALUE_SET_ID FROM FND_FLEX_VALUES_VL",
          [&](sqlite3_stmt* st) {
            // Values of other sets and values not enabled are passed over before any code is
            // compared.
            if (Int(st, 7) != coa_id || Str(st, 4) != "Y") return;
            const std::string code = Str(st, 0);
            // The leading part must equal one of the codes exactly. A value shorter than len is
            // compared whole.
            if (std::find(codes.begin(), codes.end(), Prefix(code, len)) == codes.end()) return;
            if (parity == 2 && code.size() % 2 != 0) return;
            if (parity == 1 && code.size() % 2 != 1) return;
            // A missing date becomes an empty text, which equals none of the dates tested below,
            // so the value stays in the list.
            const std::string start = Null(st, 5) ? "" : Day(Str(st, 5));
            const std::string end = Null(st, 6) ? "" : Day(Str(st, 6));
            // For 2006, values that start only afterwards are left out; for any other year, those
            // that ended with 2006 are.
            if (year == "2006" && (start == "9999-01-01" || start == "2007-01-01")) return;
            if (year != "2006" && end == "2006-12-31") return;
            // The name comes from ATTRIBUTE5 for 2006 and from ATTRIBUTE6 otherwise, with the
            // description filling in when that column is empty or NULL.
            std::string name = Str(st, year == "2006" ? 2 : 3);
            if (name.empty()) name = Str(st, 1);
            found.push_back({code, name});
          });
  // Sorts the pairs before joining them, so the order follows the code itself and not the hyphen
  // and name after it.
  std::sort(found.begin(), found.end());
  std::vector<std::string> items;
  for (const auto& [code, name] : found) items.push_back(code + "-" + name);
  return items;
}

}  // namespace recvdunning_test
