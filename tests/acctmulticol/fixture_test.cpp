// The header and line queries on a hand-made ledger: every cell against the reference
// for the edge cases, and the facts each case exists to show.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/datamodule.h"
#include "tests/acctmulticol/common.h"
#include "tests/acctmulticol/fixture_rows.h"

namespace amc_test {
namespace {

using acctmulticol::MultiQuery;
using acctmulticol::QueryPair;

// In order: set of books, chart, account value set, unit. They must stay the numbers FillFixture
// writes, or the requests below match no rows.
const Books kBooks = {1001, 50101, 1003, "0101"};

// Both header variants appear twice, once with each of their line variants, so a header_rows count
// is checked twice for one case.
const QueryPair kPairs[] = {
    {MultiQuery::ProjBooksH, MultiQuery::ProjBooksL},
    {MultiQuery::ProjBooksHU, MultiQuery::ProjBooksLU},
    {MultiQuery::ProjBooksH, MultiQuery::ProjBooksLJJ},
    {MultiQuery::ProjBooksHU, MultiQuery::ProjBooksLUJJ},
};

class FixtureTest : public ::testing::Test {
 protected:
  // The request travels through globals, so they are cleared before the ledger is filled and
  // nothing of an earlier test carries over.
  void SetUp() override {
    frame::ResetGlobals();
    FillFixture(fixture_);
  }
  // Opens the posted-only pair of the _N edition on the request.
  acctmulticol::TDM& Open(const Request& r, bool unposted = false) {
    // Assigning dm_ destroys the module of an earlier call, so a reference from a previous Open
    // must not be used after the next one.
    dm_ = ConnectedDM(acctmulticol::EditionOf(frame::Edition::N), fixture_.Path());
    // OpenMulti is not given the request: it must be in the globals before the header and the line
    // query are opened.
    SetGlobals(r);
    // The tests read ProjBooksH and ProjBooksL when unposted is false, and ProjBooksHU and
    // ProjBooksLU when it is true, so a test must read the pair that was opened here.
    const QueryPair p = acctmulticol::ChoosePair(false, unposted);
    dm_->OpenMulti(p.header);
    dm_->OpenMulti(p.line);
    return *dm_;
  }
  // Declared before dm_, so it is destroyed after it: the module is gone before the ledger it
  // reads.
  frametest::LedgerFixture fixture_;
  std::unique_ptr<acctmulticol::TDM> dm_;
};

// code1 and code2 bound the head accounts, and the length of code1 sets their level. A header row
// is a page of up to 12 columns, so header_rows counts pages, not accounts.
struct Case {
  const char* what;
  const char* m1;
  const char* m2;
  const char* code1;
  const char* code2;
  int header_rows;  // of ProjBooksH
};

const Case kCases[] = {
    {"13 column accounts", "01", "12", "5001", "5001", 2},
    {"exactly 12 column accounts", "01", "12", "1002", "1002", 1},
    {"credit-normal account", "01", "12", "2302", "2302", 1},
    {"opening and no lines", "02", "12", "1001", "1001", 1},
    {"lines and no balance row", "01", "12", "1215", "1215", 1},
    {"months 13 to 13", "13", "13", "5001", "5001", 1},
    {"a column page whose column 1 has no type", "01", "12", "1221", "1221", 2},
    {"whole range", "01", "13", "1001", "5999", 9},
    {"no head account in the months", "05", "12", "1215", "1215", 0},
};

// 2006 cases (the _J edition's years).
const Case kCases2006[] = {
    {"2006: a detail dated from 2007", "01", "12", "1301", "1301", 1},
    {"2006: a head dated from 2007", "01", "12", "1302", "1302", 0},
};

// One module per edition serves all its cases, so the queries are also reopened again and again
// under changed globals. CheckPair compares the cells and returns the number of header rows.
TEST_F(FixtureTest, EveryCellOfEveryCaseEqualsTheReference) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    const acctmulticol::Edition& e = acctmulticol::EditionOf(ed);
    auto dm = ConnectedDM(e, fixture_.Path());
    for (const Case& c : kCases) {
      const Request r = MakeRequest(kBooks, "2016", c.m1, c.m2, c.code1, c.code2);
      for (const QueryPair& p : kPairs) {
        SCOPED_TRACE(std::string(c.what) + " / " + std::string(acctmulticol::QueryName(p.line)));
        const int rows = CheckPair(*dm, fixture_.Path(), r, e, p);
        // The counts hold for posted lines. With unposted lines a head account can be added: 1302
        // in 2006 has 0 rows here and 1 in ProjBooksHU.
        if (p.header == MultiQuery::ProjBooksH) {
          EXPECT_EQ(rows, c.header_rows);
        }
      }
    }
    for (const Case& c : kCases2006) {
      const Request r = MakeRequest(kBooks, "2006", c.m1, c.m2, c.code1, c.code2);
      for (const QueryPair& p : kPairs) {
        SCOPED_TRACE(std::string(c.what) + " / " + std::string(acctmulticol::QueryName(p.line)));
        const int rows = CheckPair(*dm, fixture_.Path(), r, e, p);
        if (p.header == MultiQuery::ProjBooksH) {
          EXPECT_EQ(rows, c.header_rows);
        }
      }
    }
  }
}

