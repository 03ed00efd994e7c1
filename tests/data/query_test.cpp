// Queries, scripts and sessions over a small ledger: the cursor, fields, parameters
// and their declared defaults, master-detail links, logon errors and the read-only
// guarantee.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ledger_fixture.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/report_dataset.h"

namespace {

using data::Query;
using data::Session;

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.SetConnectString(ledger.logon());
    session.Connect();
  }
  // Declared before session because members are destroyed in reverse order: the session goes
  // first, while its ledger still exists.
  datatest::TempLedger ledger;
  Session session;
};

// The two ends are not symmetrical: Bof is already true on the first row after Open or First,
// while Eof turns true only when Next finds no further row.
TEST_F(QueryTest, CursorFollowsOldPlatformSemantics) {
  Query q(&session, "Heads");
  q.SetSQL("SELECT HEAD_ID, TITLE FROM HDR ORDER BY HEAD_ID");
  q.Open();
  EXPECT_TRUE(q.Active());
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_TRUE(q.Bof());
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(q.RecNo(), 1);
  q.Next();
  q.Next();
  EXPECT_EQ(q.RecNo(), 3);
  EXPECT_FALSE(q.Eof());
  q.Next();  // past the last row: Eof, the last row stays current
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.RecNo(), 3);
  EXPECT_EQ(q.FieldByName("title").AsString(), "three");
  // Row 3 stayed current at Eof, so Prior goes to row 2, not back to row 3, and clears Eof.
  q.Prior();
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName("HEAD_ID").AsInteger(), 2);
  q.First();
  EXPECT_TRUE(q.Bof());
  EXPECT_EQ(q.RecNo(), 1);
  q.Prior();
  EXPECT_TRUE(q.Bof());
  EXPECT_EQ(q.RecNo(), 1);
  q.SetRecNo(3);
  EXPECT_EQ(q.FieldByName("TITLE").AsString(), "three");
  q.SetRecNo(99);  // clamped
  EXPECT_EQ(q.RecNo(), 3);
  // Look-ahead leaves the cursor where it is.
  EXPECT_EQ(q.ValueAt(0, 1).AsString(), "one");
  EXPECT_EQ(q.RecNo(), 3);
  q.Close();
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(q.RecNo(), 0);
  EXPECT_THROW(q.Next(), data::EDatabaseError);
}

TEST_F(QueryTest, ExecSqlOpensARowReturningStatement) {
  Query q(&session, "BookSets");
  q.SetSQL("SELECT SET_OF_BOOKS_ID AS SOB_ID, NAME AS SOB_NAME FROM GL_SETS_OF_BOOKS ORDER BY 1");
  q.ExecSQL();
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.RecNo(), 1);
  EXPECT_EQ(q.FieldByName("sob_name").AsString(), "主账套");
  EXPECT_EQ(q.FieldByName("SOB_ID").DataType(), data::FieldType::Integer);
  // Re-executing starts again at the first row.
  q.Next();
  // The cursor is on row 2 by now, so RecNo 1 afterwards proves a restart and not just an
  // untouched cursor.
  q.ExecSQL();
  EXPECT_EQ(q.RecNo(), 1);
}

// An empty result is still an open one: its fields are found by name but read as NULL, empty text
// or 0. Bof and Eof are both true, so a loop on !Eof() never starts.
TEST_F(QueryTest, EmptyResultReadsAsNullFields) {
  Query q(&session, "Nothing");
  q.SetSQL("SELECT HEAD_ID, TITLE FROM HDR WHERE 1 = 0");
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_TRUE(q.Eof());
  EXPECT_TRUE(q.Bof());
  EXPECT_EQ(q.RecNo(), 0);
  EXPECT_TRUE(q.FieldByName("TITLE").IsNull());
  EXPECT_EQ(q.FieldByName("TITLE").AsString(), "");
  EXPECT_EQ(q.FieldByName("HEAD_ID").AsInteger(), 0);
  q.Next();
  EXPECT_TRUE(q.Eof());
}

