// The balance queries on a hand-made ledger whose figures are worked out by hand: the
// parity rule, disabled accounts, unposted lines, the zero-row filter, levels and the
// project range, each where it changes a figure.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/datamodule.h"
#include "reports/trialbal/edition.h"
#include "tests/support/support.h"
#include "tests/trialbal/common.h"

namespace trialbal_test {
namespace {

using trialbal::BalanceQuery;

// Runs a string of several statements and throws at the first that fails. The message is allocated
// by SQLite, so it is copied before sqlite3_free releases it; a null message becomes "?". The SQL
// is cut to 200 characters to keep the error readable when the whole script is passed.
void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m + " in: " + sql.substr(0, 200));
  }
}

// A ledger file in the temporary folder with the schema and the given rows.
std::string BuildLedger(const std::string& stem, const char* rows) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            (stem + std::to_string(::getpid()) + ".db"))
                               .string();
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot create " + path);
  std::ifstream schema(testsupport::SchemaPath());
  std::stringstream ss;
  ss << schema.rdbuf();
  Exec(db, ss.str());
  Exec(db, rows);
  sqlite3_close(db);
  return path;
}

// Accounts (value set 1003): 1001 > 100101 > 10010101, 10010102 (disabled) and the
// odd-length 1001011; 2302 > 230201 (liability); 5001 > 500101 (expense, no amounts).
// Projects (value set 1005): 110101 > 11010101, 11010102.
const char* kRows = R"SQL(
INSERT INTO FND_FLEX_HIERARCHIES (FLEX_VALUE_SET_ID, HIERARCHY_ID, HIERARCHY_CODE) VALUES
  (1003, 1, '一级科目'), (1003, 2, '二级科目'), (1003, 3, '三级科目'), (1003, 4, '四级科目'),
  (1005, 9, '课题组');
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, STRUCTURED_HIERARCHY_LEVEL, COMPILED_VALUE_ATTRIBUTES,
  ATTRIBUTE6) VALUES
  (1, 1003, '1001', '库存现金', 'Y', 'Y', 1, 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (2, 1003, '100101', '人民币', 'Y', 'Y', 2, 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (3, 1003, '10010101', '出纳一', 'Y', 'N', 3, 'Y' || char(10) || 'Y' || char(10) || 'A', '出纳甲'),
  (4, 1003, '10010102', '出纳二', 'N', 'N', 3, 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (5, 1003, '1001011', '旧码', 'Y', 'N', 3, 'Y' || char(10) || 'Y' || char(10) || 'A', NULL),
  (6, 1003, '2302', '应付账款', 'Y', 'Y', 1, 'Y' || char(10) || 'Y' || char(10) || 'L', NULL),
  (7, 1003, '230201', '货款', 'Y', 'N', 2, 'Y' || char(10) || 'Y' || char(10) || 'L', NULL),
  (8, 1003, '5001', '业务活动费用', 'Y', 'Y', 1, 'Y' || char(10) || 'Y' || char(10) || 'E', NULL),
  (9, 1003, '500101', '工资', 'Y', 'N', 2, 'Y' || char(10) || 'Y' || char(10) || 'E', NULL),
  (20, 1005, '110101', '课题组一', 'Y', 'Y', 9, NULL, NULL),
  (21, 1005, '11010101', '课题甲', 'Y', 'N', NULL, NULL, NULL),
  (22, 1005, '11010102', '课题乙', 'Y', 'N', NULL, NULL, NULL);
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,
  SEGMENT1, SEGMENT3, SEGMENT5) VALUES
  (1, 50101, 'N', '0101', '10010101', '11010101'),
  (2, 50101, 'N', '0101', '10010102', '11010101'),
  (3, 50101, 'N', '0101', '1001011', '0'),
  (4, 50101, 'N', '0101', '230201', '11010102'),
  (5, 50101, 'N', '0101', '500101', '0'),
  (6, 50101, 'Y', '0101', '10010101', '11010101'),
  (7, 50101, 'N', '0999', '10010101', '11010101');
INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,
  ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES
  (1001, 1, 'CNY', '01-2016', 'A', 100, 0),
  (1001, 2, 'CNY', '01-2016', 'A', 10, 0),
  (1001, 3, 'CNY', '01-2016', 'A', 1000, 0),
  (1001, 4, 'CNY', '01-2016', 'A', 0, 100),
  (1001, 1, 'USD', '01-2016', 'A', 5000, 0),
  (1001, 1, 'CNY', '01-2016', 'B', 7000, 0),
  (1001, 6, 'CNY', '01-2016', 'A', 999, 0),
  (1001, 7, 'CNY', '01-2016', 'A', 888, 0),
  (1002, 1, 'CNY', '01-2016', 'A', 777, 0),
  (1001, 1, 'CNY', '02-2016', 'A', 130, 0),
  (1001, 2, 'CNY', '02-2016', 'A', 10, 0),
  (1001, 4, 'CNY', '02-2016', 'A', 0, 130);
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, PERIOD_NAME, ACTUAL_FLAG, STATUS)
  VALUES (1, 1001, 'J1', '01-2016', 'A', 'P'), (2, 1001, 'J2', '02-2016', 'A', 'P'),
         (3, 1001, 'J3', '02-2016', 'A', 'U'), (4, 1001, 'B4', '02-2016', 'B', 'P'),
         (5, 1001, 'J5', '01-2015', 'A', 'P');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES
  (1, 1, 1001, 1, '01-2016', 'P', 30, NULL), (1, 2, 1001, 4, '01-2016', 'P', NULL, 30),
  (2, 1, 1001, 1, '02-2016', 'P', NULL, 50), (2, 2, 1001, 4, '02-2016', 'P', 50, NULL),
  (3, 1, 1001, 2, '02-2016', 'U', 7, NULL), (3, 2, 1001, 4, '02-2016', 'U', NULL, 7),
  (1, 3, 1001, 3, '01-2016', 'P', 5, NULL),
  (4, 1, 1001, 1, '02-2016', 'P', 400, NULL),
  (5, 1, 1001, 1, '01-2015', 'P', 600, NULL),
  (1, 4, 1001, 1, '13-2016', 'P', 11, NULL);
)SQL";

