// The ledger queries on a hand-made ledger whose rows are worked out by hand: lines in
// one month only, an opening balance without lines, a zero opening, lines that net to
// zero, the adjusting period, an account first used after January, unposted lines,
// identical journal lines, a range of two accounts, and details listed under the
// picked level-1 code. Each case is also checked against the plain-loop reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "tests/acctthreecol/common.h"
#include "tests/acctthreecol/compare.h"
#include "tests/acctthreecol/fixture_rows.h"
#include "tests/frame/fixture.h"

namespace acct3_test {
namespace {

using acctthreecol::LedgerQuery;


// Two fixed decimals let computed doubles be compared as text, without failing on a tiny rounding
// difference. snprintf cuts the text at 31 characters rather than running past the buffer.
std::string Amount(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", x);
  return buf;
}

// A row as "CODE PERIODNAME AMONTH/ADAY PDR PCR STATUS ASTATUS".
std::string RowText(data::Query& q) {
  // STATUS is null on a posted line and reads as empty text, which leaves two blanks before
  // ASTATUS. An unposted line reads " * A" instead. A filler row has no day, so its date ends at
  // the slash, as in "01/".
  return q.FieldByName("CODE").AsString() + " " + q.FieldByName("PERIODNAME").AsString() + " " +
         q.FieldByName("AMONTH").AsString() + "/" + q.FieldByName("ADAY").AsString() + " " +
         Amount(q.FieldByName("PDR").AsFloat()) + " " + Amount(q.FieldByName("PCR").AsFloat()) +
         " " + q.FieldByName("STATUS").AsString() + " " + q.FieldByName("ASTATUS").AsString();
}

// The account columns as "CODENAME ACCTTYPE BDR1 BCR1 BA0 BA1".
std::string AccountText(data::Query& q) {
  // These values repeat on each row of an account. For 1001 from March, the balance rows hold
  // 1000/0 for January and 1200/100 for March. So BDR1 is 1200 - 1000 = 200, BCR1 is 100 - 0 =
  // 100, BA0 is the January net of 1000 and BA1 the March net of 1200 - 100 = 1100. For the credit
  // account 2302 the net is credit minus debit, so 0/200 gives 200, not -200.
  return q.FieldByName("CODENAME").AsString() + " " + q.FieldByName("ACCTTYPE").AsString() +
         " " + Amount(q.FieldByName("BDR1").AsFloat()) + " " +
         Amount(q.FieldByName("BCR1").AsFloat()) + " " + Amount(q.FieldByName("BA0").AsFloat()) +
         " " + Amount(q.FieldByName("BA1").AsFloat());
}

// One request and its full expected result. Empty rows mean that OpenLedger must return false. The
// order of rows counts, because the lists are compared as a whole.
struct Case {
  const char* what;
  LedgerQuery query;
  const char* m1;
  const char* m2;
  const char* code1;
  const char* code2;
  std::vector<std::string> rows;
  std::vector<std::string> accounts;  // per row, or one for every row
};

// A month of the range without lines gets one zero row, once the account qualifies by a nonzero
// opening in the first month or by lines within the range. For 1001 from January to June that
// makes three March lines and five fillers, eight rows. February alone gives none, since 1001 has
// neither a February balance row nor February lines. For 1215 the June filler appears although its
// balance rows stop at May.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"lines only in March; identical lines both listed; details under level-1 1001",
       LedgerQuery::AcctBooks, "01", "06", "1001", "1001",
       {"1001 01-2016 01/ 0.00 0.00  P", "1001 02-2016 02/ 0.00 0.00  P",
        "1001 03-2016 03/05 100.00 0.00  P", "1001 03-2016 03/05 100.00 0.00  P",
        "1001 03-2016 03/09 0.00 30.00  P", "1001 04-2016 04/ 0.00 0.00  P",
        "1001 05-2016 05/ 0.00 0.00  P", "1001 06-2016 06/ 0.00 0.00  P"},
       {"库存现金 借 0.00 0.00 1000.00 1000.00"}},
      {"unposted variant: the unposted line is listed and marked, openings unchanged",
       LedgerQuery::AcctBooksU, "03", "03", "1001", "1001",
       {"1001 03-2016 03/05 100.00 0.00  A", "1001 03-2016 03/05 100.00 0.00  A",
        "1001 03-2016 03/09 0.00 30.00  A", "1001 03-2016 03/20 50.00 0.00 * A"},
       {"库存现金 借 200.00 100.00 1000.00 1100.00"}},
      {"an opening balance and no lines: a filler row per month",
       LedgerQuery::AcctBooks, "01", "03", "1002", "1002",
       {"1002 01-2016 01/ 0.00 0.00  P", "1002 02-2016 02/ 0.00 0.00  P",
        "1002 03-2016 03/ 0.00 0.00  P"},
       {"银行存款新 借 0.00 0.00 500.00 500.00"}},
      {"a zero opening and no lines: no rows", LedgerQuery::AcctBooks, "01", "12", "1011",
       "1011", {}, {}},
      {"lines that net to zero: listed, no opening fillers; a disabled value still named",
       LedgerQuery::AcctBooks, "01", "03", "2302", "2302",
       {"2302 01-2016 01/ 0.00 0.00  P", "2302 02-2016 02/10 100.00 0.00  P",
        "2302 02-2016 02/10 0.00 100.00  P", "2302 03-2016 03/ 0.00 0.00  P"},
       {"应付账款 贷 0.00 0.00 200.00 200.00"}},
      {"period 13: its own rows after 12, dated in December",
       LedgerQuery::AcctBooks, "12", "13", "5001", "5001",
       {"5001 12-2016 12/15 80.00 0.00  P", "5001 13-2016 12/31 20.00 0.00  P"},
       {"业务活动费用 借 600.00 0.00 0.00 600.00"}},
      {"first used after January: no year-opening row", LedgerQuery::AcctBooks, "04", "06",
       "1215", "1215",
       {"1215 04-2016 04/ 0.00 0.00  P", "1215 05-2016 05/ 0.00 0.00  P",
        "1215 06-2016 06/ 0.00 0.00  P"},
       {"其他应收款 借 300.00 0.00 0.00 300.00"}},
      {"a range of two accounts, each with its own figures", LedgerQuery::AcctBooks, "03", "03",
       "1001", "1002",
       {"1001 03-2016 03/05 100.00 0.00  P", "1001 03-2016 03/05 100.00 0.00  P",
        "1001 03-2016 03/09 0.00 30.00  P", "1002 03-2016 03/ 0.00 0.00  P"},
       {"库存现金 借 200.00 100.00 1000.00 1100.00", "银行存款新 借 0.00 0.00 500.00 500.00"}},
      {"an account with lines outside the range and no opening there: no rows",
       LedgerQuery::AcctBooks, "02", "02", "1001", "1001", {}, {}},
      {"no pick: no rows", LedgerQuery::AcctBooks, "01", "12", "", "", {}, {}},
  };
  return cases;
}

