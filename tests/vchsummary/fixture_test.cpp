// The summary queries and the template on a hand-made ledger with known figures: a
// balanced voucher whose lines fall on accounts of both charts, a disabled and a
// retired first-level account, a code on no first-level account, a header posted with
// an unposted line, an unposted voucher, and lines every filter must drop (another
// unit, another chart, another period, a budget batch).
#include <gtest/gtest.h>

#include <memory>

#include "frame/datamodule.h"
#include "platform/report/prepared.h"
#include "reports/vchsummary/datamodule.h"
#include "reports/vchsummary/templates.h"
#include "tests/frame/fixture.h"
#include "tests/vchsummary/reference.h"

namespace vchsummary_test {
namespace {

using vchsummary::Mode;

// The SQL below repeats these ids as plain 7, 70 and 73, so a change here has to be made there
// too. Chart 71 in the SQL is different on purpose.
constexpr int kSob = 7, kChart = 70, kCoa = 73;

// One expected row: code, name, debit, credit, count.
struct Expect {
  std::string code, name;
  double tdr, tcr;
  long long c;
};

class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The request reaches the queries through globals that outlive a single test, so both sets are
    // cleared before the ledger is built.
    frame::ResetGlobals();
    vchsummary::ResetFamilyGlobals();
    fx_.AddChart(kChart, "FX_COA", "01", kCoa);
    fx_.AddSetOfBooks(kSob, "测试账套", kChart);
    fx_.AddUserContext("01");
    fx_.GrantSetOfBooks(50001, kSob);
    // The lines to be dropped carry 1 (disabled account), 2 (other unit), 4 (ended account), 8
    // (other chart), 16 (April) and 32 (budget), so a wrong sum tells which filter let a line
    // through: 1002 at 136 instead of 120 means the April line got in. Account 2201 fills
    // DESCRIPTION, ATTRIBUTE5 and ATTRIBUTE6 with different names to show which one is printed;
    // the other accounts have only the description to fall back on.
    fx_.Exec(R"sql(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG, SUMMARY_FLAG,
                             ATTRIBUTE5, ATTRIBUTE6, START_DATE_ACTIVE, END_DATE_ACTIVE) VALUES
  (73, '100', '货币资金', 'Y', 'Y', NULL, NULL, NULL, NULL),
  (73, '101', '现金', 'Y', 'Y', NULL, NULL, NULL, NULL),
  (73, '504', '事业支出', 'Y', 'Y', NULL, NULL, NULL, NULL),
  (73, '1002', '银行存款', 'Y', 'Y', NULL, NULL, NULL, NULL),
  (73, '1003', '停用科目', 'N', 'Y', NULL, NULL, NULL, NULL),
  (73, '1004', '旧科目', 'Y', 'Y', NULL, NULL, NULL, '2006-12-31 00:00:00'),
  (73, '2201', '说明', 'Y', 'Y', '二〇〇六名', '应付职工薪酬', NULL, NULL),
  (73, '5001', '业务活动费用', 'Y', 'Y', NULL, NULL, NULL, NULL);
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, SEGMENT3,
                                  SUMMARY_FLAG) VALUES
  (1, 70, '01', '10020101', 'N'),
  (2, 70, '01', '50010101', 'N'),
  (3, 70, '01', '22010101', 'N'),
  (4, 70, '01', '5040101', 'N'),
  (5, 70, '01', '1010101', 'N'),
  (6, 70, '01', '10030101', 'N'),
  (7, 70, '02', '10020101', 'N'),
  (8, 70, '01', '10040101', 'N'),
  (9, 71, '01', '10020101', 'N'),
  (10, 70, '01', '1002011', 'N'),
  (11, 70, '01', '88801', 'N');
INSERT INTO GL_JE_BATCHES (JE_BATCH_ID, NAME, SET_OF_BOOKS_ID, DEFAULT_PERIOD_NAME,
                           DEFAULT_EFFECTIVE_DATE, ACTUAL_FLAG) VALUES
  (1, '批一', 7, '03-2016', '2016-03-01 00:00:00', 'A'),
  (2, '批二', 7, '03-2016', '2016-03-05 00:00:00', 'A'),
  (3, '预算批', 7, '03-2016', '2016-03-01 00:00:00', 'B');
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, JE_BATCH_ID, NAME, ACTUAL_FLAG, STATUS) VALUES
  (1, 1, '记字1603-0001 甲', 'A', 'P'),
  (2, 1, '记字1603-0002 乙', 'A', 'P'),
  (3, 2, '记字1603-0003 丙', 'A', 'U'),
  (4, 1, '记字1603-0004 丁', 'A', 'P'),
  (5, 3, '记字1603-0005 预', 'A', 'P');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, PERIOD_NAME,
                         EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES
  (1, 1, 7, 1, '03-2016', '2016-03-02 00:00:00', 'P', 100, NULL),
  (1, 2, 7, 2, '03-2016', '2016-03-02 00:00:00', 'P', 50, NULL),
  (1, 3, 7, 3, '03-2016', '2016-03-02 00:00:00', 'P', NULL, 150),
  (1, 4, 7, 6, '03-2016', '2016-03-02 00:00:00', 'P', 1, NULL),
  (1, 5, 7, 7, '03-2016', '2016-03-02 00:00:00', 'P', 2, NULL),
  (1, 6, 7, 8, '03-2016', '2016-03-02 00:00:00', 'P', 4, NULL),
  (1, 7, 7, 9, '03-2016', '2016-03-02 00:00:00', 'P', 8, NULL),
  (1, 8, 7, 1, '04-2016', '2016-04-02 00:00:00', 'P', 16, NULL),
  (1, 9, 7, 10, '03-2016', '2016-03-02 00:00:00', 'P', 16, NULL),
  (1, 10, 7, 11, '03-2016', '2016-03-02 00:00:00', 'P', NULL, 21),
  (2, 1, 7, 1, '03-2016', '2016-03-03 00:00:00', 'P', 20, NULL),
  (2, 2, 7, 3, '03-2016', '2016-03-03 00:00:00', 'U', NULL, 20),
  (3, 1, 7, 2, '03-2016', '2016-03-06 00:00:00', 'U', 7, NULL),
  (3, 2, 7, 1, '03-2016', '2016-03-06 00:00:00', 'U', NULL, 7),
  (4, 1, 7, 4, '03-2016', '2016-03-04 00:00:00', 'P', 3, NULL),
  (4, 2, 7, 5, '03-2016', '2016-03-04 00:00:00', 'P', NULL, 3),
  (5, 1, 7, 1, '03-2016', '2016-03-04 00:00:00', 'P', 32, NULL);
)sql");
    base_.year = "2016";
    base_.period = "03-2016";
    base_.sob_id = kSob;
    base_.acct_id = kChart;
    base_.coa_id = kCoa;
    base_.ins_code = "01";
  }

  frametest::LedgerFixture fx_;
  Request base_;
};

