// Invariants of the generated small ledger, and the generator's command line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ledger/facts.h"
#include "ledger_schema.h"

namespace {

// Wraps one SQLite connection and hands query results to the tests as text rows, a single number
// or a success flag. Failures to open or to prepare a query become test failures, not exceptions,
// so a broken query cannot pass as an empty result. Most invariants here are written as SQL that
// returns the offending rows or counts them, run on the shared read-only ledgers from Small() and
// Demo(); the schema test opens its own writable file. The object owns the connection, so it is
// handed around by reference or pointer.
class Ledger {
 public:
  // Read-only is the default, so that a test cannot change a ledger other tests share; it also
  // means a missing file is an error instead of a new empty database. Passing false creates the
  // file when needed, as the schema test does. A failed open is recorded and construction goes on,
  // so later queries on the object report failures of their own.
  explicit Ledger(const std::string& path, bool read_only = true) {
    int flags = read_only ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path;
    }
  }
  // Closing works because Rows finalizes each statement it prepared; sqlite3_close refuses a
  // connection that still has open statements. Closing a null handle does nothing.
  ~Ledger() { sqlite3_close(db_); }

  // All rows of a query, each column as text ("" for NULL).
  std::vector<std::vector<std::string>> Rows(const std::string& sql) const {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    // On an SQL error the statement stays null, so there is nothing to finalize on this path. The
    // empty result alone would satisfy a test that expects no offending rows; the recorded failure
    // is what makes that test fail.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << "\n" << sql;
      return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // The text belongs to SQLite and is valid only until the next step or the finalize, so it
        // is copied into a std::string at once. Numbers arrive as text too, which is why callers
        // convert with atof or atoi.
        const unsigned char* t = sqlite3_column_text(st, i);
        row.push_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      out.push_back(row);
    }
    sqlite3_finalize(st);
    return out;
  }
  // Reads the first column of the first row. No row, a NULL or text that is no number all give 0,
  // so a SUM over nothing reads as 0. Counts are exact in a double, which lets tests compare them
  // with integers through EXPECT_EQ.
  double Number(const std::string& sql) const {
    auto rows = Rows(sql);
    return rows.empty() || rows[0].empty() ? 0 : std::atof(rows[0][0].c_str());
  }
  // Unlike Rows, this records no test failure: the schema test runs inserts that must be refused
  // and needs the plain answer. A violated constraint and a syntax error both give false.
  bool Exec(const std::string& sql) const {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  // Starts null and is filled in by sqlite3_open_v2 in the constructor.
  sqlite3* db_ = nullptr;
};

// The small ledger of the build, or another one named by NRV_SMALL_LEDGER (to check
// the invariants on other seeds).
const Ledger& Small() {
  // An empty variable counts as unset, so NRV_SMALL_LEDGER= still selects the ledger of the build.
  const char* env = std::getenv("NRV_SMALL_LEDGER");
  // The static is built on the first call and shared by all tests of the process. The path is
  // therefore fixed at that moment; changing the environment variable later has no effect.
  static Ledger ledger(env && *env ? env : NRV_SMALL_LEDGER);
  return ledger;
}

// The demo ledger of the build (or NRV_DEMO_LEDGER).
const Ledger& Demo() {
  // Works like Small(), with its own variable and its own connection, so both ledgers can be open
  // at once and one test can loop over the two.
  const char* env = std::getenv("NRV_DEMO_LEDGER");
  static Ledger ledger(env && *env ? env : NRV_DEMO_LEDGER);
  return ledger;
}

// Makes an SQL text literal, so 101 becomes '101'. Nothing inside the text is escaped, so the
// argument must hold no single quote; the callers pass account, unit and project codes and LIKE
// patterns built from them.
std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Period key year*100+month, for ordering period names 'MM-YYYY'.
const char* kPeriods =
    "P AS (SELECT PERIOD_NAME, PERIOD_YEAR * 100 + PERIOD_NUM K, PERIOD_YEAR Y FROM GL_PERIODS)";

// ---- Balances ----------------------------------------------------------------------------

TEST(LedgerBalances, DebitsEqualCreditsInEveryPeriod) {
  // COALESCE matters because a sum over nothing but NULLs is NULL: the difference would be NULL
  // too, and HAVING would drop the very group that is out of balance. D is rounded to cents, so
  // the smallest real difference, 0.01, still exceeds 0.001. Posted and unposted lines both count;
  // budget journals are left out by ACTUAL_FLAG.
  auto rows = Small().Rows(
      "SELECT L.SET_OF_BOOKS_ID, L.PERIOD_NAME,"
      " ROUND(SUM(COALESCE(L.ACCOUNTED_DR, 0)) - SUM(COALESCE(L.ACCOUNTED_CR, 0)), 2) D"
      " FROM GL_JE_LINES L JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID"
      " WHERE H.ACTUAL_FLAG = 'A' GROUP BY 1, 2 HAVING ABS(D) > 0.001");
  // Each offending group gets its own message, and an empty result passes.
  for (auto& r : rows) ADD_FAILURE() << "books " << r[0] << " period " << r[1] << " off by " << r[2];
  // Guards against an empty pass: without lines the query above would find nothing to complain
  // about. At least 51 different periods must have lines.
  EXPECT_GT(Small().Number("SELECT COUNT(DISTINCT PERIOD_NAME) FROM GL_JE_LINES"), 50);
}

TEST(LedgerBalances, EveryJournalBalances) {
  auto rows = Small().Rows(
      "SELECT H.NAME FROM GL_JE_LINES L JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID"
      " WHERE H.ACTUAL_FLAG = 'A' GROUP BY H.JE_HEADER_ID, H.NAME"
      " HAVING ABS(SUM(COALESCE(L.ACCOUNTED_DR, 0)) - SUM(COALESCE(L.ACCOUNTED_CR, 0))) > 0.001");
  for (auto& r : rows) ADD_FAILURE() << "unbalanced journal " << r[0];
}

// The begin balance of every detail combination is the sum of the posted actual lines
// before its period: of all years for balance-sheet accounts, of its own year for revenue
// and expense (closed at year end). The surplus accounts that take the closing are
// checked as a whole below.
TEST(LedgerBalances, BeginBalancesFollowFromPostedLines) {
  // LN nets the posted lines by books, combination and period; B holds the stored begin balances;
  // X adds up the LN rows with a smaller period key. Say a combination nets 100 in 12-2014 and 20
  // in 01-2015: at 02-2015 (key 201502) an asset must begin with 120, an expense with 20, because
  // LN.Y = B.Y drops the earlier year. COALESCE turns no earlier lines into 0, since a NULL X
  // would hide a wrong balance. SQLite lets WHERE use the alias X.
  std::string sql = std::string("WITH ") + kPeriods +
                    ", LN AS (SELECT L.SET_OF_BOOKS_ID S, L.CODE_COMBINATION_ID C, P.K, P.Y,"
                    " SUM(COALESCE(L.ACCOUNTED_DR, 0) - COALESCE(L.ACCOUNTED_CR, 0)) NET"
                    " FROM GL_JE_LINES L JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID"
                    " JOIN P ON P.PERIOD_NAME = L.PERIOD_NAME"
                    " WHERE L.STATUS = 'P' AND H.ACTUAL_FLAG = 'A' GROUP BY 1, 2, 3, 4),"
                    " B AS (SELECT B.SET_OF_BOOKS_ID S, B.CODE_COMBINATION_ID C, P.K, P.Y,"
                    " B.BEGIN_BALANCE_DR - B.BEGIN_BALANCE_CR BB, C.ACCOUNT_TYPE T, C.SEGMENT3 A"
                    " FROM GL_BALANCES B JOIN P ON P.PERIOD_NAME = B.PERIOD_NAME"
                    " JOIN GL_CODE_COMBINATIONS C ON C.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID"
                    " WHERE B.ACTUAL_FLAG = 'A' AND B.CURRENCY_CODE = 'CNY' AND C.SUMMARY_FLAG = 'N')"
                    " SELECT B.S, B.A, B.K, B.BB, (SELECT COALESCE(SUM(NET), 0) FROM LN"
                    "  WHERE LN.S = B.S AND LN.C = B.C AND LN.K < B.K"
                    "  AND (B.T IN ('A', 'L', 'O') OR LN.Y = B.Y)) X"
                    " FROM B WHERE B.A NOT IN (" + Quote(ledger::kOldSurplus) + ", " +
                    Quote(ledger::kNewSurplus) + ", " + Quote(ledger::kJJSurplus) + ", " +
                    Quote(ledger::kFundsCarriedDetail) + ") AND ABS(B.BB - X) > 0.001";
  auto rows = Small().Rows(sql);
  // At most ten messages are printed, since one wrong amount carries forward into later periods
  // and could flood the output. The count after the loop covers the opposite gap: the query above
  // starts from GL_BALANCES, so a combination with posted lines but no balance row would not show
  // up in it.
  for (size_t i = 0; i < rows.size() && i < 10; ++i)
    ADD_FAILURE() << "books " << rows[i][0] << " account " << rows[i][1] << " period "
                  << rows[i][2] << ": begin " << rows[i][3] << ", lines " << rows[i][4];
  // Every combination that has posted lines has balance rows.
  EXPECT_EQ(0, Small().Number(
                   "SELECT COUNT(*) FROM (SELECT DISTINCT L.SET_OF_BOOKS_ID, L.CODE_COMBINATION_ID"
                   " FROM GL_JE_LINES L JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID"
                   " WHERE L.STATUS = 'P' AND H.ACTUAL_FLAG = 'A') X WHERE NOT EXISTS"
                   " (SELECT 1 FROM GL_BALANCES B WHERE B.SET_OF_BOOKS_ID = X.SET_OF_BOOKS_ID"
                   " AND B.CODE_COMBINATION_ID = X.CODE_COMBINATION_ID AND B.ACTUAL_FLAG = 'A')"));
}

// The surplus accounts left out of the previous test are included here, so a wrong closing entry
// shows as a set of books that does not sum to zero. Summary combinations must stay out, because
// their balances repeat those of their details and would count them twice. The second check has no
// currency or summary filter: whatever the currency, a revenue or expense row of period 01 must
// begin at zero.
TEST(LedgerBalances, BeginBalancesOfEachBooksSumToZero) {
  auto rows = Small().Rows(
      "SELECT B.SET_OF_BOOKS_ID, B.PERIOD_NAME, ROUND(SUM(B.BEGIN_BALANCE_DR - B.BEGIN_BALANCE_CR), 2)"
      " FROM GL_BALANCES B JOIN GL_CODE_COMBINATIONS C ON C.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID"
      " WHERE B.ACTUAL_FLAG = 'A' AND B.CURRENCY_CODE = 'CNY' AND C.SUMMARY_FLAG = 'N'"
      " GROUP BY 1, 2 HAVING ABS(SUM(B.BEGIN_BALANCE_DR - B.BEGIN_BALANCE_CR)) > 0.001");
  for (auto& r : rows) ADD_FAILURE() << "books " << r[0] << " period " << r[1] << ": " << r[2];
  // Revenue and expense start every year at zero.
  EXPECT_EQ(0, Small().Number(
                   "SELECT COUNT(*) FROM GL_BALANCES B JOIN GL_CODE_COMBINATIONS C"
                   " ON C.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID"
                   " WHERE B.ACTUAL_FLAG = 'A' AND C.ACCOUNT_TYPE IN ('R', 'E')"
                   " AND B.PERIOD_NAME LIKE '01-%' AND ABS(B.BEGIN_BALANCE_DR - B.BEGIN_BALANCE_CR) > 0.001"));
}

