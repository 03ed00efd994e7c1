// Prepared objects: texts of every length kept exactly, values and flags kept through
// copies, shared styles changed for one object only.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <utility>
#include <vector>

#include "platform/report/prepared.h"

namespace {

using report::CompactText;
using report::PreparedObject;

TEST(CompactText, KeepsTextsOfEveryLengthThroughCopyMoveAndAssign) {
  // The 15 and 16 byte digit texts sit on either side of the in-place limit. The explicit length
  // 10 keeps the zero byte, where a plain literal would stop.
  const std::string cases[] = {
      "", "1", "1,234,567.89", "123456789012345",  // up to 15 bytes: in place
      "1234567890123456", "业务活动费用", "凭证编号：记字1606-0026",
      std::string("nul\0inside", 10), std::string(100000, 'x')};
  for (const std::string& c : cases) {
    CompactText t(c);
    EXPECT_EQ(t.view(), c);
    EXPECT_EQ(t.size(), c.size());
    EXPECT_EQ(t.empty(), c.empty());
    t.set_owner_bits(5);
    CompactText copy(t);
    EXPECT_EQ(copy.view(), c);
    EXPECT_EQ(copy.owner_bits(), 5u);
    CompactText moved(std::move(copy));
    EXPECT_EQ(moved.view(), c);
    EXPECT_EQ(moved.owner_bits(), 5u);
    CompactText assigned("other text, long enough for the heap");
    assigned = moved;
    EXPECT_EQ(assigned.view(), c);
    EXPECT_EQ(assigned.owner_bits(), 5u);
    // A new text keeps the owner's bits; a text made from part of itself stays whole.
    assigned.Assign(c.substr(c.size() / 2));
    EXPECT_EQ(assigned.view(), c.substr(c.size() / 2));
    // The argument is a view into the object's own storage, so Assign has to read it before
    // overwriting or freeing that storage. With the 16 digits, the first Assign leaves 90123456
    // and this one 9012.
    assigned.Assign(assigned.view().substr(0, assigned.size() / 2));
    EXPECT_EQ(assigned.view(), c.substr(c.size() / 2, (c.size() - c.size() / 2) / 2));
    EXPECT_EQ(assigned.owner_bits(), 5u);
    // Pairs every old text with every new one, so storage goes from in place to heap and back, or
    // stays as it was.
    for (const std::string& other : cases) {
      CompactText a(other);
      a = CompactText(c);
      EXPECT_EQ(a.view(), c);
    }
  }
}

TEST(PreparedObjectTest, NumberDateAndPageNumberSurviveTextChangesAndCopies) {
  PreparedObject o;
  EXPECT_FALSE(o.number());
  EXPECT_FALSE(o.date());
  o.set_number(-0.0);
  o.set_shows_page_number(true);
  o.set_text("第1页  共[TotalPages#]页 and a long tail");
  // Long text, then short: neither change of storage may disturb the number or the flag.
  o.set_text("1/2");
  ASSERT_TRUE(o.number());
  // -0.0 compares equal to 0.0, so only the sign bit shows that the exact value was kept.
  EXPECT_TRUE(std::signbit(*o.number()));
  EXPECT_TRUE(o.shows_page_number());
  // A memo shows one number or one date.
  o.set_date(42373);
  EXPECT_FALSE(o.number());
  EXPECT_EQ(o.date(), 42373);
  std::vector<PreparedObject> page(3, o);
  page.reserve(1000);  // moves them
  for (const PreparedObject& p : page) {
    EXPECT_EQ(p.date(), 42373);
    EXPECT_TRUE(p.shows_page_number());
    EXPECT_EQ(p.text(), "1/2");
  }
  o.set_date(std::nullopt);
  o.set_shows_page_number(false);
  EXPECT_FALSE(o.date());
  EXPECT_FALSE(o.shows_page_number());
  EXPECT_EQ(o.text(), "1/2");
}

TEST(PreparedObjectTest, StyleChangesApplyToOneObjectAndEqualStylesAreShared) {
  PreparedObject a, b;
  a.set_memo_name("Memo1");
  b.set_memo_name("Memo1");
  EXPECT_EQ(&a.style(), &b.style());
  // edit() has to give b a style of its own first; writing to the shared one would make a bold
  // too.
  b.edit()->font.bold = true;
  EXPECT_FALSE(a.font().bold);
  EXPECT_TRUE(b.font().bold);
  EXPECT_NE(&a.style(), &b.style());
  // With the plain font back, b's style equals a's again, and the same address is expected, not
  // just equal contents.
  b.set_font(a.font());
  EXPECT_EQ(&a.style(), &b.style());
  PreparedObject line = a;
  line.set_kind(PreparedObject::Kind::Line);
  line.set_line_width(2);
  EXPECT_EQ(a.kind(), PreparedObject::Kind::Memo);
  EXPECT_EQ(line.kind(), PreparedObject::Kind::Line);
  EXPECT_EQ(line.memo_name(), "Memo1");
  EXPECT_EQ(a.line_width(), 1);
}

}  // namespace
