/*
 * Builds the inputs of a balance query run and states the rules its result is computed by.
 * MakeRequest joins a Books with periods, codes and projects, and SetGlobals copies that Request
 * into global variables, which has to happen before a query binding them is opened. RulesOf
 * depends only on the edition and the query kind.
 */
#include "tests/trialbal/common.h"

#include <cstdlib>
#include <filesystem>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/support/support.h"

namespace trialbal_test {
std::string SmallLedger() { return testsupport::SmallLedger(); }
std::string DemoLedger() { return testsupport::DemoLedger(); }

Books MainBooks() {
  // Filled by position in the order sob, acct, coa, proj; all four are ints, so a swapped pair
  // would still compile.
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount, ledger::kVsProject,
          std::string(ledger::kUnitMain), false};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, ledger::kVsProjectJJ,
          std::string(ledger::kUnitJJ), true};
}

Request MakeRequest(const Books& b, const std::string& year, const std::string& m1,
                    const std::string& m2, const std::string& code1, const std::string& code2,
                    const std::string& p1, const std::string& p2, const std::string& proj1,
                    const std::string& proj2) {
  Request r;
  r.year = year;
  r.sob_id = b.sob_id;
  r.ins_code = b.ins_code;
  r.acct_id = b.acct_id;
  r.coa_id = b.coa_id;
  r.proj_id = b.proj_id;
  // Month first, then year: "03" and "2016" give "03-2016".
  r.period1 = m1 + "-" + year;
  r.period2 = m2 + "-" + year;
  r.code1 = code1;
  r.code2 = code2;
  r.p1 = p1;
  r.p2 = p2;
  r.proj1 = proj1;
  r.proj2 = proj2.empty() ? proj1 : proj2;
  return r;
}

std::unique_ptr<trialbal::TDM> ConnectedDM(const trialbal::Edition& e, const std::string& path) {
  auto dm = std::make_unique<trialbal::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

// The values stay until the next call, so each new request needs its own call.
void SetGlobals(const Request& r) {
  frame::YEAR = r.year;
  frame::SOB_ID = r.sob_id;
  frame::INS_CODE = r.ins_code;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::PROJ_ID = r.proj_id;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  frame::SeleCode1 = r.code1;
  frame::SeleCode2 = r.code2;
  trialbal::SeleProj1 = r.proj1;
  trialbal::SeleProj2 = r.proj2;
  trialbal::P1 = r.p1;
  trialbal::P2 = r.p2;
}

Rules RulesOf(const trialbal::Edition& e, trialbal::BalanceQuery q) {
  // The edition table of the balance queries, stated here rather than read from the
  // family: code cut, parity rule, and whether the posted-only per-account query of the
  // ordinary chart drops all-zero detail rows. The "JJCOA" queries are one text in
  // every edition: cut 13, no parity rule, all-zero detail rows dropped.
  struct Stated {
    int cut;
    Rules::Parity parity;
    bool posted_zero_filter;
  };
  Stated s{};
  switch (e.edition) {
    case frame::Edition::N: s = {14, Rules::Even, false}; break;
    case frame::Edition::J: s = {13, Rules::Odd, false}; break;
    case frame::Edition::Plain: s = {13, Rules::None, true}; break;
  }
  Rules r;
  r.jj = trialbal::IsJJ(q);
  r.per_project = trialbal::IsPerProject(q);
  r.posted_only = !trialbal::IsUnposted(q);
  // Has to follow the switch and precede the copies below: a JJ query in edition N starts as 14
  // and Even and ends as 13 and None.
  if (r.jj) s = {13, Rules::None, true};
  r.cut = s.cut;
  r.parity = s.parity;
  // Per-project queries keep the defaults of Rules for both flags. Otherwise an unposted query
  // sets both, while a posted one leaves enabled_only off and filters zeros only for the Plain
  // edition or a JJ query.
  if (!r.per_project) {
    r.enabled_only = !r.posted_only;
    r.zero_filter = !r.posted_only || s.posted_zero_filter;
  }
  return r;
}

}  // namespace trialbal_test
