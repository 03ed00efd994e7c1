// SQL text handling without a database: values, .sql headers, placeholders, the
// parameter scan, the Oracle rewrite, the portability check, in-memory tables.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/data/memtable.h"
#include "platform/data/oracle.h"
#include "platform/data/portable.h"
#include "platform/data/sqlfile.h"
#include "platform/data/value.h"
#include "platform/runtime/exceptions.h"

namespace {

using data::Value;

// A null Value converts to an empty text or to zero; text that is no number or date throws
// EConvertError.
TEST(ValueTest, Conversions) {
  EXPECT_EQ(Value().AsString(), "");
  EXPECT_EQ(Value().AsInteger(), 0);
  EXPECT_EQ(Value().AsFloat(), 0.0);
  EXPECT_EQ(Value(3.0).AsString(), "3");
  EXPECT_EQ(Value(0.1).AsString(), "0.1");
  EXPECT_EQ(Value(-1234.5).AsString(), "-1234.5");
  // In a double this sum is 0.30000000000000004, so the text has to be rounded to fewer than 17
  // significant digits.
  EXPECT_EQ(Value(0.1 + 0.2).AsString(), "0.3");
  EXPECT_EQ(Value(42).AsString(), "42");
  EXPECT_EQ(Value(" 17 ").AsInteger(), 17);
  EXPECT_EQ(Value("2.5").AsFloat(), 2.5);
  EXPECT_EQ(Value(2.5).AsInteger(), 3);  // half away from zero
  EXPECT_THROW(Value("12x").AsInteger(), rt::EConvertError);
  EXPECT_THROW(Value("abc").AsFloat(), rt::EConvertError);
  EXPECT_EQ(Value("2016-02-29 13:45:10").AsDateTime(), (rt::DateTime{2016, 2, 29, 13, 45, 10}));
  EXPECT_EQ(Value("2016-02-29").AsDateTime(), (rt::DateTime{2016, 2, 29, 0, 0, 0}));
  EXPECT_THROW(Value("2016-02-30").AsDateTime(), rt::EConvertError);
  // Equality takes the kind into account, so a check against Value(1) elsewhere also proves that
  // an integer was stored.
  EXPECT_FALSE(Value(1) == Value(1.0));
}

TEST(SqlFileTest, HeaderDeclaresParamsAndColumns) {
  const auto f = data::ParseSqlFile(
      "-- AcctBalance: balances per account\n"
      "-- param: SOB_ID integer 1\n"
      "-- param: Period_Name1 text '01-2016'\n"
      "-- param: NAME text 'it''s'\n"
      "-- param: P1 text ''\n"
      "-- param: D date '2016-03-01'\n"
      "-- param: X float null\n"
      "-- column: IDATE date\n"
      "\n"
      "SELECT 1\n-- a comment inside\nFROM DUAL\n");
  ASSERT_EQ(f.params.size(), 6u);
  EXPECT_EQ(f.params[0].name, "SOB_ID");
  EXPECT_EQ(f.params[0].default_value, Value(1));
  EXPECT_EQ(f.params[1].name, "PERIOD_NAME1");
  EXPECT_EQ(f.params[1].default_value, Value("01-2016"));
  EXPECT_EQ(f.params[2].default_value, Value("it's"));
  // An empty quoted text becomes null, as in Oracle.
  EXPECT_TRUE(f.params[3].default_value.IsNull());
  EXPECT_EQ(f.params[4].default_value, Value("2016-03-01 00:00:00"));
  EXPECT_TRUE(f.params[5].default_value.IsNull());
  ASSERT_EQ(f.columns.size(), 1u);
  EXPECT_EQ(f.columns[0].type, data::FieldType::Date);
  // The header and the blank line after it are cut off, but a comment further down belongs to the
  // statement and stays.
  EXPECT_EQ(f.statement, "SELECT 1\n-- a comment inside\nFROM DUAL\n");
}

TEST(SqlFileTest, MalformedHeaderLinesAreErrors) {
  // Each entry has a sound statement, so only its header line can cause the throw. An integer
  // default of 1.5 is refused, although Value(2.5).AsInteger() would round.
  const char* bad[] = {
      "-- param: X\nSELECT 1",
      "-- param: X integer\nSELECT 1",
      "-- param: X number 1\nSELECT 1",
      "-- param: X integer abc\nSELECT 1",
      "-- param: X integer 1.5\nSELECT 1",
      "-- param: X text 'open\nSELECT 1",
      "-- param: X date 2016-02-30\nSELECT 1",
      "-- column: C\nSELECT 1",
  };
  for (const char* t : bad) EXPECT_THROW(data::ParseSqlFile(t), std::invalid_argument) << t;
}

TEST(SqlFileTest, ExpandSqlFromConstantsOnly) {
  const std::map<std::string, std::string, std::less<>> m = {{"CUT", "14"}, {"PARITY", "MOD(LENGTH(X), 2) = 0"}};
  EXPECT_EQ(data::ExpandSql("SUBSTR(X, 1, {{CUT}}) WHERE {{ PARITY }}", m),
            "SUBSTR(X, 1, 14) WHERE MOD(LENGTH(X), 2) = 0");
  EXPECT_EQ(data::ExpandSql("no placeholders", m), "no placeholders");
  EXPECT_THROW(data::ExpandSql("{{UNKNOWN}}", m), std::invalid_argument);
  EXPECT_THROW(data::ExpandSql("{{CUT", m), std::invalid_argument);
  // A value is inserted as it stands, not expanded again.
  const std::map<std::string, std::string, std::less<>> m2 = {{"A", "{{B}}"}};
  // B is not in the map, so a second pass over the result would throw.
  EXPECT_EQ(data::ExpandSql("{{A}}", m2), "{{B}}");
}

TEST(SqlFileTest, ParamNamesSkipLiteralsAndComments) {
  // Names come back upper-cased in order of first use: :A repeats :a, and the double colon of a
  // cast starts no parameter.
  EXPECT_EQ(data::SqlParamNames("SELECT :a, :B, ':c', \":d\" -- :e\n /* :f */ FROM T WHERE X = :A AND Y::text = :g_1"),
            (std::vector<std::string>{"A", "B", "G_1"}));
}

TEST(RewriteTest, OnlyTheUnparsableFormsChange) {
  // A bare SYSDATE gains parentheses, but not where it has them already or is a column, as in
  // t.SYSDATE. The APPS prefix is dropped before a function call, while the HR prefix of a table
  // stays. Parameter names are upper-cased to match what SqlParamNames returns.
  struct C {
    const char* in;
    const char* out;
  } cases[] = {
      {"SELECT SYSDATE FROM DUAL", "SELECT SYSDATE() FROM DUAL"},
      {"SELECT sysdate - 1, SYSDATE() FROM DUAL", "SELECT sysdate() - 1, SYSDATE() FROM DUAL"},
      {"SELECT t.SYSDATE FROM T t", "SELECT t.SYSDATE FROM T t"},
      {"SELECT 'SYSDATE', \"SYSDATE\" -- SYSDATE\nFROM DUAL", "SELECT 'SYSDATE', \"SYSDATE\" -- SYSDATE\nFROM DUAL"},
      {"SELECT Fnd_Profile.VALUE('GL_MONITOR') M", "SELECT NRV_PROFILE_VALUE('GL_MONITOR') M"},
      {"SELECT apps.fnd_profile . value ('x')", "SELECT NRV_PROFILE_VALUE ('x')"},
      {"SELECT 'Fnd_Profile.VALUE(1)' /* Fnd_Profile.VALUE(2) */", "SELECT 'Fnd_Profile.VALUE(1)' /* Fnd_Profile.VALUE(2) */"},
      {"SELECT APPS.Nrv_Qx_Getref5(A, B) FROM T", "SELECT Nrv_Qx_Getref5(A, B) FROM T"},
      {"SELECT HR.HR_ALL_ORGANIZATION_UNITS.NAME FROM HR.HR_ALL_ORGANIZATION_UNITS",
       "SELECT HR.HR_ALL_ORGANIZATION_UNITS.NAME FROM HR.HR_ALL_ORGANIZATION_UNITS"},
      {"WHERE A = :sob_id AND B = ':x'", "WHERE A = :SOB_ID AND B = ':x'"},
  };
  for (const auto& c : cases) EXPECT_EQ(data::RewriteOracleSql(c.in), c.out) << c.in;
}

TEST(PortableTest, FindsTheFormsOneDatabaseLacks) {
  struct C {
    const char* sql;
    // The comparison is exact, so the order and number of messages count; an empty list means
    // nothing was found. AS is reported only before a table alias, not in CAST or before a column
    // alias.
    std::vector<std::string> problems;
  } cases[] = {
      {"SELECT a.X AS Y FROM T a LEFT JOIN U b ON b.K = a.K WHERE a.X IS NOT NULL ORDER BY 1 NULLS LAST", {}},
      {"SELECT CAST(X AS INTEGER) FROM T", {}},
      {"SELECT X FROM T, U WHERE T.K = U.K(+)", {"(+) outer join"}},
      {"SELECT X FROM T AS a", {"AS before a table alias"}},
      {"SELECT X FROM HR.T AS a", {"AS before a table alias"}},
      {"SELECT X FROM (SELECT 1 X FROM DUAL) AS s", {"AS before a table alias"}},
      {"SELECT X FROM T a JOIN U AS b ON 1 = 1", {"AS before a table alias"}},
      {"SELECT X FROM T a, U AS b", {"AS before a table alias"}},
      {"SELECT X FROM T EXCEPT SELECT X FROM U", {"EXCEPT"}},
      {"SELECT X FROM T MINUS SELECT X FROM U", {"MINUS"}},
      {"SELECT X FROM T LIMIT 5", {"LIMIT"}},
      {"SELECT X FROM T WHERE ROWNUM < 2", {"ROWNUM"}},
      {"SELECT IFNULL(X, 0), strftime('%Y', D), printf('%d', 1) FROM T", {"IFNULL", "strftime", "printf"}},
      {"SELECT `X` FROM T", {"backtick quotes"}},
      {"SELECT 'LIMIT (+) `x`' FROM T -- MINUS\n/* ROWNUM */", {}},
      {"SELECT \"LIMIT\" FROM T", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(data::CheckPortable(c.sql), c.problems) << c.sql;
}

TEST(OracleDateFormat, Formats) {
  EXPECT_EQ(data::FormatOracleDate("2016-03-05 07:08:09", "YYYY-MM-DD HH24:MI:SS"), "2016-03-05 07:08:09");
  // HH runs on a 12-hour clock, so 17 becomes 05, and AM prints the half of the day that the time
  // falls in, here the afternoon.
  EXPECT_EQ(data::FormatOracleDate("2016-03-05 17:08:09", "HH:MI AM"), "05:08 下午");
  EXPECT_EQ(data::FormatOracleDate("2016-03-05", "YY/MM"), "16/03");
  // Day of the year: 31 + 29 + 5 = 65, padded to three digits.
  EXPECT_EQ(data::FormatOracleDate("2016-03-05", "DDD"), "065");
  // The last character is no format element, and it throws instead of being copied to the output.
  EXPECT_THROW(data::FormatOracleDate("2016-03-05", "YYYY年"), std::invalid_argument);
  EXPECT_THROW(data::FormatOracleDate("March", "YYYY"), std::invalid_argument);
}

TEST(MemTableTest, RowsColumnsAndLookAhead) {
  data::MemTable t("Voucher", std::vector<std::string>{"INO", "DR"}, {{"100", 5.5}, {"99", Value()}});
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.FieldByName("ino").AsString(), "100");
  EXPECT_EQ(t.ValueAt(1, 0).AsString(), "99");
  // RecNo counts from 1 and ValueAt from 0; reading row 1 ahead has not moved the cursor.
  EXPECT_EQ(t.RecNo(), 1);
  t.Next();
  EXPECT_EQ(t.FieldByName("DR").AsFloat(), 0.0);
  // A row past the end reads as null instead of throwing.
  EXPECT_TRUE(t.ValueAt(5, 0).IsNull());
  t.AppendRow({"98", 1});
  EXPECT_EQ(t.RecordCount(), 3);
  // Next had moved to record 2, so appending puts the cursor back on the first record.
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_THROW(t.AppendRow({"only one"}), std::invalid_argument);
  t.Close();
  EXPECT_FALSE(t.Active());
  t.Open();
  // Closing keeps the rows, the appended one included.
  EXPECT_EQ(t.RecordCount(), 3);
}

}  // namespace
