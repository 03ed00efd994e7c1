// The figures of the demo ledger: in the prepared three-column ledger of every level-1
// account, the year-to-date line of each month shows the opening balance plus the
// account's lines up to that month, and the last month's balance is the closing balance
// the Trialbal report gives for the same account and months.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frame/catalog.h"
#include "frame/datamodule.h"
#include "platform/data/query.h"
#include "platform/report/prepared.h"
#include "platform/runtime/package.h"
#include "reports/acctthreecol/templates.h"
#include "tests/acctthreecol/common.h"

namespace acct3_test {
namespace {

using acctthreecol::LedgerQuery;

// The thousands separators go first because std::stod stops at a comma: "1,234.50" would read as
// 1, not 1234.5. A blank text counts as 0, where stod would throw.
double Amount(std::string text) {
  std::string digits;
  for (char ch : text)
    if (ch != ',') digits += ch;
  return digits.empty() ? 0 : std::stod(digits);
}

// What the report printed for one account, month by month.
struct Printed {
  // The three vectors run in step: index m is the m-th month printed for the account, in page
  // order.
  std::vector<double> year_debit, year_credit, balance;
};

// Takes each page as belonging to one account. The code is looked up in a pass of its own, so the
// amounts may stand before or after AcctM among the page's objects. An account that runs over
// several pages keeps appending to the same entry.
std::map<std::string, Printed> PrintedAccounts(const report::PreparedReport& r) {
  std::map<std::string, Printed> out;
  for (const auto& page : r.pages) {
    std::string code;
    for (const auto& o : page.objects)
      if (o.memo_name() == "AcctM") {
        // The code stands between the ASCII parentheses: in UTF-8, "科目名称：(1001) 库存现金" has them at
        // bytes 15 and 20, so four characters from byte 16 give "1001".
        const size_t open = o.text().find('('), close = o.text().find(')');
        code = o.text().substr(open + 1, close - open - 1);
      }
    // The entry is created even when the page prints no year lines, so such an account still
    // counts when the numbers of accounts are compared.
    Printed& p = out[code];
    for (const auto& o : page.objects) {
      if (o.memo_name() == "YearDebitM") p.year_debit.push_back(Amount(std::string(o.text())));
      if (o.memo_name() == "YearCreditM") p.year_credit.push_back(Amount(std::string(o.text())));
      if (o.memo_name() == "YearBalM") p.balance.push_back(Amount(std::string(o.text())));
    }
  }
  return out;
}

struct Expected {
  std::vector<double> year_debit, year_credit, balance;
};

// From the query's rows: the year's debits and credits before the range and the opening
// balance at its first month, plus the lines, summed month by month.
std::map<std::string, Expected> FromRows(data::Query& q) {
  std::map<std::string, Expected> out;
  std::string code, period;
  double dr = 0, cr = 0, opening = 0;
  bool debit = true;
  // The rows must come grouped by account and then by period. An account that came back later
  // would restart from its opening figures and append its months a second time.
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string c = q.FieldByName("CODE").AsString();
    const std::string p = q.FieldByName("PERIODNAME").AsString();
    if (c != code) {
      code = c;
      // Two accounts may follow each other in the same month, as in a one-month range. Clearing
      // the period makes the new account open its own month entry, without which back() below
      // would be called on empty vectors.
      period.clear();
      dr = q.FieldByName("BDR1").AsFloat();
      cr = q.FieldByName("BCR1").AsFloat();
      opening = q.FieldByName("BA1").AsFloat();
      debit = q.FieldByName("ACCTTYPE").AsString() == "借";
    }
    Expected& e = out[code];
    if (p != period) {
      period = p;
      // Opens the month with the figures carried so far; the assignments after the sums then
      // replace them row by row, so the last row of the month leaves the month-end figure.
      e.year_debit.push_back(dr);
      e.year_credit.push_back(cr);
      e.balance.push_back(opening);
    }
    const double pdr = q.FieldByName("PDR").AsFloat(), pcr = q.FieldByName("PCR").AsFloat();
    dr += pdr;
    cr += pcr;
    // The balance grows on the account's own side. From 100, a debit of 30 and a credit of 10 give
    // 120 for a debit account and 80 for a credit account.
    opening += debit ? pdr - pcr : pcr - pdr;
    e.year_debit.back() = dr;
    e.year_credit.back() = cr;
    e.balance.back() = opening;
  }
  return out;
}

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = DemoLedger();
    if (path_.empty()) GTEST_SKIP() << "demo ledger not built";
    frame::ResetGlobals();
  }
  std::string path_;
};

