// The template and its handlers, prepared over small in-memory tables: one page per
// account, the opening row, the period and year-to-date rows, the running balance and
// its direction, hidden zeros, the unposted mark and the page-number texts.
#include <gtest/gtest.h>

#include "platform/data/memtable.h"
#include "platform/data/report_dataset.h"
#include "platform/report/report.h"
#include "reports/genledg/edition.h"
#include "reports/genledg/templates.h"

namespace genledg_test {
namespace {

using data::Value;

// Rows are matched to these names by position, so Bal and Periods must list their values in the
// same order.
const std::vector<std::string> kBalanceColumns = {"CODE", "CODENAME", "ACCTTYPE", "BA0", "ASTATUS"};
const std::vector<std::string> kBooksColumns = {"CODE", "PERIODNAME", "PDR", "PCR"};

using Rows = std::vector<std::vector<Value>>;

struct Prepared {
  report::PreparedReport rep;

  // Texts of a memo on one page (every page: -1), in print order.
  std::vector<std::string> Texts(const std::string& memo, int page = -1) const {
    // Texts are gathered page by page, so the expected lists for page -1 run through the whole
    // report.
    std::vector<std::string> out;
    for (size_t p = 0; p < rep.pages.size(); ++p) {
      if (page >= 0 && static_cast<int>(p) != page) continue;
      for (const auto& o : rep.pages[p].objects)
        if (o.memo_name() == memo) out.emplace_back(o.text());
    }
    return out;
  }
  // The marker separates a memo that was not printed from one printed with empty text, which some
  // tests expect.
  std::string First(const std::string& memo, int page = 0) const {
    auto v = Texts(memo, page);
    return v.empty() ? "<missing>" : v.front();
  }
  // Gives the lowest edge of anything on the page, or 0 for a page without objects.
  double Bottom(int page) const {
    double b = 0;
    for (const auto& o : rep.pages[page].objects) b = std::max(b, o.y() + o.h());
    return b;
  }
};

// The datasets point at the local tables, so the tables are declared first and the report is
// prepared before any of them goes out of scope.
Prepared Prepare(frame::Edition ed, Rows balances, Rows books) {
  data::MemTable bal("AcctBalanceQ", kBalanceColumns, std::move(balances));
  data::MemTable rows("AcctBooksQ", kBooksColumns, std::move(books));
  data::MemTable sets("BookSets", std::vector<std::string>{"INS_NAME"}, {{"物质科学研究所"}});
  data::ReportDataset ab("AcctBalance", &bal), bk("AcctBooks", &rows), bs("BookSetsF", &sets);
  report::Report rep("frxReport1");
  genledg::BuildTemplate(rep, genledg::EditionOf(ed), ab, bk, bs);
  return {rep.PrepareReport()};
}

// The name is built from the code, so a heading that shows the wrong account's name is noticed.
std::vector<Value> Bal(const char* code, const char* type, double ba0, const char* status = "P") {
  return {code, std::string("名称") + code, type, ba0, status};
}

// Period rows of months first..last with the given debits and credits (0 elsewhere).
Rows Periods(const char* code, int last, std::vector<std::pair<double, double>> amounts,
             int first_with_amounts = 1) {
  Rows out;
  for (int m = 1; m <= last; ++m) {
    const std::string p = (m < 10 ? "0" : "") + std::to_string(m) + "-2016";
    double dr = 0, cr = 0;
    const int i = m - first_with_amounts;
    // amounts[0] belongs to first_with_amounts. With last 6, three pairs and a first month of 3,
    // the pairs fall on March to May, and June is past the end and stays at zero.
    if (i >= 0 && i < static_cast<int>(amounts.size())) std::tie(dr, cr) = amounts[i];
    out.push_back({code, p, dr, cr});
  }
  return out;
}

// The first account starts at 1,000.00; January adds 100 and takes off 30 for 1,070.00, February
// changes nothing, and March adds 50.50 less 20 for 1,100.50.
TEST(Template, OnePagePerAccountWithHeadingOpeningAndTwoRowsPerPeriod) {
  Rows books = Periods("1001", 3, {{100, 30}, {0, 0}, {50.5, 20}});
  Rows more = Periods("2302", 3, {{0, 10}});
  books.insert(books.end(), more.begin(), more.end());
  Prepared p = Prepare(frame::Edition::N, {Bal("1001", "借", 1000), Bal("2302", "贷", 500)}, books);
  ASSERT_EQ(p.rep.pages.size(), 2u);
  EXPECT_EQ(p.First("TitleM"), "总分类账");
  EXPECT_EQ(p.First("AcctNameM", 0), "科目名称：（1001）名称1001");
  EXPECT_EQ(p.First("AcctNameM", 1), "科目名称：（2302）名称2302");
  EXPECT_EQ(p.First("PeriodM"), "期间");
  EXPECT_EQ(p.First("ExpM"), "摘        要");
  EXPECT_EQ(p.First("drcrM"), "借/贷");
  EXPECT_EQ(p.First("balM"), "余额");
  EXPECT_EQ(p.First("Memo17"), "年初余额");
  EXPECT_EQ(p.First("Memo22"), "1,000.00");
  EXPECT_EQ(p.First("Memo21"), "借");
  EXPECT_EQ(p.First("OrgM"), "单位：Norvale物质科学研究所");
  // Only the start is compared, because the time printed after it differs from run to run.
  EXPECT_EQ(p.First("Memo6").rfind("打印时间：", 0), 0u);
  EXPECT_EQ(p.Texts("Memo18", 0), (std::vector<std::string>{"本期发生", "本期发生", "本期发生"}));
  EXPECT_EQ(p.Texts("Memo8", 0), (std::vector<std::string>{"本年累计", "本年累计", "本年累计"}));
  EXPECT_EQ(p.Texts("Memo1", 0), (std::vector<std::string>{"01-2016", "02-2016", "03-2016"}));
  // A period without lines: empty debit and credit cells, unchanged totals and balance.
  EXPECT_EQ(p.Texts("Memo2", 0), (std::vector<std::string>{"100.00", "", "50.50"}));
  EXPECT_EQ(p.Texts("Memo3", 0), (std::vector<std::string>{"30.00", "", "20.00"}));
  EXPECT_EQ(p.Texts("Memo9", 0), (std::vector<std::string>{"100.00", "100.00", "150.50"}));
  EXPECT_EQ(p.Texts("Memo10", 0), (std::vector<std::string>{"30.00", "30.00", "50.00"}));
  EXPECT_EQ(p.Texts("Memo5", 0), (std::vector<std::string>{"1,070.00", "1,070.00", "1,100.50"}));
  // The year-to-date row must repeat the balance of its period row.
  EXPECT_EQ(p.Texts("Memo12", 0), p.Texts("Memo5", 0));
  // A credit-normal account: credits raise the balance.
  EXPECT_EQ(p.Texts("Memo5", 1), (std::vector<std::string>{"510.00", "510.00", "510.00"}));
  EXPECT_EQ(p.Texts("Memo4", 1), (std::vector<std::string>{"贷", "贷", "贷"}));
  // The outline holds one entry per account, with the bare code as its text.
  ASSERT_EQ(p.rep.outline.size(), 2u);
  EXPECT_EQ(p.rep.outline[0].text, "1001");
  EXPECT_EQ(p.rep.outline[1].text, "2302");
}

TEST(Template, DirectionFollowsTheAccountTypeAndZeroIsLevel) {
  struct Case {
    const char* what;
    const char* type;
    double ba0;
    std::vector<std::pair<double, double>> amounts;
    const char* opening_dir;
    const char* opening_bal;
    std::vector<std::string> dirs, bals;
  };
  // The direction names the account's normal side, not the sign: 10 less 30 prints -20.00 and
  // stays 借. It turns to 平 when the amount rounds to 0.00, so 0.004 is level, as is the tiny
  // residue of 0.1 + 0.2 - 0.3. For the credit account, 100 + 40 is 140 and a debit of 140 brings
  // it to zero.
  const Case cases[] = {
      {"debit account with a credit balance", "借", 10, {{0, 30}, {5, 0}}, "借", "10.00",
       {"借", "借"}, {"-20.00", "-15.00"}},
      {"opening 0.004 is level", "借", 0.004, {{0, 0}, {1, 0}}, "平", "0.00", {"平", "借"},
       {"0.00", "1.00"}},
      {"a balance back to zero is level", "贷", 100, {{0, 40}, {140, 0}}, "贷", "100.00",
       {"贷", "平"}, {"140.00", "0.00"}},
      {"rounding residue is level", "借", 0.1, {{0.2, 0.3}, {0, 0}}, "借", "0.10", {"平", "平"},
       {"0.00", "0.00"}},
  };
  for (const Case& c : cases) {
    Prepared p = Prepare(frame::Edition::N, {Bal("1001", c.type, c.ba0)}, Periods("1001", 2, c.amounts));
    EXPECT_EQ(p.First("Memo21"), c.opening_dir) << c.what;
    EXPECT_EQ(p.First("Memo22"), c.opening_bal) << c.what;
    EXPECT_EQ(p.Texts("Memo4"), c.dirs) << c.what;
    // Memo4 and Memo11 are checked against the same list, so a period's two direction cells must
    // agree.
    EXPECT_EQ(p.Texts("Memo11"), c.dirs) << c.what;
    EXPECT_EQ(p.Texts("Memo5"), c.bals) << c.what;
  }
}

TEST(Template, MarchFirstLinesAndOpeningWithoutLinesPrintEveryMonth) {
  struct Case {
    const char* what;
    Rows books;
    std::vector<std::string> debits, ytd_debits, bals;
  };
  // From an opening of 5, March's debit of 10 gives 15 and May's credit of 4 gives 11.
  // Year-to-date debits stay blank until March because zeros are hidden, while balances print in
  // every month.
  const Case cases[] = {
      {"first lines in March", Periods("1001", 6, {{10, 0}, {0, 0}, {0, 4}}, 3),
       {"", "", "10.00", "", "", ""}, {"", "", "10.00", "10.00", "10.00", "10.00"},
       {"5.00", "5.00", "15.00", "15.00", "11.00", "11.00"}},
      {"opening balance and no lines", Periods("1001", 4, {}), {"", "", "", ""},
       {"", "", "", ""}, {"5.00", "5.00", "5.00", "5.00"}},
  };
  for (const Case& c : cases) {
    Prepared p = Prepare(frame::Edition::J, {Bal("1001", "借", 5)}, c.books);
    ASSERT_EQ(p.rep.pages.size(), 1u) << c.what;
    EXPECT_EQ(p.Texts("Memo1").size(), c.debits.size()) << c.what;
    EXPECT_EQ(p.Texts("Memo2"), c.debits) << c.what;
    EXPECT_EQ(p.Texts("Memo9"), c.ytd_debits) << c.what;
    EXPECT_EQ(p.Texts("Memo5"), c.bals) << c.what;
    EXPECT_EQ(p.Texts("Memo12"), c.bals) << c.what;
  }
}

// Thirteen is the largest number of periods the grid can hold, so this is the fullest page an
// account can need. A second account shows that the next one starts on a new page.
TEST(Template, ThirteenPeriodsFitOnePagePerAccount) {
  Rows books = Periods("1001", 13, {{1, 0}});
  Rows more = Periods("1002", 13, {{0, 1}});
  books.insert(books.end(), more.begin(), more.end());
  Prepared p = Prepare(frame::Edition::Plain, {Bal("1001", "借", 0), Bal("1002", "借", 0)}, books);
  ASSERT_EQ(p.rep.pages.size(), 2u);
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(p.Texts("Memo1", page).size(), 13u) << page;
    EXPECT_EQ(p.Texts("OrgM", page).size(), 1u) << page;
    EXPECT_EQ(p.Texts("PageNoM", page).size(), 1u) << page;
    // The 0.01 absorbs floating-point error in the summed positions.
    EXPECT_LE(p.Bottom(page), 297 - 10 + 0.01) << page;
  }
  EXPECT_EQ(p.First("PageNoM", 1), "第2页  共2页");
}

TEST(Template, PageNumberTextAndUnpostedMarkOnEveryPage) {
  struct Case { frame::Edition ed; const char* status; const char* mark; const char* page2; };
  // The J case expects an empty mark, not <missing>, so StatusM must be printed even when it has
  // nothing to show. Both balance rows of a case carry the same status.
  const Case cases[] = {{frame::Edition::N, "A", "含未过账", "2/2"},
                        {frame::Edition::J, "P", "", "2/2"},
                        {frame::Edition::Plain, "A", "含未过账", "第2页  共2页"}};
  for (const Case& c : cases) {
    Rows books = Periods("101", 1, {});
    Rows more = Periods("102", 1, {});
    books.insert(books.end(), more.begin(), more.end());
    Prepared p = Prepare(c.ed, {Bal("101", "借", 1, c.status), Bal("102", "借", 2, c.status)}, books);
    ASSERT_EQ(p.rep.pages.size(), 2u);
    EXPECT_EQ(p.First("StatusM", 0), c.mark);
    EXPECT_EQ(p.First("StatusM", 1), c.mark);
    EXPECT_EQ(p.First("PageNoM", 1), c.page2);
  }
}

// With no accounts the page count must still be one, and memos that belong to an account must be
// absent, not blank.
TEST(Template, NoRowsGiveOnePageWithHeaderAndFooterOnly) {
  Prepared p = Prepare(frame::Edition::N, {}, {});
  ASSERT_EQ(p.rep.pages.size(), 1u);
  EXPECT_EQ(p.First("TitleM"), "总分类账");
  EXPECT_EQ(p.First("PageNoM"), "1/1");
  EXPECT_TRUE(p.Texts("AcctNameM").empty());
  EXPECT_TRUE(p.Texts("Memo1").empty());
}

// An account of the period rows without an opening row is headed by its own code, never
// by the name of the account before it, and starts from a zero balance.
TEST(Template, AccountWithoutOpeningRowIsHeadedByItsCode) {
  Rows books = Periods("1001", 1, {{3, 0}});
  Rows more = Periods("1009", 1, {{0, 2}});
  books.insert(books.end(), more.begin(), more.end());
  // The first account is a credit one on purpose: if its type or balance carried over, 1009 would
  // not start level at 0.00. Without an opening row it is treated as a debit account, so its
  // credit of 2 gives -2.00 with direction 借.
  Prepared p = Prepare(frame::Edition::N, {Bal("1001", "贷", 7)}, books);
  ASSERT_EQ(p.rep.pages.size(), 2u);
  EXPECT_EQ(p.First("AcctNameM", 1), "科目名称：（1009）");
  EXPECT_EQ(p.First("Memo22", 1), "0.00");
  EXPECT_EQ(p.First("Memo21", 1), "平");
  EXPECT_EQ(p.First("Memo5", 1), "-2.00");
  EXPECT_EQ(p.First("Memo4", 1), "借");
}

}  // namespace
}  // namespace genledg_test
