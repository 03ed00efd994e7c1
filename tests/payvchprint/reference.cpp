#include "tests/payvchprint/reference.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace payvchprint_test {
namespace {

using OptS = std::optional<std::string>;
using OptI = std::optional<std::int64_t>;
using OptD = std::optional<double>;

// Raw rows of one table, column by column as stored.
struct Table {
  // Each cell is kept both ways under the same row and column index, and NULL is empty in both;
  // the caller picks text for strings and num for ids and amounts.
  std::vector<std::vector<OptS>> text;
  std::vector<std::vector<OptD>> num;
};

Table Load(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  Table t;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<OptS> tr;
    std::vector<OptD> nr;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      // The type is asked before the value, because SQLite leaves it undefined once a read has
      // converted the column.
      if (sqlite3_column_type(st, c) == SQLITE_NULL) {
        tr.emplace_back();
        nr.emplace_back();
      } else {
        // The pointer is valid only until the next step or conversion, so the text is copied at
        // once.
        tr.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        nr.emplace_back(sqlite3_column_double(st, c));
      }
    }
    t.text.push_back(std::move(tr));
    t.num.push_back(std::move(nr));
  }
  sqlite3_finalize(st);
  return t;
}

// Ids pass through a double, which is exact up to 2^53; a fraction would be cut off.
OptI AsInt(const OptD& d) {
  if (!d) return std::nullopt;
  return static_cast<std::int64_t>(*d);
}

// ref[k] holds REFERENCEk and ref[0] stays empty. The loops below use REFERENCE2 as the invoice
// id, REFERENCE3 as the cheque id, REFERENCE4 to group the lines of a cheque, REFERENCE5 as the
// invoice number and REFERENCE6 to tell invoices from payments.
struct Line {
  std::int64_t header = 0;
  OptI line_number, ccid, third_party, seq;
  OptD dr, cr;
  OptS source_table, description, ref[8];  // ref[1] .. ref[7]
};
struct Header {
  OptI sob;
  OptS date;
};
struct Invoice {
  std::int64_t id = 0;
  OptS num, currency, attr1, attr3;
  OptI vendor, batch, created_by, updated_by;
};
struct Check {
  std::int64_t id = 0;
  OptS currency, attr2;
  OptI created_by, updated_by;
};
// seg1 is the unit, seg3 the account and seg5 the project, or seg2 in the JJ queries.
struct Combination {
  OptI chart;
  OptS seg1, seg2, seg3, seg5;
};
// Accounts and projects share this type; set tells them apart, and several values may match one
// code.
struct FlexValue {
  OptI set;
  OptS value, description, attr5, attr6, summary;
};
struct Person {
  std::int64_t id = 0;
  OptS start, last_name;
};

// Tables looked up by id are maps, where a repeated id keeps the last row read. Lines, invoices,
// values and people are lists because they are searched by other columns and may match more than
// once.
struct Ledger {
  std::vector<Line> lines;
  std::map<std::int64_t, Header> headers;
  std::vector<Invoice> invoices;
  std::map<std::int64_t, OptS> batches;  // id -> name
  std::map<std::int64_t, Check> checks;
  std::set<std::int64_t> vendors;
  std::map<std::int64_t, Combination> combos;
  std::vector<FlexValue> values;
  std::map<std::int64_t, OptI> users;  // user -> employee
  std::vector<Person> people;
  OptS monitor, chuna;
};

