/*
 * Supplies the voucher print tests with a ledger path, a request for one of two sets of books, a
 * connected data module and the globals its queries bind. SetGlobals has to run before a query is
 * opened, or the query binds whatever an earlier request left there. ExpectRows then walks the
 * open query and the reference rows side by side, so both must come in the same order.
 */
#include "tests/payvchprint/common.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "frame/datamodule.h"
#include "ledger/facts.h"

namespace payvchprint_test {

// A non-empty environment variable wins and is returned without a look at the disk, while the
// compiled-in path counts only if the file exists. An empty result means there is no ledger.
std::string SmallLedger() {
  if (const char* v = std::getenv("NRV_SMALL_LEDGER"); v && *v) return v;
#ifdef PV_SMALL_LEDGER
  if (std::filesystem::exists(PV_SMALL_LEDGER)) return PV_SMALL_LEDGER;
#endif
  return {};
}

Request BooksRequest(bool jj) {
  Request r;
  if (jj) {
    r.sob_id = ledger::kSobJJ;
    r.acct_id = ledger::kChartJJ;
    r.coa_id = ledger::kVsAccountJJ;
    r.proj_id = ledger::kVsProjectJJ;
    r.ins_code = std::string(ledger::kUnitJJ);
  } else {
    r.sob_id = ledger::kSobMain;
    r.acct_id = ledger::kChartMain;
    r.coa_id = ledger::kVsAccount;
    r.proj_id = ledger::kVsProject;
    r.ins_code = std::string(ledger::kUnitMain);
  }
  return r;
}

std::unique_ptr<payvchprint::TDM> ConnectedDM(const std::string& path, frame::Edition ed) {
  auto dm = std::make_unique<payvchprint::TDM>(ed);
  dm->OraSession1.SetConnectString("sqlite:" + path);
  dm->OraSession1.Connect();
  return dm;
}

void SetGlobals(const Request& r) {
  frame::SOB_ID = r.sob_id;
  frame::ACCT_ID = r.acct_id;
  frame::COA_ID = r.coa_id;
  frame::PROJ_ID = r.proj_id;
  frame::INS_CODE = r.ins_code;
  payvchprint::SELE_PERIOD = r.period;
  payvchprint::SELE_BATCH_ID = r.batch_id;
  payvchprint::SELE_PERIOD1 = r.date1;
  payvchprint::SELE_PERIOD2 = r.date2;
}

namespace {
std::string Show(const Cell& c) {
  if (c.null) return "NULL";
  if (c.number) {
    std::ostringstream s;
    s.precision(17);
    s << c.value;
    return s.str();
  }
  return "'" + c.text + "'";
}
}  // namespace

void ExpectRows(data::Query& q, const std::vector<Row>& want, const std::string& what) {
  // Stops before want[r] could be indexed past its end. An ASSERT leaves this function only, so
  // the calling test runs on.
  ASSERT_EQ(q.RecordCount(), static_cast<int>(want.size())) << what;
  for (int r = 0; r < q.RowCount(); ++r) {
    ASSERT_EQ(static_cast<size_t>(q.FieldCount()), want[r].size()) << what;
    for (int c = 0; c < q.FieldCount(); ++c) {
      const data::Value& got = q.ValueAt(r, c);
      const Cell& w = want[r][c];
      const std::string where =
          what + " row " + std::to_string(r + 1) + " column " + q.Column(c).name;
      if (w.number) {
        ASSERT_FALSE(got.IsNull()) << where;
        EXPECT_NEAR(got.AsFloat(), w.value, 1e-9) << where;
      } else if (w.null) {
        // NULL is compared by its text form, so an empty string matches too.
        EXPECT_EQ(got.AsString(), "") << where << " want NULL";
      } else {
        EXPECT_EQ(got.AsString(), w.text) << where << " want " << Show(w);
      }
    }
  }
}

}  // namespace payvchprint_test
