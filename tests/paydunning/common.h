#pragma once
// The Paydunning tests' view of the shared receivables and payables test helpers: the
// payable accounts' rules, a Paydunning data module, requests as of one day, and the
// dunning rows computed the plain way (reference.cpp).
#include <memory>
#include <string>
#include <vector>

#include "reports/paydunning/edition.h"
#include "tests/recvpay_support/recvpay_support.h"

namespace paydunning_test {

using namespace recvpaytest;  // the shared helpers under their own names

inline Rules RulesOf(frame::Edition e) { return recvpaytest::PayableRules(e); }

// A Paydunning data module of the edition connected to the ledger file.
inline std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path) {
  return recvpaytest::ConnectedDM(paydunning::QueryTextsOf(e), path);
}

// A request as of one day (SelePeriod1 stays empty).
inline Request On(const Books& b, const std::string& as_of, const std::string& code1,
                  const std::string& code2, const std::string& vendor = "ALL") {
  return recvpaytest::DunningRequest(b, as_of, code1, code2, vendor);
}

inline std::vector<Row> QueryRows(data::Query& q) {
  return recvpaytest::QueryRows(q, recvpaytest::Shape::Dunning);
}
// The same rows, every cell, in the report's order.
inline void ExpectSameRows(const std::vector<Row>& got, const std::vector<Row>& want,
                           const std::string& what) {
  recvpaytest::ExpectSameRows(got, want, recvpaytest::Shape::Dunning, what);
}

// The rows of AP_Invoices: every invoice still held, once, with its earliest accounting
// line (an invoice id is a REFERENCE2 of digits; a line without one is an invoice of
// its own); and the general-ledger-only lines up to the as-of date.
std::vector<Row> ReferenceRows(const std::string& ledger, const Request& r, const Rules& rules);

}  // namespace paydunning_test
