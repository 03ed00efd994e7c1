// The voucher form prepared over small hand-made voucher lines: six rows a page with
// blank rows, line numbers across pages, totals and the capital amount on the page that
// balances, the attachment text, the empty request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/memtable.h"
#include "platform/data/report_dataset.h"
#include "platform/report/prepared.h"
#include "reports/voucherform/voucher_form.h"

namespace {

using voucherform::BuildVoucherForm;
using voucherform::JevchprintSpec;

// The rows in this file are positional: value i of a row belongs to column i here. A column added,
// dropped or moved needs the same change in Line below, or later fields read their neighbours'
// values.
const std::vector<std::string> kColumns = {
    "ANO",    "ADATE",  "FJ",      "ASTATUS",  "ANOTE",   "ANAME",        "CODE2",
    "CODE3",  "CODE5",  "CODENAME", "PROJNAME", "DR",     "CR",           "MONITOR",
    "CHUNA",  "GZ_NAME", "CREATED_NAME", "FH_NAME"};

// One voucher line: number, debit, credit, attachment text and the three names.
std::vector<data::Value> Line(const std::string& ano, double dr, double cr,
                              const std::string& fj = "附件 2 张",
                              const std::string& gz = "王芳",
                              const std::string& created = "张伟",
                              const std::string& fh = "赵强") {
  // ASTATUS gets a default Value, which the form prints as empty StatusM text. The three codes
  // differ so that a test can tell which of them a template puts in its account cell.
  return {ano,      "2016-03-05 00:00:00", fj, data::Value(), "摘要", "经办", "J01",
          "100201", "11010101",            "银行存款", "课题", dr, cr, "赵国强",
          "孙丽",   gz,                    created, fh};
}

// A voucher of n lines: the first n-1 debit 10.00 each, the last credits the sum.
std::vector<std::vector<data::Value>> Voucher(const std::string& ano, int n) {
  // With n = 8 this gives seven debits of 10 and one credit of 70. With n = 1 the loop adds
  // nothing and the single line has zero on both sides, so the voucher still balances.
  std::vector<std::vector<data::Value>> rows;
  for (int i = 1; i < n; ++i) rows.push_back(Line(ano, 10, 0));
  rows.push_back(Line(ano, 0, 10.0 * (n - 1)));
  return rows;
}

// Holds the finished pages and looks cells up by memo name, since a memo in a row band is printed
// once per row and so appears several times on a page.
struct Prepared {
  report::PreparedReport pages;

