// The voucher queries on a hand-made ledger with one case of each rule: headers sharing
// a voucher number, lines ordered by debit across them, a preparer with two current
// supervisors and one past, two account values with one cut code, a code too long for
// the dictionary, a project description with several "&", unposted lines with and
// without ATTRIBUTE4.
#include <gtest/gtest.h>

#include <memory>

#include "frame/datamodule.h"
#include "reports/jevchprint/datamodule.h"
#include "tests/frame/fixture.h"
#include "tests/jevchprint/common.h"

namespace jevchprint_test {
namespace {

using jevchprint::Mode;
using jevchprint::VoucherQuery;

constexpr int kSob = 7, kChart = 70, kCoa = 73, kProj = 75;

class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixClock();
    frame::ResetGlobals();
    jevchprint::ResetFamilyGlobals();
    fx_.Exec(R"sql(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG,
                             SUMMARY_FLAG, ATTRIBUTE5, ATTRIBUTE6) VALUES
  (1, 73, '10010101000000', '现金', 'Y', 'N', NULL, NULL),
  (2, 73, '100101010000009', '现金（长码）', 'Y', 'N', NULL, NULL),
  (3, 73, '22010000000000', '旧名', 'Y', 'N', '二〇〇六名', '应付'),
  (4, 75, 'P1', '所&组&课题丙', 'Y', 'N', NULL, NULL),
  (5, 75, 'P2', '课题丁', 'Y', 'N', NULL, NULL),
  (6, 75, 'P3', '汇总课题', 'Y', 'Y', NULL, NULL);
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT2,
                                  SEGMENT3, SEGMENT5) VALUES
  (1, 70, '01', 'P2', '10010101000000', 'P1'),
  (2, 70, '01', 'P1', '22010000000000', 'P2'),
  (3, 70, '01', NULL, '100101010000009', 'P3'),
  (4, 71, '01', NULL, '10010101000000', 'P1');
INSERT INTO FND_USER (USER_ID, USER_NAME, EMPLOYEE_ID) VALUES (1, 'PREP', 11), (2, 'POST', 15);
INSERT INTO PER_ALL_PEOPLE_F (PERSON_ID, EFFECTIVE_START_DATE, EFFECTIVE_END_DATE, LAST_NAME) VALUES
  (11, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '张'),
  (12, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '王'),
  (13, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '李'),
  (14, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '艾'),
  (15, '2000-01-01 00:00:00', '4712-12-31 00:00:00', '孙');
INSERT INTO PER_ALL_ASSIGNMENTS_F (ASSIGNMENT_ID, EFFECTIVE_START_DATE, EFFECTIVE_END_DATE, PERSON_ID,
                                   SUPERVISOR_ID) VALUES
  (1, '2000-01-01 00:00:00', '4712-12-31 00:00:00', 11, 12),
  (2, '2000-01-01 00:00:00', '4712-12-31 00:00:00', 11, 13),
  (3, '2000-01-01 00:00:00', '2010-12-31 00:00:00', 11, 14);
INSERT INTO GL_JE_BATCHES (JE_BATCH_ID, NAME, SET_OF_BOOKS_ID, DEFAULT_PERIOD_NAME,
                           DEFAULT_EFFECTIVE_DATE, ACTUAL_FLAG) VALUES
  (1, '批一', 7, '03-2016', '2016-03-01 00:00:00', 'A'),
  (2, '预算批', 7, '03-2016', '2016-03-01 00:00:00', 'B');
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, JE_BATCH_ID, NAME, ACTUAL_FLAG, STATUS, CREATED_BY,
                           LAST_UPDATED_BY) VALUES
  (1, 1, '记字0001-0001 甲', 'A', 'P', 1, 2),
  (2, 1, '记字0001-0001 乙', 'A', 'P', 1, 2),
  (3, 1, '记字0001-0002 未', 'A', 'U', 1, 2),
  (4, 2, '记字0001-0003 预', 'A', 'P', 1, 2);
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, PERIOD_NAME,
                         EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR, DESCRIPTION,
                         ATTRIBUTE1, ATTRIBUTE4, ATTRIBUTE5) VALUES
  (1, 1, 7, 1, '03-2016', '2016-03-02 00:00:00', 'P', 50, NULL, '付款', '甲', NULL, '2'),
  (1, 2, 7, 2, '03-2016', '2016-03-02 00:00:00', 'P', NULL, 80, NULL, NULL, NULL, NULL),
  (2, 1, 7, 3, '03-2016', '2016-03-02 00:00:00', 'P', 30, NULL, '长码', '乙', NULL, '1'),
  (2, 2, 7, 1, '03-2016', '2016-03-02 00:00:00', 'P', -70, NULL, '冲销', '乙', NULL, '1'),
  (3, 1, 7, 1, '03-2016', '2016-03-03 00:00:00', 'U', 9, NULL, '未过', '丙', '赵', NULL),
  (3, 2, 7, 2, '03-2016', '2016-03-03 00:00:00', 'P', NULL, 9, '未过', '丙', '钱', NULL),
  (3, 3, 7, 4, '03-2016', '2016-03-03 00:00:00', 'U', 1, NULL, '他表', '丙', NULL, NULL),
  (4, 1, 7, 1, '03-2016', '2016-03-03 00:00:00', 'P', 5, NULL, '预算', '丁', NULL, NULL);
)sql");
    dm_ = ConnectedDM(fx_.Path());
    Request r;
    r.year = "2016";
    r.period = "03-2016";
    r.sob_id = kSob;
    r.acct_id = kChart;
    r.coa_id = kCoa;
    r.proj_id = kProj;
    r.ins_code = "01";
    r.ano1 = "记字0001-0000";
    r.ano2 = "记字0001-9999";
    r.batch = "批一";
    r.user = "1";
    SetGlobals(r);
  }
  void TearDown() override { rt::SetClock({}); }

  data::Query& Open(const VoucherQuery& q) {
    dm_->OpenVoucher(q);
    return dm_->VoucherQueryOf(q);
  }
  static std::vector<std::string> Col(data::Query& q, const char* name) {
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(q.FieldByName(name).AsString());
    return out;
  }

  frametest::LedgerFixture fx_;
  std::unique_ptr<jevchprint::TDM> dm_;
};