Ledger ReadFile(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + path);
  Ledger g;
  Table t = Load(db,
                 "SELECT AE_HEADER_ID, AE_LINE_NUMBER, CODE_COMBINATION_ID, THIRD_PARTY_ID, "
                 "SUBLEDGER_DOC_SEQUENCE_VALUE, ACCOUNTED_DR, ACCOUNTED_CR, SOURCE_TABLE, "
                 "DESCRIPTION, REFERENCE1, REFERENCE2, REFERENCE3, REFERENCE4, REFERENCE5, "
                 "REFERENCE6, REFERENCE7 FROM AP_AE_LINES_ALL");
  for (size_t i = 0; i < t.text.size(); ++i) {
    Line l;
    // A line without a header gets -1 and later fails BooksHeader, provided no header has that id.
    l.header = AsInt(t.num[i][0]).value_or(-1);
    l.line_number = AsInt(t.num[i][1]);
    l.ccid = AsInt(t.num[i][2]);
    l.third_party = AsInt(t.num[i][3]);
    l.seq = AsInt(t.num[i][4]);
    l.dr = t.num[i][5];
    l.cr = t.num[i][6];
    l.source_table = t.text[i][7];
    l.description = t.text[i][8];
    // REFERENCE1 is column 9 of the SELECT, counted from 0, so k = 1 reads 8 + 1. The indexes
    // follow the SELECT list, so a new column belongs at its end.
    for (int k = 1; k <= 7; ++k) l.ref[k] = t.text[i][8 + k];
    g.lines.push_back(l);
  }
  t = Load(db, "SELECT AE_HEADER_ID, SET_OF_BOOKS_ID, ACCOUNTING_DATE FROM AP_AE_HEADERS_ALL");
  for (size_t i = 0; i < t.text.size(); ++i)
    g.headers[*AsInt(t.num[i][0])] = Header{AsInt(t.num[i][1]), t.text[i][2]};
  t = Load(db,
           "SELECT INVOICE_ID, INVOICE_NUM, INVOICE_CURRENCY_CODE, ATTRIBUTE1, ATTRIBUTE3, "
           "VENDOR_ID, BATCH_ID, CREATED_BY, LAST_UPDATED_BY FROM AP_INVOICES_ALL");
  for (size_t i = 0; i < t.text.size(); ++i)
    g.invoices.push_back(Invoice{*AsInt(t.num[i][0]), t.text[i][1], t.text[i][2], t.text[i][3],
                                 t.text[i][4], AsInt(t.num[i][5]), AsInt(t.num[i][6]),
                                 AsInt(t.num[i][7]), AsInt(t.num[i][8])});
  t = Load(db, "SELECT BATCH_ID, BATCH_NAME FROM AP_BATCHES_ALL");
  for (size_t i = 0; i < t.text.size(); ++i) g.batches[*AsInt(t.num[i][0])] = t.text[i][1];
  t = Load(db,
           "SELECT CHECK_ID, CURRENCY_CODE, ATTRIBUTE2, CREATED_BY, LAST_UPDATED_BY "
           "FROM AP_CHECKS_ALL");
  for (size_t i = 0; i < t.text.size(); ++i) {
    const std::int64_t id = *AsInt(t.num[i][0]);
    g.checks[id] = Check{id, t.text[i][1], t.text[i][2], AsInt(t.num[i][3]), AsInt(t.num[i][4])};
  }
  t = Load(db, "SELECT VENDOR_ID FROM PO_VENDORS");
  for (size_t i = 0; i < t.text.size(); ++i)
    if (auto v = AsInt(t.num[i][0])) g.vendors.insert(*v);
  t = Load(db,
           "SELECT CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT2, SEGMENT3, "
           "SEGMENT5 FROM GL_CODE_COMBINATIONS");
  for (size_t i = 0; i < t.text.size(); ++i)
    g.combos[*AsInt(t.num[i][0])] =
        Combination{AsInt(t.num[i][1]), t.text[i][2], t.text[i][3], t.text[i][4], t.text[i][5]};
  t = Load(db,
           "SELECT FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ATTRIBUTE5, ATTRIBUTE6, "
           "SUMMARY_FLAG FROM FND_FLEX_VALUES");
  for (size_t i = 0; i < t.text.size(); ++i)
    g.values.push_back(FlexValue{AsInt(t.num[i][0]), t.text[i][1], t.text[i][2], t.text[i][3],
                                 t.text[i][4], t.text[i][5]});
  t = Load(db, "SELECT USER_ID, EMPLOYEE_ID FROM FND_USER");
  for (size_t i = 0; i < t.text.size(); ++i) g.users[*AsInt(t.num[i][0])] = AsInt(t.num[i][1]);
  t = Load(db, "SELECT PERSON_ID, EFFECTIVE_START_DATE, LAST_NAME FROM PER_ALL_PEOPLE_F");
  for (size_t i = 0; i < t.text.size(); ++i)
    g.people.push_back(Person{*AsInt(t.num[i][0]), t.text[i][1], t.text[i][2]});
  // Profile values at site level (no application context is set up).
  Table opts = Load(db, "SELECT APPLICATION_ID, PROFILE_OPTION_ID, PROFILE_OPTION_NAME "
                        "FROM FND_PROFILE_OPTIONS");
  Table vals = Load(db, "SELECT APPLICATION_ID, PROFILE_OPTION_ID, LEVEL_ID, "
                        "PROFILE_OPTION_VALUE FROM FND_PROFILE_OPTION_VALUES");
  // Finds the option by exact name, then its value by application, option id and level 10001.
  // Without one the result is empty, and the voucher column is NULL.
  auto site = [&](const std::string& name) -> OptS {
    for (size_t i = 0; i < opts.text.size(); ++i) {
      if (opts.text[i][2] != name) continue;
      for (size_t k = 0; k < vals.text.size(); ++k)
        if (vals.num[k][0] == opts.num[i][0] && vals.num[k][1] == opts.num[i][1] &&
            AsInt(vals.num[k][2]) == 10001)
          return vals.text[k][3];
    }
    return std::nullopt;
  };
  g.monitor = site("GL_MONITOR");
  g.chuna = site("gl_chuna");
  sqlite3_close(db);
  return g;
}