  // The texts of a memo on one page (0-based), in print order.
  std::vector<std::string> Texts(int page, const std::string& memo) const {
    // The page is reached with at(), so a wrong page number throws and fails the test instead of
    // reading past the end.
    std::vector<std::string> out;
    for (const auto& o : pages.pages.at(page).objects)
      if (o.memo_name() == memo) out.emplace_back(o.text());
    return out;
  }
  std::string Text(int page, const std::string& memo) const {
    const auto t = Texts(page, memo);
    // The marker separates a memo that was not printed from one printed with empty text, so a
    // check against "" also proves that the cell is there. With several matches the first printed
    // one counts.
    return t.empty() ? "<missing>" : t.front();
  }
  int Count(int page, const std::string& memo) const {
    return static_cast<int>(Texts(page, memo).size());
  }
};

// Builds tables, datasets and report as locals and lets only the prepared pages out. The datasets
// hold pointers to the tables, so the tables must be declared first and stay alive until
// PrepareReport has run.
Prepared Prepare(const std::vector<std::vector<data::Value>>& rows, bool jj = false) {
  data::MemTable lines("Voucher_By_ANo", kColumns, rows);
  data::MemTable books("BookSets", std::vector<std::string>{"INS_NAME"},
                       {{data::Value("物质科学研究所")}});
  data::ReportDataset voucher("Voucher", &lines), book_sets("BookSetsF", &books);
  report::Report rep(jj ? "frxReport2" : "frxReport1");
  BuildVoucherForm(rep, JevchprintSpec(jj), voucher, book_sets);
  return {rep.PrepareReport()};
}

TEST(VoucherForm, SixRowsAPageWithBlankRowsFilled) {
  struct Case {
    int lines, pages, blanks;
  };
  // Blank rows fill the last page up to six: 7 lines leave one on page two, so 5 blanks follow; 12
  // lines fill two pages exactly and need none.
  const Case cases[] = {{1, 1, 5}, {5, 1, 1}, {6, 1, 0}, {7, 2, 5}, {12, 2, 0}, {13, 3, 5}};
  for (const Case& c : cases) {
    for (bool jj : {false, true}) {
      const Prepared p = Prepare(Voucher("记字0001", c.lines), jj);
      // This must be an ASSERT, because the loop below indexes pages up to the expected count.
      ASSERT_EQ(static_cast<int>(p.pages.pages.size()), c.pages) << c.lines << " lines";
      int blanks = 0;
      std::vector<std::string> numbers;
      for (int pg = 0; pg < c.pages; ++pg) {
        const auto& page = p.pages.pages[pg];
        EXPECT_DOUBLE_EQ(page.width_mm, 255);
        EXPECT_DOUBLE_EQ(page.height_mm, 127);
        // Every page holds six rows: voucher rows and blank rows.
        EXPECT_EQ(p.Count(pg, "Memo25") + p.Count(pg, "Memo31"), 6) << c.lines << " p" << pg;
        blanks += p.Count(pg, "Memo31");
        for (const auto& t : p.Texts(pg, "Memo25")) numbers.push_back(t);
        // The blank rows follow the last line, on the voucher's last page only.
        if (pg + 1 < c.pages) {
          EXPECT_EQ(p.Count(pg, "Memo31"), 0);
        }
      }
      EXPECT_EQ(blanks, c.blanks) << c.lines << " lines";
      ASSERT_EQ(static_cast<int>(numbers.size()), c.lines);
      // Numbers were gathered page after page, so this shows that counting goes on over a page
      // break: with 7 lines the second page starts at 7, not at 1.
      for (int i = 0; i < c.lines; ++i) EXPECT_EQ(numbers[i], std::to_string(i + 1));
    }
  }
}

TEST(VoucherForm, TotalsAndCapitalAmountOnThePageThatBalances) {
  // Eight lines: the first page's running totals differ, the last page balances.
  const Prepared p = Prepare(Voucher("记字0001", 8));
  // Page one holds six of the seven debits, 60 against 0, so its total cells are printed but
  // empty. The seventh debit and the credit on page two bring both sides to 70.
  ASSERT_EQ(p.pages.pages.size(), 2u);
  EXPECT_EQ(p.Text(0, "TotalMemo"), "");
  EXPECT_EQ(p.Text(0, "Memo20"), "");
  EXPECT_EQ(p.Text(0, "Memo21"), "");
  EXPECT_EQ(p.Text(1, "TotalMemo"), "人民币（大写）：柒拾元整");
  EXPECT_EQ(p.Text(1, "Memo20"), "70.00");
  EXPECT_EQ(p.Text(1, "Memo21"), "70.00");
  EXPECT_EQ(p.Text(1, "Memo1"), "合计");
}

TEST(VoucherForm, TotalsCompareAsPrintedWithTwoDecimals) {
  struct Case {
    double dr, cr;
    const char* total;
    const char* dr_text;
  };
  // 100.004 prints as 100.00 and so equals the credit, while a difference of one cent empties both
  // the words and the figures. The last case covers the thousands separator and an amount ending
  // in 角.
  const Case cases[] = {
      {100.004, 100.00, "人民币（大写）：壹佰元整", "100.00"},
      {100.00, 99.99, "", ""},
      {1234.5, 1234.5, "人民币（大写）：壹千贰佰叁拾肆元伍角整", "1,234.50"},
  };
  for (const Case& c : cases) {
    const Prepared p = Prepare({Line("记字0001", c.dr, 0), Line("记字0001", 0, c.cr)});
    EXPECT_EQ(p.Text(0, "TotalMemo"), c.total) << c.dr << " " << c.cr;
    EXPECT_EQ(p.Text(0, "Memo20"), c.dr_text) << c.dr << " " << c.cr;
  }
}

TEST(VoucherForm, EachVoucherFromANewPageWithItsOwnTotalsAndNames) {
  auto rows = Voucher("记字0001", 2);
  rows.push_back(Line("记字0002", 5, 0, "附件 1 张", "王芳", "李敏", "周华"));
  // The second line differs from the first in its preparer and leaves two names empty, so the
  // signature checks below show which line supplied them.
  rows.push_back(Line("记字0002", 0, 5, "附件 1 张", "", "陈静", ""));
  const Prepared p = Prepare(rows);
  ASSERT_EQ(p.pages.pages.size(), 2u);
  EXPECT_EQ(p.Text(0, "VNoM"), "凭证编号：记字0001");
  EXPECT_EQ(p.Text(1, "VNoM"), "凭证编号：记字0002");
  EXPECT_EQ(p.Text(0, "Memo20"), "10.00");
  EXPECT_EQ(p.Text(1, "Memo20"), "5.00");
  EXPECT_EQ(p.Text(1, "TotalMemo"), "人民币（大写）：伍元整");
  // Numbering starts again at 1 for the new voucher, and the totals above count its own 5.00
  // without the 10.00 before it.
  EXPECT_EQ(p.Texts(1, "Memo25"), (std::vector<std::string>{"1", "2"}));
  // The signature cells show the names of the voucher's last line printed.
  EXPECT_EQ(p.Text(0, "Memo30"), "制单：张伟");
  EXPECT_EQ(p.Text(1, "Memo30"), "制单：陈静");
  EXPECT_EQ(p.Text(1, "Memo28"), "记账： ");
  EXPECT_EQ(p.Text(1, "Memo29"), "复核：");
  EXPECT_EQ(p.Text(1, "Memo24"), "财务负责人：赵国强");
  EXPECT_EQ(p.Text(1, "Memo5"), "出纳：孙丽");
  EXPECT_EQ(p.Text(1, "VCountM"), "附件 1 张");
  EXPECT_EQ(p.Text(0, "VDateM"), "2016年03月05日");
  EXPECT_EQ(p.Text(0, "OrgNameM"), "Norvale物质科学研究所");
  EXPECT_EQ(p.Text(0, "TitleM"), "记  账  凭  证");
  EXPECT_EQ(p.Text(0, "StatusM"), "");
}

TEST(VoucherForm, TheTwoTemplatesDifferInAccountCellAttachmentAndWidths) {
  const auto rows = Voucher("记字0001", 2);
  const Prepared r1 = Prepare(rows, false), r2 = Prepare(rows, true);
  EXPECT_EQ(r1.Text(0, "Memo3"), "100201.11010101\n银行存款.课题");
  EXPECT_EQ(r2.Text(0, "Memo3"), "100201.J01\n银行存款\n课题");
  EXPECT_EQ(r1.Text(0, "VCountM"), "附件 2 张");
  // The rows carry "附件 2 张", but the second template prints a fixed text with a gap in place of
  // the count.
  EXPECT_EQ(r2.Text(0, "VCountM"), "附件     张");
  struct Cell {
    const char* memo;
    double x1, w1, x2, w2;  // left edge on the page and width, frxReport1 / frxReport2
  };
  // The 29 is the offset from the page edge to the form. Columns adjoin, so one width moves all
  // that follow: Memo3 at 79 with width 85 puts Memo6 at 164, and width 84 puts it at 163. A width
  // of 0 means it is not checked.
  const Cell cells[] = {{"Memo3", 29 + 79, 85, 29 + 79, 84}, {"Memo6", 29 + 164, 26, 29 + 163, 26},
                        {"Memo7", 29 + 190, 26, 29 + 189, 27}, {"TotalMemo", 29 + 12, 152, 29 + 12, 151},
                        {"VNoM", 29 + 176, 0, 29 + 180, 0},    {"OrgNameM", 29 + 1, 81, 29 + 0, 81}};
  // Returns a pointer into the pages of its argument, so that object must outlive the use; r1 and
  // r2 do.
  auto find = [](const Prepared& p, const char* memo) -> const report::PreparedObject* {
    for (const auto& o : p.pages.pages[0].objects)
      if (o.memo_name() == memo) return &o;
    return nullptr;
  };
  for (const Cell& c : cells) {
    const auto* a = find(r1, c.memo);
    const auto* b = find(r2, c.memo);
    ASSERT_TRUE(a && b) << c.memo;
    EXPECT_NEAR(a->x(), c.x1, 1e-6) << c.memo;
    EXPECT_NEAR(b->x(), c.x2, 1e-6) << c.memo;
    if (c.w1 > 0) {
      EXPECT_NEAR(a->w(), c.w1, 1e-6) << c.memo;
    }
    if (c.w2 > 0) {
      EXPECT_NEAR(b->w(), c.w2, 1e-6) << c.memo;
    }
  }
}

TEST(VoucherForm, EmptyRequestPrintsOneEmptyVoucherPage) {
  // With no rows both sums are 0 and therefore agree, which is why the amount in words and 0.00
  // appear instead of empty cells.
  const Prepared p = Prepare({});
  ASSERT_EQ(p.pages.pages.size(), 1u);
  EXPECT_EQ(p.Count(0, "Memo25"), 0);
  EXPECT_EQ(p.Text(0, "TotalMemo"), "人民币（大写）：零元整");
  EXPECT_EQ(p.Text(0, "Memo20"), "0.00");
  EXPECT_EQ(p.Text(0, "Memo21"), "0.00");
  EXPECT_EQ(p.Text(0, "VNoM"), "凭证编号：");
}

TEST(VoucherForm, ASpecSetsColumnsGroupingTextsAndTotalsOfAnotherFamily) {
  // Another family's copy: grouped by INO, its own columns and widths, no reviewer, the
  // running totals on every page, the "合计" cell under another name.
  const std::vector<std::string> cols = {"INO", "IDATE", "IDESC", "ATTRIBUTE1", "ICODE", "DR", "CR",
                                         "MONITOR", "CHUNA", "GZ_NAME", "CREATED_NAME"};
  auto line = [](const char* ino, double dr, double cr) {
    return std::vector<data::Value>{ino, "2016-04-02 00:00:00", "付款", "李敏", "2302", dr, cr,
                                    "赵国强", "孙丽", "王芳", "张伟"};
  };
  std::vector<std::vector<data::Value>> rows;
  for (int i = 0; i < 7; ++i) rows.push_back(line("100", 10, 0));
  // Seven debits make 70 against this credit of 60. Eight lines also force a second page, so
  // running totals can be checked on both.
  rows.push_back(line("100", 0, 60));  // does not balance
  data::MemTable lines("APInvoices", cols, rows);
  data::MemTable books("BookSets", std::vector<std::string>{"INS_NAME"}, {{data::Value("所")}});
  data::ReportDataset voucher("Voucher", &lines), book_sets("BookSetsF", &books);
  // Fields left alone keep the spec's defaults. Those naming columns absent from cols, such as
  // status and attachment count, are cleared or replaced here.
  voucherform::VoucherFormSpec spec;
  spec.group_field = "INO";
  spec.status_text.clear();
  spec.vno_text = "凭证编号：[Voucher.\"INO\"]";
  spec.vdate_text = "[Voucher.\"IDATE\"]";
  spec.vcount_field.clear();
  spec.vcount_text = "附件    张";
  spec.summary_text = "[Voucher.\"IDESC\"]";
  spec.handler_text = "[Voucher.\"ATTRIBUTE1\"]";
  spec.account_text = "[Voucher.\"ICODE\"]";
  // The rows have no FH_NAME column; the cell still prints its label with no name after it.
  spec.reviewer = false;
  // Affects the two figure cells only: the amount in words still needs both sides to agree, so it
  // stays empty on the last page.
  spec.totals_always = true;
  // The first four widths add up to 158, which is where Memo6 must start, before the page offset
  // of 29.
  spec.column_widths = {12, 44, 13, 89, 29, 29};
  spec.right_cells_x = 175;
  spec.org_name_x = 0;
  spec.total_label_memo = "Memo11";
  report::Report rep;
  BuildVoucherForm(rep, spec, voucher, book_sets);
  const Prepared p{rep.PrepareReport()};
  ASSERT_EQ(p.pages.pages.size(), 2u);
  EXPECT_EQ(p.Text(0, "VNoM"), "凭证编号：100");
  EXPECT_EQ(p.Text(0, "Memo2"), "付款");
  EXPECT_EQ(p.Text(0, "Memo3"), "2302");
  EXPECT_EQ(p.Text(0, "Memo11"), "合计");
  EXPECT_EQ(p.Text(0, "Memo29"), "复核：");
  EXPECT_EQ(p.Text(0, "VCountM"), "附件    张");
  // Running totals on every page; no capital amount while they differ.
  EXPECT_EQ(p.Text(0, "Memo20"), "60.00");
  EXPECT_EQ(p.Text(0, "Memo21"), "0.00");
  EXPECT_EQ(p.Text(1, "Memo20"), "70.00");
  EXPECT_EQ(p.Text(1, "Memo21"), "60.00");
  EXPECT_EQ(p.Text(1, "TotalMemo"), "");
  const std::pair<const char*, double> lefts[] = {
      {"Memo6", 29 + 12 + 44 + 13 + 89}, {"OrgNameM", 29}, {"VNoM", 29 + 175}};
  for (const auto& [memo, x] : lefts)
    for (const auto& o : p.pages.pages[0].objects)
      if (o.memo_name() == memo) {
        EXPECT_NEAR(o.x(), x, 1e-6) << memo;
      }
}

TEST(VoucherForm, BlankRowsAndTotalsRules) {
  // Lines plus blanks reach the next multiple of six, as in 13 + 5 = 18. Zero is already a
  // multiple, so an empty voucher gets no blank rows.
  const int blanks[][2] = {{1, 5}, {5, 1}, {6, 0}, {7, 5}, {12, 0}, {13, 5}, {0, 0}};
  for (const auto& b : blanks) EXPECT_EQ(voucherform::BlankRowsAfter(b[0]), b[1]) << b[0];
  EXPECT_TRUE(voucherform::TotalsAgree(100.004, 100));
  // The double nearest to 1.005 lies slightly below it, so rounding the raw binary value would
  // give 1.00 and the totals would differ. Agreement needs rounding from the decimal form.
  EXPECT_TRUE(voucherform::TotalsAgree(1.005, 1.01));
  EXPECT_FALSE(voucherform::TotalsAgree(100, 99.99));
}

}  // namespace
