/*
 * Supplies the tests with sets of books, account rules and requests, and puts a request where the
 * report query reads it. A test takes its books from MainBooks or JJBooks, builds a Request with
 * On, hands it to SetGlobals, and then queries through the module from ConnectedDM.
 */
#include "tests/recvdetail/common.h"

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "reports/recvdetail/edition.h"
#include "reports/recvpaycommon/recvpay.h"
#include "tests/support/support.h"

namespace recvdetail_test {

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
    case frame::Edition::N: return {{"1215", "1211", "1212", "1213"}, 2};
    case frame::Edition::J: return {{"105", "106", "108", "110"}, 1};
    case frame::Edition::Plain: return {{}, 0};
  }
  // Reached only by a value outside the three editions; it gives default Rules.
  return {};
}

std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path) {
  auto dm = std::make_unique<recvpay::TDM>(recvdetail::QueryTextsOf(e));
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

// These globals are shared by the whole process. All nine are overwritten on a call, so nothing of
// an earlier request stays in them.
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

}  // namespace recvdetail_test