// Code and CODE are one name to a lookup that ignores case, so FieldByName gives the first, 1, and
// the second, 2, is reached by its index, counted from 0.
TEST_F(QueryTest, FieldsByNameIgnoreCaseAndFirstDuplicateWins) {
  Query q(&session, "AcctBalance");
  q.SetSQL("SELECT 1 AS Code, 2 AS CODE, NULL AS N, '' AS E FROM DUAL");
  q.Open();
  EXPECT_EQ(q.FieldCount(), 4);
  EXPECT_EQ(q.FieldByName("code").AsInteger(), 1);
  EXPECT_EQ(q.Fields(1).AsInteger(), 2);
  EXPECT_TRUE(q.FieldByName("N").IsNull());
  EXPECT_EQ(q.FieldByName("N").AsFloat(), 0.0);
  EXPECT_TRUE(q.FieldByName("E").IsNull());  // Oracle has no empty text
  EXPECT_EQ(q.FindField("missing"), nullptr);
  try {
    q.FieldByName("NoSuchField");
    FAIL();
  } catch (const data::EDatabaseError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("NoSuchField"), std::string::npos) << m;
    EXPECT_NE(m.find("AcctBalance"), std::string::npos) << m;
  }
}

TEST_F(QueryTest, NullsLastOrdering) {
  Query q(&session, "Q");
  q.SetSQL("SELECT CODE FROM ACCT ORDER BY AMOUNT NULLS LAST");
  q.Open();
  q.SetRecNo(q.RecordCount());
  EXPECT_EQ(q.FieldByName("CODE").AsString(), "abc02");
  q.First();
  EXPECT_EQ(q.FieldByName("CODE").AsString(), "100101");
}

// D comes from a stored column in one branch and from TO_DATE in the other, and both must read as
// dates. ORDER BY 1 sorts 2016-01-31 ahead of the account's 2016-02-29, so the first row read is
// from the second branch.
TEST_F(QueryTest, DateThroughUnionReadsAsDate) {
  Query q(&session, "Lines");
  q.LoadSql(
      "-- column: D date\n"
      "SELECT OPENED AS D FROM ACCT WHERE CODE = '1002'\n"
      "UNION ALL SELECT TO_DATE('2016-01-31', 'YYYY-MM-DD') FROM DUAL\n"
      "ORDER BY 1");
  q.Open();
  EXPECT_EQ(q.FieldByName("D").DataType(), data::FieldType::Date);
  EXPECT_EQ(q.FieldByName("d").AsDateTime(), (rt::DateTime{2016, 1, 31, 0, 0, 0}));
  q.Next();
  EXPECT_EQ(q.FieldByName("D").AsDateTime(), (rt::DateTime{2016, 2, 29, 13, 45, 10}));
}

TEST_F(QueryTest, ParametersKeepDeclaredDefaultsUntilBound) {
  Query q(&session, "Q");
  q.LoadSql(
      "-- A query with declared parameters.\n"
      "-- param: SOB_ID integer 1\n"
      "-- param: YEAR text '2006'\n"
      "-- param: P text ''\n"
      "-- param: AMT float 2.5\n"
      "SELECT :SOB_ID AS S, :year AS Y, :P AS P, :Amt AS A, :Sob_Id + 1 AS S2 FROM DUAL");
  // The text has five placeholders, but :SOB_ID and :Sob_Id differ only in case and count as one
  // parameter.
  EXPECT_EQ(q.Params().size(), 4u);
  q.Open();
  EXPECT_EQ(q.FieldByName("S").AsValue(), data::Value(1));
  EXPECT_EQ(q.FieldByName("Y").AsValue(), data::Value("2006"));
  EXPECT_TRUE(q.FieldByName("P").IsNull());
  EXPECT_EQ(q.FieldByName("A").AsFloat(), 2.5);
  EXPECT_EQ(q.FieldByName("S2").AsInteger(), 2);
  // Binding overrides; a name the text lacks is harmless.
  q.Close();
  q.ParamByName("sob_id").AsInteger(7);
  q.ParamByName("Year").AsString("2016");
  q.ParamByName("NOT_IN_TEXT").AsString("x");
  EXPECT_EQ(q.FindParam("NOT_IN_TEXT"), nullptr);
  q.Open();
  EXPECT_EQ(q.FieldByName("S").AsInteger(), 7);
  EXPECT_EQ(q.FieldByName("Y").AsString(), "2016");
  EXPECT_EQ(q.FieldByName("S2").AsInteger(), 8);
  // Clear gives NULL, not the default.
  q.ParamByName("YEAR").Clear();
  // The query is still open from the run above. Open has to execute it again, or Y would go on
  // showing 2016.
  q.Open();
  EXPECT_TRUE(q.FieldByName("Y").IsNull());
}

