// Preparation: bands, groups, pages, events and totals on small hand-built templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/memtable.h"
#include "platform/data/report_dataset.h"
#include "platform/report/report.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/sysutils.h"
#include "tests/report/fixtures.h"

namespace {

using report::BandKind;
using report::HAlign;
using report::Script;
using report_test::BandOrder;
using report_test::Objects;
using report_test::PageTexts;
using report_test::Texts;
using Row = std::vector<data::Value>;
using Strings = std::vector<std::string>;

// A report over one page of `height` mm with no margins, plus an event trace.
struct Fixture {
  report::Report rep;
  // Points at the page object that rep hands out by reference, so it is usable only while this
  // fixture's own rep lives. A copied Fixture would still point at the page of the one it was
  // copied from.
  report::Page* page = nullptr;
  // Filled while a report is being prepared, in the order the handlers run. It is not cleared
  // between preparations, so a test that prepares twice would see both runs in it.
  Strings trace;

  // With zero margins the whole height is available to bands, so rows per page is (height - page
  // header - page footer) / row height. The default of 100 mm holds the small tables here without
  // an unplanned page break.
  explicit Fixture(double height = 100) {
    page = &rep.AddPage().Paper(100, height).Margins(0, 0, 0, 0);
  }
  report::Band& Add(BandKind k, const std::string& name, double h) { return page->AddBand(k, name, h); }
  // Registers a handler that records its name followed by the expansion of `what`.
  void Trace(const std::string& name, const std::string& what = "") {
    // name and what are captured by value because the arguments are gone by the time the engine
    // calls the handler. this is captured as a pointer, so the fixture must stay where it is while
    // rep can still run.
    rep.Handler(name, [this, name, what](Script& s) {
      // Expansion happens at call time against the row that is current then, which makes the trace
      // show both the order of events and the row each one saw, as in "GH1:ax1".
      trace.push_back(what.empty() ? name : name + ":" + s.Expand(what));
    });
  }
};

// Rows of one text column G and one number column V.
std::unique_ptr<data::MemTable> GroupTable(const std::vector<std::pair<std::string, double>>& rows) {
  // Tests keep the returned table in a local declared before the report. The report works on that
  // table itself and not on a snapshot, so the table has to outlive every preparation.
  std::vector<Row> r;
  for (const auto& [g, v] : rows) r.push_back({data::Value(g), data::Value(v)});
  return std::make_unique<data::MemTable>("T", Strings{"G", "V"}, r);
}

TEST(GroupTest, NewPageGroupGivesNoBlankFirstPage) {
  // Also when a zero-height master band over another dataset has run first.
  for (bool zero_master_first : {false, true}) {
    SCOPED_TRACE(zero_master_first ? "after a zero-height master" : "alone");
    auto t = GroupTable({{"a", 1}, {"a", 2}, {"b", 3}});
    // Two rows of a zero-height band advance the dataset but take up no space, so the page must
    // still count as empty when the first group asks for a new one.
    data::MemTable other("O", Strings{"X"}, {{data::Value(1)}, {data::Value(2)}});
    Fixture f;
    f.rep.AddDataset("T", *t).AddDataset("O", other);
    f.Add(BandKind::PageHeader, "PH", 10).AddMemo("PHM", {0, 0, 50, 10}).Text("[Page#]");
    if (zero_master_first) f.Add(BandKind::MasterData, "MD0", 0).Dataset("O");
    f.Add(BandKind::GroupHeader, "GH", 5).Condition("T.\"G\"").StartNewPage();
    f.Add(BandKind::MasterData, "MD", 10).Dataset("T").AddMemo("Row", {0, 0, 50, 10}).Text("[T.\"V\"]");
    f.Add(BandKind::GroupFooter, "GF", 5);
    auto out = f.rep.PrepareReport();
    // Groups a and b need one page each. Honouring the page start of the first group literally
    // would give three pages, the first with nothing but its header.
    ASSERT_EQ(out.pages.size(), 2u);
    EXPECT_EQ(PageTexts(out, 0, "Row"), (Strings{"1", "2"}));
    EXPECT_EQ(PageTexts(out, 1, "Row"), (Strings{"3"}));
    // The header prints its page number once per page, so "1", "2" also shows that no extra header
    // was printed and no number was skipped.
    EXPECT_EQ(Texts(out, "PHM"), (Strings{"1", "2"}));
  }
}

// Headers are declared from the outer group to the inner and footers from the inner to the outer,
// and the trace must follow that nesting.
TEST(GroupTest, OuterChangeClosesInnerGroupsAndHeadersSeeFirstRowFootersLast) {
  data::MemTable t("T", Strings{"O", "I", "N"},
                   {{data::Value("a"), data::Value("x"), data::Value(1)},
                    {data::Value("a"), data::Value("x"), data::Value(2)},
                    {data::Value("b"), data::Value("x"), data::Value(3)},
                    {data::Value("b"), data::Value("y"), data::Value(4)}});
  // 300 mm leaves room for the four 5 mm rows, so no page event can disturb the order of the group
  // events.
  Fixture f(300);
  f.rep.AddDataset("T", t);
  // Joins the three columns without a separator, so the first row reads "ax1".
  const std::string row = "[T.\"O\"][T.\"I\"][T.\"N\"]";
  f.Trace("GH1", row);
  f.Trace("GH2", row);
  f.Trace("GF2", row);
  f.Trace("GF1", row);
  f.Add(BandKind::GroupHeader, "GroupHeader1", 0).Condition("T.\"O\"").OnBeforePrint("GH1");
  // This condition puts the field in angle brackets while the outer one does not. Both spellings
  // have to work.
  f.Add(BandKind::GroupHeader, "GroupHeader2", 0).Condition("<T.\"I\">").OnBeforePrint("GH2");
  f.Add(BandKind::MasterData, "MD", 5).Dataset("T");
  f.Add(BandKind::GroupFooter, "GroupFooter2", 0).OnBeforePrint("GF2");
  f.Add(BandKind::GroupFooter, "GroupFooter1", 0).OnBeforePrint("GF1");
  f.rep.PrepareReport();
  EXPECT_EQ(f.trace, (Strings{"GH1:ax1", "GH2:ax1", "GF2:ax2", "GF1:ax2", "GH1:bx3", "GH2:bx3", "GF2:bx3",
                              "GH2:by4", "GF2:by4", "GF1:by4"}));
}

TEST(GroupTest, ExpressionConditionAndOutline) {
  data::MemTable t("H", Strings{"CODE", "PAGENO"},
                   {{data::Value("1001"), data::Value(1)},
                    {data::Value("1001"), data::Value(2)},
                    {data::Value("1002"), data::Value(1)}});
  Fixture f;
  f.rep.AddDataset("H", t);
  // The key is a computed string: "1001" and 1 give "10011", "1001" and 2 give "10012". The first
  // two rows share CODE and still form separate groups, because the whole expression is compared
  // and not a single field.
  const std::string cond = "<H.\"CODE\">+inttostr(<H.\"PAGENO\">)";
  // The same expression serves as outline text, so each entry shows the key of the group it
  // belongs to. There is no group footer in this report; a header may stand alone.
  f.Add(BandKind::GroupHeader, "GH", 5).Condition(cond).OutlineText(cond).StartNewPage();
  f.Add(BandKind::MasterData, "MD", 5).Dataset("H");
  auto out = f.rep.PrepareReport();
  ASSERT_EQ(out.pages.size(), 3u);
  ASSERT_EQ(out.outline.size(), 3u);
  EXPECT_EQ(out.outline[0].text, "10011");
  EXPECT_EQ(out.outline[1].text, "10012");
  EXPECT_EQ(out.outline[2].text, "10021");
  // Outline pages are counted from zero: the third group starts on the third page, which is index
  // 2.
  EXPECT_EQ(out.outline[2].page, 2);
}

// An outline entry's level comes from the nesting of the group headers, outermost 0, and not from
// the digits in the band names.
TEST(GroupTest, NestedOutlineLevels) {
  data::MemTable t("T", Strings{"P", "C"},
                   {{data::Value("p1"), data::Value("c1")},
                    {data::Value("p1"), data::Value("c2")},
                    {data::Value("p2"), data::Value("c1")}});
  Fixture f;
  f.rep.AddDataset("T", t);
  f.Add(BandKind::GroupHeader, "GH3", 0).Condition("T.\"P\"").OutlineText("<T.\"P\">");
  f.Add(BandKind::GroupHeader, "GH2", 0).Condition("T.\"C\"").OutlineText("<T.\"C\">");
  f.Add(BandKind::MasterData, "MD", 5).Dataset("T");
  f.Add(BandKind::GroupFooter, "GF2", 0);
  f.Add(BandKind::GroupFooter, "GF3", 0);
  auto out = f.rep.PrepareReport();
  Strings got;
  // Puts level and text in one string, so "1c2" is c2 at level 1 and a single comparison covers
  // order, depth and text.
  for (const auto& o : out.outline) got.push_back(std::to_string(o.level) + o.text);
  // c1 appears twice because the change from p1 to p2 opens a new inner group below the new outer
  // entry.
  EXPECT_EQ(got, (Strings{"0p1", "1c1", "1c2", "0p2", "1c1"}));
}

TEST(SumTest, ScopedByGroupFooterDataFooterAndPage) {
  // Page 50 mm: header 10, footer 10, so three 10 mm rows a page.
  auto t = GroupTable({{"a", 1}, {"a", 2}, {"b", 4}, {"b", 8}, {"b", 16}});
  Fixture f(50);
  f.rep.AddDataset("T", *t);
  // All three footers use this one expression. The scope of the sum comes from the band the memo
  // stands in, not from the text.
  const std::string sum = "[SUM(<T.\"V\">,MasterData1)]";
  f.Add(BandKind::PageHeader, "PH", 10);
  f.Add(BandKind::GroupHeader, "GH", 0).Condition("T.\"G\"");
  f.Add(BandKind::MasterData, "MasterData1", 10).Dataset("T");
  // Band and memo have no height, which keeps the three rows a page intact. The memo is still
  // prepared and its text can be read.
  f.Add(BandKind::GroupFooter, "GF", 0).AddMemo("GroupSum", {0, 0, 50, 0}).Text(sum);
  f.Add(BandKind::DataFooter, "Footer1", 0).AddMemo("AllSum", {0, 0, 50, 0}).Text(sum);
  f.Add(BandKind::PageFooter, "PF", 10).AddMemo("PageSum", {0, 0, 50, 10}).Text(sum);
  auto out = f.rep.PrepareReport();
  // Group a is 1 + 2 = 3 and group b is 4 + 8 + 16 = 28. Group b runs over the page break, so its
  // sum must not restart there.
  EXPECT_EQ(Texts(out, "GroupSum"), (Strings{"3", "28"}));
  EXPECT_EQ(Texts(out, "AllSum"), (Strings{"31"}));
  // Page one holds 1, 2 and 4, page two 8 and 16. The page sum cuts across the groups: it includes
  // the first row of b on page one and starts again from zero on page two.
  EXPECT_EQ(Texts(out, "PageSum"), (Strings{"7", "24"}));
}

TEST(SumTest, SumOfAnExpressionAndSumsInArithmetic) {
  data::MemTable t("T", Strings{"DR", "CR", "K"},
                   {{data::Value(10.5), data::Value(0.25), data::Value(1)},
                    {data::Value(), data::Value(3), data::Value(2)},
                    {data::Value(4), data::Value(1), data::Value(1)}});
  Fixture f;
  f.rep.AddDataset("T", t);
  f.Add(BandKind::MasterData, "Band", 5).Dataset("T");
  auto& ft = f.Add(BandKind::DataFooter, "Footer1", 5);
  // The NULL in DR adds nothing and does not make the sum NULL: DR is 10.5 + 4 = 14.5, CR is 0.25
  // + 3 + 1 = 4.25, and 14.5 - 4.25 + 1 gives 11.25.
  ft.AddMemo("Net", {0, 0, 50, 5}).Text("[SUM(<T.\"DR\">,Band)-SUM(<T.\"CR\">,Band)+1]").Format("%2.2n");
  // The argument is evaluated once for each row and then added up: 10.5, then 0 for the row with K
  // = 2, then 4. Without a format the result prints as "14.5", with no padding.
  ft.AddMemo("OnlyK1", {50, 0, 50, 5}).Text("[SUM(IIF(<T.\"K\">=1,<T.\"DR\">,0),Band)]");
  auto out = f.rep.PrepareReport();
  EXPECT_EQ(Texts(out, "Net"), (Strings{"11.25"}));
  EXPECT_EQ(Texts(out, "OnlyK1"), (Strings{"14.5"}));
}

TEST(PageTest, ColumnFooterFollowsTheRowsOfEveryPage) {
  // 50 mm: header 10, column footer 5, page footer 5 leave 30 mm: three rows a page.
  auto t = GroupTable({{"a", 1}, {"a", 2}, {"a", 3}, {"a", 4}, {"a", 5}});
  Fixture f(50);
  f.rep.AddDataset("T", *t);
  f.Add(BandKind::PageHeader, "PH", 10);
  f.Add(BandKind::MasterData, "MD", 10).Dataset("T").AddMemo("Row", {0, 0, 50, 10}).Text("[T.\"V\"]");
  // The line sits at the top edge of its band, so its y is the position of the column footer
  // itself.
  f.Add(BandKind::ColumnFooter, "CF", 5).AddLine("CFLine", {0, 0, 100, 0});
  // This memo has no text and is still prepared, which lets the test read where the page footer
  // was placed.
  f.Add(BandKind::PageFooter, "PF", 5).AddMemo("PFM", {0, 0, 50, 5});
  auto out = f.rep.PrepareReport();
  ASSERT_EQ(out.pages.size(), 2u);
  auto cf0 = Objects(out, "CFLine", 0);
  auto cf1 = Objects(out, "CFLine", 1);
  ASSERT_EQ(cf0.size(), 1u);
  ASSERT_EQ(cf1.size(), 1u);
  EXPECT_DOUBLE_EQ(cf0[0]->y(), 40);  // after three rows
  EXPECT_DOUBLE_EQ(cf1[0]->y(), 30);  // after two rows
  EXPECT_DOUBLE_EQ(Objects(out, "PFM", 1)[0]->y(), 45);  // the page footer stays at the bottom
  // The two rows appear as a single MD entry, and PH is missing from the expected order, as it
  // holds no objects.
  EXPECT_EQ(BandOrder(out, 1), (Strings{"MD", "CF", "PF"}));
}

// The margins are given as left, right, top, bottom: 127 - 7 - 8 leaves 112 mm, and 25 + 72 + 15
// uses all of it. The fit test must accept an exact fit, or the sixth row would move to a new
// page.
TEST(PageTest, VoucherBandsFillTheirPageExactly) {
  // Paper 255 x 127, margins 29/10/7/8: 112 mm for 25 + 6 x 12 + 15.
  for (int rows : {6, 7}) {
    SCOPED_TRACE(rows);
    std::vector<Row> r;
    for (int i = 0; i < rows; ++i) r.push_back({data::Value("V1"), data::Value(i)});
    data::MemTable t("Voucher", Strings{"ANO", "DR"}, r);
    report::Report rep;
    rep.AddDataset("Voucher", t);
    auto& page = rep.AddPage().Paper(255, 127).Margins(29, 10, 7, 8);
    page.AddBand(BandKind::PageHeader, "PageHeader1", 25);
    page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0).Condition("Voucher.\"ANO\"").StartNewPage().ResetPageNumbers();
    page.AddBand(BandKind::MasterData, "MasterData1", 12).Dataset("Voucher").AddMemo("Memo25", {0, 0, 12, 12}).Text("[Line]");
    page.AddBand(BandKind::GroupFooter, "GroupFooter1", 0);
    page.AddBand(BandKind::PageFooter, "PageFooter1", 15).AddMemo("Memo1", {0, 0, 12, 8}).Text("合计");
    auto out = rep.PrepareReport();
    // Six rows fill the page to the last millimetre, and a seventh has to open a second one. The
    // zero-height group bands must not tip the balance in either case.
    EXPECT_EQ(out.pages.size(), rows == 6 ? 1u : 2u);
    EXPECT_EQ(PageTexts(out, 0, "Memo25").size(), 6u);
    // 7 + 25 + 72 = 104, which is also 127 - 8 - 15. The footer is therefore at the page bottom
    // and touches the sixth row at the same time.
    EXPECT_DOUBLE_EQ(Objects(out, "Memo1", 0)[0]->y(), 7 + 25 + 72);
    EXPECT_DOUBLE_EQ(Objects(out, "Memo25", 0)[0]->x(), 29);
  }
}

