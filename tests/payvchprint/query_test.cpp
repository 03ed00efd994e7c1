// Every query of both editions on the small ledger, for the main and the "JJCOA" set of
// books, against the rows computed by plain loops over the raw rows.
#include <gtest/gtest.h>

#include "frame/datamodule.h"
#include "frame/family.h"
#include "platform/data/portable.h"
#include "platform/data/sqlfile.h"
#include "reports/payvchprint/edition.h"
#include "tests/payvchprint/common.h"

namespace payvchprint_test {
namespace {

using payvchprint::VoucherQuery;

// Tests on this class are skipped, not failed, when SmallLedger returns an empty path. GTEST_SKIP
// returns from SetUp, so the globals are reset only when a test will really run.
class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    frame::ResetGlobals();
    payvchprint::ResetFamilyGlobals();
  }
  std::string path_;
};

// Runs five months on both sets of books against ReferenceAPHead. 2016-13 is not a calendar month,
// so it checks a period that no well-formed date falls in.
TEST_F(QueryTest, BatchListOfEveryMonthMatchesReference) {
  auto dm = ConnectedDM(path_, frame::Edition::N);
  int non_empty = 0;
  for (bool jj : {false, true})
    for (const char* period : {"2006-03", "2007-01", "2016-05", "2016-13", "2016-12"}) {
      Request r = BooksRequest(jj);
      r.period = period;
      SetGlobals(r);
      dm->OpenAPHead();
      const auto want = ReferenceAPHead(path_, r);
      non_empty += !want.empty();
      ExpectRows(dm->APHead, want, std::string("APHead ") + period + (jj ? " JJ" : ""));
    }
  // Two empty lists compare equal, so at least three of the ten requests must have rows for the
  // test to prove anything.
  EXPECT_GT(non_empty, 2);
}

// The request of a query on a set of books: the batches of a month, or a date range.
std::vector<Request> Requests(const std::string& path, bool jj, bool by_dates) {
  std::vector<Request> out;
  if (by_dates) {
    // The last range is reversed and must select nothing.
    for (auto [d1, d2] : {std::pair{"2016-03-01", "2016-04-30"}, std::pair{"2007-01-01", "2007-03-31"},
                          std::pair{"2016-06-30", "2016-06-01"}}) {
      Request r = BooksRequest(jj);
      r.date1 = d1;
      r.date2 = d2;
      out.push_back(r);
    }
    return out;
  }
  for (const char* period : {"2016-03", "2007-02"}) {
    Request r = BooksRequest(jj);
    r.period = period;
    for (const Row& b : ReferenceAPHead(path, r)) {
      Request q = r;
      // The batch id is held as a floating-point number; the cast avoids the decimals that
      // std::to_string would add.
      q.batch_id = std::to_string(static_cast<long long>(b[0].value));
      out.push_back(q);
      // Stops when the total reaches a multiple of three, so a month adds at most three batches:
      // with 2 from the first month, the second adds 1 and stops at 3.
      if (out.size() % 3 == 0) break;
    }
  }
  Request none = BooksRequest(jj);  // no batch chosen
  out.push_back(none);
  return out;
}

TEST_F(QueryTest, EveryVoucherQueryOfBothEditionsMatchesReference) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    auto dm = ConnectedDM(path_, ed);
    for (int i = 0; i < payvchprint::kVoucherQueryCount; ++i) {
      const VoucherQuery q = payvchprint::VoucherQueryAt(i);
      Shape shape{q.by_dates, q.jj, payvchprint::CutOf(ed, q),
                  (!q.by_dates && !q.jj) ? "2006" : ""};
      // Rows are summed over both sets of books and all requests of the query, since a single
      // request may rightly be empty.
      size_t rows = 0;
      for (bool jj_books : {false, true})
        for (const Request& r : Requests(path_, jj_books, q.by_dates)) {
          SetGlobals(r);
          dm->OpenVoucher(q);
          const auto want = ReferenceVouchers(path_, r, shape);
          rows += want.size();
          ExpectRows(dm->VoucherQueryOf(q), want,
                     payvchprint::QueryName(q) + (ed == frame::Edition::J ? " _J" : " _N") +
                         (jj_books ? " JJ books" : " main books") + " batch " + r.batch_id +
                         " dates " + r.date1 + ".." + r.date2);
          // Stops at the first mismatch, so the output names just one request.
          if (HasFailure()) return;
        }
      EXPECT_GT(rows, 0u) << payvchprint::QueryName(q);
    }
  }
}

// Checks the query text and needs no rows. A cut of 14 applies in edition N to the two queries
// that are not JJ; the other six cases cut to 13. The stored year is 2006 for the batch query that
// is not JJ, in both editions, and empty elsewhere.
TEST_F(QueryTest, EditionCutsAndYearDefaults) {
  struct Case {
    frame::Edition ed;
    VoucherQuery q;
    int cut;
    const char* year_param;
  };
  const Case cases[] = {
      {frame::Edition::N, {false, false}, 14, "-- param: YEAR text '2006'"},
      {frame::Edition::N, {true, false}, 14, "-- param: YEAR text ''"},
      {frame::Edition::N, {false, true}, 13, "-- param: YEAR text ''"},
      {frame::Edition::N, {true, true}, 13, "-- param: YEAR text ''"},
      {frame::Edition::J, {false, false}, 13, "-- param: YEAR text '2006'"},
      {frame::Edition::J, {true, false}, 13, "-- param: YEAR text ''"},
      {frame::Edition::J, {false, true}, 13, "-- param: YEAR text ''"},
      {frame::Edition::J, {true, true}, 13, "-- param: YEAR text ''"},
  };
  for (const Case& c : cases) {
    const std::string text = payvchprint::VoucherQueryText(c.ed, c.q);
    const std::string what = payvchprint::QueryName(c.q);
    EXPECT_EQ(payvchprint::CutOf(c.ed, c.q), c.cut) << what;
    EXPECT_NE(text.find("SUBSTR(V.FLEX_VALUE, 1, " + std::to_string(c.cut) + ")"), std::string::npos)
        << what;
    EXPECT_NE(text.find(c.year_param), std::string::npos) << what;
    EXPECT_NE(text.find(c.q.jj ? "CC.SEGMENT2 IPROJ" : "CC.SEGMENT5 IPROJ"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace payvchprint_test

namespace payvchprint_test {
namespace {

// This is a plain TEST outside the QueryTest class, so it runs without the small ledger.
TEST(QueryTexts, EveryTextOfBothEditionsKeepsToThePortableForms) {
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J}) {
    const frame::PackageIdentity pkg{"Payvchprint" + std::string(frame::EditionSuffix(ed)),
                                     "Payvchprint", ed};
    const auto texts = frame::FamilyQueries(pkg);
    EXPECT_EQ(texts.size(), 7u);  // BookSets, BookSet, APHead and the four voucher queries
    // CheckPortable lists what it objects to, so comparing with an empty list puts the offending
    // forms in the failure message.
    for (const auto& t : texts)
      EXPECT_EQ(data::CheckPortable(data::ParseSqlFile(t.text).statement),
                std::vector<std::string>{})
          << pkg.name << " " << t.name;
  }
}

}  // namespace
}  // namespace payvchprint_test