using V = std::vector<std::string>;

TEST_F(FixtureTest, PostedLinesOfOneVoucherNumberOrderedByDebitOncePerLine) {
  for (Mode mode : {Mode::ANo, Mode::ABatch, Mode::AUser}) {
    data::Query& q = Open({mode, false, false});
    // Two headers share "记字0001-0001"; the largest absolute debit first (the reversal of
    // -70 before 50 and 30), then the lines without debit. The unposted header's posted
    // line stands alone under its number; the budget batch's header is left out.
    EXPECT_EQ(Col(q, "ANO"), (V{"记字0001-0001", "记字0001-0001", "记字0001-0001", "记字0001-0001",
                                "记字0001-0002"}))
        << jevchprint::QueryName({mode, false, false});
    EXPECT_EQ(Col(q, "DR"), (V{"-70", "50", "30", "0", "0"}));
    EXPECT_EQ(Col(q, "CR"), (V{"0", "0", "0", "80", "9"}));
    // One row per line: of two current supervisors the first by name reviews.
    EXPECT_EQ(Col(q, "FH_NAME"), (V{"李", "李", "李", "李", "李"}));
    EXPECT_EQ(Col(q, "CREATED_NAME"), (V{"张", "张", "张", "张", "张"}));
    EXPECT_EQ(Col(q, "GZ_NAME"), (V{"孙", "孙", "孙", "孙", "孙"}));
    // One name per cut code; a code longer than the cut finds none; 2016 reads ATTRIBUTE6.
    EXPECT_EQ(Col(q, "CODENAME"), (V{"现金", "现金", "", "应付", "应付"}));
    // The project name is the text after the last "&"; summary projects have no name.
    EXPECT_EQ(Col(q, "PROJNAME"), (V{"课题丙", "课题丙", "", "课题丁", "课题丁"}));
    EXPECT_EQ(Col(q, "ANAME"), (V{"乙", "甲", "乙", " ", "丙"}));
    EXPECT_EQ(Col(q, "ANOTE"), (V{"冲销", "付款", "长码", " ", "未过"}));
    EXPECT_EQ(Col(q, "FJ"), (V{"附件 1 张", "附件 2 张", "附件 1 张", "附件  张", "附件  张"}));
    EXPECT_EQ(Col(q, "ASTATUS"), (V{"", "", "", "", ""}));
  }
}

