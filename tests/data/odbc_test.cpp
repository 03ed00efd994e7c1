// The ODBC session through the unixODBC driver manager and the SQLite ODBC driver, on a
// small ledger, with the Oracle functions loaded into the driver's connection as an
// extension.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ledger_fixture.h"
#include "platform/data/errors.h"
#include "platform/data/odbc.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"

namespace {

// The macros must be string literals, as they are joined to their neighbours at compile time. The
// prefix before the first colon selects the kind of connection; LogonsTest cases use "sqlite:" for
// the embedded one.
std::string OdbcLogon(const std::string& path) {
  return "odbc:DRIVER=" NRV_SQLITE_ODBC_DRIVER ";Database=" + path + ";LoadExt=" NRV_ORACLE_EXTENSION;
}

// Each test gets its own directory, a freshly written ledger and a connected session, so nothing
// one test does can reach the next.
class OdbcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = datatest::TempDir();
    path_ = (dir_ / "ledger.db").string();
    datatest::WriteSql(path_, datatest::kLedgerSql);
    session_.SetConnectString(OdbcLogon(path_));
    session_.Connect();
  }
  void TearDown() override {
    // Disconnected first, so that the ledger file is no longer in use when its directory is
    // removed.
    session_.Disconnect();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string path_;
  data::Session session_;
};

TEST_F(OdbcTest, ParametersOfEveryTypeBindByName) {
  data::Query q(&session_, "Q");
  q.SetSQL("SELECT :I + 1 AS I, :R * 2 AS R, :T || 'x' AS T, NVL(:E, 'null') AS E, "
           "NVL(:N, 'null') AS N, TO_CHAR(TO_DATE(:D, 'YYYY-MM-DD HH24:MI:SS'), 'YYYYMMDD') AS D, "
           ":i AS AGAIN, ':I' AS LITERAL FROM DUAL");
  q.ParamByName("i").AsInteger(41);
  q.ParamByName("R").AsFloat(1.25);
  q.ParamByName("T").AsString("账套");
  q.ParamByName("E").AsString("");
  q.ParamByName("N").Clear();
  q.ParamByName("D").AsDateTime(data::DateTime{2016, 12, 31, 0, 0, 0});
  q.Open();
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName("I").AsInteger(), 42);
  EXPECT_EQ(q.FieldByName("R").AsFloat(), 2.5);
  EXPECT_EQ(q.FieldByName("T").AsString(), "账套x");
  EXPECT_EQ(q.FieldByName("E").AsString(), "null");  // empty text binds as NULL
  EXPECT_EQ(q.FieldByName("N").AsString(), "null");
  EXPECT_EQ(q.FieldByName("D").AsString(), "20161231");
  EXPECT_EQ(q.FieldByName("AGAIN").AsInteger(), 41);
  EXPECT_EQ(q.FieldByName("LITERAL").AsString(), ":I");
}

TEST_F(OdbcTest, AmountsStayExactAndIntegersStayIntegers) {
  data::Query q(&session_, "Q");
  q.SetSQL("SELECT SUM(X) AS S, COUNT(*) AS C, 1234567890123.45 AS F FROM "
           "(SELECT 0.1 AS X FROM DUAL UNION ALL SELECT 0.2 FROM DUAL)");
  q.Open();
  // Adding 0.1 and 0.2 as doubles gives 0.30000000000000004, so this exact comparison fails if the
  // sum is made in binary.
  EXPECT_EQ(q.FieldByName("S").AsFloat(), 0.3);  // the exact SUM of the extension
  EXPECT_EQ(q.FieldByName("C").AsString(), "2");
  // The SQLite driver hands doubles over with 15 significant digits: every amount a
  // ledger holds to the cent below 10^13 comes through unchanged.
  EXPECT_EQ(q.FieldByName("F").AsFloat(), 1234567890123.45);
}

