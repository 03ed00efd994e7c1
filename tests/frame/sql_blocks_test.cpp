// The ledger SQL blocks, assembled into small queries and run on a fixture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/sql_blocks.h"
#include "frame_probe_sql.h"
#include "platform/data/portable.h"
#include "platform/data/query.h"
#include "platform/data/sqlfile.h"
#include "tests/frame/fixture.h"

namespace frametest {
namespace {

// The figures of one account: bal1 is the opening balance, sdr and scr the debit and credit of the
// period range, sdr1 and scr1 those of the year to date, and bal the closing balance.
struct Row {
  double bal1 = 0, sdr = 0, scr = 0, sdr1 = 0, scr1 = 0, bal = 0;
  std::string direction;
};

// The rows are built so that a lost filter shows in the totals. Each balance of 999 differs from a
// counted one in a single respect: currency, actual flag, unit, summary combination or set of
// books. Likewise the lines of 1000 are unposted or budget, and the line of 500 belongs to 2015.
class SqlBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Accounts of value set 1001: two level-1 parents with detail accounts below, and a
    // detail account without balances or lines.
    fixture_.Exec(R"SQL(
INSERT INTO FND_FLEX_HIERARCHIES (FLEX_VALUE_SET_ID, HIERARCHY_ID, HIERARCHY_CODE) VALUES
  (1001, 1, '一级科目'), (1001, 2, '二级科目');
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG,
  SUMMARY_FLAG, STRUCTURED_HIERARCHY_LEVEL, COMPILED_VALUE_ATTRIBUTES) VALUES
  (1001, '1001', '现金', 'Y', 'Y', 1, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '100101', '人民币', 'Y', 'N', 2, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '100102', '外币', 'Y', 'N', 2, 'Y' || char(10) || 'Y' || char(10) || 'A'),
  (1001, '2101', '应付', 'Y', 'Y', 1, 'Y' || char(10) || 'Y' || char(10) || 'L'),
  (1001, '210101', '应付账款', 'Y', 'N', 2, 'Y' || char(10) || 'Y' || char(10) || 'L'),
  (1001, '3001', '实收资本', 'Y', 'N', 1, 'Y' || char(10) || 'Y' || char(10) || 'O');
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1,
  SEGMENT3, SUMMARY_FLAG) VALUES
  (1, 1, '0101', '100101', 'N'), (2, 1, '0101', '100102', 'N'), (3, 1, '0101', '210101', 'N'),
  (4, 1, '0202', '100101', 'N'), (5, 1, '0101', '1001', 'Y'), (6, 2, '0101', '100101', 'N');
INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,
  ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES
  (11, 1, 'CNY', '01-2016', 'A', 100, 0),
  (11, 2, 'CNY', '01-2016', 'A', 50, 0),
  (11, 3, 'CNY', '01-2016', 'A', 0, 100),
  (11, 1, 'USD', '01-2016', 'A', 999, 0),
  (11, 1, 'CNY', '01-2016', 'B', 999, 0),
  (11, 4, 'CNY', '01-2016', 'A', 999, 0),
  (11, 5, 'CNY', '01-2016', 'A', 999, 0),
  (12, 1, 'CNY', '01-2016', 'A', 999, 0);
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, NAME, ACTUAL_FLAG, STATUS) VALUES
  (1, '记-0116-0001 收款', 'A', 'P'), (2, '记-0216-0001', 'A', 'U'), (3, '预算', 'B', 'P');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES
  (1, 1, 11, 1, '01-2016', 'P', 30, 50),
  (1, 2, 11, 3, '01-2016', 'P', 30, 50),
  (1, 3, 11, 2, '02-2016', 'P', 10, NULL),
  (2, 1, 11, 2, '01-2016', 'U', 1000, NULL),
  (3, 1, 11, 1, '01-2016', 'P', 1000, NULL),
  (1, 4, 11, 2, '11-2016', 'P', 7, NULL),
  (1, 5, 11, 2, '12-2016', 'P', 5, NULL),
  (1, 6, 11, 2, '13-2016', 'P', 3, NULL),
  (1, 7, 11, 2, '01-2015', 'P', 500, NULL);
)SQL");
    // Connects after the rows are in place; tests that add more rows do so through the fixture's
    // separate connection.
    session_.SetConnectString(fixture_.Logon());
    session_.Connect();
  }

  // Takes a probe query by file name and replaces its block names with the ledger SQL for the
  // given constants, or for the default ones.
  std::string Text(std::string_view file, frame::SqlConstants c = {}) {
    return data::ExpandSql(frame_probe_sql(file), frame::SqlBlocks(c));
  }

  // Runs a balance query over the fixture's set of books for a period range.
  std::map<std::string, Row> Balances(std::string_view file, const std::string& from,
                                      const std::string& to) {
    data::Query q(&session_, "Probe");
    q.LoadSql(Text(file));
    // COA_ID is the value set that holds the accounts, while ACCT_ID is the chart that the code
    // combinations belong to; they are different numbers here, so mixing them up gives no rows.
    q.ParamByName("COA_ID").AsInteger(1001);
    q.ParamByName("SOB_ID").AsInteger(11);
    q.ParamByName("ACCT_ID").AsInteger(1);
    q.ParamByName("INS_CODE").AsString("0101");
    q.ParamByName("YEAR").AsString("2016");
    q.ParamByName("PERIOD_NAME1").AsString(from);
    q.ParamByName("PERIOD_NAME2").AsString(to);
    q.Open();
    std::map<std::string, Row> out;
    for (q.First(); !q.Eof(); q.Next()) {
      Row r;
      r.bal1 = q.FieldByName("BAL1").AsFloat();
      r.sdr = q.FieldByName("SDR").AsFloat();
      r.scr = q.FieldByName("SCR").AsFloat();
      r.sdr1 = q.FieldByName("SDR1").AsFloat();
      r.scr1 = q.FieldByName("SCR1").AsFloat();
      r.bal = q.FieldByName("BAL").AsFloat();
      r.direction = q.FieldByName("Direction").AsString();
      // Keyed by code, so the order of the query is lost and a second row with the same code would
      // replace the first.
      out[q.FieldByName("Code").AsString()] = r;
    }
    return out;
  }

  LedgerFixture fixture_;
  data::Session session_;
};