class Fixture : public ::testing::Test {
 public:
  // One result row. proj stays empty for the queries per account, and Table then leaves out the
  // project prefix.
  struct Got {
    std::string proj, code;
    double ba1, sdr, scr, sdr1, scr1, bal;
  };

 protected:
  static void SetUpTestSuite() { path_ = BuildLedger("trialbal_fixture_", kRows); }
  static void TearDownTestSuite() { std::filesystem::remove(path_); }

  // A request for January and February 2016 on set of books 1001 and unit 0101. The code bounds
  // "1" and "9" are compared as text, so they take in 1001, 2302 and 5001 alike. The levels p1 and
  // p2 are left for each test to set.
  static Request BaseRequest() {
    Request r;
    r.year = "2016";
    r.sob_id = 1001;
    r.ins_code = "0101";
    r.acct_id = 50101;
    r.coa_id = 1003;
    r.proj_id = 1005;
    r.period1 = "01-2016";
    r.period2 = "02-2016";
    r.code1 = "1";
    r.code2 = "9";
    r.proj1 = "110101";
    r.proj2 = "110199";
    return r;
  }

  static std::vector<Got> Run(frame::Edition ed, BalanceQuery q, const Request& r) {
    return RunOn(path_, ed, q, r);
  }

  static std::vector<Got> RunOn(const std::string& path, frame::Edition ed, BalanceQuery q,
                                const Request& r) {
    const trialbal::Edition& e = trialbal::EditionOf(ed);
    auto dm = ConnectedDM(e, path);
    SetGlobals(r);
    dm->OpenBalance(q);
    data::Query& query = dm->BalanceQueryOf(q);
    std::vector<Got> out;
    for (query.First(); !query.Eof(); query.Next()) {
      Got g{trialbal::IsPerProject(q) ? query.FieldByName("ProjCode").AsString() : "",
            query.FieldByName("Code").AsString(), query.FieldByName("BA1").AsFloat(),
            query.FieldByName("SDR").AsFloat(), query.FieldByName("SCR").AsFloat(),
            query.FieldByName("SDR1").AsFloat(), query.FieldByName("SCR1").AsFloat(),
            query.FieldByName("BAL").AsFloat()};
      out.push_back(g);
    }
    // The plain-loop reference agrees on every row count.
    EXPECT_EQ(out.size(), ReferenceTable(path, r, RulesOf(e, q)).size())
        << trialbal::QueryName(q);
    return out;
  }

  static std::string path_;
};
std::string Fixture::path_;