TEST_F(FixtureTest, KnownFiguresPerEditionModeAndStatus) {
  using frame::Edition;
  struct Case {
    const char* what;
    Edition ed;
    Mode mode;
    std::string batch, ano1, ano2, status;
    std::vector<Expect> rows;
  };
  // Voucher 0001 balances (171 / 171) over lines of every kind: 1002011, an odd code
  // whose first three and first four characters are both accounts, falls on 1002 in
  // _N (four characters first) and on 100 in _J and plain (odd: three); the disabled
  // 1003 and the retired 1004 keep their lines; 88801 begins with no account and
  // prints under its own code. Voucher 0004 has lines of the older chart only.
  const Expect bank{"1002", "银行存款", 120, 0, 2}, bank_n{"1002", "银行存款", 136, 0, 3},
      off{"1003", "停用科目", 1, 0, 1}, old{"1004", "旧科目", 4, 0, 1},
      pay{"2201", "应付职工薪酬", 0, 170, 2}, spend{"5001", "业务活动费用", 50, 0, 1},
      cash{"101", "现金", 0, 3, 1}, old_spend{"504", "事业支出", 3, 0, 1},
      funds{"100", "货币资金", 16, 0, 1}, own{"88801", "", 0, 21, 1};
  const Case cases[] = {
      // A batch balances; its headers' status decides for all lines.
      {"_N batch posted", Edition::N, Mode::ABatch, "批一", "", "", "P",
       {bank_n, off, old, cash, pay, spend, old_spend, own}},
      {"_N batch with unposted", Edition::N, Mode::ABatch, "批一", "", "", "A",
       {bank_n, off, old, cash, pay, spend, old_spend, own}},
      // In the number mode each line's own status counts.
      {"_N numbers posted", Edition::N, Mode::ANo, "", "记字1603-0001", "记字1603-0002", "P",
       {bank_n, off, old, {"2201", "应付职工薪酬", 0, 150, 1}, spend, own}},
      {"_N numbers with unposted", Edition::N, Mode::ANo, "", "记字1603-0001", "记字1603-0002", "A",
       {bank_n, off, old, pay, spend, own}},
      // An unposted voucher: nothing posted only, the full table with unposted lines.
      {"_N unposted voucher posted", Edition::N, Mode::ANo, "", "记字1603-0003", "记字1603-0003", "P", {}},
      {"_N unposted voucher with unposted", Edition::N, Mode::ANo, "", "记字1603-0003",
       "记字1603-0003", "A", {{"1002", "银行存款", 0, 7, 1}, {"5001", "业务活动费用", 7, 0, 1}}},
      {"_N unposted batch posted", Edition::N, Mode::ABatch, "批二", "", "", "P", {}},
      {"_N budget batch", Edition::N, Mode::ABatch, "预算批", "", "", "A", {}},
      // _J: the three-character accounts first, then the four-character ones, then the
      // code without a first-level account.
      {"_J batch", Edition::J, Mode::ABatch, "批一", "", "", "P",
       {funds, cash, old_spend, bank, off, old, pay, spend, own}},
      {"_J numbers", Edition::J, Mode::ANo, "", "记字1603-0001", "记字1603-0009", "A",
       {funds, cash, old_spend, {"1002", "银行存款", 120, 7, 3}, off, old, pay,
        {"5001", "业务活动费用", 57, 0, 2}, own}},
      // Plain, whose years reach into the newer chart, finds a line's chart like _J.
      {"plain batch", Edition::Plain, Mode::ABatch, "批一", "", "", "P",
       {funds, cash, old_spend, bank, off, old, pay, spend, own}},
  };
  for (const Case& c : cases) {
    const vchsummary::Edition& e = vchsummary::EditionOf(c.ed);
    auto dm = ConnectedDM(fx_.Path(), e);
    Request r = base_;
    r.batch = c.batch;
    r.ano1 = c.ano1;
    r.ano2 = c.ano2;
    r.status = c.status;
    SetGlobals(r);
    const bool any = c.mode == Mode::ABatch ? dm->OpenVoucher_By_ABatch() : dm->OpenVoucher_By_ANo();
    EXPECT_EQ(any, !c.rows.empty()) << c.what;
    const std::vector<Row> got = ReadRows(dm->SummaryQuery(c.mode));
    // Balanced vouchers give a balanced summary.
    double tdr = 0, tcr = 0;
    for (const Row& row : got) {
      tdr += row.tdr;
      tcr += row.tcr;
    }
    if (c.status == std::string("A") || c.mode == Mode::ABatch) {
      EXPECT_DOUBLE_EQ(tdr, tcr) << c.what;
    }
    ASSERT_EQ(got.size(), c.rows.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      const std::string at = std::string(c.what) + " row " + std::to_string(i + 1);
      EXPECT_EQ(got[i].code, c.rows[i].code) << at;
      EXPECT_EQ(got[i].codename, c.rows[i].name) << at;
      EXPECT_DOUBLE_EQ(got[i].tdr, c.rows[i].tdr) << at;
      EXPECT_DOUBLE_EQ(got[i].tcr, c.rows[i].tcr) << at;
      EXPECT_EQ(got[i].c, c.rows[i].c) << at;
      EXPECT_EQ(got[i].aperiod, "03-2016") << at;
      EXPECT_EQ(got[i].p, c.status) << at;
      EXPECT_EQ(got[i].abatname, c.mode == Mode::ABatch ? c.batch : "0") << at;
      EXPECT_EQ(got[i].vno1, c.mode == Mode::ABatch ? "0" : c.ano1) << at;
      EXPECT_EQ(got[i].vno2, c.mode == Mode::ABatch ? "0" : c.ano2) << at;
    }
    // The plain-loop reference agrees on this ledger too.
    const Ledger ref(fx_.Path());
    const std::vector<Row> want = ref.Summary(e, c.mode, r);
    ASSERT_EQ(want.size(), got.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(want[i].code, got[i].code) << c.what;
      EXPECT_DOUBLE_EQ(want[i].tdr, got[i].tdr) << c.what;
      EXPECT_DOUBLE_EQ(want[i].tcr, got[i].tcr) << c.what;
    }
  }
}

