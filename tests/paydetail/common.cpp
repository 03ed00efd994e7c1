/*
 * Carries a Paydetail test from its inputs to the comparison of its rows. On combines a set of
 * books with dates, codes and a supplier into a Request, and SetGlobals copies that into the frame
 * and recvpay globals, which are shared by the whole process and so must be set before the query
 * is opened. ConnectedDM supplies the data module on a ledger file, and QueryRows turns an open
 * query into plain rows. ExpectSameRows then pairs those with the wanted rows and compares them
 * cell by cell.
 */
#include "tests/paydetail/common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "reports/paydetail/edition.h"
#include "reports/recvpaycommon/recvpay.h"
#include "tests/support/support.h"

namespace paydetail_test {

std::string SmallLedger() { return testsupport::SmallLedger(); }

Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount,
          std::string(ledger::kUnitMain)};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ)};
}

Rules RulesOf(frame::Edition e) {
  switch (e) {
    case frame::Edition::N: return {{"2301", "2302", "2305"}, 2};
    case frame::Edition::J: return {{"202", "203", "207"}, 1};
    case frame::Edition::Plain: return {{}, 0};
  }
  return {};
}

std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path) {
  // The query texts are handed over at construction, so the edition of a data module is settled
  // here; another edition needs another module.
  auto dm = std::make_unique<recvpay::TDM>(paydetail::QueryTextsOf(e));
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  recvpay::SELE_CODE1 = r.code1;
  recvpay::SELE_CODE2 = r.code2;
  recvpay::SELE_VENDOR = r.vendor;
}

namespace {

// A NULL cell becomes an empty optional and not "", so a comparison can tell a missing text from
// an empty one.
Text QText(data::Query& q, const char* f) {
  const data::Field& field = q.FieldByName(f);
  return field.IsNull() ? Text() : Text(field.AsString());
}
Num QNum(data::Query& q, const char* f) {
  const data::Field& field = q.FieldByName(f);
  return field.IsNull() ? Num() : Num(field.AsFloat());
}
// The quotes keep a text that reads NULL apart from a missing value, which prints without them.
std::string Show(const Text& t) { return t ? "'" + *t + "'" : "NULL"; }
std::string Show(const Num& n) {
  if (!n) return "NULL";
  std::ostringstream s;
  // The default of 6 digits would print 1234567.89 as 1.23457e+06 and give different amounts the
  // same sort key.
  s.precision(15);
  s << *n;
  return s.str();
}
// Balances, names and markers are left out on purpose of the key: rows that differ there still
// pair up, and the failure names the wrong cell.
std::string Key(const Row& r) {
  return std::to_string(r.no) + "|" + Show(r.idate) + "|" + Show(r.ino) + "|" + Show(r.inum) +
         "|" + Show(r.icode) + "|" + Show(r.iproj) + "|" + Show(r.idesc) + "|" + Show(r.dr) +
         "|" + Show(r.cr);
}
// Two NULLs are equal, but NULL and 0 are not; amounts may differ by less than 1e-6 for
// floating-point error.
bool Same(const Num& a, const Num& b) {
  return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-6);
}

}  // namespace

std::vector<Row> QueryRows(data::Query& q) {
  std::vector<Row> rows;
  for (q.First(); !q.Eof(); q.Next()) {
    Row r;
    r.code = QText(q, "CODE");
    r.codename = QText(q, "CODENAME");
    r.sele_vendor = QText(q, "SELE_VENDOR");
    r.itype = QText(q, "ITYPE");
    r.no = q.FieldByName("NO").AsInteger();
    r.name = QText(q, "NAME");
    r.idate = QText(q, "IDATE");
    r.inum = QText(q, "INUM");
    r.ino = QText(q, "INO");
    r.icode = QText(q, "ICODE");
    r.iproj = QText(q, "IPROJ");
    r.idesc = QText(q, "IDESC");
    r.dr = QNum(q, "DR");
    r.cr = QNum(q, "CR");
    r.err = QText(q, "ERR");
    r.baldr = QNum(q, "BALDR");
    r.balcr = QNum(q, "BALCR");
    rows.push_back(r);
  }
  return rows;
}

void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what) {
  // Stops here on a size mismatch, because the loop below indexes both lists with one counter.
  ASSERT_EQ(got.size(), want.size()) << what;
  auto by_key = [](const Row& a, const Row& b) { return Key(a) < Key(b); };
  // Rows with equal keys keep their incoming order, so such duplicates pair up first with first.
  std::stable_sort(got.begin(), got.end(), by_key);
  std::stable_sort(want.begin(), want.end(), by_key);
  for (size_t i = 0; i < got.size(); ++i) {
    const Row& g = got[i];
    const Row& w = want[i];
    const std::string at = what + " row " + Key(w);
    const std::pair<const Text*, const Text*> texts[] = {
        {&g.code, &w.code},   {&g.codename, &w.codename}, {&g.sele_vendor, &w.sele_vendor},
        {&g.itype, &w.itype}, {&g.name, &w.name},         {&g.idate, &w.idate},
        {&g.inum, &w.inum},   {&g.ino, &w.ino},           {&g.icode, &w.icode},
        {&g.iproj, &w.iproj}, {&g.idesc, &w.idesc},       {&g.err, &w.err}};
    for (const auto& [a, b] : texts) EXPECT_EQ(Show(*a), Show(*b)) << at;
    EXPECT_EQ(g.no, w.no) << at;
    const std::pair<const Num*, const Num*> nums[] = {
        {&g.dr, &w.dr}, {&g.cr, &w.cr}, {&g.baldr, &w.baldr}, {&g.balcr, &w.balcr}};
    for (const auto& [a, b] : nums)
      EXPECT_TRUE(Same(*a, *b)) << at << ": " << Show(*a) << " want " << Show(*b);
  }
}

Request On(const Books& b, const std::string& p1, const std::string& p2,
           const std::string& code1, const std::string& code2, const std::string& vendor) {
  Request r;
  r.sob_id = b.sob_id;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.ins_code = b.ins_code;
  r.period1 = p1;
  r.period2 = p2;
  r.code1 = code1;
  r.code2 = code2;
  r.vendor = vendor;
  return r;
}

double GrandBalance(const std::vector<Row>& rows) {
  double total = 0;
  std::set<long long> seen;
  for (const Row& r : rows) {
    // The opening balance is repeated on the rows of a counterparty, so it counts at the first
    // sight of its number. With opening credit 100 and rows of credit 50 and debit 30, the sum is
    // 100 + 50 - 30 = 120.
    if (seen.insert(r.no).second) total += r.balcr.value_or(0) - r.baldr.value_or(0);
    total += r.cr.value_or(0) - r.dr.value_or(0);
  }
  return total;
}

std::string Amount(double v) { return testsupport::DisplayAmount(v); }

}  // namespace paydetail_test
