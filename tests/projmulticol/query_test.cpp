// Every cell of the header and line queries of every variant and edition against the
// plain-loop reference, on the small ledger's ordinary and "JJCOA" sets of books; the
// line query follows the header through the detail link.
#include <gtest/gtest.h>

#include <memory>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/data/portable.h"
#include "reports/projmulticol/datamodule.h"
#include "reports/projmulticol/edition.h"
#include "reports/projmulticol/templates.h"
#include "platform/report/prepared.h"
#include "tests/projmulticol/reference.h"
#include "tests/frame/fixture.h"
#include "tests/support/support.h"

namespace pmc_test {
namespace {

using projmulticol::MultiQuery;
using Texts = std::vector<std::string>;

// Null state is compared before the value, and the text is compared only when one is wanted, so a
// null field and an empty string count as different results.
void ExpectText(const data::Field& f, const std::optional<std::string>& want,
                const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_EQ(f.AsString(), *want) << what;
  }
}

// Amounts are compared within 1e-6 because query and reference may add the same doubles in a
// different order. Null and 0 stay distinct, which matters for columns that do not exist.
void ExpectNum(const data::Field& f, const std::optional<double>& want, const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_NEAR(f.AsFloat(), *want, 1e-6) << what;
  }
}

// Same null rule as ExpectText; used for the line fields that stay null when a line has no
// matching column account.
void ExpectInt(const data::Field& f, const std::optional<int>& want, const std::string& what) {
  EXPECT_EQ(f.IsNull(), !want.has_value()) << what;
  if (want) {
    EXPECT_EQ(f.AsInteger(), *want) << what;
  }
}

std::string N(int n) { return std::to_string(n); }

// One request in raw form. Months are two-digit texts up to "13", and MakeRequest joins them with
// the year, so "03" and "2016" become "03-2016". Project and code bounds are inclusive texts, not
// numbers.
struct Case {
  const char* what;
  bool jj_books;
  const char* year;
  const char* m1;
  const char* m2;
  const char* proj1;
  const char* proj2;
  const char* code1;
  const char* code2;
};

// Project bounds compare as whole strings, while code bounds compare only as many characters as
// the bound has: "5001" to "5001" takes in 500101. With months 05 to 03 no line can be in range,
// yet openings of 05-2016 may still give header rows. The empty project bound must give no rows at
// all.
const Case kCases[] = {
    {"one project, expenses, whole year", false, "2016", "01", "12", "11010101", "11010101",
     "5001", "5001"},
    {"all projects, every account, March to 13", false, "2016", "03", "13", "0", "99999999",
     "1", "9"},
    {"sub-projects, funds codes", false, "2015", "01", "13", "11010102", "1101010299", "9",
     "9"},
    {"old chart, 2006 names, expenses", false, "2006", "01", "12", "11010101", "11010102",
     "504", "504"},
    {"old chart, December to 13", false, "2014", "12", "13", "0", "99999999", "1", "5"},
    {"first month after the last", false, "2016", "05", "03", "11010101", "11010101", "5",
     "5"},
    {"empty project bound", false, "2016", "01", "12", "", "11010101", "5", "5"},
    {"JJ books, whole year", true, "2016", "01", "12", "J", "K", "2", "3"},
    {"JJ books, 2006 from May", true, "2006", "05", "13", "J", "K", "1", "9"},
};

class QueryTest : public ::testing::TestWithParam<frame::Edition> {
 protected:
  void SetUp() override {
    path_ = testsupport::SmallLedger();
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so path_ is never used
    // empty.
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    // The request travels in process-wide globals, so values left by an earlier test have to be
    // cleared first.
    frame::ResetGlobals();
    projmulticol::ResetFamilyGlobals();
  }
  std::string path_;
};

Request MakeRequest(const Case& c) {
  return LedgerRequest(c.jj_books, c.year, c.m1, c.m2, c.proj1, c.proj2, c.code1, c.code2);
}

// OpenMulti receives only the query's id, so the rest of the request has to be in these globals
// before it is called.
void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::PROJ_ID = r.proj_id;
  frame::INS_CODE = r.ins_code;
  frame::YEAR = r.year;
  frame::SelePeriod1 = r.period1;
  frame::SelePeriod2 = r.period2;
  frame::SeleCode1 = r.code1;
  frame::SeleCode2 = r.code2;
  projmulticol::SeleProj1 = r.proj1;
  projmulticol::SeleProj2 = r.proj2;
}

