// The Oracle semantics the SQLite driver gives the queries, as one table of cases:
// each runs one statement on a small ledger and checks the single value it returns
// (or the error it raises).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ledger_fixture.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/runtime/sysutils.h"

namespace {

using data::Value;

// One row of the table below. The members are filled by position, so a new one belongs at the end
// with a default, as error has; otherwise the existing rows would shift.
struct Case {
  // Also becomes the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  // Has to yield exactly one row, whose first column is checked; statements on ACCT therefore
  // count, sum or select by CODE.
  const char* sql;
  // Keys are written without the colon. With P = '100' the prefix case finds 1001, 1002 and
  // 100101, hence 3; with P = '' it must find none. Names that are left out stay unbound, which
  // param_unbound_is_null depends on.
  std::map<std::string, Value> params;
  // Error cases put kNull here to fill the position; it is not compared for them.
  Value expected;
  // When left null, the statement must succeed. When set, the case passes only if opening the
  // query raises a database error containing this text.
  const char* error = nullptr;  // a part of the expected error message
};

// The expected value for SQL NULL. It stands before kCases because objects in one source file are
// initialised in order and the table copies it.
const Value kNull;

// GoogleTest finds this overload by argument type and uses it to describe a failing case; without
// it the struct would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name << ": " << c.sql; }

// Many results follow from the fixture rows, so a change to kLedgerSql can change them. The level
// test counts 1001, 1002, 100101 and abc02, giving 4. Number cases pick values that binary doubles
// miss: 0.1 + 0.2 - 0.3 leaves about 5.6e-17, 0.29 * 100 falls just below 29, and 2.675 is stored
// slightly under the half, yet 0, 29 and 2.68 are expected. In TO_CHAR the width includes a sign
// position: '990.99' gives seven characters and an overflowing '999' gives four '#'.
const Case kCases[] = {
    // NULL and ''
    {"empty_param_matches_no_prefix", "SELECT COUNT(*) FROM ACCT WHERE CODE LIKE :P || '%'", {{"P", ""}}, 0},
    {"set_param_matches_prefix", "SELECT COUNT(*) FROM ACCT WHERE CODE LIKE :P || '%'", {{"P", "100"}}, 3},
    {"concat_nvl_empty", "SELECT 'a' || NVL(NULL, '') FROM DUAL", {}, "a"},
    {"nvl_null", "SELECT NVL(NULL, 5) FROM DUAL", {}, 5},
    {"nvl_empty_text_is_null", "SELECT NVL('', 'x') FROM DUAL", {}, "x"},
    {"nvl_value", "SELECT NVL(AMOUNT, 0) FROM ACCT WHERE CODE = 'abc02'", {}, 0},
    {"nvl2", "SELECT NVL2(NULL, 'y', 'n') FROM DUAL", {}, "n"},
    {"decode_null_matches_null", "SELECT DECODE(NULL, NULL, 'null', 'other') FROM DUAL", {}, "null"},
    {"decode_debit", "SELECT DECODE('A','A','借','E','借','贷') FROM DUAL", {}, "借"},
    {"decode_credit_default", "SELECT DECODE('L','A','借','E','借','贷') FROM DUAL", {}, "贷"},
    {"decode_numbers_by_value", "SELECT DECODE(1, 1.0, 'y', 'n') FROM DUAL", {}, "y"},
    {"decode_no_default", "SELECT DECODE('X', 'Y', 1) FROM DUAL", {}, kNull},
    {"decode_column_null", "SELECT DECODE(AMOUNT, NULL, 'none', 'some') FROM ACCT WHERE CODE = 'abc02'", {}, "none"},
    // SUBSTR, INSTR, TRIM, LENGTH
    {"substr_start_zero", "SELECT SUBSTR('1001234', 0, 4) FROM DUAL", {}, "1001"},
    {"substr_negative", "SELECT SUBSTR('abcdef', -3) FROM DUAL", {}, "def"},
    {"substr_negative_len", "SELECT SUBSTR('abcdef', -3, 2) FROM DUAL", {}, "de"},
    {"substr_past_end", "SELECT SUBSTR('abc', 5) FROM DUAL", {}, kNull},
    {"substr_characters", "SELECT SUBSTR('中文字符', 2, 2) FROM DUAL", {}, "文字"},
    {"substr_zero_length", "SELECT SUBSTR('abc', 1, 0) FROM DUAL", {}, kNull},
    {"substr_of_number", "SELECT SUBSTR(12345, 2, 3) FROM DUAL", {}, "234"},
    {"instr_from_end", "SELECT INSTR('1001.02.03', '.', -1) FROM DUAL", {}, 8},
    {"instr_from_end_second", "SELECT INSTR('中.文.字', '.', -1, 2) FROM DUAL", {}, 2},
    {"instr_occurrence", "SELECT INSTR('a.b.c', '.', 1, 2) FROM DUAL", {}, 4},
    {"instr_start", "SELECT INSTR('a.b.c', '.', 3) FROM DUAL", {}, 4},
    {"instr_absent", "SELECT INSTR('abc', 'z') FROM DUAL", {}, 0},
    {"instr_description_after_amp", "SELECT SUBSTR('项目&子项&名称', INSTR('项目&子项&名称', '&', -1) + 1) FROM DUAL", {}, "名称"},
    {"instr_bad_occurrence", "SELECT INSTR('abc', 'b', 1, 0) FROM DUAL", {}, kNull, "ORA-01428"},
    {"trim_blanks_is_null", "SELECT CASE WHEN TRIM('   ') IS NULL THEN 1 ELSE 0 END FROM DUAL", {}, 1},
    {"trim_keeps_inner", "SELECT TRIM('  a b  ') FROM DUAL", {}, "a b"},
    {"ltrim_set", "SELECT LTRIM('0012', '0') FROM DUAL", {}, "12"},
    {"rtrim_default", "SELECT RTRIM('ab  ') FROM DUAL", {}, "ab"},
    {"length_characters", "SELECT LENGTH('中文') FROM DUAL", {}, 2},
    {"length_empty_is_null", "SELECT LENGTH('') FROM DUAL", {}, kNull},
    {"mod_parity", "SELECT MOD(LENGTH('10010101'), 2) FROM DUAL", {}, 0},
    {"mod_negative", "SELECT MOD(-7, 3) FROM DUAL", {}, -1},
    {"mod_zero", "SELECT MOD(7, 0) FROM DUAL", {}, 7},
    {"lpad", "SELECT LPAD('7', 3, '0') FROM DUAL", {}, "007"},
    // numbers
    {"sum_exact_zero", "SELECT SUM(AMOUNT) FROM ACCT WHERE CODE IN ('1001', '1002', '100101')", {}, 0.0},
    {"sum_integers_stay_integer", "SELECT SUM(LVL) FROM ACCT", {}, 9},
    {"sum_of_nothing_is_null", "SELECT SUM(AMOUNT) FROM ACCT WHERE 1 = 0", {}, kNull},
    {"sum_window",
     "SELECT S FROM (SELECT LINE_NO, HEAD_ID, SUM(AMT) OVER (PARTITION BY HEAD_ID) S FROM LIN) "
     "WHERE HEAD_ID = 3 AND LINE_NO = 1", {}, 6.0},
    {"sum_running_window",
     "SELECT S FROM (SELECT LINE_NO, SUM(AMT) OVER (ORDER BY LINE_NO ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) S "
     "FROM LIN WHERE HEAD_ID = 3) WHERE LINE_NO = 3", {}, 5.0},
    {"sum_bad_text", "SELECT SUM(NAME) FROM ACCT", {}, kNull, "ORA-01722"},
    {"to_number_level", "SELECT COUNT(*) FROM ACCT WHERE LVL BETWEEN TO_NUMBER(:P1) AND TO_NUMBER(:P2)",
     {{"P1", "1"}, {"P2", "2"}}, 4},
    {"to_number_decimal", "SELECT TO_NUMBER(' 12.50 ') FROM DUAL", {}, 12.5},
    {"to_number_bad", "SELECT TO_NUMBER('12a') FROM DUAL", {}, kNull, "ORA-01722"},
    {"to_number_empty", "SELECT TO_NUMBER('') FROM DUAL", {}, kNull},
    {"trunc_number", "SELECT TRUNC(7.9) FROM DUAL", {}, 7},
    {"trunc_negative", "SELECT TRUNC(-7.9) FROM DUAL", {}, -7},
    {"trunc_places", "SELECT TRUNC(1.2399, 2) FROM DUAL", {}, 1.23},
    {"trunc_decimal_product", "SELECT TRUNC(0.29 * 100) FROM DUAL", {}, 29},
    {"trunc_column_page", "SELECT TRUNC((13 - 1 + 12) / 12) FROM DUAL", {}, 2},
    {"trunc_concat_integer", "SELECT 'P' || TRUNC(25 / 2.0) FROM DUAL", {}, "P12"},
    {"round_half_away", "SELECT ROUND(2.675, 2) FROM DUAL", {}, 2.68},
    {"round_1_005", "SELECT ROUND(1.005, 2) FROM DUAL", {}, 1.01},
    {"round_negative_half", "SELECT ROUND(-2.5) FROM DUAL", {}, -3},
    {"to_char_number_plain", "SELECT TO_CHAR(42) FROM DUAL", {}, "42"},
    {"to_char_number_fraction", "SELECT TO_CHAR(0.5) FROM DUAL", {}, ".5"},
    {"to_char_number_fm", "SELECT TO_CHAR(1234.5, 'FM999,990.00') FROM DUAL", {}, "1,234.50"},
    {"to_char_number_padded", "SELECT TO_CHAR(3.14159, '990.99') FROM DUAL", {}, "   3.14"},
    {"to_char_number_negative", "SELECT TO_CHAR(-5, 'FM990') FROM DUAL", {}, "-5"},
    {"to_char_number_zero", "SELECT TO_CHAR(0, 'FM990.00') FROM DUAL", {}, "0.00"},
    {"to_char_number_groups", "SELECT TO_CHAR(1234567.891, 'FM999,999,990.00') FROM DUAL", {}, "1,234,567.89"},
    {"to_char_number_negative_fraction", "SELECT TO_CHAR(-0.5, 'FM990.00') FROM DUAL", {}, "-0.50"},
    {"to_char_number_no_leading_digit", "SELECT TO_CHAR(0.5, '9.99') FROM DUAL", {}, "  .50"},
    {"to_char_number_overflow", "SELECT TO_CHAR(12345, '999') FROM DUAL", {}, "####"},
    // dates
    {"to_char_ymd", "SELECT TO_CHAR(OPENED, 'YYYY-MM-DD') FROM ACCT WHERE CODE = '1002'", {}, "2016-02-29"},
    {"to_char_ym", "SELECT TO_CHAR(OPENED, 'YYYY-MM') FROM ACCT WHERE CODE = '1002'", {}, "2016-02"},
    {"to_char_period", "SELECT TO_CHAR(OPENED, 'MM-YYYY') FROM ACCT WHERE CODE = '1002'", {}, "02-2016"},
    {"to_char_year", "SELECT TO_CHAR(OPENED, 'YYYY') FROM ACCT WHERE CODE = '1002'", {}, "2016"},
    {"to_char_month", "SELECT TO_CHAR(OPENED, 'MM') FROM ACCT WHERE CODE = '1002'", {}, "02"},
    {"to_char_day", "SELECT TO_CHAR(OPENED, 'DD') FROM ACCT WHERE CODE = '1002'", {}, "29"},
    {"to_char_compact", "SELECT TO_CHAR(OPENED, 'YYYYMMDD') FROM ACCT WHERE CODE = '1002'", {}, "20160229"},
    {"to_char_time", "SELECT TO_CHAR(OPENED, 'YYYY-MM-DD HH24:MI:SS') FROM ACCT WHERE CODE = '1002'", {}, "2016-02-29 13:45:10"},
    {"to_char_chinese", "SELECT TO_CHAR(OPENED, 'YYYY\"年\"MM\"月\"DD\"日\"') FROM ACCT WHERE CODE = '1002'", {}, "2016年02月29日"},
    {"to_char_fm", "SELECT TO_CHAR(OPENED, 'FMMM/DD') FROM ACCT WHERE CODE = '1001'", {}, "1/5"},
    {"to_char_date_null", "SELECT TO_CHAR(OPENED, 'YYYY') FROM ACCT WHERE CODE = 'abc02'", {}, kNull},
    {"to_char_bad_format", "SELECT TO_CHAR(OPENED, 'YYYY-QQX') FROM ACCT WHERE CODE = '1002'", {}, kNull, "ORA-01821"},
    {"to_date_default", "SELECT TO_DATE('2016-03-15') FROM DUAL", {}, "2016-03-15 00:00:00"},
    {"to_date_format", "SELECT TO_DATE('20160315', 'YYYYMMDD') FROM DUAL", {}, "2016-03-15 00:00:00"},
    {"to_date_time", "SELECT TO_DATE('2016-03-15 08:05:09', 'YYYY-MM-DD HH24:MI:SS') FROM DUAL", {}, "2016-03-15 08:05:09"},
    {"to_date_compare_text", "SELECT COUNT(*) FROM ACCT WHERE OPENED < TO_DATE('2016-02-01', 'YYYY-MM-DD')", {}, 2},
    {"to_date_invalid_day", "SELECT TO_DATE('20160230', 'YYYYMMDD') FROM DUAL", {}, kNull, "ORA-01847"},
    {"to_date_trailing", "SELECT TO_DATE('2016-03-15x', 'YYYY-MM-DD') FROM DUAL", {}, kNull, "ORA-01830"},
    {"trunc_date", "SELECT TRUNC(OPENED) FROM ACCT WHERE CODE = '1002'", {}, "2016-02-29 00:00:00"},
    {"trunc_date_month", "SELECT TRUNC(OPENED, 'MM') FROM ACCT WHERE CODE = '1002'", {}, "2016-02-01 00:00:00"},
    {"trunc_date_year", "SELECT TRUNC(OPENED, 'YYYY') FROM ACCT WHERE CODE = '1002'", {}, "2016-01-01 00:00:00"},
    {"sysdate", "SELECT SYSDATE FROM DUAL", {}, "2016-03-15 09:30:00"},
    {"sysdate_trunc", "SELECT TRUNC(SYSDATE) FROM DUAL", {}, "2016-03-15 00:00:00"},
    {"sysdate_to_char", "SELECT TO_CHAR(sysdate, 'YYYY') FROM DUAL", {}, "2016"},
    {"sysdate_in_literal_untouched", "SELECT 'SYSDATE' FROM DUAL", {}, "SYSDATE"},
    // site functions, profiles, schemas
    {"profile_site_level", "SELECT Fnd_Profile.VALUE('GL_MONITOR') FROM DUAL", {}, "王主任"},
    {"profile_lower_name", "SELECT fnd_profile.value ('gl_chuna') FROM DUAL", {}, "李出纳"},
    {"profile_with_schema", "SELECT APPS.Fnd_Profile.VALUE('gl_chuna') FROM DUAL", {}, "李出纳"},
    {"profile_no_site_value", "SELECT Fnd_Profile.VALUE('GLJJ_CHUNA') FROM DUAL", {}, kNull},
    {"profile_per_row", "SELECT COUNT(Fnd_Profile.VALUE('GL_MONITOR')) FROM ACCT", {}, 5},
    {"schema_hr", "SELECT COUNT(*) FROM HR.HDR", {}, 3},
    {"schema_join", "SELECT SUM(l.AMT) FROM GL.LIN l JOIN APPS.HDR h ON h.HEAD_ID = l.HEAD_ID WHERE h.TITLE = 'one'", {}, 30.0},
    {"schema_fnd", "SELECT COUNT(*) FROM FND.FND_PROFILE_OPTIONS", {}, 3},
    {"nflex_len_next_level", "SELECT NRV_NFLEX_LEN('1001', 10, '2016') FROM DUAL", {}, 6},
    {"nflex_len_schema", "SELECT apps.NRV_NFLEX_LEN('100101', 10, '2016') FROM DUAL", {}, 8},
    {"nflex_len_leaf", "SELECT NRV_NFLEX_LEN('10010101', 10, '2016') FROM DUAL", {}, 8},
    // For 2006 the only lower values are 1002010 (odd extension) and 10020101 (from
    // 2007): no lower level.
    {"nflex_len_2006", "SELECT NRV_NFLEX_LEN('1002', 10, '2006') FROM DUAL", {}, 4},
    // 1001 extends 100 by one character: another chart's code, not a lower level.
    {"nflex_len_odd_extension", "SELECT NRV_NFLEX_LEN('100', 11, '2016') FROM DUAL", {}, 3},
    // Of the values under 100 only 1002010 (to 2006) has an odd length, as 100 has.
    {"nflex_len_same_parity_only", "SELECT NRV_NFLEX_LEN('100', 10, '2006') FROM DUAL", {}, 7},
    {"nflex_len_2016", "SELECT NRV_NFLEX_LEN('1002', 10, '2016') FROM DUAL", {}, 8},
    {"getref5_own", "SELECT Nrv_Qx_Getref5('INV-001', 9001) FROM DUAL", {}, "INV-001"},
    {"getref5_from_voucher", "SELECT apps.Nrv_Qx_Getref5(NULL, 9001) FROM DUAL", {}, "INV-001"},
    {"getref5_none", "SELECT Nrv_Qx_Getref5(NULL, 9002) FROM DUAL", {}, kNull},
    // LIKE and parameters
    {"like_case_sensitive", "SELECT COUNT(*) FROM ACCT WHERE CODE LIKE 'abc%'", {}, 1},
    {"like_upper", "SELECT COUNT(*) FROM ACCT WHERE CODE LIKE 'ABC%'", {}, 1},
    {"param_case_one_name", "SELECT :a + :A FROM DUAL", {{"A", 2}}, 4},
    {"param_unbound_is_null", "SELECT CASE WHEN :NOT_SET IS NULL THEN 1 ELSE 0 END FROM DUAL", {}, 1},
    {"param_empty_is_null", "SELECT CASE WHEN :E IS NULL THEN 1 ELSE 0 END FROM DUAL", {{"E", ""}}, 1},
    {"param_in_literal_untouched", "SELECT ':a' FROM DUAL", {{"A", 1}}, ":a"},
};

// All cases share one ledger and one connected session, which avoids building a database for each
// statement. That works because the cases only read; a statement that changed session state would
// affect the cases after it.
class OracleSql : public ::testing::TestWithParam<Case> {
 protected:
  // Runs once before the first case. The logon must be set before Connect, and the ledger file
  // must exist before either.
  static void SetUpTestSuite() {
    // Supplies the rows behind the site functions. GL_MONITOR has a value at level 10004 and one
    // at 10001, and the case expects the latter; GLJJ_CHUNA has a value only at 10003, so NULL is
    // expected. Voucher 9001 has 'INV-001' on one line and NULL on the other, while 9002 has only
    // NULL.
    ledger_ = new datatest::TempLedger();
    session_ = new data::Session();
    session_->SetConnectString(ledger_->logon());
    session_->Connect();
  }
  static void TearDownTestSuite() {
    // The session is destroyed first, while its file still exists; deleting the ledger removes the
    // whole folder.
    delete session_;
    delete ledger_;
  }
  // Makes SYSDATE predictable: the cases expect '2016-03-15 09:30:00', and midnight of that day
  // after TRUNC. It is set again for each case.
  void SetUp() override { rt::SetFixedClock(rt::DateTime{2016, 3, 15, 9, 30, 0}); }
  // Takes the fixed time away after each case, so that it does not carry over into other tests of
  // the same program.
  void TearDown() override { rt::SetClock({}); }