// The ledger's rows, read once per file.
const Ledger& Read(const std::string& path) {
  // The cache lives as long as the process, so rows added to a file after its first read are not
  // seen; a test must insert before it asks for reference rows. Map nodes do not move, so returned
  // references stay valid when other files are added.
  static std::map<std::string, Ledger> cache;
  auto it = cache.find(path);
  if (it == cache.end()) it = cache.emplace(path, ReadFile(path)).first;
  return it->second;
}

// Counts bytes, which suits digits and dates: '2016-03-31 00:00:00' cut to 10 is the day and cut
// to 7 the month.
std::string Substr(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

bool Eq(const OptS& a, const OptS& b) { return a && b && *a == *b; }
bool EqI(const OptI& a, const OptI& b) { return a && b && *a == *b; }

// An empty batch becomes NULL and so matches no invoice. Text that does not begin with a number
// makes stoll throw.
OptI ToNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return std::stoll(s);
}

OptS Text(const OptI& v) {
  if (!v) return std::nullopt;
  return std::to_string(*v);
}

// The name a user's employee carries: of the person's rows those with the latest start,
// the smallest last name.
OptS UserName(const Ledger& g, const OptI& user) {
  if (!user) return std::nullopt;
  auto u = g.users.find(*user);
  if (u == g.users.end() || !u->second) return std::nullopt;
  // A missing start date counts as this early one, so a row with a later date wins over it. The
  // dates are ISO text, so comparing strings compares times.
  const std::string kEarly = "1900-01-01 00:00:00";
  std::string latest;
  bool any = false;
  for (const Person& p : g.people)
    if (p.id == *u->second) {
      const std::string s = p.start.value_or(kEarly);
      if (!any || s > latest) latest = s;
      any = true;
    }
  // Only rows with the latest start can give the name; if theirs is NULL, no older name is used.
  OptS name;
  for (const Person& p : g.people)
    if (p.id == *u->second && p.start.value_or(kEarly) == latest && p.last_name)
      if (!name || *p.last_name < *name) name = p.last_name;
  return name;
}

// The smallest account name of the values whose code cut to `cut` is `code`, by year.
struct AcctName {
  // Kept apart from name: a matching value without attribute or description sets CODE but leaves
  // CODENAME NULL.
  bool found = false;
  OptS name;
};
AcctName AccountName(const Ledger& g, const Request& r, const Shape& s, const OptS& code) {
  AcctName out;
  if (!code) return out;
  for (const FlexValue& v : g.values) {
    if (!EqI(v.set, r.coa_id) || !v.value) continue;
    // The value is cut, the code is not. With a cut of 14, '22020101010101' matches itself and
    // longer values that start with it; with a cut of 13 a 14-digit code matches nothing.
    if (Substr(*v.value, s.cut) != *code) continue;
    out.found = true;
    // The description stands in for a missing attribute value by value, before the smallest name
    // is chosen.
    OptS n = s.year == "2006" ? v.attr5 : v.attr6;
    if (!n) n = v.description;
    if (n && (!out.name || *n < *out.name)) out.name = n;
  }
  return out;
}

