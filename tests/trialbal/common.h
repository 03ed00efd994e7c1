#pragma once
// Helpers shared by the Trialbal tests: where the ledgers are, the logon contexts of the
// generated ledgers, and a data module connected to a ledger.
#include <memory>
#include <string>

#include "reports/trialbal/datamodule.h"
#include "reports/trialbal/edition.h"
#include "tests/trialbal/reference.h"

namespace trialbal_test {

// The small ledger (NRV_SMALL_LEDGER from the environment, else the build's), or ''.
std::string SmallLedger();
// The demo ledger (NRV_DEMO_LEDGER from the environment, else the build's), or ''.
std::string DemoLedger();

// A set of books of the generated ledgers, with the ids the queries bind.
struct Books {
  int sob_id, acct_id, coa_id, proj_id;
  std::string ins_code;
  bool jj;
};
Books MainBooks();
Books JJBooks();

// A request on the set of books for months m1 to m2 ("01" to "13") of the year, with the
// given account range, levels and projects (both project bounds `proj` when `proj2` is
// empty).
Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code1, const std::string& code2,
                    const std::string& p1, const std::string& p2, const std::string& proj1 = "",
                    const std::string& proj2 = "");

// A data module of the edition connected to the ledger file.
std::unique_ptr<trialbal::TDM> ConnectedDM(const trialbal::Edition& e, const std::string& path);

// Sets the globals the balance queries bind from a request.
void SetGlobals(const Request& r);

// The computing rules of a query variant in an edition.
Rules RulesOf(const trialbal::Edition& e, trialbal::BalanceQuery q);

}  // namespace trialbal_test
