#pragma once
// Helpers shared by the Recvdunning tests: the sets of books of the generated ledgers,
// the report query's account rules of each edition written out as the tests expect
// them, a data module connected to a ledger, and the rows of an open AP_Invoices.
#include <memory>
#include <string>
#include <vector>

#include "frame/sql_blocks.h"
#include "reports/recvpaycommon/datamodule.h"
#include "tests/recvdunning/reference.h"

namespace recvdunning_test {

struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
};
Books MainBooks();
Books JJBooks();

Rules RulesOf(frame::Edition e);

// A Recvdunning data module of the edition connected to the ledger file.
std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path);

// Sets the globals OpenAPInvoices binds from a request (SelePeriod1 stays empty).
void SetGlobals(const Request& r);

Request On(const Books& b, const std::string& as_of, const std::string& code1,
           const std::string& code2, const std::string& vendor = "ALL");

std::vector<Row> QueryRows(data::Query& q);
// The same rows, every cell, in any order of rows.
void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what);

}  // namespace recvdunning_test
