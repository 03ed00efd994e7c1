#pragma once
// A small dunning ledger with exact data for the edge cases: one set of books on an
// ordinary chart; a prepayment applied in part before and in part after the as-of
// date, a prepayment applied in full, a reversed and an unposted distribution, a
// prepayment nothing has been repaid on, two suppliers of one name, and a
// general-ledger-only debit with the credit that clears it later.
#include <string>

#include "tests/frame/fixture.h"

namespace recvdunning_test {

inline constexpr int kFxResp = 50001;  // the fixture's responsibility
inline constexpr int kFxOrg = 81;      // the fixture's operating unit (unit "0101")
inline constexpr int kFxSob = 7101;
inline constexpr int kFxChart = 61101;
inline constexpr int kFxCoa = 7103;

class DunningFixture {
 public:
  DunningFixture();
  const std::string& Path() const { return ledger_.Path(); }
  std::string Logon() const { return ledger_.Logon(); }
  void Exec(const std::string& sql) { ledger_.Exec(sql); }
  // Books supplier 9's loan of 1000 (distribution 1) on two accounting lines, 600 and
  // 400, of the same distribution and header.
  void SplitTheFirstLoan();

 private:
  frametest::LedgerFixture ledger_;
};

}  // namespace recvdunning_test