TEST_F(OdbcTest, EmptyTextInAResultReadsAsNull) {
  data::Query q(&session_, "Q");
  q.SetSQL("SELECT '' AS E, NAME FROM GL_SETS_OF_BOOKS ORDER BY SET_OF_BOOKS_ID");
  q.Open();
  EXPECT_TRUE(q.FieldByName("E").IsNull());
  EXPECT_EQ(q.FieldByName("NAME").AsString(), "主账套");
}

TEST_F(OdbcTest, LongTextsArriveWhole) {
  std::string text;
  // Ten bytes a round in UTF-8, nine for the three characters and one for the digit, make 200,000
  // bytes: far more than one ordinary column buffer.
  for (int i = 0; i < 20000; ++i) text += "长文本" + std::to_string(i % 10);
  data::Query q(&session_, "Q");
  q.SetSQL("SELECT :T AS T FROM DUAL");
  q.ParamByName("T").AsString(text);
  q.Open();
  EXPECT_EQ(q.FieldByName("T").AsString(), text);
}

TEST_F(OdbcTest, ALargeResultComesWhole) {
  data::Query q(&session_, "Q");
  q.SetSQL("WITH RECURSIVE N(X) AS (SELECT 1 FROM DUAL UNION ALL SELECT X + 1 FROM N WHERE X < 100000) "
           "SELECT X, X * 0.01 AS A FROM N");
  q.Open();
  int rows = 0;
  double sum = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    ++rows;
    sum += q.FieldByName("A").AsFloat();
  }
  EXPECT_EQ(rows, 100000);
  // 0.01 times 100000 * 100001 / 2 is 50000500. The sum catches a row lost while another is
  // repeated, which the count alone would miss; the tolerance takes up the rounding of the
  // additions.
  EXPECT_NEAR(sum, 50000500.0, 1e-3);
}

TEST_F(OdbcTest, SessionScriptRunsAndWritesAreRefused) {
  data::Script script(&session_, "OraScript1");
  script.SetSQL("ALTER SESSION SET NLS_LANGUAGE='SIMPLIFIED CHINESE';\nCOMMIT;\n");
  EXPECT_NO_THROW(script.Execute());

  // The third statement begins with WITH, so looking at the first word is not enough to tell a
  // write, and the last one tries to lift SQLite's own read-only setting.
  for (const char* write : {"DELETE FROM GL_SETS_OF_BOOKS",
                            "UPDATE GL_SETS_OF_BOOKS SET NAME = 'x'",
                            "WITH A AS (SELECT 1 FROM DUAL) DELETE FROM GL_SETS_OF_BOOKS",
                            "ATTACH DATABASE '/tmp/x.db' AS X",
                            "PRAGMA query_only = OFF"}) {
    data::Query q(&session_, "W");
    q.SetSQL(write);
    EXPECT_THROW(q.ExecSQL(), data::EDatabaseError) << write;
  }
  // The count is 0 if either the DELETE or the UPDATE got through, and 2 if the ledger is as it
  // was written.
  data::Query q(&session_, "Q");
  q.SetSQL("SELECT COUNT(*) AS C FROM GL_SETS_OF_BOOKS WHERE NAME <> 'x'");
  q.Open();
  EXPECT_EQ(q.FieldByName("C").AsInteger(), 2);
}

TEST_F(OdbcTest, SchemaPrefixesAndProfileValuesWork) {
  data::Query q(&session_, "Q");
  // SQLite knows neither Oracle's APPS schema nor package functions, so both names have to be
  // resolved before or while the statement is prepared.
  q.SetSQL("SELECT B.NAME, Fnd_Profile.VALUE('gl_chuna') AS P FROM APPS.GL_SETS_OF_BOOKS B "
           "WHERE B.SET_OF_BOOKS_ID = :ID");
  q.ParamByName("ID").AsInteger(2);
  q.Open();
  EXPECT_EQ(q.FieldByName("NAME").AsString(), "附属账套");
  EXPECT_EQ(q.FieldByName("P").AsString(), "李出纳");
}

