// The account list and the journal queries of every edition on the small ledger, cell by
// cell against the plain-loop reference: both journals, both charts (the "JJ" chart's
// list codes), several years and month ranges, posted only and unposted lines too.
#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "platform/data/portable.h"
#include "ledger/facts.h"
#include "tests/cashbankjnl/common.h"

namespace cbj_test {
namespace {

using cashbankjnl::Edition;

struct YearCase {
  frame::Edition edition;
  std::vector<std::string> years;
};

const YearCase kYears[] = {
    {frame::Edition::N, {"2015", "2016"}},
    {frame::Edition::J, {"2006", "2007", "2014"}},
    {frame::Edition::Plain, {"2006", "2014", "2016"}},
};

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    frame::ResetGlobals();
    cashbankjnl::ResetFamilyGlobals();
  }
  std::string path_;
};

std::vector<ListRow> QueryList(cashbankjnl::TDM& dm) {
  std::vector<ListRow> out;
  dm.OpenAcctCode();
  for (dm.AcctCode.First(); !dm.AcctCode.Eof(); dm.AcctCode.Next())
    out.push_back({dm.AcctCode.FieldByName("CODE").AsString(),
                   dm.AcctCode.FieldByName("CODENAME").AsString(),
                   dm.AcctCode.FieldByName("ACCTTYPE").AsString()});
  return out;
}

// Every list and every journal of every listed account agrees with the reference.
TEST_F(QueryTest, ListsAndJournalsOfEveryEditionMatchTheReference) {
  int journals_with_lines = 0, fillers = 0, unposted_marks = 0;
  int jj_journals_with_lines[3] = {0, 0, 0};
  for (const YearCase& yc : kYears) {
    const Edition& e = cashbankjnl::EditionOf(yc.edition);
    auto dm = ConnectedDM(e, path_);
    for (const Books& b : {MainBooks(), JJBooks()}) {
      for (const std::string& year : yc.years) {
        for (bool cash : {true, false}) {
          const ListRequest lr = ListOf(yc.edition, cash, b.jj, year, b.coa_id);
          frame::YEAR = year;
          frame::COA_ID = b.coa_id;
          cashbankjnl::ListCode1 = lr.code1;
          cashbankjnl::ListCode2 = lr.code2;
          const std::vector<ListRow> list = QueryList(*dm);
          const std::vector<ListRow> want = ReferenceList(path_, lr);
          const std::string where = std::string(frame::EditionSuffix(yc.edition)) + " " +
                                    std::to_string(b.sob_id) + " " + year + " " +
                                    (cash ? "cash" : "bank");
          ASSERT_EQ(list.size(), want.size()) << where;
          ASSERT_FALSE(list.empty()) << where;
          for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].code, want[i].code) << where;
            EXPECT_EQ(list[i].codename, want[i].codename) << where << " " << want[i].code;
            EXPECT_EQ(list[i].accttype, want[i].accttype) << where << " " << want[i].code;
          }
          for (size_t k = 0; k < list.size(); ++k) {
            const ListRow& acct = list[k];
            // The whole year for every account, a range within it for every third.
            std::vector<std::pair<const char*, const char*>> ranges = {{"01", "13"}};
            if (k % 3 == 0) ranges.push_back({"03", "05"});
            for (auto [m1, m2] : ranges) {
              for (bool unposted : {false, true}) {
                const Request r = MakeRequest(b, year, m1, m2, acct.code, cash ? "cash" : "bank");
                SetGlobals(r);
                data::Query& q = dm->JournalQuery(b.jj, unposted);
                dm->OpenJournalOf(b.jj, unposted);
                const std::vector<Row> rows =
                    ReferenceRows(path_, r, RulesOf(e, unposted, b.jj));
                const std::string diff = CompareRows(q, rows);
                EXPECT_EQ(diff, "") << where << " " << acct.code << " " << m1 << "-" << m2
                                    << (unposted ? " U" : "");
                for (const Row& row : rows) {
                  if (row.adate.empty()) ++fillers;
                  if (row.status == "*") ++unposted_marks;
                }
                if (!rows.empty() && !rows.front().adate.empty()) {
                  ++journals_with_lines;
                  if (b.jj) ++jj_journals_with_lines[static_cast<int>(yc.edition)];
                }
              }
            }
          }
        }
      }
    }
  }
  // The comparisons covered lines, filler rows and unposted lines.
  EXPECT_GT(journals_with_lines, 0);
  EXPECT_GT(fillers, 0);
  EXPECT_GT(unposted_marks, 0);
  // The "JJ" chart's odd-length codes print in every edition, _N included.
  for (int n : jj_journals_with_lines) EXPECT_GT(n, 0);
}

