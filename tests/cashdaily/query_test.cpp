// The day list and both daily report variants of every edition on the small ledger,
// for the ordinary and the "JJ" chart's books, against the plain-loop references: every
// day of the periods tested, every cell.
#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "tests/cashdaily/common.h"

namespace cd_test {
namespace {

TEST(CashCode, ByEditionAndChart) {
  struct Case {
    frame::Edition ed;
    const char* coa_name;
    const char* code;
  };
  const Case cases[] = {
      {frame::Edition::N, "NRV_COA_INS", "100101"},
      {frame::Edition::J, "NRV_COA_INS", "10101"},
      {frame::Edition::Plain, "NRV_COA_INS", "10101"},
      {frame::Edition::N, "NRV_JJCOA_INS", "233"},
      {frame::Edition::J, "NRV_JJCOA_INS", "233"},
      {frame::Edition::Plain, "JJ", "233"},
      {frame::Edition::N, "XJJX", "233"},  // anywhere in the name
      {frame::Edition::N, "NRV_jjCOA_INS", "100101"},  // case matters
      {frame::Edition::J, "", "10101"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cashdaily::CashCodeOf(cashdaily::EditionOf(c.ed), c.coa_name), c.code)
        << c.coa_name;
}

TEST(Queries, EveryCellOfEveryVariantMatchesTheReference) {
  const std::string path = SmallLedger();
  if (path.empty()) GTEST_SKIP() << "small ledger not built";
  struct Case {
    frame::Edition ed;
    Books books;
    const char* year;
    std::vector<std::string> months;
  };
  const Case cases[] = {
      {frame::Edition::N, MainBooks(), "2015", {"01", "02", "12", "13"}},
      {frame::Edition::N, MainBooks(), "2016", {"01", "09"}},
      {frame::Edition::N, JJBooks(), "2015", {"04", "06"}},
      {frame::Edition::N, JJBooks(), "2016", {"04"}},
      {frame::Edition::J, MainBooks(), "2006", {"01", "03", "06", "13"}},
      {frame::Edition::J, MainBooks(), "2014", {"01", "07"}},
      {frame::Edition::J, JJBooks(), "2006", {"01", "04"}},
      {frame::Edition::Plain, MainBooks(), "2007", {"01", "03", "10"}},
      {frame::Edition::Plain, MainBooks(), "2016", {"02"}},
      {frame::Edition::Plain, JJBooks(), "2015", {"05"}},
  };
  int days_checked = 0;
  for (const Case& c : cases) {
    const cashdaily::Edition& e = cashdaily::EditionOf(c.ed);
    auto dm = ConnectedDM(e, path);
    for (const std::string& month : c.months) {
      Request r = MakeRequest(e, c.books, c.year, month, "");
      const std::string what = std::string(frame::EditionSuffix(c.ed)) + " sob " +
                               std::to_string(c.books.sob_id) + " " + r.period;
      // The day list, with either posting status bound.
      const std::vector<std::string> days = ReferenceDates(path, r);
      for (const char* status : {"P", "A"}) {
        SetGlobals(r);
        cashdaily::MStatus = status;
        EXPECT_EQ(dm->OpenDateList(), !days.empty()) << what;
        EXPECT_EQ(CompareDates(dm->DateList, days), "") << what << " " << status;
      }
      // Every day of the list, and a day without cash entries.
      std::vector<std::string> dates = days;
      dates.push_back(std::string(c.year) + "-" + (month == "13" ? "12" : month) + "-15");
      for (const std::string& date : dates) {
        r.date = date;
        SetGlobals(r);
        for (bool unposted : {false, true}) {
          data::Query& q = unposted ? dm->AcctBooksU : dm->AcctBooks;
          const std::vector<Row> want = ReferenceBooks(path, r, RulesOf(e, unposted));
          ASSERT_FALSE(want.empty()) << what;
          EXPECT_TRUE(unposted ? dm->OpenAcctBooksU() : dm->OpenAcctBooks());
          EXPECT_EQ(CompareRows(q, want), "") << what << " " << date << " U=" << unposted;
        }
        ++days_checked;
      }
    }
  }
  EXPECT_GT(days_checked, 30);  // the periods chosen have cash entries
}

}  // namespace
}  // namespace cd_test
