#pragma once
// Helpers shared by the Cashbankjnl tests: the sets of books of the generated ledgers,
// a data module connected to a ledger, the globals of a request, the rules of a query
// variant, and a cell-by-cell comparison of a journal query with its reference.
#include <memory>
#include <string>
#include <vector>

#include "reports/cashbankjnl/datamodule.h"
#include "reports/cashbankjnl/edition.h"
#include "tests/cashbankjnl/reference.h"

namespace cbj_test {

std::string SmallLedger();
std::string DemoLedger();

// A set of books of the generated ledgers, with the ids the queries bind.
struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
  bool jj;
};
Books MainBooks();
Books JJBooks();

Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code, const std::string& type);

std::unique_ptr<cashbankjnl::TDM> ConnectedDM(const cashbankjnl::Edition& e,
                                              const std::string& path);

// Sets the globals the journal queries bind from a request.
void SetGlobals(const Request& r);

// The rules of the journal query of an edition for a chart ("JJ" or not) and posting
// status.
Rules RulesOf(const cashbankjnl::Edition& e, bool unposted, bool jj_chart = false);

// The account list request of an edition for a journal and a chart: the two list codes
// and the leading characters compared, as the edition table states them.
ListRequest ListOf(frame::Edition e, bool cash, bool jj_chart, const std::string& year,
                   int coa_id);

// Compares every cell of the open query with the reference rows; returns the
// differences, one per line ('' when equal).
std::string CompareRows(data::Query& q, const std::vector<Row>& expected);

}  // namespace cbj_test
