// The report query of every edition against plain-loop references on the small ledger
// (both charts, several as-of dates, ranges and supplier filters), and its edge cases on
// the fixture with known figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/data/portable.h"
#include "reports/recvdunning/edition.h"
#include "tests/recvdunning/common.h"
#include "tests/recvdunning/fixture.h"
#include "tests/support/support.h"

namespace recvdunning_test {
namespace {

// The texts are borrowed pointers, so whatever they point to must outlive the case. The vendor is
// ALL, a supplier number, or 99999 for the general-ledger-only rows.
struct Case {
  const char* what;
  frame::Edition edition;
  Books books;
  const char* as_of;
  const char* code1;
  const char* code2;
  const char* vendor;
  bool rows_expected;  // the case is chosen so that rows come back
};

// Runs the query of a request and checks it against the reference, the constant
// columns and the order of rows.
void Check(const std::string& ledger, const Case& c, const Request& r) {
  auto dm = ConnectedDM(c.edition, ledger);
  SetGlobals(r);
  const bool any = dm->OpenAPInvoices();
  const std::vector<Row> got = QueryRows(dm->AP_Invoices);
  const std::vector<Row> want = ReferenceRows(ledger, r, RulesOf(c.edition));
  EXPECT_EQ(any, !want.empty()) << c.what;
  if (c.rows_expected) {
    EXPECT_FALSE(want.empty()) << c.what;
  }
  ExpectSameRows(got, want, c.what);
  data::Query& q = dm->AP_Invoices;
  long long last_no = -1;
  std::string last_day;
  for (q.First(); !q.Eof(); q.Next()) {
    EXPECT_EQ(q.FieldByName("SELE_CODE1").AsString(), r.code1) << c.what;
    EXPECT_EQ(q.FieldByName("SELE_CODE2").AsString(), r.code2) << c.what;
    EXPECT_EQ(q.FieldByName("SELEPERIOD1").AsString(), r.period2) << c.what;
    EXPECT_EQ(q.FieldByName("SELEPERIOD2").AsString(), r.period2) << c.what;
    const long long no = q.FieldByName("NO").AsInteger();
    const std::string day = q.FieldByName("IDATE").AsString();
    EXPECT_TRUE(no > last_no || (no == last_no && day >= last_day)) << c.what << " order";
    last_no = no;
    last_day = day;
  }
}

TEST(RecvdunningQuery, EveryEditionMatchesTheReferenceOnTheSmallLedger) {
  const std::string ledger = testsupport::SmallLedger();
  if (ledger.empty()) GTEST_SKIP() << "small ledger not built";
  using E = frame::Edition;
  // Each edition is run on accounts it should list and on some it should not: the other chart, a
  // supplier filter that matches nobody, a date before any line, and empty codes. The two codes of
  // a range may differ in length, as in 105 to 1215.
  const Case cases[] = {
      {"N 1211..1215 mid-2016", E::N, MainBooks(), "2016-06-30", "1211", "1215", "ALL", true},
      {"N 1215 end of 2016", E::N, MainBooks(), "2016-12-31", "1215", "1215", "ALL", true},
      {"N general ledger only", E::N, MainBooks(), "2016-12-31", "1211", "1215", "99999", false},
      {"N typed supplier that is none", E::N, MainBooks(), "2016-12-31", "1211", "1215",
       "VendorCB", false},
      {"N before any line", E::N, MainBooks(), "2005-01-01", "1211", "1215", "ALL", false},
      {"J 105..110 end of 2010", E::J, MainBooks(), "2010-12-31", "105", "110", "ALL", true},
      {"J 108 end of 2014", E::J, MainBooks(), "2014-12-31", "108", "108", "ALL", true},
      {"J 108 in 2006", E::J, MainBooks(), "2006-06-30", "108", "108", "ALL", true},
      {"plain ordinary chart, old and new codes", E::Plain, MainBooks(), "2016-12-31", "105",
       "1215", "ALL", true},
      {"plain JJCOA chart 121..253", E::Plain, JJBooks(), "2016-12-31", "121", "253", "ALL", true},
      {"plain JJCOA chart 241 in 2010", E::Plain, JJBooks(), "2010-12-31", "241", "241", "ALL",
       true},
      {"N on the JJCOA chart", E::N, JJBooks(), "2016-12-31", "121", "253", "ALL", false},
      {"J on the JJCOA chart", E::J, JJBooks(), "2014-12-31", "121", "253", "ALL", false},
      {"empty range codes", E::Plain, MainBooks(), "2016-12-31", "", "", "ALL", false},
  };
  for (const Case& c : cases)
    Check(ledger, c, On(c.books, c.as_of, c.code1, c.code2, c.vendor));

  // One supplier of the ledger, by number: only its rows.
  auto dm = ConnectedDM(E::N, ledger);
  // This first run only serves to find a supplier that certainly has rows; its number then becomes
  // the filter for the same books, date and codes.
  SetGlobals(On(MainBooks(), "2016-12-31", "1215", "1215"));
  ASSERT_TRUE(dm->OpenAPInvoices());
  const std::string one = std::to_string(dm->AP_Invoices.FieldByName("NO").AsInteger());
  // The case points into the string declared just above, which has to stay alive and unchanged
  // until the check is done.
  const Case single = {"N one supplier", E::N, MainBooks(), "2016-12-31", "1215", "1215",
                       one.c_str(), true};
  Check(ledger, single, On(MainBooks(), "2016-12-31", "1215", "1215", one));
}

TEST(RecvdunningQuery, SettlementKeysNetPrepaymentsAgainstTheirApplications) {
  DunningFixture fx;
  const Books books{kFxSob, kFxChart, kFxCoa, "0101", "FX_COA_INS"};
  struct Expect {
    long long no;
    const char* inum;
    double dr, cr;
  };
  struct EdgeCase {
    const char* what;
    const char* as_of;
    const char* vendor;
    std::vector<Expect> rows;
  };
  // Supplier 9: lent 1000, 400 applied on 03-01 and 100 on 08-01; the reversed
  // distribution and the unposted application add nothing. Supplier 10 repaid in full.
  // The general-ledger-only debit and the credit that clears it are both listed.
  const EdgeCase cases[] = {
      {"before the applications", "2016-02-20", "ALL",
       {{9, "YF-1", 1000, 0}, {12, "YF-8", 70, 0}, {13, "YF-9", 30, 10},
        {14, "YF-11", 80, 0}, {99999, " ", 200, 0}}},
      {"part applied; a later application does not count", "2016-06-30", "ALL",
       {{9, "YF-1", 1000, 400}, {12, "YF-8", 70, 0}, {13, "YF-9", 30, 10},
        {14, "YF-11", 80, 0}, {99999, " ", 200, 0}, {99999, " ", 0, 200}}},
      {"the later application counts", "2016-12-31", "9", {{9, "YF-1", 1000, 500}}},
      {"fully applied is not listed", "2016-12-31", "10", {}},
      {"general ledger only", "2016-12-31", "99999",
       {{99999, " ", 200, 0}, {99999, " ", 0, 200}}},
      {"before the first loan", "2016-01-01", "ALL", {}},
  };
  for (const EdgeCase& c : cases) {
    auto dm = ConnectedDM(frame::Edition::N, fx.Path());
    SetGlobals(On(books, c.as_of, "1215", "1215", c.vendor));
    dm->OpenAPInvoices();
    std::vector<Row> want;
    for (const Expect& e : c.rows) {
      Row r;
      r.no = e.no;
      r.inum = e.inum;
      r.dr = e.dr;
      r.cr = e.cr;
      want.push_back(r);
    }
    const std::vector<Row> got = QueryRows(dm->AP_Invoices);
    ASSERT_EQ(got.size(), want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].no, want[i].no) << c.what << " row " << i;
      EXPECT_EQ(got[i].inum, want[i].inum) << c.what << " row " << i;
      // General-ledger-only rows keep NULL on the side without amount.
      EXPECT_DOUBLE_EQ(got[i].dr.value_or(0), *want[i].dr) << c.what << " row " << i;
      EXPECT_DOUBLE_EQ(got[i].cr.value_or(0), *want[i].cr) << c.what << " row " << i;
    }
    ExpectSameRows(got, ReferenceRows(fx.Path(), On(books, c.as_of, "1215", "1215", c.vendor),
                                      RulesOf(frame::Edition::N)),
                   c.what);
  }
}

