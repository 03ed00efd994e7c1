// The report query of every edition against plain-loop references on the small ledger:
// both charts, several as-of dates, ranges and supplier filters.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "tests/paydunning/common.h"
#include "tests/paydunning/fixture.h"
#include "tests/support/support.h"

namespace paydunning_test {
namespace {

// Runs the report query through a connected data module and compares its rows with those a
// plain-loop reference computes from the same ledger file. A request is made with On, stored by
// SetGlobals and picked up by OpenAPInvoices, which takes no arguments, so the globals must be set
// before the query is opened. Check does this for the cases on the small ledger; the fixture tests
// repeat the steps and add figures written out by hand, which hold the query and the reference to
// account together.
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

// The request comes from r alone; of c only the edition, the label and rows_expected are read. The
// caller must build both from the same values, or the label will describe another request.
void Check(const std::string& ledger, const Case& c, const Request& r) {
  auto dm = ConnectedDM(c.edition, ledger);
  SetGlobals(r);
  const bool any = dm->OpenAPInvoices();
  const std::vector<Row> got = QueryRows(dm->AP_Invoices);
  const std::vector<Row> want = ReferenceRows(ledger, r, RulesOf(c.edition));
  EXPECT_EQ(any, !want.empty()) << c.what;
  // False does not demand an empty result, it only makes no promise. Such a case must still agree
  // with the reference, whether that has rows or not.
  if (c.rows_expected) {
    EXPECT_FALSE(want.empty()) << c.what;
  }
  ExpectSameRows(got, want, c.what);
  // A second pass over the open query, for the request columns and the sort order. First rewinds
  // it, as QueryRows has already read through the rows.
  data::Query& q = dm->AP_Invoices;
  // Below any supplier number, so the first row passes the order test.
  long long last_no = -1;
  std::string last_day;
  for (q.First(); !q.Eof(); q.Next()) {
    EXPECT_EQ(q.FieldByName("SELE_CODE1").AsString(), r.code1) << c.what;
    EXPECT_EQ(q.FieldByName("SELE_CODE2").AsString(), r.code2) << c.what;
    // Both period columns carry the as-of date. The request's own period1 stays empty, so
    // comparing with it would fail.
    EXPECT_EQ(q.FieldByName("SELEPERIOD1").AsString(), r.period2) << c.what;
    EXPECT_EQ(q.FieldByName("SELEPERIOD2").AsString(), r.period2) << c.what;
    const long long no = q.FieldByName("NO").AsInteger();
    const std::string day = q.FieldByName("IDATE").AsString();
    // Dates are YYYY-MM-DD, so comparing them as text orders them by time. The day counts only
    // within one number: supplier 10 may follow supplier 9 with an earlier date. Rows equal in
    // both are left to ExpectSameRows.
    EXPECT_TRUE(no > last_no || (no == last_no && day >= last_day)) << c.what << " order";
    last_no = no;
    last_day = day;
  }
}

TEST(PaydunningQuery, EveryEditionMatchesTheReferenceOnTheSmallLedger) {
  const std::string ledger = testsupport::SmallLedger();
  if (ledger.empty()) GTEST_SKIP() << "small ledger not built";
  using E = frame::Edition;
  const Case cases[] = {
      {"N 2301..2305 mid-2016", E::N, MainBooks(), "2016-06-30", "2301", "2305", "ALL", true},
      {"N 2301..2305 end of 2016", E::N, MainBooks(), "2016-12-31", "2301", "2305", "ALL", true},
      {"N 2302 only", E::N, MainBooks(), "2016-12-31", "2302", "2302", "ALL", false},
      {"N general ledger only", E::N, MainBooks(), "2016-12-31", "2301", "2305", "99999", false},
      {"N typed supplier that is none", E::N, MainBooks(), "2016-12-31", "2301", "2305",
       "VendorCB", false},
      {"N before any line", E::N, MainBooks(), "2005-01-01", "2301", "2305", "ALL", false},
      {"J 202..207 end of 2007", E::J, MainBooks(), "2007-12-31", "202", "207", "ALL", true},
      {"J 202..207 end of 2014", E::J, MainBooks(), "2014-12-31", "202", "207", "ALL", true},
      {"J 202..207 in 2006", E::J, MainBooks(), "2006-06-30", "202", "207", "ALL", false},
      {"plain ordinary chart, old and new codes", E::Plain, MainBooks(), "2016-12-31", "202",
       "2305", "ALL", true},
      {"plain JJCOA chart 331..353", E::Plain, JJBooks(), "2016-12-31", "331", "353", "ALL", true},
      {"plain JJCOA chart 331..353 in 2010", E::Plain, JJBooks(), "2010-12-31", "331", "353",
       "ALL", false},
      {"N on the JJCOA chart", E::N, JJBooks(), "2016-12-31", "331", "353", "ALL", false},
      {"J on the JJCOA chart", E::J, JJBooks(), "2014-12-31", "331", "353", "ALL", false},
      {"empty range codes", E::Plain, MainBooks(), "2016-12-31", "", "", "ALL", false},
  };
  for (const Case& c : cases)
    Check(ledger, c, On(c.books, c.as_of, c.code1, c.code2, c.vendor));
}

// Known figures on the fixture: (supplier, invoice number, held, paid) per row.
struct Expected {
  long long no;
  // A single blank on the general-ledger rows, which is distinct from NULL.
  const char* inum;
  // Held comes first, then paid; an amount the query leaves NULL is compared as 0.
  double cr, dr;
  const char* idate;
};

TEST(PaydunningQuery, KnownFiguresOnTheFixture) {
  const PayablesFixture fx;
  const Books books{kFxSob, kFxChart, kFxCoa, "0101", "FX_COA_INS"};
  struct FxCase {
    const char* what;
    const char* as_of;
    std::vector<Expected> rows;
  };
  // Invoice FP-2 shows how the as-of date works: on 2016-02-02 its 300 is still held and it has a
  // row, by mid-year it is paid in full and the row is gone. FP-3 grows from 200 to 250 once its
  // second line is accounted, without becoming a second row.
  const FxCase cases[] = {
      {"part paid by mid-year, later payment not counted; two lines give one row",
       "2016-06-30",
       {{9, "FP-1", 1000, 400, "2016-01-10"},
        {11, "FP-3", 250, 0, "2016-02-01"},
        {12, "FP-5", 70, 0, "2016-02-10"},
        {13, "FP-6", 30, 0, "2016-02-11"},
        {99999, " ", 200, 0, "2016-02-01"},
        {99999, " ", 0, 200, "2016-04-01"}}},
      {"the later payment counts at year end", "2016-12-31",
       {{9, "FP-1", 1000, 500, "2016-01-10"},
        {11, "FP-3", 250, 0, "2016-02-01"},
        {12, "FP-5", 70, 0, "2016-02-10"},
        {13, "FP-6", 30, 0, "2016-02-11"},
        {99999, " ", 200, 0, "2016-02-01"},
        {99999, " ", 0, 200, "2016-04-01"}}},
      // Before its payment invoice 2 is still held in full; the second line of invoice 3
      // is not yet accounted.
      {"before the payments", "2016-02-02",
       {{9, "FP-1", 1000, 0, "2016-01-10"},
        {10, "FP-2", 300, 0, "2016-01-05"},
        {11, "FP-3", 200, 0, "2016-02-01"},
        {99999, " ", 200, 0, "2016-02-01"}}},
  };
  for (const FxCase& c : cases) {
    // Both editions accept account 2302, so one table of figures serves for both.
    for (frame::Edition e : {frame::Edition::N, frame::Edition::Plain}) {
      const Request r = On(books, c.as_of, "2302", "2302");
      auto dm = ConnectedDM(e, fx.Path());
      SetGlobals(r);
      dm->OpenAPInvoices();
      const std::vector<Row> got = QueryRows(dm->AP_Invoices);
      // The comparison with the reference alone would miss a mistake shared by both sides; the
      // literal figures below catch it.
      ExpectSameRows(got, ReferenceRows(fx.Path(), r, RulesOf(e)), c.what);
      // Stops the test on a different row count, because the loop indexes c.rows by the position
      // in got.
      ASSERT_EQ(got.size(), c.rows.size()) << c.what;
      for (size_t i = 0; i < got.size(); ++i) {
        // The query's order: by number, date, invoice number.
        const Expected& w = c.rows[i];
        EXPECT_EQ(got[i].no, w.no) << c.what << " row " << i;
        EXPECT_EQ(got[i].inum.value_or("NULL"), w.inum) << c.what << " row " << i;
        EXPECT_EQ(got[i].idate.value_or("NULL"), w.idate) << c.what << " row " << i;
        // CR the amount held (the general-ledger rows: their credits), DR the paid.
        EXPECT_NEAR(got[i].cr.value_or(0), w.cr, 1e-9) << c.what << " row " << i;
        EXPECT_NEAR(got[i].dr.value_or(0), w.dr, 1e-9) << c.what << " row " << i;
      }
    }
  }
}

// Lines without an invoice id are not merged into one invoice across suppliers: each
// is a row of its own, under its own supplier, with its own amount.
TEST(PaydunningQuery, LinesWithoutAnInvoiceIdStandAlone) {
  const PayablesFixture fx(false, true);
  const Request r = On(Books{kFxSob, kFxChart, kFxCoa, "0101", "FX_COA_INS"}, "2016-06-30", "2302", "2302");
  auto dm = ConnectedDM(frame::Edition::N, fx.Path());
  SetGlobals(r);
  dm->OpenAPInvoices();
  const std::vector<Row> got = QueryRows(dm->AP_Invoices);
  ExpectSameRows(got, ReferenceRows(fx.Path(), r, RulesOf(frame::Edition::N)), "no id");
  struct Want {
    long long no;
    const char* inum;
    double cr;
  };
  // Merged by their missing id, the two lines would give one row of 40 under one supplier; kept
  // apart they are 15 under supplier 9 and 25 under supplier 10.
  const Want wants[] = {{9, "FP-8", 15}, {10, "FP-9", 25}};
  for (const Want& w : wants) {
    int found = 0;
    for (const Row& row : got)
      if (row.inum == w.inum) {
        ++found;
        EXPECT_EQ(row.no, w.no) << w.inum;
        EXPECT_NEAR(row.cr.value_or(0), w.cr, 1e-9) << w.inum;
        EXPECT_NEAR(row.dr.value_or(0), 0, 1e-9) << w.inum;
      }
    // Catches a missing row, for which none of the checks in the loop would have run, as well as a
    // duplicated one.
    EXPECT_EQ(found, 1) << w.inum;
  }
}

// One accounting line whose invoice id is not a number (a typing error in the payables
// ledger) stands alone, like a line without an id, instead of failing the whole report.
TEST(PaydunningQuery, AnInvoiceIdThatIsNoNumberStandsAlone) {
  const PayablesFixture fx(true);
  const Request r = On(Books{kFxSob, kFxChart, kFxCoa, "0101", "FX_COA_INS"}, "2016-12-31",
                       "2302", "2302");
  for (frame::Edition e : {frame::Edition::N, frame::Edition::Plain}) {
    const std::string what(frame::EditionSuffix(e));
    auto dm = ConnectedDM(e, fx.Path());
    SetGlobals(r);
    ASSERT_NO_THROW(dm->OpenAPInvoices()) << what;
    const std::vector<Row> got = QueryRows(dm->AP_Invoices);
    ExpectSameRows(got, ReferenceRows(fx.Path(), r, RulesOf(e)), what);
    // Counted so that a report that silently drops the odd line fails just as one that lists it
    // twice.
    int found = 0;
    for (const Row& row : got)
      if (row.inum == Text("FP-7")) {
        ++found;
        EXPECT_EQ(row.no, 9) << what;
        EXPECT_NEAR(row.cr.value_or(0), 10, 1e-9) << what;
        EXPECT_NEAR(row.dr.value_or(0), 0, 1e-9) << what;
      }
    EXPECT_EQ(found, 1) << what;
  }
}

// A supplier filter keeps that supplier's invoices and drops the general-ledger rows.
TEST(PaydunningQuery, OneSupplierMatchesTheReference) {
  const std::string ledger = testsupport::SmallLedger();
  if (ledger.empty()) GTEST_SKIP() << "small ledger not built";
  const Request all = On(MainBooks(), "2016-12-31", "2301", "2305");
  std::set<long long> numbers;
  // 99999 marks the general-ledger rows and is no supplier, so it cannot serve as a filter here.
  for (const Row& r : ReferenceRows(ledger, all, RulesOf(frame::Edition::N)))
    if (r.no != 99999) numbers.insert(r.no);
  ASSERT_FALSE(numbers.empty());
  int checked = 0;
  for (long long no : numbers) {
    // The first three numbers in ascending order are enough; with four in the set, the counter
    // reaches 4 on the last and the loop ends.
    if (++checked > 3) break;
    // Case holds only a pointer to the text, so v has to stay alive until Check returns.
    const std::string v = std::to_string(no);
    // Rows can be demanded here, because the number was taken from the unfiltered rows of the same
    // date and range.
    const Case c = {"supplier", frame::Edition::N, MainBooks(), "2016-12-31", "2301", "2305",
                    v.c_str(), true};
    Check(ledger, c, On(MainBooks(), "2016-12-31", "2301", "2305", v));
  }
}

}  // namespace
}  // namespace paydunning_test
