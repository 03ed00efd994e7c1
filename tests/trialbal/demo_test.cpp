// The figures of the demo ledger: journals balance, so the level-1 rows' debits equal
// their credits, and every parent row carries the sum of its child rows. (The plain
// edition has no parity rule: in the new chart's years an old level-1 code such as 101
// is also a prefix of new codes such as 1011, so it is tested on an old chart's year.)
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "frame/datamodule.h"
#include "reports/trialbal/edition.h"
#include "tests/trialbal/common.h"

namespace trialbal_test {
namespace {

using trialbal::BalanceQuery;

struct Case {
  frame::Edition edition;
  bool jj;
  const char* year;
  const char* m1;
  const char* m2;
};

const Case kCases[] = {
    {frame::Edition::N, false, "2016", "01", "12"}, {frame::Edition::N, false, "2015", "01", "13"},
    {frame::Edition::N, false, "2016", "03", "05"}, {frame::Edition::J, false, "2014", "01", "12"},
    {frame::Edition::Plain, false, "2014", "01", "12"}, {frame::Edition::N, true, "2016", "01", "12"},
    {frame::Edition::J, true, "2014", "02", "13"},
};

// Debits minus credits of the lines whose accounts the query leaves out (by the
// edition's parity rule, or disabled in the unposted variants), read from the raw rows:
// the level-1 rows' debits exceed their credits by minus this.
double LeftOutNet(const std::string& path, const Request& r, const Rules& rules, bool period) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path);
  }
  std::string left_out = "0";
  if (rules.parity == Rules::Even) left_out += " OR LENGTH(CC.SEGMENT3) % 2 = 1";
  if (rules.parity == Rules::Odd) left_out += " OR LENGTH(CC.SEGMENT3) % 2 = 0";
  if (rules.enabled_only) left_out += " OR V.ENABLED_FLAG <> 'Y'";
  const std::string m1 = r.period1.substr(0, 2), m2 = r.period2.substr(0, 2);
  const std::string sql =
      "SELECT TOTAL(L.ACCOUNTED_DR) - TOTAL(L.ACCOUNTED_CR) FROM GL_JE_LINES L "
      "JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID "
      "JOIN GL_CODE_COMBINATIONS CC ON CC.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID "
      "LEFT JOIN FND_FLEX_VALUES V ON V.FLEX_VALUE_SET_ID = " + std::to_string(r.coa_id) +
      " AND V.FLEX_VALUE = CC.SEGMENT3 WHERE L.SET_OF_BOOKS_ID = " + std::to_string(r.sob_id) +
      " AND H.ACTUAL_FLAG = 'A' AND CC.SEGMENT1 = '" + r.ins_code + "' AND substr(L.PERIOD_NAME, 4) = '" +
      r.year + "' AND substr(L.PERIOD_NAME, 1, 2) <= '" + m2 + "'" +
      (period ? " AND substr(L.PERIOD_NAME, 1, 2) >= '" + m1 + "'" : std::string()) +
      (rules.posted_only ? " AND L.STATUS = 'P'" : "") + " AND (" + left_out + ")";
  sqlite3_stmt* st = nullptr;
  const bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW;
  const std::string error = ok ? "" : sqlite3_errmsg(db);
  const double net = ok ? sqlite3_column_double(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (!ok) throw std::runtime_error("left-out lines: " + error);
  return net;
}

struct Amounts {
  double ba1 = 0, sdr = 0, scr = 0, sdr1 = 0, scr1 = 0, bal = 0;
};

TEST(DemoLedger, LevelOneBalancesAndParentsCarryTheirChildren) {
  const std::string path = DemoLedger();
  if (path.empty()) GTEST_SKIP() << "demo ledger not built";
  for (const Case& c : kCases) {
    const trialbal::Edition& e = trialbal::EditionOf(c.edition);
    auto dm = ConnectedDM(e, path);
    const Request r =
        MakeRequest(c.jj ? JJBooks() : MainBooks(), c.year, c.m1, c.m2, "0", "9", "1", "6");
    SetGlobals(r);
    for (bool unposted : {false, true}) {
      const BalanceQuery q = trialbal::ChooseBalanceQuery(c.jj, true, unposted);
      const std::string what = std::string(trialbal::QueryName(q)) + " " +
                               std::string(frame::EditionSuffix(c.edition)) + " " + c.year +
                               " " + c.m1 + "-" + c.m2;
      dm->OpenBalance(q);
      data::Query& query = dm->BalanceQueryOf(q);
      std::map<std::string, Amounts> rows;
      std::map<std::string, long long> levels;
      Amounts level1;
      for (query.First(); !query.Eof(); query.Next()) {
        Amounts a{query.FieldByName("BA1").AsFloat(),  query.FieldByName("SDR").AsFloat(),
                  query.FieldByName("SCR").AsFloat(),  query.FieldByName("SDR1").AsFloat(),
                  query.FieldByName("SCR1").AsFloat(), query.FieldByName("BAL").AsFloat()};
        const std::string code = query.FieldByName("Code").AsString();
        rows[code] = a;
        levels[code] = query.FieldByName("CodeLevel").AsInteger();
        if (levels[code] == 1) {
          level1.sdr += a.sdr;
          level1.scr += a.scr;
          level1.sdr1 += a.sdr1;
          level1.scr1 += a.scr1;
        }
      }
      ASSERT_FALSE(rows.empty()) << what;
      EXPECT_GT(level1.sdr1, 0) << what;
      // Journals balance: what the query leaves out is all the level-1 rows miss.
      const Rules rules = RulesOf(e, q);
      EXPECT_NEAR(level1.sdr - level1.scr, -LeftOutNet(path, r, rules, true), 0.005) << what;
      EXPECT_NEAR(level1.sdr1 - level1.scr1, -LeftOutNet(path, r, rules, false), 0.005) << what;

      // Children of a row: the rows below it with no row in between.
      std::map<std::string, Amounts> child_sums;
      std::map<std::string, int> child_count;
      for (const auto& [code, a] : rows) {
        std::string parent;
        for (size_t n = code.size() - 1; n > 0; --n) {
          if (rows.count(code.substr(0, n))) {
            parent = code.substr(0, n);
            break;
          }
        }
        if (parent.empty()) continue;
        Amounts& s = child_sums[parent];
        s.ba1 += a.ba1;
        s.sdr += a.sdr;
        s.scr += a.scr;
        s.sdr1 += a.sdr1;
        s.scr1 += a.scr1;
        s.bal += a.bal;
        ++child_count[parent];
      }
      int parents = 0;
      for (const auto& [parent, s] : child_sums) {
        const Amounts& p = rows[parent];
        ++parents;
        EXPECT_NEAR(p.sdr, s.sdr, 0.005) << what << " " << parent;
        EXPECT_NEAR(p.scr, s.scr, 0.005) << what << " " << parent;
        EXPECT_NEAR(p.sdr1, s.sdr1, 0.005) << what << " " << parent;
        EXPECT_NEAR(p.scr1, s.scr1, 0.005) << what << " " << parent;
        // Balances are signed by each row's own type; children share their parent's.
        EXPECT_NEAR(p.ba1, s.ba1, 0.005) << what << " " << parent;
        EXPECT_NEAR(p.bal, s.bal, 0.005) << what << " " << parent;
      }
      EXPECT_GT(parents, 0) << what;
    }
  }
}

}  // namespace
}  // namespace trialbal_test
