#pragma once
// The Paydetail tests' view of the shared receivables and payables test helpers: the
// payable accounts' rules, a Paydetail data module, and the detail reference that counts
// every payables accounting line of the supplier.
#include <memory>
#include <string>
#include <vector>

#include "reports/paydetail/edition.h"
#include "tests/recvpay_support/recvpay_support.h"
#include "tests/support/support.h"

namespace paydetail_test {

using namespace recvpaytest;  // the shared helpers under their own names

inline std::string SmallLedger() { return testsupport::SmallLedger(); }
inline Rules RulesOf(frame::Edition e) { return recvpaytest::PayableRules(e); }

// A Paydetail data module of the edition connected to the ledger file.
inline std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path) {
  return recvpaytest::ConnectedDM(paydetail::QueryTextsOf(e), path);
}

// A request over a date range.
inline Request On(const Books& b, const std::string& p1, const std::string& p2,
                  const std::string& code1, const std::string& code2,
                  const std::string& vendor = "ALL") {
  return recvpaytest::DetailRequest(b, p1, p2, code1, code2, vendor);
}

inline std::vector<Row> QueryRows(data::Query& q) {
  return recvpaytest::QueryRows(q, recvpaytest::Shape::Detail);
}
// The same rows, every cell, in the report's order.
inline void ExpectSameRows(const std::vector<Row>& got, const std::vector<Row>& want,
                           const std::string& what) {
  recvpaytest::ExpectSameRows(got, want, recvpaytest::Shape::Detail, what);
}
inline std::vector<Row> ReferenceRows(const std::string& ledger, const Request& r,
                                      const Rules& rules) {
  return recvpaytest::DetailReferenceRows(ledger, r, rules, false);
}

// The grand balance held of a result: every counterparty's opening credit balance once,
// and every row's credit minus debit.
inline double GrandBalance(const std::vector<Row>& rows) {
  return recvpaytest::GrandBalance(rows, true);
}
// An amount as "%2.2n" prints it.
inline std::string Amount(double v) { return testsupport::DisplayAmount(v); }

}  // namespace paydetail_test