// GoogleTest builds a new object for each test, so fixture_ is filled anew and the rows one test
// adds are not carried into the next.
class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The requested range is passed through globals that outlive a test, so they are cleared
    // before anything else.
    frame::ResetGlobals();
    FillFixture(fixture_);
  }
  frametest::LedgerFixture fixture_;
};

// One data module serves all the cases, so each request must also replace what the case before it
// left in the globals and in the query.
TEST_F(FixtureTest, EdgeCasesRowByRow) {
  const acctthreecol::Edition& e = acctthreecol::EditionOf(frame::Edition::N);
  auto dm = ConnectedDM(e, fixture_.Path());
  // The ids are those registered by FillFixture; with others the query would look past the
  // hand-made rows.
  const Books books{1001, 50101, 1003, "0101", false};
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Request r = MakeRequest(books, "2016", c.m1, c.m2, c.code1, c.code2);
    SetGlobals(r);
    data::Query& q = dm->LedgerQueryOf(c.query);
    // The result has to agree with the rows. False is a correct outcome for the empty cases, and
    // the loops below then run zero times.
    EXPECT_EQ(dm->OpenLedger(c.query), !c.rows.empty());
    std::vector<std::string> rows, accounts;
    for (q.First(); !q.Eof(); q.Next()) {
      rows.push_back(RowText(q));
      accounts.push_back(AccountText(q));
    }
    EXPECT_EQ(rows, c.rows);
    // A single expected text must hold on each row. Otherwise there is one text per account, and
    // an empty list demands that no account appears.
    if (c.accounts.size() == 1) {
      for (const std::string& a : accounts) EXPECT_EQ(a, c.accounts[0]);
    } else {
      // Per account code, in order of first appearance.
      std::vector<std::string> firsts;
      // Starts empty, so the first row counts as a new account. An account whose rows were split
      // by another's would be added twice and fail the comparison.
      std::string last;
      for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName("CODE").AsString() != last) {
          last = q.FieldByName("CODE").AsString();
          firsts.push_back(AccountText(q));
        }
      EXPECT_EQ(firsts, c.accounts);
    }
    // The reference gets the rules of this very query, so the unposted variant is judged by its
    // own rules. The hand-written rows above would still catch an error shared by query and
    // reference.
    ExpectRows(q, ReferenceRows(fixture_.Path(), r, RulesOf(e, c.query)));
  }
}