// Opens the pair as a request does and checks every header row and, through the detail
// link, the line rows of every header row. Returns the header and line row counts.
std::pair<int, int> CheckPair(projmulticol::TDM& dm, const std::string& path, const Request& r,
                              const projmulticol::Edition& e, MultiQuery header) {
  Rules rules;
  // The reference rules are derived from the query variant and the edition, so one reference
  // serves them all. The code-length rule applies only off the JJ variants and only where the
  // edition's parity is EvenOr9.
  rules.posted_only = !projmulticol::IsUnposted(header);
  rules.segment2 = projmulticol::IsJJ(header);
  rules.even_or_9 = !rules.segment2 && e.parity == frame::Parity::EvenOr9;
  const std::vector<HeaderRow> want = ReferenceHeader(path, r, rules);
  SetGlobals(r);
  // The return value of OpenMulti is part of the contract: true exactly when the header has rows.
  EXPECT_EQ(dm.OpenMulti(header), !want.empty());
  // The result is not checked here because the line rows are compared for each header row below.
  dm.OpenMulti(projmulticol::LineOf(header));
  data::Query& h = dm.QueryOf(header);
  data::Query& l = dm.QueryOf(projmulticol::LineOf(header));
  EXPECT_EQ(h.RecordCount(), static_cast<int>(want.size()));
  // The rows are walked in step, so unequal counts would pair unrelated rows and flood the output.
  // Returning zeros also keeps a failed pair out of the caller's totals.
  if (h.RecordCount() != static_cast<int>(want.size())) return {0, 0};
  int lines = 0;
  h.First();
  for (const HeaderRow& w : want) {
    const std::string at = w.proj_code + " page " + N(w.page_no);
    EXPECT_EQ(h.FieldByName("PROJCODE").AsString(), w.proj_code) << at;
    EXPECT_EQ(h.FieldByName("PROJNAME").AsString(), w.proj_name) << at;
    EXPECT_EQ(h.FieldByName("PAGENO").AsInteger(), w.page_no) << at;
    EXPECT_EQ(h.FieldByName("TOTPAGE").AsInteger(), w.tot_page) << at;
    // Null when the project has no balance row at all, which differs from an opening of 0.
    ExpectNum(h.FieldByName("BAL1"), w.bal1, at + " BAL1");
    EXPECT_EQ(h.FieldByName("ACCTTYPE").AsInteger(), w.acct_type) << at;
    EXPECT_EQ(h.FieldByName("ASTATUS").AsString(), w.astatus) << at;
    for (int n = 0; n < 12; ++n) {
      // On the last page the columns past the final account must be null in both heading and
      // opening.
      ExpectText(h.FieldByName("H" + N(n + 1)), w.h[n], at + " H" + N(n + 1));
      ExpectNum(h.FieldByName("B" + N(n + 1)), w.b[n], at + " B" + N(n + 1));
    }
    // The reference depends on the project and not on the page, so a project with two header rows
    // must show the same full set of lines under both.
    const std::vector<LineRow> wl = ReferenceLines(path, r, rules, w.proj_code);
    EXPECT_EQ(l.RecordCount(), static_cast<int>(wl.size())) << at;
    if (l.RecordCount() == static_cast<int>(wl.size())) {
      l.First();
      for (size_t i = 0; i < wl.size(); ++i, l.Next()) {
        const LineRow& x = wl[i];
        const std::string la = at + " line " + N(static_cast<int>(i) + 1);
        EXPECT_EQ(l.FieldByName("PROJCODE").AsString(), x.proj_code) << la;
        ExpectText(l.FieldByName("ACCTCODE"), x.acct_code, la + " ACCTCODE");
        // Account, page and column are optional: the zero line of a project without movements has
        // none of them, and a line that matches no column account keeps its code but has no page
        // or column.
        ExpectInt(l.FieldByName("PAGENO"), x.page_no, la + " PAGENO");
        ExpectInt(l.FieldByName("COLNO"), x.col_no, la + " COLNO");
        EXPECT_EQ(l.FieldByName("PERIODNAME").AsString(), x.period_name) << la;
        // Only the presence of the date is compared; its parts are checked as text through AYEAR,
        // AMONTH and ADAY. The zero line has year and month but no date.
        EXPECT_EQ(l.FieldByName("ADATE").IsNull(), !x.adate.has_value()) << la;
        EXPECT_EQ(l.FieldByName("AYEAR").AsString(), x.ayear) << la;
        EXPECT_EQ(l.FieldByName("AMONTH").AsString(), x.amonth) << la;
        ExpectText(l.FieldByName("ADAY"), x.aday, la + " ADAY");
        ExpectText(l.FieldByName("VOUCHERNAME"), x.voucher_name, la + " VOUCHERNAME");
        ExpectText(l.FieldByName("NOTE"), x.note, la + " NOTE");
        EXPECT_NEAR(l.FieldByName("PDR").AsFloat(), x.pdr, 1e-6) << la;
        EXPECT_NEAR(l.FieldByName("PCR").AsFloat(), x.pcr, 1e-6) << la;
        ExpectNum(l.FieldByName("PDCR"), x.pdcr, la + " PDCR");
        ExpectInt(l.FieldByName("ACCTTYPE"), x.acct_type, la + " ACCTTYPE");
        // Zero in the columns a line does not belong to, but null in all twelve on the zero line.
        for (int n = 0; n < 12; ++n) ExpectNum(l.FieldByName("P" + N(n + 1)), x.p[n], la + " P");
      }
    }
    // Counted once per header row, so the lines of a two-page project count twice.
    lines += static_cast<int>(wl.size());
    h.Next();  // the detail link re-runs the line query
  }
  return {static_cast<int>(want.size()), lines};
}