// Writes one line per row: code, opening balance, period debit and credit, year-to-date debit and
// credit, closing balance. The figures are small whole numbers, which the default stream format
// prints without decimals, so the expected tables can be plain text.
std::string Table(const std::vector<Fixture::Got>& rows) {
  std::ostringstream s;
  for (const auto& g : rows) {
    if (!g.proj.empty()) s << g.proj << "/";
    s << g.code << " " << g.ba1 << " " << g.sdr << " " << g.scr << " " << g.sdr1 << " "
      << g.scr1 << " " << g.bal << "\n";
  }
  return s.str();
}

TEST_F(Fixture, WorkedOutTables) {
  struct Case {
    const char* what;
    frame::Edition ed;
    BalanceQuery q;
    const char* p1;
    const char* p2;
    const char* proj1;
    const char* proj2;
    const char* want;
  };
  const Case cases[] = {
      // The odd-length 1001011 (opening 1000, debit 5) is neither listed nor summed; the
      // disabled 10010102 counts in the posted-only query; 5001 has no amounts and is
      // still listed; period 13, budget, USD, summary, other unit and book rows count
      // nowhere.
      {"_N posted", frame::Edition::N, BalanceQuery::AcctBalance, "1", "6", "", "",
       "1001 110 30 50 30 50 90\n100101 110 30 50 30 50 90\n10010101 100 30 50 30 50 80\n"
       "10010102 10 0 0 0 0 10\n2302 100 50 30 50 30 80\n230201 100 50 30 50 30 80\n"
       "5001 0 0 0 0 0 0\n500101 0 0 0 0 0 0\n"},
      // Unposted: the disabled account goes, its unposted debit with it; the unposted
      // credit of 230201 counts; all-zero 500101 and so 5001 disappear.
      {"_N unposted", frame::Edition::N, BalanceQuery::AcctBalanceU, "1", "6", "", "",
       "1001 100 30 50 30 50 80\n100101 100 30 50 30 50 80\n10010101 100 30 50 30 50 80\n"
       "2302 100 50 37 50 37 87\n230201 100 50 37 50 37 87\n"},
      {"_N levels 1 to 1", frame::Edition::N, BalanceQuery::AcctBalance, "1", "1", "", "",
       "1001 110 30 50 30 50 90\n2302 100 50 30 50 30 80\n5001 0 0 0 0 0 0\n"},
      // The plain edition has no parity rule: 1001011 counts, and the zero-row filter
      // drops 5001.
      {"plain posted", frame::Edition::Plain, BalanceQuery::AcctBalance, "1", "2", "", "",
       "1001 1110 35 50 35 50 1095\n100101 1110 35 50 35 50 1095\n2302 100 50 30 50 30 80\n"
       "230201 100 50 30 50 30 80\n"},
      // _J takes odd lengths only: of these accounts just the old-style 1001011.
      {"_J posted", frame::Edition::J, BalanceQuery::AcctBalance, "1", "6", "", "",
       "1001011 1000 5 0 5 0 1005\n"},
      // Per project: projects as long as the first code; pairs of detail projects and
      // accounts roll up into both.
      {"_N project group", frame::Edition::N, BalanceQuery::ProjAcctBalance, "1", "1", "110101",
       "110199", "110101/1001 110 30 50 30 50 90\n110101/2302 100 50 30 50 30 80\n"},
      {"_N projects", frame::Edition::N, BalanceQuery::ProjAcctBalanceU, "1", "2", "11010101",
       "11010102",
       "11010101/1001 110 37 50 37 50 97\n11010101/100101 110 37 50 37 50 97\n"
       "11010102/2302 100 50 37 50 37 87\n11010102/230201 100 50 37 50 37 87\n"},
      // A first project shorter than the projects lists only entries of its length.
      {"_N short first project", frame::Edition::N, BalanceQuery::ProjAcctBalance, "1", "1",
       "110101", "11010102", "110101/1001 110 30 50 30 50 90\n110101/2302 100 50 30 50 30 80\n"},
      {"_N no first project", frame::Edition::N, BalanceQuery::ProjAcctBalance, "1", "6", "",
       "11010102", ""},
  };
  for (const Case& c : cases) {
    Request r = BaseRequest();
    r.p1 = c.p1;
    r.p2 = c.p2;
    r.proj1 = c.proj1;
    r.proj2 = c.proj2;
    EXPECT_EQ(Table(Run(c.ed, c.q, r)), c.want) << c.what;
  }
}

