// The detail query's edge cases on a fixture with exact data: payments as rows of their
// own and in the opening sums, opening balances that stand, cancel out through a payment
// or are missing, payments above the invoices, the accounting error marker, merged
// general-ledger journals, the filters, a start after the end, the order by number; and
// every cell of every edition against the plain-loop reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "tests/paydetail/common.h"
#include "tests/paydetail/fixture.h"

namespace paydetail_test {
namespace {

// Fills in the fixture's ordinary books and, by default, all suppliers and accounts 2302 to 2305.
// Requests on the "JJ" books can't come from here and call On directly.
Request FxRequest(const std::string& p1, const std::string& p2, const std::string& vendor = "ALL",
                  const std::string& code1 = "2302", const std::string& code2 = "2305") {
  return On(Books{kFxSob, kFxChart, kFxCoa, "0101", "FX_COA_INS"}, p1, p2, code1, code2, vendor);
}

// A row as the query gives it: number, date, DR, CR, ERR, BALDR, BALCR.
struct Want {
  // Written as a plain number because the order is numeric: 100000 comes after 99999, where a
  // comparison as text would put it first.
  long long no;
  const char* idate;  // nullptr: NULL
  // "NULL" and "0.00" are different expectations: an invoice line has no debit at all, while an
  // empty row carries zeros in both columns.
  const char* dr;     // two decimals, or "NULL"
  const char* cr;
  const char* err;    // nullptr: NULL
  const char* baldr;
  const char* balcr;
};

// Turns an amount into text so that a NULL stays distinct from zero: 30 gives "30.00", a NULL
// gives "NULL". Rounding to two decimals also keeps floating-point noise out of the comparison.
std::string Fixed(const data::Field& f) {
  if (f.IsNull()) return "NULL";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", f.AsFloat());
  return buf;
}

// Walks the open query and the expected rows side by side. Its ASSERT returns from this helper
// only, so the caller carries on with its next case.
void ExpectRows(data::Query& q, const std::vector<Want>& want, const std::string& what) {
  int i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    // Must come before want[i]: a surplus row would otherwise read past the end of the vector.
    ASSERT_LT(i, static_cast<int>(want.size())) << what << ": more rows than expected";
    const Want& w = want[i];
    const std::string at = what + " row " + std::to_string(i + 1);
    EXPECT_EQ(q.FieldByName("NO").AsInteger(), w.no) << at;
    EXPECT_EQ(q.FieldByName("IDATE").IsNull() ? std::string("NULL")
                                              : q.FieldByName("IDATE").AsString(),
              w.idate ? w.idate : "NULL")
        << at;
    EXPECT_EQ(Fixed(q.FieldByName("DR")), w.dr) << at;
    EXPECT_EQ(Fixed(q.FieldByName("CR")), w.cr) << at;
    // ERR has three states among the expected rows: "*" on the line with the accounting error, a
    // blank on the rows of 99999 and NULL elsewhere. A blank and a NULL must not be treated as
    // one.
    EXPECT_EQ(q.FieldByName("ERR").IsNull() ? std::string("NULL") : q.FieldByName("ERR").AsString(),
              w.err ? w.err : "NULL")
        << at;
    // A supplier without any opening gives NULL here, one that has only opening invoices gives
    // 0.00 in BALDR.
    EXPECT_EQ(Fixed(q.FieldByName("BALDR")), w.baldr) << at;
    EXPECT_EQ(Fixed(q.FieldByName("BALCR")), w.balcr) << at;
  }
  // Catches missing rows, which the loop can't see, since it ends with the query.
  EXPECT_EQ(i, static_cast<int>(want.size())) << what;
}

class FixtureTest : public ::testing::Test {
 protected:
  // GoogleTest creates a new fixture object for every test, so each test has its own PayFixture.
  PayFixture fx_;
};

TEST_F(FixtureTest, EdgeCasesOfTheDetailRows) {
  struct Case {
    const char* name;
    Request request;
    // In the query's order. An empty list also means that OpenAPInvoices must return false.
    std::vector<Want> rows;
  };
  // The first two cases check each other. In the year's run supplier 9 opens with CR 100.00 and
  // has an invoice of 50.00 and a payment of 30.00. With the start at 2016-07-01 these lie before
  // it, so the opening becomes CR 150.00 and DR 30.00; 99999 likewise goes from 70.00 to 570.00.
  // The end, 2016-03-31, does not limit the sums: supplier 12's 10.00 of 2016-04-01 is in its
  // 15.00. The opening sums repeat on every row of a counterparty, so adding them up over rows
  // would count them more than once.
  const Case cases[] = {
      {"a year: invoices, payments, an empty row, merged journals, numbers above 99999 last",
       FxRequest("2016-01-01", "2016-12-31"),
       {{9, "2016-02-01", "NULL", "50.00", "*", "0.00", "100.00"},
        {9, "2016-03-01", "30.00", "NULL", nullptr, "0.00", "100.00"},
        {10, nullptr, "0.00", "0.00", nullptr, "50.00", "200.00"},
        {12, "2016-04-01", "NULL", "10.00", nullptr, "0.00", "5.00"},
        {13, "2016-04-02", "NULL", "20.00", nullptr, "0.00", "7.00"},
        {14, "2016-05-05", "NULL", "10.00", nullptr, "NULL", "NULL"},
        {14, "2016-05-06", "25.00", "NULL", nullptr, "NULL", "NULL"},
        {99999, "2016-01-15", "NULL", "500.00", " ", "0.00", "70.00"},
        {99999, "2016-01-21", "25.00", "NULL", " ", "0.00", "70.00"},
        {100000, "2016-05-01", "NULL", "40.00", nullptr, "NULL", "NULL"}}},
      {"start after end: every supplier with a balance as an empty row",
       FxRequest("2016-07-01", "2016-03-31"),
       {{9, nullptr, "0.00", "0.00", nullptr, "30.00", "150.00"},
        {10, nullptr, "0.00", "0.00", nullptr, "50.00", "200.00"},
        {12, nullptr, "0.00", "0.00", nullptr, "0.00", "15.00"},
        {13, nullptr, "0.00", "0.00", nullptr, "0.00", "27.00"},
        {14, nullptr, "0.00", "0.00", nullptr, "25.00", "10.00"},
        {99999, nullptr, "0.00", "0.00", nullptr, "25.00", "570.00"},
        {100000, nullptr, "0.00", "0.00", nullptr, "0.00", "40.00"}}},
      {"an invoice paid in full before the start is not listed",
       FxRequest("2016-01-01", "2016-12-31", "11"), {}},
      {"a payment alone in the range is a row of its own",
       FxRequest("2016-03-01", "2016-03-31", "9"),
       {{9, "2016-03-01", "30.00", "NULL", nullptr, "0.00", "150.00"}}},
      // Its opening belongs in the grand balance like a supplier's: an empty row.
      {"general-ledger-only lines before the start only: 99999 as an empty row",
       FxRequest("2016-02-01", "2016-12-31", "99999"),
       {{99999, nullptr, "0.00", "0.00", nullptr, "25.00", "570.00"}}},
      {"general-ledger-only lines alone", FxRequest("2016-01-01", "2016-12-31", "99999"),
       {{99999, "2016-01-15", "NULL", "500.00", " ", "0.00", "70.00"},
        {99999, "2016-01-21", "25.00", "NULL", " ", "0.00", "70.00"}}},
      {"the box's initial text matches nothing", FxRequest("2016-01-01", "2016-12-31", "VendorCB"),
       {}},
      {"an empty range code", FxRequest("2016-01-01", "2016-12-31", "ALL", "", "2305"), {}},
      {"first code of four, last of six",
       FxRequest("2016-01-01", "2016-12-31", "9", "2305", "230501"),
       {{9, "2016-02-01", "NULL", "50.00", "*", "0.00", "100.00"},
        {9, "2016-03-01", "30.00", "NULL", nullptr, "0.00", "100.00"}}},
  };
  // One data module serves all the cases, so each opening also has to replace the rows of the case
  // before it.
  auto dm = ConnectedDM(frame::Edition::N, fx_.Path());
  for (const Case& c : cases) {
    // OpenAPInvoices takes no arguments; the request reaches it through the globals, which must be
    // set first.
    SetGlobals(c.request);
    EXPECT_EQ(dm->OpenAPInvoices(), !c.rows.empty()) << c.name;
    ExpectRows(dm->AP_Invoices, c.rows, c.name);
  }
}

TEST_F(FixtureTest, CellsOfTheMergedJournalAndOfASubledgerLine) {
  auto dm = ConnectedDM(frame::Edition::N, fx_.Path());
  SetGlobals(FxRequest("2016-01-01", "2016-12-31"));
  dm->OpenAPInvoices();
  data::Query& q = dm->AP_Invoices;
  // The row counts from 1, as SetRecNo expects, in the order of the year's run: rows 1 and 2 are
  // supplier 9, row 3 is the empty row of 10, rows 8 and 9 are the general-ledger-only lines. A
  // new supplier in the fixture with a lower number would shift them.
  struct Cell {
    int row;
    const char* field;
    const char* text;
  };
  const Cell cells[] = {
      {1, "SELE_CODE1", "2302"}, {1, "SELE_CODE2", "2305"}, {1, "SELEPERIOD1", "2016-01-01"},
      {1, "SELEPERIOD2", "2016-12-31"}, {1, "CODE", "2305"}, {1, "CODENAME", "其他应付款"},
      {1, "SELE_VENDOR", "ALL"}, {1, "ITYPE", "外部"}, {1, "NAME", "甲公司"},
      {1, "INUM", "INV-1"}, {1, "INO", "501"}, {1, "ICODE", "23050101000000"},
      {1, "IPROJ", "11010101"}, {1, "IDESC", "发票"},
      {2, "INO", "502"}, {2, "IDESC", "付款"},
      {3, "ITYPE", "员工"}, {3, "NAME", "乙员工"}, {3, "CODE", ""},
      {4, "ITYPE", "其它"}, {5, "ITYPE", "其它"}, {5, "NAME", "同名"},
      {6, "CODE", "2302"}, {6, "CODENAME", "应付账款"},
      {8, "CODE", "2302"}, {8, "CODENAME", "应付账款"}, {8, "ITYPE", "其它"}, {8, "NAME", "总帐"},
      {8, "INUM", " "}, {8, "INO", "记字1601-0001"}, {8, "ICODE", "23020000000000"},
      {8, "IPROJ", "0"}, {8, "IDESC", "总帐应收款业务：手工录入凭证"},
      {9, "INO", "记字1601-0002"}, {9, "ICODE", "23050101000000"},
  };
  for (const Cell& c : cells) {
    q.SetRecNo(c.row);
    EXPECT_EQ(q.FieldByName(c.field).AsString(), c.text) << "row " << c.row << " " << c.field;
  }
  // AsString gives an empty text for a NULL, as CODE of row 3 shows above, so the table can't tell
  // the two apart. The fields that an empty row leaves open are therefore asked for IsNull.
  q.SetRecNo(3);
  for (const char* f : {"CODE", "IDATE", "INUM", "INO", "ICODE", "IPROJ", "IDESC", "ERR"})
    EXPECT_TRUE(q.FieldByName(f).IsNull()) << "empty row " << f;
}

TEST_F(FixtureTest, EveryEditionAgainstThePlainLoops) {
  // The range 203 to 2305 takes in old and new chart codes in one request, so the editions' prefix
  // tests part ways on it. Failure messages name a request by its position here, counted from 0.
  const Request requests[] = {
      FxRequest("2016-01-01", "2016-12-31"), FxRequest("2016-07-01", "2016-03-31"),
      FxRequest("2016-02-01", "2016-12-31"),
      FxRequest("2015-01-01", "2016-12-31", "ALL", "203", "2305"),
      FxRequest("2016-01-01", "2016-12-31", "14"),
      On(Books{kFxSobJJ, kFxChartJJ, kFxCoaJJ, "0101", "FXJJ_INS"}, "2016-01-01", "2016-12-31", "331", "351"),
  };
  // The same six requests run under each edition; query and reference get the same edition, the
  // latter through RulesOf, so a difference points to the query or to the rules, not to the input.
  for (frame::Edition e : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    auto dm = ConnectedDM(e, fx_.Path());
    for (size_t n = 0; n < std::size(requests); ++n) {
      SetGlobals(requests[n]);
      dm->OpenAPInvoices();
      ExpectSameRows(QueryRows(dm->AP_Invoices),
                     ReferenceRows(fx_.Path(), requests[n], RulesOf(e)),
                     "request " + std::to_string(n) + " edition " +
                         std::string(frame::EditionSuffix(e)));
    }
  }
}

// Which accounts each edition's prefix test keeps: the odd-length new code only in the
// plain edition, the old chart's code only in _J and plain, the "JJ" chart's codes (none
// begins with a payable prefix of the _N or _J edition) only in the plain edition.
TEST_F(FixtureTest, EachEditionsPrefixTest) {
  struct Case {
    frame::Edition edition;
    Books books;
    const char* code1;
    const char* code2;
    std::vector<std::string> icodes;  // supplier 9's accounts in 2016, in date order
  };
  const Books ordinary{kFxSob, kFxChart, kFxCoa, "0101", "FX_COA_INS"};
  const Books jj{kFxSobJJ, kFxChartJJ, kFxCoaJJ, "0101", "FXJJ_INS"};
  // An account appears once per row, so 23050101000000 stands twice, for the invoice and the
  // payment of 2016. It has 14 characters and passes in _N; 23059 has 5 and is added only by the
  // plain edition. The old code 2030100000000 has 13 characters, yet _J keeps it, so an odd length
  // does not exclude an account there.
  const Case cases[] = {
      {frame::Edition::N, ordinary, "2302", "2305", {"23050101000000", "23050101000000"}},
      {frame::Edition::Plain, ordinary, "2302", "2305",
       {"23050101000000", "23050101000000", "23059"}},
      {frame::Edition::J, ordinary, "2302", "2305", {}},
      {frame::Edition::J, ordinary, "203", "203", {"2030100000000"}},
      {frame::Edition::N, ordinary, "203", "203", {}},
      {frame::Edition::Plain, ordinary, "203", "203", {"2030100000000"}},
      {frame::Edition::N, jj, "331", "351", {}},
      {frame::Edition::J, jj, "331", "351", {}},
      {frame::Edition::Plain, jj, "331", "351", {"331501", "3510101"}},
  };
  for (const Case& c : cases) {
    auto dm = ConnectedDM(c.edition, fx_.Path());
    // Restricting the request to supplier 9 leaves the date as the order of the rows, which the
    // expected lists rely on.
    SetGlobals(On(c.books, "2016-01-01", "2016-12-31", c.code1, c.code2, "9"));
    dm->OpenAPInvoices();
    std::vector<std::string> got;
    for (dm->AP_Invoices.First(); !dm->AP_Invoices.Eof(); dm->AP_Invoices.Next())
      got.push_back(dm->AP_Invoices.FieldByName("ICODE").AsString());
    // Comparing whole vectors checks number, order and repetition of the accounts at once.
    EXPECT_EQ(got, c.icodes) << frame::EditionSuffix(c.edition) << " " << c.code1;
  }
}

}  // namespace
}  // namespace paydetail_test
