/*
 * Loads five ledger tables into memory and works out, with plain loops, the rows that the summary
 * queries are expected to return. The constructor reads the tables and then links records by id.
 * Each later question about a period starts from the same joined lines, which are cached, and
 * narrows or groups them further. The remaining helpers build a request, copy it into the globals,
 * connect a data module and read a query's rows into the same row type, so both results can be
 * compared field by field.
 */
#include "tests/vchsummary/reference.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/support/support.h"

namespace vchsummary_test {
namespace {

// A raw value: NULL or a text / number as stored.
struct Raw {
  bool null = true;
  std::string text;
  // Stays 0 for NULL and for a value stored as text, so Int() gives 0 for an id kept as text.
  double num = 0;
  long long Int() const { return static_cast<long long>(num); }
  std::string Text() const { return null ? std::string() : text; }
};
using Record = std::map<std::string, Raw>;

// The table name is joined into the SQL because SQLite cannot bind an identifier, so pass fixed
// names only. An empty table gives an empty vector; a table that cannot be queried throws.
std::vector<Record> Table(sqlite3* db, const std::string& table) {
  std::vector<Record> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table).c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  while (sqlite3_step(st) == SQLITE_ROW) {
    Record rec;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      Raw r;
      const int type = sqlite3_column_type(st, i);
      if (type != SQLITE_NULL) {
        r.null = false;
        // The type and number are read before the text, since sqlite3_column_text may convert the
        // value in place and leave its type undefined.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) r.num = sqlite3_column_double(st, i);
        const unsigned char* t = sqlite3_column_text(st, i);
        r.text = t ? reinterpret_cast<const char*>(t) : "";
      }
      rec[sqlite3_column_name(st, i)] = r;
    }
    out.push_back(std::move(rec));
  }
  sqlite3_finalize(st);
  return out;
}

// The first n characters of a UTF-8 text.
std::string Chars(const std::string& s, size_t n) {
  size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    const unsigned char c = s[i];
    // The lead byte tells the length of the character: below 0x80 one byte, below 0xE0 two, below
    // 0xF0 three, otherwise four. A three-byte character followed by "1" with n = 1 stops at i =
    // 3.
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++count;
  }
  // A character cut off at the end of the text can push i past the size, hence the min.
  return s.substr(0, std::min(i, s.size()));
}

size_t Length(const std::string& s) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

struct Ledger::Data {
  std::vector<Record> lines, headers, batches, combos, values;

  // The values of an account value set with their names by year (the smallest name
  // where a code occurs twice), whatever their state: computed once.
  mutable std::map<std::pair<int, std::string>, std::map<std::string, std::string>> name_cache;
  const std::map<std::string, std::string>& Names(const Request& r) const {
    auto key = std::make_pair(r.coa_id, r.year);
    if (auto it = name_cache.find(key); it != name_cache.end()) return it->second;
    // References into a std::map survive later insertions, so the returned map stays valid while
    // other requests add entries.
    std::map<std::string, std::string>& names = name_cache[key];
    for (const Record& v : values) {
      if (v.at("FLEX_VALUE_SET_ID").Int() != r.coa_id) continue;
      std::string name = (r.year == "2006" ? v.at("ATTRIBUTE5") : v.at("ATTRIBUTE6")).Text();
      if (name.empty()) name = v.at("DESCRIPTION").Text();
      const std::string code = v.at("FLEX_VALUE").Text();
      auto [it, fresh] = names.emplace(code, name);
      // With "B" stored first and "A" second for one code, "A" remains. An empty name sorts before
      // all others and would win too.
      if (!fresh && name < it->second) it->second = name;
    }
    return names;
  }

  // These point into the vectors above, which must not grow, shrink or be reassigned once the maps
  // are filled. Where an id repeats, the last record wins.
  std::map<long long, const Record*> header_by_id, batch_by_id, combo_by_id;

  // The lines of a request's period that pass the joins and conditions of both modes.
  struct Joined {
    const Record *line, *header, *batch, *cc;
  };
  // Lines by (set of books, period, unit), computed once.
  mutable std::map<std::tuple<int, std::string, std::string>, std::vector<Joined>> cache;
  const std::vector<Joined>& PeriodLines(const Request& r) const {
    // The chart, batch, voucher range and status are not part of the key, so callers must apply
    // those conditions themselves.
    auto key = std::make_tuple(r.sob_id, r.period, r.ins_code);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<Joined>& out = cache[key];
    for (const Record& l : lines) {
      if (l.at("SET_OF_BOOKS_ID").Int() != r.sob_id || l.at("PERIOD_NAME").Text() != r.period)
        continue;
      auto h = header_by_id.find(l.at("JE_HEADER_ID").Int());
      // An id without a match drops the line, as an inner join would.
      if (h == header_by_id.end() || h->second->at("ACTUAL_FLAG").Text() != "A") continue;
      auto b = batch_by_id.find(h->second->at("JE_BATCH_ID").Int());
      if (b == batch_by_id.end()) continue;
      const Record& batch = *b->second;
      if (batch.at("SET_OF_BOOKS_ID").Int() != r.sob_id ||
          batch.at("DEFAULT_PERIOD_NAME").Text() != r.period ||
          batch.at("ACTUAL_FLAG").Text() != "A")
        continue;
      auto c = combo_by_id.find(l.at("CODE_COMBINATION_ID").Int());
      if (c == combo_by_id.end() || c->second->at("SEGMENT1").Text() != r.ins_code) continue;
      out.push_back({&l, h->second, &batch, c->second});
    }
    return out;
  }
};