// Works like an outer join: each matching value gives an entry, hence a row in Emit, and no match
// gives one NULL entry so that the line is still printed.
std::vector<OptS> ProjectNames(const Ledger& g, const Request& r, const OptS& proj) {
  std::vector<OptS> out;
  if (!proj) return {OptS()};
  for (const FlexValue& v : g.values) {
    if (!EqI(v.set, r.proj_id) || !Eq(v.summary, std::string("N")) || !Eq(v.value, proj)) continue;
    if (!v.description) {
      out.emplace_back();
      continue;
    }
    const size_t amp = v.description->rfind('&');
    out.push_back(amp == std::string::npos ? *v.description : v.description->substr(amp + 1));
  }
  if (out.empty()) out.emplace_back();
  return out;
}

// Nrv_Qx_Getref5 as the site defines it for this ledger.
OptS Getref5(const Ledger& g, const Line& p) {
  // A line that names no invoice takes the smallest REFERENCE5 among the payment lines of its
  // voucher number. The test on REFERENCE6 keeps out an invoice that has the same voucher number.
  if (p.ref[5]) return p.ref[5];
  if (!p.seq) return std::nullopt;
  OptS best;
  for (const Line& l : g.lines)
    if (EqI(l.seq, p.seq) && Eq(l.ref[6], std::string("AP Payments")) && l.ref[5])
      if (!best || *l.ref[5] < *best) best = l.ref[5];
  return best;
}

struct Out {
  Row row;
};

void Emit(const Ledger& g, const Request& r, const Shape& s, const Line& l, const OptS& date,
          const OptS& inum, const OptS& attr1, const OptS& attr3, const OptI& created,
          const OptI& updated, const Combination& cc, std::vector<Row>& out) {
  const OptS proj = s.jj ? cc.seg2 : cc.seg5;
  const AcctName acct = AccountName(g, r, s, cc.seg3);
  for (const OptS& pname : ProjectNames(g, r, proj)) {
    Row row(kColumnCount);
    row[kMonitor] = Cell::Text(g.monitor);
    row[kChuna] = Cell::Text(g.chuna);
    row[kIDate] = Cell::Text(date);
    row[kINum] = Cell::Text(inum);
    row[kINo] = Cell::Text(Text(l.seq));
    row[kAttr1] = Cell::Text(attr1);
    row[kAttr3] = Cell::Text(attr3);
    row[kCreatedBy] = Cell::Int(created);
    row[kUpdatedBy] = Cell::Int(updated);
    row[kICode] = Cell::Text(cc.seg3);
    row[kIProj] = Cell::Text(proj);
    row[kIDesc] = Cell::Text(l.description);
    row[kDr] = Cell::Number(l.dr.value_or(0));
    row[kCr] = Cell::Number(l.cr.value_or(0));
    row[kLineNumber] = Cell::Int(l.line_number);
    row[kHeaderId] = Cell::Int(l.header);
    row[kCode] = acct.found ? Cell::Text(cc.seg3) : Cell::Null();
    row[kCodeName] = Cell::Text(acct.name);
    row[kProjName] = Cell::Text(pname);
    row[kCreatedName] = Cell::Text(UserName(g, created));
    row[kGzName] = Cell::Text(UserName(g, updated));
    out.push_back(row);
  }
}

const Combination* UnitCombination(const Ledger& g, const Request& r, const OptI& ccid) {
  if (!ccid) return nullptr;
  auto c = g.combos.find(*ccid);
  if (c == g.combos.end()) return nullptr;
  if (!EqI(c->second.chart, r.acct_id) || !Eq(c->second.seg1, r.ins_code)) return nullptr;
  return &c->second;
}

