#include "tests/projthreecol/common.h"

#include "frame/datamodule.h"
#include "ledger/facts.h"

namespace proj3_test {

Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount, ledger::kVsProject,
          std::string(ledger::kUnitMain), false};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, ledger::kVsProjectJJ,
          std::string(ledger::kUnitJJ), true};
}

Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code1, const std::string& code2,
                    const std::string& proj1, const std::string& proj2) {
  Request r;
  r.year = year;
  r.sob_id = b.sob_id;
  r.ins_code = b.ins_code;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.proj_id = b.proj_id;
  // The month comes first, as in the ledger's PERIOD_NAME: "03" and "2016" give "03-2016".
  r.period1 = m1 + "-" + year;
  r.period2 = m2 + "-" + year;
  r.code1 = code1;
  r.code2 = code2;
  r.proj1 = proj1;
  r.proj2 = proj2;
  return r;
}

std::unique_ptr<projthreecol::TDM> ConnectedDM(const projthreecol::Edition& e,
                                               const std::string& path) {
  auto dm = std::make_unique<projthreecol::TDM>(e);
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
  frame::PROJ_ID = r.proj_id;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  frame::SeleCode1 = r.code1;
  frame::SeleCode2 = r.code2;
  projthreecol::SeleProj1 = r.proj1;
  projthreecol::SeleProj2 = r.proj2;
}

// The editions' rules as the ledger is defined, stated here rather than read from the
// edition table: the account value code takes 14 characters in _N and 13 in _J and
// plain; the combinations' account code must have even length or begin with 9 in _N,
// odd length in _J, any length in plain; the JJ variants take 13 characters and no
// parity rule in every edition.
Rules RulesOf(const projthreecol::Edition& e, projthreecol::LedgerQuery q) {
  Rules r;
  r.jj = projthreecol::IsJJ(q);
  r.posted_only = !projthreecol::IsUnposted(q);
  if (!r.jj) {
    r.cut = e.edition == frame::Edition::N ? 14 : 13;
    r.parity = e.edition == frame::Edition::N ? 'E' : e.edition == frame::Edition::J ? 'O' : 0;
  }
  return r;
}

}  // namespace proj3_test