// Recomputes the debit side of each period's activity from the lines and compares it with the
// stored net. The subquery takes posted lines of actual journals, so an unposted or budget amount
// that slipped into the balance shows as a difference. COALESCE makes a combination without such
// lines expect 0 rather than NULL, which the comparison would skip.
TEST(LedgerBalances, PeriodNetIsThePostedActivityOnly) {
  auto rows = Small().Rows(
      "SELECT B.SET_OF_BOOKS_ID, B.CODE_COMBINATION_ID, B.PERIOD_NAME FROM GL_BALANCES B"
      " JOIN GL_CODE_COMBINATIONS C ON C.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID"
      " WHERE B.ACTUAL_FLAG = 'A' AND B.CURRENCY_CODE = 'CNY' AND C.SUMMARY_FLAG = 'N'"
      " AND ABS(B.PERIOD_NET_DR - COALESCE((SELECT SUM(L.ACCOUNTED_DR) FROM GL_JE_LINES L"
      "  JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID"
      "  WHERE L.SET_OF_BOOKS_ID = B.SET_OF_BOOKS_ID AND L.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID"
      "  AND L.PERIOD_NAME = B.PERIOD_NAME AND L.STATUS = 'P' AND H.ACTUAL_FLAG = 'A'), 0)) > 0.001");
  // The streamed message is evaluated only when the expectation fails, so rows[0] is not touched
  // while the result is empty.
  EXPECT_TRUE(rows.empty()) << rows.size() << " rows, first combination " << rows[0][1];
}

// A detail belongs to a summary combination when it has the same chart, books, period and SEGMENT1
// and its SEGMENT3 begins with the summary's code. A summary on 1001 thus collects the details
// whose codes start with 1001: begin balances of 30 and -10 there must appear as 20. The details
// are limited to actual CNY balances, and so each balance row of a summary combination is measured
// against that sum.
TEST(LedgerBalances, SummaryCombinationsCarryTheSumOfTheirDetails) {
  auto rows = Small().Rows(
      "SELECT S.SEGMENT3, B.PERIOD_NAME, B.BEGIN_BALANCE_DR - B.BEGIN_BALANCE_CR,"
      " (SELECT SUM(D.BEGIN_BALANCE_DR - D.BEGIN_BALANCE_CR) FROM GL_BALANCES D"
      "  JOIN GL_CODE_COMBINATIONS DC ON DC.CODE_COMBINATION_ID = D.CODE_COMBINATION_ID"
      "  WHERE DC.SUMMARY_FLAG = 'N' AND DC.CHART_OF_ACCOUNTS_ID = S.CHART_OF_ACCOUNTS_ID"
      "  AND DC.SEGMENT1 = S.SEGMENT1 AND SUBSTR(DC.SEGMENT3, 1, LENGTH(S.SEGMENT3)) = S.SEGMENT3"
      "  AND D.SET_OF_BOOKS_ID = B.SET_OF_BOOKS_ID AND D.PERIOD_NAME = B.PERIOD_NAME"
      "  AND D.ACTUAL_FLAG = 'A' AND D.CURRENCY_CODE = 'CNY')"
      " FROM GL_BALANCES B JOIN GL_CODE_COMBINATIONS S ON S.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID"
      " WHERE S.SUMMARY_FLAG = 'Y'");
  // Without summary rows the loop below would check nothing and pass.
  ASSERT_FALSE(rows.empty());
  // A summary without matching details has a NULL sum, which Rows gives as an empty text and atof
  // reads as 0; its own balance must then be zero too.
  for (auto& r : rows)
    EXPECT_NEAR(std::atof(r[2].c_str()), std::atof(r[3].c_str()), 0.001) << r[0] << " " << r[1];
}

// ---- Content -------------------------------------------------------------------------------

TEST(LedgerContent, EveryTableTheQueriesReadHasRows) {
  // The list is kept by hand, so a table that a new query reads has to be added here to be
  // covered. Names with and without the _ALL ending are separate entries, and both must give rows.
  const char* tables[] = {
      "FND_ID_FLEX_STRUCTURES", "FND_ID_FLEX_SEGMENTS", "FND_FLEX_VALUE_SETS",
      "FND_FLEX_VALUES_VL", "FND_FLEX_HIERARCHIES", "FND_FLEX_HIERARCHIES_VL",
      "FND_FLEX_VALUE_NORM_HIERARCHY", "FND_PROFILE_OPTIONS", "FND_PROFILE_OPTION_VALUES",
      "FND_RESPONSIBILITY_VL", "FND_USER", "FND_USER_RESP_GROUPS", "FND_LOOKUP_VALUES_VL",
      "GL_SETS_OF_BOOKS", "GL_PERIODS", "GL_PERIOD_STATUSES", "GL_CODE_COMBINATIONS",
      "GL_BALANCES", "GL_JE_SOURCES_TL", "GL_JE_BATCHES", "GL_JE_HEADERS", "GL_JE_LINES",
      "PO_VENDORS", "AP_BATCHES_ALL", "AP_INVOICES_ALL", "AP_INVOICE_DISTRIBUTIONS_ALL",
      "AP_INVOICE_DISTRIBUTIONS", "AP_CHECKS_ALL", "AP_INVOICE_PAYMENTS_ALL",
      "AP_INVOICE_PAYMENTS", "AP_AE_HEADERS_ALL", "AP_AE_LINES_ALL",
      "HR_ALL_ORGANIZATION_UNITS", "HR_OPERATING_UNITS", "PER_ALL_PEOPLE_F",
      "PER_ALL_ASSIGNMENTS_F", "PA_PROJECTS_ALL", "PA_TASKS"};
  // A table missing from the ledger fails twice: Rows reports the SQL error, and Number then gives
  // 0, which is not greater than 0. The name streamed at the end tells which table it was.
  for (const char* t : tables)
    EXPECT_GT(Small().Number(std::string("SELECT COUNT(*) FROM ") + t), 0) << t;
}

// The test has to be made in SQL, because Rows returns both NULL and empty text as an empty
// string. It walks the schema itself, so new tables and columns are covered without a change here.
TEST(LedgerContent, NoEmptyTextIsStored) {
  // The pattern leaves out SQLite's internal tables, whose names begin with sqlite. Views are not
  // listed either, since their type differs.
  auto tables = Small().Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
  // Protects the loops below from passing over an empty or half-built schema.
  ASSERT_GT(tables.size(), 30u);
  for (auto& t : tables) {
    for (auto& col : Small().Rows("SELECT name, type FROM pragma_table_info('" + t[0] + "')")) {
      // The declared type is compared as written, so just the columns declared exactly TEXT are
      // examined.
      if (col[1] != "TEXT") continue;
      // A NULL is not counted, because NULL = '' is not true in SQL. Absent text must be NULL, and
      // it passes.
      EXPECT_EQ(0, Small().Number("SELECT COUNT(*) FROM " + t[0] + " WHERE " + col[0] + " = ''"))
          << t[0] << "." << col[0];
    }
  }
}

// The sets of books a responsibility sees, as the set-of-books query finds them: the
// profile value at the responsibility level for the unit of the operating unit.
std::vector<std::vector<std::string>> BookSetsFor(int resp, int org, bool any_level = false) {
  // Dropping the level condition imitates a query that forgets it; the last check of
  // ResponsibilitiesSeeTheirSetsOfBooks uses this to show that the forgotten filter would change
  // the answer.
  std::string level = any_level ? "" : " AND POV.LEVEL_ID = 10003";
  // The columns are the books id, the unit value set's name, the unit code, the account value set
  // and the project value set. Inner joins do the refusing: books drop out unless the
  // organization's ATTRIBUTE1 is a value of their chart's _INS set. The project segment is a LEFT
  // JOIN, so books whose chart lacks it would still be listed, with an empty last column. The CAST
  // is needed because profile values are compared with numeric ids, and the final ORDER BY lets
  // callers compare by position.
  return Small().Rows(
      "SELECT SOB.SET_OF_BOOKS_ID, VS.FLEX_VALUE_SET_NAME, FV.FLEX_VALUE, SEG.FLEX_VALUE_SET_ID,"
      " PSEG.FLEX_VALUE_SET_ID FROM GL_SETS_OF_BOOKS SOB"
      " JOIN FND_ID_FLEX_STRUCTURES ST ON ST.ID_FLEX_NUM = SOB.CHART_OF_ACCOUNTS_ID"
      " JOIN FND_FLEX_VALUE_SETS VS ON VS.FLEX_VALUE_SET_NAME = ST.ID_FLEX_STRUCTURE_CODE || '_INS'"
      " JOIN FND_FLEX_VALUES_VL FV ON FV.FLEX_VALUE_SET_ID = VS.FLEX_VALUE_SET_ID"
      " JOIN HR_ALL_ORGANIZATION_UNITS ORG ON ORG.ATTRIBUTE1 = FV.FLEX_VALUE"
      " JOIN FND_ID_FLEX_SEGMENTS SEG ON SEG.ID_FLEX_NUM = ST.ID_FLEX_NUM"
      "  AND SEG.APPLICATION_COLUMN_NAME = 'SEGMENT3'"
      " LEFT JOIN FND_ID_FLEX_SEGMENTS PSEG ON PSEG.ID_FLEX_NUM = ST.ID_FLEX_NUM"
      "  AND PSEG.APPLICATION_COLUMN_NAME = CASE WHEN VS.FLEX_VALUE_SET_NAME LIKE '%JJCOA%'"
      "  THEN 'SEGMENT2' ELSE 'SEGMENT5' END"
      " WHERE ORG.ORGANIZATION_ID = " + std::to_string(org) +
      " AND SOB.SET_OF_BOOKS_ID IN (SELECT CAST(POV.PROFILE_OPTION_VALUE AS INTEGER)"
      "  FROM FND_PROFILE_OPTIONS PO JOIN FND_PROFILE_OPTION_VALUES POV"
      "  ON POV.PROFILE_OPTION_ID = PO.PROFILE_OPTION_ID AND POV.APPLICATION_ID = PO.APPLICATION_ID"
      "  JOIN FND_RESPONSIBILITY_VL R ON R.RESPONSIBILITY_ID = POV.LEVEL_VALUE"
      "  WHERE PO.PROFILE_OPTION_NAME = 'GL_SET_OF_BKS_ID'" + level +
      "  AND R.RESPONSIBILITY_ID = " + std::to_string(resp) + ")"
      " ORDER BY SOB.SET_OF_BOOKS_ID");
}

