#pragma once
// The Recvdetail tests' view of the shared receivables and payables test helpers: the
// receivable accounts' rules, a Recvdetail data module, and the detail reference that
// counts the accounting lines of invoice distributions only.
#include <memory>
#include <string>
#include <vector>

#include "reports/recvdetail/edition.h"
#include "tests/recvpay_support/recvpay_support.h"
#include "tests/support/support.h"

namespace recvdetail_test {

using namespace recvpaytest;  // the shared helpers under their own names

inline std::string SmallLedger() { return testsupport::SmallLedger(); }
inline Rules RulesOf(frame::Edition e) { return recvpaytest::ReceivableRules(e); }

// A Recvdetail data module of the edition connected to the ledger file.
inline std::unique_ptr<recvpay::TDM> ConnectedDM(frame::Edition e, const std::string& path) {
  return recvpaytest::ConnectedDM(recvdetail::QueryTextsOf(e), path);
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
  return recvpaytest::DetailReferenceRows(ledger, r, rules, true);
}

}  // namespace recvdetail_test
