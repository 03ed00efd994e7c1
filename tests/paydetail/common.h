#pragma once
// Helpers shared by the Paydetail tests: the small ledger's sets of books, the report
// query's account rules of each edition as the tests expect them, a data module on a
// ledger, and the comparison of result rows with the plain-loop reference.
#include <memory>
#include <string>
#include <vector>

#include "frame/sql_blocks.h"
#include "reports/recvpaycommon/datamodule.h"
#include "tests/paydetail/reference.h"

namespace paydetail_test {

std::string SmallLedger();

struct Books {
  int sob_id, acct_id, coa_id;
  std::string ins_code;
};
Books MainBooks();
Books JJBooks();

Rules RulesOf(frame::Edition e);

// A Paydetail data module of the edition connected to the ledger file.
std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path);

// Sets the globals OpenAPInvoices binds.
void SetGlobals(const Request& r);

std::vector<Row> QueryRows(data::Query& q);
// Every cell of the same rows, in any order of rows.
void ExpectSameRows(std::vector<Row> got, std::vector<Row> want, const std::string& what);

Request On(const Books& b, const std::string& p1, const std::string& p2,
           const std::string& code1, const std::string& code2,
           const std::string& vendor = "ALL");

// The grand balance held of a result: every counterparty's opening credit balance once,
// and every row's credit minus debit.
double GrandBalance(const std::vector<Row>& rows);
// An amount as "%2.2n" prints it.
std::string Amount(double v);

}  // namespace paydetail_test
