#include "tests/genledg/common.h"


#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/support/support.h"

namespace genledg_test {
std::string SmallLedger() { return testsupport::SmallLedger(); }
std::string DemoLedger() { return testsupport::DemoLedger(); }

Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount, std::string(ledger::kUnitMain)};
}
Books SecondBooks() {
  return {ledger::kSobSecond, ledger::kChartMain, ledger::kVsAccount,
          std::string(ledger::kUnitSecond)};
}
Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ)};
}

Request MakeRequest(const Books& b, const std::string& year, const std::string& month,
                    const std::string& code1, const std::string& code2, bool unposted) {
  Request r;
  r.year = year;
  r.sob_id = b.sob_id;
  r.ins_code = b.ins_code;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  // The month comes first, so "05" and "2016" give "05-2016".
  r.period_name = month + "-" + year;
  r.code1 = code1;
  r.code2 = code2;
  r.unposted = unposted;
  return r;
}

std::unique_ptr<genledg::TDM> ConnectedDM(const genledg::Edition& e, const std::string& path) {
  auto dm = std::make_unique<genledg::TDM>(e);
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
  frame::SeleCode1 = r.code1;
  frame::SeleCode2 = r.code2;
  genledg::PERIOD_NAME = r.period_name;
  genledg::MStatus = std::string(1, r.unposted ? 'A' : 'P');
}

Rules RulesOf(const genledg::Edition& e) {
  // The edition table, stated here rather than read from the family: the length of
  // the level-1 codes and the condition on the account segment of the counted
  // combinations (exactly 14 characters in _N, odd lengths in _J, none in plain).
  Rules r;
  switch (e.edition) {
    case frame::Edition::N: r = {4, Rules::Len14}; break;
    case frame::Edition::J: r = {3, Rules::Odd}; break;
    case frame::Edition::Plain: r = {3, Rules::Any}; break;
  }
  return r;
}

}  // namespace genledg_test
