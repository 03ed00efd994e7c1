// The demo ledger's year: every column page of every head account ends its last
// "本年累计" row with the head account's balance in the ledger (the GL balances of its
// detail accounts at the end of the last month).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "reports/acctmulticol/templates.h"
#include "tests/acctmulticol/closings.h"
#include "tests/acctmulticol/common.h"
#include "tests/support/support.h"

namespace amc_test {
namespace {

// Prepares the year's ledger of a range on the demo ledger and checks every group.
void CheckClosings(const std::string& path, const std::string& code1, const std::string& code2) {
  SCOPED_TRACE(code1 + ".." + code2);
  frame::ResetGlobals();
  const acctmulticol::Edition& e = acctmulticol::EditionOf(frame::Edition::N);
  auto dm = ConnectedDM(e, path);
  frame::RESP_ID = ledger::kRespMain;
  frame::ORG_ID = ledger::kOrgMain;
  EXPECT_TRUE(dm->OpenBookSets());
  SetGlobals(MakeRequest(MainBooks(), "2016", "01", "12", code1, code2));
  const acctmulticol::QueryPair p = acctmulticol::ChoosePair(false, false);
  EXPECT_TRUE(dm->OpenMulti(p.header));
  dm->OpenMulti(p.line);
  dm->frxDBDataset2.SetDataSet(&dm->QueryOf(p.header));
  dm->frxDBDataset3.SetDataSet(&dm->QueryOf(p.line));
  report::Report rep;
  acctmulticol::BuildTemplate(rep, e, dm->frxDBDataset2, dm->frxDBDataset3, dm->BookSetsF);
  const report::PreparedReport r = rep.PrepareReport();

  data::Query& h = dm->QueryOf(p.header);
  const auto closings = multicol_test::GroupClosings(r, "YearSumM", "YearDirM");
  EXPECT_EQ(static_cast<int>(closings.size()), h.RecordCount());
  if (static_cast<int>(closings.size()) != h.RecordCount()) return;
  int row = 0;
  for (h.First(); !h.Eof(); h.Next(), ++row) {
    const std::string head = h.FieldByName("ACCTCODEH").AsString();
    SCOPED_TRACE(head + " page " + h.FieldByName("PAGENO").AsString());
    const std::string type = multicol_test::AccountType(path, head);
    const double want =
        multicol_test::LedgerBalance(path, ledger::kSobMain, "12-2016", head, "", type);
    EXPECT_NEAR(closings[row].balance, std::round(want * 100) / 100, 0.005);
    const bool debit = type == "A" || type == "E";
    const std::string dir =
        std::fabs(want) < 0.005 ? "平" : debit ? "借" : "贷";
    EXPECT_EQ(closings[row].direction, dir);
  }
  EXPECT_GT(row, 10);
}

TEST(DemoLedger, EveryColumnPageEndsWithTheHeadAccountsLedgerBalance) {
  const std::string path = testsupport::DemoLedger();
  if (path.empty()) GTEST_SKIP() << "demo ledger not built";
  // The level-1 heads, and the level-2 heads (among them 100201, with a column whose
  // only detail is a disabled value without a type).
  CheckClosings(path, "1001", "9999");
  CheckClosings(path, "100101", "999999");
}

}  // namespace
}  // namespace amc_test
