// The detail query's edge cases on a fixture with exact data: opening balances that
// stand, cancel out or are missing, the accounting error marker, general-ledger-only
// journals of one day merged by their first 11 characters, the rows the filters
// exclude, the supplier filter, a start date after the end date, the order by number,
// and every cell against the plain-loop reference as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "tests/recvdetail/common.h"
#include "tests/recvdetail/fixture.h"

namespace recvdetail_test {
namespace {

// Every case on the ordinary books goes through here, so a case names only what differs from "ALL"
// and the range "1211" to "1215". The JJ and JJCOA cases need another chart and unit value set,
// and therefore call On with their own Books.
Request FxRequest(const std::string& p1, const std::string& p2, const std::string& vendor = "ALL",
                  const std::string& code1 = "1211", const std::string& code2 = "1215") {
  return On(Books{kFxSob, kFxChart, kFxCoa, "0101", "FX_COA_INS"}, p1, p2, code1, code2, vendor);
}

// What a row shows, in the query's order: number, date, DR, CR, ERR, BALDR, BALCR.
struct Want {
  long long no;
  const char* idate;  // nullptr: NULL
  // Amounts are kept as text so that NULL and zero stay different expectations: supplier 100000
  // has no opening and shows "NULL", while the lines of an empty row show "0.00".
  const char* dr;     // as printed with two decimals; "NULL" for NULL
  const char* cr;
  const char* err;    // nullptr: NULL
  const char* baldr;
  const char* balcr;
};

// Turns an amount into the text form used by Want. The null test comes first because a formatted
// NULL could not be told from a real zero, and rounding to two decimals keeps floating-point noise
// out of the comparison.
std::string Fixed(const data::Field& f) {
  if (f.IsNull()) return "NULL";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", f.AsFloat());
  return buf;
}

// Walks the open query from its first row and compares by position, so a wrong row order fails as
// well as a wrong cell. An ASSERT in here leaves only this helper, and the calling test goes on
// with its next case.
void ExpectRows(data::Query& q, const std::vector<Want>& want, const std::string& what) {
  int i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    // Must stay ahead of want[i]: a surplus row would otherwise read past the end of the vector.
    ASSERT_LT(i, static_cast<int>(want.size())) << what << ": more rows than expected";
    const Want& w = want[i];
    const std::string at = what + " row " + std::to_string(i + 1);
    EXPECT_EQ(q.FieldByName("NO").AsInteger(), w.no) << at;
    EXPECT_EQ(q.FieldByName("IDATE").IsNull(), w.idate == nullptr) << at;
    // The text is compared only when one is expected, since comparing a string with a null pointer
    // is undefined. The IsNull check above already covers the other case.
    if (w.idate) {
      EXPECT_EQ(q.FieldByName("IDATE").AsString(), w.idate) << at;
    }
    EXPECT_EQ(Fixed(q.FieldByName("DR")), w.dr) << at;
    EXPECT_EQ(Fixed(q.FieldByName("CR")), w.cr) << at;
    EXPECT_EQ(q.FieldByName("ERR").IsNull(), w.err == nullptr) << at;
    if (w.err) {
      EXPECT_EQ(q.FieldByName("ERR").AsString(), w.err) << at;
    }
    EXPECT_EQ(Fixed(q.FieldByName("BALDR")), w.baldr) << at;
    EXPECT_EQ(Fixed(q.FieldByName("BALCR")), w.balcr) << at;
  }
  // i now holds the number of rows visited, so this catches a result that ends too early.
  EXPECT_EQ(i, static_cast<int>(want.size())) << what;
}

class FixtureTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new test object for each TEST_F, so every test gets its own ledger with
  // the ordinary books.
  RecvFixture fx_;
};