// SQLite has no date type, so >= compares the stored form of OPENED with the bound form. A date
// bound in another form would not fail; it would just count the wrong rows.
TEST_F(QueryTest, DateParameterBindsAsLedgerText) {
  Query q(&session, "Q");
  q.SetSQL("SELECT COUNT(*) AS N FROM ACCT WHERE OPENED >= :D");
  q.ParamByName("D").AsDateTime(rt::DateTime{2016, 1, 6, 0, 0, 0});
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
}

// The link works by name: :head_id takes its value from the master's HEAD_ID field, whatever the
// case. The three heads have 2, 1 and 3 lines, so the record count shows which head the detail is
// on.
TEST_F(QueryTest, DetailReexecutesOncePerMasterMove) {
  Query master(&session, "Heads");
  master.SetSQL("SELECT HEAD_ID, TITLE FROM HDR ORDER BY HEAD_ID");
  Query detail(&session, "Lines");
  detail.SetSQL("SELECT LINE_NO, AMT FROM LIN WHERE HEAD_ID = :head_id ORDER BY LINE_NO");
  int runs = 0;
  detail.AfterOpen = [&](Query&) { ++runs; };
  data::DataSource src(&master);
  detail.SetMasterSource(&src);

  master.Open();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(detail.RecordCount(), 2);
  master.Next();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(detail.RecordCount(), 1);
  master.Next();
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(detail.RecordCount(), 3);
  master.Next();  // at the end: no move, no re-run
  EXPECT_TRUE(master.Eof());
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(master.ValueAt(0, 0).AsInteger(), 1);  // look-ahead: no re-run
  EXPECT_EQ(runs, 3);
  master.First();
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(detail.RecordCount(), 2);
  master.SetRecNo(1);  // already there
  EXPECT_EQ(runs, 4);
  // Moving the detail itself does not re-run it.
  detail.Next();
  EXPECT_EQ(runs, 4);
  master.Close();
  EXPECT_FALSE(detail.Active());
  // Unlinked: master moves no longer re-run the detail.
  detail.SetMasterSource(nullptr);
  master.Open();
  EXPECT_EQ(runs, 4);
}