// Runs the query for pairs of responsibility and operating unit and compares every returned
// column. The cases that must return nothing matter as much as the others: each is a different way
// in which the joins or the level filter have to refuse access.
TEST(LedgerContent, ResponsibilitiesSeeTheirSetsOfBooks) {
  using namespace ledger;
  struct Case {
    const char* what;
    int resp, org;
    // Must be in ascending order, because the query sorts by SET_OF_BOOKS_ID and the rows are
    // compared by index. An empty list means that no books may be seen, and the fields after it
    // are then not used.
    std::vector<int> sobs;
    std::string coa_name, unit;
    int coa_id, proj_id;
  };
  // The first three cases expect rows and the last three none. The first two differ in the
  // operating unit alone: the same books come back, but the unit code has to follow the
  // organization.
  const Case cases[] = {
      {"ordinary books", kRespMain, kOrgMain, {kSobMain, kSobSecond}, std::string(kCoaNameMain),
       std::string(kUnitMain), kVsAccount, kVsProject},
      {"another unit on the same chart", kRespMain, kOrgSecond, {kSobMain, kSobSecond},
       std::string(kCoaNameMain), std::string(kUnitSecond), kVsAccount, kVsProject},
      {"JJCOA books", kRespJJ, kOrgJJ, {kSobJJ}, std::string(kCoaNameJJ), std::string(kUnitJJ),
       kVsAccountJJ, kVsProjectJJ},
      {"no responsibility-level value", kRespNone, kOrgMain, {}, "", "", 0, 0},
      {"books of another chart", kRespOtherChart, kOrgMain, {}, "", "", 0, 0},
      {"operating unit without a unit code", kRespMain, kOrgNoUnit, {}, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    auto rows = BookSetsFor(c.resp, c.org);
    // Must stop the test on a mismatch, because the loop below indexes c.sobs and rows with the
    // same i.
    ASSERT_EQ(c.sobs.size(), rows.size()) << c.what;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(std::to_string(c.sobs[i]), rows[i][0]) << c.what;
      EXPECT_EQ(c.coa_name, rows[i][1]) << c.what;
      EXPECT_EQ(c.unit, rows[i][2]) << c.what;
      EXPECT_EQ(std::to_string(c.coa_id), rows[i][3]) << c.what;
      EXPECT_EQ(std::to_string(c.proj_id), rows[i][4]) << c.what;
    }
  }
  // The user-level value names a set of books under the id of kRespNone: a query that
  // forgets the level would grant it.
  EXPECT_EQ(1u, BookSetsFor(kRespNone, kOrgMain, true).size());
  // The "JJCOA" chart has no SEGMENT5: with the ordinary project segment it has no project set.
  EXPECT_EQ(0, Small().Number("SELECT COUNT(*) FROM FND_ID_FLEX_SEGMENTS WHERE ID_FLEX_NUM = " +
                              std::to_string(kChartJJ) + " AND APPLICATION_COLUMN_NAME = 'SEGMENT5'"));
}

// Expects one row at level 10001 for each option, joined on both the option id and the application
// id. The option names differ in letter case and are queried as spelled here.
TEST(LedgerContent, SiteProfileValues) {
  const std::pair<const char*, std::string_view> cases[] = {{"GL_MONITOR", ledger::kProfileMonitor},
                                                            {"gl_chuna", ledger::kProfileChuna},
                                                            {"GLJJ_CHUNA", ledger::kProfileChunaJJ}};
  for (auto& [name, value] : cases) {
    auto rows = Small().Rows(
        std::string("SELECT V.PROFILE_OPTION_VALUE FROM FND_PROFILE_OPTIONS O JOIN FND_PROFILE_OPTION_VALUES V"
                    " ON V.PROFILE_OPTION_ID = O.PROFILE_OPTION_ID AND V.APPLICATION_ID = O.APPLICATION_ID"
                    " WHERE V.LEVEL_ID = 10001 AND O.PROFILE_OPTION_NAME = '") + name + "'");
    // Catches a missing value as well as a duplicate one, and has to come before rows[0] is read.
    ASSERT_EQ(1u, rows.size()) << name;
    EXPECT_EQ(std::string(value), rows[0][0]) << name;
  }
}

// ---- Charts ----------------------------------------------------------------------------------

TEST(LedgerCharts, CodesHaveTheStructureOfTheirChart) {
  using namespace ledger;
  // The old and the new chart share this one value set, so the checks tell them apart by
  // START_DATE_ACTIVE. The first one uses IS NOT rather than <>, because a value without a start
  // date holds NULL, and NULL <> '2015-01-01 00:00:00' would quietly drop it. A five-character
  // code such as 10101 passes there, while one of 6 or 15 characters is counted.
  std::string vs = std::to_string(kVsAccount);
  // Old chart (no start date, first character not 9): odd lengths 3 to 13.
  EXPECT_EQ(0, Small().Number("SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + vs +
                              " AND START_DATE_ACTIVE IS NOT '2015-01-01 00:00:00'"
                              " AND (LENGTH(FLEX_VALUE) % 2 = 0 OR LENGTH(FLEX_VALUE) > 13)"));
  // New chart: even lengths 4 to 14, but for the one odd-length value and the values
  // longer than the cut.
  const std::string longer = Quote(kCashLong1) + "," + Quote(kCashLong2) + "," + Quote(kExpenseLong);
  // Fetches the exceptions instead of counting them, so that the single expected one can be
  // compared by its code. The three long values are named in the query, because their length of 16
  // would otherwise put them in the result.
  auto odd_new = Small().Rows("SELECT FLEX_VALUE FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + vs +
                              " AND START_DATE_ACTIVE = '2015-01-01 00:00:00'"
                              " AND (LENGTH(FLEX_VALUE) % 2 = 1 OR LENGTH(FLEX_VALUE) > 14)"
                              " AND FLEX_VALUE NOT IN (" + longer + ")");
  ASSERT_EQ(1u, odd_new.size());
  EXPECT_EQ(std::string(kCodeOddNew), odd_new[0][0]);
  // Confirms that the values exempted above exist and really have 16 characters, two more than the
  // limit of 14. Otherwise the NOT IN lists could name codes that no longer need an exemption.
  EXPECT_EQ(3, Small().Number("SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + vs +
                              " AND LENGTH(FLEX_VALUE) = 16 AND FLEX_VALUE IN (" + longer + ")"));
  // Details have the full length but for the project funds, the odd new code and the
  // values longer than the cut.
  EXPECT_EQ(0, Small().Number("SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + vs +
                              " AND SUMMARY_FLAG = 'N' AND FLEX_VALUE NOT LIKE '9%' AND FLEX_VALUE NOT IN (" +
                              Quote(kCodeOddNew) + "," + longer + ") AND LENGTH(FLEX_VALUE) NOT IN (13, 14)"));
  // The condition is appended after an AND on the value set, so it must be a complete SQL
  // expression.
  struct Count {
    const char* what;
    std::string where;
  };
  // The checks above count violations and would pass on a chart without any codes. These
  // conditions make sure that each kind of code they speak of is present.
  const Count present[] = {
      {"old level-1 codes of 3", "LENGTH(FLEX_VALUE) = 3 AND FLEX_VALUE NOT LIKE '9%'"},
      {"old details of 13", "LENGTH(FLEX_VALUE) = 13 AND SUMMARY_FLAG = 'N'"},
      {"new level-1 codes of 4", "LENGTH(FLEX_VALUE) = 4"},
      {"new details of 14", "LENGTH(FLEX_VALUE) = 14 AND SUMMARY_FLAG = 'N'"},
      {"codes beginning with 9", "FLEX_VALUE LIKE '9%'"},
  };
  for (const Count& c : present)
    EXPECT_GT(Small().Number("SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + vs +
                             " AND " + c.where), 0) << c.what;
  // JJCOA chart: level-1 codes of 3, odd lengths up to 13.
  EXPECT_GT(Small().Number("SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " +
                           std::to_string(kVsAccountJJ) + " AND LENGTH(FLEX_VALUE) = 3"), 0);
  // The same rule as for the old chart, without a date condition, as every value of this set is
  // meant. The parent check after it looks one level down: it counts details for which a value two
  // characters longer begins with their code. It compares start dates with IS so that two missing
  // dates match, which keeps the old and the new codes of the shared set from being taken for each
  // other's children.
  EXPECT_EQ(0, Small().Number("SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " +
                              std::to_string(kVsAccountJJ) +
                              " AND (LENGTH(FLEX_VALUE) % 2 = 0 OR LENGTH(FLEX_VALUE) > 13)"));
  // A value is a parent exactly when a longer value of its chart begins with it, but for
  // the detail that is the leading part of a value longer than the cut.
  EXPECT_EQ(0, Small().Number(
                   "SELECT COUNT(*) FROM FND_FLEX_VALUES P WHERE P.FLEX_VALUE_SET_ID IN (" + vs + ", " +
                   std::to_string(kVsAccountJJ) + ") AND P.SUMMARY_FLAG = 'N' AND P.FLEX_VALUE <> " +
                   Quote(kExpenseLongPrefix) + " AND EXISTS (SELECT 1"
                   " FROM FND_FLEX_VALUES C WHERE C.FLEX_VALUE_SET_ID = P.FLEX_VALUE_SET_ID"
                   " AND LENGTH(C.FLEX_VALUE) = LENGTH(P.FLEX_VALUE) + 2"
                   " AND SUBSTR(C.FLEX_VALUE, 1, LENGTH(P.FLEX_VALUE)) = P.FLEX_VALUE"
                   " AND C.START_DATE_ACTIVE IS P.START_DATE_ACTIVE)"));
}

// Some queries look an account code up in the values without naming the value set: a
// code that lines carry is a value of one value set only.
TEST(LedgerCharts, AccountCodesOfCombinationsAreValuesOfOneSet) {
  // The LEFT JOIN with COUNT(V.FLEX_VALUE) reports both kinds of error: a code in no set counts 0,
  // since COUNT skips NULL, and a code in two sets counts 2. An inner join would lose the first
  // kind. DISTINCT keeps a code used by several combinations from being counted several times.
  auto rows = Small().Rows(
      "SELECT C.SEGMENT3, COUNT(V.FLEX_VALUE) FROM (SELECT DISTINCT SEGMENT3 FROM GL_CODE_COMBINATIONS) C"
      " LEFT JOIN FND_FLEX_VALUES V ON V.FLEX_VALUE = C.SEGMENT3 GROUP BY 1 HAVING COUNT(V.FLEX_VALUE) <> 1");
  for (auto& r : rows) ADD_FAILURE() << r[0] << " is a value of " << r[1] << " value sets";
}

TEST(LedgerCharts, AccountTypesAndLevels) {
  using namespace ledger;
  // Both account value sets have to meet the same rules for attributes and levels.
  for (int vs : {kVsAccount, kVsAccountJJ}) {
    std::string v = std::to_string(vs);
    // The fifth character of the compiled attributes is the account type, which other queries cut
    // out by position. A text of another length would shift or lose it, so the length is checked
    // together with the letter.
    EXPECT_EQ(0, Small().Number("SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + v +
                                " AND (LENGTH(COMPILED_VALUE_ATTRIBUTES) <> 5"
                                " OR SUBSTR(COMPILED_VALUE_ATTRIBUTES, 5, 1) NOT IN ('A','L','O','R','E'))"));
    // Counts the values of each level by joining the numeric level to its hierarchy code within
    // the same value set. A level number without a hierarchy row would drop out of the join and so
    // not be counted.
    auto levels = Small().Rows("SELECT H.HIERARCHY_CODE, COUNT(*) FROM FND_FLEX_VALUES V"
                               " JOIN FND_FLEX_HIERARCHIES H ON H.FLEX_VALUE_SET_ID = V.FLEX_VALUE_SET_ID"
                               " AND H.HIERARCHY_ID = V.STRUCTURED_HIERARCHY_LEVEL WHERE V.FLEX_VALUE_SET_ID = " +
                               v + " GROUP BY 1");
    // Looking up a missing code through operator[] inserts 0, so an absent level fails the
    // EXPECT_GT below with a clear message.
    std::map<std::string, int> by_code;
    for (auto& r : levels) by_code[r[0]] = std::atoi(r[1].c_str());
    // These are the names of the first to the fifth account level; at least one value is needed at
    // each of them.
    for (const char* code : {"一级科目", "二级科目", "三级科目", "四级科目", "五级科目"})
      EXPECT_GT(by_code[code], 0) << vs << " " << code;
  }
  // Types of known codes: character 5 after the trim of characters 4 and 5.
  const std::pair<std::string_view, char> types[] = {
      {kOldCash, 'A'}, {kOldPay, 'L'}, {kOldExpense, 'E'}, {kNewExpense, 'E'},
      {kFundsIncome, 'R'}, {kFundsCarried, 'O'}, {kFundsAdvance, 'L'}};
  // The one-character string built from type makes the letter comparable with the text that SUBSTR
  // returns. The lookup is by value set and code, so each code in the list has to be a value of
  // kVsAccount.
  for (auto& [code, type] : types)
    EXPECT_EQ(std::string(1, type),
              Small().Rows("SELECT SUBSTR(COMPILED_VALUE_ATTRIBUTES, 5, 1) FROM FND_FLEX_VALUES"
                           " WHERE FLEX_VALUE_SET_ID = " + std::to_string(kVsAccount) +
                           " AND FLEX_VALUE = " + Quote(code))[0][0]) << code;
}