Ledger::Ledger(const std::string& path) : d_(std::make_unique<Data>()) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path);
  }
  d_->lines = Table(db, "GL_JE_LINES");
  d_->headers = Table(db, "GL_JE_HEADERS");
  d_->batches = Table(db, "GL_JE_BATCHES");
  d_->combos = Table(db, "GL_CODE_COMBINATIONS");
  d_->values = Table(db, "FND_FLEX_VALUES_VL");
  sqlite3_close(db);
  // The indexes come after all loading, when the records have reached their final addresses.
  for (const Record& h : d_->headers) d_->header_by_id[h.at("JE_HEADER_ID").Int()] = &h;
  for (const Record& b : d_->batches) d_->batch_by_id[b.at("JE_BATCH_ID").Int()] = &b;
  for (const Record& c : d_->combos) d_->combo_by_id[c.at("CODE_COMBINATION_ID").Int()] = &c;
}

// Defined here because unique_ptr needs the complete Data type to delete it, and the header only
// declares it.
Ledger::~Ledger() = default;

namespace {

// How each edition finds a line's first-level account. The charts' first levels are
// three characters (the older chart, the project funds, the "JJCOA" chart) and four (the
// newer chart). _N tries four characters first, then three. _J and plain take the
// length of the line's own chart by the parity of its code (odd three, even four), then
// the other, and list the three-character accounts first, then the four-character ones,
// then the codes without a first-level account. A line none of whose cuts is a value
// prints under its own code.
struct FirstLevelRule {
  bool by_parity;
  size_t first;  // without parity: the length tried first
};
FirstLevelRule RuleOf(frame::Edition ed) {
  switch (ed) {
    case frame::Edition::N: return {false, 4};
    case frame::Edition::J: return {true, 0};
    case frame::Edition::Plain: break;
  }
  return {true, 0};
}

// Sort rank by length alone: "501" gives 1, "1002" gives 2 and other lengths give 3.
int HalfOf(const std::string& code) {
  const size_t n = Length(code);
  return n == 3 ? 1 : n == 4 ? 2 : 3;
}

}  // namespace

// Filters the joined lines, maps each to its account, adds them up per account and sorts the
// groups. The posting status comes from the header in batch mode and from the line in voucher
// mode.
std::vector<Row> Ledger::Summary(const vchsummary::Edition& e, vchsummary::Mode mode,
                                 const Request& r) const {
  const FirstLevelRule rule = RuleOf(e.edition);
  const bool batch_mode = mode == vchsummary::Mode::ABatch;
  const std::map<std::string, std::string>& names = d_->Names(r);
  std::map<std::tuple<std::string, std::string, std::string>, Row> groups;
  for (const Data::Joined& j : d_->PeriodLines(r)) {
    if (j.cc->at("CHART_OF_ACCOUNTS_ID").Int() != r.acct_id) continue;
    std::string status;
    if (batch_mode) {
      if (j.batch->at("NAME").Text() != r.batch) continue;
      status = j.header->at("STATUS").Text();
    } else {
      const std::string no = Chars(j.header->at("NAME").Text(), 11);
      // The range is inclusive and compared as text; if either end is empty, nothing is selected.
      if (r.ano1.empty() || r.ano2.empty() || no < r.ano1 || no > r.ano2) continue;
      status = j.line->at("STATUS").Text();
    }
    if (r.status == "P" && status != "P") continue;
    // "P" keeps only lines with status P, "A" keeps all, and another value yields no rows.
    if (r.status != "P" && r.status != "A") continue;
    const std::string seg3 = j.cc->at("SEGMENT3").Text();
    size_t first = rule.first;
    // An eight-character "10020101" tries "1002" and then "100"; a seven-character "5010101" tries
    // "501" and then "5010".
    if (rule.by_parity) first = Length(seg3) % 2 == 1 ? 3 : 4;
    std::string code = seg3;
    for (size_t len : {first, first == 3 ? size_t(4) : size_t(3)}) {
      const std::string cut = Chars(seg3, len);
      // Chars returns a short text whole, so the length check stops "50" from passing as a
      // three-character cut.
      if (Length(cut) == len && names.count(cut)) {
        code = cut;
        break;
      }
    }
    auto name = names.find(code);
    const std::string codename = name == names.end() ? std::string() : name->second;
    const std::string name_key = batch_mode ? j.batch->at("NAME").Text() : std::string();
    // The first access creates a row with zero totals, to which later lines of the group add. A
    // NULL amount adds 0.
    Row& row = groups[{name_key, code, codename}];
    row.abatname = batch_mode ? name_key : "0";
    row.vno1 = batch_mode ? "0" : r.ano1;
    row.vno2 = batch_mode ? "0" : r.ano2;
    row.aperiod = r.period;
    row.code = code;
    row.codename = codename;
    row.tdr += j.line->at("ACCOUNTED_DR").num;
    row.tcr += j.line->at("ACCOUNTED_CR").num;
    row.c += 1;
    row.p = r.status;
  }
  std::vector<Row> out;
  for (auto& [key, row] : groups) out.push_back(row);
  std::stable_sort(out.begin(), out.end(), [&](const Row& a, const Row& b) {
    // By parity, "1002", "50" and "501" come out as "501", "1002", "50"; without it, plain text
    // order gives "1002", "50", "501".
    if (rule.by_parity && HalfOf(a.code) != HalfOf(b.code)) return HalfOf(a.code) < HalfOf(b.code);
    return a.code < b.code;
  });
  return out;
}

