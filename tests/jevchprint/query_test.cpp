// Every voucher query and the list queries, on the small ledger, against the rows
// computed by plain loops over the raw rows; the final texts of both editions.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "frame/datamodule.h"
#include "frame/family.h"
#include "platform/data/portable.h"
#include "platform/data/sqlfile.h"
#include "reports/jevchprint/edition.h"
#include "reports/voucherform/voucher_form.h"
#include "tests/jevchprint/common.h"

namespace jevchprint_test {
namespace {

using jevchprint::Mode;
using jevchprint::VoucherQuery;

// Text for failure messages. Seventeen digits are enough to tell two unequal doubles apart, and
// the quotes keep an empty text distinct from NULL.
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

// Compares a query's open rows with the reference, cell by cell (NULL and '' alike for
// texts, as the fields read them).
void ExpectRows(data::Query& q, const std::vector<Row>& want, const std::string& what) {
  // The row and column counts are checked first, and fatally, because want is indexed below
  // without bounds checks.
  ASSERT_EQ(q.RecordCount(), static_cast<int>(want.size())) << what;
  for (int r = 0; r < q.RowCount(); ++r) {
    ASSERT_EQ(static_cast<size_t>(q.FieldCount()), want[r].size()) << what;
    for (int c = 0; c < q.FieldCount(); ++c) {
      const data::Value& got = q.ValueAt(r, c);
      const Cell& w = want[r][c];
      const std::string where = what + " row " + std::to_string(r + 1) + " column " + q.Column(c).name;
      // An expected number must be non-null and is compared within 1e-9. An expected NULL is read
      // as text, where NULL and an empty string both come out as "".
      if (w.number) {
        ASSERT_FALSE(got.IsNull()) << where;
        EXPECT_NEAR(got.AsFloat(), w.value, 1e-9) << where;
      } else if (w.null) {
        EXPECT_EQ(got.AsString(), "") << where << " want NULL";
      } else {
        EXPECT_EQ(got.AsString(), w.text) << where << " want " << Show(w);
      }
    }
  }
}

std::vector<std::string> Column(data::Query& q, const char* name) {
  std::vector<std::string> out;
  const int c = q.FieldIndex(name);
  for (int r = 0; r < q.RowCount(); ++r) out.push_back(q.ValueAt(r, c).AsString());
  return out;
}

struct Period {
  bool jj;
  const char* year;
  const char* month;
};

// Periods with posted and unposted lines, ATTRIBUTE4 preparers, both charts, the old
// chart's year 2006 (account names from ATTRIBUTE5), period 13 and an empty period.
const Period kPeriods[] = {
    {false, "2016", "03"}, {false, "2015", "07"}, {false, "2006", "06"}, {false, "2014", "13"},
    {true, "2016", "04"},  {true, "2007", "03"},  {true, "2006", "07"},  {false, "2016", "11"},
    {false, "2030", "01"},
};

class QueryTest : public ::testing::Test {
 protected:
  // gtest calls TearDown even after a skip, when dm_ is still null, so TearDown touches nothing
  // but the clock. The clock is fixed before the queries run because the reference judges
  // effective dates by the constant kNow.
  void SetUp() override {
    path_ = SmallLedger();
    if (path_.empty()) GTEST_SKIP() << "small ledger not built";
    FixClock();
    frame::ResetGlobals();
    jevchprint::ResetFamilyGlobals();
    dm_ = ConnectedDM(path_);
  }
  void TearDown() override { rt::SetClock({}); }