// Ties the constants of ledger/facts.h to the generated data. Other tests and their SQL use these
// codes as given; if a constant and the generator drifted apart, a filter on it would match
// nothing, and the cause would be hard to see there.
TEST(LedgerCharts, KnownCodesExist) {
  using namespace ledger;
  // summary and enabled hold the flags as stored, Y or N. Summary Y marks a parent value, N a
  // detail that can carry lines.
  struct Known {
    int vs;
    std::string_view code;
    const char* summary;
    const char* enabled;
  };
  // The value set belongs to the key, since a code is looked up within its set. Account, project
  // and unit values are mixed in one list because all of them live in the same table.
  const Known known[] = {
      {kVsAccount, kOldCash, "Y", "Y"},       {kVsAccount, kOldCashDaily, "Y", "Y"},
      {kVsAccount, kOldBank, "Y", "Y"},       {kVsAccount, kOldBank2, "Y", "Y"},
      {kVsAccount, kOldRecv, "Y", "Y"},       {kVsAccount, kOldPay, "Y", "Y"},
      {kVsAccount, kOldDetail13, "N", "Y"},   {kVsAccount, kNewCash, "Y", "Y"},
      {kVsAccount, kNewCashDaily, "Y", "Y"},  {kVsAccount, kNewBank, "Y", "Y"},
      {kVsAccount, kNewBank2, "Y", "Y"},      {kVsAccount, kNewRecv, "Y", "Y"},
      {kVsAccount, kNewPay, "Y", "Y"},        {kVsAccount, kNewDetail14, "N", "Y"},
      {kVsAccount, kFundsRoot, "Y", "Y"},     {kVsAccount, kFundsSpend, "Y", "Y"},
      {kVsAccount, kFundsLoan, "Y", "Y"},     {kVsAccount, kFundsAdvance, "Y", "Y"},
      {kVsAccount, kFundsIncome, "Y", "Y"},   {kVsAccount, kFundsCarried, "Y", "Y"},
      {kVsAccount, kCodeFrom2007, "N", "Y"},  {kVsAccount, kCodeFrom9999, "N", "Y"},
      {kVsAccount, kOldCashAccount, "N", "Y"}, {kVsAccount, kNewCashAccount, "N", "Y"},
      {kVsAccount, kOldSurplus, "N", "Y"},    {kVsAccount, kNewSurplus, "N", "Y"},
      {kVsAccountJJ, kJJSurplus, "N", "Y"},   {kVsAccount, kFundsCarriedDetail, "N", "Y"},
      {kVsAccount, kCodeTo2006, "N", "Y"},    {kVsAccount, kCodeDisabled, "N", "N"},
      {kVsAccount, kCodeDisabledNew, "N", "N"}, {kVsAccount, kCodeOddNew, "N", "Y"},
      {kVsAccount, kCodeUsdNew, "N", "Y"},    {kVsAccount, kCodeUsdOld, "N", "Y"},
      {kVsAccountJJ, kJJCash, "Y", "Y"},      {kVsAccountJJ, kJJBank, "Y", "Y"},
      {kVsAccountJJ, kJJBank2, "Y", "Y"},     {kVsAccountJJ, kJJRecv, "Y", "Y"},
      {kVsAccountJJ, kJJPay, "Y", "Y"},       {kVsProject, kProjGroup, "Y", "Y"},
      {kVsProject, kProjDetail, "N", "Y"},    {kVsProject, kProjParent, "Y", "Y"},
      {kVsProject, kProjSub, "N", "Y"},       {kVsProject, kNoProject, "N", "Y"},
      {kVsProjectJJ, kProjJJ, "N", "Y"},      {kVsUnitMain, kUnitMain, "N", "Y"},
      {kVsUnitMain, kUnitSecond, "N", "Y"},   {kVsUnitJJ, kUnitJJ, "N", "Y"},
  };
  for (const Known& k : known) {
    auto rows = Small().Rows("SELECT SUMMARY_FLAG, ENABLED_FLAG FROM FND_FLEX_VALUES_VL WHERE FLEX_VALUE_SET_ID = " +
                             std::to_string(k.vs) + " AND FLEX_VALUE = " + Quote(k.code));
    // More than one row would mean a duplicate code within a value set. The check stops the test
    // before rows[0] is read.
    ASSERT_EQ(1u, rows.size()) << k.code;
    EXPECT_EQ(k.summary, rows[0][0]) << k.code;
    EXPECT_EQ(k.enabled, rows[0][1]) << k.code;
  }
  // Every fiscal year of the small ledger has the periods 01 to 13.
  for (int y : kYearsSmall)
    EXPECT_EQ(13, Small().Number("SELECT COUNT(*) FROM GL_PERIODS WHERE PERIOD_YEAR = " + std::to_string(y)));
  // Together with the count by year above, the total rules out periods of years not in
  // kYearsSmall. With ten years, for example, it would have to be 130. The cast matches the double
  // that Number returns.
  EXPECT_EQ(static_cast<double>(kYearsSmall.size() * 13), Small().Number("SELECT COUNT(*) FROM GL_PERIODS"));
}

// ---- Rows of every class a query filter exists to exclude -------------------------------------

TEST(LedgerContent, EveryExcludedClassHasRows) {
  using namespace ledger;
  // The account value set's id as text, for pasting into the SQL below.
  std::string acct = std::to_string(kVsAccount);
  // what names the class in the failure message; sql must be a whole statement whose first column
  // is a count.
  struct Case {
    const char* what;
    std::string sql;  // a count that must be positive
  };
  // Ends with an open WHERE, so an entry adds its own condition. L is the journal line and C its
  // combination in those conditions.
  const std::string lines_on =
      "SELECT COUNT(*) FROM GL_JE_LINES L JOIN GL_CODE_COMBINATIONS C"
      " ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID WHERE ";
  // A filter is only tested when there are rows it has to remove; with no budget balances, say, a
  // query that forgot ACTUAL_FLAG would still give the right figures. Each entry therefore counts
  // rows of one such class. Removing a class from the generator must fail here rather than weaken
  // the tests of the queries unnoticed.
  const Case cases[] = {
      {"non-CNY balances", "SELECT COUNT(*) FROM GL_BALANCES WHERE CURRENCY_CODE <> 'CNY'"},
      {"budget balances", "SELECT COUNT(*) FROM GL_BALANCES WHERE ACTUAL_FLAG = 'B'"},
      {"encumbrance balances", "SELECT COUNT(*) FROM GL_BALANCES WHERE ACTUAL_FLAG = 'E'"},
      {"budget journal lines",
       "SELECT COUNT(*) FROM GL_JE_LINES L JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID"
       " WHERE H.ACTUAL_FLAG <> 'A'"},
      {"summary combinations with balances",
       "SELECT COUNT(*) FROM GL_BALANCES B JOIN GL_CODE_COMBINATIONS C"
       " ON C.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID WHERE C.SUMMARY_FLAG = 'Y'"},
      {"another unit in the same books",
       lines_on + "L.SET_OF_BOOKS_ID = " + std::to_string(kSobMain) + " AND C.SEGMENT1 = " + Quote(kUnitSecond)},
      {"other books on the same chart",
       lines_on + "L.SET_OF_BOOKS_ID = " + std::to_string(kSobSecond) + " AND C.SEGMENT1 = " + Quote(kUnitMain)},
      {"odd-length new code with lines", lines_on + "C.SEGMENT3 = " + Quote(kCodeOddNew)},
      {"value starting 2007-01-01 with lines", lines_on + "C.SEGMENT3 = " + Quote(kCodeFrom2007)},
      {"value ending 2006-12-31 with lines", lines_on + "C.SEGMENT3 = " + Quote(kCodeTo2006)},
      {"value starting 9999-01-01",
       "SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE START_DATE_ACTIVE = '9999-01-01 00:00:00'"},
      {"disabled values with lines",
       lines_on + "C.SEGMENT3 IN (SELECT FLEX_VALUE FROM FND_FLEX_VALUES WHERE ENABLED_FLAG = 'N'"
                  " AND FLEX_VALUE_SET_ID = " + acct + ")"},
      {"period-13 lines", "SELECT COUNT(*) FROM GL_JE_LINES WHERE PERIOD_NAME LIKE '13-%'"},
      {"unposted lines", "SELECT COUNT(*) FROM GL_JE_LINES WHERE STATUS = 'U'"},
      {"lines in US dollars",
       "SELECT COUNT(*) FROM GL_JE_LINES L JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID"
       " WHERE H.CURRENCY_CODE = 'USD'"},
      {"empty 2006 names", "SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + acct +
                               " AND ATTRIBUTE5 IS NULL"},
      {"empty later names", "SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + acct +
                                " AND ATTRIBUTE6 IS NULL AND START_DATE_ACTIVE IS NULL"},
      {"2006 names that differ", "SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE ATTRIBUTE5 <> ATTRIBUTE6"},
      {"new chart lines with 9 codes", lines_on + "C.SEGMENT3 LIKE '9%' AND L.PERIOD_NAME LIKE '%-2016'"},
      {"user-level set of books", "SELECT COUNT(*) FROM FND_PROFILE_OPTION_VALUES WHERE LEVEL_ID = 10004"},
      {"site-level set of books",
       "SELECT COUNT(*) FROM FND_PROFILE_OPTION_VALUES WHERE LEVEL_ID = 10001 AND PROFILE_OPTION_ID = 1001"},
      {"journal lines of the general ledger only",
       lines_on + "L.GL_SL_LINK_ID IS NULL AND C.SEGMENT3 LIKE " + Quote(std::string(kNewRecv) + "%")},
      {"journal lines from payables", lines_on + "L.GL_SL_LINK_ID IS NOT NULL"},
      {"carry-forward journals", "SELECT COUNT(*) FROM GL_JE_HEADERS WHERE JE_SOURCE = 'Carry Forward'"},
      {"payroll journals", "SELECT COUNT(*) FROM GL_JE_HEADERS WHERE JE_SOURCE = 'Payroll'"},
      {"vouchers of several headers",
       "SELECT COUNT(*) FROM (SELECT SET_OF_BOOKS_ID, SUBSTR(NAME, 1, 11) FROM GL_JE_HEADERS"
       " GROUP BY 1, 2, JE_BATCH_ID HAVING COUNT(*) > 1)"},
      {"lines with a typed preparer", "SELECT COUNT(*) FROM GL_JE_LINES WHERE ATTRIBUTE4 IS NOT NULL"},
      {"lines without a handler", "SELECT COUNT(*) FROM GL_JE_LINES WHERE ATTRIBUTE1 IS NULL"},
      {"lines with a cheque number", "SELECT COUNT(*) FROM GL_JE_LINES WHERE ATTRIBUTE2 LIKE 'ZP%'"},
      {"JJCOA lines with projects in SEGMENT2",
       lines_on + "C.CHART_OF_ACCOUNTS_ID = " + std::to_string(kChartJJ) + " AND C.SEGMENT2 <> '0'"},
      {"paid prepayments",
       "SELECT COUNT(*) FROM AP_INVOICES_ALL WHERE INVOICE_TYPE_LOOKUP_CODE = 'PREPAYMENT'"
       " AND PAYMENT_STATUS_FLAG = 'Y' AND INVOICE_AMOUNT <> 0"},
      {"applied prepayments",
       "SELECT COUNT(*) FROM AP_INVOICE_DISTRIBUTIONS_ALL WHERE PREPAY_DISTRIBUTION_ID IS NOT NULL"},
      {"reversed distributions", "SELECT COUNT(*) FROM AP_INVOICE_DISTRIBUTIONS_ALL WHERE REVERSAL_FLAG = 'Y'"},
      {"unposted distributions with accounting",
       "SELECT COUNT(*) FROM AP_INVOICE_DISTRIBUTIONS_ALL D JOIN AP_AE_LINES_ALL L"
       " ON L.SOURCE_TABLE = 'AP_INVOICE_DISTRIBUTIONS' AND L.SOURCE_ID = D.INVOICE_DISTRIBUTION_ID"
       " WHERE D.POSTED_FLAG = 'N'"},
      {"accounting lines with an error", "SELECT COUNT(*) FROM AP_AE_LINES_ALL WHERE ACCOUNTING_ERROR_CODE IS NOT NULL"},
      {"payment accounting lines",
       "SELECT COUNT(*) FROM AP_AE_LINES_ALL WHERE SOURCE_TABLE = 'AP_INVOICE_PAYMENTS'"},
      {"unpaid invoices", "SELECT COUNT(*) FROM AP_INVOICES_ALL WHERE PAYMENT_STATUS_FLAG = 'N'"},
      {"suppliers without a type", "SELECT COUNT(*) FROM PO_VENDORS WHERE VENDOR_TYPE_LOOKUP_CODE IS NULL"},
      {"a person with two names", "SELECT COUNT(*) FROM (SELECT PERSON_ID FROM PER_ALL_PEOPLE_F"
                                  " GROUP BY 1 HAVING COUNT(DISTINCT LAST_NAME) > 1)"},
      {"a person with two supervisors", "SELECT COUNT(*) FROM (SELECT PERSON_ID FROM PER_ALL_ASSIGNMENTS_F"
                                        " GROUP BY 1 HAVING COUNT(*) > 1)"},
      {"an expired funding source",
       "SELECT COUNT(*) FROM FND_LOOKUP_VALUES_VL WHERE END_DATE_ACTIVE IS NOT NULL"},
      {"a template project", "SELECT COUNT(*) FROM PA_PROJECTS_ALL WHERE TEMPLATE_FLAG = 'Y'"},
      {"a project value without a task",
       "SELECT COUNT(*) FROM FND_FLEX_VALUES V WHERE V.FLEX_VALUE_SET_ID = " + std::to_string(kVsProject) +
           " AND V.SUMMARY_FLAG = 'N' AND LENGTH(V.FLEX_VALUE) > 6"
           " AND NOT EXISTS (SELECT 1 FROM PA_TASKS T WHERE T.TASK_NUMBER = V.FLEX_VALUE)"},
      {"a department that is also a project group",
       "SELECT COUNT(*) FROM FND_FLEX_VALUES D JOIN FND_FLEX_VALUES G ON G.FLEX_VALUE = D.FLEX_VALUE"
       " WHERE D.FLEX_VALUE_SET_ID = " + std::to_string(kVsDept) + " AND G.FLEX_VALUE_SET_ID = " +
           std::to_string(kVsProject) + " AND D.SUMMARY_FLAG = 'Y' AND G.SUMMARY_FLAG = 'Y'"},
      {"project descriptions with several &",
       "SELECT COUNT(*) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + std::to_string(kVsProject) +
           " AND DESCRIPTION LIKE '%&%&%'"},
  };
  // EXPECT rather than ASSERT lets one run report all the classes that are missing.
  for (const Case& c : cases) EXPECT_GT(Small().Number(c.sql), 0) << c.what;
}

