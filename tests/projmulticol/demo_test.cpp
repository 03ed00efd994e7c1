// The demo ledger's year over every project on 5001: every column page of every
// project ends its last "本年累计" row with the project's balance on 5001 in the ledger
// (the GL balances of its detail accounts at the end of the last month).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "reports/projmulticol/datamodule.h"
#include "reports/projmulticol/templates.h"
#include "tests/acctmulticol/closings.h"
#include "tests/support/support.h"

namespace pmc_test {
namespace {

TEST(DemoLedger, EveryColumnPageEndsWithTheProjectsLedgerBalance) {
  const std::string path = testsupport::DemoLedger();
  if (path.empty()) GTEST_SKIP() << "demo ledger not built";
  // The request travels through process-wide globals, so values left by another test must be
  // cleared before the data module is made.
  frame::ResetGlobals();
  projmulticol::ResetFamilyGlobals();
  const projmulticol::Edition& e = projmulticol::EditionOf(frame::Edition::N);
  projmulticol::TDM dm(e);
  dm.OraSession1.SetConnectString("sqlite:" + path);
  dm.OraSession1.Connect();
  frame::RESP_ID = ledger::kRespMain;
  frame::ORG_ID = ledger::kOrgMain;
  frame::SEGMENT = "SEGMENT5";
  ASSERT_TRUE(dm.OpenBookSets());
  frame::SOB_ID = ledger::kSobMain;
  frame::ACCT_ID = ledger::kChartMain;
  frame::COA_ID = ledger::kVsAccount;
  frame::PROJ_ID = ledger::kVsProject;
  frame::INS_CODE = std::string(ledger::kUnitMain);
  frame::YEAR = "2016";
  frame::SelePeriod1 = "01-2016";
  frame::SelePeriod2 = "12-2016";
  frame::SeleCode1 = frame::SeleCode2 = "5001";
  ASSERT_TRUE(dm.OpenSeleList());
  // The first and last entries of the opened list become the range bounds, so the request spans
  // every project in it.
  dm.SeleList.First();
  projmulticol::SeleProj1 = dm.SeleList.FieldByName("PROJCODE").AsString();
  dm.SeleList.Last();
  projmulticol::SeleProj2 = dm.SeleList.FieldByName("PROJCODE").AsString();
  ASSERT_TRUE(dm.OpenProjBooksH());
  dm.OpenProjBooksL();
  report::Report rep;
  projmulticol::BuildTemplate(rep, e, dm.frxDBDataset2, dm.frxDBDataset3, dm.BookSetsF);
  const report::PreparedReport r = rep.PrepareReport();

  data::Query& h = dm.ProjBooksH;
  const auto closings = multicol_test::GroupClosings(r, "YearSumM", "YearDirM");
  // Stops here if the counts differ, because the loop below uses the header's row number as an
  // index into closings.
  ASSERT_EQ(static_cast<int>(closings.size()), h.RecordCount());
  const std::string type = multicol_test::AccountType(path, "5001");
  // The direction expected below, 借 for any balance that is not flat, is meant for this account
  // type.
  ASSERT_EQ(type, "E");
  int row = 0;
  for (h.First(); !h.Eof(); h.Next(), ++row) {
    const std::string project = h.FieldByName("PROJCODE").AsString();
    SCOPED_TRACE(project + " page " + h.FieldByName("PAGENO").AsString());
    const double want =
        multicol_test::LedgerBalance(path, ledger::kSobMain, "12-2016", "5001", project, type);
    // The ledger sum is rounded to cents before comparing, and the half-cent tolerance covers only
    // the inexactness of doubles.
    EXPECT_NEAR(closings[row].balance, std::round(want * 100) / 100, 0.005);
    // A balance under half a cent counts as flat and must be marked 平.
    EXPECT_EQ(closings[row].direction, std::fabs(want) < 0.005 ? "平" : "借");
  }
  // Without a minimum number of rows, a nearly empty header would let the loop pass after checking
  // next to nothing.
  EXPECT_GT(row, 10);
}

}  // namespace
}  // namespace pmc_test
