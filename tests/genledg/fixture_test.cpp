// The queries on a small hand-made ledger that holds each case of the rules at once: an
// account whose first lines are in March, an opening balance without lines, an account
// with neither, opening balances in two currencies, lines only on a disabled detail
// account, a detail code that is also a value of another value set, an even-length code
// in the odd-length edition, and unposted lines.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "frame/datamodule.h"
#include "tests/frame/fixture.h"
#include "tests/genledg/common.h"

namespace genledg_test {
namespace {

constexpr int kChart = 50101, kCoa = 1003, kOtherSet = 2003, kSob = 1001;

void Build(frametest::LedgerFixture& f) {
  f.AddChart(kChart, "NRV_COA", "0101", kCoa);
  f.AddSetOfBooks(kSob, "账套", kChart);
  std::string sql;
  int value_id = 100;
  auto value = [&](int set, const std::string& code, const char* type, const char* summary,
                   const char* enabled) {
    sql += "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,"
           " ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES) VALUES (" +
           std::to_string(value_id++) + ", " + std::to_string(set) + ", '" + code + "', '科目" +
           code + "', '" + enabled + "', '" + summary + "', 'YYYY" + type + "');";
  };
  for (const char* l1 : {"101", "102", "103", "105", "106"}) value(kCoa, l1, "A", "Y", "Y");
  for (const char* l1 : {"104", "201", "202"}) value(kCoa, l1, "L", "Y", "Y");
  for (const char* d : {"10101", "10301", "10401", "10501", "10601", "1060", "20101", "20201"})
    value(kCoa, d, d[0] == '1' && d[2] != '4' ? "A" : "L", "N", "Y");
  value(kCoa, "10201", "A", "N", "N");        // disabled, with lines
  value(kOtherSet, "10401", "A", "N", "Y");   // the same code in another value set
  int ccid = 1;
  std::map<std::string, int> comb;
  for (const char* d : {"10101", "10201", "10301", "10401", "10501", "10601", "1060", "20101", "20201"}) {
    comb[d] = ccid;
    sql += "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID,"
           " SUMMARY_FLAG, SEGMENT1, SEGMENT3) VALUES (" + std::to_string(ccid++) + ", " +
           std::to_string(kChart) + ", 'N', '0101', '" + d + "');";
  }
  auto opening = [&](const char* code, const char* currency, double dr, double cr) {
    sql += "INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE,"
           " PERIOD_NAME, ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES (" +
           std::to_string(kSob) + ", " + std::to_string(comb[code]) + ", '" + currency +
           "', '01-2016', 'A', " + std::to_string(dr) + ", " + std::to_string(cr) + ");";
  };
  opening("10101", "CNY", 1000, 0);
  opening("10201", "CNY", 50, 0);
  opening("10301", "CNY", 100, 0);
  opening("10301", "USD", 999, 0);
  opening("10601", "CNY", 7, 0);
  opening("1060", "CNY", 3, 0);
  opening("20101", "CNY", 0, 80);
  sql += "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, ACTUAL_FLAG) VALUES (1, 1001, 'A');"
         "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, ACTUAL_FLAG) VALUES (2, 1001, 'B');";
  int line = 1;
  auto je = [&](int header, const char* code, const char* period, const char* status, double dr,
                double cr) {
    sql += "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID,"
           " CODE_COMBINATION_ID, PERIOD_NAME, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES (" +
           std::to_string(header) + ", " + std::to_string(line++) + ", " + std::to_string(kSob) +
           ", " + std::to_string(comb[code]) + ", '" + period + "', '" + status + "', " +
           std::to_string(dr) + ", " + std::to_string(cr) + ");";
  };
  je(1, "10101", "01-2016", "P", 10, 0);
  je(1, "10101", "02-2016", "U", 5, 0);
  je(2, "10101", "01-2016", "P", 777, 0);  // a budget journal
  je(1, "10201", "01-2016", "P", 20, 0);   // disabled account only
  je(1, "10401", "02-2016", "P", 0, 30);
  je(1, "10501", "03-2016", "P", 12, 2);
  je(1, "10501", "07-2016", "P", 99, 0);   // after the last period
  je(1, "10601", "01-2016", "P", 1, 0);
  je(1, "1060", "01-2016", "P", 4, 0);
  f.Exec(sql);
}

struct Case {
  frame::Edition edition;
  bool unposted;
  const char* month;
  const char* balances;  // "code:BA0 ..."
  const char* books;     // "code@period:pdr:pcr ..."
};

std::string Num(double x) {
  std::ostringstream s;
  s << std::round(x * 100) / 100;
  return s.str();
}

std::string BalancesOf(data::Query& q) {
  std::string out;
  for (q.First(); !q.Eof(); q.Next())
    out += (out.empty() ? "" : " ") + q.FieldByName("CODE").AsString() + ":" +
           Num(q.FieldByName("BA0").AsFloat());
  return out;
}

std::string BooksOf(data::Query& q) {
  std::string out;
  for (q.First(); !q.Eof(); q.Next())
    out += (out.empty() ? "" : " ") + q.FieldByName("CODE").AsString() + "@" +
           q.FieldByName("PERIODNAME").AsString().substr(0, 2) + ":" +
           Num(q.FieldByName("PDR").AsFloat()) + ":" + Num(q.FieldByName("PCR").AsFloat());
  return out;
}

TEST(Fixture, RowsOfEveryRuleInOneLedger) {
  frametest::LedgerFixture f;
  Build(f);
  using E = frame::Edition;
  // 101: lines in 01 and (unposted) 02; the budget journal never counts.
  // 102: an opening balance and lines on a disabled detail account, which count like any
  // other: the opening holds its balance, so the activity holds its lines.
  // 103: the CNY opening only. 104: counted once although its code is in two value sets.
  // 105: first lines in March. 106: the even-length 1060 takes no part in the _J edition.
  // 201: opening and no lines: zero rows. 202: neither: no row.
  const Case cases[] = {
      {E::Plain, false, "03", "101:1000 102:50 103:100 104:0 105:0 106:10 201:80 202:0",
       "101@01:10:0 101@02:0:0 101@03:0:0 102@01:20:0 102@02:0:0 102@03:0:0 103@01:0:0 "
       "103@02:0:0 103@03:0:0 104@01:0:0 104@02:0:30 104@03:0:0 105@01:0:0 105@02:0:0 "
       "105@03:12:2 106@01:5:0 106@02:0:0 106@03:0:0 201@01:0:0 201@02:0:0 201@03:0:0"},
      {E::Plain, true, "02", "101:1000 102:50 103:100 104:0 105:0 106:10 201:80 202:0",
       "101@01:10:0 101@02:5:0 102@01:20:0 102@02:0:0 103@01:0:0 103@02:0:0 104@01:0:0 "
       "104@02:0:30 106@01:5:0 106@02:0:0 201@01:0:0 201@02:0:0"},
      {E::J, false, "01", "101:1000 102:50 103:100 104:0 105:0 106:7 201:80 202:0",
       "101@01:10:0 102@01:20:0 103@01:0:0 106@01:1:0 201@01:0:0"},
      {E::J, false, "13", "101:1000 102:50 103:100 104:0 105:0 106:7 201:80 202:0", nullptr},
  };
  for (const Case& c : cases) {
    const genledg::Edition& e = genledg::EditionOf(c.edition);
    Books b{kSob, kChart, kCoa, "0101"};
    SetGlobals(MakeRequest(b, "2016", c.month, "100", "999", c.unposted));
    auto dm = ConnectedDM(e, f.Path());
    dm->OpenAcctBalance();
    EXPECT_EQ(BalancesOf(dm->AcctBalance), c.balances) << c.month;
    data::Query& q = c.unposted ? dm->AcctBooksU : dm->AcctBooks;
    c.unposted ? dm->OpenAcctBooksU() : dm->OpenAcctBooks();
    if (c.books) {
      EXPECT_EQ(BooksOf(q), c.books) << c.month;
    } else {
      // Period "13" takes part like any other: thirteen rows per account, 01 to 13.
      std::map<std::string, int> per_code;
      for (q.First(); !q.Eof(); q.Next()) ++per_code[q.FieldByName("CODE").AsString()];
      EXPECT_EQ(per_code, (std::map<std::string, int>{
                              {"101", 13}, {"102", 13}, {"103", 13}, {"104", 13}, {"105", 13},
                              {"106", 13}, {"201", 13}}));
      q.Last();
      EXPECT_EQ(q.FieldByName("PERIODNAME").AsString(), "13-2016");
    }
    // The reference computes the same rows from the raw tables.
    const Request r = MakeRequest(b, "2016", c.month, "100", "999", c.unposted);
    EXPECT_EQ(ReferenceBooks(f.Path(), r, RulesOf(e)).size(),
              static_cast<size_t>(q.RecordCount())) << c.month;
  }
}

// A start code typed shorter than a level-1 code is used as typed: the range compares
// that many characters and the zero rows of an opening balance take that many.
TEST(Fixture, ShortTypedCodesCompareAsTyped) {
  frametest::LedgerFixture f;
  Build(f);
  SetGlobals(MakeRequest({kSob, kChart, kCoa, "0101"}, "2016", "01", "2", "2", false));
  auto dm = ConnectedDM(genledg::EditionOf(frame::Edition::Plain), f.Path());
  dm->OpenAcctBalance();
  EXPECT_EQ(BalancesOf(dm->AcctBalance), "201:80 202:0");
  dm->OpenAcctBooks();
  EXPECT_EQ(BooksOf(dm->AcctBooks), "2@01:0:0");
}

}  // namespace
}  // namespace genledg_test