const Header* BooksHeader(const Ledger& g, const Request& r, std::int64_t id) {
  auto h = g.headers.find(id);
  if (h == g.headers.end() || !EqI(h->second.sob, r.sob_id)) return nullptr;
  return &h->second;
}

// Both ends are included. A missing end or a reversed range matches nothing.
bool InDates(const Request& r, const OptS& date) {
  if (!date || r.date1.empty() || r.date2.empty()) return false;
  const std::string d = Substr(*date, 10);
  return d >= r.date1 && d <= r.date2;
}

// Invoice lines of the request: the line, its invoice and its combination.
struct InvoiceLine {
  // These point into the cached Ledger, which outlives them, and are set only after the checks in
  // InvoiceLines have passed, so none is null.
  const Line* line;
  const Invoice* invoice;
  const Combination* cc;
  const Header* header;
};
// Joins lines to invoices on REFERENCE2 as text and keeps CNY invoices whose batch exists, a
// condition that holds even when selecting by dates.
std::vector<InvoiceLine> InvoiceLines(const Ledger& g, const Request& r, const Shape& s) {
  std::vector<InvoiceLine> out;
  const OptI batch = ToNumber(r.batch_id);
  for (const Line& l : g.lines) {
    if (!Eq(l.ref[6], std::string("AP Invoices"))) continue;
    for (const Invoice& inv : g.invoices) {
      if (!Eq(l.ref[2], std::to_string(inv.id))) continue;
      if (!Eq(inv.currency, std::string("CNY"))) continue;
      if (!inv.batch || !g.batches.count(*inv.batch)) continue;
      const Header* h = BooksHeader(g, r, l.header);
      if (!h) continue;
      const Combination* cc = UnitCombination(g, r, l.ccid);
      if (!cc) continue;
      if (s.by_dates ? !InDates(r, h->date) : !EqI(inv.batch, batch)) continue;
      out.push_back({&l, &inv, cc, h});
    }
  }
  return out;
}

using Pair = std::pair<std::string, std::string>;  // (REFERENCE5, REFERENCE1)

// Maps an invoice number and REFERENCE1 to the smallest voucher number of the invoice lines.
// Unless all is set, the batch must have an invoice of that number whose vendor is known and is
// the third party of the line. Neither books nor unit is checked, so the voucher found may be one
// that is not printed.
std::map<Pair, OptI> InvoiceVouchers(const Ledger& g, const OptI& batch, bool all) {
  std::map<Pair, OptI> out;
  for (const Line& a : g.lines) {
    if (!Eq(a.ref[6], std::string("AP Invoices")) || !a.ref[5] || !a.ref[1]) continue;
    bool belongs = all;
    if (!all)
      for (const Invoice& bi : g.invoices)
        if (Eq(bi.num, a.ref[5]) && EqI(bi.batch, batch) && bi.vendor &&
            g.vendors.count(*bi.vendor) && EqI(a.third_party, bi.vendor))
          belongs = true;
    if (!belongs) continue;
    // The entry is created even if the line has no voucher number, so a key can be present with a
    // NULL value; the caller tests for both.
    OptI& m = out[{*a.ref[5], *a.ref[1]}];
    if (a.seq && (!m || *a.seq < *m)) m = a.seq;
  }
  return out;
}

// decided turns false when the cells are equal or both NULL, which tells the caller to go on to
// the next column.
bool Before(const Cell& a, const Cell& b, bool& decided) {
  // Ascending text, NULLs last.
  decided = true;
  if (a.null != b.null) return !a.null;
  if (a.null || a.text == b.text) {
    decided = false;
    return false;
  }
  return a.text < b.text;
}

// Voucher numbers compare as text, so 100 comes before 7 and 7 before 99. Larger debits go first,
// which puts credit lines, with a debit of 0, at the end of a voucher.
bool RowOrder(const Row& a, const Row& b) {
  bool d = false;
  bool lt = Before(a[kINo], b[kINo], d);
  if (d) return lt;
  if (a[kDr].value != b[kDr].value) return a[kDr].value > b[kDr].value;
  if (a[kHeaderId].value != b[kHeaderId].value) return a[kHeaderId].value < b[kHeaderId].value;
  if (a[kLineNumber].value != b[kLineNumber].value) return a[kLineNumber].value < b[kLineNumber].value;
  for (int c : {kINum, kCodeName, kProjName, kCreatedName, kGzName}) {
    lt = Before(a[c], b[c], d);
    if (d) return lt;
  }
  return false;
}

}  // namespace

