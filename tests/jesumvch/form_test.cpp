// This family's copy of the voucher form over hand-made summary rows: the two-line
// account cell, the column widths of rows, blank rows, heads and totals, the right-hand
// cells and the unit name, the attachment text of the page's first row, the totals.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/data/memtable.h"
#include "platform/data/report_dataset.h"
#include "platform/report/prepared.h"
#include "reports/jesumvch/dialog.h"
#include "tests/jesumvch/reference.h"

namespace jesumvch_test {
namespace {

// The unnamed sixth column takes the absolute debit: dr 150 gives 150 there, and a credit line
// with dr 0 gives 0. Of the last three texts, 张 must come out in Memo30 and 王 in Memo29.
std::vector<data::Value> Row(const std::string& ano, const std::string& code, double dr, double cr,
                             const std::string& fj) {
  // In the order of SummaryColumns().
  return {"赵国强", "孙丽", "06-2016", "2016-06-30 00:00:00", ano, dr < 0 ? -dr : dr, "甲", "结转",
          "0101", code, fj, 1, 2, "现金", dr, cr, data::Value(), "张", "孙", "王"};
}

// Runs the form builder without a database, over two in-memory tables. The tables and datasets are
// locals that must live until PrepareReport returns; the prepared report is returned by value and
// outlives them.
report::PreparedReport Prepare(const std::vector<std::vector<data::Value>>& rows) {
  std::vector<std::string> columns = SummaryColumns();
  // SummaryColumns leaves the sixth name empty and returns a shared list, so the name is put into
  // a copy.
  columns[5] = "ABS(S.DR)";
  data::MemTable lines("Voucher_By_ANo", columns, rows);
  data::MemTable books("BookSets", std::vector<std::string>{"INS_NAME"},
                       {{data::Value("物质科学研究所")}});
  data::ReportDataset voucher("Voucher", &lines), book_sets("BookSetsF", &books);
  report::Report rep("frxReport1");
  voucherform::BuildVoucherForm(rep, jesumvch::SummarySpec(), voucher, book_sets);
  return rep.PrepareReport();
}

// Gives the first match in page order, or null. With two voucher lines on the page, a body cell
// such as Memo3 is therefore the first line's. The pointer goes into the page and is valid while
// the report lives.
const report::PreparedObject* Find(const report::PreparedPage& page, const std::string& memo) {
  for (const auto& o : page.objects)
    if (o.memo_name() == memo) return &o;
  return nullptr;
}

TEST(SummaryForm, ColumnsCellsAndTexts) {
  const report::PreparedReport rep =
      Prepare({Row("记字1606-0026", "10010101000000", 150, 0, "附件 2 张"),
               Row("记字1606-0026", "30010000000000", 0, 150, "附件 3 张")});
  ASSERT_EQ(rep.pages.size(), 1u);
  const report::PreparedPage& page = rep.pages[0];
  const report::PreparedObject* origin = Find(page, "Memo25");
  ASSERT_NE(origin, nullptr);
  // Positions are measured from Memo25, so the page margin does not enter the table below.
  const double x0 = origin->x();
  struct Cell {
    const char* memo;
    double x, w;
  };
  // The offsets add up from the widths: 12 + 44 = 56, + 13 = 69, + 89 = 158, + 29 = 187. TotalMemo
  // spans three columns, 44 + 13 + 89 = 146. A width of -1 means that just the position is
  // checked.
  const Cell cells[] = {
      {"Memo25", 0, 12},  {"Memo2", 12, 44},   {"Memo8", 56, 13},   {"Memo3", 69, 89},
      {"Memo6", 158, 29}, {"Memo7", 187, 29},  {"Memo31", 0, 12},   {"Memo32", 12, 44},
      {"Memo33", 56, 13}, {"Memo34", 69, 89},  {"Memo35", 158, 29}, {"Memo36", 187, 29},
      {"Memo12", 0, 56},  {"Memo13", 56, 13},  {"Memo14", 69, 89},  {"Memo15", 158, 29},
      {"Memo16", 187, 29}, {"Memo1", 0, 12},   {"TotalMemo", 12, 146}, {"Memo20", 158, 29},
      {"Memo21", 187, 29}, {"StatusM", 175, -1}, {"VNoM", 175, -1}, {"VCountM", 175, -1},
      {"OrgNameM", 0, -1},
  };
  for (const Cell& c : cells) {
    const report::PreparedObject* o = Find(page, c.memo);
    ASSERT_NE(o, nullptr) << c.memo;
    EXPECT_NEAR(o->x() - x0, c.x, 0.01) << c.memo;
    if (c.w >= 0) {
      EXPECT_NEAR(o->w(), c.w, 0.01) << c.memo;
    }
  }
  EXPECT_EQ(Find(page, "Memo3")->text(), "10010101000000\n现金");
  EXPECT_EQ(Find(page, "VCountM")->text(), "附件 2 张");  // the page's first row
  EXPECT_EQ(Find(page, "VNoM")->text(), "凭证编号：记字1606-0026");
  EXPECT_EQ(Find(page, "OrgNameM")->text(), "Norvale物质科学研究所");
  EXPECT_EQ(Find(page, "TotalMemo")->text(), "人民币（大写）：壹佰伍拾元整");
  EXPECT_EQ(Find(page, "Memo20")->text(), "150.00");
  EXPECT_EQ(Find(page, "Memo30")->text(), "制单：张");
  EXPECT_EQ(Find(page, "Memo29")->text(), "复核：王");
}

TEST(SummaryForm, TotalsThatDoNotAgreeLeaveTheCapitalAmountOut) {
  // A posted-only summary of a voucher with unposted lines need not balance.
  const report::PreparedReport rep =
      Prepare({Row("记字1606-0026", "10010101000000", 150, 0, "附件 2 张"),
               Row("记字1606-0026", "30010000000000", 0, 145, "附件 2 张")});
  ASSERT_EQ(rep.pages.size(), 1u);
  // With debit 150 against credit 145, the amount in words and the figure in Memo20 must both come
  // out blank.
  EXPECT_EQ(Find(rep.pages[0], "TotalMemo")->text(), "");
  EXPECT_EQ(Find(rep.pages[0], "Memo20")->text(), "");
}

}  // namespace
}  // namespace jesumvch_test
