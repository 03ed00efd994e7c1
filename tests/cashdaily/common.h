#pragma once
// Helpers shared by the Cashdaily tests: the sets of books of the generated ledger, a
// data module connected to a ledger, the globals of a request, and cell-by-cell
// comparisons of the queries with their references.
#include <memory>
#include <string>
#include <vector>

#include "reports/cashdaily/datamodule.h"
#include "reports/cashdaily/edition.h"
#include "tests/cashdaily/reference.h"

namespace cd_test {

std::string SmallLedger();

// A set of books of the generated ledger, with the ids the queries bind.
struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
  bool jj;  // its unit value set name holds "JJ"
};
Books MainBooks();
Books JJBooks();

// The cash account prefix of the edition and chart, stated here from the report's rules.
std::string CashCodeRule(frame::Edition ed, bool jj);

// A request on the books in the edition: the cash prefix by edition and chart.
Request MakeRequest(const cashdaily::Edition& e, const Books& b, const std::string& year,
                    const std::string& month, const std::string& date);
// The edition's code cut (stated in the test, not read from the edition table).
Rules RulesOf(const cashdaily::Edition& e, bool unposted);

std::unique_ptr<cashdaily::TDM> ConnectedDM(const cashdaily::Edition& e,
                                            const std::string& path);

// Sets the globals the queries bind from a request.
void SetGlobals(const Request& r);

// Every cell of the open query against the reference; the differences, one per line.
std::string CompareRows(data::Query& q, const std::vector<Row>& expected);
std::string CompareDates(data::Query& q, const std::vector<std::string>& expected);

}  // namespace cd_test