// Rows that a query forgetting one of its filters would count: each class must exist in
// the small ledger so that such a query changes a figure.
TEST(LedgerContent, RowsForgottenFiltersWouldCount) {
  // As with the journal lines in the test above, but for the payables accounting lines; it also
  // ends in an open WHERE.
  const std::string ae_on =
      "SELECT COUNT(*) FROM AP_AE_LINES_ALL L JOIN GL_CODE_COMBINATIONS C"
      " ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID WHERE ";
  // The outer parentheses are needed because the text is appended after an AND. AND binds tighter
  // than OR, so without them the other conditions would apply to the first prefix alone.
  const std::string recv = "(C.SEGMENT3 LIKE '1215%' OR C.SEGMENT3 LIKE '108%' OR C.SEGMENT3 LIKE '241%')";
  const std::string pay = "(C.SEGMENT3 LIKE '2302%' OR C.SEGMENT3 LIKE '203%')";
  // Builds a condition that refers to V.VENDOR_ID of the enclosing query, so it fits only where
  // PO_VENDORS carries the alias V. Applying it twice, with recv and with pay, selects suppliers
  // that have accounting lines on both kinds of account.
  auto vendor_has = [](const std::string& accounts) {
    return "EXISTS (SELECT 1 FROM AP_AE_LINES_ALL L JOIN GL_CODE_COMBINATIONS C"
           " ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID"
           " WHERE L.THIRD_PARTY_ID = V.VENDOR_ID AND " + accounts + ")";
  };
  // Lines of one payroll or carry-forward voucher with the same account, date, handler
  // and description.
  const std::string groups =
      "SELECT COUNT(*) FROM (SELECT L.JE_HEADER_ID FROM GL_JE_LINES L JOIN GL_JE_HEADERS H"
      " ON H.JE_HEADER_ID = L.JE_HEADER_ID WHERE H.JE_SOURCE = ";
  // Follows groups and a quoted journal source, and ends with an open HAVING. The pieces are
  // joined in the order groups, source, grouped, several.
  const std::string grouped =
      " GROUP BY L.JE_HEADER_ID, L.CODE_COMBINATION_ID, L.EFFECTIVE_DATE, L.ATTRIBUTE1,"
      " L.DESCRIPTION HAVING ";
  // COUNT of a column skips NULLs, so this asks for at least two lines with a debit and one with a
  // credit in a group. The last parenthesis closes the subquery that groups opens.
  const std::string several = "COUNT(L.ACCOUNTED_DR) >= 2 AND COUNT(L.ACCOUNTED_CR) >= 1)";
  // A debit and a credit of the same amount in such a group.
  auto reversed = [](const char* source) {
    // Joins the journal lines to themselves: D is the debit and R a line of the same journal,
    // combination, date, handler and description whose credit equals it. A debit of 500 pairs with
    // a credit of 500 but not with one of 400. The handler is compared with IS so that two lines
    // without one still match, while NULL amounts do not pair.
    return "SELECT COUNT(*) FROM GL_JE_LINES D JOIN GL_JE_LINES R ON R.JE_HEADER_ID = D.JE_HEADER_ID"
           " AND R.CODE_COMBINATION_ID = D.CODE_COMBINATION_ID AND R.EFFECTIVE_DATE = D.EFFECTIVE_DATE"
           " AND R.ATTRIBUTE1 IS D.ATTRIBUTE1 AND R.DESCRIPTION = D.DESCRIPTION"
           " AND R.ACCOUNTED_CR = D.ACCOUNTED_DR"
           " JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = D.JE_HEADER_ID WHERE H.JE_SOURCE = '" +
           std::string(source) + "'";
  };
  auto lines_of = [](const char* source, const std::string& where) {
    // The condition may use both L and H, so a case can test the status of the line and that of
    // its header together.
    return "SELECT COUNT(*) FROM GL_JE_LINES L JOIN GL_JE_HEADERS H ON H.JE_HEADER_ID = L.JE_HEADER_ID"
           " WHERE H.JE_SOURCE = '" + std::string(source) + "' AND " + where;
  };
  // Lines on cash values of a prefix whose value is disabled / has the given dates.
  const std::string gl_on =
      "SELECT COUNT(*) FROM GL_JE_LINES L JOIN GL_CODE_COMBINATIONS C"
      " ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID JOIN FND_FLEX_VALUES V"
      " ON V.FLEX_VALUE = C.SEGMENT3 AND V.FLEX_VALUE_SET_ID IN (" +
      std::to_string(ledger::kVsAccount) + "," + std::to_string(ledger::kVsAccountJJ) + ") WHERE ";
  // Takes detail values that are disabled and whose code begins with the prefix. Through gl_on the
  // value must belong to one of the two account sets and must be carried by at least one journal
  // line.
  auto disabled_cash = [&](const char* prefix) {
    return gl_on + "C.SEGMENT3 LIKE '" + prefix + "%' AND V.ENABLED_FLAG = 'N' AND V.SUMMARY_FLAG = 'N'";
  };
  struct Case {
    const char* what;
    std::string sql;  // a count that must be positive
  };
  // Some entries narrow others on purpose. An error code on some receivable line is not enough for
  // the subledger, which reads distribution lines alone, so that case is asked for separately. In
  // the same way each chart needs its own disabled cash value, found by its own prefix.
  const Case cases[] = {
      {"error code on a receivable line", ae_on + "L.ACCOUNTING_ERROR_CODE IS NOT NULL AND " + recv},
      {"error code on a receivable line read by the subledger",
       ae_on + "L.ACCOUNTING_ERROR_CODE IS NOT NULL AND L.SOURCE_TABLE = 'AP_INVOICE_DISTRIBUTIONS' AND " + recv},
      {"error code on a payable line", ae_on + "L.ACCOUNTING_ERROR_CODE IS NOT NULL AND " + pay},
      {"two suppliers of one name, both on receivable and payable accounts",
       "SELECT COUNT(*) FROM (SELECT V.VENDOR_NAME FROM PO_VENDORS V WHERE " + vendor_has(recv) +
           " AND " + vendor_has(pay) + " GROUP BY V.VENDOR_NAME HAVING COUNT(*) > 1)"},
      {"payroll lines grouped: two debits and a credit", groups + "'Payroll'" + grouped + several},
      {"carry-forward lines grouped: a debit and its reversal",
       reversed("Carry Forward")},
      {"payroll lines grouped: a debit and its reversal", reversed("Payroll")},
      {"unposted payroll lines", lines_of("Payroll", "L.STATUS = 'U' AND H.STATUS = 'U'")},
      {"payroll lines with attachments", lines_of("Payroll", "L.ATTRIBUTE5 IS NOT NULL")},
      {"carry-forward lines with attachments", lines_of("Carry Forward", "L.ATTRIBUTE5 IS NOT NULL")},
      {"disabled cash value of the new chart with lines", disabled_cash("100101")},
      {"disabled cash value of the old chart with lines", disabled_cash("10101")},
      {"disabled cash value of the JJCOA chart with lines", disabled_cash("233")},
      {"cash value starting 2007-01-01 with lines",
       gl_on + "C.SEGMENT3 LIKE '10101%' AND V.START_DATE_ACTIVE = '2007-01-01 00:00:00'"},
      {"cash value ending 2006-12-31 with lines",
       gl_on + "C.SEGMENT3 LIKE '10101%' AND V.END_DATE_ACTIVE = '2006-12-31 00:00:00'"},
      {"JJCOA cash value ending 2006-12-31 with lines",
       gl_on + "C.SEGMENT3 LIKE '233%' AND V.END_DATE_ACTIVE = '2006-12-31 00:00:00'"},
  };
  // The query text is not printed on failure; the what text has to identify the case.
  for (const Case& c : cases) EXPECT_GT(Small().Number(c.sql), 0) << c.what;
}

