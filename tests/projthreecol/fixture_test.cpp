// The ledger query on the hand-made ledger, worked out by hand: lines in two months of
// a range, an opening without lines, a zero opening, the adjusting period after period
// 12, bounds of 8 and 10 characters, a project without a value, a pair first used after
// January, and an unposted line. Each case is also checked against the plain-loop
// reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "tests/frame/fixture.h"
#include "tests/projthreecol/common.h"
#include "tests/projthreecol/fixture_rows.h"

namespace proj3_test {
namespace {

using projthreecol::LedgerQuery;

// Two fixed decimals make amounts comparable as text: 100 becomes 100.00 and zero becomes 0.00.
std::string Amount(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", x);
  return buf;
}

// A row as "PROJNO CODE PERIODNAME AMONTH/ADAY VOUCHERNAME PDR PCR STATUS ASTATUS".
std::string RowText(data::Query& q) {
  // Empty fields keep their separators, which explains the double blanks in the expected texts. A
  // zero row has two blanks after 03/ because ADAY and VOUCHERNAME are both empty, and a posted
  // line has two before P because its STATUS is empty.
  return q.FieldByName("PROJNO").AsString() + " " + q.FieldByName("CODE").AsString() + " " +
         q.FieldByName("PERIODNAME").AsString() + " " + q.FieldByName("AMONTH").AsString() + "/" +
         q.FieldByName("ADAY").AsString() + " " + q.FieldByName("VOUCHERNAME").AsString() + " " +
         Amount(q.FieldByName("PDR").AsFloat()) + " " + Amount(q.FieldByName("PCR").AsFloat()) +
         " " + q.FieldByName("STATUS").AsString() + " " + q.FieldByName("ASTATUS").AsString();
}

// The pair columns as "PROJNAME|CODENAME ACCTTYPE BDR1 BCR1 BA0 BA1".
std::string PairText(data::Query& q) {
  // A null PROJNAME gets a marker of its own, so that a missing project name is told apart from an
  // empty one.
  return (q.FieldByName("PROJNAME").IsNull() ? "<null>" : q.FieldByName("PROJNAME").AsString()) +
         "|" + q.FieldByName("CODENAME").AsString() + " " + q.FieldByName("ACCTTYPE").AsString() +
         " " + Amount(q.FieldByName("BDR1").AsFloat()) + " " +
         Amount(q.FieldByName("BCR1").AsFloat()) + " " + Amount(q.FieldByName("BA0").AsFloat()) +
         " " + Amount(q.FieldByName("BA1").AsFloat());
}

// One request with the result worked out for it: months, account bounds and project bounds, then
// the rows. Each case that has rows covers a single pair of project and account, so one pair text
// serves them all.
struct Case {
  const char* what;
  LedgerQuery query;
  const char* m1;
  const char* m2;
  const char* code1;
  const char* code2;
  const char* proj1;
  const char* proj2;
  std::vector<std::string> rows;
  std::string pair;  // the pair columns of every row
  bool plain_only = false;  // the cut of 13 (the _N edition cuts at 14)
};

const std::vector<Case>& Cases() {
  // The pair texts follow from the balance rows: BA0 is the opening of January, BA1 that of the
  // first month, and BDR1 and BCR1 are the change between the two. For 11010102 and 500101 from
  // month 12, the only balance row is 700 debit in December, so BDR1 is 700 - 0, BA0 is 0 and BA1
  // is 700.
  static const std::vector<Case> cases = {
      {"lines in February and May of a January-June range: those lines only",
       LedgerQuery::AcctBooks, "01", "06", "500101", "500101", "11010101", "11010101",
       {"11010101 500101 02-2016 02/10 记0201 100.00 0.00  P",
        "11010101 500101 05-2016 05/20 记0501 0.00 40.00  P"},
       "课题甲|工资 借 0.00 0.00 1000.00 1000.00"},
      {"an opening and no lines: one zero row in the first month",
       LedgerQuery::AcctBooks, "03", "06", "100201", "100201", "11010101", "11010101",
       {"11010101 100201 03-2016 03/  0.00 0.00  P"},
       "课题甲|工行 借 0.00 0.00 500.00 500.00"},
      {"a zero opening and no lines: no rows", LedgerQuery::AcctBooks, "01", "13", "230201",
       "230201", "11010101", "11010101", {}, ""},
      {"period 13 of 31 December after period 12", LedgerQuery::AcctBooks, "12", "13", "500101",
       "500101", "11010102", "11010102",
       {"11010102 500101 12-2016 12/31 记1231 80.00 0.00  P",
        "11010102 500101 13-2016 12/31 A调整1231 20.00 0.00  P"},
       "课题-乙|工资 借 700.00 0.00 0.00 700.00"},
      {"bounds of 8 and 10 characters compare the first 8: the sub-project joins 11010102",
       LedgerQuery::AcctBooks, "01", "13", "500101", "500101", "11010102", "1101010201",
       {"11010102 500101 03-2016 03/15 记0315 60.00 0.00  P",
        "11010102 500101 12-2016 12/31 记1231 80.00 0.00  P",
        "11010102 500101 13-2016 12/31 A调整1231 20.00 0.00  P"},
       "课题-乙|工资 借 0.00 0.00 0.00 0.00"},
      {"bounds of 10 characters: the sub-project on its own", LedgerQuery::AcctBooks, "01",
       "13", "500101", "500101", "1101010201", "1101010201",
       {"1101010201 500101 03-2016 03/15 记0315 60.00 0.00  P"},
       "子课题|工资 借 0.00 0.00 0.00 0.00"},
      {"a project code without a value: PROJNAME null", LedgerQuery::AcctBooks, "01", "13",
       "500101", "500101", "11010199", "11010199",
       {"11010199 500101 03-2016 03/15 记0315 10.00 0.00  P"},
       "<null>|工资 借 0.00 0.00 0.00 0.00"},
      {"no balance row at January: BA0 0, the first month's balance as BDR1",
       LedgerQuery::AcctBooks, "04", "06", "100201", "100201", "11010102", "11010102",
       {"11010102 100201 04-2016 04/10 记0410 5.00 0.00  P"},
       "课题-乙|工行 借 300.00 0.00 0.00 300.00"},
      {"unposted variant: the unposted line with its mark", LedgerQuery::AcctBooksU, "05", "05",
       "500101", "500101", "1101010201", "1101010201",
       {"1101010201 500101 05-2016 05/20 记0501 7.00 0.00 * A"},
       "子课题|工资 借 0.00 0.00 0.00 0.00"},
      {"two account values share the cut code: the line once, named by the first value",
       LedgerQuery::AcctBooks, "04", "04", "5001010101010", "5001010101010", "11020101",
       "11020101",
       {"11020101 5001010101010 04-2016 04/10 记0410 9.00 0.00  P"},
       "<null>|岗位工资-在编 借 0.00 0.00 0.00 0.00", true},
      {"the first project after the last: no rows", LedgerQuery::AcctBooks, "01", "13", "1002",
       "5001", "11010102", "11010101", {}, ""},
      {"empty project bounds (no project values): no rows", LedgerQuery::AcctBooks, "01", "13",
       "1002", "5001", "", "", {}, ""},
  };
  return cases;
}

TEST(FixtureQuery, EdgeCasesWorkedOutByHand) {
  frame::ResetGlobals();
  frametest::LedgerFixture fixture;
  FillFixture(fixture);
  // These ids must agree with what FillFixture adds: set of books 1001, chart 50101, value sets
  // 1003 and 1005, unit 0101. A change on one side has to be made on the other.
  const Books books{1001, 50101, 1003, 1005, "0101", false};
  // _J is not run here: it keeps only account codes of odd length and would drop the lines of
  // 500101, which has six characters.
  for (frame::Edition ed : {frame::Edition::Plain, frame::Edition::N}) {
    const projthreecol::Edition& e = projthreecol::EditionOf(ed);
    auto dm = ConnectedDM(e, fixture.Path());
    for (const Case& c : Cases()) {
      // With a cut of 14 the account value stays 50010101010101 and does not equal the
      // 13-character code 5001010101010 of the pair, so _N would find no name.
      if (c.plain_only && ed != frame::Edition::Plain) continue;
      SCOPED_TRACE(c.what);
      const Request r =
          MakeRequest(books, "2016", c.m1, c.m2, c.code1, c.code2, c.proj1, c.proj2);
      // OpenLedger is handed only the query variant, so the request has to be in the globals
      // before it runs.
      SetGlobals(r);
      EXPECT_EQ(dm->OpenLedger(c.query), !c.rows.empty());
      data::Query& q = dm->LedgerQueryOf(c.query);
      std::vector<std::string> got;
      for (q.First(); !q.Eof(); q.Next()) {
        got.push_back(RowText(q));
        // For a case without rows this loop never runs, so its empty pair text is not compared.
        EXPECT_EQ(PairText(q), c.pair) << got.back();
      }
      EXPECT_EQ(got, c.rows);
      // Reads the same open query again from its first row, this time comparing the columns by
      // position with the reference.
      ExpectRows(q, ReferenceRows(fixture.Path(), r, RulesOf(e, c.query)));
    }
  }
}

// The editions' code rules in one April: 50010101010101 (14 characters, project
// 11020101) and 500101010101011 (15, project 11010103), picked at 14 characters. _N
// keeps the even code and names it from its 14-character value; _J keeps the odd code
// only, and its 13-character value codes name nothing; plain keeps both, unnamed.
TEST(FixtureQuery, TheEditionsCutAndParityShowInTheRows) {
  frame::ResetGlobals();
  frametest::LedgerFixture fixture;
  FillFixture(fixture);
  const Books books{1001, 50101, 1003, 1005, "0101", false};
  // Hides the namespace's Case within this test; here the edition varies while the request stays
  // the same.
  struct Case {
    frame::Edition ed;
    std::vector<std::string> rows;  // "PROJNO CODENAME PDR"
  };
  // Both codes pass the account bounds, since the first 14 characters of 500101010101011 are also
  // 50010101010101; the parity rule is what separates them. An empty CODENAME shows as two blanks,
  // and plain lists 11010103 first because rows are ordered by project.
  const Case cases[] = {
      {frame::Edition::N, {"11020101 岗位工资-在编 9.00"}},
      {frame::Edition::J, {"11010103  3.00"}},
      {frame::Edition::Plain, {"11010103  3.00", "11020101  9.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(frame::EditionSuffix(c.ed));
    const projthreecol::Edition& e = projthreecol::EditionOf(c.ed);
    auto dm = ConnectedDM(e, fixture.Path());
    // The project range takes in both 11010103 and 11020101, so the project bounds drop neither
    // line.
    const Request r = MakeRequest(books, "2016", "04", "04", "50010101010101",
                                  "50010101010101", "11010101", "11029999");
    SetGlobals(r);
    dm->OpenLedger(LedgerQuery::AcctBooks);
    data::Query& q = dm->LedgerQueryOf(LedgerQuery::AcctBooks);
    std::vector<std::string> got;
    for (q.First(); !q.Eof(); q.Next())
      got.push_back(q.FieldByName("PROJNO").AsString() + " " +
                    q.FieldByName("CODENAME").AsString() + " " +
                    Amount(q.FieldByName("PDR").AsFloat()));
    EXPECT_EQ(got, c.rows);
    ExpectRows(q, ReferenceRows(fixture.Path(), r, RulesOf(e, LedgerQuery::AcctBooks)));
  }
}

}  // namespace
}  // namespace proj3_test