TEST(PageTest, TotalPagesInOnePassAndInTwoPassesWithFreshScriptState) {
  for (bool two_pass : {false, true}) {
    SCOPED_TRACE(two_pass ? "two passes" : "one pass");
    auto t = GroupTable({{"a", 1}, {"a", 2}, {"a", 3}, {"a", 4}});
    Fixture f(30);  // header 10 + rows 10 + footer 10: one row a page
    // Count must go back to 0 before the second pass. If it carried over from the first, the four
    // rows would print 5 to 8.
    f.rep.TwoPass(two_pass).AddDataset("T", *t).Variable("Count", 0);
    // Runs before the row's memo is expanded, so the first row already shows 1.
    f.rep.Handler("CountRow", [](Script& s) { s.Var("Count") = s.Var("Count").AsInteger() + 1; });
    f.rep.Handler("Seen", [&f](Script& s) {
      // The first of two passes also calls this handler, so FinalPass keeps its calls out of the
      // trace, which would otherwise hold eight entries.
      if (s.FinalPass()) f.trace.push_back(std::to_string(s.TotalPages()));
    });
    f.Add(BandKind::PageHeader, "PH", 10).OnBeforePrint("Seen");
    f.Add(BandKind::MasterData, "MD", 10).Dataset("T").OnBeforePrint("CountRow")
        .AddMemo("Row", {0, 0, 50, 10}).Text("[Count]");
    f.Add(BandKind::PageFooter, "PF", 10).AddMemo("PageNoM", {0, 0, 50, 10})
        .Text(two_pass ? "第[Page#]页  共[TotalPages]页" : "[Page#]/[TotalPages#]");
    auto out = f.rep.PrepareReport();
    ASSERT_EQ(out.pages.size(), 4u);
    EXPECT_EQ(Texts(out, "Row"), (Strings{"1", "2", "3", "4"}));
    if (two_pass) {
      EXPECT_EQ(Texts(out, "PageNoM"), (Strings{"第1页  共4页", "第2页  共4页", "第3页  共4页", "第4页  共4页"}));
      EXPECT_EQ(f.trace, (Strings{"4", "4", "4", "4"}));  // the script sees the count in the second pass
    } else {
      EXPECT_EQ(Texts(out, "PageNoM"), (Strings{"1/4", "2/4", "3/4", "4/4"}));
    }
  }
}