TEST_P(QueryTest, EveryCellOfEveryVariantEqualsTheReference) {
  const projmulticol::Edition& e = projmulticol::EditionOf(GetParam());
  // One data module serves all cases, so each pair is also opened again after the globals have
  // changed.
  auto dm = std::make_unique<projmulticol::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + path_);
  dm->OraSession1.Connect();
  // These totals keep the test from passing when query and reference merely agree on finding
  // nothing.
  int headers = 0, lines = 0, multi_page = 0;
  for (const Case& c : kCases) {
    const Request r = MakeRequest(c);
    // The JJ variants on the JJ books, the plain ones on the ordinary books.
    const MultiQuery variants[2] = {
        c.jj_books ? MultiQuery::ProjBooksJJH : MultiQuery::ProjBooksH,
        c.jj_books ? MultiQuery::ProjBooksJJHU : MultiQuery::ProjBooksHU};
    for (MultiQuery q : variants) {
      SCOPED_TRACE(std::string(c.what) + " / " + std::string(projmulticol::QueryName(q)));
      const auto [hn, ln] = CheckPair(*dm, path_, r, e, q);
      headers += hn;
      lines += ln;
      // CheckPair returns 0 after a count mismatch and otherwise leaves the header past its last
      // row, hence the guard and the rewind.
      if (dm->QueryOf(q).Active() && hn > 0) {
        dm->QueryOf(q).First();
        // Counts header rows of projects with several pages, not the projects themselves: a
        // two-page project adds 2.
        for (int i = 0; i < hn; ++i, dm->QueryOf(q).Next())
          if (dm->QueryOf(q).FieldByName("TOTPAGE").AsInteger() > 1) ++multi_page;
      }
    }
  }
  // The cases reach rows, lines and projects with more than one column page.
  EXPECT_GT(headers, 0);
  EXPECT_GT(lines, 0);
  EXPECT_GT(multi_page, 0);
}

TEST_P(QueryTest, TextsArePortable) {
  const projmulticol::Edition& e = projmulticol::EditionOf(GetParam());
  // The cast relies on the MultiQuery values running from 0 to kMultiQueryCount - 1 without gaps.
  for (int i = 0; i < projmulticol::kMultiQueryCount; ++i) {
    const auto q = static_cast<MultiQuery>(i);
    // An empty list means no complaints; comparing against it prints the actual complaints when
    // the check fails.
    EXPECT_EQ(data::CheckPortable(projmulticol::QueryText(e, q)), std::vector<std::string>{})
        << projmulticol::QueryName(q);
  }
}


