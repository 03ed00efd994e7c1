// The cross-checks an accountant makes on the demo ledger, in every edition: each
// project is listed once, its 借款未报销 is the ledger's loan balance (accounts under
// 9700103) at the end of the chosen month, worked out from the year's opening and every
// posted line up to that month, and the printed rows add up to the group totals and to
// 累计.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/report/prepared.h"
#include "platform/runtime/sysutils.h"
#include "reports/projfundbal/templates.h"
#include "tests/projfundbal/common.h"
#include "tests/support/support.h"

namespace projfundbal_test {
namespace {

using projfundbal::FundsQuery;

// Per project: the debit-minus-credit balance of the loan accounts (the child range of
// 9700103 in the account value set) after month `month` of `year`, from the balances
// at the year's first period and the posted lines of months 01 to `month`.
std::map<std::string, double> LoanBalances(const std::string& path, const Books& b,
                                           const std::string& year, const std::string& month) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + path);
  const std::string loans =
      "CC.CODE_COMBINATION_ID IN (SELECT C.CODE_COMBINATION_ID FROM GL_CODE_COMBINATIONS C"
      " JOIN FND_FLEX_VALUE_NORM_HIERARCHY H ON H.FLEX_VALUE_SET_ID = " +
      std::to_string(b.coa_id) +
      " AND H.PARENT_FLEX_VALUE = '9700103'"
      " AND C.SEGMENT3 BETWEEN H.CHILD_FLEX_VALUE_LOW AND H.CHILD_FLEX_VALUE_HIGH"
      " WHERE C.CHART_OF_ACCOUNTS_ID = " + std::to_string(b.acct_id) +
      " AND C.SEGMENT1 = '" + b.ins_code + "' AND C.SUMMARY_FLAG = 'N')";
  const std::string sob = std::to_string(b.sob_id);
  const std::string sql =
      "SELECT CC.SEGMENT5, SUM(B.BEGIN_BALANCE_DR) - SUM(B.BEGIN_BALANCE_CR) FROM GL_BALANCES B"
      " JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID"
      " WHERE B.SET_OF_BOOKS_ID = " + sob + " AND B.ACTUAL_FLAG = 'A'"
      " AND B.CURRENCY_CODE = 'CNY' AND B.PERIOD_NAME = '01-" + year + "' AND " + loans +
      " GROUP BY CC.SEGMENT5"
      " UNION ALL "
      "SELECT CC.SEGMENT5, SUM(COALESCE(L.ACCOUNTED_DR, 0)) - SUM(COALESCE(L.ACCOUNTED_CR, 0))"
      " FROM GL_JE_LINES L JOIN GL_JE_HEADERS JH ON JH.JE_HEADER_ID = L.JE_HEADER_ID"
      " JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID"
      " WHERE L.SET_OF_BOOKS_ID = " + sob + " AND JH.ACTUAL_FLAG = 'A' AND L.STATUS = 'P'"
      " AND SUBSTR(L.PERIOD_NAME, 4, 4) = '" + year + "'"
      " AND SUBSTR(L.PERIOD_NAME, 1, 2) <= '" + month + "' AND " + loans +
      " GROUP BY CC.SEGMENT5";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    const std::string msg = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(msg);
  }
  std::map<std::string, double> out;
  while (sqlite3_step(st) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] += sqlite3_column_double(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

double Amount(const std::string& text) {
  std::string digits;
  for (char ch : text)
    if (ch != ',') digits += ch;
  return digits.empty() ? 0 : std::stod(digits);
}

// The amounts a prepared report printed in the memos named prefix + column.
std::vector<double> Printed(const report::PreparedReport& r, const std::string& memo) {
  std::vector<double> out;
  for (const auto& page : r.pages)
    for (const auto& o : page.objects)
      if (o.memo_name() == memo) out.push_back(Amount(std::string(o.text())));
  return out;
}

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testsupport::DemoLedger();
    if (path_.empty()) GTEST_SKIP() << "demo ledger not built";
    frame::ResetGlobals();
    FixClock();
  }
  void TearDown() override { rt::SetClock({}); }
  std::string path_;
};

TEST_F(DemoTest, LoansAreTheLedgerBalanceAndRowsAddUpToTheTotals) {
  struct Case {
    frame::Edition ed;
    const char* year;
    std::vector<std::string> months;
  };
  const Case cases[] = {
      {frame::Edition::N, "2016", {"03", "12", "13"}},
      {frame::Edition::J, "2014", {"01", "08", "13"}},
      {frame::Edition::Plain, "2014", {"08"}},
      {frame::Edition::Plain, "2015", {"13"}},
  };
  const char* const amounts[] = {"NCJY", "BNHTK", "BNSR", "BNZC", "JKWBX", "QMKYYE"};
  const Books b = MainBooks();
  int loans_compared = 0;
  for (const Case& c : cases) {
    const projfundbal::Edition& e = projfundbal::EditionOf(c.ed);
    auto dm = ConnectedDM(e, path_);
    frame::RESP_ID = 50601;
    frame::ORG_ID = 101;
    dm->OpenBookSets();
    for (const std::string& month : c.months) {
      const std::map<std::string, double> loans = LoanBalances(path_, b, c.year, month);
      for (FundsQuery q : {FundsQuery::ProjBooks, FundsQuery::ProjBooksP, FundsQuery::ProJ}) {
        const std::string what = std::string(frame::EditionSuffix(c.ed)) + " " + month + "-" +
                                 c.year + " " + std::string(projfundbal::QueryName(q));
        SCOPED_TRACE(what);
        const bool grouped = projfundbal::IsGrouped(q);
        SetGlobals(RequestOf(b, c.year, month, "0", grouped ? "999999~" : "99999999"));
        dm->OpenFunds(q);
        const std::vector<Row> rows = Fetch(*dm, q);
        ASSERT_FALSE(rows.empty());
        // Each project once, its loans the ledger's; every project owing loans is listed.
        std::set<std::string> seen;
        for (const Row& row : rows) {
          EXPECT_TRUE(seen.insert(row.proj_code).second) << row.proj_code << " listed twice";
          const auto it = loans.find(row.proj_code);
          EXPECT_NEAR(row.jkwbx, it == loans.end() ? 0 : it->second, 0.005) << row.proj_code;
          ++loans_compared;
        }
        for (const auto& [proj, balance] : loans)
          EXPECT_TRUE(std::fabs(balance) < 0.005 || seen.count(proj)) << proj;

        // The printed rows add up to the group totals and to 累计.
        dm->frxDBDataset3.SetDataSet(&dm->FundsQueryOf(q));
        report::Report rep;
        projfundbal::BuildTemplate(rep, e, grouped, dm->frxDBDataset3, dm->BookSetsF);
        const report::PreparedReport r = rep.PrepareReport();
        for (const char* a : amounts) {
          const std::vector<double> cells = Printed(r, std::string(a) + "D");
          ASSERT_EQ(cells.size(), rows.size()) << a;
          double sum = 0;
          for (double v : cells) sum += v;
          const std::vector<double> total = Printed(r, std::string("T") + a);
          ASSERT_EQ(total.size(), 1u) << a;
          EXPECT_NEAR(total[0], sum, 0.005 * static_cast<double>(rows.size())) << a;
          if (grouped) {
            double groups = 0;
            for (double v : Printed(r, std::string("G") + a)) groups += v;
            EXPECT_NEAR(groups, total[0], 0.005 * static_cast<double>(rows.size())) << a;
          }
        }
      }
    }
  }
  EXPECT_GT(loans_compared, 100);
}

}  // namespace
}  // namespace projfundbal_test
