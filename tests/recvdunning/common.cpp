/*
 * Supplies the set-up and comparison that the Recvdunning tests build on. A set of books becomes a
 * Request through On, SetGlobals copies the request into the program's globals, and ConnectedDM
 * gives the module whose query reads them. QueryRows then copies the result into plain Rows, and
 * ExpectSameRows compares those with the reference rows. The globals are shared by the whole
 * process, so they must be set before the query binds them.
 */
#include "tests/recvdunning/common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "reports/recvdunning/edition.h"
#include "reports/recvpaycommon/recvpay.h"

namespace recvdunning_test {

Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount,
          std::string(ledger::kUnitMain)};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ)};
}

// The rules are spelled out here and not taken from the edition's query texts, so a changed query
// shows up as a difference. Parity 2 takes even account lengths, 1 odd ones and 0 both: under N,
// 1215 passes and 12150 does not.
Rules RulesOf(frame::Edition e) {
  switch (e) {
    case frame::Edition::N: return {{"1215", "1211", "1212", "1213"}, 2};
    case frame::Edition::J: return {{"105", "106", "108", "110"}, 1};
    case frame::Edition::Plain: return {{}, 0};
  }
  return {};
}

std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path) {
  auto dm = std::make_unique<recvpay::TDM>(recvdunning::QueryTextsOf(e));
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  // Cleared so that a start date left by an earlier test cannot linger.
  frame::SelePeriod1.clear();
  frame::SelePeriod2 = r.as_of;
  recvpay::SELE_CODE1 = r.code1;
  recvpay::SELE_CODE2 = r.code2;
  recvpay::SELE_VENDOR = r.vendor;
}

Request On(const Books& b, const std::string& as_of, const std::string& code1,
           const std::string& code2, const std::string& vendor) {
  Request r;
  r.sob_id = b.sob_id;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.ins_code = b.ins_code;
  r.as_of = as_of;
  r.code1 = code1;
  r.code2 = code2;
  r.vendor = vendor;
  return r;
}

namespace {

Text QText(data::Query& q, const char* f) {
  const data::Field& field = q.FieldByName(f);
  return field.IsNull() ? Text() : Text(field.AsString());
}
Num QNum(data::Query& q, const char* f) {
  const data::Field& field = q.FieldByName(f);
  return field.IsNull() ? Num() : Num(field.AsFloat());
}
std::string Show(const Text& t) { return t ? "'" + *t + "'" : "NULL"; }
// Fifteen significant digits keep large amounts apart in keys and messages; the stream's default
// of six would print 1234567.89 as 1.23457e+06.
std::string Show(const Num& n) {
  if (!n) return "NULL";
  std::ostringstream s;
  s.precision(15);
  s << *n;
  return s.str();
}
// Leaves out CODE, CODENAME, SELE_VENDOR, ITYPE and NAME, so an error in one of those still pairs
// the right rows and is reported at its own cell.
std::string Key(const Row& r) {
  std::ostringstream s;
  s << r.no << '|' << Show(r.idate) << '|' << Show(r.ino) << '|' << Show(r.inum) << '|'
    << Show(r.icode) << '|' << Show(r.iproj) << '|' << Show(r.idesc) << '|' << Show(r.dr)
    << '|' << Show(r.cr);
  return s.str();
}
// Two NULLs match, NULL and 0 do not, and a difference under 1e-6 counts as rounding.
bool Same(const Num& a, const Num& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::abs(*a - *b) < 1e-6;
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
    rows.push_back(r);
  }
  return rows;
}

// Both lists are sorted by the same text key, in which 12 comes before 9; the order need only
// agree between the two sides.
void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what) {
  // A count mismatch ends the comparison, since the loop below indexes want by the positions of
  // got.
  ASSERT_EQ(got.size(), want.size()) << what;
  auto by_key = [](const Row& a, const Row& b) { return Key(a) < Key(b); };
  std::stable_sort(got.begin(), got.end(), by_key);
  std::stable_sort(want.begin(), want.end(), by_key);
  for (size_t i = 0; i < got.size(); ++i) {
    const Row& g = got[i];
    const Row& w = want[i];
    const std::string at = what + " row " + Key(w);
    EXPECT_EQ(Show(g.code), Show(w.code)) << at;
    EXPECT_EQ(Show(g.codename), Show(w.codename)) << at;
    EXPECT_EQ(Show(g.sele_vendor), Show(w.sele_vendor)) << at;
    EXPECT_EQ(Show(g.itype), Show(w.itype)) << at;
    EXPECT_EQ(g.no, w.no) << at;
    EXPECT_EQ(Show(g.name), Show(w.name)) << at;
    EXPECT_EQ(Show(g.idate), Show(w.idate)) << at;
    EXPECT_EQ(Show(g.inum), Show(w.inum)) << at;
    EXPECT_EQ(Show(g.ino), Show(w.ino)) << at;
    EXPECT_EQ(Show(g.icode), Show(w.icode)) << at;
    EXPECT_EQ(Show(g.iproj), Show(w.iproj)) << at;
    EXPECT_EQ(Show(g.idesc), Show(w.idesc)) << at;
    EXPECT_TRUE(Same(g.dr, w.dr)) << at << " DR " << Show(g.dr) << " want " << Show(w.dr);
    EXPECT_TRUE(Same(g.cr, w.cr)) << at << " CR " << Show(g.cr) << " want " << Show(w.cr);
  }
}

}  // namespace recvdunning_test
