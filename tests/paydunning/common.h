#pragma once
// Sets of books of the generated ledgers and a data module connected to a ledger.
#include <memory>
#include <string>

#include "ledger/facts.h"
#include "reports/paydunning/edition.h"
#include "tests/paydunning/reference.h"

namespace paydunning_test {

struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
};
inline Books MainBooks() {
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount,
          std::string(ledger::kUnitMain)};
}
inline Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, std::string(ledger::kUnitJJ)};
}

inline Request On(const Books& b, const std::string& as_of, const std::string& code1,
                  const std::string& code2, const std::string& vendor = "ALL") {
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

// A Paydunning data module of the edition connected to the ledger file.
inline std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path) {
  auto dm = std::make_unique<recvpay::TDM>(paydunning::QueryTextsOf(e));
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

}  // namespace paydunning_test
