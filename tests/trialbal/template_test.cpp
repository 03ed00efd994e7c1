// The two templates and their handlers, prepared over small in-memory tables.
#include <gtest/gtest.h>

#include <set>

#include "platform/data/memtable.h"
#include "platform/data/report_dataset.h"
#include "platform/report/report.h"
#include "reports/trialbal/edition.h"
#include "reports/trialbal/templates.h"

namespace trialbal_test {
namespace {

using data::Value;

// The order must match the values in AcctRow, which are assigned by position.
const std::vector<std::string> kAcctColumns = {
    "PeriodYear", "PeriodName1", "PeriodName2", "Code", "CodeName", "AcctType", "HasChild",
    "CodeLevel", "BA1", "SDR", "SCR", "SDR1", "SCR1", "BAL", "AStatus"};
// Same as above with ProjCode and ProjName before Code; ProjRow follows this order.
const std::vector<std::string> kProjColumns = {
    "PeriodYear", "PeriodName1", "PeriodName2", "ProjCode", "ProjName", "Code", "CodeName",
    "AcctType", "HasChild", "CodeLevel", "BA1", "SDR", "SCR", "SDR1", "SCR1", "BAL", "AStatus"};

// Only the balance and the period debit can be given; the other amounts are 0, the last month is
// "03" and the level is 1.
std::vector<Value> AcctRow(const char* m1, const char* code, const char* type, double bal,
                           const char* status = "P", double sdr = 0) {
  return {"2016", m1, "03", code, "名称" + std::string(code), type, "N", 1,
          0.0, sdr, 0.0, 0.0, 0.0, bal, status};
}

std::vector<Value> ProjRow(const char* proj, const char* code, double bal) {
  return {"2016", "01", "03", proj, std::string("课题") + proj, code, "科目", "A", "N", 1,
          0.0, 0.0, 0.0, 0.0, 0.0, bal, "P"};
}

// Holds the finished report and finds its objects by memo name. Named returns pointers into rep,
// so the Prepared must be kept in a variable while they are used; First returns a copy and also
// works on a temporary.
struct Prepared {
  report::PreparedReport rep;

