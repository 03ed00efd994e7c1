#pragma once
// A small receivables ledger with exact data for the edge cases: one set of books on an
// ordinary chart (or, for the "JJ" cases, on a chart whose unit value set name holds
// "JJ" but not "JJCOA"), suppliers of every type, opening balances that stand, cancel
// out or are missing, lines with and without an accounting error, rows the filters
// exclude, and general-ledger-only journals of one day whose names agree in their first
// 11 characters; and a "JJCOA" chart whose combinations keep the project in SEGMENT2
// and another code in SEGMENT5.
#include <string>

#include "tests/frame/fixture.h"

namespace recvdetail_test {

// Ids of the fixture.
inline constexpr int kFxResp = 50001;  // the fixture's responsibility
inline constexpr int kFxOrg = 81;      // the fixture's operating unit (unit "0101")
inline constexpr int kFxSob = 7001;    // ordinary chart
inline constexpr int kFxSobJJ = 7002;  // chart "FXJJ" (unit value set "FXJJ_INS")
// A "JJCOA" chart, projects in SEGMENT2 (no responsibility sees it: query tests only).
inline constexpr int kFxSobJJCOA = 7004, kFxChartJJCOA = 60301, kFxCoaJJCOA = 7023;
inline constexpr int kFxChart = 60101, kFxChartJJ = 60201;
inline constexpr int kFxCoa = 7003, kFxCoaJJ = 7013;

class RecvFixture {
 public:
  enum class Books { Ordinary, JJ };
  // The responsibility sees the set of books of `books` only.
  explicit RecvFixture(Books books = Books::Ordinary);
  const std::string& Path() const { return ledger_.Path(); }
  std::string Logon() const { return ledger_.Logon(); }
  void Exec(const std::string& sql) { ledger_.Exec(sql); }
  // Removes every prepayment, so that the supplier list has no row.
  void RemovePrepayments();

 private:
  frametest::LedgerFixture ledger_;
};

}  // namespace recvdetail_test