// A batched detail runs once per opening of its master and shows, on every move, the
// rows the per-row query would return: the same rows in the same order.
TEST_F(QueryTest, BatchedDetailRunsOnceAndShowsTheRowsOfEachMasterRow) {
  Query master(&session, "Heads");
  // Head 4 has no lines; a NULL head matches none.
  master.SetSQL("SELECT HEAD_ID FROM HDR UNION ALL SELECT 4 UNION ALL SELECT NULL "
                "ORDER BY 1 NULLS LAST");
  // Both queries get this text. The linked one shows its rows from the batch, while the unlinked
  // one runs it for each head and serves as the reference.
  const std::string per_row =
      "SELECT HEAD_ID, LINE_NO, AMT FROM LIN WHERE HEAD_ID = :HEAD_ID ORDER BY LINE_NO DESC";
  Query detail(&session, "Lines"), plain(&session, "Plain");
  detail.SetSQL(per_row);
  plain.SetSQL(per_row);
  // The rows of one head come apart in this order: the batch brings them together.
  detail.SetDetailBatch("HEAD_ID",
                        "SELECT HEAD_ID, LINE_NO, AMT FROM LIN ORDER BY LINE_NO DESC, HEAD_ID");
  int runs = 0;
  detail.AfterOpen = [&](Query&) { ++runs; };
  data::DataSource src(&master);
  detail.SetMasterSource(&src);
  master.Open();
  EXPECT_EQ(runs, 1);
  auto rows = [](Query& q) {
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next())
      out.push_back(q.FieldByName("HEAD_ID").AsString() + "/" +
                    q.FieldByName("LINE_NO").AsString() + "/" + q.FieldByName("AMT").AsString());
    return out;
  };
  // The second pass goes back to the first head, so rows already shown once must come from the
  // same batch again. Five master rows in two passes still leave runs at 1.
  for (int pass = 0; pass < 2; ++pass) {
    for (master.First(); !master.Eof(); master.Next()) {
      SCOPED_TRACE("head " + master.FieldByName("HEAD_ID").AsString());
      // SetValue hands over NULL as NULL. HEAD_ID = NULL is true for no row, so plain is empty for
      // that head, just as for head 4.
      plain.ParamByName("HEAD_ID").SetValue(master.FieldByName("HEAD_ID").AsValue());
      plain.Open();
      // Compared before rows() moves both cursors: after a master move the detail must stand where
      // a fresh Open stands, at 1, or at 0 when empty.
      EXPECT_EQ(detail.RecNo(), plain.RecNo());
      EXPECT_EQ(detail.RecordCount(), plain.RecordCount());
      EXPECT_EQ(rows(detail), rows(plain));
    }
  }
  EXPECT_EQ(runs, 1);
  // A new opening of the master runs the batch again, once.
  master.Open();
  EXPECT_EQ(runs, 2);
  master.Close();
  EXPECT_FALSE(detail.Active());
  // Without its master the query runs its own text.
  detail.SetMasterSource(nullptr);
  detail.ParamByName("HEAD_ID").AsInteger(3);
  detail.Open();
  EXPECT_EQ(runs, 3);
  // The batch text has no filter and would return the lines of all heads; 3 rows means the text
  // with :HEAD_ID ran.
  EXPECT_EQ(detail.RecordCount(), 3);
  detail.First();
  EXPECT_EQ(detail.FieldByName("LINE_NO").AsInteger(), 3);
}

// At the closing brace src is destroyed before master, and detail outlives both. The link has to
// be dropped by then, or detail would keep a dangling pointer.
TEST_F(QueryTest, DetailOutlivingItsMasterIsSafe) {
  Query detail(&session, "Lines");
  detail.SetSQL("SELECT AMT FROM LIN WHERE HEAD_ID = :HEAD_ID");
  {
    Query master(&session, "Heads");
    master.SetSQL("SELECT HEAD_ID FROM HDR");
    data::DataSource src(&master);
    detail.SetMasterSource(&src);
    master.Open();
    EXPECT_TRUE(detail.Active());
  }
  EXPECT_EQ(detail.MasterSource(), nullptr);
}

// SQLite has no ALTER SESSION and rejects a COMMIT outside a transaction, so both have to be
// accepted without SQLite running them as they stand.
TEST_F(QueryTest, SessionScriptSucceeds) {
  data::Script s(&session, "OraScript1");
  s.SetSQL("ALTER SESSION SET NLS_LANGUAGE='SIMPLIFIED CHINESE';\nCOMMIT;");
  EXPECT_NO_THROW(s.Execute());
  Query q(&session, "Q");
  q.SetSQL("commit");
  EXPECT_NO_THROW(q.ExecSQL());
}

