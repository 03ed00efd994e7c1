// The figures of the demo ledger: journals balance, so the level-1 rows' debits equal
// their credits, and every parent row carries the sum of its child rows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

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
    {frame::Edition::Plain, false, "2016", "01", "06"}, {frame::Edition::N, true, "2016", "01", "12"},
    {frame::Edition::J, true, "2014", "02", "13"},
};

struct Amounts {
  double ba1 = 0, sdr = 0, scr = 0, sdr1 = 0, scr1 = 0, bal = 0;
};

TEST(DemoLedger, LevelOneBalancesAndParentsCarryTheirChildren) {
  const std::string path = DemoLedger();
  if (path.empty()) GTEST_SKIP() << "demo ledger not built";
  for (const Case& c : kCases) {
    const trialbal::Edition& e = trialbal::EditionOf(c.edition);
    auto dm = ConnectedDM(e, path);
    const Books b = c.jj ? JJBooks() : MainBooks();
    Request r;
    r.year = c.year;
    r.sob_id = b.sob_id;
    r.ins_code = b.ins_code;
    r.acct_id = b.acct_id;
    r.coa_id = b.coa_id;
    r.proj_id = b.proj_id;
    r.period1 = std::string(c.m1) + "-" + c.year;
    r.period2 = std::string(c.m2) + "-" + c.year;
    r.code1 = "0";
    r.code2 = "9";
    r.p1 = "1";
    r.p2 = "6";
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
      EXPECT_NEAR(level1.sdr, level1.scr, 0.005) << what;
      EXPECT_NEAR(level1.sdr1, level1.scr1, 0.005) << what;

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