// The page header prints before any row, so its field shows wherever the dataset stands when a
// pass begins. The first pass leaves it at the end of the data. Without a return to the first row,
// the head of page one would not read "a" in the second pass.
TEST(PageTest, SecondPassStartsFromTheRowsTheFirstSaw) {
  auto t = GroupTable({{"a", 1}, {"b", 2}});
  Fixture f(20);  // one row a page
  f.rep.TwoPass().AddDataset("T", *t);
  f.Add(BandKind::PageHeader, "PH", 10).AddMemo("Head", {0, 0, 50, 10}).Text("[T.\"G\"]");
  f.Add(BandKind::MasterData, "MD", 10).Dataset("T");
  auto out = f.rep.PrepareReport();
  EXPECT_EQ(Texts(out, "Head"), (Strings{"a", "b"}));
}

TEST(PageTest, PageNumbersRestartWhereAGroupResetsThem) {
  auto t = GroupTable({{"a", 1}, {"a", 2}, {"a", 3}, {"b", 4}});
  Fixture f(30);
  f.rep.AddDataset("T", *t);
  // A reset starts a new numbering segment, and [TotalPages#] counts the pages of that segment and
  // not of the report. Group a therefore prints "/2" and group b "/1", though three pages exist.
  f.Add(BandKind::GroupHeader, "GH", 0).Condition("T.\"G\"").StartNewPage().ResetPageNumbers();
  f.Add(BandKind::MasterData, "MD", 10).Dataset("T");
  f.Add(BandKind::PageFooter, "PF", 10).AddMemo("PageNoM", {0, 0, 50, 10}).Text("[Page#]/[TotalPages#]");
  auto out = f.rep.PrepareReport();
  // 20 mm of body: two rows a page.
  EXPECT_EQ(Texts(out, "PageNoM"), (Strings{"1/2", "2/2", "1/1"}));
}

