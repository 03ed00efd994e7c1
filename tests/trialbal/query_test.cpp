// Every balance query of every edition, on the small ledger, against the table
// computed by plain loops over the raw rows.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/data/portable.h"
#include "reports/trialbal/edition.h"
#include "tests/trialbal/common.h"

namespace trialbal_test {
namespace {

using trialbal::BalanceQuery;
using trialbal::EditionOf;

// One balance request as plain text plus the edition to run it in. The fields point at string
// literals, so copying a case, as the braced list in FullYearRequestsHaveFigures does, is cheap
// and leaves nothing dangling.
struct Case {
  frame::Edition edition;
  bool jj;  // the "JJCOA" set of books
  const char* year;
  // Months are two-digit text because the reference orders them as strings: "02" sorts before
  // "12", but "2" would sort after it. The value 13 is used as a period too.
  const char* m1;
  const char* m2;
  // A bound may be shorter than the codes it limits. The reference compares as many leading
  // characters as the bound has, so "1".."9" takes in 1001 as well as 500101.
  const char* code1;
  const char* code2;
  const char* p1;
  const char* p2;
  // Project bounds also fix the length of the project codes listed: with "110101".."119999" the
  // reference lists six-character projects, and longer ones only add to their sums.
  const char* proj1;
  const char* proj2;
};

// All cases run inside one test body, so this text in the failure message is what tells which
// request went wrong.
std::string Describe(const Case& c) {
  std::ostringstream s;
  s << "edition " << std::string(frame::EditionSuffix(c.edition)) << (c.jj ? " JJ" : "") << " "
    << c.year << " " << c.m1 << "-" << c.m2 << " codes " << c.code1 << ".." << c.code2
    << " levels " << c.p1 << ".." << c.p2 << " projects " << c.proj1 << ".." << c.proj2;
  return s.str();
}

// Nine of the arguments are the same kind of text, so the compiler would not notice two that were
// swapped; keep them in pairs as in Case.
Request RequestOf(const Case& c) {
  return MakeRequest(c.jj ? JJBooks() : MainBooks(), c.year, c.m1, c.m2, c.code1, c.code2, c.p1,
                     c.p2, c.proj1, c.proj2);
}

// FullYearRequestsHaveFigures picks cases 0, 5, 6 and 10 by position. Add new cases at the end, or
// adjust those indexes, since an insertion higher up silently changes what that test covers.
const Case kCases[] = {
    // _N: the new chart's years.
    {frame::Edition::N, false, "2016", "01", "12", "1", "9", "1", "6", "110101", "119999"},
    {frame::Edition::N, false, "2016", "03", "05", "1001", "1002", "2", "3", "11010101", "11019999"},
    {frame::Edition::N, false, "2015", "01", "13", "1", "9", "1", "6", "1", "9"},
    {frame::Edition::N, false, "2016", "02", "02", "1002", "1002", "1", "1", "11010102", "11010102"},
    {frame::Edition::N, false, "2016", "12", "13", "5001", "5001", "1", "6", "110101", "110101"},
    {frame::Edition::N, true, "2016", "01", "06", "2", "3", "1", "6", "J0101001", "J9999999"},
    // _J: the old chart's years.
    {frame::Edition::J, false, "2006", "01", "12", "1", "9", "1", "6", "110101", "119999"},
    {frame::Edition::J, false, "2007", "04", "06", "101", "108", "1", "2", "11010101", "11019999"},
    {frame::Edition::J, false, "2014", "01", "13", "1", "9", "1", "6", "1", "9"},
    {frame::Edition::J, true, "2014", "01", "12", "2", "3", "1", "4", "J0101001", "J9999999"},
    // plain: both charts' codes.
    {frame::Edition::Plain, false, "2006", "01", "12", "1", "9", "1", "6", "110101", "119999"},
    {frame::Edition::Plain, false, "2016", "01", "06", "1", "9", "1", "6", "11010101", "11019999"},
    {frame::Edition::Plain, false, "2016", "02", "13", "100", "999", "1", "6", "11010101", "11019999"},
    {frame::Edition::Plain, false, "2014", "13", "13", "1", "9", "1", "6", "1", "9"},
    {frame::Edition::Plain, true, "2006", "01", "12", "2", "3", "1", "6", "J", "K"},
    {frame::Edition::Plain, true, "2016", "01", "12", "2", "3", "2", "3", "J0101001", "J0109999"},
};

// The query and the reference may add the same amounts in a different order, so the last bits can
// differ. 100.0000004 equals 100 here, while a difference of one cent, 0.01, does not pass.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

class QueryTest : public ::testing::Test {
 protected:
  // Skipping here keeps the test body from running with an empty path. The QueryTexts and
  // QueryChoice tests do not use this fixture, so they run without the ledger.
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
  }
  std::string path_;
};

// Compares the query's open result with the reference rows, cell by cell.
void ExpectSameTable(data::DataSet& q, const std::vector<Row>& want, bool per_project,
                     const std::string& what) {
  // Rows are matched by position, so the order is checked too: the reference sorts by project,
  // then code. A wrong count leaves this helper at once, which keeps the loop from reading past
  // the last record; the calling test goes on.
  ASSERT_EQ(q.RecordCount(), static_cast<int>(want.size())) << what;
  q.First();
  for (const Row& w : want) {
    const std::string at = what + " row " + w.proj_code + "/" + w.code;
    // The project columns are read for the per-project variants alone; for the others the
    // reference leaves both project texts empty.
    if (per_project) {
      EXPECT_EQ(q.FieldByName("ProjCode").AsString(), w.proj_code) << at;
      EXPECT_EQ(q.FieldByName("ProjName").AsString(), w.proj_name) << at;
    }
    EXPECT_EQ(q.FieldByName("Code").AsString(), w.code) << at;
    EXPECT_EQ(q.FieldByName("CodeName").AsString(), w.name) << at;
    EXPECT_EQ(q.FieldByName("AcctType").AsString(), w.acct_type) << at;
    EXPECT_EQ(q.FieldByName("HasChild").AsString(), w.has_child) << at;
    EXPECT_EQ(q.FieldByName("CodeLevel").AsInteger(), w.level) << at;
    // EXPECT_TRUE would report just a false condition, so the expected amount is streamed into the
    // message by hand.
    EXPECT_TRUE(Near(q.FieldByName("BA1").AsFloat(), w.ba1)) << at << " BA1 " << w.ba1;
    EXPECT_TRUE(Near(q.FieldByName("SDR").AsFloat(), w.sdr)) << at << " SDR " << w.sdr;
    EXPECT_TRUE(Near(q.FieldByName("SCR").AsFloat(), w.scr)) << at << " SCR " << w.scr;
    EXPECT_TRUE(Near(q.FieldByName("SDR1").AsFloat(), w.sdr1)) << at << " SDR1 " << w.sdr1;
    EXPECT_TRUE(Near(q.FieldByName("SCR1").AsFloat(), w.scr1)) << at << " SCR1 " << w.scr1;
    EXPECT_TRUE(Near(q.FieldByName("BAL").AsFloat(), w.bal)) << at << " BAL " << w.bal;
    q.Next();
  }
}

TEST_F(QueryTest, EveryVariantOfEveryEditionEqualsTheReference) {
  for (const Case& c : kCases) {
    const trialbal::Edition& e = EditionOf(c.edition);
    auto dm = ConnectedDM(e, path_);
    const Request r = RequestOf(c);
    // OpenBalance receives nothing but the variant, so the request has to be in the globals before
    // any query of this case is opened. It stays there for all four variants below.
    SetGlobals(r);
    // The case fixes the set of books and these two loops give four variants of it. Each edition
    // has cases for both sets of books, so all eight variants are reached in every edition.
    for (bool per_account : {true, false}) {
      for (bool unposted : {false, true}) {
        const BalanceQuery q = trialbal::ChooseBalanceQuery(c.jj, per_account, unposted);
        const std::string what =
            Describe(c) + " " + std::string(trialbal::QueryName(q));
        dm->OpenBalance(q);
        data::Query& query = dm->BalanceQueryOf(q);
        // ExpectSameTable leaves the query at its end, which is why the loop after it starts again
        // with First().
        ExpectSameTable(query, ReferenceTable(path_, r, RulesOf(e, q)), !per_account, what);
        // Every row carries the request's period and the variant's status.
        for (query.First(); !query.Eof(); query.Next()) {
          // ASSERT ends the whole test at the first bad row instead of repeating the message for
          // every record. On an empty result this loop checks nothing.
          ASSERT_EQ(query.FieldByName("PeriodYear").AsString(), c.year) << what;
          ASSERT_EQ(query.FieldByName("PeriodName1").AsString(), c.m1) << what;
          ASSERT_EQ(query.FieldByName("PeriodName2").AsString(), c.m2) << what;
          ASSERT_EQ(query.FieldByName("AStatus").AsString(), unposted ? "A" : "P") << what;
        }
      }
    }
  }
}

// The requests above must not be vacuous: each chart's full-year request yields rows
// with amounts in every variant.
TEST_F(QueryTest, FullYearRequestsHaveFigures) {
  for (const Case& c : {kCases[0], kCases[5], kCases[6], kCases[10]}) {
    const trialbal::Edition& e = EditionOf(c.edition);
    auto dm = ConnectedDM(e, path_);
    SetGlobals(RequestOf(c));
    for (int i = 0; i < trialbal::kBalanceQueryCount; ++i) {
      const auto q = static_cast<BalanceQuery>(i);
      // The request's account and project codes belong to one set of books, so the variants of the
      // other set are passed over.
      if (trialbal::IsJJ(q) != c.jj) continue;
      dm->OpenBalance(q);
      data::Query& query = dm->BalanceQueryOf(q);
      // Absolute values are added so that reversals cannot hide real figures: 5 and -5 give 10
      // here, not 0.
      double total = 0;
      for (query.First(); !query.Eof(); query.Next())
        total += std::fabs(query.FieldByName("SDR1").AsFloat());
      EXPECT_GT(query.RecordCount(), 0) << Describe(c) << " " << trialbal::QueryName(q);
      EXPECT_GT(total, 0) << Describe(c) << " " << trialbal::QueryName(q);
    }
  }
}

// Every final text is portable and fully expanded.
TEST(QueryTexts, PortableAndExpanded) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    const trialbal::Edition& e = EditionOf(ed);
    std::vector<std::pair<std::string, std::string>> texts = {
        {"AcctCode", trialbal::AcctCodeText(e)}, {"SeleList", trialbal::SeleListText()}};
    for (int i = 0; i < trialbal::kBalanceQueryCount; ++i) {
      const auto q = static_cast<BalanceQuery>(i);
      texts.emplace_back(std::string(trialbal::QueryName(q)), trialbal::BalanceQueryText(e, q));
    }
    for (const auto& [name, text] : texts) {
      // A remaining "{{" means that a template placeholder was not replaced in the final text.
      EXPECT_EQ(text.find("{{"), std::string::npos) << name;
      EXPECT_TRUE(data::CheckPortable(text).empty()) << name;
    }
  }
}