// Each line is dated by its own period, not by its header's. The debit of 11 sits under a January
// header but carries 13-2016, so the January case shows 30 and not 41. The line of 600 from 2015
// stays out of the 2016 year to date.
TEST_F(Fixture, YearToDateAndAdjustmentPeriod) {
  struct Case { const char* m1; const char* m2; const char* want; };
  // The opening balance is that of the first month: 130 for February, 100 for January. In the
  // second case the year-to-date debit is 30 + 11 = 41 and the closing balance 130 + 11 - 50 = 91.
  const Case cases[] = {
      // Period February only; the year to date holds January too.
      {"02", "02", "10010101 130 0 50 30 50 80\n"},
      // Up to the adjustment period: its debit of 11 counts.
      {"02", "13", "10010101 130 11 50 41 50 91\n"},
      {"01", "01", "10010101 100 30 0 30 0 130\n"},
  };
  for (const Case& c : cases) {
    Request r = BaseRequest();
    r.period1 = std::string(c.m1) + "-2016";
    r.period2 = std::string(c.m2) + "-2016";
    // Equal code bounds together with level 3 narrow the result to one detail account, so no
    // parent sum can hide a wrong period.
    r.code1 = "10010101";
    r.code2 = "10010101";
    r.p1 = "3";
    r.p2 = "3";
    EXPECT_EQ(Table(Run(frame::Edition::N, BalanceQuery::AcctBalance, r)), c.want)
        << c.m1 << "-" << c.m2;
  }
}

// Detail accounts longer than the plain and _J editions' cut of 13 (the newer chart's
// 14-character codes), two of which coincide once cut and carry different names, and
// amounts below a cent: three expense accounts of 0.004 each, whose parent holds 0.012
// only when nothing is rounded before the roll-up and the zero-row filter looks past the
// second decimal.
const char* kLongCodeRows = R"SQL(
INSERT INTO FND_FLEX_HIERARCHIES (FLEX_VALUE_SET_ID, HIERARCHY_ID, HIERARCHY_CODE) VALUES
  (1003, 1, '一级科目'), (1003, 2, '二级科目');
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, STRUCTURED_HIERARCHY_LEVEL, COMPILED_VALUE_ATTRIBUTES) VALUES
  (1, 1003, '1001', '库存现金', 'Y', 'Y', 1, 'YYYYA'),
  (2, 1003, '10010101000001', '出纳甲', 'Y', 'N', 2, 'YYYYA'),
  (3, 1003, '10010101000002', '出纳乙', 'Y', 'N', 2, 'YYYYA'),
  (4, 1003, '2001', '应付账款', 'Y', 'Y', 1, 'YYYYL'),
  (5, 1003, '20010100000001', '货款', 'Y', 'N', 2, 'YYYYL'),
  (6, 1003, '5001', '业务活动费用', 'Y', 'Y', 1, 'YYYYE'),
  (7, 1003, '50010101', '工资', 'Y', 'N', 2, 'YYYYE'),
  (8, 1003, '50010102', '津贴', 'Y', 'N', 2, 'YYYYE'),
  (9, 1003, '50010103', '奖金', 'Y', 'N', 2, 'YYYYE'),
  (20, 1005, '11010101', '课题甲', 'Y', 'N', NULL, NULL);
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,
  SEGMENT1, SEGMENT3, SEGMENT5) VALUES
  (1, 50101, 'N', '0101', '10010101000001', '11010101'),
  (2, 50101, 'N', '0101', '10010101000002', '11010101'),
  (3, 50101, 'N', '0101', '20010100000001', '11010101'),
  (4, 50101, 'N', '0101', '50010101', '11010101'),
  (5, 50101, 'N', '0101', '50010102', '11010101'),
  (6, 50101, 'N', '0101', '50010103', '11010101');
INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,
  ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES
  (1001, 1, 'CNY', '02-2016', 'A', 100, 0),
  (1001, 2, 'CNY', '02-2016', 'A', 20, 0),
  (1001, 3, 'CNY', '02-2016', 'A', 0, 120),
  (1001, 4, 'CNY', '02-2016', 'A', 0.004, 0),
  (1001, 5, 'CNY', '02-2016', 'A', 0.004, 0),
  (1001, 6, 'CNY', '02-2016', 'A', 0.004, 0);
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, PERIOD_NAME, ACTUAL_FLAG, STATUS)
  VALUES (1, 1001, 'J1', '03-2016', 'A', 'P');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES
  (1, 1, 1001, 1, '03-2016', 'P', 30, NULL), (1, 2, 1001, 3, '03-2016', 'P', NULL, 30),
  (1, 3, 1001, 4, '03-2016', 'P', 0.003, NULL);
)SQL";

