#pragma once
// A small payables ledger with exact data for the edge cases: one set of books on an
// ordinary chart (or, for the "JJ" cases, on a chart whose unit value set name holds
// "JJ" but not "JJCOA"); suppliers whose payments are lines of their own, whose opening
// balance stands (invoices less payments), cancels out through a payment or is missing,
// whose payments exceed their invoices; a line with an accounting error; rows the
// filters exclude; general-ledger-only journals of one day whose names agree in their
// first 11 characters.
#include <string>

#include "tests/frame/fixture.h"

namespace paydetail_test {

inline constexpr int kFxResp = 50001;  // the fixture's responsibility
inline constexpr int kFxOrg = 81;      // its operating unit (unit "0101")
inline constexpr int kFxSob = 7001;    // ordinary chart
inline constexpr int kFxSobJJ = 7002;  // chart "FXJJ" (unit value set "FXJJ_INS")
inline constexpr int kFxChart = 60101, kFxChartJJ = 60201;
inline constexpr int kFxCoa = 7003, kFxCoaJJ = 7013;

class PayFixture {
 public:
  enum class Books { Ordinary, JJ };
  // The responsibility sees the set of books of `books` only.
  explicit PayFixture(Books books = Books::Ordinary);
  const std::string& Path() const { return ledger_.Path(); }
  std::string Logon() const { return ledger_.Logon(); }
  // Removes every prepayment, so that the supplier list has no row.
  void RemovePrepayments();

 private:
  frametest::LedgerFixture ledger_;
};

}  // namespace paydetail_test
