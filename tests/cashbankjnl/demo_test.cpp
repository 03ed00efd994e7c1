// The accountant's check on the demo ledger: for every account the cash and the bank
// journal list, in every edition and year of the ledger and on both charts, the last
// year-to-date balance the journal prints for periods 01 to 13 is the ledger's own
// balance of that account at the end of the year (begin balance plus net activity of
// period 13 in GL_BALANCES, over the account and its sub-accounts).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/data/memtable.h"
#include "platform/data/report_dataset.h"
#include "platform/report/prepared.h"
#include "reports/cashbankjnl/templates.h"
#include "tests/cashbankjnl/common.h"

namespace cbj_test {
namespace {

// The ledger's year-end balance of every account segment of the unit (debit minus
// credit), read from GL_BALANCES.
std::map<std::string, double> YearEndBySegment(const std::string& path, const Books& b,
                                               const std::string& year) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path);
  }
  const std::string sql =
      "SELECT CC.SEGMENT3, TOTAL(B.BEGIN_BALANCE_DR) + TOTAL(B.PERIOD_NET_DR) - "
      "TOTAL(B.BEGIN_BALANCE_CR) - TOTAL(B.PERIOD_NET_CR) FROM GL_BALANCES B "
      "JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID "
      "WHERE B.SET_OF_BOOKS_ID = " + std::to_string(b.sob_id) +
      " AND B.ACTUAL_FLAG = 'A' AND B.CURRENCY_CODE = 'CNY' AND B.PERIOD_NAME = '13-" + year +
      "' AND CC.CHART_OF_ACCOUNTS_ID = " + std::to_string(b.acct_id) + " AND CC.SEGMENT1 = '" +
      b.ins_code + "' AND CC.SUMMARY_FLAG = 'N' GROUP BY CC.SEGMENT3";
  std::map<std::string, double> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    const std::string error = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(error);
  }
  while (sqlite3_step(st) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_double(st, 1);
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

struct Case {
  frame::Edition edition;
  const char* year;
};

TEST(DemoLedger, YearEndBalanceOfEveryListedAccountIsTheLedgers) {
  const std::string path = DemoLedger();
  if (path.empty()) GTEST_SKIP() << "demo ledger not built";
  using E = frame::Edition;
  const Case cases[] = {{E::N, "2015"}, {E::N, "2016"}, {E::J, "2014"},
                        {E::Plain, "2014"}, {E::Plain, "2015"}, {E::Plain, "2016"}};
  int accounts = 0, with_balance = 0;
  for (const Case& c : cases) {
    const cashbankjnl::Edition& e = cashbankjnl::EditionOf(c.edition);
    for (const Books& b : {MainBooks(), JJBooks()}) {
      const std::map<std::string, double> year_end = YearEndBySegment(path, b, c.year);
      for (bool cash : {true, false}) {
        frame::ResetGlobals();
        cashbankjnl::ResetFamilyGlobals();
        auto dm = ConnectedDM(e, path);
        const ListRequest lr = ListOf(c.edition, cash, b.jj, c.year, b.coa_id);
        frame::YEAR = c.year;
        frame::COA_ID = b.coa_id;
        cashbankjnl::ListCode1 = lr.code1;
        cashbankjnl::ListCode2 = lr.code2;
        dm->OpenAcctCode();
        std::vector<std::pair<std::string, bool>> listed;  // code, debit-normal
        for (dm->AcctCode.First(); !dm->AcctCode.Eof(); dm->AcctCode.Next()) {
          const std::string type = dm->AcctCode.FieldByName("ACCTTYPE").AsString();
          listed.push_back({dm->AcctCode.FieldByName("CODE").AsString(), type == "A" || type == "E"});
        }
        ASSERT_FALSE(listed.empty()) << lr.code1;
        for (const auto& [code, debit] : listed) {
          const std::string what = std::string(frame::EditionSuffix(c.edition)) + " " + c.year +
                                   " " + std::to_string(b.sob_id) + " " + code;
          SetGlobals(MakeRequest(b, c.year, "01", "13", code, cash ? "cash" : "bank"));
          data::Query& q = dm->JournalQuery(b.jj, false);
          dm->OpenJournalOf(b.jj, false);
          dm->frxDBDataset3.SetDataSet(&q);
          data::MemTable sets("BookSets", std::vector<std::string>{"INS_NAME"}, {{"单位"}});
          data::ReportDataset bs("BookSetsF", &sets);
          report::Report rep;
          cashbankjnl::BuildTemplate(rep, e, dm->frxDBDataset3, bs);
          const report::PreparedReport prepared = rep.PrepareReport();
          std::string printed;
          for (const auto& page : prepared.pages)
            for (const auto& o : page.objects)
              if (o.memo_name() == "YearBalM") printed = o.text();

          // The ledger's balance: the account and every sub-account, on the account's
          // side; the _N edition's journal takes even-length segments only (but not on
          // the "JJ" chart), so the ledger's figure is taken over the same ones.
          double ledger = 0;
          for (const auto& [seg3, net] : year_end) {
            if (seg3.compare(0, code.size(), code) != 0) continue;
            if (c.edition == E::N && !b.jj && seg3.size() % 2 != 0) continue;
            ledger += debit ? net : -net;
          }
          ++accounts;
          if (std::round(ledger * 100) != 0) ++with_balance;
          EXPECT_NEAR(Amount(printed), ledger, 0.005) << what << " printed '" << printed << "'";
        }
      }
    }
  }
  EXPECT_GT(accounts, 50);
  EXPECT_GT(with_balance, 20);
}

}  // namespace
}  // namespace cbj_test
