#pragma once
// Helpers shared by the Payvchprint tests: the small ledger, the sets of books of the
// generated ledgers, a connected data module and the globals a request binds.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/query.h"
#include "reports/payvchprint/datamodule.h"
#include "tests/payvchprint/reference.h"

namespace payvchprint_test {

std::string SmallLedger();

// The main (jj false) or the "JJCOA" set of books of the generated ledgers.
Request BooksRequest(bool jj);

std::unique_ptr<payvchprint::TDM> ConnectedDM(const std::string& path, frame::Edition ed);

// Sets the globals the queries bind from a request.
void SetGlobals(const Request& r);

// Compares a query's open rows with the reference, cell by cell.
void ExpectRows(data::Query& q, const std::vector<Row>& want, const std::string& what);

}  // namespace payvchprint_test
