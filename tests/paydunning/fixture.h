#pragma once
// A small payables ledger with exact data for the dunning edge cases: one set of books
// on an ordinary chart; an invoice paid in part before and in part after the as-of
// date, one paid in full, one with two accounting lines and no payment, two suppliers
// of one name, and a general-ledger-only credit with the debit that clears it later.
#include <string>

#include "tests/frame/fixture.h"

namespace paydunning_test {

inline constexpr int kFxResp = 50001;  // the fixture's responsibility
inline constexpr int kFxOrg = 81;      // the fixture's operating unit (unit "0101")
inline constexpr int kFxSob = 7201;
inline constexpr int kFxChart = 61201;
inline constexpr int kFxCoa = 7203;

class PayablesFixture {
 public:
  // `bad_invoice_id` adds an accounting line whose REFERENCE2 is not a number;
  // `lines_without_invoice` two lines of two suppliers with no REFERENCE2.
  explicit PayablesFixture(bool bad_invoice_id = false, bool lines_without_invoice = false);
  const std::string& Path() const { return ledger_.Path(); }
  std::string Logon() const { return ledger_.Logon(); }

 private:
  frametest::LedgerFixture ledger_;
};

}  // namespace paydunning_test