// The cases check each other. With a start of 2016-07-01 the openings equal those of the year case
// plus its movements: supplier 9 goes from 100.00 to 150.00 debit (50.00 added) and from 0.00 to
// 30.00 credit, and 99999 from 70.00 to 570.00. Changing a line in the fixture therefore changes
// several cases at once.
TEST_F(FixtureTest, EdgeCasesOfTheDetailRows) {
  struct Case {
    const char* name;
    Request request;
    std::vector<Want> rows;
  };
  // For 99999 the two accounts share the opening of 2016-02-01: the full range gives 570.00 and
  // 25.00, while "1215" alone leaves 0.00 and 25.00, so the whole debit lies on the other account.
  // Lines of 99999 carry a single space as ERR, but its empty row carries NULL.
  const Case cases[] = {
      {"a year: lines, an empty row, merged journals, numbers above 99999 last",
       FxRequest("2016-01-01", "2016-12-31"),
       {{9, "2016-02-01", "50.00", "NULL", "*", "100.00", "0.00"},
        {9, "2016-03-01", "NULL", "30.00", nullptr, "100.00", "0.00"},
        {10, nullptr, "0.00", "0.00", nullptr, "200.00", "0.00"},
        {12, "2016-04-01", "10.00", "NULL", nullptr, "5.00", "0.00"},
        {13, "2016-04-02", "20.00", "NULL", nullptr, "7.00", "0.00"},
        {99999, "2016-01-15", "500.00", "NULL", " ", "70.00", "0.00"},
        {99999, "2016-01-21", "NULL", "25.00", " ", "70.00", "0.00"},
        {100000, "2016-05-01", "40.00", "NULL", nullptr, "NULL", "NULL"}}},
      {"start after end: every supplier with a balance as an empty row",
       FxRequest("2016-07-01", "2016-03-31"),
       {{9, nullptr, "0.00", "0.00", nullptr, "150.00", "30.00"},
        {10, nullptr, "0.00", "0.00", nullptr, "200.00", "0.00"},
        {12, nullptr, "0.00", "0.00", nullptr, "15.00", "0.00"},
        {13, nullptr, "0.00", "0.00", nullptr, "27.00", "0.00"},
        {99999, nullptr, "0.00", "0.00", nullptr, "570.00", "25.00"},
        {100000, nullptr, "0.00", "0.00", nullptr, "40.00", "0.00"}}},
      // Its opening belongs in the grand balance like a supplier's: an empty row.
      {"general-ledger-only lines before the start only: 99999 as an empty row",
       FxRequest("2016-02-01", "2016-12-31", "99999"),
       {{99999, nullptr, "0.00", "0.00", nullptr, "570.00", "25.00"}}},
      {"a credit opening of 99999 on one account: an empty row",
       FxRequest("2016-02-01", "2016-12-31", "99999", "1215", "1215"),
       {{99999, nullptr, "0.00", "0.00", nullptr, "0.00", "25.00"}}},
      {"general-ledger-only lines alone", FxRequest("2016-01-01", "2016-12-31", "99999"),
       {{99999, "2016-01-15", "500.00", "NULL", " ", "70.00", "0.00"},
        {99999, "2016-01-21", "NULL", "25.00", " ", "70.00", "0.00"}}},
      {"one supplier", FxRequest("2016-01-01", "2016-12-31", "9"),
       {{9, "2016-02-01", "50.00", "NULL", "*", "100.00", "0.00"},
        {9, "2016-03-01", "NULL", "30.00", nullptr, "100.00", "0.00"}}},
      {"a supplier whose earlier lines cancel out", FxRequest("2016-01-01", "2016-12-31", "11"),
       {}},
      {"the box's initial text matches nothing", FxRequest("2016-01-01", "2016-12-31", "VendorCB"),
       {}},
      {"an empty range code", FxRequest("2016-01-01", "2016-12-31", "ALL", "", "1215"), {}},
      {"first code of four, last of six", FxRequest("2016-01-01", "2016-12-31", "9", "1215", "121501"),
       {{9, "2016-02-01", "50.00", "NULL", "*", "100.00", "0.00"},
        {9, "2016-03-01", "NULL", "30.00", nullptr, "100.00", "0.00"}}},
  };
  // One connection serves all cases, so each reopening must replace the rows of the case before.
  // SetGlobals has to come before OpenAPInvoices, which takes its request from the globals.
  auto dm = ConnectedDM(frame::Edition::N, fx_.Path());
  for (const Case& c : cases) {
    SetGlobals(c.request);
    // The return value tells whether there are rows, and must agree with the expected list even
    // when that list is empty.
    EXPECT_EQ(dm->OpenAPInvoices(), !c.rows.empty()) << c.name;
    ExpectRows(dm->AP_Invoices, c.rows, c.name);
  }
}