  std::string path_;
  std::unique_ptr<jevchprint::TDM> dm_;
};

TEST_F(QueryTest, ListQueriesMatchThePlainLoops) {
  for (const Period& p : kPeriods) {
    Request r = BooksRequest(p.jj, p.year, p.month);
    // The open calls take no request: the books, period and selection reach the queries through
    // the globals, so these must be set before opening.
    SetGlobals(r);
    const std::string what = r.period + (p.jj ? " JJ" : "");
    dm_->OpenAcctBatches();
    ExpectRows(dm_->AcctBatches, ReferenceBatches(path_, r), "AcctBatches " + what);
    dm_->OpenVoucherHead();
    ExpectRows(dm_->VoucherHead, ReferenceVoucherHead(path_, r), "VoucherHead " + what);
  }
  // Opened once, after the loop, because the reference list depends on neither books nor period.
  dm_->OpenUserHead();
  // The preparer list has no order: compare it sorted by user id.
  std::vector<Row> want = ReferenceUsers(path_);
  // Keeps two empty lists from passing as equal.
  ASSERT_FALSE(want.empty());
  ASSERT_EQ(dm_->User.RecordCount(), static_cast<int>(want.size()));
  std::vector<std::string> got_ids = Column(dm_->User, "USER_ID"), want_ids;
  // The cell holds the id as a double; the cast makes std::to_string give 1234 and not
  // 1234.000000. Both lists are then sorted as texts, so their order agrees.
  for (const Row& w : want) want_ids.push_back(std::to_string(static_cast<long long>(w[0].value)));
  std::sort(got_ids.begin(), got_ids.end());
  std::sort(want_ids.begin(), want_ids.end());
  EXPECT_EQ(got_ids, want_ids);
}

TEST_F(QueryTest, EveryVoucherQueryMatchesThePlainLoops) {
  // Counts, per query variant, the requests whose expected result had rows.
  int nonempty[jevchprint::kVoucherQueryCount] = {};
  for (const Period& p : kPeriods) {
    Request base = BooksRequest(p.jj, p.year, p.month);
    SetGlobals(base);
    dm_->OpenAcctBatches();
    dm_->OpenVoucherHead();
    dm_->OpenUserHead();
    // The lists just opened supply the selections, so the voucher queries are asked for values
    // that occur in this period.
    const auto batches = Column(dm_->AcctBatches, "ABatch");
    const auto numbers = Column(dm_->VoucherHead, "ANo");
    auto users = Column(dm_->User, "USER_ID");
    users.push_back("");  // no preparer chosen
    for (int i = 0; i < jevchprint::kVoucherQueryCount; ++i) {
      const VoucherQuery q = jevchprint::VoucherQueryAt(i);
      std::vector<Request> requests;
      if (q.mode == Mode::ABatch) {
        for (const auto& b : batches) requests.push_back(base), requests.back().batch = b;
        requests.push_back(base), requests.back().batch = "无此批";
      } else if (q.mode == Mode::ANo) {
        if (!numbers.empty()) {
          // Two ranges, the whole list and a middle part: with 12 numbers the second runs from
          // index 4 to index 6. VoucherHead comes sorted by number, so front and back are the
          // lowest and the highest and neither range is reversed.
          requests.push_back(base);
          requests.back().ano1 = numbers.front();
          requests.back().ano2 = numbers.back();
          requests.push_back(base);
          requests.back().ano1 = numbers[numbers.size() / 3];
          requests.back().ano2 = numbers[numbers.size() / 2];
        }
        requests.push_back(base);  // reversed: no row
        requests.back().ano1 = "记字9999";
        requests.back().ano2 = "记字0000";
      } else {
        for (const auto& u : users) requests.push_back(base), requests.back().user = u;
      }
      for (const Request& r : requests) {
        SetGlobals(r);
        const std::string what = jevchprint::QueryName(q) + " " + r.period + (p.jj ? " JJ books" : "") +
                                 " [" + r.batch + r.ano1 + ".." + r.ano2 + r.user + "]";
        // dq refers to the query object that OpenVoucher opens next; the returned flag must agree
        // with whether the reference has rows.
        data::Query& dq = dm_->VoucherQueryOf(q);
        const bool rows = dm_->OpenVoucher(q);
        const auto want = ReferenceVouchers(path_, q, r, kNow);
        EXPECT_EQ(rows, !want.empty()) << what;
        ExpectRows(dq, want, what);
        if (!want.empty()) ++nonempty[i];
        // A failed ASSERT inside ExpectRows ends that call alone, so the test has to stop itself
        // here before it goes on to the next request.
        if (HasFatalFailure()) return;
      }
    }
  }
  // Every variant was checked on rows, not only on empty results.
  for (int i = 0; i < jevchprint::kVoucherQueryCount; ++i)
    EXPECT_GT(nonempty[i], 0) << jevchprint::QueryName(jevchprint::VoucherQueryAt(i));
}

TEST_F(QueryTest, VoucherQueriesHaveTheirColumnsInOrder) {
  SetGlobals(BooksRequest(false, "2016", "03"));
  for (int i = 0; i < jevchprint::kVoucherQueryCount; ++i) {
    const VoucherQuery q = jevchprint::VoucherQueryAt(i);
    dm_->OpenVoucher(q);
    data::Query& dq = dm_->VoucherQueryOf(q);
    const auto want = VoucherColumns(q);
    ASSERT_EQ(static_cast<size_t>(dq.FieldCount()), want.size()) << jevchprint::QueryName(q);
    for (size_t c = 0; c < want.size(); ++c) {
      if (want[c].empty()) continue;  // the unnamed ordering column
      // VoucherColumns writes the names in capitals, so letter case is not part of the check.
      EXPECT_EQ(rt::UpperCase(dq.Column(static_cast<int>(c)).name), want[c])
          << jevchprint::QueryName(q) << " column " << c + 1;
    }
  }
}

TEST_F(QueryTest, BothTemplatesFindEveryNameTheyUseInEveryQuery) {
  SetGlobals(BooksRequest(false, "2016", "03"));
  dm_->OpenBookSets();
  for (int i = 0; i < jevchprint::kVoucherQueryCount; ++i) {
    const VoucherQuery q = jevchprint::VoucherQueryAt(i);
    dm_->OpenVoucher(q);
    // One dataset is pointed at the queries in turn, so both templates are validated against the
    // columns that the current query returned.
    dm_->frxDBDataset2.SetDataSet(&dm_->VoucherQueryOf(q));
    for (bool jj : {false, true}) {
      report::Report rep(jj ? "frxReport2" : "frxReport1");
      voucherform::BuildVoucherForm(rep, voucherform::JevchprintSpec(jj), dm_->frxDBDataset2,
                                    dm_->BookSetsF);
      EXPECT_NO_THROW(rep.Validate()) << jevchprint::QueryName(q) << " " << rep.name();
    }
  }
}

TEST(QueryTexts, BothEditionsRunTheSamePortableTexts) {
  frame::PackageIdentity n{"Jevchprint_N", "Jevchprint", frame::Edition::N};
  frame::PackageIdentity j{"Jevchprint_J", "Jevchprint", frame::Edition::J};
  const auto tn = frame::FamilyQueries(n), tj = frame::FamilyQueries(j);
  // Fatal, since tj is indexed below by the size of tn.
  ASSERT_EQ(tn.size(), tj.size());
  for (size_t i = 0; i < tn.size(); ++i) {
    EXPECT_EQ(tn[i].name, tj[i].name);
    EXPECT_EQ(tn[i].text, tj[i].text) << tn[i].name;
    // The check runs on the statement parsed out of the file text, and an empty result list is a
    // pass.
    EXPECT_EQ(data::CheckPortable(data::ParseSqlFile(tn[i].text).statement),
              std::vector<std::string>{})
        << tn[i].name;
  }
  // The "JJCOA" forms read the cashier's name from their own profile option.
  for (int i = 0; i < jevchprint::kVoucherQueryCount; ++i) {
    const VoucherQuery q = jevchprint::VoucherQueryAt(i);
    const std::string text = jevchprint::VoucherQueryText(q);
    // A text must hold one of the two quoted option names and not the other: for q.jj the first
    // search succeeds and the second fails, otherwise the reverse. ReferenceVouchers makes the
    // same choice between chuna_jj and chuna.
    EXPECT_EQ(text.find("'GLJJ_CHUNA'") != std::string::npos, q.jj) << jevchprint::QueryName(q);
    EXPECT_EQ(text.find("'gl_chuna'") != std::string::npos, !q.jj) << jevchprint::QueryName(q);
  }
}

}  // namespace
}  // namespace jevchprint_test
