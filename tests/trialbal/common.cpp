/*
 * Sets up what a balance query needs, namely the ids of a set of books, a connected data module
 * and the bound globals, and restates each query variant's rules for checking its results.
 * SetGlobals has to run before the query is opened, since the query takes its parameters from
 * those globals.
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
  return {ledger::kSobMain, ledger::kChartMain, ledger::kVsAccount, ledger::kVsProject,
          std::string(ledger::kUnitMain), false};
}

Books JJBooks() {
  return {ledger::kSobJJ, ledger::kChartJJ, ledger::kVsAccountJJ, ledger::kVsProjectJJ,
          std::string(ledger::kUnitJJ), true};
}

std::unique_ptr<trialbal::TDM> ConnectedDM(const trialbal::Edition& e, const std::string& path) {
  auto dm = std::make_unique<trialbal::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

void SetGlobals(const Request& r) {
  // These outlive the call, so a later query sees this request's values until they are set again.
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
  Rules r;
  r.jj = trialbal::IsJJ(q);
  r.per_project = trialbal::IsPerProject(q);
  r.posted_only = !trialbal::IsUnposted(q);
  if (r.jj) {
    // JJ variants use one cut and no parity rule whatever the edition; the others take both from
    // the edition.
    r.cut = 13;
    r.parity = Rules::None;
  } else {
    r.cut = e.sql.cut;
    r.parity = e.sql.parity == frame::Parity::Even  ? Rules::Even
               : e.sql.parity == frame::Parity::Odd ? Rules::Odd
                                                    : Rules::None;
  }
  // Per-project variants keep the defaults of Rules. Otherwise an unposted query gets both flags,
  // and a posted one gets only the zero filter, and only for JJ or the Plain edition.
  if (!r.per_project) {
    r.enabled_only = !r.posted_only;
    r.zero_filter = r.jj || !r.posted_only || e.edition == frame::Edition::Plain;
  }
  return r;
}

}  // namespace trialbal_test
