#include "tests/acctthreecol/common.h"

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/support/support.h"

namespace acct3_test {

std::string SmallLedger() { return testsupport::SmallLedger(); }

std::string DemoLedger() { return testsupport::DemoLedger(); }

Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount, std::string(ledger::kUnitMain),
          false};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ),
          true};
}

Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code1, const std::string& code2) {
  Request r;
  r.year = year;
  r.sob_id = b.sob_id;
  r.ins_code = b.ins_code;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  // Periods read month first: "03" and "2016" give "03-2016". The month is not padded, so pass two
  // digits.
  r.period1 = m1 + "-" + year;
  r.period2 = m2 + "-" + year;
  r.code1 = code1;
  r.code2 = code2;
  return r;
}

std::unique_ptr<acctthreecol::TDM> ConnectedDM(const acctthreecol::Edition& e,
                                               const std::string& path) {
  auto dm = std::make_unique<acctthreecol::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

void SetGlobals(const Request& r) {
  frame::YEAR = r.year;
  frame::SOB_ID = r.sob_id;
  frame::INS_CODE = r.ins_code;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  frame::SeleCode1 = r.code1;
  frame::SeleCode2 = r.code2;
}

// The editions' rules as the ledger is defined, stated here rather than read from the
// edition table: the _N account part takes 14 characters of the value and every account
// test keeps codes of even length or beginning with 9; _J and plain take 13 characters
// and have no parity rule; the JJ variants take 13 characters in every edition.
Rules RulesOf(const acctthreecol::Edition& e, acctthreecol::LedgerQuery q) {
  Rules r;
  r.jj = acctthreecol::IsJJ(q);
  r.posted_only = !acctthreecol::IsUnposted(q);
  const bool n = e.edition == frame::Edition::N && !r.jj;
  r.cut = n ? 14 : 13;
  r.even_or_9 = n;
  return r;
}

}  // namespace acct3_test