// Covers the whole period and unit, whatever the chart or status, so a listed batch can still have
// an empty summary.
std::vector<std::string> Ledger::BatchNames(const Request& r) const {
  std::set<std::string> names;
  for (const Data::Joined& j : d_->PeriodLines(r)) names.insert(j.batch->at("NAME").Text());
  return {names.begin(), names.end()};
}

// Uses the same 11-character cut as the range test in Summary, so the results can serve directly
// as ano1 and ano2.
std::vector<std::string> Ledger::VoucherNumbers(const Request& r) const {
  std::set<std::string> numbers;
  for (const Data::Joined& j : d_->PeriodLines(r))
    numbers.insert(Chars(j.header->at("NAME").Text(), 11));
  return {numbers.begin(), numbers.end()};
}

std::string SmallLedger() { return testsupport::SmallLedger(); }

// The month needs its leading zero, as "03" with "2016" gives "03-2016". Batch and voucher range
// stay empty for the caller to fill in.
Request BooksRequest(bool jj, const std::string& year, const std::string& month) {
  Request r;
  r.year = year;
  r.period = month + "-" + year;
  if (jj) {
    r.sob_id = ledger::kSobJJ;
    r.acct_id = ledger::kChartJJ;
    r.coa_id = ledger::kVsAccountJJ;
    r.ins_code = std::string(ledger::kUnitJJ);
  } else {
    r.sob_id = ledger::kSobMain;
    r.acct_id = ledger::kChartMain;
    r.coa_id = ledger::kVsAccount;
    r.ins_code = std::string(ledger::kUnitMain);
  }
  return r;
}

// Every request field is written, empty ones included, so nothing lingers from an earlier request.
// The values stay until the next call.
void SetGlobals(const Request& r) {
  frame::YEAR = r.year;
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  vchsummary::SELE_PERIOD = r.period;
  vchsummary::SELE_ABATCH = r.batch;
  vchsummary::SELE_ANO1 = r.ano1;
  vchsummary::SELE_ANO2 = r.ano2;
  vchsummary::MStatus = r.status;
}

std::unique_ptr<vchsummary::TDM> ConnectedDM(const std::string& path,
                                             const vchsummary::Edition& e) {
  auto dm = std::make_unique<vchsummary::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

// Rewinds first, so rows already passed are included, and leaves the query at its end.
std::vector<Row> ReadRows(data::Query& q) {
  std::vector<Row> out;
  q.First();
  while (!q.Eof()) {
    Row r;
    r.abatname = q.FieldByName("ABATNAME").AsString();
    r.vno1 = q.FieldByName("VNO1").AsString();
    r.vno2 = q.FieldByName("VNO2").AsString();
    r.aperiod = q.FieldByName("APERIOD").AsString();
    r.code = q.FieldByName("CODE").AsString();
    r.codename = q.FieldByName("CODENAME").AsString();
    r.tdr = q.FieldByName("TDR").AsFloat();
    r.tcr = q.FieldByName("TCR").AsFloat();
    r.c = q.FieldByName("C").AsInteger();
    r.p = q.FieldByName("P").AsString();
    out.push_back(std::move(r));
    q.Next();
  }
  return out;
}

}  // namespace vchsummary_test