// The excluded cash values carry lines only within their dates, and those lines net to
// zero in each year, so that they leave the year-end balances as they are.
TEST(LedgerContent, ExcludedCashValuesKeepTheirDatesAndEmptyAtYearEnd) {
  using namespace ledger;
  // Six codes: a disabled one for each chart, two that end with 2006 and one that starts with
  // 2007. The count further down relies on this number.
  const std::string codes = Quote(kCashDisabledOld) + "," + Quote(kCashDisabledNew) + "," +
                            Quote(kCashFrom2007) + "," + Quote(kCashTo2006) + "," +
                            Quote(kJJCashDisabled) + "," + Quote(kJJCashTo2006);
  // Starts at FROM and has a WHERE already, so it can follow different SELECT lists and be
  // extended with AND.
  const std::string lines =
      " FROM GL_JE_LINES L JOIN GL_CODE_COMBINATIONS C ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID"
      " WHERE C.SEGMENT3 IN (" + codes + ")";
  // All six codes must have lines; otherwise the zero counts below would hold for a code that was
  // never used.
  EXPECT_EQ(Small().Number("SELECT COUNT(DISTINCT C.SEGMENT3)" + lines), 6);
  // Dates are compared as text, which works because they are stored with the year first.
  // '2006-12-31 00:00:00' sorts before '2007-01-01' and is counted, while '2007-01-01 00:00:00'
  // has that text as its leading part, sorts after it and is allowed.
  EXPECT_EQ(Small().Number("SELECT COUNT(*)" + lines + " AND C.SEGMENT3 = " + Quote(kCashFrom2007) +
                           " AND L.EFFECTIVE_DATE < '2007-01-01'"), 0);
  // The mirror image for the values that end with 2006: a line of '2007-01-01 00:00:00' counts as
  // too late, and one of the last day of 2006 does not.
  EXPECT_EQ(Small().Number("SELECT COUNT(*)" + lines + " AND C.SEGMENT3 IN (" + Quote(kCashTo2006) +
                           "," + Quote(kJJCashTo2006) + ") AND L.EFFECTIVE_DATE >= '2007-01-01'"), 0);
  // Groups the posted lines by books, code and the first four characters of the date, the year. A
  // debit of 300 in March and a credit of 300 in October net to zero and pass; a credit moved into
  // the next year would leave 300 in one year and -300 in the other.
  auto years = Small().Rows(
      "SELECT L.SET_OF_BOOKS_ID, C.SEGMENT3, SUBSTR(L.EFFECTIVE_DATE, 1, 4),"
      " ROUND(SUM(IFNULL(L.ACCOUNTED_DR, 0) - IFNULL(L.ACCOUNTED_CR, 0)), 2)" + lines +
      " AND L.STATUS = 'P' GROUP BY 1, 2, 3");
  ASSERT_FALSE(years.empty());
  // An exact comparison with 0 is possible because the query has rounded the sum to cents, which
  // removes floating-point residue.
  for (const auto& y : years) EXPECT_EQ(std::atof(y[3].c_str()), 0) << y[0] << " " << y[1] << " " << y[2];
}

// ---- What the books look like -------------------------------------------------------------

// The class of an account code of the ordinary chart (even-length new codes and odd-length
// old ones share a value set) or of the "JJCOA" chart: cash, bank, and so on; "" for others.
struct AccountClass {
  // Doubles as a key: the tests count what they have seen under this name, and
  // CashAndBankNeverNegative picks its classes by it, so a changed name must be changed in that
  // test's list too.
  const char* name;
  std::vector<std::string> prefixes;  // level-1 (or level-2) codes of the class
  std::vector<std::string> words;     // a detail's own name holds one of them
};

const std::vector<AccountClass>& MainClasses() {
  // Built once and kept to the end of the program, so the pointers that ClassOf returns into this
  // list remain valid.
  static const std::vector<AccountClass> classes = {
      {"cash", {"1001", "101"}, {"现金"}},
      {"bank", {"1002", "102"}, {"存款户", "专户", "账户", "资金户", "结算户", "经费户", "保证金户", "基本户", "美元户"}},
      {"zero-balance quota", {"1011", "103"}, {"额度"}},
      {"staff loans", {"121501", "10801"}, {"借款"}},
      {"payables", {"2302", "203"}, {"应付"}},
      {"revenue", {"4"}, {"收入", "拨款", "补助"}},
      {"expense", {"5"}, {"费", "工资", "补贴", "支出", "薪酬"}},
  };
  return classes;
}
const std::vector<AccountClass>& JJClasses() {
  // The JJCOA chart needs a list of its own because its codes differ: cash is 233 here, but 1001
  // or 101 in the ordinary chart. The caller chooses the list from the value set or the chart id.
  static const std::vector<AccountClass> classes = {
      {"cash", {"233"}, {"现金"}},
      {"bank", {"232"}, {"基本户", "专户"}},
      {"other money funds", {"234"}, {"存出投资款"}},
      {"loans", {"241"}, {"借款"}},
      {"revenue", {"411"}, {"捐赠", "收益", "补助"}},
      {"expense", {"511"}, {"资助", "费用"}},
  };
  return classes;
}

// The class of a code: the first whose prefix it begins with, new codes before old ones
// (the new "1011" would else read as the old cash "101").
const AccountClass* ClassOf(const std::vector<AccountClass>& classes, const std::string& code) {
  // Going by length first makes the order of the classes in the list irrelevant when a short
  // prefix is also the start of a longer one. A code beginning with 1011 is found as the
  // zero-balance quota at length 4, before length 3 could read it as 101.
  for (size_t len : {6, 4, 3, 1})
    for (const AccountClass& c : classes)
      for (const std::string& p : c.prefixes)
        if (p.size() == len && code.compare(0, len, p) == 0) return &c;
  // Null stands for a code outside the listed classes; the callers skip such codes without an
  // error.
  return nullptr;
}

// Every detail value under an account class has a name of that class: banks hold bank
// accounts, spending accounts kinds of spending; no 印刷费 under 银行存款.
TEST(LedgerLooks, NamesUnderEachAccountClassAreOfThatClass) {
  struct Set {
    int vs;
    // A reference, so the long-lived static list is used without copying it.
    const std::vector<AccountClass>& classes;
  };
  // Pointers are used because an initializer list cannot hold references. Both ledgers have to
  // pass, since their contents may differ.
  for (const Ledger* db : {&Small(), &Demo()}) {
    for (const Set& set : {Set{ledger::kVsAccount, MainClasses()}, Set{ledger::kVsAccountJJ, JJClasses()}}) {
      std::map<std::string, int> seen;
      for (const auto& r : db->Rows("SELECT FLEX_VALUE, DESCRIPTION FROM FND_FLEX_VALUES WHERE"
                                    " SUMMARY_FLAG = 'N' AND FLEX_VALUE_SET_ID = " +
                                    std::to_string(set.vs))) {
        const AccountClass* c = ClassOf(set.classes, r[0]);
        // Codes outside the listed classes are left unchecked, as no vocabulary is defined for
        // them.
        if (!c) continue;
        ++seen[c->name];
        // Takes the part after the last hyphen, or the whole description if there is none. In
        // 现金-印刷费 the own name is 印刷费, which holds no cash word and fails; searching the whole text
        // would find 现金 in the parent's name and let it pass.
        std::string own = r[1].substr(r[1].rfind('-') == std::string::npos ? 0 : r[1].rfind('-') + 1);
        bool ok = false;
        // One matching word is enough. The search compares bytes, which is sound for whole UTF-8
        // words.
        for (const std::string& w : c->words) ok = ok || own.find(w) != std::string::npos;
        EXPECT_TRUE(ok) << r[0] << " " << r[1] << " is no " << c->name << " account";
      }
      // A class without a single detail would have had nothing checked, so each one has to be seen
      // in each ledger.
      for (const AccountClass& c : set.classes) EXPECT_GT(seen[c.name], 0) << c.name;
    }
  }
}

// Suppliers have names of their type: people, companies, partner institutions, the
// institution's own units, shops.
TEST(LedgerLooks, CounterpartiesHaveNamesOfTheirType) {
  // The empty key stands for suppliers without a type, whose NULL the query turns into an empty
  // text. Employees have no entry because they are checked by the form of the name instead.
  const std::map<std::string, std::vector<std::string>> words = {
      {"VENDOR", {"公司", "厂"}},
      {"PARTNER", {"大学", "研究院", "研究所"}},
      {"NEI", {"中心", "所属"}},
      {"", {"店", "部"}},
  };
  for (const Ledger* db : {&Small(), &Demo()}) {
    std::map<std::string, int> seen;
    for (const auto& r : db->Rows("SELECT IFNULL(VENDOR_TYPE_LOOKUP_CODE, ''), VENDOR_NAME FROM PO_VENDORS")) {
      ++seen[r[0]];
      // The sizes are in bytes: a common Chinese character takes three in UTF-8, so two characters
      // make 6 and three make 9.
      if (r[0] == "EMPLOYEE") {
        // A person's name: two or three characters, no digit.
        EXPECT_TRUE(r[1].size() == 6 || r[1].size() == 9) << r[1];
        EXPECT_EQ(r[1].find_first_of("0123456789"), std::string::npos) << r[1];
        continue;
      }
      auto it = words.find(r[0]);
      // A type without a word list stops the test here, before the iterator is used. A new
      // supplier type therefore needs an entry in words.
      ASSERT_NE(it, words.end()) << r[0];
      bool ok = false;
      for (const std::string& w : it->second) ok = ok || r[1].find(w) != std::string::npos;
      EXPECT_TRUE(ok) << r[1] << " is no name of a supplier of type '" << r[0] << "'";
    }
    // Makes sure that no branch above passed merely because its type did not occur in this ledger.
    for (const char* type : {"EMPLOYEE", "VENDOR", "PARTNER", "NEI", ""}) EXPECT_GT(seen[type], 0) << type;
  }
}