// An observer sees every page as it is completed, the page count pending until it is
// known, and the same pages as a preparation without one; throwing from it stops there.
TEST(PageTest, ObserverSeesEveryPageAsItIsCompleted) {
  // A copy of what the report looked like at one call. Texts are stored as strings because the
  // page count in them may still change after the call.
  struct Seen {
    // The number of pages completed so far, counted from one, so the page just finished has index
    // ready - 1.
    int ready;
    bool final_pass;
    std::string last_page_no;  // the page count memo of the page just completed
    std::string first_page_no;
  };
  struct Recorder : report::PreparationObserver {
    std::vector<Seen> seen;
    // Zero means the recorder never throws, as the first call already comes with ready = 1.
    int stop_at = 0;
    void PagesReady(const report::PreparedReport& so_far, int ready, bool final_pass) override {
      // at(0) turns a page without the memo into an exception, where operator[] on an empty vector
      // would be undefined behaviour.
      seen.push_back({ready, final_pass, PageTexts(so_far, ready - 1, "PageNoM").at(0),
                      PageTexts(so_far, 0, "PageNoM").at(0)});
      // Thrown after the entry has been stored, so the last element of seen is the page at which
      // the preparation was stopped.
      if (ready == stop_at) throw rt::EAbort();
    }
  };
  struct Case {
    bool two_pass;
    bool reset_numbers;
    std::vector<Seen> expected;  // the final pass's calls
  };
  const std::vector<Case> cases = {
      {false, false, {{1, true, "1/…", "1/…"}, {2, true, "2/…", "1/…"}, {3, true, "3/…", "1/…"}}},
      // The second pass knows the count the first found.
      {true, false, {{1, true, "1/3", "1/3"}, {2, true, "2/3", "1/3"}, {3, true, "3/3", "1/3"}}},
      // Per numbering segment ("a": two pages, "b": one).
      {true, true, {{1, true, "1/2", "1/2"}, {2, true, "2/2", "1/2"}, {3, true, "1/1", "1/2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.two_pass ? "two passes" : "one pass") + (c.reset_numbers ? ", reset" : ""));
    // Both layouts come to three pages at two rows each: five rows running on give 2 + 2 + 1, and
    // a new page for group b gives 2 + 1 and then 2.
    auto t = GroupTable({{"a", 1}, {"a", 2}, {"a", 3}, {"b", 4}, {"b", 5}});
    Fixture f(30);  // 20 mm of body: two rows a page
    f.rep.TwoPass(c.two_pass).AddDataset("T", *t);
    // One flag controls both settings: the group restarts the numbers exactly when it also starts
    // a page, so a page does not hold rows of two segments.
    f.Add(BandKind::GroupHeader, "GH", 0).Condition("T.\"G\"").ResetPageNumbers(c.reset_numbers)
        .StartNewPage(c.reset_numbers);
    f.Add(BandKind::MasterData, "MD", 10).Dataset("T").AddMemo("Row", {0, 0, 50, 10}).Text("[T.\"V\"]");
    f.Add(BandKind::PageFooter, "PF", 10).AddMemo("PageNoM", {0, 0, 50, 10}).Text("[Page#]/[TotalPages#]");
    // Prepared first without an observer, as the reference for the comparison below. The same
    // report is then prepared again, so this also relies on each preparation starting afresh.
    const report::PreparedReport plain = f.rep.PrepareReport();
    Recorder rec;
    const report::PreparedReport watched = f.rep.PrepareReport(rec);
    std::vector<Seen> final_calls;
    for (const Seen& s : rec.seen) {
      // In the first of two passes no total is known yet, so the part after the slash must still
      // be the pending mark, on every page and with or without a number reset.
      if (s.final_pass) final_calls.push_back(s);
      else EXPECT_EQ(s.last_page_no.substr(s.last_page_no.find('/')), "/…");
    }
    // Both passes report each of their pages: three calls with one pass, six with two.
    EXPECT_EQ(rec.seen.size(), final_calls.size() * (c.two_pass ? 2 : 1));
    ASSERT_EQ(final_calls.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(final_calls[i].ready, c.expected[i].ready);
      EXPECT_EQ(final_calls[i].last_page_no, c.expected[i].last_page_no);
      EXPECT_EQ(final_calls[i].first_page_no, c.expected[i].first_page_no);
    }
    // Watching must not alter the result. The pending marks seen during the run have to be
    // replaced in the finished report just as they are without an observer.
    EXPECT_EQ(Texts(watched, "PageNoM"), Texts(plain, "PageNoM"));
    EXPECT_EQ(Texts(watched, "Row"), Texts(plain, "Row"));
    EXPECT_EQ(Texts(watched, "PageNoM").back(), c.reset_numbers ? "1/1" : "3/3");

    Recorder stopper;
    // With two passes, page 2 is first completed in the first pass, so the stop takes effect there
    // and the final pass does not begin.
    stopper.stop_at = 2;
    // The exception has to reach the caller as EAbort, not wrapped in a report error, so that a
    // deliberate stop can be told from a failure.
    EXPECT_THROW(f.rep.PrepareReport(stopper), rt::EAbort);
    // Must be an ASSERT: the next check calls back(), which is undefined on an empty vector.
    ASSERT_FALSE(stopper.seen.empty());
    EXPECT_EQ(stopper.seen.back().ready, 2);  // nothing was prepared after the stop
  }
}

// The group footer's handler pads a voucher with empty rows by printing a hidden child band as
// often as needed. The page has 112 mm and 25 + 6 x 12 + 15 uses all of it, so a page holds six
// rows, whether filled or blank.
TEST(ChildBandTest, ShownNTimesGivesNRows) {
  // Vouchers of 2, 6 and 7 lines; the footer fills each voucher's last page to six rows.
  std::vector<Row> r;
  for (int i = 0; i < 2; ++i) r.push_back({data::Value("V1"), data::Value(i)});
  for (int i = 0; i < 6; ++i) r.push_back({data::Value("V2"), data::Value(i)});
  for (int i = 0; i < 7; ++i) r.push_back({data::Value("V3"), data::Value(i)});
  data::MemTable t("Voucher", Strings{"ANO", "DR"}, r);
  report::Report rep;
  rep.AddDataset("Voucher", t);
  rep.Variable("PageMaxRow", 6);
  rep.Handler("GroupFooter1OnBeforePrint", [](Script& s) {
    // When the group footer runs, Line still holds the number of the voucher's last row, which
    // equals its row count: 2, 6 or 7 here.
    long long n = s.Line();
    // Reduces the count to the rows on the last page: 7 becomes 1, and 6 becomes 0. A count below
    // six stays as it is.
    if (n >= s.Var("PageMaxRow").AsInteger()) n = n % 6;
    // Zero means the last page is already full. Without this return the loop below would print six
    // blank rows and open another page.
    if (n == 0) return;
    // Child1 is hidden in the design and is made visible just for these calls. For n = 2 the loop
    // prints four blanks, for n = 1 five.
    s.Band("Child1").SetVisible(true);
    for (long long i = 0; i < 6 - n; ++i) s.ShowBand("Child1");
    // Hidden again because Child1 is also linked as the child of this footer. Left visible, it
    // would follow the footer by itself and add one blank row too many.
    s.Band("Child1").SetVisible(false);
  });
  auto& page = rep.AddPage().Paper(255, 127).Margins(29, 10, 7, 8);
  page.AddBand(BandKind::PageHeader, "PageHeader1", 25);
  page.AddBand(BandKind::GroupHeader, "GroupHeader1", 0).Condition("Voucher.\"ANO\"").StartNewPage().ResetPageNumbers();
  page.AddBand(BandKind::MasterData, "MasterData1", 12).Dataset("Voucher").AddMemo("Memo25", {0, 0, 12, 12}).Text("[Line]");
  page.AddBand(BandKind::GroupFooter, "GroupFooter1", 0).OnBeforePrint("GroupFooter1OnBeforePrint").Child("Child1");
  page.AddBand(BandKind::Child, "Child1", 12).Visible(false).AddMemo("Blank", {0, 0, 12, 12});
  page.AddBand(BandKind::PageFooter, "PageFooter1", 15);
  auto out = rep.PrepareReport();
  // One page each for the vouchers of 2 and 6 rows, two for the one with 7. The blanks on the last
  // page must fit exactly and not spill onto a fifth.
  ASSERT_EQ(out.pages.size(), 4u);
  const size_t blanks[] = {4, 0, 0, 5};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(Objects(out, "Blank", p).size(), blanks[p]) << "page " << p;
    EXPECT_EQ(Objects(out, "Memo25", p).size() + Objects(out, "Blank", p).size(), 6u) << "page " << p;
  }
  // [Line] restarts with each voucher and runs on across its pages.
  EXPECT_EQ(Texts(out, "Memo25"),
            (Strings{"1", "2", "1", "2", "3", "4", "5", "6", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(PageTexts(out, 3, "Memo25"), (Strings{"7"}));
}

// A report without rows still produces a page with its header and footer, while the group and data
// bands do not print. Compare the closed dataset further down, which is an error.
TEST(EventTest, EmptyDatasetGivesOnePageWhoseHeaderAndFooterHandlersRun) {
  data::MemTable t("T", Strings{"G", "V"});
  Fixture f;
  f.rep.AddDataset("T", t).Variable("TDR", 0.0);
  f.Trace("PH");
  f.Trace("MDB");
  f.rep.Handler("PF", [&f](Script& s) {
    f.trace.push_back("PF");
    // The text is set just before the band prints, so the memo, empty in the design, comes out
    // with it. TDR has kept its start value of 0 because no row has run.
    s.Memo("TotalMemo").SetText(s.Var("TDR").AsFloat() == 0 ? "零元整" : "");
  });
  f.Add(BandKind::PageHeader, "PageHeader1", 10).OnBeforePrint("PH").AddMemo("VNoM", {0, 0, 50, 5}).Text("凭证编号：[T.\"G\"]");
  f.Add(BandKind::GroupHeader, "GH", 0).Condition("T.\"G\"").StartNewPage();
  f.Add(BandKind::MasterData, "MD", 10).Dataset("T").OnBeforePrint("MDB").AddMemo("Row", {0, 0, 50, 10}).Text("[T.\"V\"]");
  f.Add(BandKind::GroupFooter, "GF", 0);
  auto& pf = f.Add(BandKind::PageFooter, "PageFooter1", 10).OnBeforePrint("PF");
  pf.AddMemo("TotalMemo", {0, 0, 50, 5});
  pf.AddMemo("Memo20", {50, 0, 50, 5}).Text("[TDR]").Format("%2.2n");
  auto out = f.rep.PrepareReport();
  ASSERT_EQ(out.pages.size(), 1u);
  // MDB is registered and missing here, which shows that the data band's handler did not run even
  // once.
  EXPECT_EQ(f.trace, (Strings{"PH", "PF"}));
  // A field of a dataset without rows expands to nothing, and the fixed text around it stays.
  EXPECT_EQ(Texts(out, "VNoM"), (Strings{"凭证编号："}));
  EXPECT_TRUE(Texts(out, "Row").empty());
  EXPECT_EQ(Texts(out, "TotalMemo"), (Strings{"零元整"}));
  // A zero is printed with its decimals as long as the memo does not ask for zeros to be hidden.
  EXPECT_EQ(Texts(out, "Memo20"), (Strings{"0.00"}));
}

TEST(EventTest, PageFooterPrintsBeforeTheNextGroupsHeaderHandler) {
  auto t = GroupTable({{"a", 1}, {"a", 2}, {"b", 3}});
  Fixture f;
  f.rep.AddDataset("T", *t);
  f.Trace("PH", "[T.\"G\"]");
  f.Trace("GH", "[T.\"G\"]");
  f.Trace("MD", "[T.\"V\"]");
  f.Trace("GF", "[T.\"V\"]");
  // Traces the group field and not the value, to show which group's row is current when the page
  // footer runs.
  f.Trace("PF", "[T.\"G\"]");
  f.Add(BandKind::PageHeader, "PageHeader1", 10).OnBeforePrint("PH");
  f.Add(BandKind::GroupHeader, "GroupHeader1", 0).Condition("T.\"G\"").StartNewPage().OnBeforePrint("GH");
  f.Add(BandKind::MasterData, "MasterData1", 10).Dataset("T").OnBeforePrint("MD");
  f.Add(BandKind::GroupFooter, "GroupFooter1", 0).OnBeforePrint("GF");
  f.Add(BandKind::PageFooter, "PageFooter1", 10).OnBeforePrint("PF");
  f.rep.PrepareReport();
  // The new page's header sees the new group's first row and prints before its group header.
  EXPECT_EQ(f.trace, (Strings{"PH:a", "GH:a", "MD:1", "MD:2", "GF:2", "PF:b", "PH:b", "GH:b", "MD:3", "GF:3", "PF:b"}));
}

// The handler runs before the band's memos are expanded, so both a variable and a memo text set in
// it take effect on the same row.
TEST(EventTest, BeforePrintHandlerSetsTheTextThatIsExpanded) {
  auto t = GroupTable({{"a", 1}, {"b", 2}});
  Fixture f;
  f.rep.AddDataset("T", *t).Variable("DRorCR", "");
  f.rep.Handler("Before", [](Script& s) {
    s.Var("DRorCR") = s.Field("T", "V").AsFloat() > 1 ? "贷" : "借";
    // The text set here is itself a template and is expanded afterwards: row b prints "b!" and not
    // the bracketed field. Row a leaves the design text alone and prints 1.
    if (s.Field("T", "G").AsString() == "b") s.Memo("Cell").SetText("[T.\"G\"]!");
  });
  auto& md = f.Add(BandKind::MasterData, "MD", 5).Dataset("T").OnBeforePrint("Before");
  md.AddMemo("Cell", {0, 0, 20, 5}).Text("[T.\"V\"]");
  md.AddMemo("Dir", {20, 0, 20, 5}).Text("[DRorCR]");
  auto out = f.rep.PrepareReport();
  EXPECT_EQ(Texts(out, "Cell"), (Strings{"1", "b!"}));
  EXPECT_EQ(Texts(out, "Dir"), (Strings{"借", "贷"}));
}

// Prepared objects share their style with earlier prints of the same memo: a handler that
// changes the memo between prints changes the later prints only.
TEST(EventTest, HandlersChangingAMemoBetweenPrintsChangeOnlyTheLaterPrints) {
  auto t = GroupTable({{"a", 1}, {"b", 2}, {"c", 3}});
  Fixture f;
  f.rep.AddDataset("T", *t);
  f.rep.Handler("Before", [](Script& s) {
    // A reference to the memo that later rows will use too. Each of the four properties is
    // therefore assigned on every row, so that no row inherits a setting from the one before.
    report::Memo& m = s.Memo("Cell");
    const std::string g = s.Field("T", "G").AsString();
    m.Bold(g == "b");
    m.frame.bottom = g != "a";
    m.halign = g == "c" ? HAlign::Right : HAlign::Left;
    m.fill_color = g == "b" ? 0xFFFF00u : 0xFFFFFFFFu;
  });
  auto& md = f.Add(BandKind::MasterData, "MD", 5).Dataset("T").OnBeforePrint("Before");
  md.AddMemo("Cell", {0, 0, 20, 5}).Text("[T.\"V\"]");
  md.AddLine("Rule", {0, 5, 20, 0});
  auto out = f.rep.PrepareReport();
  auto cells = Objects(out, "Cell");
  ASSERT_EQ(cells.size(), 3u);
  // The three rows differ pairwise in at least one property, so a print that wrongly followed a
  // later change would show up in one of these columns.
  struct Want { bool bold, bottom; HAlign align; unsigned fill; } want[] = {
      {false, false, HAlign::Left, 0xFFFFFFFFu}, {true, true, HAlign::Left, 0xFFFF00u},
      {false, true, HAlign::Right, 0xFFFFFFFFu}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cells[i]->font().bold, want[i].bold) << i;
    EXPECT_EQ(cells[i]->frame().bottom, want[i].bottom) << i;
    EXPECT_EQ(cells[i]->halign(), want[i].align) << i;
    EXPECT_EQ(cells[i]->fill_color(), want[i].fill) << i;
    EXPECT_EQ(cells[i]->kind(), report::PreparedObject::Kind::Memo);
  }
  // Equal styles are stored once, also across preparations.
  auto again = f.rep.PrepareReport();
  // Compares addresses, not contents: the same row of a second preparation must refer to the very
  // same style object. Both reports are still alive here, so the addresses can be compared.
  EXPECT_EQ(&Objects(again, "Cell")[0]->style(), &cells[0]->style());
  // Sharing must not go too far: rows a and b look different and need separate style objects.
  EXPECT_NE(&cells[0]->style(), &cells[1]->style());
  for (const auto* l : Objects(out, "Rule")) {
    EXPECT_EQ(l->kind(), report::PreparedObject::Kind::Line);
    // A line object carries the name of its band just as a memo does.
    EXPECT_EQ(l->band_name(), "MD");
  }
}

TEST(EventTest, ScriptStateStartsFreshAtEveryPreparation) {
  auto t = GroupTable({{"a", 1}, {"b", 2}});
  Fixture f;
  f.rep.AddDataset("T", *t).Variable("Total", 0.0).OnStartReport("Start");
  // Set before any row has run, but expanded when the page footer prints. By then Total is 1 + 2,
  // so the result is "T=3".
  f.rep.Handler("Start", [](Script& s) { s.Memo("Title").SetText("T=[Total]"); });
  f.rep.Handler("Add", [](Script& s) { s.Var("Total") = s.Var("Total").AsFloat() + s.Field("T", "V").AsFloat(); });
  // Adds after the row has printed, so a row's own memos would still see the total without it.
  f.Add(BandKind::MasterData, "MD", 5).Dataset("T").OnAfterPrint("Add");
  f.Add(BandKind::PageFooter, "PF", 5).AddMemo("Title", {0, 0, 20, 5}).Text("design");
  auto first = f.rep.PrepareReport();
  auto second = f.rep.PrepareReport();
  EXPECT_EQ(Texts(first, "Title"), (Strings{"T=3"}));
  // If variables lived on between preparations, the second run would give 6.
  EXPECT_EQ(Texts(second, "Title"), (Strings{"T=3"}));
  EXPECT_EQ(f.rep.FindMemo("Title")->text, "design");  // the template itself is unchanged
}

// The first master prints nothing visible and just runs through the accounts. The second prints
// the books grouped by account, and its group handler looks up each account's name in the first
// dataset.
TEST(MasterTest, TwoMastersInSequenceWithAHandlerWalkingTheFirst) {
  data::MemTable bal("AcctBalance", Strings{"CODE", "CODENAME"},
                     {{data::Value("1001"), data::Value("现金")}, {data::Value("1002"), data::Value("银行存款")}});
  data::MemTable books("AcctBooks", Strings{"CODE", "PDR"},
                       {{data::Value("1001"), data::Value(5)},
                        {data::Value("1002"), data::Value(7)},
                        {data::Value("1002"), data::Value(8)}});
  Fixture f;
  f.rep.AddDataset("AcctBalance", bal).AddDataset("AcctBooks", books).Variable("AcctName", "");
  f.rep.Handler("GroupHeader1OnBeforePrint", [](Script& s) {
    auto& ab = s.Dataset("AcctBalance");
    // The first master band has already run through this dataset, and an earlier search leaves it
    // on its match, so each search has to begin at the first row.
    ab.First();
    while (!ab.Eof()) {
      if (ab.Get("CODE").AsString() == s.Field("AcctBooks", "CODE").AsString()) {
        s.Var("AcctName") = "（" + ab.Get("CODE").AsString() + "）" + ab.Get("CODENAME").AsString();
        // Leaves the cursor on the matching account. If no code matches, the loop ends at Eof and
        // AcctName keeps its previous value.
        break;
      }
      ab.Next();
    }
  });
  f.Add(BandKind::PageHeader, "PageHeader1", 10);
  f.Add(BandKind::MasterData, "MasterData1", 0).Dataset("AcctBalance");
  f.Add(BandKind::GroupHeader, "GroupHeader1", 10).Condition("AcctBooks.\"CODE\"").StartNewPage()
      .OnBeforePrint("GroupHeader1OnBeforePrint").AddMemo("AcctNameM", {0, 0, 80, 5}).Text("科目名称：[AcctName]");
  f.Add(BandKind::MasterData, "MasterData2", 8).Dataset("AcctBooks").AddMemo("PDR", {0, 0, 20, 8}).Text("[AcctBooks.\"PDR\"]");
  f.Add(BandKind::GroupFooter, "GroupFooter1", 7);
  auto out = f.rep.PrepareReport();
  ASSERT_EQ(out.pages.size(), 2u);
  // The header memo is expanded after its handler, so it shows the name just found and not that of
  // the previous account.
  EXPECT_EQ(Texts(out, "AcctNameM"), (Strings{"科目名称：（1001）现金", "科目名称：（1002）银行存款"}));
  EXPECT_EQ(PageTexts(out, 1, "PDR"), (Strings{"7", "8"}));
  // Rows are counted from one: the last search, for 1002, ended on the second account. The engine
  // does not put the cursor back after a handler.
  EXPECT_EQ(bal.RecNo(), 2);  // the handler's walk stays where it stopped
}

// Imitates a master and detail pair in which each move of the master re-runs the detail's query.
// The engine must not rewind or reposition the master needlessly, as each extra move would cost
// another query.
TEST(MasterTest, DetailQueryRunsOncePerMoveOfItsMaster) {
  data::MemTable header("ProjBooksH", Strings{"PROJ"},
                        {{data::Value("p1")}, {data::Value("p2")}, {data::Value("p3")}});
  data::MemTable lines("ProjBooksL", Strings{"PROJ", "AMT"});
  // p2 has no lines on purpose, to cover a master row whose detail is empty.
  const std::vector<Row> all = {{data::Value("p1"), data::Value(1)},
                                {data::Value("p1"), data::Value(2)},
                                {data::Value("p3"), data::Value(3)}};
  int runs = 0;
  // The detail link: the line query re-runs with the master's current PROJ on every move.
  auto requery = [&] {
    ++runs;
    std::vector<Row> sel;
    for (const auto& r : all)
      if (r[0].AsString() == header.FieldByName("PROJ").AsString()) sel.push_back(r);
    // Replaces the rows of the very table the report reads, so the engine finds the new detail
    // right after the master has moved.
    lines.SetRows(sel);
  };
  // Loads the lines of p1 before the report starts. The master already stands on p1, so no move
  // will do it.
  requery();
  // Count the moves to another row, whether or not the data layer also notifies a First
  // that stays on the current row.
  int last_row = header.CurrentRow();
  header.AddMoveListener([&](data::DataSet&) {
    // A notification that leaves the row unchanged is ignored, so the count measures real moves
    // only.
    if (header.CurrentRow() == last_row) return;
    last_row = header.CurrentRow();
    requery();
  });
  // Drops the setup call from the count, so that from here on runs counts only what the engine
  // causes.
  runs = 0;

  Fixture f;
  f.rep.AddDataset("ProjBooksH", header).AddDataset("ProjBooksL", lines);
  // Groups on the master's own key and stands before the master band, giving each project its own
  // page. The inner group below belongs to the detail band.
  f.Add(BandKind::GroupHeader, "GroupHeader1", 5).Condition("ProjBooksH.\"PROJ\"").StartNewPage();
  f.Add(BandKind::MasterData, "MasterData1", 0).Dataset("ProjBooksH");
  f.Add(BandKind::GroupHeader, "GroupHeader2", 0).Condition("ProjBooksL.\"PROJ\"");
  f.Add(BandKind::DetailData, "DetailData1", 5).Dataset("ProjBooksL")
      .AddMemo("Amt", {0, 0, 20, 5}).Text("[ProjBooksL.\"PROJ\"]:[ProjBooksL.\"AMT\"]");
  f.Add(BandKind::GroupFooter, "GroupFooter2", 5).AddMemo("Sum", {0, 0, 20, 5}).Text("[SUM(<ProjBooksL.\"AMT\">,DetailData1)]");
  f.Add(BandKind::GroupFooter, "GroupFooter1", 0);
  auto out = f.rep.PrepareReport();
  EXPECT_EQ(runs, 2);  // the engine moved the master from p1 to p2 and to p3, nothing more
  // p2 gets its page although it has no lines, since the page comes from the outer group.
  ASSERT_EQ(out.pages.size(), 3u);
  EXPECT_EQ(PageTexts(out, 0, "Amt"), (Strings{"p1:1", "p1:2"}));
  EXPECT_TRUE(PageTexts(out, 1, "Amt").empty());
  EXPECT_EQ(PageTexts(out, 2, "Amt"), (Strings{"p3:3"}));
  // Two sums for three projects: 1 + 2 = 3 for p1 and 3 for p3. With no detail rows the inner
  // group does not open for p2, so no footer with a zero is printed.
  EXPECT_EQ(Texts(out, "Sum"), (Strings{"3", "3"}));
}

// A prepared object carries a numeric value next to its text, so an export can write real numbers.
// Whether there is one depends on the format and on what was actually printed.
TEST(MemoTest, AmountsKeepTheirNumberAndNamesForExport) {
  data::MemTable t("T", Strings{"BAL", "CODE"},
                   {{data::Value(1234.567), data::Value("1001")}, {data::Value(0.0), data::Value("1002")}});
  Fixture f;
  f.rep.AddDataset("T", t);
  auto& md = f.Add(BandKind::MasterData, "CodeBalsBand", 8).Dataset("T");
  md.AddMemo("Bal", {10, 1, 29, 6}).Text("[T.\"BAL\"]").Format("%2.2n").HideZeros().HAlign(report::HAlign::Right)
      .Frame(report::kAllSides).Frame(report::kRightSide, 2);
  md.AddMemo("Code", {0, 0, 10, 8}).DataField("T", "CODE");
  // The same field as Code, but with a number format. The format makes the text "1001" an amount
  // that prints as "1,001.00" and has the number 1001.
  md.AddMemo("CodeAsAmount", {40, 0, 10, 8}).DataField("T", "CODE").Format("%2.2n");
  auto out = f.rep.PrepareReport();
  auto bal = Objects(out, "Bal");
  ASSERT_EQ(bal.size(), 2u);
  EXPECT_EQ(bal[0]->text(), "1,234.57");
  ASSERT_TRUE(bal[0]->number().has_value());
  // The number is the rounded value that is printed, 1234.57, and not the 1234.567 in the table,
  // so that exported and printed figures agree.
  EXPECT_DOUBLE_EQ(*bal[0]->number(), 1234.57);
  EXPECT_EQ(bal[0]->display_format(), "%2.2n");
  EXPECT_EQ(bal[0]->band_name(), "CodeBalsBand");
  EXPECT_TRUE(bal[0]->frame().left && bal[0]->frame().right);
  EXPECT_EQ(bal[0]->frame().right_width, 2);
  EXPECT_EQ(bal[1]->text(), "");  // hidden zero
  // A hidden zero must not carry a 0 either, or an export would show what the page hides.
  EXPECT_FALSE(bal[1]->number().has_value());
  // The second row starts at 8, the height of the first, and the memo lies 1 mm below the top of
  // its band.
  EXPECT_DOUBLE_EQ(bal[1]->y(), 8 + 1);
  EXPECT_EQ(Texts(out, "Code"), (Strings{"1001", "1002"}));
  EXPECT_FALSE(Objects(out, "Code")[0]->number().has_value());  // a code stays text
  EXPECT_EQ(Objects(out, "CodeAsAmount")[0]->text(), "1,001.00");
  EXPECT_DOUBLE_EQ(Objects(out, "CodeAsAmount")[0]->number().value_or(0), 1001);
}

// Landscape turns 210 x 297 into a width of 297. Left and right margins of 25 and 10 leave 262 mm,
// and alignment works within that width.
TEST(MemoTest, AlignedOnTheBandAndAutoWidth) {
  report::Report rep;
  auto& page = rep.AddPage().Paper(210, 297).Orient(report::Orientation::Landscape).Margins(25, 10, 10, 10);
  auto& ph = page.AddBand(BandKind::PageHeader, "PageHeader1", 28);
  ph.AddMemo("TitleM", {0, 1, 93, 6}).Align(report::ObjectAlign::Center);
  ph.AddMemo("StatusM", {0, 0, 25, 5}).Align(report::ObjectAlign::Right);
  // The design width of 1 mm is far too small for the text, so any real width must come from
  // AutoWidth.
  ph.AddMemo("VNoM", {176, 7, 1, 5}).AutoWidth().Text("凭证编号：0001").Gap(0);
  auto out = rep.PrepareReport();
  ASSERT_EQ(out.pages.size(), 1u);
  EXPECT_DOUBLE_EQ(out.pages[0].width_mm, 297);
  EXPECT_TRUE(out.pages[0].landscape);
  // 25 + (262 - 93) / 2 = 109.5. The x of 0 in the design is replaced by the alignment.
  EXPECT_DOUBLE_EQ(Objects(out, "TitleM")[0]->x(), 25 + (262 - 93) / 2.0);
  EXPECT_DOUBLE_EQ(Objects(out, "StatusM")[0]->x(), 25 + 262 - 25);
  // Only a lower bound is checked, because the exact width depends on how the text is measured.
  EXPECT_GT(Objects(out, "VNoM")[0]->w(), 10);  // grew with its text
}

// Building the report accepts all of these. The error is due at PrepareReport, whether the name is
// wrong in the design or appears only when a handler runs.
TEST(ValidationTest, NamesThatDoNotExistAreErrors) {
  struct Case {
    const char* what;
    // Receives a report that already knows dataset T with one row, and a page without bands, so
    // that each case adds just what it needs to fail.
    std::function<void(report::Report&, report::Page&)> build;
  };
  const Case cases[] = {
      {"unknown field", [](report::Report&, report::Page& p) {
         p.AddBand(BandKind::MasterData, "MD", 5).Dataset("T").AddMemo("M", {0, 0, 5, 5}).Text("[T.\"NOPE\"]");
       }},
      {"unknown bound field", [](report::Report&, report::Page& p) {
         p.AddBand(BandKind::MasterData, "MD", 5).Dataset("T").AddMemo("M", {0, 0, 5, 5}).DataField("T", "NOPE");
       }},
      {"unknown dataset of a band", [](report::Report&, report::Page& p) {
         p.AddBand(BandKind::MasterData, "MD", 5).Dataset("Missing");
       }},
      {"handler not registered", [](report::Report&, report::Page& p) {
         // The handler is named but not registered. Names are resolved at preparation, which
         // leaves the order of Handler and OnBeforePrint free while building.
         p.AddBand(BandKind::MasterData, "MD", 5).Dataset("T").OnBeforePrint("MDOnBeforePrint");
       }},
      {"start handler not registered", [](report::Report& r, report::Page&) { r.OnStartReport("frxReport1OnStartReport"); }},
      {"group footer without header", [](report::Report&, report::Page& p) {
         p.AddBand(BandKind::MasterData, "MD", 5).Dataset("T");
         p.AddBand(BandKind::GroupFooter, "GF", 5);
       }},
      {"SUM over a band that is no data band", [](report::Report&, report::Page& p) {
         p.AddBand(BandKind::PageHeader, "PH", 5);
         p.AddBand(BandKind::MasterData, "MD", 5).Dataset("T");
         // PH exists, so this is not a missing name: a page header has no rows to add up.
         p.AddBand(BandKind::DataFooter, "F", 5).AddMemo("M", {0, 0, 5, 5}).Text("[SUM(<T.\"V\">,PH)]");
       }},
      {"memo name used twice", [](report::Report&, report::Page& p) {
         auto& b = p.AddBand(BandKind::PageHeader, "PH", 5);
         b.AddMemo("M", {0, 0, 5, 5});
         // Handlers find memos by name alone, so a second M would make s.Memo("M") ambiguous.
         b.AddMemo("M", {5, 0, 5, 5});
       }},
      {"unknown memo in a handler", [](report::Report& r, report::Page& p) {
         r.OnStartReport("Start").Handler("Start", [](Script& s) { s.Memo("NoSuchMemo").SetText("x"); });
         p.AddBand(BandKind::PageHeader, "PH", 5);
       }},
      {"unknown field read by a handler", [](report::Report& r, report::Page& p) {
         // The result is not used; looking up the field must fail by itself.
         r.OnStartReport("Start").Handler("Start", [](Script& s) { s.Field("T", "NOPE"); });
         p.AddBand(BandKind::PageHeader, "PH", 5);
       }},
      {"child bands in a loop", [](report::Report&, report::Page& p) {
         p.AddBand(BandKind::MasterData, "MD", 5).Dataset("T").Child("C1");
         p.AddBand(BandKind::Child, "C1", 5).Child("C2");
         // Closes the circle C1, C2, C1. Following the links without a check would not end.
         p.AddBand(BandKind::Child, "C2", 5).Child("C1");
       }},
      {"a band that shows itself", [](report::Report& r, report::Page& p) {
         // C1 prints as the child of MD, its handler shows C1, and that runs the handler again.
         // This must end in a ReportError and not in a stack overflow.
         r.Handler("Again", [](Script& s) { s.ShowBand("C1"); });
         p.AddBand(BandKind::MasterData, "MD", 5).Dataset("T").Child("C1");
         p.AddBand(BandKind::Child, "C1", 5).OnBeforePrint("Again");
       }},
      {"unknown field in a text a handler sets", [](report::Report& r, report::Page& p) {
         // M has no text in the design, so the wrong field first appears through the handler and a
         // check of the template alone cannot find it.
         r.OnStartReport("Start").Handler("Start", [](Script& s) { s.Memo("M").SetText("[T.\"NOPE\"]"); });
         p.AddBand(BandKind::PageHeader, "PH", 5).AddMemo("M", {0, 0, 5, 5});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = GroupTable({{"a", 1}});
    report::Report rep;
    rep.AddDataset("T", *t);
    auto& page = rep.AddPage();
    c.build(rep, page);
    // EXPECT and not ASSERT, so one case that does not throw leaves the remaining cases to run.
    EXPECT_THROW(rep.PrepareReport(), report::ReportError);
  }
}

}  // namespace

namespace {

TEST(DatasetTest, ReportDatasetIsLookedUpAtEveryPreparation) {
  data::MemTable posted("AcctBooks", Strings{"V"}, {{data::Value(1)}});
  data::MemTable unposted("AcctBooksU", Strings{"V"}, {{data::Value(2)}, {data::Value(3)}});
  // Bands and fields refer to the name of the view. The second table is called AcctBooksU and
  // still prints through texts that say AcctBooks.
  data::ReportDataset view("AcctBooks", &posted);
  report::Report rep;
  rep.AddDataset(view);
  rep.AddPage().AddBand(BandKind::MasterData, "MD", 5).Dataset("AcctBooks")
      .AddMemo("Row", {0, 0, 20, 5}).Text("[AcctBooks.\"V\"]");
  EXPECT_EQ(Texts(rep.PrepareReport(), "Row"), (Strings{"1"}));
  view.SetDataSet(&unposted);
  EXPECT_EQ(Texts(rep.PrepareReport(), "Row"), (Strings{"2", "3"}));
  view.SetDataSet(nullptr);
  // A view without a target is an error, as a missing dataset is, and does not count as an empty
  // one.
  EXPECT_THROW(rep.PrepareReport(), report::ReportError);
}

TEST(DatasetTest, DatesAndNumbersAsTheyPrint) {
  data::MemTable t("Voucher", std::vector<data::ColumnInfo>{{"ADATE", data::FieldType::Date}, {"X", data::FieldType::Float}},
                   {{data::Value("2024-01-31 00:00:00"), data::Value(0.1 + 0.2)}});
  report::Report rep;
  rep.AddDataset("Voucher", t);
  auto& b = rep.AddPage().AddBand(BandKind::MasterData, "MD", 5).Dataset("Voucher");
  // The column holds text with a time part. Its Date type and this format yield the date alone,
  // and the Chinese characters between the placeholders are copied as they are.
  b.AddMemo("VDateM", {0, 0, 30, 5}).Text("[Voucher.\"ADATE\"]").Format("yyyy年mm月dd日");
  b.AddMemo("Plain", {30, 0, 30, 5}).Text("[Voucher.\"X\"]");
  auto out = rep.PrepareReport();
  EXPECT_EQ(Texts(out, "VDateM"), (Strings{"2024年01月31日"}));
  EXPECT_EQ(Texts(out, "Plain"), (Strings{"0.3"}));
}

}  // namespace

namespace {

// What the Excel export reads from a prepared object: the kind of its band, whether it
// shows the page number, and the date it shows.
TEST(MemoTest, ObjectsTellTheirBandKindPageNumbersAndDates) {
  data::MemTable t("T", std::vector<data::ColumnInfo>{{"D", data::FieldType::Date}, {"S", data::FieldType::Text},
                                                      {"N", data::FieldType::Float}},
                   {{data::Value("2016-01-09 00:00:00"), data::Value("2016-01-09"), data::Value(42745.0)},
                    {data::Value(), data::Value("2016-02-30"), data::Value(1.0)},
                    {data::Value(), data::Value("1601-0001"), data::Value(1.0)}});
  Fixture f;
  f.rep.AddDataset("T", t);
  auto& ph = f.Add(BandKind::PageHeader, "PH", 10);
  ph.AddMemo("PageNoM", {0, 0, 30, 5}).Text("第[Page#]页  共[TotalPages#]页");
  // On page one the condition is false and the memo prints just "x". It must still count as
  // showing the page number, because the expression uses it and the text may differ on another
  // page.
  ph.AddMemo("IifPage", {30, 0, 30, 5}).Text("[IIF(<Page#> > 1, 'more', '')]x");
  ph.AddMemo("TitleM", {60, 0, 30, 5}).Text("打印时间：[Date]");
  auto& md = f.Add(BandKind::MasterData, "MD", 5).Dataset("T");
  md.AddMemo("DateValue", {0, 0, 20, 5}).Text("[T.\"D\"]");
  // Has neither a date column nor a date format, so a date can be recognised here only from the
  // text itself.
  md.AddMemo("DateText", {20, 0, 20, 5}).Text("[T.\"S\"]");
  md.AddMemo("Formatted", {40, 0, 20, 5}).Text("[T.\"S\"]").Format("yyyy年mm月dd日");
  md.AddMemo("NumberAsDate", {60, 0, 20, 5}).Text("[T.\"N\"]").Format("yyyy-mm-dd");
  auto out = f.rep.PrepareReport();

  auto page_no = Objects(out, "PageNoM");
  ASSERT_EQ(page_no.size(), 1u);
  EXPECT_EQ(page_no[0]->band_kind(), BandKind::PageHeader);
  EXPECT_TRUE(page_no[0]->shows_page_number());
  EXPECT_TRUE(Objects(out, "IifPage")[0]->shows_page_number());
  EXPECT_FALSE(Objects(out, "TitleM")[0]->shows_page_number());
  EXPECT_FALSE(Objects(out, "TitleM")[0]->date().has_value());  // a date inside a text stays text

  const double jan9 = 42378;  // 2016-01-09 in days since 1899-12-30
  auto value = Objects(out, "DateValue");
  ASSERT_EQ(value.size(), 3u);
  EXPECT_EQ(value[0]->band_kind(), BandKind::MasterData);
  // value_or(-1) makes a missing date fail the comparison, where dereferencing an empty optional
  // would be undefined behaviour.
  EXPECT_EQ(value[0]->date().value_or(-1), jan9);
  EXPECT_FALSE(value[1]->date().has_value());  // NULL prints nothing
  auto text = Objects(out, "DateText");
  EXPECT_EQ(text[0]->date().value_or(-1), jan9);
  EXPECT_FALSE(text[1]->date().has_value()) << "no such day";
  EXPECT_FALSE(text[2]->date().has_value()) << "a voucher number";
  EXPECT_FALSE(text[0]->number().has_value());
  auto formatted = Objects(out, "Formatted");
  EXPECT_EQ(formatted[0]->text(), "2016年01月09日");
  EXPECT_EQ(formatted[0]->date().value_or(-1), jan9);
  auto number = Objects(out, "NumberAsDate");
  // 42745 is 367 days after the 42378 of 2016-01-09. 2016 has 366 days, so this is one year and
  // one day later: 2017-01-10.
  EXPECT_EQ(number[0]->text(), "2017-01-10");
  EXPECT_EQ(number[0]->date().value_or(-1), 42745);
  // A date format turns the number into a date, and the object then offers the date alone, so an
  // export has no choice to make between the two.
  EXPECT_FALSE(number[0]->number().has_value());
}

TEST(DatasetTest, ClosedDatasetIsAnErrorNotAnEmptyReport) {
  data::MemTable t("T", Strings{"V"}, {{data::Value(1)}});
  // The table keeps its one row but is closed. Treating that as no data would print an empty
  // report that looks valid.
  t.Close();
  report::Report rep;
  rep.AddDataset("T", t);
  rep.AddPage().AddBand(BandKind::MasterData, "MD", 5).Dataset("T");
  EXPECT_THROW(rep.PrepareReport(), report::ReportError);
}

}  // namespace
