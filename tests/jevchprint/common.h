#pragma once
// Helpers shared by the Jevchprint tests: where the small ledger is, the sets of books
// of the generated ledgers, and a data module connected to a ledger.
#include <memory>
#include <string>

#include "reports/jevchprint/datamodule.h"
#include "tests/jevchprint/reference.h"

namespace jevchprint_test {

// The small ledger (NRV_SMALL_LEDGER from the environment, else the build's), or ''.
std::string SmallLedger();

// The database's current date and time the tests run the queries at.
inline constexpr const char* kNow = "2026-06-01 10:00:00";
// Sets the process clock (SYSDATE) to kNow.
void FixClock();

// A request on the main ("JJCOA": jj true) set of books of the generated ledgers.
Request BooksRequest(bool jj, const std::string& year, const std::string& month);

std::unique_ptr<jevchprint::TDM> ConnectedDM(const std::string& path);

// Sets the globals the queries bind from a request.
void SetGlobals(const Request& r);

}  // namespace jevchprint_test