TEST_F(OdbcTest, AFailedQueryNamesItselfAndTheDriversMessage) {
  data::Query q(&session_, "AcctBooks");
  q.SetSQL("SELECT NO_SUCH_COLUMN FROM GL_SETS_OF_BOOKS");
  try {
    q.Open();
    FAIL() << "expected an error";
  } catch (const data::EDatabaseError& e) {
    // The source is the name given to the query, which tells the user which of many queries
    // failed.
    EXPECT_EQ(e.Source(), "AcctBooks");
    EXPECT_NE(std::string(e.what()).find("NO_SUCH_COLUMN"), std::string::npos) << e.what();
  }
}

// A frontend that records the progress it is shown and, when told, cancels at once.
class ProgressFrontend : public rt::Frontend {
 public:
  // Takes the application's frontend over for its own lifetime and gives the previous one back at
  // the end, so instances must be destroyed in the reverse order of their creation.
  explicit ProgressFrontend(bool cancel) : cancel_(cancel) { previous_ = rt::App().SetFrontend(this); }
  ~ProgressFrontend() override { rt::App().SetFrontend(previous_); }
  void ShowMessage(const std::string&) override {}
  rt::MsgResult MessageBox(const std::string&, const std::string&, rt::MsgButtons) override {
    return rt::MsgResult::Cancel;
  }
  int RunModal(forms::Form&) override { return 2; }
  void ShowReport(const report::PreparedReport&, const rt::PreviewOptions&) override {}
  // The call is recorded before on_progress runs, so it is counted even when that handler throws.
  // Returning false asks for the statement to be cancelled.
  bool ShowProgress(const rt::ProgressInfo& info) override {
    shown.push_back(info.what);
    if (on_progress) on_progress();
    return !cancel_;
  }
  void HideProgress() override { ++hidden; }

  std::vector<std::string> shown;  // the text of every progress call
  // Lets the tests check that progress is taken down exactly once for a statement that showed it.
  int hidden = 0;
  std::function<void()> on_progress;  // what the user does meanwhile

 private:
  bool cancel_;
  rt::Frontend* previous_ = nullptr;
};

// Counts to `n` in the database: seconds of work for tens of millions.
std::string Counting(const std::string& n, const std::string& select) {
  // The select reads the numbers 1 to n from column X of N. The bound is pasted in as text, and
  // since the rows are made by recursion the work grows with n without needing any data in the
  // ledger.
  return "WITH RECURSIVE N(X) AS (SELECT 1 FROM DUAL UNION ALL SELECT X + 1 FROM N WHERE X < " + n + ") " +
         select;
}

// The same long statements through the ODBC driver and on the embedded ledger, which
// share the long-work handling.
class LongStatementTest : public OdbcTest {
 protected:
  struct Logon {
    const char* what;
    std::string text;
  };
  // Both logons open the same ledger file, and the label says in a failure message which of them
  // it was.
  std::vector<Logon> Logons() const { return {{"odbc", OdbcLogon(path_)}, {"sqlite", "sqlite:" + path_}}; }
};

TEST_F(LongStatementTest, ALongStatementShowsProgressAndGivesItsWholeResult) {
  for (const auto& logon : Logons()) {
    data::Session s;
    s.SetConnectString(logon.text);
    s.Connect();
    ProgressFrontend frontend(false);
    data::Query q(&s, "Q");
    q.SetSQL(Counting("20000000", "SELECT COUNT(*) AS C, SUM(X) AS S FROM N"));
    q.Open();
    EXPECT_EQ(q.FieldByName("C").AsInteger(), 20000000) << logon.what;
    // 20000000 * 20000001 / 2, compared as text so that an exponent or a lost digit shows.
    EXPECT_EQ(q.FieldByName("S").AsString(), "200000010000000") << logon.what;
    ASSERT_FALSE(frontend.shown.empty()) << logon.what;
    for (const auto& what : frontend.shown) EXPECT_EQ(what, "正在查询…") << logon.what;
    EXPECT_EQ(frontend.hidden, 1) << logon.what;
  }
}

