// The voucher summary against the voucher print on the demo ledger: for every month of
// 2016, on both charts' books and in every edition, the summary of balanced vouchers
// balances, and its totals are the sums of the same vouchers' lines as the voucher
// print prints them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "frame/datamodule.h"
#include "ledger/facts.h"
#include "platform/runtime/sysutils.h"
#include "reports/jevchprint/datamodule.h"
#include "tests/support/support.h"
#include "tests/vchsummary/reference.h"

namespace vchsummary_test {
namespace {

using vchsummary::Mode;

struct Totals {
  double dr = 0, cr = 0;
  long long lines = 0;
};

Totals SummaryTotals(data::Query& q) {
  Totals t;
  for (const Row& r : ReadRows(q)) {
    t.dr += r.tdr;
    t.cr += r.tcr;
    t.lines += r.c;
  }
  return t;
}

Totals VoucherTotals(data::Query& q) {
  Totals t;
  for (q.First(); !q.Eof(); q.Next()) {
    t.dr += q.FieldByName("DR").AsFloat();
    t.cr += q.FieldByName("CR").AsFloat();
    ++t.lines;
  }
  return t;
}

std::string Shown(double v) { return rt::FormatFloat("#,##0.00", v); }

TEST(DemoLedger, SummariesBalanceAndEqualTheVoucherLines) {
  const std::string path = testsupport::DemoLedger();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "demo ledger not built";
  frame::ResetGlobals();
  const Ledger ref(path);
  auto vouchers = std::make_unique<jevchprint::TDM>();
  vouchers->OraSession1.SetConnectString("sqlite:" + path);
  vouchers->OraSession1.Connect();
  int compared = 0;
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::J, frame::Edition::Plain}) {
    const vchsummary::Edition& e = vchsummary::EditionOf(ed);
    auto dm = ConnectedDM(path, e);
    for (bool jj : {false, true}) {
      for (int m = 1; m <= 12; ++m) {
        const std::string month = (m < 10 ? "0" : "") + std::to_string(m);
        Request r = BooksRequest(jj, "2016", month);
        const std::vector<std::string> numbers = ref.VoucherNumbers(r);
        ASSERT_FALSE(numbers.empty()) << r.period << jj;
        jevchprint::SELE_PERIOD = r.period;
        frame::PROJ_ID = jj ? ledger::kVsProjectJJ : ledger::kVsProject;
        struct Request2 {
          Mode mode;
          std::string batch, ano1, ano2, status;
        };
        std::vector<Request2> requests;
        for (const char* status : {"P", "A"})
          requests.push_back({Mode::ANo, "", numbers.front(), numbers.back(), status});
        for (const std::string& b : ref.BatchNames(r))
          for (const char* status : {"P", "A"}) requests.push_back({Mode::ABatch, b, "", "", status});
        for (const Request2& q : requests) {
          r.batch = q.batch;
          r.ano1 = q.ano1;
          r.ano2 = q.ano2;
          r.status = q.status;
          SetGlobals(r);
          const std::string what = std::string(frame::EditionSuffix(ed)) + (jj ? " JJ " : " ") +
                                   r.period + " " + q.batch + q.ano1 + "-" + q.ano2 + " " + q.status;
          if (q.mode == Mode::ABatch) dm->OpenVoucher_By_ABatch(); else dm->OpenVoucher_By_ANo();
          const Totals sum = SummaryTotals(dm->SummaryQuery(q.mode));
          // Whole vouchers (a batch by its headers' status, or every line) balance.
          if (q.mode == Mode::ABatch || r.status == "A") {
            EXPECT_EQ(Shown(sum.dr), Shown(sum.cr)) << what;
          }
          // The voucher print of the same vouchers: posted lines, or all lines. A batch
          // counts by its headers' status in the summary and by its lines' in the
          // print, so the two meet where every line counts.
          if (q.mode == Mode::ABatch && r.status == "P") continue;
          jevchprint::SELE_ABATCH = q.batch;
          jevchprint::SELE_ANO1 = q.ano1;
          jevchprint::SELE_ANO2 = q.ano2;
          const jevchprint::VoucherQuery vq{
              q.mode == Mode::ABatch ? jevchprint::Mode::ABatch : jevchprint::Mode::ANo,
              r.status == "A", jj};
          vouchers->OpenVoucher(vq);
          const Totals printed = VoucherTotals(vouchers->VoucherQueryOf(vq));
          EXPECT_EQ(Shown(sum.dr), Shown(printed.dr)) << what;
          EXPECT_EQ(Shown(sum.cr), Shown(printed.cr)) << what;
          EXPECT_EQ(sum.lines, printed.lines) << what;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 3 * 2 * 12 * 2);
}

}  // namespace
}  // namespace vchsummary_test
