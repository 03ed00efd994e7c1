#pragma once
// Helpers shared by the Projfundbal tests: the sets of books of the generated ledgers,
// a data module connected to a ledger file, the globals of a request, the rows a query
// returned, and their comparison with the reference.
#include <memory>
#include <string>
#include <vector>

#include "reports/projfundbal/datamodule.h"
#include "reports/projfundbal/edition.h"
#include "tests/projfundbal/reference.h"

namespace projfundbal_test {

// The moment the tests fix the clock at (SYSDATE), and its text.
inline constexpr const char* kNow = "2026-06-15 10:00:00";
void FixClock();

struct Books {
  int sob_id, acct_id, coa_id, proj_id;
  std::string ins_code;
};
Books MainBooks();
// The "JJCOA" books: the chart has no SEGMENT5, so no project value set.
Books JJBooks();

std::unique_ptr<projfundbal::TDM> ConnectedDM(const projfundbal::Edition& e,
                                              const std::string& path);
Request RequestOf(const Books& b, const std::string& year, const std::string& month,
                  const std::string& sele1, const std::string& sele2);
void SetGlobals(const Request& r);
Rules RulesOf(const projfundbal::Edition& e, projfundbal::FundsQuery q);

// Every row of an open funds query.
std::vector<Row> Fetch(projfundbal::TDM& dm, projfundbal::FundsQuery q);
// Every cell of `got` equals `want` (both compared in a canonical order; amounts to
// half a cent); `got` is also in the query's order. Failures name `what`.
void ExpectSameRows(const std::vector<Row>& got, const std::vector<Row>& want, bool grouped,
                    const std::string& what);

}  // namespace projfundbal_test