// A hand-made ledger holding the edge cases: project P1 with 13 column accounts (the
// last with an opening and no lines), P2 with an opening and no lines, P3 whose account
// openings cancel out and that has no lines, P4 with lines and no balance row, an
// account the dictionary lacks, an odd-length code and an unposted line.
class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetGlobals();
    projmulticol::ResetFamilyGlobals();
    fx_.AddChart(50101, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
    fx_.AddSetOfBooks(1001, "研究所事业账套", 50101);
    std::string values, combos, lines, balances;
    int value_id = 100, combo_id = 1, line_num = 1;
    auto value = [&](int set, const std::string& code, const std::string& name, char type) {
      if (!values.empty()) values += ",\n";
      values += "(" + N(value_id++) + ", " + N(set) + ", '" + code + "', '" + name +
                "', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || '" + type + "')";
    };
    auto combo = [&](const std::string& code, const std::string& proj) {
      if (!combos.empty()) combos += ",\n";
      combos += "(" + N(combo_id) + ", 50101, 'N', '0101', 'D1', '" + code + "', '" + proj + "')";
      return combo_id++;
    };
    auto line = [&](int cc, const std::string& period, const std::string& date, double dr,
                    double cr, const std::string& status = "P") {
      if (!lines.empty()) lines += ",\n";
      lines += "(1, " + N(line_num++) + ", 1001, " + N(cc) + ", '" + period + "', '" + date +
               " 00:00:00', '" + status + "', " + std::to_string(dr) + ", " +
               std::to_string(cr) + ", '摘要')";
    };
    auto balance = [&](int cc, double dr, double cr) {
      if (!balances.empty()) balances += ",\n";
      balances += "(1001, " + N(cc) + ", 'CNY', '01-2016', 'A', " + std::to_string(dr) + ", " +
                  std::to_string(cr) + ")";
    };
    for (const char* p : {"P1", "P2", "P3", "P4"}) value(1005, p, std::string("课题") + p, 'E');
    for (int i = 1; i <= 13; ++i) {
      const std::string code = "5001" + std::string(i < 10 ? "0" : "") + N(i);
      value(1003, code, "费用" + N(i), 'E');
      const int cc = combo(code, "P1");
      if (i < 13) line(cc, i % 2 ? "01-2016" : "03-2016", i % 2 ? "2016-01-05" : "2016-03-07",
                       10.0 * i, 0);
      balance(cc, i == 13 ? 500 : 1, 0);
    }
    value(1003, "200101", "应付", 'L');
    const int p1_pay = combo("200101", "P1");
    line(p1_pay, "01-2016", "2016-01-06", 0, 35);
    balance(combo("500101", "P2"), 70, 20);
    balance(combo("500102", "P3"), 100, 0);
    balance(combo("500103", "P3"), 0, 100);
    line(combo("500101", "P4"), "02-2016", "2016-02-01", 8, 0);
    line(combo("5999", "P4"), "02-2016", "2016-02-02", 5, 0);  // not in the dictionary
    line(combo("50011", "P4"), "02-2016", "2016-02-03", 3, 0);  // odd length
    line(combo("500102", "P4"), "02-2016", "2016-02-04", 2, 0, "U");
    // The adjusting period 13 is dated in December: one December group with period 12.
    const int p4_dec = combo("500104", "P4");
    line(p4_dec, "13-2016", "2016-12-31", 4, 0);
    line(p4_dec, "12-2016", "2016-12-20", 6, 0);
    // Project Q1 (outside P1..P9): a line on 500101 and one on 50010101, whose code
    // 500101 leads; each belongs to its own account's column only.
    value(1005, "Q1", "课题Q1", 'E');
    value(1003, "50010101", "费用1明细", 'E');
    line(combo("500101", "Q1"), "07-2016", "2016-07-08", 50, 0);
    line(combo("50010101", "Q1"), "07-2016", "2016-07-09", 100, 0);
    fx_.Exec(
        "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,"
        " ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES) VALUES\n" + values + ";\n"
        "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,"
        " SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT5) VALUES\n" + combos + ";\n"
        "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, ACTUAL_FLAG) VALUES"
        " (1, 1001, '记字1601-0001', 'A');\n"
        "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,"
        " PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR, DESCRIPTION) VALUES\n" +
        lines + ";\n"
        "INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,"
        " ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES\n" + balances + ";\n");
  }

  // A data module of the edition on the hand-made ledger.
  std::unique_ptr<projmulticol::TDM> Connected(frame::Edition ed) const {
    auto dm = std::make_unique<projmulticol::TDM>(projmulticol::EditionOf(ed));
    dm->OraSession1.SetConnectString("sqlite:" + fx_.Path());
    dm->OraSession1.Connect();
    return dm;
  }

  // The code bounds compare on one character, so "2" to "5" admits 200101 and also 5999. "P9" lies
  // above each fixture project as text.
  Request MakeReq() const {
    Request r;
    r.sob_id = 1001;
    r.acct_id = 50101;
    r.coa_id = 1003;
    r.proj_id = 1005;
    r.ins_code = "0101";
    r.year = "2016";
    r.period1 = "01-2016";
    r.period2 = "13-2016";
    r.proj1 = "P1";
    r.proj2 = "P9";
    r.code1 = "2";
    r.code2 = "5";
    return r;
  }

  frametest::LedgerFixture fx_;
};