TEST_F(LongStatementTest, CancelStopsTheStatementAndTheSessionGoesOn) {
  struct Case {
    const char* what;
    std::string sql;
  };
  // Hours of work each: one in a single step, one spread over blocks of rows that each
  // take long to fill.
  const Case cases[] = {
      {"one long step", Counting("1000000000000", "SELECT COUNT(*) AS C FROM N")},
      {"rows that come slowly", Counting("1000000000000", "SELECT X FROM N WHERE MOD(X, 1000000) = 0")},
  };
  for (const auto& logon : Logons()) {
    data::Session s;
    s.SetConnectString(logon.text);
    s.Connect();
    for (const auto& c : cases) {
      ProgressFrontend frontend(true);
      data::Query q(&s, "Q");
      q.SetSQL(c.sql);
      const auto start = std::chrono::steady_clock::now();
      // Cancelling surfaces as EAbort and not as EDatabaseError, so callers can tell the user's
      // wish from a failure of the database.
      EXPECT_THROW(q.Open(), rt::EAbort) << logon.what << ", " << c.what;
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // Cancelled at the first progress call, half a second in: far from the hours the
      // statement would take, even on a loaded machine.
      EXPECT_LT(seconds, 30) << logon.what << ", " << c.what;
      // One call only: after the first refusal the user is not asked again.
      EXPECT_EQ(frontend.shown.size(), 1u) << logon.what << ", " << c.what;
      EXPECT_EQ(frontend.hidden, 1) << logon.what << ", " << c.what;
      // The cancelled state must not outlast the statement it was meant for.
      EXPECT_FALSE(rt::App().ProgressCancelled());

      // Run on the same session, with a parameter, to show that the cancelled statement has let go
      // of the connection.
      data::Query next(&s, "Next");
      next.SetSQL("SELECT NAME FROM GL_SETS_OF_BOOKS WHERE SET_OF_BOOKS_ID = :ID");
      next.ParamByName("ID").AsInteger(2);
      next.Open();
      EXPECT_EQ(next.FieldByName("NAME").AsString(), "附属账套") << logon.what << ", " << c.what;
    }
  }
}

// A query asked for from an event handled while a statement runs (the window stays
// alive meanwhile) is refused, and the running one stops with that error.
TEST_F(OdbcTest, AStatementWhileAnotherRunsIsRefused) {
  ProgressFrontend frontend(false);
  // Runs inside q.Open(), by way of ShowProgress. The exception of inner.Open() leaves through
  // both, which is why the error caught below carries the name Inner although Slow was opened.
  frontend.on_progress = [this] {
    data::Query inner(&session_, "Inner");
    inner.SetSQL("SELECT 1 AS ONE FROM DUAL");
    inner.Open();
  };
  data::Query q(&session_, "Slow");
  q.SetSQL(Counting("1000000000000", "SELECT COUNT(*) AS C FROM N"));
  try {
    q.Open();
    // ADD_FAILURE goes on where FAIL would return, so the checks after the catch still run.
    ADD_FAILURE() << "no error";
  } catch (const data::EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Inner: the session is still running another statement");
  }
  EXPECT_EQ(frontend.shown.size(), 1u);
  // Taken out so that the next statement could not start Inner again if it came to show progress.
  frontend.on_progress = nullptr;
  data::Query next(&session_, "Next");
  next.SetSQL("SELECT COUNT(*) AS C FROM GL_SETS_OF_BOOKS");
  next.Open();
  EXPECT_EQ(next.FieldByName("C").AsInteger(), 2);
}