  // Pages count from 0, and -1 searches them all.
  std::vector<const report::PreparedObject*> Named(const std::string& memo, int page = -1) const {
    std::vector<const report::PreparedObject*> out;
    for (size_t p = 0; p < rep.pages.size(); ++p) {
      if (page >= 0 && static_cast<int>(p) != page) continue;
      for (const auto& o : rep.pages[p].objects)
        if (o.memo_name() == memo) out.push_back(&o);
    }
    return out;
  }
  // "<missing>" keeps an absent object apart from one with empty text, which several tests expect.
  std::string First(const std::string& memo, int page = 0) const {
    auto v = Named(memo, page);
    return v.empty() ? "<missing>" : std::string(v.front()->text());
  }
};

// The datasets point at the local tables, so the tables are declared first and destroyed last. The
// tables are gone when the caller looks at the result.
Prepared Prepare(frame::Edition ed, bool per_project, std::vector<std::vector<Value>> rows) {
  data::MemTable table("AcctBalanceQ", per_project ? kProjColumns : kAcctColumns, std::move(rows));
  data::MemTable books("BookSets", std::vector<std::string>{"INS_NAME"}, {{"物质科学研究所"}});
  data::ReportDataset acct("AcctBalance", &table);
  data::ReportDataset bs("BookSetsF", &books);
  report::Report rep(per_project ? "frxReport2" : "frxReport1");
  trialbal::BuildTemplate(rep, trialbal::EditionOf(ed), per_project, acct, bs);
  return {rep.PrepareReport()};
}

// The opening column is headed as the year's opening when the request starts in month 01, and as
// the period's opening otherwise.
TEST(Template, HeadingsTitleAndPeriod) {
  struct Case { const char* m1; const char* opening; };
  for (const Case& c : {Case{"01", "年初余额"}, Case{"02", "期初余额"}}) {
    Prepared p = Prepare(frame::Edition::N, false, {AcctRow(c.m1, "1001", "A", 5)});
    EXPECT_EQ(p.First("Memo14"), c.opening) << c.m1;
    EXPECT_EQ(p.First("TitleM"), "科目发生额及余额表");
    EXPECT_EQ(p.First("PeriodM"), std::string("会计期间：2016年") + c.m1 + "月-03月");
    EXPECT_EQ(p.First("OrgNameM"), "单位：Norvale物质科学研究所");
    EXPECT_EQ(p.First("Memo13"), "级\n次");
    EXPECT_EQ(p.First("Memo1"), "借\n贷");
    EXPECT_EQ(p.First("Memo9"), "本期发生额");
    EXPECT_EQ(p.First("Memo21"), "本年累计发生额");
    EXPECT_EQ(p.First("Memo19"), "期末余额");
  }
}

TEST(Template, StatusMarkOnlyForUnpostedVariants) {
  // The mark follows the AStatus value of the row, "A" or "P", not a setting of the report.
  EXPECT_EQ(Prepare(frame::Edition::N, false, {AcctRow("01", "1001", "A", 1, "A")}).First("StatusM"),
            "含未过账");
  EXPECT_EQ(Prepare(frame::Edition::N, false, {AcctRow("01", "1001", "A", 1, "P")}).First("StatusM"),
            "");
}

TEST(Template, DirectionFollowsTypeAndZeroBalance) {
  struct Case { const char* type; double bal; const char* want; };
  const Case cases[] = {
      {"A", -0.004, "平"}, {"A", 0.004, "平"}, {"A", 0.005, "借"}, {"L", 120.0, "贷"},
      {"L", -50.0, "贷"},  {"E", -3.0, "借"},  {"R", 0.0, "平"},   {"O", 1.0, "贷"},
  };
  std::vector<std::vector<Value>> rows;
  for (const Case& c : cases) rows.push_back(AcctRow("01", "1001", c.type, c.bal));
  Prepared p = Prepare(frame::Edition::N, false, rows);
  auto cells = p.Named("Memo10");
  // The count is asserted first because the loop uses the same index for cells and cases.
  ASSERT_EQ(cells.size(), std::size(cases));
  for (size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(cells[i]->text(), cases[i].want) << cases[i].type << " " << cases[i].bal;
  EXPECT_EQ(trialbal::DirectionText("A", -0.004), "平");
  EXPECT_EQ(trialbal::DirectionText("L", -50), "贷");
}

TEST(Template, AmountsFormattedZerosEmpty) {
  Prepared p = Prepare(frame::Edition::N, false, {AcctRow("01", "1001", "A", 1234.5, "P", 0)});
  EXPECT_EQ(p.First("Memo7"), "1,234.50");
  EXPECT_EQ(p.First("Memo5"), "");  // SDR 0
  EXPECT_EQ(p.First("Memo4"), "");  // BA1 0
  auto bal = p.Named("Memo7");
  ASSERT_FALSE(bal.empty());
  // The prepared cell keeps its number beside the formatted text. The assertion must come before
  // the optional is dereferenced.
  ASSERT_TRUE(bal.front()->number().has_value());
  EXPECT_DOUBLE_EQ(*bal.front()->number(), 1234.5);
}

// The code column is wider in _N, 27 against 24, and the plain edition words its page number
// differently, so both are checked per edition.
TEST(Template, PageNumberTextAndWidthsByEdition) {
  struct Case { frame::Edition ed; const char* page; double code_w; };
  for (const Case& c : {Case{frame::Edition::N, "1/1", 27}, Case{frame::Edition::J, "1/1", 24},
                        Case{frame::Edition::Plain, "第1页  共1页", 24}}) {
    Prepared p = Prepare(c.ed, false, {AcctRow("01", "1001", "A", 1)});
    EXPECT_EQ(p.First("PageNoM"), c.page);
    auto code = p.Named("Memo11");
    ASSERT_FALSE(code.empty());
    EXPECT_NEAR(code.front()->w(), c.code_w, 1e-6);
  }
}

// Without rows there is no first month, so the opening column falls back to 期初余额 and the period
// line keeps its fixed characters with nothing between them. One page is still printed, with no
// detail cells.
TEST(Template, EmptyResultPrintsHeadings) {
  Prepared p = Prepare(frame::Edition::N, false, {});
  ASSERT_EQ(p.rep.pages.size(), 1u);
  EXPECT_EQ(p.First("Memo11"), "科目编码");
  EXPECT_EQ(p.First("Memo14"), "期初余额");
  EXPECT_EQ(p.First("PeriodM"), "会计期间：年月-月");
  EXPECT_TRUE(p.Named("Memo2").empty());
}

TEST(Template, EachProjectOnItsOwnPagesWithItsHeading) {
  std::vector<std::vector<Value>> rows;
  // Forty rows make the first project run over a page end, so the test sees its heading repeated
  // on a continuation page.
  for (int i = 0; i < 40; ++i) rows.push_back(ProjRow("11010101", "1001", i + 1));
  rows.push_back(ProjRow("11010102", "1002", 7));
  for (frame::Edition ed : {frame::Edition::N, frame::Edition::Plain}) {
    Prepared p = Prepare(ed, true, rows);
    ASSERT_GE(p.rep.pages.size(), 3u);  // 40 rows do not fit one page
    const size_t last = p.rep.pages.size() - 1;
    // Every page but the last must belong to the first project; a second project starting on a
    // shared page would break this or the row count below.
    for (size_t page = 0; page < last; ++page)
      EXPECT_EQ(p.First("Memo22", static_cast<int>(page)), "课题：11010101-课题11010101") << page;
    EXPECT_EQ(p.First("Memo22", static_cast<int>(last)), "课题：11010102-课题11010102");
    // The last page holds only the second project's row.
    EXPECT_EQ(p.Named("Memo2", static_cast<int>(last)).size(), 1u);
    ASSERT_FALSE(p.rep.outline.empty());
    EXPECT_EQ(p.rep.outline.front().text, "11010101");
  }
}

}  // namespace
}  // namespace trialbal_test