// Uses the same request as the year case above, so the row numbers count from 1 in that case's
// order: 1 and 2 are supplier 9, 3 is supplier 10 without lines, 4 and 5 are suppliers 12 and 13,
// 6 and 7 belong to 99999.
TEST_F(FixtureTest, CellsOfTheMergedJournalAndOfASubledgerLine) {
  auto dm = ConnectedDM(frame::Edition::N, fx_.Path());
  SetGlobals(FxRequest("2016-01-01", "2016-12-31"));
  dm->OpenAPInvoices();
  data::Query& q = dm->AP_Invoices;
  struct Cell {
    int row;
    const char* field;
    const char* text;
  };
  const Cell cells[] = {
      {1, "SELE_CODE1", "1211"}, {1, "SELE_CODE2", "1215"}, {1, "SELEPERIOD1", "2016-01-01"},
      {1, "SELEPERIOD2", "2016-12-31"}, {1, "CODE", "1215"}, {1, "CODENAME", "其他应收款"},
      {1, "SELE_VENDOR", "ALL"}, {1, "ITYPE", "外部"}, {1, "NAME", "甲公司"},
      {1, "INUM", "INV-1"}, {1, "INO", "501"}, {1, "ICODE", "12150101000000"},
      {1, "IPROJ", "11010101"}, {1, "IDESC", "借款"},
      {3, "ITYPE", "员工"}, {3, "NAME", "乙员工"}, {3, "CODE", ""},
      {4, "ITYPE", "其它"}, {5, "ITYPE", "其它"}, {5, "NAME", "同名"},
      {6, "CODE", "1211"}, {6, "CODENAME", "应收票据"}, {6, "ITYPE", "其它"}, {6, "NAME", "总帐"},
      {6, "INUM", " "}, {6, "INO", "记字1601-0001"}, {6, "ICODE", "12110000000000"},
      {6, "IPROJ", "0"}, {6, "IDESC", "总帐应收款业务：手工录入凭证"}, {6, "SELE_VENDOR", "ALL"},
      {7, "INO", "记字1601-0002"}, {7, "ICODE", "12150101000000"},
  };
  for (const Cell& c : cells) {
    // Moves straight to the row, so the cells can be listed in any order.
    q.SetRecNo(c.row);
    EXPECT_EQ(q.FieldByName(c.field).AsString(), c.text) << "row " << c.row << " " << c.field;
  }
  // The loop left the cursor on row 7. Row 3 is visited again because its CODE read as text is "",
  // which does not show whether the field is NULL or an empty string.
  q.SetRecNo(3);
  for (const char* f : {"CODE", "IDATE", "INUM", "INO", "ICODE", "IPROJ", "IDESC", "ERR"})
    EXPECT_TRUE(q.FieldByName(f).IsNull()) << "empty row " << f;
}

