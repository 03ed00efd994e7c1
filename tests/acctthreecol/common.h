#pragma once
// Helpers shared by the Acctthreecol tests: where the ledgers are, the sets of books of
// the generated ledgers, a data module connected to a ledger, the globals of a request,
// and the rules of a query variant.
#include <memory>
#include <string>

#include "reports/acctthreecol/datamodule.h"
#include "reports/acctthreecol/edition.h"
#include "tests/acctthreecol/reference.h"

namespace acct3_test {

// The small ledger (NRV_SMALL_LEDGER from the environment, else the build's), or ''.
std::string SmallLedger();
// The demo ledger (NRV_DEMO_LEDGER from the environment, else the build's), or ''.
std::string DemoLedger();

// A set of books of the generated ledgers, with the ids the queries bind.
struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
  bool jj;
};
Books MainBooks();
Books JJBooks();

// A request on a set of books.
Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code1, const std::string& code2);

// A data module of the edition connected to the ledger file.
std::unique_ptr<acctthreecol::TDM> ConnectedDM(const acctthreecol::Edition& e,
                                               const std::string& path);

// Sets the globals the ledger queries bind from a request.
void SetGlobals(const Request& r);

// The computing rules of a query variant in an edition.
Rules RulesOf(const acctthreecol::Edition& e, acctthreecol::LedgerQuery q);

}  // namespace acct3_test
