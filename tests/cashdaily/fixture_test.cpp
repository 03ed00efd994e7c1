// The daily report on a hand-made ledger where every figure is known: the worked
// figures of a day (receipt on a start-of-day balance, an account with nothing, the
// first day of the year, the adjusting period dated in the year, unposted lines, a
// credit-normal account, a detail value longer than the code cut, disabled and
// chart-year-filtered values), every row excluded by a filter, the day list, and the
// prepared template with its page sums, status mark and page number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/datamodule.h"
#include "platform/report/prepared.h"
#include "reports/cashdaily/templates.h"
#include "tests/cashdaily/common.h"
#include "tests/frame/fixture.h"

namespace cd_test {
namespace {

using Texts = std::vector<std::string>;

// Value set 1003 of chart 50101 (unit 0101, set of books 1001; 1002 is another set of
// books on the chart). Cash accounts under 100101: 01 receipts, 02 nothing, 03 period 13
// lines, 04 only two 15-character details below it (one account at 14 characters, named
// by the first), 05 credit-normal, 06 disabled, 07 starting 2007-01-01, 08 ended
// 2006-12-31.
const char* const kRows = R"SQL(
INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_ID, FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,
  ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES, ATTRIBUTE5, START_DATE_ACTIVE,
  END_DATE_ACTIVE) VALUES
  (101, 1003, '1001', '库存现金', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, NULL),
  (102, 1003, '100101', '现金', 'Y', 'Y', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, NULL),
  (103, 1003, '10010101000000', '本部现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', '本部现金旧', NULL, NULL),
  (104, 1003, '10010102000000', '分部现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, NULL),
  (105, 1003, '10010103000000', '调整现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, NULL),
  (106, 1003, '100101040000001', '长码现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, NULL),
  (112, 1003, '100101040000002', '长码现金二', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, NULL),
  (107, 1003, '10010105000000', '贷方现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'L', NULL, NULL, NULL),
  (108, 1003, '10010106000000', '停用现金', 'N', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, NULL),
  (109, 1003, '10010107000000', '新设现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, '2007-01-01 00:00:00', NULL),
  (110, 1003, '10010108000000', '撤销现金', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, '2006-12-31 00:00:00'),
  (111, 1003, '100201', '银行存款', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A', NULL, NULL, NULL);
INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID, SUMMARY_FLAG,
  SEGMENT1, SEGMENT2, SEGMENT3, SEGMENT5) VALUES
  (1, 50101, 'N', '0101', 'D1', '10010101000000', '0'),
  (2, 50101, 'N', '0101', 'D1', '10010102000000', '0'),
  (3, 50101, 'N', '0101', 'D1', '10010103000000', '0'),
  (4, 50101, 'N', '0101', 'D1', '100101040000001', '0'),
  (5, 50101, 'N', '0101', 'D1', '10010105000000', '0'),
  (6, 50101, 'N', '0101', 'D1', '10010106000000', '0'),
  (7, 50101, 'N', '0999', 'D1', '10010101000000', '0'),
  (8, 50101, 'Y', '0101', 'D1', '10010101000000', '0'),
  (9, 50101, 'N', '0101', 'D1', '100201', '0'),
  (10, 50101, 'N', '0101', 'D1', '10010107000000', '0'),
  (11, 50101, 'N', '0101', 'D1', '10010108000000', '0'),
  (12, 50101, 'N', '0101', 'D1', '100101040000002', '0');
INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, ACTUAL_FLAG) VALUES
  (1, 1001, '记字0001', 'A'),
  (2, 1001, '预算0002', 'B'),
  (3, 1002, '记字0003', 'A');
INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID, CODE_COMBINATION_ID,
  PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR, ACCOUNTED_CR) VALUES
  (1, 1, 1001, 1, '01-2016', '2016-01-05 00:00:00', 'P', 30, NULL),
  (1, 2, 1001, 1, '02-2016', '2016-02-01 00:00:00', 'P', NULL, 30),
  (1, 3, 1001, 1, '03-2016', '2016-03-10 00:00:00', 'P', 100, NULL),
  (1, 4, 1001, 1, '03-2016', '2016-03-10 00:00:00', 'U', 1000, NULL),
  (1, 5, 1001, 1, '03-2016', '2016-03-11 00:00:00', 'P', 500, NULL),
  (1, 6, 1001, 1, '03-2016', '2016-03-20 00:00:00', 'U', 3, NULL),
  (1, 7, 1001, 3, '01-2016', '2016-01-02 00:00:00', 'P', 4, NULL),
  (1, 8, 1001, 3, '13-2016', '2016-03-01 00:00:00', 'P', 40, NULL),
  (1, 9, 1001, 3, '13-2016', '2016-03-10 00:00:00', 'P', NULL, 7),
  (1, 10, 1001, 3, '01-2015', '2015-12-20 00:00:00', 'P', 999, NULL),
  (1, 11, 1001, 4, '03-2016', '2016-03-10 00:00:00', 'P', NULL, 20),
  (1, 12, 1001, 5, '03-2016', '2016-03-10 00:00:00', 'P', 5, NULL),
  (1, 13, 1001, 6, '03-2016', '2016-03-10 00:00:00', 'P', 66, NULL),
  (1, 14, 1001, 7, '03-2016', '2016-03-12 00:00:00', 'P', 77, NULL),
  (1, 15, 1001, 8, '03-2016', '2016-03-13 00:00:00', 'P', 88, NULL),
  (1, 16, 1001, 9, '03-2016', '2016-03-14 00:00:00', 'P', 99, NULL),
  (2, 1, 1001, 1, '03-2016', '2016-03-15 00:00:00', 'P', 111, NULL),
  (3, 1, 1002, 1, '03-2016', '2016-03-16 00:00:00', 'P', 222, NULL),
  (1, 17, 1001, 10, '03-2016', '2016-03-10 00:00:00', 'P', 1, NULL);
INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE, PERIOD_NAME,
  ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES
  (1001, 1, 'CNY', '01-2016', 'A', 50, 0),
  (1001, 1, 'USD', '01-2016', 'A', 9999, 0),
  (1001, 1, 'CNY', '01-2016', 'B', 8888, 0),
  (1001, 1, 'CNY', '03-2016', 'A', 5555, 0),
  (1002, 1, 'CNY', '01-2016', 'A', 4444, 0),
  (1001, 7, 'CNY', '01-2016', 'A', 3333, 0),
  (1001, 3, 'CNY', '01-2016', 'A', 200, 0),
  (1001, 4, 'CNY', '01-2016', 'A', 70, 0),
  (1001, 12, 'CNY', '01-2016', 'A', 5, 0),
  (1001, 5, 'CNY', '01-2016', 'A', 0, 20),
  (1001, 6, 'CNY', '01-2016', 'A', 6666, 0),
  (1001, 1, 'CNY', '01-2006', 'A', 12, 0),
  (1001, 11, 'CNY', '01-2006', 'A', 8, 0);
)SQL";

const Books kBooks{1001, 50101, 1003, "0101", false};

// The texts of a memo on one page, top to bottom.
Texts On(const report::PreparedReport& r, size_t page, const std::string& memo) {
  if (page >= r.pages.size()) return {"<no page>"};
  Texts out;
  for (const auto& o : r.pages[page].objects)
    if (o.memo_name() == memo) out.emplace_back(o.text());
  return out;
}

std::string First(const report::PreparedReport& r, size_t page, const std::string& memo) {
  Texts t = On(r, page, memo);
  return t.empty() ? "<missing>" : t.front();
}

class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::ResetGlobals();
    cashdaily::ResetFamilyGlobals();
    fixture_.AddChart(50101, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
    fixture_.AddSetOfBooks(1001, "研究所事业账套", 50101);
    fixture_.AddSetOfBooks(1002, "第二账套", 50101);
    fixture_.AddUserContext("0101");
    fixture_.GrantSetOfBooks(50001, 1001);
    fixture_.Exec(kRows);
  }

  cashdaily::TDM& Connect(frame::Edition ed) {
    dm_ = ConnectedDM(cashdaily::EditionOf(ed), fixture_.Path());
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    EXPECT_TRUE(dm_->OpenBookSets());
    return *dm_;
  }

  // Runs the daily report of the request; the query that ran.
  data::Query& Open(frame::Edition ed, bool unposted, const Request& r) {
    cashdaily::TDM& dm = Connect(ed);
    SetGlobals(r);
    cashdaily::MStatus = unposted ? "A" : "P";
    unposted ? dm.OpenAcctBooksU() : dm.OpenAcctBooks();
    data::Query& q = unposted ? dm.AcctBooksU : dm.AcctBooks;
    dm.frxDBDataset2.SetDataSet(&q);
    return q;
  }

  report::PreparedReport Prepare(frame::Edition ed, bool unposted, const Request& r) {
    Open(ed, unposted, r);
    report::Report rep;
    cashdaily::BuildTemplate(rep, cashdaily::EditionOf(ed), dm_->frxDBDataset2,
                             dm_->BookSetsF);
    return rep.PrepareReport();
  }

  static Request At(const std::string& date, frame::Edition ed = frame::Edition::N) {
    return MakeRequest(cashdaily::EditionOf(ed), kBooks, date.substr(0, 4), date.substr(5, 2),
                       date);
  }

  frametest::LedgerFixture fixture_;
  std::unique_ptr<cashdaily::TDM> dm_;
};

// Every cell against the reference, and the figures worked out by hand.
TEST_F(FixtureTest, DailyRowsMatchTheReferenceAndTheWorkedFigures) {
  struct Figures {
    const char* code;
    double ba0, pdr, pcr, bal;
  };
  struct Case {
    const char* what;
    const char* date;
    bool unposted;
    std::vector<Figures> rows;  // in code order
  };
  const Case cases[] = {
      // 01: 50 at the start of the day, a receipt of 100 (the lines before net to 0).
      // 03: opening 200 + 4 in January + 40 of period 13 dated 03-01; 7 paid on the day
      //     by a period-13 line. 04: the openings of its two 15-character details (70
      //     and 5), once.
      // 05: credit-normal: 20 credit opening, 5 debit on the day leaves 15.
      {"posted day",
       "2016-03-10",
       false,
       {{"10010101000000", 50, 100, 0, 150},
        {"10010102000000", 0, 0, 0, 0},
        {"10010103000000", 244, 0, 7, 237},
        {"10010104000000", 75, 0, 20, 55},
        {"10010105000000", 20, 5, 0, 15},
        {"10010107000000", 0, 1, 0, 1}}},
      {"unposted lines count on the day",
       "2016-03-10",
       true,
       {{"10010101000000", 50, 1100, 0, 1150},
        {"10010102000000", 0, 0, 0, 0},
        {"10010103000000", 244, 0, 7, 237},
        {"10010104000000", 75, 0, 20, 55},
        {"10010105000000", 20, 5, 0, 15},
        {"10010107000000", 0, 1, 0, 1}}},
      {"unposted lines count before the day",
       "2016-03-20",
       true,
       {{"10010101000000", 1650, 3, 0, 1653},
        {"10010102000000", 0, 0, 0, 0},
        {"10010103000000", 237, 0, 0, 237},
        {"10010104000000", 55, 0, 0, 55},
        {"10010105000000", 15, 0, 0, 15},
        {"10010107000000", 1, 0, 0, 1}}},
      {"posted only: the unposted day shows the posted balance",
       "2016-03-20",
       false,
       {{"10010101000000", 650, 0, 0, 650},
        {"10010102000000", 0, 0, 0, 0},
        {"10010103000000", 237, 0, 0, 237},
        {"10010104000000", 55, 0, 0, 55},
        {"10010105000000", 15, 0, 0, 15},
        {"10010107000000", 1, 0, 0, 1}}},
      // The first day of the year with entries for 01: the opening of period 01 only;
      // 03 has a line dated earlier in the year.
      {"first day of the year",
       "2016-01-05",
       false,
       {{"10010101000000", 50, 30, 0, 80},
        {"10010102000000", 0, 0, 0, 0},
        {"10010103000000", 204, 0, 0, 204},
        {"10010104000000", 75, 0, 0, 75},
        {"10010105000000", 20, 0, 0, 20},
        {"10010107000000", 0, 0, 0, 0}}},
      // 2006: the value starting 2007-01-01 is not listed, the one ended 2006-12-31 is.
      {"chart year 2006",
       "2006-03-10",
       false,
       {{"10010101000000", 12, 0, 0, 12},
        {"10010102000000", 0, 0, 0, 0},
        {"10010103000000", 0, 0, 0, 0},
        {"10010104000000", 0, 0, 0, 0},
        {"10010105000000", 0, 0, 0, 0},
        {"10010108000000", 8, 0, 0, 8}}},
  };
  for (const Case& c : cases) {
    const Request r = At(c.date);
    data::Query& q = Open(frame::Edition::N, c.unposted, r);
    const std::vector<Row> want =
        ReferenceBooks(fixture_.Path(), r, RulesOf(cashdaily::EditionOf(frame::Edition::N),
                                                   c.unposted));
    EXPECT_EQ(CompareRows(q, want), "") << c.what;
    ASSERT_EQ(q.RecordCount(), static_cast<int>(c.rows.size())) << c.what;
    q.First();
    for (const Figures& f : c.rows) {
      EXPECT_EQ(q.FieldByName("CODE").AsString(), f.code) << c.what;
      EXPECT_DOUBLE_EQ(q.FieldByName("BA0").AsFloat(), f.ba0) << c.what << " " << f.code;
      EXPECT_DOUBLE_EQ(q.FieldByName("PDR").AsFloat(), f.pdr) << c.what << " " << f.code;
      EXPECT_DOUBLE_EQ(q.FieldByName("PCR").AsFloat(), f.pcr) << c.what << " " << f.code;
      EXPECT_DOUBLE_EQ(q.FieldByName("BAL").AsFloat(), f.bal) << c.what << " " << f.code;
      EXPECT_EQ(q.FieldByName("ADATE").AsString(), c.date);
      EXPECT_EQ(q.FieldByName("ASTATUS").AsString(), c.unposted ? "A" : "P");
      q.Next();
    }
  }
  // The name by year: attribute 5 for 2006, the description otherwise.
  Open(frame::Edition::N, false, At("2006-03-10"));
  EXPECT_EQ(dm_->AcctBooks.FieldByName("CODENAME").AsString(), "本部现金旧");
  Open(frame::Edition::N, false, At("2016-03-10"));
  EXPECT_EQ(dm_->AcctBooks.FieldByName("CODENAME").AsString(), "本部现金");
  // Two values that coincide once cut: one account, the first value's name.
  dm_->AcctBooks.SetRecNo(4);
  EXPECT_EQ(dm_->AcctBooks.FieldByName("CODENAME").AsString(), "长码现金");
}

TEST_F(FixtureTest, CodeCutAndPrefixOfTheEditions) {
  // _J and plain cut the code to 13 characters and look under 10101: nothing of this
  // chart's 14-character cash accounts. Under 100101 the 13-character cut lists every
  // account at 13 characters; the two 15-character values roll up into one.
  for (frame::Edition ed : {frame::Edition::J, frame::Edition::Plain}) {
    SCOPED_TRACE(frame::EditionSuffix(ed));
    EXPECT_EQ(Open(ed, false, At("2016-03-10", ed)).RecordCount(), 0);
    Request r = At("2016-03-10", ed);
    r.cash_code = "100101";
    data::Query& q = Open(ed, false, r);
    const std::vector<Row> want =
        ReferenceBooks(fixture_.Path(), r, RulesOf(cashdaily::EditionOf(ed), false));
    EXPECT_EQ(CompareRows(q, want), "");
    ASSERT_EQ(q.RecordCount(), 6);
    q.SetRecNo(4);
    EXPECT_EQ(q.FieldByName("CODE").AsString(), "1001010400000");
    EXPECT_EQ(q.FieldByName("CODENAME").AsString(), "长码现金");
    EXPECT_DOUBLE_EQ(q.FieldByName("BAL").AsFloat(), 55);
  }
}

TEST_F(FixtureTest, DayListHoldsTheCashDaysOfThePeriodWhateverTheirStatus) {
  struct Case {
    const char* period;
    Texts days;
  };
  // Not listed: other unit (03-12), summary combination (03-13), bank (03-14), budget
  // (03-15), other set of books (03-16), the previous year's period (12-20).
  const Case cases[] = {
      {"03-2016", {"2016-03-10", "2016-03-11", "2016-03-20"}},
      {"13-2016", {"2016-03-01", "2016-03-10"}},
      {"01-2016", {"2016-01-02", "2016-01-05"}},
      {"04-2016", {}},
      {"-2016", {}},
  };
  cashdaily::TDM& dm = Connect(frame::Edition::N);
  for (const Case& c : cases)
    for (const char* status : {"P", "A"}) {
      Request r = At("2016-01-01");
      r.period = c.period;
      SetGlobals(r);
      cashdaily::MStatus = status;
      EXPECT_EQ(dm.OpenDateList(), !c.days.empty()) << c.period;
      EXPECT_EQ(CompareDates(dm.DateList, c.days), "") << c.period << " " << status;
      EXPECT_EQ(CompareDates(dm.DateList, ReferenceDates(fixture_.Path(), r)), "") << c.period;
    }
}

TEST_F(FixtureTest, TemplateRowsPageSumsAndHeadings) {
  const report::PreparedReport p = Prepare(frame::Edition::N, false, At("2016-03-10"));
  ASSERT_EQ(p.pages.size(), 1u);
  EXPECT_EQ(First(p, 0, "TitleM"), "库存现金日报表");
  EXPECT_EQ(First(p, 0, "StatusM"), "");
  EXPECT_EQ(First(p, 0, "Memo1"), "日期：2016-03-10");
  const Texts headings = {First(p, 0, "noM"), First(p, 0, "NameM"), First(p, 0, "ExpM"),
                          First(p, 0, "drM"), First(p, 0, "crM"), First(p, 0, "balM")};
  EXPECT_EQ(headings, (Texts{"科目代码", "科目名称", "昨日库存", "本日收入", "本日支出",
                             "本日库存"}));
  // 50.00, 100.00, an empty payment cell, 150.00; the account with nothing is all empty.
  EXPECT_EQ(On(p, 0, "CodeM")[0], "10010101000000");
  EXPECT_EQ(On(p, 0, "CodeNameM")[0], "本部现金");
  EXPECT_EQ(On(p, 0, "BA0M")[0], "50.00");
  EXPECT_EQ(On(p, 0, "PDRM")[0], "100.00");
  EXPECT_EQ(On(p, 0, "PCRM")[0], "");
  EXPECT_EQ(On(p, 0, "BALM")[0], "150.00");
  for (const char* m : {"BA0M", "PDRM", "PCRM", "BALM"}) EXPECT_EQ(On(p, 0, m)[1], "") << m;
  EXPECT_EQ(On(p, 0, "BA0M").size(), 6u);
  // The total row sums every account.
  EXPECT_EQ(First(p, 0, "SumLabelM"), "本日合计");
  EXPECT_EQ(First(p, 0, "SumBA0M"), "389.00");
  EXPECT_EQ(First(p, 0, "SumPDRM"), "106.00");
  EXPECT_EQ(First(p, 0, "SumPCRM"), "27.00");
  EXPECT_EQ(First(p, 0, "SumBALM"), "458.00");
  // The one-page layout: the total row right under the last account, the rule 1 mm and
  // the unit line 2 mm under the total row.
  auto top = [&](const std::string& memo) {
    double y = -1;
    for (const auto& o : p.pages[0].objects)
      if (o.memo_name() == memo) y = o.y();
    return y;
  };
  EXPECT_DOUBLE_EQ(top("SumLabelM"), top("CodeNameM") + 8);
  EXPECT_DOUBLE_EQ(top("Line1"), top("SumLabelM") + 9);
  EXPECT_DOUBLE_EQ(top("OrgM"), top("SumLabelM") + 10);
  EXPECT_EQ(First(p, 0, "OrgM"), "单位：Norvale单位0101");
  EXPECT_EQ(First(p, 0, "Memo14").rfind("打印时间：", 0), 0u);
  EXPECT_EQ(First(p, 0, "PageNoM"), "1/1");

  const report::PreparedReport u = Prepare(frame::Edition::N, true, At("2016-03-10"));
  EXPECT_EQ(First(u, 0, "StatusM"), "含未过账");
  EXPECT_EQ(First(u, 0, "SumPDRM"), "1,106.00");
}

TEST_F(FixtureTest, EmptyReportPerEdition) {
  // No cash account of the edition's prefix: one page with the headings, the unit line
  // and no total row (no account, no day's total); the status mark follows the request.
  struct Case {
    frame::Edition ed;
    bool unposted;
    const char* status;
    const char* page_no;
  };
  const Case cases[] = {
      {frame::Edition::J, true, "含未过账", "第1页  共1页"},
      {frame::Edition::Plain, false, "", "第1页  共1页"},
  };
  for (const Case& c : cases) {
    const report::PreparedReport p = Prepare(c.ed, c.unposted, At("2016-03-10", c.ed));
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(First(p, 0, "StatusM"), c.status);
    EXPECT_EQ(First(p, 0, "PageNoM"), c.page_no);
    EXPECT_TRUE(On(p, 0, "SumBALM").empty());
    EXPECT_EQ(First(p, 0, "OrgM"), "单位：Norvale单位0101");
    EXPECT_EQ(First(p, 0, "noM"), "科目代码");
  }
}

}  // namespace
}  // namespace cd_test