// The template: rows, total row and headings; and a summary without rows headed as a
// batch with an empty name, also in the number mode.
TEST_F(FixtureTest, TemplateRowsTotalsAndTheEmptyTable) {
  struct Case {
    const char* what;
    Mode mode;
    std::string batch, ano1, ano2, status;
    std::vector<std::string> codes;
    std::string memo6, status_mark, period, tdr, tcr, count;
  };
  const Case cases[] = {
      {"batch", Mode::ABatch, "批一", "", "", "P",
       {"1002", "1003", "1004", "101", "2201", "5001", "504", "88801"}, "汇总批名：批一", "",
       "会计期间：03-2016", "194.00", "194.00", "11"},
      {"numbers with unposted", Mode::ANo, "", "记字1603-0003", "记字1603-0003", "A",
       {"1002", "5001"}, "汇总凭证：记字1603-0003—记字1603-0003", "含未过账", "会计期间：03-2016",
       "7.00", "7.00", "2"},
      // No row: the data footer does not print either.
      {"numbers, no row", Mode::ANo, "", "记字1603-0003", "记字1603-0003", "P", {}, "汇总批名：", "",
       "会计期间：", "", "", ""},
      {"batch, no row", Mode::ABatch, "批二", "", "", "P", {}, "汇总批名：", "", "会计期间：",
       "", "", ""},
  };
  for (const Case& c : cases) {
    const vchsummary::Edition& e = vchsummary::EditionOf(frame::Edition::N);
    auto dm = ConnectedDM(fx_.Path(), e);
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    ASSERT_TRUE(dm->OpenBookSets());
    Request r = base_;
    r.batch = c.batch;
    r.ano1 = c.ano1;
    r.ano2 = c.ano2;
    r.status = c.status;
    SetGlobals(r);
    if (c.mode == Mode::ABatch) dm->OpenVoucher_By_ABatch(); else dm->OpenVoucher_By_ANo();
    dm->frxDBDataset2.SetDataSet(&dm->SummaryQuery(c.mode));
    report::Report rep("frxReport1");
    vchsummary::BuildTemplate(rep, e, dm->frxDBDataset2, dm->BookSetsF);
    const report::PreparedReport out = rep.PrepareReport();
    ASSERT_EQ(out.pages.size(), 1u) << c.what;
    auto texts = [&](const std::string& memo) {
      std::vector<std::string> t;
      for (const auto& o : out.pages[0].objects)
        if (o.memo_name() == memo) t.emplace_back(o.text());
      return t;
    };
    auto one = [&](const std::string& memo) {
      const auto t = texts(memo);
      return t.size() == 1 ? t[0] : "<" + std::to_string(t.size()) + " cells>";
    };
    EXPECT_EQ(texts("Memo1"), c.codes) << c.what;
    EXPECT_EQ(one("Memo6"), c.memo6) << c.what;
    EXPECT_EQ(one("StatusM"), c.status_mark) << c.what;
    EXPECT_EQ(one("AcctNameM"), c.period) << c.what;
    if (c.codes.empty()) {
      EXPECT_TRUE(texts("Memo8").empty()) << c.what;
    } else {
      EXPECT_EQ(one("Memo8"), "借贷合计") << c.what;
      EXPECT_EQ(one("Memo9"), c.tdr) << c.what;
      EXPECT_EQ(one("Memo11"), c.tcr) << c.what;
      EXPECT_EQ(one("Memo12"), c.count) << c.what;
    }
    EXPECT_EQ(one("NameM"), "科目编码") << c.what;
    EXPECT_EQ(one("OrgM"), "单位：Norvale" + dm->BookSets.FieldByName("INS_NAME").AsString()) << c.what;
    EXPECT_EQ(one("PageNoM"), "1/1") << c.what;
  }
}

}  // namespace
}  // namespace vchsummary_test