// Cash and bank accounts never hold less than nothing at a period's end: neither a detail
// combination nor a level-1 account of a unit, in any set of books and year.
TEST(LedgerLooks, CashAndBankNeverNegative) {
  // The last column is the closing balance, debit less credit: a begin of 100 with 30 debited and
  // 50 credited in the period gives 80. Summary combinations are left out because the test adds up
  // the level-1 accounts itself.
  const std::string balances =
      "SELECT B.SET_OF_BOOKS_ID, C.SEGMENT1, C.CHART_OF_ACCOUNTS_ID, C.SEGMENT3, B.PERIOD_NAME,"
      " B.CODE_COMBINATION_ID,"
      " ROUND(B.BEGIN_BALANCE_DR - B.BEGIN_BALANCE_CR + B.PERIOD_NET_DR - B.PERIOD_NET_CR, 2)"
      " FROM GL_BALANCES B JOIN GL_CODE_COMBINATIONS C ON C.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID"
      " WHERE B.CURRENCY_CODE = 'CNY' AND B.ACTUAL_FLAG = 'A' AND C.SUMMARY_FLAG = 'N'";
  // These must match the names in MainClasses and JJClasses exactly. The ordinary chart has the
  // first three, and the last is found in the JJCOA chart.
  const std::vector<std::string> money = {"cash", "bank", "zero-balance quota", "other money funds"};
  for (const Ledger* db : {&Small(), &Demo()}) {
    // Closing balances summed by books, unit, level-1 prefix and period.
    std::map<std::tuple<std::string, std::string, std::string, std::string>, double> level1;
    std::map<std::string, int> seen;
    for (const auto& r : db->Rows(balances)) {
      // The chart has to be decided first, because the code alone does not tell which list
      // applies.
      bool jj = r[2] == std::to_string(ledger::kChartJJ);
      const AccountClass* c = ClassOf(jj ? JJClasses() : MainClasses(), r[3]);
      if (!c || std::find(money.begin(), money.end(), c->name) == money.end()) continue;
      ++seen[c->name];
      double v = std::atof(r[6].c_str());
      // Checks the single combination. The value has been rounded in the query, so no tolerance is
      // needed here.
      EXPECT_GE(v, 0) << "books " << r[0] << " unit " << r[1] << " " << r[3] << " " << r[4];
      // Its level-1 account: the class's prefix it begins with.
      std::string head;
      // The first prefix that fits is kept. As cash has both 1001 and 101, the new and the old
      // cash account get separate sums, and a surplus on one cannot hide a shortage on the other.
      for (const std::string& p : c->prefixes)
        if (r[3].compare(0, p.size(), p) == 0 && head.empty()) head = p;
      level1[{r[0], r[1], head, r[4]}] += v;
    }
    // Added doubles can end a hair below zero. Rounding to whole cents turns a residue like
    // -0.0000001 into zero, while a true shortage of one cent becomes -1 and fails.
    for (const auto& [key, v] : level1)
      EXPECT_GE(std::round(v * 100), 0) << std::get<0>(key) << " " << std::get<1>(key) << " "
                                        << std::get<2>(key) << " " << std::get<3>(key);
    // Each of the four kinds of money account must have occurred in this ledger, or the checks
    // above would say nothing about it.
    for (const std::string& m : money) EXPECT_GT(seen[m], 0) << m;
  }
}

// Each case a report's rules turn on has rows in the small ledger (ledger/README.md names
// the report of each).
TEST(LedgerContent, EveryReportCaseHasRows) {
  using namespace ledger;
  // The account value set's id as text, pasted into several of the queries below.
  const std::string vs = std::to_string(kVsAccount);
  const std::string ae =
      "SELECT COUNT(*) FROM AP_AE_LINES_ALL L JOIN GL_CODE_COMBINATIONS C"
      " ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID WHERE ";
  // Lines of one distribution on one account of a class.
  auto split = [&](const char* prefix) {
    // Groups by distribution and accounting header, so two lines count as a split only within one
    // accounting entry. COUNT(L.ACCOUNTED_CR) = 0 demands that no line of the group has a credit,
    // which keeps out groups that mix a debit and a credit.
    return "SELECT COUNT(*) FROM (SELECT L.SOURCE_ID FROM AP_AE_LINES_ALL L JOIN GL_CODE_COMBINATIONS C"
           " ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID WHERE L.SOURCE_TABLE = 'AP_INVOICE_DISTRIBUTIONS'"
           " AND C.SEGMENT3 LIKE '" + std::string(prefix) + "%' GROUP BY L.SOURCE_ID, L.AE_HEADER_ID"
           " HAVING COUNT(*) >= 2 AND COUNT(L.ACCOUNTED_CR) = 0)";
  };
  // Unlike the prefix of the same name in EveryExcludedClassHasRows, this one already demands
  // posted lines and ends in AND, so a condition must follow.
  const std::string lines_on =
      "SELECT COUNT(*) FROM GL_JE_LINES L JOIN GL_CODE_COMBINATIONS C"
      " ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID WHERE L.STATUS = 'P' AND ";
  // Relies on kYearsSmall being in ascending order, so that its last element is the latest year.
  const std::string last_year = std::to_string(kYearsSmall.back());
  // Lines of the main books on the prepayments without a payables link.
  const std::string ledger_only =
      "SELECT 1 FROM GL_JE_LINES L JOIN GL_CODE_COMBINATIONS C"
      " ON C.CODE_COMBINATION_ID = L.CODE_COMBINATION_ID WHERE L.SET_OF_BOOKS_ID = " +
      std::to_string(kSobMain) + " AND L.GL_SL_LINK_ID IS NULL AND C.SEGMENT3 LIKE " +
      Quote(std::string(kNewPrepay) + "%");
  struct Case {
    const char* what;
    std::string sql;  // a count that must be positive
  };
  // Many of these cases need several facts at once on the same rows, which is why they are spelled
  // out as joins. The part-payment, for one, must lie strictly between zero and the invoice amount
  // and also equal the sum of its payments: an invoice of 1000 with payments of 300 and 200 needs
  // AMOUNT_PAID 500. Months 2 to 12 are used for the ledger-only opening, so that lines of the
  // same year can come before them.
  const Case cases[] = {
      {"a receivable distribution on two accounting lines", split(std::string(kNewRecv).c_str())},
      {"a payable distribution on two accounting lines", split(std::string(kNewExpense).c_str())},
      {"a non-numeric REFERENCE2", ae + "L.REFERENCE2 GLOB '*[^0-9]*'"},
      {"an empty REFERENCE2", ae + "L.REFERENCE2 IS NULL AND L.SOURCE_TABLE = 'AP_INVOICES'"},
      {"a cheque paying two invoices",
       "SELECT COUNT(*) FROM (SELECT CHECK_ID FROM AP_INVOICE_PAYMENTS_ALL GROUP BY CHECK_ID"
       " HAVING COUNT(DISTINCT INVOICE_ID) >= 2)"},
      {"a part-payment",
       "SELECT COUNT(*) FROM AP_INVOICES_ALL I WHERE I.PAYMENT_STATUS_FLAG = 'P' AND I.AMOUNT_PAID > 0"
       " AND I.AMOUNT_PAID < I.INVOICE_AMOUNT AND I.AMOUNT_PAID = (SELECT SUM(P.AMOUNT)"
       " FROM AP_INVOICE_PAYMENTS_ALL P WHERE P.INVOICE_ID = I.INVOICE_ID)"},
      {"an invoice in another currency, accounted",
       "SELECT COUNT(*) FROM AP_INVOICES_ALL I JOIN AP_AE_LINES_ALL L ON L.REFERENCE2 = CAST(I.INVOICE_ID AS TEXT)"
       " WHERE I.INVOICE_CURRENCY_CODE <> 'CNY' AND L.CURRENCY_CODE = I.INVOICE_CURRENCY_CODE"
       " AND L.ENTERED_DR <> L.ACCOUNTED_DR"},
      {"a cheque in another currency paying such an invoice",
       "SELECT COUNT(*) FROM AP_CHECKS_ALL K JOIN AP_INVOICE_PAYMENTS_ALL P ON P.CHECK_ID = K.CHECK_ID"
       " JOIN AP_INVOICES_ALL I ON I.INVOICE_ID = P.INVOICE_ID WHERE K.CURRENCY_CODE <> 'CNY'"
       " AND I.INVOICE_CURRENCY_CODE = K.CURRENCY_CODE"},
      {"a posted header whose lines differ in posting status",
       "SELECT COUNT(*) FROM (SELECT L.JE_HEADER_ID FROM GL_JE_LINES L JOIN GL_JE_HEADERS H"
       " ON H.JE_HEADER_ID = L.JE_HEADER_ID WHERE H.STATUS = 'P' GROUP BY 1 HAVING COUNT(DISTINCT L.STATUS) = 2)"},
      {"a reversed distribution on a receivable account",
       "SELECT COUNT(*) FROM AP_INVOICE_DISTRIBUTIONS_ALL D JOIN GL_CODE_COMBINATIONS C"
       " ON C.CODE_COMBINATION_ID = D.DIST_CODE_COMBINATION_ID WHERE D.REVERSAL_FLAG = 'Y'"
       " AND C.SEGMENT3 LIKE '" + std::string(kNewRecv) + "%'"},
      {"a head of 13 or more next-level accounts of different types",
       "SELECT COUNT(*) FROM (SELECT P.FLEX_VALUE FROM FND_FLEX_VALUES P JOIN FND_FLEX_VALUES C"
       " ON C.FLEX_VALUE_SET_ID = P.FLEX_VALUE_SET_ID AND LENGTH(C.FLEX_VALUE) = LENGTH(P.FLEX_VALUE) + 2"
       " AND SUBSTR(C.FLEX_VALUE, 1, LENGTH(P.FLEX_VALUE)) = P.FLEX_VALUE WHERE P.FLEX_VALUE_SET_ID = " + vs +
           " AND P.FLEX_VALUE = " + Quote(kProjectSpendHead) + " GROUP BY 1"
           " HAVING COUNT(*) >= 13 AND COUNT(DISTINCT SUBSTR(C.COMPILED_VALUE_ATTRIBUTES, 5, 1)) >= 2)"},
      {"a column of the other type with lines of the project",
       lines_on + "C.SEGMENT3 = " + Quote(kColumnOtherType) + " AND C.SEGMENT5 = " + Quote(kProjDetail)},
      {"a detail code that is the leading part of another account with lines in one project",
       "SELECT COUNT(*) FROM (SELECT DISTINCT A.SEGMENT3, B.SEGMENT3 FROM GL_CODE_COMBINATIONS A"
       " JOIN GL_CODE_COMBINATIONS B ON B.SEGMENT5 = A.SEGMENT5 AND B.CHART_OF_ACCOUNTS_ID = A.CHART_OF_ACCOUNTS_ID"
       " AND LENGTH(B.SEGMENT3) > LENGTH(A.SEGMENT3) AND SUBSTR(B.SEGMENT3, 1, LENGTH(A.SEGMENT3)) = A.SEGMENT3"
       " WHERE A.SEGMENT5 <> '0' AND A.SUMMARY_FLAG = 'N' AND B.SUMMARY_FLAG = 'N'"
       " AND EXISTS (SELECT 1 FROM GL_JE_LINES L WHERE L.CODE_COMBINATION_ID = A.CODE_COMBINATION_ID)"
       " AND EXISTS (SELECT 1 FROM GL_JE_LINES L WHERE L.CODE_COMBINATION_ID = B.CODE_COMBINATION_ID))"},
      {"a project with two tasks of its number",
       "SELECT COUNT(*) FROM (SELECT T.TASK_NUMBER FROM PA_TASKS T JOIN PA_PROJECTS_ALL P"
       " ON P.PROJECT_ID = T.PROJECT_ID WHERE P.TEMPLATE_FLAG = 'N' AND P.ENABLED_FLAG = 'Y'"
       " AND SUBSTR(T.TASK_NUMBER, 1, LENGTH(P.SEGMENT1)) = P.SEGMENT1 GROUP BY 1 HAVING COUNT(*) >= 2)"},
      {"a task whose manager's record has ended",
       "SELECT COUNT(*) FROM PA_TASKS T WHERE NOT EXISTS (SELECT 1 FROM PER_ALL_PEOPLE_F P"
       " WHERE P.PERSON_ID = T.TASK_MANAGER_PERSON_ID AND P.EFFECTIVE_END_DATE > '2020-01-01')"
       " AND EXISTS (SELECT 1 FROM PER_ALL_PEOPLE_F P WHERE P.PERSON_ID = T.TASK_MANAGER_PERSON_ID)"},
      {"a department in two ranges that hold one task",
       "SELECT COUNT(*) FROM PA_TASKS T JOIN FND_FLEX_VALUE_NORM_HIERARCHY H1"
       " ON T.TASK_NUMBER BETWEEN H1.CHILD_FLEX_VALUE_LOW AND H1.CHILD_FLEX_VALUE_HIGH"
       " JOIN FND_FLEX_VALUE_NORM_HIERARCHY H2 ON H2.PARENT_FLEX_VALUE = H1.PARENT_FLEX_VALUE"
       " AND H2.FLEX_VALUE_SET_ID = H1.FLEX_VALUE_SET_ID AND H2.ROWID <> H1.ROWID"
       " AND T.TASK_NUMBER BETWEEN H2.CHILD_FLEX_VALUE_LOW AND H2.CHILD_FLEX_VALUE_HIGH"
       " WHERE H1.FLEX_VALUE_SET_ID = " + std::to_string(kVsProject)},
      {"a person with records of two surnames",
       "SELECT COUNT(*) FROM (SELECT PERSON_ID FROM PER_ALL_PEOPLE_F GROUP BY 1"
       " HAVING COUNT(DISTINCT SUBSTR(LAST_NAME, 1, 1)) >= 2)"},
      {"a preparer with two current supervisors",
       "SELECT COUNT(*) FROM FND_USER U WHERE (SELECT COUNT(DISTINCT A.SUPERVISOR_ID) FROM PER_ALL_ASSIGNMENTS_F A"
       " WHERE A.PERSON_ID = U.EMPLOYEE_ID AND A.EFFECTIVE_END_DATE > '2020-01-01') >= 2"
       " AND EXISTS (SELECT 1 FROM GL_JE_HEADERS H WHERE H.CREATED_BY = U.USER_ID)"},
      {"a ledger-only counterparty with an opening before a month of the last year and none in it",
       "SELECT COUNT(*) FROM GL_PERIODS M WHERE M.PERIOD_YEAR = " + last_year +
           " AND M.PERIOD_NUM BETWEEN 2 AND 12 AND EXISTS (" + ledger_only +
           " AND L.STATUS = 'P' AND L.EFFECTIVE_DATE < M.START_DATE) AND NOT EXISTS (" + ledger_only +
           " AND L.EFFECTIVE_DATE BETWEEN M.START_DATE AND M.END_DATE)"},
      {"values that coincide once cut to 14, with different names",
       "SELECT COUNT(*) FROM (SELECT SUBSTR(FLEX_VALUE, 1, 14) FROM FND_FLEX_VALUES WHERE FLEX_VALUE_SET_ID = " + vs +
           " AND LENGTH(FLEX_VALUE) > 14 GROUP BY 1 HAVING COUNT(DISTINCT DESCRIPTION) >= 2)"},
      {"a cash value longer than the cut, with an opening and lines in the last year",
       lines_on + "C.SEGMENT3 LIKE " + Quote(std::string(kNewCashDaily) + "%") +
           " AND LENGTH(C.SEGMENT3) > 14 AND L.PERIOD_NAME LIKE '%-" + last_year + "'"
           " AND EXISTS (SELECT 1 FROM GL_JE_LINES E WHERE E.CODE_COMBINATION_ID = C.CODE_COMBINATION_ID"
           " AND E.PERIOD_NAME NOT LIKE '%-" + last_year + "')"},
  };
  // A failure here means that a report rule has lost its test data, not that a report is wrong.
  for (const Case& c : cases) EXPECT_GT(Small().Number(c.sql), 0) << c.what;
}