// Compares whole rows with loops that read the same ledger file, so cells not spelled out in the
// tests above are covered too. The account rules change with the edition, so one request can
// rightly give different rows in each.
TEST_F(FixtureTest, EveryEditionAgainstThePlainLoops) {
  const Request requests[] = {
      FxRequest("2016-01-01", "2016-12-31"), FxRequest("2016-07-01", "2016-03-31"),
      FxRequest("2016-02-01", "2016-12-31"),
      On(Books{kFxSobJJCOA, kFxChartJJCOA, kFxCoaJJCOA, "0101", "FX_JJCOA_INS"}, "2016-01-01",
         "2016-12-31", "121", "121"),
      FxRequest("2015-01-01", "2016-12-31", "ALL", "108", "1215"),
      FxRequest("2016-01-01", "2016-12-31", "12"),
      On(Books{kFxSobJJ, kFxChartJJ, kFxCoaJJ, "0101", "FXJJ_INS"}, "2016-01-01", "2016-12-31", "121", "241"),
  };
  for (frame::Edition e : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    auto dm = ConnectedDM(e, fx_.Path());
    // Starts again for each edition, so the number in a failure message is the zero-based index
    // into requests.
    int n = 0;
    for (const Request& r : requests) {
      SetGlobals(r);
      dm->OpenAPInvoices();
      ExpectSameRows(QueryRows(dm->AP_Invoices), ReferenceRows(fx_.Path(), r, RulesOf(e)),
                     "request " + std::to_string(n) + " edition " +
                         std::string(frame::EditionSuffix(e)));
      ++n;
    }
  }
}

// A chart whose unit value set name holds "JJ": its lists come from AcctCode2, and the
// report keeps only the accounts that also pass the edition's own prefix test.
TEST_F(FixtureTest, JJChartAccountsPassBothTests) {
  struct Case {
    frame::Edition edition;
    std::vector<std::string> icodes;
  };
  // One request, three answers: the range "121" to "241" admits both 121501 and 2410101, N keeps
  // only the first, J keeps neither and Plain keeps both.
  const Case cases[] = {
      {frame::Edition::N, {"121501"}},
      {frame::Edition::J, {}},
      {frame::Edition::Plain, {"121501", "2410101"}},
  };
  for (const Case& c : cases) {
    auto dm = ConnectedDM(c.edition, fx_.Path());
    SetGlobals(On(Books{kFxSobJJ, kFxChartJJ, kFxCoaJJ, "0101", "FXJJ_INS"}, "2016-01-01", "2016-12-31",
                  "121", "241"));
    dm->OpenAPInvoices();
    std::vector<std::string> got;
    // Rows of 99999 are left out, so the expected lists hold suppliers' accounts only. The rest is
    // compared in query order.
    for (dm->AP_Invoices.First(); !dm->AP_Invoices.Eof(); dm->AP_Invoices.Next())
      if (dm->AP_Invoices.FieldByName("NO").AsInteger() != 99999)
        got.push_back(dm->AP_Invoices.FieldByName("ICODE").AsString());
    EXPECT_EQ(got, c.icodes) << frame::EditionSuffix(c.edition);
  }
}

}  // namespace
}  // namespace recvdetail_test

namespace recvdetail_test {
namespace {

// A "JJCOA" chart keeps its projects in SEGMENT2: the subledger and the
// general-ledger-only rows show it under 课题编码, in every edition.
TEST_F(FixtureTest, TheJJCOAChartsProjectComesFromSegment2) {
  // J meets this same request in the comparison with the plain loops above.
  for (frame::Edition e : {frame::Edition::N, frame::Edition::Plain}) {
    auto dm = ConnectedDM(e, fx_.Path());
    SetGlobals(On(Books{kFxSobJJCOA, kFxChartJJCOA, kFxCoaJJCOA, "0101", "FX_JJCOA_INS"},
                  "2016-01-01", "2016-12-31", "121", "121"));
    dm->OpenAPInvoices();
    std::vector<std::pair<long long, std::string>> got;
    for (dm->AP_Invoices.First(); !dm->AP_Invoices.Eof(); dm->AP_Invoices.Next())
      got.emplace_back(dm->AP_Invoices.FieldByName("NO").AsInteger(),
                       dm->AP_Invoices.FieldByName("IPROJ").AsString());
    // Exactly two rows are expected, one of supplier 9 and one general-ledger-only. A query that
    // read SEGMENT5 on this chart would show the other code there and fail.
    EXPECT_EQ(got, (std::vector<std::pair<long long, std::string>>{{9, "2016001"},
                                                                   {99999, "2016001"}}))
        << frame::EditionSuffix(e);
  }
}

}  // namespace
}  // namespace recvdetail_test