TEST_F(DemoTest, YearToDateLinesAndClosingBalances) {
  struct Case { const char *year, *m1, *m2; };
  const acctthreecol::Edition& e = acctthreecol::EditionOf(frame::Edition::N);
  auto dm = ConnectedDM(e, path_);
  // The Trialbal package's balance query, to compare the closing balances with.
  std::unique_ptr<rt::LoadedPackage> trialbal;
  // Stays empty when the Trialbal package is not found; the year-to-date checks then still run and
  // just the closing comparison is left out.
  std::string balance_sql;
  if (const std::string file = rt::FindPackageFile("Trialbal_N"); !file.empty()) {
    trialbal = rt::LoadPackage(file);
    if (const frame::QueryListProc list = frame::FindPackageQueries("Trialbal_N"))
      for (const frame::QueryText& t : list())
        if (t.name == "AcctBalance") balance_sql = t.text;
    EXPECT_FALSE(balance_sql.empty()) << "Trialbal_N lists no AcctBalance";
  }
  // The first range starts in January, so nothing of the year precedes it. The second starts in
  // April and ends with the adjusting period, so its year-to-date lines must carry January to
  // March from BDR1 and BCR1.
  for (const Case& c : {Case{"2016", "01", "12"}, Case{"2015", "04", "13"}}) {
    SCOPED_TRACE(std::string(c.year) + " " + c.m1 + "-" + c.m2);
    const Request r = MakeRequest(MainBooks(), c.year, c.m1, c.m2, "1001", "9999");
    SetGlobals(r);
    ASSERT_TRUE(dm->OpenAcctBooks());
    // The expected figures come from the same open query that feeds the report below, so the test
    // checks the report's sums and not the SQL behind them.
    const std::map<std::string, Expected> want = FromRows(dm->AcctBooks);
    ASSERT_GT(want.size(), 5u);
    dm->frxDBDataset3.SetDataSet(&dm->AcctBooks);
    report::Report rep;
    acctthreecol::BuildTemplate(rep, e, dm->frxDBDataset3, dm->BookSetsF);
    frame::RESP_ID = 50601;
    frame::ORG_ID = 101;
    dm->OpenBookSets();
    const std::map<std::string, Printed> got = PrintedAccounts(rep.PrepareReport());
    // Equal counts, together with finding every expected code below, mean that the report has no
    // extra account.
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [code, w] : want) {
      SCOPED_TRACE(code);
      const auto it = got.find(code);
      ASSERT_NE(it, got.end());
      const Printed& p = it->second;
      ASSERT_EQ(p.balance.size(), w.balance.size());
      for (size_t m = 0; m < w.balance.size(); ++m) {
        // Rounding a figure to two decimals can move it by up to 0.005, which the tolerance
        // admits; a difference of a whole cent fails.
        EXPECT_NEAR(p.year_debit[m], w.year_debit[m], 0.006) << "month " << m;
        EXPECT_NEAR(p.year_credit[m], w.year_credit[m], 0.006) << "month " << m;
        EXPECT_NEAR(p.balance[m], w.balance[m], 0.006) << "month " << m;
      }
    }

    if (balance_sql.empty()) continue;  // Trialbal_N not built
    data::Query tb(&dm->OraSession1, "AcctBalance");
    tb.LoadSql(balance_sql);
    tb.ParamByName("YEAR").AsString(r.year);
    tb.ParamByName("SOB_ID").AsInteger(r.sob_id);
    tb.ParamByName("INS_CODE").AsString(r.ins_code);
    tb.ParamByName("ACCT_ID").AsInteger(r.acct_id);
    tb.ParamByName("COA_ID").AsInteger(r.coa_id);
    tb.ParamByName("PERIOD_NAME1").AsString(r.period1);
    tb.ParamByName("PERIOD_NAME2").AsString(r.period2);
    tb.ParamByName("SELE_CODE1").AsString("1001");
    tb.ParamByName("SELE_CODE2").AsString("8999");
    tb.ParamByName("P1").AsString("1");
    tb.ParamByName("P2").AsString("1");
    tb.Open();
    int compared = 0;
    for (tb.First(); !tb.Eof(); tb.Next()) {
      const std::string code = tb.FieldByName("CODE").AsString();
      const auto it = got.find(code);
      // Accounts that the ledger did not print are passed over, so this loop alone would succeed
      // even if no code matched.
      if (it == got.end() || it->second.balance.empty()) continue;
      EXPECT_NEAR(it->second.balance.back(), tb.FieldByName("BAL").AsFloat(), 0.006) << code;
      ++compared;
    }
    // Requires at least six real comparisons, so that a query returning nothing, or other codes,
    // cannot pass unnoticed.
    EXPECT_GT(compared, 5);
  }
}

}  // namespace
}  // namespace acct3_test