TEST_F(OdbcTest, ErrorsOfTheDriverReadAsBefore) {
  struct Case {
    const char* what;
    std::string sql;
    const char* message;
    bool after_progress;  // the error comes once progress was shown
  };
  // ABS of the smallest 64-bit integer has no positive counterpart, so SQLite reports an overflow
  // at exactly the chosen row: row 3000 of 5000 fails quickly while rows are produced, row
  // 15000000 only after work long enough for progress to appear. The messages are compared whole:
  // query name, driver text, native code, SQLSTATE.
  const Case cases[] = {
      {"when prepared", "SELECT NO_SUCH_COLUMN FROM GL_SETS_OF_BOOKS",
       "AcctBooks: [SQLite]no such column: NO_SUCH_COLUMN (1) (HY000)", false},
      {"among the rows",
       Counting("5000", "SELECT X, CASE WHEN X = 3000 THEN ABS(-9223372036854775807 - 1) ELSE X END AS Y FROM N"),
       "AcctBooks: [SQLite]integer overflow (1) (HY000)", false},
      {"after progress was shown",
       Counting("30000000", "SELECT MAX(CASE WHEN X = 15000000 THEN ABS(-9223372036854775807 - 1) ELSE X END) FROM N"),
       "AcctBooks: [SQLite]integer overflow (1) (HY000)", true},
      {"from an Oracle function", "SELECT TO_DATE('2016-13-45', 'YYYY-MM-DD') AS D FROM DUAL",
       "AcctBooks: [SQLite]ORA-01843: not a valid month (1) (HY000)", false},
  };
  for (const auto& c : cases) {
    ProgressFrontend frontend(false);
    data::Query q(&session_, "AcctBooks");
    q.SetSQL(c.sql);
    try {
      q.Open();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const data::EDatabaseError& e) {
      EXPECT_EQ(e.Source(), "AcctBooks") << c.what;
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
    // Checked both ways: quick errors must come without any progress shown, and the late one must
    // come after it.
    EXPECT_EQ(!frontend.shown.empty(), c.after_progress) << c.what;
  }
}

TEST(OdbcConnect, FailuresNameTheCauseAndNeverTheSecret) {
  struct Case {
    const char* logon;
    const char* says;
  };
  // IM002 is the driver manager's SQLSTATE for an unknown data source. The braces let a password
  // contain a semicolon; the last case expects no particular words, as an empty text is found in
  // any message.
  const Case cases[] = {
      {"odbc:DSN=NoSuchSource;UID=ledger;PWD=geheim42", "IM002"},
      {"odbc:DRIVER=/nonexistent/libnodriver.so;PWD={ge;heim42}", "libnodriver"},
      {"odbc:DRIVER=" NRV_SQLITE_ODBC_DRIVER ";Database=/nonexistent/dir/ledger.db;PWD=geheim42", ""},
  };
  for (const auto& c : cases) {
    data::Session s;
    s.SetConnectString(c.logon);
    try {
      s.Connect();
      FAIL() << c.logon << " connected";
    } catch (const data::EDatabaseError& e) {
      const std::string m = e.what();
      EXPECT_EQ(m.find("geheim42"), std::string::npos) << m;
      // Splitting "{ge;heim42}" at the semicolon would mask only its first half and leave this
      // tail in the message.
      EXPECT_EQ(m.find("heim42"), std::string::npos) << m;
      EXPECT_NE(m.find(c.says), std::string::npos) << m;
    }
    EXPECT_FALSE(s.Connected());
  }
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/dir/ledger.db"));
}

// ODBC has only positional markers, so each :name becomes a question mark and its upper-cased name
// is listed once per occurrence, in order; quoted text and comments stay untouched.
TEST(OdbcText, MarkersAndMasks) {
  std::vector<std::string> names;
  EXPECT_EQ(data::PositionalMarkers("SELECT :a, ':b', \":c\" FROM T -- :d\nWHERE X = :A", &names),
            "SELECT ?, ':b', \":c\" FROM T -- :d\nWHERE X = ?");
  EXPECT_EQ(names, (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(data::MaskSecrets("login failed for PWD=abc and abc", "DSN=x;PWD=abc"),
            "login failed for PWD=*** and ***");
  // The braces are quoting and not part of the secret: x;y is what gets masked, and the braces in
  // the message remain.
  EXPECT_EQ(data::MaskSecrets("bad {x;y}", "DSN=x; Password={x;y}"), "bad {***}");
}

}  // namespace
