#pragma once
// Helpers shared by the Acctmulticol tests: the sets of books of the generated ledgers,
// a data module connected to a ledger, the globals of a request, the rules of a query
// variant, and comparing a query's rows with the plain-loop reference.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/query.h"
#include "reports/acctmulticol/datamodule.h"
#include "reports/acctmulticol/edition.h"
#include "tests/acctmulticol/reference.h"

namespace amc_test {

struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
};
Books MainBooks();
Books JJBooks();

Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code1, const std::string& code2);

std::unique_ptr<acctmulticol::TDM> ConnectedDM(const acctmulticol::Edition& e,
                                               const std::string& path);

// Sets the globals the queries bind from a request.
void SetGlobals(const Request& r);

// The computing rules of a query in an edition.
Rules RulesOf(const acctmulticol::Edition& e, acctmulticol::MultiQuery q);

// Every cell of the open header query equals the reference rows.
void ExpectHeader(data::Query& q, const std::vector<HeaderRow>& want);
// Every cell of the line query (on the header's current row) equals the reference rows.
void ExpectLines(data::Query& q, const std::vector<LineRow>& want);

// Opens the pair as a request does and checks the header rows and, for every header
// row reached through the detail link, the line rows. Returns the header row count.
int CheckPair(acctmulticol::TDM& dm, const std::string& path, const Request& r,
              const acctmulticol::Edition& e, const acctmulticol::QueryPair& pair);

}  // namespace amc_test
