#pragma once
// Helpers shared by the Recvdetail tests: the ledgers, the sets of books of the
// generated ledgers, the report query's account rules of each edition written out as
// the tests expect them, and a data module connected to a ledger.
#include <memory>
#include <string>
#include <vector>

#include "frame/sql_blocks.h"
#include "reports/recvpaycommon/datamodule.h"
#include "tests/recvdetail/reference.h"

namespace recvdetail_test {

std::string SmallLedger();

// A set of books of the generated ledgers, with the ids the queries bind.
struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
};
Books MainBooks();
Books JJBooks();

// The report query's account rules of an edition.
Rules RulesOf(frame::Edition e);

// A Recvdetail data module of the edition connected to the ledger file.
std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path);

// Sets the globals OpenAPInvoices binds from a request.
void SetGlobals(const Request& r);

// A text cell as tests print it: quoted, or NULL.
std::string Show(const Text& t);

// The rows of an open AP_Invoices.
std::vector<Row> QueryRows(data::Query& q);
// The same rows, every cell, in any order of rows.
void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what);

// A request on a set of books.
Request On(const Books& b, const std::string& p1, const std::string& p2,
           const std::string& code1, const std::string& code2,
           const std::string& vendor = "ALL");

}  // namespace recvdetail_test