namespace cd_test {
namespace {

// Forty cash accounts fill more than one page: the day's total is printed once, under
// the last account, and covers every account of the day; every page carries the unit
// line, its number and the page count.
TEST(ManyAccounts, DayTotalCoversEveryAccountOfTheDay) {
  frame::ResetGlobals();
  cashdaily::ResetFamilyGlobals();
  frametest::LedgerFixture fx;
  fx.AddChart(50101, "NRV_COA", "0101", 1003, "SEGMENT5", 1005);
  fx.AddSetOfBooks(1001, "研究所事业账套", 50101);
  fx.AddUserContext("0101");
  fx.GrantSetOfBooks(50001, 1001);
  std::string sql =
      "INSERT INTO GL_JE_HEADERS (JE_HEADER_ID, SET_OF_BOOKS_ID, NAME, ACTUAL_FLAG) VALUES "
      "(1, 1001, '记字0001', 'A');";
  for (int i = 1; i <= 40; ++i) {
    const std::string n = std::to_string(i);
    const std::string code = "100101" + std::string(i < 10 ? "0" : "") + n + "000000";
    sql += "INSERT INTO FND_FLEX_VALUES (FLEX_VALUE_SET_ID, FLEX_VALUE, DESCRIPTION,"
           " ENABLED_FLAG, SUMMARY_FLAG, COMPILED_VALUE_ATTRIBUTES) VALUES (1003, '" + code +
           "', '现金" + n + "', 'Y', 'N', 'Y' || char(10) || 'Y' || char(10) || 'A');"
           "INSERT INTO GL_CODE_COMBINATIONS (CODE_COMBINATION_ID, CHART_OF_ACCOUNTS_ID,"
           " SUMMARY_FLAG, SEGMENT1, SEGMENT3) VALUES (" + n + ", 50101, 'N', '0101', '" +
           code + "');"
           "INSERT INTO GL_BALANCES (SET_OF_BOOKS_ID, CODE_COMBINATION_ID, CURRENCY_CODE,"
           " PERIOD_NAME, ACTUAL_FLAG, BEGIN_BALANCE_DR, BEGIN_BALANCE_CR) VALUES (1001, " + n +
           ", 'CNY', '01-2016', 'A', " + n + "00, 0);"
           "INSERT INTO GL_JE_LINES (JE_HEADER_ID, JE_LINE_NUM, SET_OF_BOOKS_ID,"
           " CODE_COMBINATION_ID, PERIOD_NAME, EFFECTIVE_DATE, STATUS, ACCOUNTED_DR) VALUES (1, " +
           n + ", 1001, " + n + ", '03-2016', '2016-03-10 00:00:00', 'P', " + n + ");";
  }
  fx.Exec(sql);

  struct Case {
    frame::Edition ed;
    std::string page_no[2];
  };
  const Case cases[] = {
      {frame::Edition::N, {"1/2", "2/2"}},
      {frame::Edition::J, {"第1页  共2页", "第2页  共2页"}},
  };
  for (const Case& c : cases) {
    const cashdaily::Edition& e = cashdaily::EditionOf(c.ed);
    auto dm = ConnectedDM(e, fx.Path());
    frame::RESP_ID = 50001;
    frame::ORG_ID = 81;
    ASSERT_TRUE(dm->OpenBookSets());
    Request r = MakeRequest(e, kBooks, "2016", "03", "2016-03-10");
    r.cash_code = "100101";  // the _J edition on this chart's 14-character codes
    SetGlobals(r);
    ASSERT_TRUE(dm->OpenAcctBooks());
    ASSERT_EQ(dm->AcctBooks.RecordCount(), 40);
    dm->frxDBDataset2.SetDataSet(&dm->AcctBooks);
    report::Report rep;
    cashdaily::BuildTemplate(rep, e, dm->frxDBDataset2, dm->BookSetsF);
    const report::PreparedReport p = rep.PrepareReport();
    ASSERT_EQ(p.pages.size(), 2u);
    // Account i opens with i * 100 and receives i on the day: the day's total is
    // 82,000.00 opening, 820.00 received and 82,820.00 at the end of the day.
    size_t rows = 0;
    for (size_t page = 0; page < 2; ++page) {
      rows += On(p, page, "CodeM").size();
      EXPECT_EQ(First(p, page, "PageNoM"), c.page_no[page]);
      EXPECT_EQ(First(p, page, "noM"), "科目代码") << page;
      EXPECT_EQ(First(p, page, "OrgM"), "单位：Norvale单位0101") << page;
    }
    EXPECT_TRUE(On(p, 0, "SumLabelM").empty());
    EXPECT_EQ(On(p, 1, "SumLabelM"), Texts{"本日合计"});
    EXPECT_EQ(First(p, 1, "SumBA0M"), "82,000.00");
    EXPECT_EQ(First(p, 1, "SumPDRM"), "820.00");
    EXPECT_EQ(First(p, 1, "SumPCRM"), "");
    EXPECT_EQ(First(p, 1, "SumBALM"), "82,820.00");
    EXPECT_EQ(rows, 40u);
  }
}

}  // namespace
}  // namespace cd_test
