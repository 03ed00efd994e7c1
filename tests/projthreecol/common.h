#pragma once
// Helpers shared by the Projthreecol tests: the sets of books of the generated ledgers,
// a data module connected to a ledger, the globals of a request, and the rules of a
// query variant.
#include <memory>
#include <string>

#include "reports/projthreecol/datamodule.h"
#include "reports/projthreecol/edition.h"
#include "tests/projthreecol/reference.h"

namespace proj3_test {

struct Books {
  int sob_id, acct_id, coa_id, proj_id;
  std::string ins_code;
  bool jj;
};
Books MainBooks();
Books JJBooks();

Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code1, const std::string& code2,
                    const std::string& proj1, const std::string& proj2);

std::unique_ptr<projthreecol::TDM> ConnectedDM(const projthreecol::Edition& e,
                                               const std::string& path);
void SetGlobals(const Request& r);
Rules RulesOf(const projthreecol::Edition& e, projthreecol::LedgerQuery q);

}  // namespace proj3_test