// The line query signs a line with the type the header signs its opening with, and
// with unposted lines both list the same head accounts: so the running balance adds
// like to like, and a head account the header lists has its lines in its columns.
TEST_F(FixtureTest, LinesUseTheHeadersTypesAndHeadAccounts) {
  {
    // The detail of 1301 starts in 2007, yet its type still counts in 2006: type 1 on both sides,
    // so the opening of 100 and the debit of 50 run on to 150.
    acctmulticol::TDM& dm = Open(MakeRequest(kBooks, "2006", "01", "12", "1301", "1301"));
    dm.ProjBooksH.First();
    EXPECT_EQ(dm.ProjBooksH.FieldByName("AcctType").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(dm.ProjBooksH.FieldByName("BAL1").AsFloat(), 100);
    dm.ProjBooksL.First();
    EXPECT_EQ(dm.ProjBooksL.FieldByName("AcctType").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(dm.ProjBooksL.FieldByName("PDCR").AsFloat(), 50);
  }
  {
    // The one line of 1302 in 2006 is unposted, so the unposted pair is needed to see the account.
    // This Open also ends the module of the block above.
    acctmulticol::TDM& dm = Open(MakeRequest(kBooks, "2006", "01", "12", "1302", "1302"), true);
    ASSERT_EQ(dm.ProjBooksHU.RecordCount(), 1);
    dm.ProjBooksHU.First();
    // Its lower values start in 2007 too: it has no lower level in 2006 and is its own
    // column.
    EXPECT_EQ(dm.ProjBooksHU.FieldByName("H1").AsString(), "长期投资");
    ASSERT_EQ(dm.ProjBooksLU.RecordCount(), 1);
    dm.ProjBooksLU.First();
    EXPECT_EQ(dm.ProjBooksLU.FieldByName("ColNo").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(dm.ProjBooksLU.FieldByName("P1").AsFloat(), 30);
  }
}

// Every column page of a head account opens with the head account's balance on the
// head account's own side, whatever the type of the page's first column.
TEST_F(FixtureTest, EveryColumnPageOpensWithTheHeadAccountsBalance) {
  acctmulticol::TDM& dm = Open(MakeRequest(kBooks, "2016", "01", "12", "1221", "1221"));
  data::Query& h = dm.ProjBooksH;
  ASSERT_EQ(h.RecordCount(), 2);
  for (h.First(); !h.Eof(); h.Next()) {
    SCOPED_TRACE("page " + h.FieldByName("PageNo").AsString());
    EXPECT_DOUBLE_EQ(h.FieldByName("BAL1").AsFloat(), 100 + 11 + 30);
    EXPECT_EQ(h.FieldByName("AcctType").AsInteger(), 1);
  }
}

// The editions' parity rule changes the figures of 2302: its odd-length detail counts
// in _J (opening 250, two lines) and not in _N (opening 200, one line).
TEST_F(FixtureTest, TheParityRuleOfEachEditionChangesTheFigures) {
  const struct {
    frame::Edition edition;
    double bal1;
    int lines;
  } cases[] = {{frame::Edition::N, 200, 1}, {frame::Edition::J, 250, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition == frame::Edition::N ? "N" : "J");
    dm_ = ConnectedDM(acctmulticol::EditionOf(c.edition), fixture_.Path());
    SetGlobals(MakeRequest(kBooks, "2016", "01", "12", "2302", "2302"));
    ASSERT_TRUE(dm_->OpenMulti(MultiQuery::ProjBooksH));
    dm_->OpenMulti(MultiQuery::ProjBooksL);
    dm_->ProjBooksH.First();
    EXPECT_DOUBLE_EQ(dm_->ProjBooksH.FieldByName("BAL1").AsFloat(), c.bal1);
    EXPECT_DOUBLE_EQ(dm_->ProjBooksH.FieldByName("B1").AsFloat(), c.bal1);
    EXPECT_EQ(dm_->ProjBooksL.RecordCount(), c.lines);
  }
}

// Pages are cut after 12 columns, so 500113 becomes column 1 of page 2. The test reads the header
// on both pages, then walks the lines.
TEST_F(FixtureTest, ThirteenColumnsMakeTwoPagesAndTheSecondHasOneColumn) {
  acctmulticol::TDM& dm = Open(MakeRequest(kBooks, "2016", "01", "12", "5001", "5001"));
  data::Query& h = dm.ProjBooksH;
  h.First();
  EXPECT_EQ(h.FieldByName("TotPage").AsInteger(), 2);
  EXPECT_EQ(h.FieldByName("H1").AsString(), "岗位");  // after the second hyphen
  EXPECT_EQ(h.FieldByName("H2").AsString(), "津贴");  // no hyphen: the whole name
  EXPECT_EQ(h.FieldByName("H5").AsString(), "项目05");  // one column for two detail types
  EXPECT_EQ(h.FieldByName("H6").AsString(), "项目06");
  EXPECT_DOUBLE_EQ(h.FieldByName("B1").AsFloat(), 100);
  EXPECT_DOUBLE_EQ(h.FieldByName("B2").AsFloat(), 0);
  // A column in use holds 0 where its opening is nothing, while a place without a column is null,
  // as on page 2 below. The two must not be mixed up.
  EXPECT_FALSE(h.FieldByName("B2").IsNull());
  // This is the opening of the whole head account, 175, not just of the page: 100 from column 1
  // and 75 from columns 3 to 12. Columns 2 and 13 add nothing.
  EXPECT_DOUBLE_EQ(h.FieldByName("BAL1").AsFloat(), 100 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12);
  h.Next();
  EXPECT_EQ(h.FieldByName("PageNo").AsInteger(), 2);
  EXPECT_EQ(h.FieldByName("TotPage").AsInteger(), 2);
  EXPECT_EQ(h.FieldByName("H1").AsString(), "项目13");
  EXPECT_DOUBLE_EQ(h.FieldByName("B1").AsFloat(), 0);
  for (int n = 2; n <= 12; ++n) {
    EXPECT_TRUE(h.FieldByName("H" + std::to_string(n)).IsNull()) << n;
    EXPECT_TRUE(h.FieldByName("B" + std::to_string(n)).IsNull()) << n;
  }
  // The lines follow the header: on page 2 still every line of 5001.
  data::Query& l = dm.ProjBooksL;
  int lines = 0, on_page2 = 0, detail_l = 0;
  for (l.First(); !l.Eof(); l.Next()) {
    ++lines;
    // PageNo of a line is the page its own column lies on, not the page the header stands on.
    if (l.FieldByName("PageNo").AsInteger() == 2) {
      ++on_page2;
      EXPECT_EQ(l.FieldByName("ColNo").AsInteger(), 1);
      EXPECT_DOUBLE_EQ(l.FieldByName("P1").AsFloat(), 40);
    }
    // This line is on the type L detail of 500105, which shares column 5 with the type E one. It
    // takes the sign of the column, not one of its own.
    if (l.FieldByName("Note").AsString() == "代扣") {
      ++detail_l;
      EXPECT_EQ(l.FieldByName("ColNo").AsInteger(), 5);
      EXPECT_DOUBLE_EQ(l.FieldByName("PDCR").AsFloat(), 10);
    }
  }
  EXPECT_EQ(lines, 6);  // Jan, Feb x3, Apr x2 (the budget line and period 13 are out)
  EXPECT_EQ(on_page2, 1);
  EXPECT_EQ(detail_l, 1);  // matched once
}

TEST_F(FixtureTest, EdgeCasesOfOneHeadAccount) {
  // The check gets the header on its first row, but the line query is not positioned for it: a
  // check that reads line fields calls l.First() itself.
  struct Edge {
    const char* what;
    const char* m1;
    const char* m2;
    const char* code;
    bool unposted;
    std::function<void(data::Query& h, data::Query& l)> check;
  };
  const Edge edges[] = {
      {"exactly 12 columns: one row; a column without opening has B 0", "01", "12", "1002", false,
       [](data::Query& h, data::Query&) {
         // Twelve is the largest number that fits one page: (12 + 11) / 12 is 1 in whole numbers,
         // and a 13th column makes it 2.
         EXPECT_EQ(h.RecordCount(), 1);
         EXPECT_EQ(h.FieldByName("TotPage").AsInteger(), 1);
         EXPECT_EQ(h.FieldByName("H12").AsString(), "户12");
         EXPECT_FALSE(h.FieldByName("B3").IsNull());
         EXPECT_DOUBLE_EQ(h.FieldByName("B3").AsFloat(), 0);
         EXPECT_EQ(h.FieldByName("AStatus").AsString(), "P");
       }},
      {"type L: a credit of 100 is +100", "01", "12", "2302", false,
       [](data::Query& h, data::Query& l) {
         // Amounts are debit minus credit times the type, so the credit of 100 gives (0 - 100) *
         // -1 = 100 and a credit opening is positive too.
         EXPECT_EQ(h.FieldByName("AcctType").AsInteger(), -1);
         EXPECT_DOUBLE_EQ(h.FieldByName("BAL1").AsFloat(), 200);
         l.First();
         EXPECT_EQ(l.FieldByName("AcctType").AsInteger(), -1);
         EXPECT_DOUBLE_EQ(l.FieldByName("PDCR").AsFloat(), 100);
         EXPECT_DOUBLE_EQ(l.FieldByName("P1").AsFloat(), 100);
         EXPECT_EQ(l.FieldByName("ProjNo").AsString(), "11010102");
       }},
      {"opening and no lines: one filler row", "02", "12", "1001", false,
       [](data::Query&, data::Query& l) {
         // A failed ASSERT in a check leaves just that lambda: the loop below goes on with the
         // next case.
         ASSERT_EQ(l.RecordCount(), 1);
         l.First();
         // No line supplies a date here, so period, month and year come from the first month asked
         // for. Page and column stay null since the row belongs to no column.
         EXPECT_EQ(l.FieldByName("PeriodName").AsString(), "02-2016");
         EXPECT_EQ(l.FieldByName("AMonth").AsString(), "02");
         EXPECT_EQ(l.FieldByName("AYear").AsString(), "2016");
         EXPECT_TRUE(l.FieldByName("PageNo").IsNull());
         EXPECT_TRUE(l.FieldByName("ColNo").IsNull());
         EXPECT_TRUE(l.FieldByName("PDCR").IsNull());
         EXPECT_TRUE(l.FieldByName("P1").IsNull());
         EXPECT_DOUBLE_EQ(l.FieldByName("PDR").AsFloat(), 0);
       }},
      {"lines and no balance row: BAL1 0", "01", "12", "1215", false,
       [](data::Query& h, data::Query& l) {
         EXPECT_DOUBLE_EQ(h.FieldByName("BAL1").AsFloat(), 0);
         EXPECT_EQ(l.RecordCount(), 2);
       }},
      {"months 13 to 13: period-13 openings and lines", "13", "13", "5001", false,
       [](data::Query& h, data::Query& l) {
         EXPECT_EQ(h.RecordCount(), 1);
         // The opening is read at the first month of the request: 900 from the 13-2016 balance
         // row, not the 175 of January.
         EXPECT_DOUBLE_EQ(h.FieldByName("BAL1").AsFloat(), 900);
         EXPECT_EQ(l.RecordCount(), 1);
         l.First();
         EXPECT_EQ(l.FieldByName("PeriodName").AsString(), "13-2016");
         EXPECT_DOUBLE_EQ(l.FieldByName("P1").AsFloat(), 20);
       }},
      {"unposted lines: status A and their column", "03", "03", "5001", true,
       [](data::Query& h, data::Query& l) {
         // The status tells which pair was run: the posted header gives P, this one A.
         EXPECT_EQ(h.FieldByName("AStatus").AsString(), "A");
         // The line is on 500103, which is column 3 over the whole year. Columns are numbered
         // among those in use in the months asked for, so here it is 1.
         l.First();
         EXPECT_EQ(l.FieldByName("Note").AsString(), "未过账支出");
         EXPECT_EQ(l.FieldByName("ColNo").AsInteger(), 1);  // the only column in March
       }},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.what);
    acctmulticol::TDM& dm = Open(MakeRequest(kBooks, "2016", e.m1, e.m2, e.code, e.code), e.unposted);
    data::Query& h = e.unposted ? dm.ProjBooksHU : dm.ProjBooksH;
    data::Query& l = e.unposted ? dm.ProjBooksLU : dm.ProjBooksL;
    // Outside the lambdas a failed ASSERT ends the whole test, and the remaining cases are not
    // run.
    ASSERT_FALSE(h.Eof());
    h.First();
    e.check(h, l);
  }
}

}  // namespace
}  // namespace amc_test
