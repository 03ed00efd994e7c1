/*
 * Builds the input of the journal tests and checks their output. MakeRequest turns a set of books,
 * months and an account into one Request; SetGlobals copies it into the globals the queries bind,
 * and the same Request can go to the reference computation, so both sides answer the same
 * question. The globals must be set before a journal is opened on the connected data module.
 * RulesOf and ListOf supply the edition-dependent part of the reference, and CompareRows walks the
 * open query and the reference rows side by side.
 */
#include "tests/cashbankjnl/common.h"

#include <cmath>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/support/support.h"

namespace cbj_test {

std::string SmallLedger() { return testsupport::SmallLedger(); }
std::string DemoLedger() { return testsupport::DemoLedger(); }

Books MainBooks() {
  // The values follow the member order of Books: the chart constant goes into acct_id and the
  // value set into coa_id.
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount, std::string(ledger::kUnitMain),
          false};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ),
          true};
}

Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code, const std::string& type) {
  Request r;
  r.sob_id = b.sob_id;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.ins_code = b.ins_code;
  r.year = year;
  // Month first, as in "03" and "2016" giving "03-2016". The month is not padded or checked, so
  // callers pass two digits.
  r.period1 = m1 + "-" + year;
  r.period2 = m2 + "-" + year;
  r.sele_code = code;
  r.code_type = type;
  return r;
}

std::unique_ptr<cashbankjnl::TDM> ConnectedDM(const cashbankjnl::Edition& e,
                                              const std::string& path) {
  auto dm = std::make_unique<cashbankjnl::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

// Leaves the account list's codes, ListCode1 and ListCode2, untouched; a test that opens the list
// sets those itself.
void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::INS_CODE = r.ins_code;
  frame::YEAR = r.year;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  cashbankjnl::SELE_CODE = r.sele_code;
  cashbankjnl::CodeType = r.code_type;
}

// The edition table, stated here rather than read from the family.
Rules RulesOf(const cashbankjnl::Edition& e, bool unposted, bool jj_chart) {
  Rules r;
  // Only _N's journal takes even-length account segments, and not on the "JJ" chart.
  r.even = e.edition == frame::Edition::N && !jj_chart;
  r.posted_only = !unposted;
  return r;
}

ListRequest ListOf(frame::Edition e, bool cash, bool jj_chart, const std::string& year,
                   int coa_id) {
  ListRequest r;
  r.year = year;
  r.coa_id = coa_id;
  const bool n = e == frame::Edition::N;
  // Depends on the edition alone, so in _N the three-character "JJ" codes are compared on four
  // characters too.
  r.compare = n ? 4 : 3;
  if (jj_chart) {
    // Two separate codes, not the ends of a range: the bank list takes 232 and 234 but not 233,
    // which is cash. Where a journal has one code, both fields hold it.
    r.code1 = cash ? "233" : "232";
    r.code2 = cash ? "233" : "234";
  } else if (cash) {
    r.code1 = r.code2 = n ? "1001" : "101";
  } else {
    r.code1 = n ? "1002" : "102";
    r.code2 = n ? "1011" : "103";
  }
  return r;
}

std::string CompareRows(data::Query& q, const std::vector<Row>& expected) {
  std::ostringstream diff;
  if (q.RecordCount() != static_cast<int>(expected.size()))
    diff << "rows: " << q.RecordCount() << " expected " << expected.size() << "\n";
  if (q.FieldCount() != 22) diff << "columns: " << q.FieldCount() << "\n";
  int i = 0;
  // Stops at the shorter side; a surplus on either side shows up only in the row count reported
  // above.
  for (q.First(); !q.Eof() && i < static_cast<int>(expected.size()); q.Next(), ++i) {
    const Row& e = expected[i];
    auto text = [&](int col, const std::string& want) {
      const std::string got = q.Fields(col).AsString();
      if (got != want)
        diff << "row " << i + 1 << " " << q.Fields(col).FieldName() << ": '" << got
             << "' expected '" << want << "'\n";
    };
    // NULL and 0 are different results here: the null state must match as well as the amount.
    auto amount = [&](int col, double want, bool want_null = false) {
      data::Field& f = q.Fields(col);
      if (f.IsNull() != want_null || std::fabs(f.AsFloat() - want) > 1e-6)
        diff << "row " << i + 1 << " " << f.FieldName() << ": "
             << (f.IsNull() ? std::string("NULL") : std::to_string(f.AsFloat())) << " expected "
             << (want_null ? std::string("NULL") : std::to_string(want)) << "\n";
    };
    text(0, e.codetype);
    text(1, e.code);
    text(2, e.periodname);
    {
      const std::string got = q.Fields(3).AsString();  // the date, compared as its day
      if (got.substr(0, 10) != e.adate.substr(0, 10))
        diff << "row " << i + 1 << " ADATE: '" << got << "' expected '" << e.adate << "'\n";
    }
    text(4, e.ayear);
    text(5, e.amonth);
    text(6, e.aday);
    text(7, e.zp);
    text(8, e.vouchername);
    text(9, e.name);
    text(10, e.note);
    amount(11, e.pdr);
    amount(12, e.pcr);
    text(13, e.status);
    text(14, e.astatus);
    text(15, e.has_account ? e.code2 : "");
    text(16, e.codename);
    text(17, e.accttype);
    amount(18, e.bdr1, !e.has_account);
    amount(19, e.bcr1, !e.has_account);
    // Both balances can be NULL even where the account part has a row, hence their own flags.
    amount(20, e.ba0, !e.has_account || e.ba0_null);
    amount(21, e.ba1, !e.has_account || e.ba1_null);
  }
  return diff.str();
}

}  // namespace cbj_test