  // Static because SetUpTestSuite and TearDownTestSuite are static, and pointers so that the
  // objects are built and destroyed there rather than at program start and exit.
  static datatest::TempLedger* ledger_;
  static data::Session* session_;
};

// Static data members that are not inline need a definition outside the class; both stay null
// until the suite is set up.
datatest::TempLedger* OracleSql::ledger_ = nullptr;
data::Session* OracleSql::session_ = nullptr;

// Runs one row of the table: bind the parameters, open the query, then check either the error text
// or the single value.
TEST_P(OracleSql, Case) {
  const Case& c = GetParam();
  // A new query for each case, so no parameter or open result is carried over from the one before.
  data::Query q(session_, "Q");
  q.SetSQL(c.sql);
  // Binding comes after SetSQL and before Open, so the values are in place when the statement
  // runs.
  for (const auto& [name, v] : c.params) q.ParamByName(name).SetValue(v);
  if (c.error) {
    // Only EDatabaseError is caught; an exception of another type leaves the test body and fails
    // the case.
    try {
      q.Open();
      // Reached only if Open succeeded. FAIL records the failure and returns from the test at
      // once.
      FAIL() << "no error; got " << q.Fields(0).AsString();
    } catch (const data::EDatabaseError& e) {
      // Looks for the expected part, such as 'ORA-01722', anywhere in the message, so the rest of
      // the wording may change.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // The query did not open, so there is no value for the checks below.
    return;
  }
  // Stops the case on an error, since the value checks need an open result. The prepared text is
  // printed to show what the statement had become.
  ASSERT_NO_THROW(q.Open()) << q.PreparedText();
  // Also fatal: with no row or several rows, comparing the first field would say little.
  ASSERT_EQ(q.RecordCount(), 1);
  // A reference into the query's result, so the query has to stay open until the comparison is
  // done.
  const Value& got = q.Fields(0).AsValue();
  // The kinds are printed because two values can have the same text and still differ, such as the
  // number 5 and the text '5'.
  EXPECT_TRUE(got == c.expected) << "got '" << got.AsString() << "' (kind " << static_cast<int>(got.kind())
                                 << "), expected '" << c.expected.AsString() << "' (kind "
                                 << static_cast<int>(c.expected.kind()) << ")";
}

// Names each test after its row, for example Cases/OracleSql.Case/nvl_null, so a single case can
// be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, OracleSql, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