// The literal values below are worked out by hand from SetUp, so they also catch an error that the
// reference and the queries might share.
TEST_F(FixtureTest, EdgeCasesEqualTheReferenceAndThePart) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    const projmulticol::Edition& e = projmulticol::EditionOf(ed);
    auto dm = std::make_unique<projmulticol::TDM>(e);
    dm->OraSession1.SetConnectString("sqlite:" + fx_.Path());
    dm->OraSession1.Connect();
    for (MultiQuery q : {MultiQuery::ProjBooksH, MultiQuery::ProjBooksHU}) {
      SCOPED_TRACE(std::string(ed == frame::Edition::N ? "N " : "J ") +
                   std::string(projmulticol::QueryName(q)));
      const bool unposted = projmulticol::IsUnposted(q);
      // Besides comparing, this leaves both queries open and linked for the checks that follow.
      CheckPair(*dm, fx_.Path(), MakeReq(), e, q);
      data::Query& h = dm->QueryOf(q);
      data::Query& l = dm->QueryOf(projmulticol::LineOf(q));
      // P1 page 1, P1 page 2, P2, P4; P3 (openings cancel out, no lines) is left out.
      ASSERT_EQ(h.RecordCount(), 4);
      h.First();
      EXPECT_EQ(h.FieldByName("TOTPAGE").AsInteger(), 2);
      EXPECT_EQ(h.FieldByName("H1").AsString(), "200101应付");  // rank 1: page 1, column 1
      // The sign of column 1 is given for the whole header row, and 200101 is of type 'L'.
      EXPECT_EQ(h.FieldByName("ACCTTYPE").AsInteger(), -1);
      EXPECT_EQ(h.FieldByName("ASTATUS").AsString(), unposted ? "A" : "P");
      EXPECT_EQ(h.FieldByName("H12").AsString(), "500111费用11");  // rank 12
      h.Next();
      // Rank 13 is page 2, column 1: opening and no lines, heading and opening shown.
      EXPECT_EQ(h.FieldByName("PAGENO").AsInteger(), 2);
      EXPECT_EQ(h.FieldByName("H1").AsString(), "500112费用12");
      EXPECT_EQ(h.FieldByName("H2").AsString(), "500113费用13");
      EXPECT_DOUBLE_EQ(h.FieldByName("B2").AsFloat(), 500);
      // The 14 accounts end at column 2 of page 2, so column 3 is null rather than 0.
      EXPECT_TRUE(h.FieldByName("H3").IsNull());
      EXPECT_TRUE(h.FieldByName("B3").IsNull());
      // Every line of the project, also on page 2: amounts only in that page's columns.
      EXPECT_EQ(l.RecordCount(), 13);
      h.Next();
      EXPECT_EQ(h.FieldByName("PROJCODE").AsString(), "P2");
      // 70 - 20 = 50, kept positive because column 1 of P2 is an 'E' account.
      EXPECT_DOUBLE_EQ(h.FieldByName("BAL1").AsFloat(), 50);
      ASSERT_EQ(l.RecordCount(), 1);  // the zero line
      EXPECT_EQ(l.FieldByName("PERIODNAME").AsString(), "01-2016");
      EXPECT_EQ(l.FieldByName("AMONTH").AsString(), "01");
      // The zero line carries a period but no amount and no account.
      EXPECT_TRUE(l.FieldByName("PDCR").IsNull());
      EXPECT_TRUE(l.FieldByName("ACCTCODE").IsNull());
      h.Next();
      EXPECT_EQ(h.FieldByName("PROJCODE").AsString(), "P4");
      EXPECT_TRUE(h.FieldByName("BAL1").IsNull());  // no balance row
      // Unlike BAL1, the opening of an existing column falls back to 0 when there is no balance
      // row.
      EXPECT_DOUBLE_EQ(h.FieldByName("B1").AsFloat(), 0);
      // Columns: 500101, then the unposted 500102, the odd 50011 (not in _N), and 5999
      // without a dictionary entry (sign -1, heading its code alone).
      std::vector<std::string> heads;
      // Headings fill the columns from the left, so the first null ends the list.
      for (int n = 1; n <= 12 && !h.FieldByName("H" + N(n)).IsNull(); ++n)
        heads.push_back(h.FieldByName("H" + N(n)).AsString());
      std::vector<std::string> want = {"500101费用1"};
      if (unposted) want.push_back("500102费用2");
      want.push_back("500104费用4");
      // Codes sort as text: 500104 comes before 50011 because '0' is less than '1' at the fifth
      // character, and 5999 comes last.
      if (ed == frame::Edition::J) want.push_back("50011");
      want.push_back("5999");
      EXPECT_EQ(heads, want);
      bool seen_5999 = false;
      for (l.First(); !l.Eof(); l.Next())
        if (l.FieldByName("ACCTCODE").AsString() == "5999") {
          // Recorded so that the two checks below cannot be passed over silently when the row is
          // absent.
          seen_5999 = true;
          EXPECT_EQ(l.FieldByName("ACCTTYPE").AsInteger(), -1);
          EXPECT_DOUBLE_EQ(l.FieldByName("PDCR").AsFloat(), -5);
        }
      EXPECT_TRUE(seen_5999);
    }
  }
}