// A semicolon splits only outside quotes and line comments, and a slash only when alone on its
// line, so 4 / 2 remains a division. The terminators are not part of the results, and blank pieces
// are dropped: ;; gives no statement.
TEST(ScriptSplit, StatementsEndWithSemicolonOrSlashLine) {
  struct C {
    const char* text;
    std::vector<std::string> parts;
  } cases[] = {
      {"ALTER SESSION SET NLS_LANGUAGE='SIMPLIFIED CHINESE';\nCOMMIT;",
       {"ALTER SESSION SET NLS_LANGUAGE='SIMPLIFIED CHINESE'", "COMMIT"}},
      {"SELECT ';' FROM DUAL;\n-- a comment; with a semicolon\nCOMMIT", {"SELECT ';' FROM DUAL", "-- a comment; with a semicolon\nCOMMIT"}},
      {"SELECT 1 FROM DUAL\n/\nSELECT 4 / 2 FROM DUAL\n", {"SELECT 1 FROM DUAL", "SELECT 4 / 2 FROM DUAL"}},
      {";;\n  ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(data::Script::Split(c.text), c.parts) << c.text;
}

TEST_F(QueryTest, WritesFailAndLeaveTheLedgerUnchanged) {
  const std::string before = datatest::ReadFile(ledger.path());
  const char* writes[] = {
      "INSERT INTO HDR VALUES (4, 'four')",
      "UPDATE ACCT SET AMOUNT = 0",
      "DELETE FROM LIN",
      "DROP TABLE HDR",
      "CREATE TABLE X (A INTEGER)",
      "CREATE TEMP TABLE X (A INTEGER)",
      "UPDATE HR.HDR SET TITLE = 'x'",
      "ATTACH DATABASE 'other.db' AS OTHER",
      "DETACH DATABASE HR",
      "PRAGMA query_only = OFF",
  };
  for (const char* sql : writes) {
    Query q(&session, "Writer");
    q.SetSQL(sql);
    EXPECT_THROW(q.ExecSQL(), data::EDatabaseError) << sql;
    data::Script s(&session, "Script");
    s.SetSQL(std::string(sql) + ";");
    EXPECT_THROW(s.Execute(), data::EDatabaseError) << sql;
  }
  // Still usable, still unchanged.
  Query q(&session, "Q");
  q.SetSQL("SELECT COUNT(*) FROM HDR");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 3);
  session.Disconnect();
  EXPECT_EQ(datatest::ReadFile(ledger.path()), before);
  EXPECT_FALSE(std::filesystem::exists(ledger.dir() / "other.db"));
}

TEST_F(QueryTest, FailedStatementNamesTheQueryNotTheLogon) {
  Query q(&session, "AcctBalance");
  q.SetSQL("SELECT NO_SUCH_COLUMN FROM HDR");
  try {
    q.Open();
    FAIL();
  } catch (const data::EDatabaseError& e) {
    const std::string m = e.what();
    EXPECT_EQ(m.rfind("AcctBalance: ", 0), 0u) << m;
    EXPECT_NE(m.find("NO_SUCH_COLUMN"), std::string::npos) << m;
    EXPECT_EQ(m.find(ledger.path()), std::string::npos) << m;
    EXPECT_EQ(e.Source(), "AcctBalance");
  }
  EXPECT_FALSE(q.Active());
  // A Query takes one statement; several belong in a Script.
  q.SetSQL("SELECT 1 FROM DUAL; SELECT 2 FROM DUAL");
  EXPECT_THROW(q.Open(), data::EDatabaseError);
  Query unconnected(nullptr, "Lonely");
  unconnected.SetSQL("SELECT 1 FROM DUAL");
  EXPECT_THROW(unconnected.Open(), data::EDatabaseError);
}

TEST(SessionConnect, BadLogonsRaiseCleanErrorsAndCreateNothing) {
  datatest::TempLedger ledger;
  const auto dir = ledger.dir();
  datatest::WriteSql((dir / "other.db").string(), "CREATE TABLE T (A INTEGER);");
  {
    std::ofstream(dir / "notes.txt") << "this is not a database, just some text that is long enough to fill a header page";
  }
  const std::string missing = (dir / "missing.db").string();
  struct C {
    const char* what;
    std::string logon;
  } cases[] = {
      {"missing file", "sqlite:" + missing},
      {"folder", "sqlite:" + dir.string()},
      {"text file", "sqlite:" + (dir / "notes.txt").string()},
      {"database without ledger tables", "sqlite:" + (dir / "other.db").string()},
      {"empty path", "sqlite:"},
      {"empty logon", ""},
      {"oracle logon", "apps/secret@PROD"},
      {"bare file name", ledger.path()},
      {"uri form", "file:" + ledger.path()},
  };
  for (const auto& c : cases) {
    Session s;
    s.SetConnectString(c.logon);
    try {
      s.Connect();
      ADD_FAILURE() << c.what << ": connected";
    } catch (const data::EDatabaseError& e) {
      const std::string m = e.what();
      EXPECT_EQ(m.find("secret"), std::string::npos) << c.what << ": " << m;
      // The prefix sqlite: has 7 characters. The empty logon and the bare prefix are left out: an
      // empty string is found in every text, and the prefix alone may fairly appear in a message.
      if (c.logon.size() > 7) {
        EXPECT_EQ(m.find(c.logon), std::string::npos) << c.what << ": " << m;
      }
    }
    EXPECT_FALSE(s.Connected()) << c.what;
  }
  // sqlite3_open creates a missing file by default, so a refused logon could leave an empty
  // database behind. The next check covers the logon text being taken for a relative path.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists("apps/secret@PROD"));
  // The good one connects.
  Session ok;
  ok.SetConnectString(ledger.logon());
  EXPECT_NO_THROW(ok.Connect());
  EXPECT_TRUE(ok.Connected());
}

TEST(SessionConnect, LedgerLockedByAWriterIsRefused) {
  datatest::TempLedger ledger;
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(ledger.path().c_str(), &writer), SQLITE_OK);
  // An exclusive transaction shuts out readers too, unless the database is in WAL mode.
  // sqlite3_open does not touch the lock, so Connect has to read from the file to notice it.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; INSERT INTO HDR VALUES (9, 'x');", nullptr, nullptr, nullptr),
            SQLITE_OK);
  Session s;
  s.SetConnectString(ledger.logon());
  EXPECT_THROW(s.Connect(), data::EDatabaseError);
  EXPECT_FALSE(s.Connected());
  sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  // The session that failed connects once the writer is gone, so a refused Connect leaves it
  // usable.
  EXPECT_NO_THROW(s.Connect());
}

