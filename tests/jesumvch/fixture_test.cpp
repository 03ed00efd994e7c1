// The summary queries on a hand-made ledger with one case of each rule: lines merged
// into a debit and a credit row, a differing description, a debit group summing to 0,
// posted and unposted lines of one account, the other journal source, two account
// values with one cut code, a preparer with two current supervisors, and names taken
// in effect at the start of the day.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "frame/datamodule.h"
#include "platform/runtime/sysutils.h"
#include "reports/jesumvch/datamodule.h"
#include "tests/frame/fixture.h"
#include "tests/jesumvch/common.h"

namespace jesumvch_test {
namespace {

constexpr int kSob = 7, kChart = 70, kCoa = 73;

class SummaryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    FixClock();  // 2026-06-01 10:00:00
    frame::ResetGlobals();
    jesumvch::ResetFamilyGlobals();
    fx_.Exec(R"sql(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG,
                             SUMMARY_FLAG, ATTRIBUTE5, ATTRIBUTE6) VALUES
  (1, 73, '10010101000000', '现金', 'Y', 'N', NULL, NULL),
  (2, 73, '22010000000000', '应付乙', 'Y', 'N', NULL, NULL),
  (3, 73, '220100000000001', '应付甲', 'Y', 'N', NULL, NULL);
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3) VALUES
  (1, 70, '01', '10010101000000'),
  (2, 70, '01', '22010000000000'),
  (3, 71, '01', '10010101000000');
INSERT INTO FND_USER (USER_ID, USER_NAME, EMPLOYEE_ID) VALUES (1, 'PREP', 11), (2, 'POST', 15);
INSERT INTO PER_ALL_PEOPLE_F (PERSON_ID, EFFECTIVE_START_DATE, EFFECTIVE_END_DATE, LAST_NAME) VALUES
  (11, '2000-01-01 00:00:00', '2026-06-01 00:00:00', '张'),
  (12, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '王'),
  (13, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '李'),
  (15, '2026-06-01 08:00:00', '4712-12-31 00:00:00', '孙');
INSERT INTO PER_ALL_ASSIGNMENTS_F (ASSIGNMENT_ID, EFFECTIVE_START_DATE, EFFECTIVE_END_DATE, PERSON_ID,
                                   SUPERVISOR_ID) VALUES
  (1, '2000-01-01 00:00:00', '2026-06-01 00:00:00', 11, 12),
  (2, '2000-01-01 00:00:00', '4712-12-31 00:00:00', 11, 13);
INSERT INTO GL_JE_BATCHES (JE_BATCH_ID, NAME, SET_OF_BOOKS_ID, DEFAULT_PERIOD_NAME, ACTUAL_FLAG) VALUES
  (1, '批一', 7, '06-2016', 'A'),
  (2, '批二', 7, '05-2016', 'A');
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, JE_BATCH_ID, NAME, JE_SOURCE, ACTUAL_FLAG, STATUS, CREATED_BY,
                           LAST_UPDATED_BY) VALUES
  (1, 1, '记字1606-0001 结转', 'Carry Forward', 'A', 'P', 1, 2),
  (2, 1, '记字1606-0002 工资', 'Payroll', 'A', 'P', 1, 2),
  (3, 1, '记字1606-0003 结转', 'Carry Forward', 'A', 'P', 1, 2),
  (4, 2, '记字1606-0004 他期', 'Carry Forward', 'A', 'P', 1, 2);
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, PERIOD_NAME,
                         EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR, DESCRIPTION,
                         ATTRIBUTE1, ATTRIBUTE5) VALUES
  (1, 1, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', 100, NULL, '结转', '甲', '2'),
  (1, 2, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', 50, NULL, '结转', '甲', '2'),
  (1, 3, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', NULL, 30, '结转', '甲', '2'),
  (1, 4, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', 20, NULL, '结转二', '甲', '2'),
  (1, 5, 7, 2, '06-2016', '2016-06-30 00:00:00', 'P', 40, NULL, NULL, NULL, NULL),
  (1, 6, 7, 2, '06-2016', '2016-06-30 00:00:00', 'P', -40, 140, NULL, NULL, NULL),
  (1, 7, 7, 1, '06-2016', '2016-06-30 00:00:00', 'U', 5, NULL, '结转', '甲', '2'),
  (1, 8, 7, 3, '06-2016', '2016-06-30 00:00:00', 'P', 9, NULL, '他表', '甲', '2'),
  (2, 1, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', 7, NULL, '工资', '乙', NULL),
  (2, 2, 7, 2, '06-2016', '2016-06-30 00:00:00', 'P', NULL, 7, '工资', '乙', NULL),
  (3, 1, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', 0.1, NULL, '零', '丙', NULL),
  (3, 2, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', 0.2, NULL, '零', '丙', NULL),
  (3, 3, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', -0.3, NULL, '零', '丙', NULL),
  (4, 1, 7, 1, '06-2016', '2016-06-30 00:00:00', 'P', 3, NULL, '他期', '丁', NULL);
)sql");
    dm_ = ConnectedDM(fx_.Path());
    r_.year = "2016";
    r_.period = "06-2016";
    r_.sob_id = kSob;
    r_.acct_id = kChart;
    r_.coa_id = kCoa;
    r_.ins_code = "01";
    r_.source = "Carry Forward";
    r_.ano1 = "记字1606-0001";
    r_.ano2 = "记字1606-0004";
  }
  void TearDown() override { rt::SetClock(nullptr); }

  data::Query& Open(bool unposted) {
    SetGlobals(r_);
    if (unposted) {
      dm_->OpenVoucher_By_ANoU();
      return dm_->Voucher_By_ANoU;
    }
    dm_->OpenVoucher_By_ANo();
    return dm_->Voucher_By_ANo;
  }

  frametest::LedgerFixture fx_;
  std::unique_ptr<jesumvch::TDM> dm_;
  Request r_;
};

// (ANO, CODE3, ANOTE, DR, CR) of the rows in query order.
using Brief = std::tuple<std::string, std::string, std::string, double, double>;
std::vector<Brief> Briefs(data::Query& q) {
  std::vector<Brief> out;
  for (q.First(); !q.Eof(); q.Next())
    out.emplace_back(q.FieldByName("ANO").AsString(), q.FieldByName("CODE3").AsString(),
                     q.FieldByName("ANOTE").AsString(), q.FieldByName("DR").AsFloat(),
                     q.FieldByName("CR").AsFloat());
  return out;
}

TEST_F(SummaryFixture, AgreeingLinesMergeIntoOneDebitAndOneCreditRow) {
  const std::string v1 = "记字1606-0001", cash = "10010101000000", pay = "22010000000000";
  struct Case {
    bool unposted;
    std::vector<Brief> rows;
  };
  const Case cases[] = {
      // 100 + 50 debit and 30 credit give 150 and 30; "结转二" stands alone; the payable
      // group's debits (40, -40) sum to 0 and give no debit row, its credit 140 stays; the
      // other chart's line, the source's other voucher and the group summing to 0 (0.1 +
      // 0.2 - 0.3) print nothing; the other period's batch is left out.
      {false,
       {{v1, cash, "结转", 150, 0}, {v1, cash, "结转二", 20, 0}, {v1, cash, "结转", 0, 30},
        {v1, pay, " ", 0, 140}}},
      // The unposted line of the same account, date, handler and description: its own row.
      {true,
       {{v1, cash, "结转", 150, 0}, {v1, cash, "结转二", 20, 0}, {v1, cash, "结转", 5, 0},
        {v1, cash, "结转", 0, 30}, {v1, pay, " ", 0, 140}}},
  };
  for (const Case& c : cases) {
    data::Query& q = Open(c.unposted);
    EXPECT_EQ(Briefs(q), c.rows) << (c.unposted ? "U" : "posted");
    ExpectSameRows(RowsOf(q), ReferenceSummary(fx_.Path(), c.unposted, r_, kNow),
                   c.unposted ? "U" : "posted");
  }
}

TEST_F(SummaryFixture, OtherSourceAndRanges) {
  struct Case {
    const char* source;
    const char* ano1;
    const char* ano2;
    size_t rows;
  };
  const Case cases[] = {
      {"Payroll", "记字1606-0001", "记字1606-0004", 2},  // 7 and 7
      {"Carry Forward", "记字1606-0002", "记字1606-0003", 0},
      {"Carry Forward", "记字1606-0001", "记字1606-0001", 4},
      {"Carry Forward", "记字1606-0003", "记字1606-0001", 0},  // reversed: nothing
      {"Carry Forward", "", "", 0},                              // empty lists
      {"Manual", "记字1606-0001", "记字1606-0004", 0},
  };
  for (const Case& c : cases) {
    r_.source = c.source;
    r_.ano1 = c.ano1;
    r_.ano2 = c.ano2;
    data::Query& q = Open(false);
    EXPECT_EQ(static_cast<size_t>(q.RowCount()), c.rows) << c.source << " " << c.ano1;
    ExpectSameRows(RowsOf(q), ReferenceSummary(fx_.Path(), false, r_, kNow), c.source);
  }
}

TEST_F(SummaryFixture, NamesAndTextsOfARow) {
  data::Query& q = Open(false);
  ASSERT_TRUE(q.Active());
  q.First();
  // The preparer's row ending at midnight today and his assignment still count at the
  // start of the day; the last updater's row starting at 08:00 today does not. Of his
  // two current supervisors the first by name reviews (the rows are not repeated).
  EXPECT_EQ(q.FieldByName("CREATED_NAME").AsString(), "张");
  EXPECT_EQ(q.FieldByName("FH_NAME").AsString(), "李");
  EXPECT_EQ(q.FieldByName("GZ_NAME").AsString(), "");
  EXPECT_EQ(q.FieldByName("FJ").AsString(), "附件 2 张");
  EXPECT_EQ(q.FieldByName("ANAME").AsString(), "甲");
  EXPECT_EQ(q.FieldByName("CODENAME").AsString(), "现金");
  EXPECT_EQ(q.FieldByName("ASTATUS").AsString(), "");
  EXPECT_EQ(q.FieldByName("APERIOD").AsString(), "06-2016");
  // Two account values with one cut code: one row, the first name.
  for (q.First(); !q.Eof(); q.Next())
    if (q.FieldByName("CODE3").AsString() == "22010000000000") {
      EXPECT_EQ(q.FieldByName("CODENAME").AsString(), "应付乙");
      EXPECT_EQ(q.FieldByName("FJ").AsString(), "附件  张");
      EXPECT_EQ(q.FieldByName("ANAME").AsString(), " ");
    }
}

TEST_F(SummaryFixture, VoucherListHoldsTheSourcesNumbersOnly) {
  struct Case {
    const char* source;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {"Carry Forward", {"记字1606-0001", "记字1606-0003"}},
      {"Payroll", {"记字1606-0002"}},
      {"Manual", {}},
  };
  for (const Case& c : cases) {
    r_.source = c.source;
    SetGlobals(r_);
    EXPECT_EQ(dm_->OpenVoucherHead(), !c.numbers.empty()) << c.source;
    std::vector<std::string> got;
    for (dm_->VoucherHead.First(); !dm_->VoucherHead.Eof(); dm_->VoucherHead.Next())
      got.push_back(dm_->VoucherHead.FieldByName("ANO").AsString());
    EXPECT_EQ(got, c.numbers) << c.source;
  }
}

}  // namespace
}  // namespace jesumvch_test