// Lists each batch once in ascending id. The books and month of the invoice lines count but not
// the unit, so a listed batch can still give no vouchers.
std::vector<Row> ReferenceAPHead(const std::string& path, const Request& r) {
  const Ledger& g = Read(path);
  std::set<std::int64_t> ids;
  for (const Invoice& inv : g.invoices) {
    if (!Eq(inv.currency, std::string("CNY")) || !inv.batch || !g.batches.count(*inv.batch)) continue;
    for (const Line& l : g.lines) {
      if (!Eq(l.ref[6], std::string("AP Invoices")) || !Eq(l.ref[2], std::to_string(inv.id))) continue;
      const Header* h = BooksHeader(g, r, l.header);
      if (h && h->date && Substr(*h->date, 7) == r.period) ids.insert(*inv.batch);
    }
  }
  std::vector<Row> out;
  for (std::int64_t id : ids) out.push_back({Cell::Number(double(id)), Cell::Text(g.batches.at(id))});
  return out;
}

std::vector<Row> ReferenceVouchers(const std::string& path, const Request& r, const Shape& s) {
  const Ledger& g = Read(path);
  std::vector<Row> out;
  const std::vector<InvoiceLine> inv_lines = InvoiceLines(g, r, s);
  std::set<std::string> batch_vouchers;
  for (const InvoiceLine& il : inv_lines) {
    Emit(g, r, s, *il.line, il.header->date, std::nullopt, il.invoice->attr1, il.invoice->attr3,
         il.invoice->created_by, il.invoice->updated_by, *il.cc, out);
    if (il.line->seq) batch_vouchers.insert(std::to_string(*il.line->seq));
  }

  const OptI batch = ToNumber(r.batch_id);
  const std::map<Pair, OptI> vouchers = InvoiceVouchers(g, batch, s.by_dates);
  for (const Line& p : g.lines) {
    if (!Eq(p.ref[6], std::string("AP Payments"))) continue;
    if (!s.by_dates) {
      // A payment of the batch: one of its invoice-payment lines names an invoice of the
      // batch. The line prints once, however many such lines there are.
      bool of_batch = false;
      for (const Line& m : g.lines) {
        if (!Eq(m.source_table, std::string("AP_INVOICE_PAYMENTS")) || !Eq(m.ref[4], p.ref[4])) continue;
        for (const Invoice& bi : g.invoices)
          if (Eq(bi.num, m.ref[5]) && EqI(bi.vendor, m.third_party) && EqI(bi.batch, batch))
            of_batch = true;
      }
      if (!of_batch) continue;
    }
    const OptS ref = Getref5(g, p);
    if (!ref || !p.ref[1]) continue;
    auto v = vouchers.find({*ref, *p.ref[1]});
    if (v == vouchers.end() || !v->second) continue;
    const Header* h = BooksHeader(g, r, p.header);
    if (!h) continue;
    if (s.by_dates && !InDates(r, h->date)) continue;
    const Check* chk = nullptr;
    for (const auto& [id, c] : g.checks)
      if (Eq(p.ref[3], std::to_string(id))) chk = &c;
    if (!chk || !Eq(chk->currency, std::string("CNY"))) continue;
    const Combination* cc = UnitCombination(g, r, p.ccid);
    if (!cc) continue;
    const std::string inum = std::to_string(*v->second);
    if (!s.by_dates && !batch_vouchers.count(inum)) continue;
    OptS attr1;
    if (p.ref[7] && p.ref[7]->size() > 1) attr1 = p.ref[7]->substr(1);
    Emit(g, r, s, p, h->date, inum, attr1, chk->attr2, chk->created_by, chk->updated_by, *cc, out);
  }
  std::stable_sort(out.begin(), out.end(), RowOrder);
  return out;
}

}  // namespace payvchprint_test
