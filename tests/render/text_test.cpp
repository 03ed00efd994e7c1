// The plain-text dump of prepared pages.
#include <gtest/gtest.h>

#include "platform/render/export.h"
#include "tests/render/fixtures.h"

namespace {

TEST(DumpText, OneLinePerObjectWithPositionNamesAndText) {
  report::PreparedReport rep;
  rep.title = "三栏账";
  report::PreparedPage p;
  p.width_mm = 297;
  p.height_mm = 210;
  p.landscape = true;
  p.objects.push_back(rtest::Memo({"PageHeader1", "TitleM", 86.5, 0, 84, 6.25, "科目三栏式明细账"}));
  // Only an object with a number gets the number= ending; the plain memos around it have none.
  p.objects.push_back(rtest::Amount(rtest::Memo({"MasterData1", "Memo6", 158, 31, 29, 6, ""}), -1234.5, "-1,234.50"));
  p.objects.push_back(rtest::HLine("ColumnFooter1", 0, 60, 257, 2));
  // An empty band or memo name is dumped as "-", which keeps the field in place.
  p.objects.push_back(rtest::Memo({"", "", 0, 0, 1, 1, ""}));
  rep.pages.push_back(p);
  // A default page is A4 portrait, 210 x 297 mm, with no objects.
  rep.pages.push_back(report::PreparedPage{});
  // The outline stores a page index from 0 and the dump counts from 1, so 1 here becomes page=2.
  rep.outline.push_back({"1001-库存现金", 1, 12.5, 0});
  EXPECT_EQ(render::DumpText(rep),
            "report \"三栏账\" pages=2\n"
            "page 1 297.00x210.00 landscape objects=4\n"
            "p1 memo PageHeader1/TitleM x=86.50 y=0.00 w=84.00 h=6.25 \"科目三栏式明细账\"\n"
            "p1 memo MasterData1/Memo6 x=158.00 y=31.00 w=29.00 h=6.00 \"-1,234.50\" number=-1234.5\n"
            "p1 line ColumnFooter1/Line1 x=0.00 y=60.00 w=257.00 h=0.00\n"
            "p1 memo -/- x=0.00 y=0.00 w=1.00 h=1.00 \"\"\n"
            "page 2 210.00x297.00 portrait objects=0\n"
            "outline level=0 page=2 y=12.50 \"1001-库存现金\"\n");
}

TEST(DumpText, TextsAreEscapedOntoOneLine) {
  struct Case { const char* text; const char* want; } cases[] = {
      {"借\n贷", "\"借\\n贷\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"tab\there\r", "\"tab\\there\\r\""},
      {"\x01", "\"\\x01\""},
  };
  for (const Case& c : cases) {
    report::PreparedReport rep;
    rep.pages.emplace_back();
    rep.pages[0].objects.push_back(rtest::Memo({"B", "M", 0, 0, 1, 1, c.text}));
    std::string dump = render::DumpText(rep);
    // The leading space and the closing line break pin the quoted text to the end of its line, so
    // nothing may follow it.
    EXPECT_NE(dump.find(std::string(" ") + c.want + "\n"), std::string::npos) << c.text << "\n" << dump;
    // Report, page and object give one line each; an unescaped break in the text would make a
    // fourth.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 3) << dump;
  }
}

}  // namespace