TEST(SessionConnect, PathWithSpecialCharacters) {
  datatest::TempLedger base;
  // In an SQLite URI, ? starts the options, # the fragment and % an escape. If this path went into
  // a URI unescaped, it would be cut at # and name another file.
  const auto odd = base.dir() / "账 套 #1?x=%.db";
  std::filesystem::copy_file(base.path(), odd);
  Session s;
  s.SetConnectString("sqlite:" + odd.string());
  ASSERT_NO_THROW(s.Connect());
  Query q(&s, "Q");
  q.SetSQL("SELECT COUNT(*) FROM HR.HDR");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 3);
}

// A ReportDataset refers to one query at a time and Data() gives the one set last, so a report can
// be switched to another query without being rebuilt. Its user name stays the same.
TEST_F(QueryTest, ReportDatasetIsRepointed) {
  Query a(&session, "A"), b(&session, "B");
  a.SetSQL("SELECT 'a' AS X FROM DUAL");
  b.SetSQL("SELECT 'b' AS X FROM DUAL");
  a.Open();
  b.Open();
  data::ReportDataset rd("BookSetsF");
  EXPECT_THROW(rd.Data(), data::EDatabaseError);
  rd.SetDataSet(&a);
  EXPECT_EQ(rd.Data().FieldByName("X").AsString(), "a");
  rd.SetDataSet(&b);
  EXPECT_EQ(rd.Data().FieldByName("X").AsString(), "b");
  EXPECT_EQ(rd.UserName(), "BookSetsF");
}

}  // namespace
