/*
 * Runs a funds query for a chosen set of books and checks the rows it returns. A request is built
 * from the books, a period and two selection bounds, then copied into the frame globals. Opening a
 * query takes only the query's name, so the globals must hold the request before that. The rows
 * are then read into plain structs and compared with expected rows, first for order and then cell
 * by cell.
 */
#include "tests/projfundbal/common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/runtime/sysutils.h"

namespace projfundbal_test {

void FixClock() { rt::SetFixedClock(rt::ParseDateTime(kNow)); }

Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount, ledger::kVsProject,
          std::string(ledger::kUnitMain)};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, 0, std::string(ledger::kUnitJJ)};
}

std::unique_ptr<projfundbal::TDM> ConnectedDM(const projfundbal::Edition& e,
                                              const std::string& path) {
  auto dm = std::make_unique<projfundbal::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

Request RequestOf(const Books& b, const std::string& year, const std::string& month,
                  const std::string& sele1, const std::string& sele2) {
  Request r;
  r.year = year;
  r.month = month;
  r.sob_id = b.sob_id;
  r.ins_code = b.ins_code;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.proj_id = b.proj_id;
  r.sele1 = sele1;
  r.sele2 = sele2;
  return r;
}

void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  frame::YEAR = r.year;
  // The period is written month first, so month "03" of year "2016" becomes "03-2016".
  frame::SelePeriod1 = r.month + "-" + r.year;
  frame::ACCT_ID = r.acct_id;
  frame::PROJ_ID = r.proj_id;
  frame::SeleCode1 = r.sele1;
  frame::SeleCode2 = r.sele2;
}

Rules RulesOf(const projfundbal::Edition& e, projfundbal::FundsQuery q) {
  Rules r;
  const int i = static_cast<int>(q);
  // The choice rests on the order of the enumerators, which come in pairs: values 0 and 1 give
  // selection 1, values 2 and 3 give 2, and the rest give 3. Reordering the enum would change the
  // selection without a compile error.
  r.selection = i < 2 ? 1 : i < 4 ? 2 : 3;
  r.posted_only = !projfundbal::IsUnposted(q);
  // Month 13 counts in the year's activity of the plain edition only.
  r.year_includes_13 = e.edition == frame::Edition::Plain;
  return r;
}

// The query must already be open. Reading moves its cursor from the first row to the end, so a
// caller that walks the same query afterwards has to call First again.
std::vector<Row> Fetch(projfundbal::TDM& dm, projfundbal::FundsQuery q) {
  data::Query& d = dm.FundsQueryOf(q);
  const bool grouped = projfundbal::IsGrouped(q);
  std::vector<Row> out;
  for (d.First(); !d.Eof(); d.Next()) {
    Row r;
    r.period = d.FieldByName("PERIOD").AsString();
    r.sele_code = d.FieldByName("SELECODE").AsString();
    // The type columns are read for grouped queries only; otherwise both type fields stay empty.
    if (grouped) {
      r.type_code = d.FieldByName("TYPECODE").AsString();
      r.type_name = d.FieldByName("TYPENAME").AsString();
    }
    r.proj_code = d.FieldByName("PROJCODE").AsString();
    r.proj_name = d.FieldByName("PROJNAME").AsString();
    r.manager = d.FieldByName("PROJMANAGER").AsString();
    r.project_type = d.FieldByName("PROJECT_TYPE").AsString();
    r.ncjy = d.FieldByName("NCJY").AsFloat();
    r.bnhtk = d.FieldByName("BNHTK").AsFloat();
    r.bnsr = d.FieldByName("BNSR").AsFloat();
    r.bnzc = d.FieldByName("BNZC").AsFloat();
    r.jkwbx = d.FieldByName("JKWBX").AsFloat();
    r.qmkyye = d.FieldByName("QMKYYE").AsFloat();
    r.status = d.FieldByName("ASTATUS").AsString();
    out.push_back(r);
  }
  return out;
}

namespace {
// The tuple holds references into the row, so it may be used only while that row lives, as in the
// sort below.
auto Key(const Row& r) {
  return std::tie(r.type_code, r.proj_code, r.type_name, r.proj_name, r.manager, r.sele_code);
}
}  // namespace

void ExpectSameRows(const std::vector<Row>& got_in, const std::vector<Row>& want_in,
                    bool grouped, const std::string& what) {
  // Order is checked on the rows as they came, before the copies are sorted. Equal neighbours
  // pass.
  for (size_t i = 1; i < got_in.size(); ++i) {
    const Row& a = got_in[i - 1];
    const Row& b = got_in[i];
    if (grouped)
      EXPECT_LE(std::tie(a.type_code, a.proj_code), std::tie(b.type_code, b.proj_code)) << what;
    else
      EXPECT_LE(a.proj_code, b.proj_code) << what;
  }
  std::vector<Row> got = got_in, want = want_in;
  auto less = [](const Row& a, const Row& b) { return Key(a) < Key(b); };
  std::sort(got.begin(), got.end(), less);
  std::sort(want.begin(), want.end(), less);
  // A differing count ends this function here, so the loop below can index both lists with one
  // counter.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    const Row& g = got[i];
    const Row& w = want[i];
    const std::string at = what + " row " + w.proj_code + " " + w.type_code;
    EXPECT_EQ(g.period, w.period) << at;
    EXPECT_EQ(g.sele_code, w.sele_code) << at;
    EXPECT_EQ(g.type_code, w.type_code) << at;
    EXPECT_EQ(g.type_name, w.type_name) << at;
    EXPECT_EQ(g.proj_code, w.proj_code) << at;
    EXPECT_EQ(g.proj_name, w.proj_name) << at;
    EXPECT_EQ(g.manager, w.manager) << at;
    EXPECT_EQ(g.project_type, w.project_type) << at;
    EXPECT_EQ(g.status, w.status) << at;
    EXPECT_NEAR(g.ncjy, w.ncjy, 0.005) << at << " NCJY";
    EXPECT_NEAR(g.bnhtk, w.bnhtk, 0.005) << at << " BNHTK";
    EXPECT_NEAR(g.bnsr, w.bnsr, 0.005) << at << " BNSR";
    EXPECT_NEAR(g.bnzc, w.bnzc, 0.005) << at << " BNZC";
    EXPECT_NEAR(g.jkwbx, w.jkwbx, 0.005) << at << " JKWBX";
    EXPECT_NEAR(g.qmkyye, w.qmkyye, 0.005) << at << " QMKYYE";
  }
}

}  // namespace projfundbal_test