TEST_F(FixtureTest, EmptyProjectBoundFindsNothing) {
  const projmulticol::Edition& e = projmulticol::EditionOf(frame::Edition::N);
  auto dm = std::make_unique<projmulticol::TDM>(e);
  dm->OraSession1.SetConnectString("sqlite:" + fx_.Path());
  dm->OraSession1.Connect();
  // The two bounds are cleared in turn, since either one alone must be enough to give an empty
  // result for header and lines.
  for (int which = 0; which < 2; ++which) {
    Request r = MakeReq();
    (which == 0 ? r.proj1 : r.proj2).clear();
    SetGlobals(r);
    EXPECT_FALSE(dm->OpenMulti(MultiQuery::ProjBooksH)) << which;
    EXPECT_FALSE(dm->OpenMulti(MultiQuery::ProjBooksL)) << which;
  }
}

Texts On(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts out;
  if (page >= r.pages.size()) return {"<no page>"};
  for (const auto& o : r.pages[page].objects)
    if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

// The template prepared on the hand-made ledger: P1's two column pages, P2's zero line
// and P4's page; running balance, month total, directions and the page memo.
TEST_F(FixtureTest, TemplatePrintsBalancesAndPageMemos) {
  fx_.AddUserContext("0101");
  fx_.GrantSetOfBooks(50001, 1001);
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    SCOPED_TRACE(ed == frame::Edition::N ? "N" : "J");
    const projmulticol::Edition& e = projmulticol::EditionOf(ed);
    auto dm = std::make_unique<projmulticol::TDM>(e);
    dm->OraSession1.SetConnectString("sqlite:" + fx_.Path());
    dm->OraSession1.Connect();
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    frame::SEGMENT = "SEGMENT5";
    ASSERT_TRUE(dm->OpenBookSets());
    SetGlobals(MakeReq());
    ASSERT_TRUE(dm->OpenMulti(MultiQuery::ProjBooksH));
    dm->OpenMulti(MultiQuery::ProjBooksL);
    dm->frxDBDataset2.SetDataSet(&dm->ProjBooksH);
    dm->frxDBDataset3.SetDataSet(&dm->ProjBooksL);
    report::Report rep;
    projmulticol::BuildTemplate(rep, e, dm->frxDBDataset2, dm->frxDBDataset3, dm->BookSetsF);
    rep.Validate();
    const report::PreparedReport r = rep.PrepareReport();
    ASSERT_EQ(r.pages.size(), 4u);  // P1 page 1, P1 page 2, P2, P4
    EXPECT_EQ(On(r, 0, "TitleM"), Texts{projmulticol::kTitle});
    EXPECT_EQ(On(r, 0, "StatusM"), Texts{""});
    EXPECT_EQ(On(r, 0, "Memo59"), Texts{"年初余额"});
    const Texts memo3 = {On(r, 0, "Memo3")[0], On(r, 1, "Memo3")[0], On(r, 2, "Memo3")[0],
                         On(r, 3, "Memo3")[0]};
    EXPECT_EQ(memo3, (Texts{"序号: 1页-1", "序号: 1页-2", "序号: 1页-1", "序号: 1页-1"}));
    EXPECT_EQ(On(r, 0, "projNameM"), Texts{"课题名称：P1-课题P1"});
    // Page 1 of P1: column 1 is the credit account 200101, so the opening 512 of the
    // project prints as -512 "贷"; January adds 360 of expenses and 35 of the payable.
    EXPECT_EQ(On(r, 0, "OpenTotalM"), Texts{"-512.00"});
    EXPECT_EQ(On(r, 0, "Memo63"), Texts{"贷"});
    EXPECT_EQ(On(r, 0, "MonthSumM"), (Texts{"395.00", "420.00"}));
    EXPECT_EQ(On(r, 0, "YearSumM"), (Texts{"-117.00", "303.00"}));
    EXPECT_EQ(On(r, 0, "YearDirM"), (Texts{"贷", "贷"}));
    // Page 2 of P1 opens and closes with the same balance and side as page 1.
    EXPECT_EQ(On(r, 1, "OpenTotalM"), Texts{"-512.00"});
    EXPECT_EQ(On(r, 1, "Memo63"), Texts{"贷"});
    EXPECT_EQ(On(r, 1, "YearSumM"), (Texts{"-117.00", "303.00"}));
    EXPECT_EQ(On(r, 1, "YearDirM"), (Texts{"贷", "贷"}));
    EXPECT_EQ(On(r, 0, "MonthP1M"), (Texts{"35.00", ""}));
    EXPECT_EQ(On(r, 0, "YearP1M"), (Texts{"35.00", "35.00"}));
    // Page 2: 500112 (120 in March) and 500113 (opening 500, no lines); the lines of
    // page 1's accounts show only their total.
    EXPECT_EQ(On(r, 1, "H2M"), Texts{"500113费用13"});
    EXPECT_EQ(On(r, 1, "OpenB2M"), Texts{"500.00"});
    EXPECT_EQ(On(r, 1, "YearP1M"), (Texts{"1.00", "121.00"}));
    EXPECT_EQ(On(r, 1, "YearP2M"), (Texts{"500.00", "500.00"}));
    EXPECT_EQ(On(r, 1, "H3M"), Texts{""});
    EXPECT_EQ(On(r, 1, "TotalM").size(), 13u);
    // P2: one zero line with only its month; the balance stays.
    EXPECT_EQ(On(r, 2, "MonthM"), Texts{"01"});
    EXPECT_EQ(On(r, 2, "TotalM"), Texts{""});
    EXPECT_EQ(On(r, 2, "YearSumM"), Texts{"50.00"});
    EXPECT_EQ(On(r, 2, "YearDirM"), Texts{"借"});
    // P4: February (the odd code 50011 only in _J, signed -1 as it is not in the
    // dictionary), then December holding period 12 and period 13 in that order.
    const bool n_ed = ed == frame::Edition::N;
    const Texts months = n_ed ? Texts{"02", "02", "12", "12"} : Texts{"02", "02", "02", "12", "12"};
    EXPECT_EQ(On(r, 3, "MonthM"), months);
    EXPECT_EQ(On(r, 3, "MonthSumM"), (Texts{n_ed ? "3.00" : "", "10.00"}));
    const Texts totals = n_ed ? Texts{"8.00", "-5.00", "6.00", "4.00"}
                              : Texts{"8.00", "-5.00", "-3.00", "6.00", "4.00"};
    EXPECT_EQ(On(r, 3, "TotalM"), totals);
  }
}