class LongCodes : public Fixture {
 protected:
  static void SetUpTestSuite() { path_ = BuildLedger("trialbal_long_codes_", kLongCodeRows); }
  static void TearDownTestSuite() { std::filesystem::remove(path_); }
  static std::vector<Got> Run(frame::Edition ed, BalanceQuery q, const Request& r) {
    return RunOn(path_, ed, q, r);
  }
  static std::string path_;
};
std::string LongCodes::path_;

TEST_F(LongCodes, OpeningsKeyedByTheWholeValueAndOneEntryPerCutCode) {
  struct Case {
    const char* what;
    frame::Edition ed;
    BalanceQuery q;
    const char* want;
  };
  const Case cases[] = {
      // Cut 13: both cash accounts fall under 1001010100000, once, with both openings
      // (10010101000002 holds an opening only and is not lost to the zero-row filter);
      // the sub-cent expense amounts survive the filter and add up in their parent.
      {"plain posted", frame::Edition::Plain, BalanceQuery::AcctBalance,
       "1001 120 30 0 30 0 150\n1001010100000 120 30 0 30 0 150\n"
       "2001 120 0 30 0 30 150\n2001010000000 120 0 30 0 30 150\n"
       "5001 0.012 0.003 0 0.003 0 0.015\n50010101 0.004 0.003 0 0.003 0 0.007\n"
       "50010102 0.004 0 0 0 0 0.004\n50010103 0.004 0 0 0 0 0.004\n"},
      // Cut 14: each cash account is an entry of its own.
      {"_N unposted", frame::Edition::N, BalanceQuery::AcctBalanceU,
       "1001 120 30 0 30 0 150\n10010101000001 100 30 0 30 0 130\n"
       "10010101000002 20 0 0 0 0 20\n2001 120 0 30 0 30 150\n"
       "20010100000001 120 0 30 0 30 150\n5001 0.012 0.003 0 0.003 0 0.015\n"
       "50010101 0.004 0.003 0 0.003 0 0.007\n50010102 0.004 0 0 0 0 0.004\n"
       "50010103 0.004 0 0 0 0 0.004\n"},
      {"plain per project", frame::Edition::Plain, BalanceQuery::ProjAcctBalance,
       "11010101/1001 120 30 0 30 0 150\n11010101/1001010100000 120 30 0 30 0 150\n"
       "11010101/2001 120 0 30 0 30 150\n11010101/2001010000000 120 0 30 0 30 150\n"
       "11010101/5001 0.012 0.003 0 0.003 0 0.015\n"
       "11010101/50010101 0.004 0.003 0 0.003 0 0.007\n"
       "11010101/50010102 0.004 0 0 0 0 0.004\n11010101/50010103 0.004 0 0 0 0 0.004\n"},
  };
  for (const Case& c : cases) {
    Request r = BaseRequest();
    r.period1 = "02-2016";
    r.period2 = "13-2016";
    r.p1 = "1";
    r.p2 = "6";
    r.proj1 = "11010101";
    r.proj2 = "11010101";
    const std::vector<Got> got = Run(c.ed, c.q, r);
    EXPECT_EQ(Table(got), c.want) << c.what;
  }
}

// The name of an entry that several values share once cut is the first value's.
TEST_F(LongCodes, SharedCutCodeTakesTheFirstValuesName) {
  Request r = BaseRequest();
  r.period1 = "02-2016";
  r.period2 = "13-2016";
  r.code1 = "1001";
  r.code2 = "1001";
  r.p1 = "2";
  r.p2 = "2";
  SetGlobals(r);
  auto dm = ConnectedDM(trialbal::EditionOf(frame::Edition::Plain), path_);
  dm->OpenBalance(BalanceQuery::AcctBalance);
  data::Query& q = dm->BalanceQueryOf(BalanceQuery::AcctBalance);
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("CodeName").AsString(), "出纳甲");
}

// A level typed as text the database cannot convert is an error, not an empty report.
TEST_F(Fixture, LevelThatIsNoNumberFails) {
  // Run is not used here because the failure has to come from opening the query. Connecting and
  // setting the globals stay outside the assertion, so an exception from either fails the test
  // instead of passing for the expected one.
  Request r = BaseRequest();
  r.p1 = "x";
  const trialbal::Edition& e = trialbal::EditionOf(frame::Edition::N);
  auto dm = ConnectedDM(e, path_);
  SetGlobals(r);
  EXPECT_ANY_THROW(dm->OpenBalance(BalanceQuery::AcctBalance));
}

}  // namespace
}  // namespace trialbal_test