// The list's edge cases on the small ledger: the bank list of the ordinary chart offers
// both first-level accounts with their sub-accounts; the "JJ" chart in the _N edition
// compares four characters with three-character codes, so only the level-1 values
// qualify; the _J edition compares three and lists the sub-accounts too.
TEST_F(QueryTest, ListCodesByJournalChartAndEdition) {
  struct Case {
    frame::Edition edition;
    Books books;
    std::string year;
    bool cash;
    std::vector<std::string> first;  // the leading codes of the list
    bool only_first;                 // the list is exactly `first`
  };
  const Case cases[] = {
      {frame::Edition::N, MainBooks(), "2016", false, {"1002", "100201"}, false},
      {frame::Edition::N, MainBooks(), "2016", true, {"1001", "100101"}, false},
      {frame::Edition::N, JJBooks(), "2016", false, {"232", "234"}, true},
      {frame::Edition::N, JJBooks(), "2016", true, {"233"}, true},
      {frame::Edition::J, JJBooks(), "2014", true, {"233", "23301"}, true},
      {frame::Edition::J, MainBooks(), "2014", false, {"102", "10201"}, false},
  };
  for (const Case& c : cases) {
    const Edition& e = cashbankjnl::EditionOf(c.edition);
    auto dm = ConnectedDM(e, path_);
    const cashbankjnl::ListCodes& lc = cashbankjnl::ListCodesOf(e, c.cash, c.books.jj);
    // The edition table's list codes are the stated ones.
    const ListRequest lr = ListOf(c.edition, c.cash, c.books.jj, c.year, c.books.coa_id);
    EXPECT_EQ(lc.code1 + "," + lc.code2, lr.code1 + "," + lr.code2);
    frame::YEAR = c.year;
    frame::COA_ID = c.books.coa_id;
    cashbankjnl::ListCode1 = lc.code1;
    cashbankjnl::ListCode2 = lc.code2;
    const std::vector<ListRow> list = QueryList(*dm);
    ASSERT_GE(list.size(), c.first.size()) << lc.code1;
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(list[i].code, c.first[i]) << lc.code1;
    if (c.only_first) {
      EXPECT_EQ(list.size(), c.first.size()) << lc.code1;
    }
    // Bank lists of the ordinary _N chart end with the second first-level account's tree.
    if (!c.cash && !c.books.jj && c.edition == frame::Edition::N) {
      EXPECT_EQ(list.back().code.substr(0, 4), "1011");
    }
  }
}

}  // namespace
}  // namespace cbj_test

namespace cbj_test {
namespace {

// The final texts of every edition use only the forms both databases run.
TEST(QueryTexts, ArePortable) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    const cashbankjnl::Edition& e = cashbankjnl::EditionOf(ed);
    for (const std::string& text :
         {cashbankjnl::AcctCodeText(e), cashbankjnl::AcctBooksText(e, false),
          cashbankjnl::AcctBooksText(e, true), cashbankjnl::AcctBooksText(e, false, true),
          cashbankjnl::AcctBooksText(e, true, true)})
      EXPECT_EQ(data::CheckPortable(text), std::vector<std::string>{})
          << frame::EditionSuffix(ed);
  }
  // The variants differ where they should: the posted test and the status.
  const cashbankjnl::Edition& n = cashbankjnl::EditionOf(frame::Edition::N);
  EXPECT_NE(cashbankjnl::AcctBooksText(n, false).find("L.STATUS = 'P'"), std::string::npos);
  EXPECT_EQ(cashbankjnl::AcctBooksText(n, true).find("L.STATUS = 'P'"), std::string::npos);
  EXPECT_EQ(cashbankjnl::AcctBooksText(cashbankjnl::EditionOf(frame::Edition::J), false),
            cashbankjnl::AcctBooksText(cashbankjnl::EditionOf(frame::Edition::Plain), false));
  // Only _N has an even-length rule, which its "JJ" texts leave out.
  for (frame::Edition ed : {frame::Edition::J, frame::Edition::Plain})
    for (bool unposted : {false, true})
      EXPECT_EQ(cashbankjnl::AcctBooksText(cashbankjnl::EditionOf(ed), unposted, true),
                cashbankjnl::AcctBooksText(cashbankjnl::EditionOf(ed), unposted));
  const std::string even = frame::ParityCondition(frame::Parity::Even, "CC.SEGMENT3");
  EXPECT_NE(cashbankjnl::AcctBooksText(n, false).find(even), std::string::npos);
  for (bool unposted : {false, true})
    EXPECT_EQ(cashbankjnl::AcctBooksText(n, unposted, true).find(even), std::string::npos);
}

}  // namespace
}  // namespace cbj_test