namespace vchsummary_test {
namespace {

// A batch on more first-level accounts than a page holds: the table goes on over the
// pages with the header, the unit line and the page number on each, and the total row
// once, after the last row.
TEST(FixtureLongTable, ContinuesOverPagesWithTheTotalAtTheEnd) {
  frame::ResetGlobals();
  vchsummary::ResetFamilyGlobals();
  frametest::LedgerFixture fx;
  fx.AddChart(kChart, "FX_COA", "01", kCoa);
  fx.AddSetOfBooks(kSob, "测试账套", kChart);
  fx.AddUserContext("01");
  fx.GrantSetOfBooks(50001, kSob);
  constexpr int kAccounts = 45;
  std::string sql =
      "INSERT INTO GL_JE_BATCHES (JE_BATCH_ID, NAME, SET_OF_BOOKS_ID, DEFAULT_PERIOD_NAME, "
      "DEFAULT_EFFECTIVE_DATE, ACTUAL_FLAG) VALUES (1, '长批', 7, '03-2016', '2016-03-01 00:00:00', 'A');"
      "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, JE_BATCH_ID, NAME, ACTUAL_FLAG, STATUS) VALUES "
      "(1, 1, '记字1603-0001', 'A', 'P');";
  for (int i = 1; i <= kAccounts; ++i) {
    const std::string code = std::to_string(1000 + i);
    sql += "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION, ENABLED_FLAG, "
           "SUMMARY_FLAG) VALUES (73, '" + code + "', '科目" + code + "', 'Y', 'Y');"
           "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SEGMENT1, "
           "SEGMENT3, SUMMARY_FLAG) VALUES (" + std::to_string(i) + ", 70, '01', '" + code + "01', 'N');"
           "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID, "
           "PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES (1, " +
           std::to_string(i) + ", 7, " + std::to_string(i) + ", '03-2016', '2016-03-02 00:00:00', 'P', " +
           std::to_string(i) + ", NULL);";
  }
  fx.Exec(sql);
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::Plain}) {
    const vchsummary::Edition& e = vchsummary::EditionOf(ed);
    auto dm = ConnectedDM(fx.Path(), e);
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    ASSERT_TRUE(dm->OpenBookSets());
    Request r;
    r.year = "2016";
    r.period = "03-2016";
    r.sob_id = kSob;
    r.acct_id = kChart;
    r.coa_id = kCoa;
    r.ins_code = "01";
    r.batch = "长批";
    SetGlobals(r);
    ASSERT_TRUE(dm->OpenVoucher_By_ABatch());
    dm->frxDBDataset2.SetDataSet(&dm->Voucher_By_ABatch);
    report::Report rep("frxReport1");
    vchsummary::BuildTemplate(rep, e, dm->frxDBDataset2, dm->BookSetsF);
    const report::PreparedReport out = rep.PrepareReport();
    ASSERT_EQ(out.pages.size(), 2u);
    int rows = 0;
    for (size_t p = 0; p < out.pages.size(); ++p) {
      int headings = 0, orgs = 0, totals = 0;
      std::string page_no;
      for (const auto& o : out.pages[p].objects) {
        rows += o.memo_name() == "Memo1";
        headings += o.memo_name() == "NameM";
        orgs += o.memo_name() == "OrgM";
        totals += o.memo_name() == "Memo8";
        if (o.memo_name() == "PageNoM") page_no = o.text();
      }
      EXPECT_EQ(headings, 1) << p;
      EXPECT_EQ(orgs, 1) << p;
      EXPECT_EQ(totals, p + 1 == out.pages.size() ? 1 : 0) << p;
      const std::string n = std::to_string(p + 1);
      EXPECT_EQ(page_no, ed == frame::Edition::Plain ? "第" + n + "页  共2页" : n + "/2");
    }
    EXPECT_EQ(rows, kAccounts);
    for (const auto& o : out.pages.back().objects) {
      if (o.memo_name() == "Memo9") {
        EXPECT_EQ(o.text(), "1,035.00");  // 1 + 2 + ... + 45
      }
      if (o.memo_name() == "Memo12") {
        EXPECT_EQ(o.text(), std::to_string(kAccounts));
      }
    }
  }
}

}  // namespace
}  // namespace vchsummary_test
