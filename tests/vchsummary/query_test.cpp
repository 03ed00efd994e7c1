// Every cell of both summary queries of every edition, on the small ledger's main and
// "JJCOA" sets of books, against the plain-loop reference: every period with lines,
// batches and voucher ranges, posted only and with unposted lines.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "tests/vchsummary/reference.h"

namespace vchsummary_test {
namespace {

using vchsummary::Mode;

// Puts all ten columns into one line, so that a failure on a single cell shows both complete rows.
std::string Show(const Row& r) {
  std::ostringstream o;
  o << r.abatname << "|" << r.vno1 << "|" << r.vno2 << "|" << r.aperiod << "|" << r.code << "|"
    << r.codename << "|" << r.tdr << "|" << r.tcr << "|" << r.c << "|" << r.p;
  return o.str();
}

void ExpectSame(const std::vector<Row>& got, const std::vector<Row>& want, const std::string& what) {
  // The assertion leaves only this helper, before the loop could index past the shorter list; the
  // caller goes on with its next request.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    const Row &g = got[i], &w = want[i];
    const std::string at = what + " row " + std::to_string(i + 1) + ": " + Show(g) + " vs " + Show(w);
    EXPECT_EQ(g.abatname, w.abatname) << at;
    EXPECT_EQ(g.vno1, w.vno1) << at;
    EXPECT_EQ(g.vno2, w.vno2) << at;
    EXPECT_EQ(g.aperiod, w.aperiod) << at;
    EXPECT_EQ(g.code, w.code) << at;
    EXPECT_EQ(g.codename, w.codename) << at;
    // Half a cent absorbs the rounding of sums added up in a different order, while a difference
    // of a whole cent still fails.
    EXPECT_NEAR(g.tdr, w.tdr, 0.005) << at;
    EXPECT_NEAR(g.tcr, w.tcr, 0.005) << at;
    EXPECT_EQ(g.c, w.c) << at;
    EXPECT_EQ(g.p, w.p) << at;
  }
}

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
  }
  std::string path_;
};

TEST_F(QueryTest, EveryCellOfEveryEditionMatchesTheReference) {
  // One reference serves all editions and requests; Summary gets the edition and the request on
  // each call.
  const Ledger ref(path_);
  int compared = 0, with_rows = 0, unposted_differs = 0;
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    const vchsummary::Edition& e = vchsummary::EditionOf(ed);
    auto dm = ConnectedDM(path_, e);
    for (bool jj : {false, true}) {
      for (int year : ledger::kYearsSmall) {
        // The months run one past December, to a period "13". A period without batches or vouchers
        // leaves both lists below empty and so compares nothing.
        for (int m = 1; m <= 13; ++m) {
          const std::string month = (m < 10 ? "0" : "") + std::to_string(m);
          Request r = BooksRequest(jj, std::to_string(year), month);
          const auto batches = ref.BatchNames(r);
          const auto numbers = ref.VoucherNumbers(r);
          // A few batches of each period, and the whole and an inner voucher range.
          std::vector<std::string> some;
          // Takes the first, middle and last batch. With no batches, size() - 1 wraps round to a
          // huge index, which the bounds check rejects. With one batch all three indexes are 0,
          // with two they are 0, 1, 1; equal ones are neighbours, so comparing with the last name
          // added is enough.
          for (size_t i : {size_t(0), batches.size() / 2, batches.size() - 1})
            if (i < batches.size() && (some.empty() || some.back() != batches[i]))
              some.push_back(batches[i]);
          std::vector<std::pair<std::string, std::string>> ranges;
          if (!numbers.empty()) {
            ranges.push_back({numbers.front(), numbers.back()});
            // The inner range leaves out the first and the last number, which needs at least
            // three; with exactly three it is a single voucher.
            if (numbers.size() > 2) ranges.push_back({numbers[1], numbers[numbers.size() - 2]});
          }
          // r keeps its keys from loop to loop: the ranges run with the last batch name still set,
          // and the batches of the "A" pass with the last range, so a mode that heeded the other's
          // keys could show up here.
          for (const char* status : {"P", "A"}) {
            r.status = status;
            for (const std::string& b : some) {
              r.batch = b;
              // The request goes to the data module through the globals and to the reference as r,
              // so this has to follow every change to r.
              SetGlobals(r);
              dm->OpenVoucher_By_ABatch();
              const auto want = ref.Summary(e, Mode::ABatch, r);
              ExpectSame(ReadRows(dm->Voucher_By_ABatch), want,
                         "ABatch " + r.period + " " + b + " " + status);
              ++compared;
              with_rows += !want.empty();
            }
            for (const auto& [a1, a2] : ranges) {
              r.ano1 = a1;
              r.ano2 = a2;
              SetGlobals(r);
              dm->OpenVoucher_By_ANo();
              const auto want = ref.Summary(e, Mode::ANo, r);
              ExpectSame(ReadRows(dm->Voucher_By_ANo), want,
                         "ANo " + r.period + " " + a1 + "-" + a2 + " " + status);
              ++compared;
              with_rows += !want.empty();
              // Counts the ranges where unposted lines matter: the posted-only summary has another
              // number of rows, or its first row another line count. Indexing only_posted[0] is
              // sound because the right side is reached only when both sizes are equal and want is
              // not empty.
              if (r.status == std::string("A")) {
                Request posted = r;
                posted.status = "P";
                const auto only_posted = ref.Summary(e, Mode::ANo, posted);
                unposted_differs += only_posted.size() != want.size() ||
                                    (!want.empty() && only_posted[0].c != want[0].c);
              }
            }
          }
        }
      }
    }
  }
  // The comparisons were not vacuous: rows came back and unposted lines changed figures.
  EXPECT_GT(with_rows, compared / 3) << compared;
  EXPECT_GT(unposted_differs, 0);
}

// An empty or unbound request gives no row rather than an error.
TEST_F(QueryTest, RequestsThatMatchNothingGiveNoRow) {
  struct Case {
    const char* what;
    Mode mode;
    std::string batch, ano1, ano2, status;
  };
  // In the reversed range the first number, ending in 99, lies above the second, ending in 00, so
  // no voucher can be in between.
  const Case cases[] = {
      {"unknown batch", Mode::ABatch, "no such batch", "", "", "P"},
      {"empty batch", Mode::ABatch, "", "", "", "A"},
      {"empty range", Mode::ANo, "", "", "", "A"},
      {"reversed range", Mode::ANo, "", "记字1603-99", "记字1603-00", "A"},
      {"unknown status", Mode::ANo, "", "0", "~", "X"},
  };
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    // One data module runs all cases of an edition, so each opening also has to replace the result
    // of the one before.
    auto dm = ConnectedDM(path_, vchsummary::EditionOf(ed));
    for (const Case& c : cases) {
      // The books and the period are ordinary ones, so the missing rows come down to the batch,
      // range or status of the case.
      Request r = BooksRequest(false, "2016", "03");
      r.batch = c.batch;
      r.ano1 = c.ano1;
      r.ano2 = c.ano2;
      r.status = c.status;
      SetGlobals(r);
      const bool rows = c.mode == Mode::ABatch ? dm->OpenVoucher_By_ABatch() : dm->OpenVoucher_By_ANo();
      EXPECT_FALSE(rows) << c.what;
    }
  }
}

}  // namespace
}  // namespace vchsummary_test
