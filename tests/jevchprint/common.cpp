/*
 * Gives the voucher tests their common starting state: a ledger path, a fixed clock, a Request for
 * one set of books and a connected data module. The queries bind process-wide globals, so a test
 * that opens one directly must copy its Request there with SetGlobals first.
 */
#include "tests/jevchprint/common.h"

#include <cstdlib>
#include <filesystem>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/runtime/sysutils.h"

namespace jevchprint_test {

std::string SmallLedger() {
  // A variable set to an empty string counts as unset, so the build's path is tried next.
  if (const char* v = std::getenv("NRV_SMALL_LEDGER"); v && *v) return v;
#ifdef JV_SMALL_LEDGER
  if (std::filesystem::exists(JV_SMALL_LEDGER)) return JV_SMALL_LEDGER;
#endif
  return {};
}

void FixClock() { rt::SetFixedClock(rt::ParseDateTime(kNow)); }

Request BooksRequest(bool jj, const std::string& year, const std::string& month) {
  Request r;
  r.year = year;
  // Month first, so "2016" and "03" give "03-2016".
  r.period = month + "-" + year;
  if (jj) {
    r.sob_id = ledger::kSobJJ;
    r.acct_id = ledger::kChartJJ;
    r.coa_id = ledger::kVsAccountJJ;
    r.proj_id = ledger::kVsProjectJJ;
    r.ins_code = std::string(ledger::kUnitJJ);
  } else {
    r.sob_id = ledger::kSobMain;
    r.acct_id = ledger::kChartMain;
    r.coa_id = ledger::kVsAccount;
    r.proj_id = ledger::kVsProject;
    r.ins_code = std::string(ledger::kUnitMain);
  }
  return r;
}

std::unique_ptr<jevchprint::TDM> ConnectedDM(const std::string& path) {
  auto dm = std::make_unique<jevchprint::TDM>();
  // The ledger is opened through SQLite, hence the "sqlite:" prefix.
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

void SetGlobals(const Request& r) {
  frame::YEAR = r.year;
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::PROJ_ID = r.proj_id;
  frame::INS_CODE = r.ins_code;
  jevchprint::SELE_PERIOD = r.period;
  jevchprint::SELE_ABATCH = r.batch;
  jevchprint::SELE_ANO1 = r.ano1;
  jevchprint::SELE_ANO2 = r.ano2;
  jevchprint::CREATE_USER = r.user;
}

}  // namespace jevchprint_test
