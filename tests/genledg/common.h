#pragma once
// Helpers shared by the Genledg tests: where the ledgers are, the sets of books of the
// generated ledgers, a data module connected to a ledger, and a request's globals.
#include <memory>
#include <string>

#include "reports/genledg/datamodule.h"
#include "reports/genledg/edition.h"
#include "tests/genledg/reference.h"

namespace genledg_test {

// The small ledger (NRV_SMALL_LEDGER from the environment, else the build's), or ''.
std::string SmallLedger();
// The demo ledger (NRV_DEMO_LEDGER from the environment, else the build's), or ''.
std::string DemoLedger();

// A set of books of the generated ledgers, with the ids the queries bind.
struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
};
Books MainBooks();
Books SecondBooks();
Books JJBooks();

// A request on a set of books.
Request MakeRequest(const Books& b, const std::string& year, const std::string& month,
                    const std::string& code1, const std::string& code2, bool unposted);

// A data module of the edition connected to the ledger file.
std::unique_ptr<genledg::TDM> ConnectedDM(const genledg::Edition& e, const std::string& path);

// Sets the globals the queries bind from a request.
void SetGlobals(const Request& r);

// The reference rules of an edition.
Rules RulesOf(const genledg::Edition& e);

}  // namespace genledg_test