// A line whose account code begins with another column account's code is in its own
// account's column only: listed once, counted once in the month total.
TEST_F(FixtureTest, ALineLedByAnotherColumnAccountIsInOneColumn) {
  fx_.AddUserContext("0101");
  fx_.GrantSetOfBooks(50001, 1001);
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    SCOPED_TRACE(ed == frame::Edition::N ? "N" : "J");
    const projmulticol::Edition& e = projmulticol::EditionOf(ed);
    auto dm = Connected(ed);
    Request r = MakeReq();
    r.proj1 = r.proj2 = "Q1";
    CheckPair(*dm, fx_.Path(), r, e, MultiQuery::ProjBooksH);
    data::Query& l = dm->ProjBooksL;
    ASSERT_EQ(l.RecordCount(), 2);
    l.First();
    EXPECT_EQ(l.FieldByName("ACCTCODE").AsString(), "500101");
    EXPECT_EQ(l.FieldByName("COLNO").AsInteger(), 1);
    l.Next();
    EXPECT_EQ(l.FieldByName("ACCTCODE").AsString(), "50010101");
    EXPECT_EQ(l.FieldByName("COLNO").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(l.FieldByName("P1").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(l.FieldByName("P2").AsFloat(), 100);
    // The month total of the printed ledger.
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    frame::SEGMENT = "SEGMENT5";
    ASSERT_TRUE(dm->OpenBookSets());
    SetGlobals(r);
    dm->OpenMulti(MultiQuery::ProjBooksH);
    dm->OpenMulti(MultiQuery::ProjBooksL);
    report::Report rep;
    projmulticol::BuildTemplate(rep, e, dm->frxDBDataset2, dm->frxDBDataset3, dm->BookSetsF);
    const report::PreparedReport prepared = rep.PrepareReport();
    ASSERT_EQ(prepared.pages.size(), 1u);
    EXPECT_EQ(On(prepared, 0, "TotalM"), (Texts{"50.00", "100.00"}));
    EXPECT_EQ(On(prepared, 0, "MonthSumM"), Texts{"150.00"});
    EXPECT_EQ(On(prepared, 0, "MonthP1M"), Texts{"50.00"});
    EXPECT_EQ(On(prepared, 0, "MonthP2M"), Texts{"100.00"});
  }
}

// "JJ" at either end of the chart name selects the JJ title; the other names, the empty one
// included, keep the ordinary title.
TEST(Title, FollowsTheChartName) {
  const struct {
    const char* coa_name;
    const char* title;
  } cases[] = {
      {"NRV_COA", projmulticol::kTitle},
      {"JJCOA", projmulticol::kTitleJJ},
      {"NRV_JJ", projmulticol::kTitleJJ},
      {"", projmulticol::kTitle},
  };
  for (const auto& c : cases) EXPECT_EQ(projmulticol::TitleFor(c.coa_name), c.title) << c.coa_name;
  // A balance that rounds to 0.00 counts as level: 0.004 does, 0.005 on the next line does not.
  EXPECT_EQ(projmulticol::DirectionText(1, 0.004), "平");
  EXPECT_EQ(projmulticol::DirectionText(-1, 0.005), "贷");
  // A negative balance keeps the side given by the sign and does not flip to the other one.
  EXPECT_EQ(projmulticol::DirectionText(1, -3), "借");
}

INSTANTIATE_TEST_SUITE_P(Editions, QueryTest,
                         ::testing::Values(frame::Edition::N, frame::Edition::J),
                         [](const auto& info) {
                           // Gives the instances the readable suffixes N and J instead of running
                           // numbers.
                           return std::string(info.param == frame::Edition::N ? "N" : "J");
                         });

}  // namespace
}  // namespace pmc_test