TEST_F(FixtureTest, UnpostedFormsNameThePreparerAndLeaveTheUpdaterOfUnpostedLines) {
  struct Case {
    VoucherQuery q;
    V created, gz;
  };
  // Lines of the unposted header, ordered by debit: 9 (U, ATTRIBUTE4 赵), 1 (U, another
  // chart: left out), then the posted credit (ATTRIBUTE4 钱 on the same header).
  const Case cases[] = {
      // The plain chart's U form: the largest ATTRIBUTE4 of the header's lines is the
      // preparer; ANoU keeps the updater of posted lines, the header forms of posted
      // headers only.
      {{Mode::ANo, true, false}, {"钱", "钱"}, {"", "孙"}},
      {{Mode::ABatch, true, false}, {"钱", "钱"}, {"", ""}},
      {{Mode::AUser, true, false}, {"钱", "钱"}, {"", ""}},
      // The UJJ forms name the preparer's last name.
      {{Mode::ANo, true, true}, {"张", "张"}, {"", "孙"}},
      {{Mode::ABatch, true, true}, {"张", "张"}, {"", ""}},
  };
  for (const Case& c : cases) {
    data::Query& q = Open(c.q);
    std::vector<std::string> created, gz;
    for (q.First(); !q.Eof(); q.Next()) {
      if (q.FieldByName("ANO").AsString() != "记字0001-0002") continue;
      created.push_back(q.FieldByName("CREATED_NAME").AsString());
      gz.push_back(q.FieldByName("GZ_NAME").AsString());
    }
    EXPECT_EQ(created, c.created) << jevchprint::QueryName(c.q);
    EXPECT_EQ(gz, c.gz) << jevchprint::QueryName(c.q);
  }
}

TEST_F(FixtureTest, TheJJFormsJoinSegment2AndCutAt13) {
  data::Query& q = Open({Mode::ANo, false, true});
  // SEGMENT2 holds the project; no account code is 13 characters long here.
  EXPECT_EQ(Col(q, "PROJNAME"), (V{"课题丁", "课题丁", "", "课题丙", "课题丙"}));
  EXPECT_EQ(Col(q, "CODENAME"), (V{"", "", "", "", ""}));
}

TEST_F(FixtureTest, SelectionsThatMatchNothingGiveNoRow) {
  struct Case {
    Mode mode;
    const char* batch;
    const char* ano1;
    const char* ano2;
    const char* user;
  };
  const Case cases[] = {
      {Mode::ABatch, "无此批", "", "", ""},   {Mode::ABatch, "", "", "", ""},
      {Mode::ANo, "", "记字0002", "记字0003", ""}, {Mode::ANo, "", "记字0001-0002", "记字0001-0001", ""},
      {Mode::AUser, "", "", "", "2"},        {Mode::AUser, "", "", "", ""},
  };
  for (const Case& c : cases) {
    jevchprint::SELE_ABATCH = c.batch;
    jevchprint::SELE_ANO1 = c.ano1;
    jevchprint::SELE_ANO2 = c.ano2;
    jevchprint::CREATE_USER = c.user;
    for (bool unposted : {false, true}) {
      const VoucherQuery q{c.mode, unposted, false};
      EXPECT_FALSE(dm_->OpenVoucher(q)) << jevchprint::QueryName(q) << " " << c.batch << c.ano1
                                        << c.user;
    }
  }
}

TEST_F(FixtureTest, ListsCarryUnpostedVouchersOncePerStatus) {
  dm_->OpenAcctBatches();
  EXPECT_EQ(Col(dm_->AcctBatches, "ABatch"), (V{"批一", "批一"}));
  EXPECT_EQ(Col(dm_->AcctBatches, "AStatus"), (V{"P", "U"}));
  dm_->OpenVoucherHead();
  EXPECT_EQ(Col(dm_->VoucherHead, "ANo"), (V{"记字0001-0001", "记字0001-0002"}));
}

}  // namespace
}  // namespace jevchprint_test