// The sign follows the account type. A liability closes at opening - debit + credit, 100 - 30 + 50
// = 120 on side 贷; an asset closes at opening + debit - credit, 100 + 30 - 50 = 80 on side 借.
// Parent 1001 adds up its details: 100 + 50 = 150 to open and 150 + 30 - 50 = 130 to close.
TEST_F(SqlBlocksTest, SignedOpeningAndClosingBalances) {
  const auto rows = Balances("ProbeBalance.sql", "01-2016", "01-2016");
  struct Case {
    const char* code;
    double bal1, sdr, scr, bal;
    const char* direction;
  };
  const Case cases[] = {
      {"210101", 100, 30, 50, 120, "贷"},  // type L: begin credit 100, debit 30, credit 50
      {"100101", 100, 30, 50, 80, "借"},   // type A: begin debit 100, debit 30, credit 50
      {"100102", 50, 0, 0, 50, "借"},      // unposted, budget and other-year lines left out
      {"1001", 150, 30, 50, 130, "借"},    // the parent carries both detail accounts
      {"2101", 100, 30, 50, 120, "贷"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // at() throws on a missing code, so the test stops here with the code in the trace.
    ASSERT_TRUE(rows.count(c.code));
    const Row& r = rows.at(c.code);
    EXPECT_DOUBLE_EQ(r.bal1, c.bal1);
    EXPECT_DOUBLE_EQ(r.sdr, c.sdr);
    EXPECT_DOUBLE_EQ(r.scr, c.scr);
    EXPECT_DOUBLE_EQ(r.bal, c.bal);
    EXPECT_EQ(r.direction, c.direction);
  }
}

// Account 100102 has posted debits of 10 in February, 7 in November, 5 in December and 3 in period
// 13. The range 12 to 13 gives 5 + 3 = 8, and 10 + 7 + 5 + 3 = 25 for the year. The range 02 to 12
// gives 10 + 7 + 5 = 22 for both, without period 13.
TEST_F(SqlBlocksTest, MonthRanges) {
  struct Case {
    const char* from;
    const char* to;
    double sdr, sdr1;  // of 100102: period debit, year-to-date debit
  };
  const Case cases[] = {
      {"12-2016", "13-2016", 8, 25},  // the adjustment period counts after December
      {"01-2016", "01-2016", 0, 0},   // a range ending in January holds January only
      {"02-2016", "12-2016", 22, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ".." + c.to);
    const auto rows = Balances("ProbeBalanceAll.sql", c.from, c.to);
    ASSERT_TRUE(rows.count("100102"));
    EXPECT_DOUBLE_EQ(rows.at("100102").sdr, c.sdr);
    EXPECT_DOUBLE_EQ(rows.at("100102").sdr1, c.sdr1);
  }
  // A second account for January, since 100102 has only an unposted line in that month and its
  // zeros could also come from a query that finds nothing.
  const auto jan = Balances("ProbeBalanceAll.sql", "01-2016", "01-2016");
  EXPECT_DOUBLE_EQ(jan.at("100101").sdr1, 30);
}

// Account 3001 has neither balances nor lines. ProbeBalance.sql drops it, while
// ProbeBalanceAll.sql keeps it with a closing balance of 0.
TEST_F(SqlBlocksTest, ZeroRowFilter) {
  const auto filtered = Balances("ProbeBalance.sql", "01-2016", "01-2016");
  const auto all = Balances("ProbeBalanceAll.sql", "01-2016", "01-2016");
  EXPECT_EQ(filtered.count("3001"), 0u);
  ASSERT_EQ(all.count("3001"), 1u);
  EXPECT_DOUBLE_EQ(all.at("3001").bal, 0);
  // The sizes differ by exactly one, so the filter removes no other account.
  EXPECT_EQ(all.size(), filtered.size() + 1);
}

// Both ends of the range are 1001, yet the details belong to the result. As plain text 100101
// sorts after 1001, so comparing whole codes with the upper end would lose them; the range has to
// work on the level-one part.
TEST_F(SqlBlocksTest, AccountRangeByLevelOneCodes) {
  data::Query q(&session_, "Probe");
  q.LoadSql(Text("ProbeBalanceAll.sql"));
  // Sets the value set to 1001 and the chart to 1. The year and the periods are not set here and
  // keep their declared defaults.
  for (const char* p : {"COA_ID", "ACCT_ID"}) q.ParamByName(p).AsInteger(std::string(p) == "COA_ID" ? 1001 : 1);
  q.ParamByName("SOB_ID").AsInteger(11);
  q.ParamByName("INS_CODE").AsString("0101");
  q.ParamByName("SELE_CODE1").AsString("1001");
  q.ParamByName("SELE_CODE2").AsString("1001");
  q.Open();
  std::vector<std::string> codes;
  // Kept as a list, so the order of the rows is checked too: the parent first, then its details.
  for (q.First(); !q.Eof(); q.Next()) codes.push_back(q.FieldByName("Code").AsString());
  EXPECT_EQ(codes, (std::vector<std::string>{"1001", "100101", "100102"}));
}

// The name comes from ATTRIBUTE5 for 2006 and from ATTRIBUTE6 for later years, and from
// DESCRIPTION where that column is NULL, as for B and E.
TEST_F(SqlBlocksTest, ChartYearFilterAndNameByYear) {
  fixture_.Exec(R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ATTRIBUTE5,
  ATTRIBUTE6, START_DATE_ACTIVE, END_DATE_ACTIVE) VALUES
  (2001, 'A', '说明A', '旧名A', '新名A', NULL, NULL),
  (2001, 'B', '说明B', NULL, NULL, '2007-01-01 00:00:00', NULL),
  (2001, 'C', '说明C', '旧名C', NULL, NULL, '2006-12-31 00:00:00'),
  (2001, 'D', '说明D', NULL, '新名D', '9999-01-01 00:00:00', NULL),
  (2001, 'E', '说明E', NULL, NULL, '2005-01-01 00:00:00', '2030-12-31 00:00:00');
)SQL");
  data::Session s;
  s.SetConnectString(fixture_.Logon());
  s.Connect();
  struct Case {
    const char* year;
    std::vector<std::string> rows;  // code=name
  };
  // For 2006 the codes that start later, B and D, are left out. For 2007 and 2016 only C is,
  // because it ended in 2006. D starts in 9999 and is still listed for both later years, so the
  // start date does not limit them.
  const Case cases[] = {
      {"2006", {"A=旧名A", "C=旧名C", "E=说明E"}},
      {"2007", {"A=新名A", "B=说明B", "D=新名D", "E=说明E"}},
      {"2016", {"A=新名A", "B=说明B", "D=新名D", "E=说明E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    data::Query q(&s, "ProbeYear");
    q.LoadSql(Text("ProbeYear.sql"));
    q.ParamByName("COA_ID").AsInteger(2001);
    q.ParamByName("YEAR").AsString(c.year);
    q.Open();
    std::vector<std::string> got;
    for (q.First(); !q.Eof(); q.Next())
      got.push_back(q.FieldByName("Code").AsString() + "=" + q.FieldByName("CodeName").AsString());
    EXPECT_EQ(got, c.rows);
  }
}

// The rule looks at the length of the code, not at its value: 1001 and 9001 have four characters
// and are even, while 100, 10010 and 90101 are odd.
TEST_F(SqlBlocksTest, ParityRules) {
  fixture_.Exec(R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE) VALUES
  (3001, '100'), (3001, '1001'), (3001, '10010'), (3001, '90101'), (3001, '9001');
)SQL");
  struct Case {
    frame::Parity parity;
    std::vector<std::string> codes;
  };
  // The rules with 9 also admit codes that begin with 9 whatever their length: EvenOr9 adds 90101
  // with five characters, and OddOr9 adds 9001 with four.
  const Case cases[] = {
      {frame::Parity::None, {"100", "1001", "10010", "9001", "90101"}},
      {frame::Parity::Even, {"1001", "9001"}},
      {frame::Parity::Odd, {"100", "10010", "90101"}},
      {frame::Parity::EvenOr9, {"1001", "9001", "90101"}},
      {frame::Parity::OddOr9, {"100", "10010", "9001", "90101"}},
  };
  for (const Case& c : cases) {
    frame::SqlConstants k;
    k.parity = c.parity;
    data::Query q(&session_, "Parity");
    // The block is a condition appended to the WHERE clause, and it refers to the values view by
    // the alias V, so the query has to use that alias.
    q.SetSQL(data::ExpandSql(
        "SELECT V.FLEX_VALUE FROM FND_FLEX_VALUES_VL V WHERE V.FLEX_VALUE_SET_ID = 3001 "
        "{{PARITY_V}} ORDER BY V.FLEX_VALUE",
        frame::SqlBlocks(k)));
    q.Open();
    std::vector<std::string> got;
    for (q.First(); !q.Eof(); q.Next()) got.push_back(q.Fields(0).AsString());
    EXPECT_EQ(got, c.codes) << static_cast<int>(c.parity);
  }
}

// Lists the months in which the account has no posted line. Account 100102 has posted lines in 02,
// 11 and 12, so those are missing from the result. January is listed because its only line there
// is unposted, and period 13 does not appear as a month.
TEST_F(SqlBlocksTest, FillerMonths) {
  data::Query q(&session_, "ProbeMonths");
  q.LoadSql(Text("ProbeMonths.sql"));
  q.ParamByName("SOB_ID").AsInteger(11);
  q.ParamByName("ACCT_ID").AsInteger(1);
  q.ParamByName("INS_CODE").AsString("0101");
  // The filler looks at this single account; the year is left at its declared default.
  q.ParamByName("SELE_CODE1").AsString("100102");
  q.Open();
  std::vector<std::string> got;
  for (q.First(); !q.Eof(); q.Next()) got.push_back(q.Fields(0).AsString());
  EXPECT_EQ(got, (std::vector<std::string>{"01-2016", "03-2016", "04-2016", "05-2016", "06-2016",
                                           "07-2016", "08-2016", "09-2016", "10-2016"}));
}

TEST(SqlBlocks, EveryEditionExpandsPortably) {
  // Two cuts times five parity rules give ten sets of blocks. Every block value is checked on its
  // own, so a failure names the block even if no probe query uses it.
  for (int cut : {13, 14})
    for (frame::Parity p : {frame::Parity::None, frame::Parity::Even, frame::Parity::Odd,
                            frame::Parity::EvenOr9, frame::Parity::OddOr9}) {
      frame::SqlConstants c;
      c.cut = cut;
      c.parity = p;
      for (const auto& [name, value] : frame::SqlBlocks(c))
        EXPECT_TRUE(data::CheckPortable(value).empty()) << name << ": " << value;
    }
}

}  // namespace
}  // namespace frametest