// The JJ queries are one text in every edition; the _N and _J ordinary texts differ.
TEST(QueryTexts, EditionDifferences) {
  const auto& n = EditionOf(frame::Edition::N);
  const auto& j = EditionOf(frame::Edition::J);
  const auto& p = EditionOf(frame::Edition::Plain);
  for (BalanceQuery q : {BalanceQuery::AcctBalanceJJ, BalanceQuery::AcctBalanceJJU,
                         BalanceQuery::ProjAcctBalanceJJ, BalanceQuery::ProjAcctBalanceJJU}) {
    // Comparing _J and plain with _N is enough, since two texts equal to a third are equal to each
    // other.
    EXPECT_EQ(trialbal::BalanceQueryText(n, q), trialbal::BalanceQueryText(j, q));
    EXPECT_EQ(trialbal::BalanceQueryText(n, q), trialbal::BalanceQueryText(p, q));
  }
  EXPECT_NE(trialbal::BalanceQueryText(n, BalanceQuery::AcctBalance),
            trialbal::BalanceQueryText(j, BalanceQuery::AcctBalance));
  EXPECT_NE(trialbal::BalanceQueryText(j, BalanceQuery::AcctBalance),
            trialbal::BalanceQueryText(p, BalanceQuery::AcctBalance));
}