// ---- Schema ---------------------------------------------------------------------------------------

TEST(LedgerSchema, DateColumnsTakeOnlyTheLedgerForm) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("ledger_schema_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "s.db").string();
  {
    // The inner block closes this connection before the directory is removed. The file is new, so
    // it has to be opened for writing and creation.
    Ledger db(path, false);
    // Without the tables every insert would fail, and the cases that expect a refusal would pass
    // for the wrong reason, so the test stops here.
    ASSERT_TRUE(db.Exec(std::string(ledger_schema("schema.sql"))));
    // The values are SQL literals, quotes included, which is how NULL can stand among them. NULL
    // must be accepted: a CHECK refuses a row only when its condition is false, and a missing date
    // is allowed. The refused ones lack the time, have a one-digit month, put the day first or use
    // a T as separator.
    const std::pair<const char*, bool> cases[] = {
        {"'2015-03-01 00:00:00'", true}, {"NULL", true},           {"'2015-03-01'", false},
        {"'2015-3-1 00:00:00'", false},  {"'01-03-2015 00:00:00'", false}, {"'2015-03-01T00:00:00'", false}};
    // Raised for each insert, so that no row can be refused for repeating the key of an earlier
    // one.
    int id = 1;
    for (auto& [value, ok] : cases) {
      std::string sql = "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, EFFECTIVE_DATE) VALUES (" +
                        std::to_string(id++) + ", 1, " + value + ")";
      EXPECT_EQ(ok, db.Exec(sql)) << value;
    }
    // Every date column is checked.
    auto unchecked = db.Rows(
        "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p"
        " WHERE m.type = 'table' AND ((p.name LIKE '%DATE%' AND p.name NOT LIKE '%BY') OR p.name IN ('DATE_FROM', 'DATE_TO'))"
        " AND INSTR(m.sql, p.name || ' TEXT CHECK') = 0");
    // The search is textual: the CREATE statement has to contain the column name followed by TEXT
    // CHECK, with single spaces between. A date column declared in another layout is listed here
    // even if it has a check.
    for (auto& r : unchecked) ADD_FAILURE() << r[0] << "." << r[1] << " has no check";
  }
  std::filesystem::remove_all(dir);
}

// ---- The command line -------------------------------------------------------------------------------

int RunGen(const std::string& args) {
  // The arguments go through the shell, so they are split at spaces and must need no quoting. Both
  // output streams are discarded, because the tests look at the exit code and the files alone.
  std::string cmd = std::string(NRV_LEDGERGEN) + " " + args + " > /dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code, so it has to be unpacked. If the shell
  // did not exit normally the result is -1, which matches no code the tests expect; a program that
  // cannot be found gives the shell's 127.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Digest(const std::string& path) {
  // Condenses a ledger into counts, sums and the journal names in id order, enough to tell two
  // seeds apart without comparing files. Equal digests do not prove equal files; the byte
  // comparison in SameSeedSameLedger is there for that.
  Ledger db(path);
  std::string d;
  for (const char* q : {"SELECT COUNT(*), SUM(ACCOUNTED_DR), SUM(ACCOUNTED_CR), SUM(CODE_COMBINATION_ID) FROM GL_JE_LINES",
                        "SELECT COUNT(*), SUM(BEGIN_BALANCE_DR), SUM(LENGTH(PERIOD_NAME) * CODE_COMBINATION_ID) FROM GL_BALANCES",
                        "SELECT GROUP_CONCAT(NAME, '|') FROM (SELECT NAME FROM GL_JE_HEADERS ORDER BY JE_HEADER_ID)",
                        "SELECT COUNT(*), SUM(ACCOUNTED_DR) FROM AP_AE_LINES_ALL"})
    for (auto& r : db.Rows(q))
      for (auto& c : r) d += c + ";";
  return d;
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
  // so callers have to check for that before they compare.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same size and seed give the same file, byte for byte; another seed another ledger.
TEST(LedgerGenerator, SameSeedSameLedger) {
  auto dir = std::filesystem::temp_directory_path() / ("ledgergen_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (std::string size : {"small", "demo"}) {
    // The size is part of the name, so the four files of the loop exist side by side; small_a.db
    // is used again after it.
    std::string a = (dir / (size + "_a.db")).string(), b = (dir / (size + "_b.db")).string();
    ASSERT_EQ(0, RunGen("--size " + size + " --seed 7 --out " + a));
    ASSERT_EQ(0, RunGen("--size " + size + " --seed 7 --out " + b));
    std::string bytes = FileBytes(a);
    // Two unreadable files would both be empty and compare as equal, so the first is required to
    // have content.
    EXPECT_FALSE(bytes.empty()) << size;
    // Written as a plain condition because EXPECT_EQ would print both database files when they
    // differ.
    EXPECT_TRUE(bytes == FileBytes(b)) << size << ": two runs of seed 7 differ";
  }
  // a still holds the ledger of seed 7 from the loop, and c is about to get the one of seed 8.
  std::string a = (dir / "small_a.db").string(), c = (dir / "c.db").string();
  ASSERT_EQ(0, RunGen("--size small --seed 8 --out " + c));
  // Shows that the seed has an effect. It also gives the later comparison its meaning: the two
  // digests differ now and must agree once a has been overwritten with seed 8.
  EXPECT_NE(Digest(a), Digest(c));
  // Writing over an existing ledger replaces it whole; no temporary file stays behind.
  ASSERT_EQ(0, RunGen("--size small --seed 8 --out " + a));
  EXPECT_EQ(Digest(a), Digest(c));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++files;
  // The five are small_a, small_b, demo_a, demo_b and c. The overwrite of small_a adds none, so a
  // temporary file left in the directory would make the count six.
  EXPECT_EQ(5, files);
  std::filesystem::remove_all(dir);
}

TEST(LedgerGenerator, BadArgumentsAndFailures) {
  auto dir = std::filesystem::temp_directory_path() / ("ledgergen_args_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string out = (dir / "x.db").string();
  // Exit code 2 stands for arguments that are refused: a missing or unknown size, no output path,
  // a seed that is not a number or is negative, an unknown option. Exit code 1 is for a valid
  // command line that cannot be carried out, here because the target directory does not exist.
  const std::pair<std::string, int> cases[] = {
      {"", 2},
      {"--size huge --out " + out, 2},
      {"--size small", 2},
      {"--out " + out, 2},
      {"--size small --out " + out + " --seed abc", 2},
      {"--size small --out " + out + " --seed -3", 2},
      {"--size small --out " + out + " --colour red", 2},
      {"--size small --out " + (dir / "missing" / "x.db").string(), 1},
  };
  for (auto& [args, rc] : cases) EXPECT_EQ(rc, RunGen(args)) << args;
  // None of the refused runs may have created the output file, although most of them name it.
  EXPECT_FALSE(std::filesystem::exists(out));
  // The generator must fail on a missing directory rather than create it.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  std::filesystem::remove_all(dir);
}

}  // namespace