// Two values longer than the plain edition's cut of 13 that share their first 13
// characters name one account: each of its lines is listed once, not once per value.
TEST_F(FixtureTest, ValuesSharingTheirCutCodeListEachLineOnce) {
  fixture_.Exec(R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES) VALUES
  (201, 1003, '50010101010101', '差旅费甲', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'E'),
  (202, 1003, '50010101010102', '差旅费乙', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'E');
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,
  SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT5) VALUES
  (21, 50101, 'N', '0101', 'D1', '50010101010101', '0');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES
  (4, 3, 1001, 21, '12-2016', '2016-12-20 00:00:00', 'P', 45, NULL);
)SQL");
  const acctthreecol::Edition& e = acctthreecol::EditionOf(frame::Edition::Plain);
  auto dm = ConnectedDM(e, fixture_.Path());
  const Request r = MakeRequest(Books{1001, 50101, 1003, "0101", false}, "2016", "12", "12",
                                "5001010101010", "5001010101010");
  SetGlobals(r);
  data::Query& q = dm->LedgerQueryOf(LedgerQuery::AcctBooks);
  ASSERT_TRUE(dm->OpenLedger(LedgerQuery::AcctBooks));
  std::vector<std::string> rows;
  for (q.First(); !q.Eof(); q.Next()) rows.push_back(RowText(q) + " " + AccountText(q));
  // The name comes from the first of the two values. The figures are zero because combination 21
  // has no balance rows.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "5001010101010 12-2016 12/20 45.00 0.00  P 差旅费甲 借 0.00 0.00 0.00 0.00"}));
}

// Checks how the stored columns of a journal line reach the result. The first two March rows are
// identical, so it does not matter which of them comes first.
TEST_F(FixtureTest, JournalLineColumns) {
  auto dm = ConnectedDM(acctthreecol::EditionOf(frame::Edition::J), fixture_.Path());
  SetGlobals(MakeRequest({1001, 50101, 1003, "0101", false}, "2016", "03", "03", "1001", "1001"));
  struct Variant { LedgerQuery q; const char* projno; };
  // Combination 1 holds D1 in SEGMENT2 and 11010101 in SEGMENT5, so the expected PROJNO tells
  // which segment each variant reads.
  for (const Variant& v : {Variant{LedgerQuery::AcctBooks, "11010101"},
                           Variant{LedgerQuery::AcctBooksJJ, "D1"}}) {
    data::Query& q = dm->LedgerQueryOf(v.q);
    dm->OpenLedger(v.q);
    q.First();
    EXPECT_EQ(q.FieldByName("PROJNO").AsString(), v.projno);
    EXPECT_EQ(q.FieldByName("AYEAR").AsString(), "2016");
    EXPECT_EQ(q.FieldByName("ZP").AsString(), "ZP1");
    // The header name is cut at its first blank, which drops the description after the voucher
    // number.
    EXPECT_EQ(q.FieldByName("VOUCHERNAME").AsString(), "记字0301-0001");
    EXPECT_EQ(q.FieldByName("NAME").AsString(), "张三");
    EXPECT_EQ(q.FieldByName("NOTE").AsString(), "报销");
    EXPECT_TRUE(q.FieldByName("STATUS").IsNull());
    // Record numbers start at 1, so this is the March 9 line, after the two of March 5. Its
    // handler, description and ATTRIBUTE2 are all null: the first two come back as one blank, ZP
    // as empty text.
    q.SetRecNo(3);  // the line without handler or description
    EXPECT_EQ(q.FieldByName("NAME").AsString(), " ");
    EXPECT_EQ(q.FieldByName("NOTE").AsString(), " ");
    EXPECT_EQ(q.FieldByName("ZP").AsString(), "");
  }
}

}  // namespace
}  // namespace acct3_test