// Three flags give eight combinations, and each has its row. The name is put together from them:
// without per_account it starts with "Proj", jj adds "JJ" and unposted adds a final "U", so {true,
// false, true} is ProjAcctBalanceJJU.
TEST(QueryChoice, EightVariants) {
  // This local Row hides the Row of the reference table inside this test.
  struct Row { bool jj, per_account, unposted; const char* name; };
  const Row rows[] = {
      {false, true, false, "AcctBalance"},      {false, true, true, "AcctBalanceU"},
      {false, false, false, "ProjAcctBalance"}, {false, false, true, "ProjAcctBalanceU"},
      {true, true, false, "AcctBalanceJJ"},     {true, true, true, "AcctBalanceJJU"},
      {true, false, false, "ProjAcctBalanceJJ"}, {true, false, true, "ProjAcctBalanceJJU"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(trialbal::QueryName(trialbal::ChooseBalanceQuery(r.jj, r.per_account, r.unposted)),
              r.name);
  // The mark is matched with its case: the same name with "jjcoa" in small letters counts as an
  // ordinary chart.
  EXPECT_TRUE(trialbal::IsJJChart("NRV_JJCOA_INS"));
  EXPECT_FALSE(trialbal::IsJJChart("NRV_COA_INS"));
  EXPECT_FALSE(trialbal::IsJJChart("NRV_jjcoa_INS"));
}

}  // namespace
}  // namespace trialbal_test