// A distribution booked on two accounting lines is one item: its open amount counts once
// in the subtotal and the total, in every edition that takes the account.
TEST(RecvdunningQuery, ADistributionBookedOnTwoLinesCountsOnce) {
  DunningFixture fx;
  fx.SplitTheFirstLoan();
  const Books books{kFxSob, kFxChart, kFxCoa, "0101", "FX_COA_INS"};
  for (frame::Edition e : {frame::Edition::N, frame::Edition::Plain}) {
    const std::string what(frame::EditionSuffix(e));
    auto dm = ConnectedDM(e, fx.Path());
    const Request r = On(books, "2016-06-30", "1215", "1215", "9");
    SetGlobals(r);
    dm->OpenAPInvoices();
    const std::vector<Row> got = QueryRows(dm->AP_Invoices);
    ASSERT_EQ(got.size(), 1u) << what;
    EXPECT_EQ(got[0].inum, Text("YF-1")) << what;
    EXPECT_DOUBLE_EQ(got[0].dr.value_or(0), 1000) << what;
    EXPECT_DOUBLE_EQ(got[0].cr.value_or(0), 400) << what;
    EXPECT_DOUBLE_EQ(recvpaytest::DunningTotal(got, false), 600) << what;
    ExpectSameRows(got, ReferenceRows(fx.Path(), r, RulesOf(e)), what);
  }
}

TEST(RecvdunningQuery, TextsArePortableAndTakeNoStartDate) {
  for (frame::Edition e : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    const recvpay::QueryTexts t = recvdunning::QueryTextsOf(e);
    const std::string what(frame::EditionSuffix(e));
    // An empty list means the portability check found nothing to report.
    EXPECT_EQ(data::CheckPortable(t.ap_invoices), std::vector<std::string>{}) << what;
    // A leftover double brace would mean that a placeholder of the text was not filled in.
    EXPECT_EQ(t.ap_invoices.find("{{"), std::string::npos) << what;
    // The report has no start date: only the as-of date reaches the query.
    EXPECT_EQ(t.ap_invoices.find(":SelePeriod1"), std::string::npos) << what;
    // The flag is expected for the plain edition alone, although its text does not mention the
    // start date either; the flag and the text are therefore tested separately.
    EXPECT_EQ(t.binds_period1, e == frame::Edition::Plain) << what;
  }
}

}  // namespace
}  // namespace recvdunning_test
