/*
 * Pins down the runtime's text, number and date routines by running tables of inputs against
 * literal results. Most tests loop over such a table and print the input on failure, because the
 * loop alone would not tell which row broke. Conversions are checked on both sides of their
 * limits, and text routines on Chinese strings, where characters and bytes differ. The last test
 * changes the shared clock and must put it back.
 */
#include "platform/runtime/sysutils.h"

#include <gtest/gtest.h>

#include "platform/runtime/exceptions.h"

namespace {

struct FormatCase {
  const char* format;
  double value;
  const char* expected;
};

TEST(FormatNumbers, PicturesAndDisplayFormats) {
  // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
  // 1.00; working from the shortest text, 1.005, gives 1.01. With three sections the choice
  // follows the rounded value: 0.001 becomes 0.00 and takes the third section, not the first.
  const FormatCase cases[] = {
      // Rounding half away from zero from the shortest decimal form.
      {"0.00", 1.005, "1.01"},
      {"0.00", 2.675, "2.68"},
      {"0.00", 0.004, "0.00"},
      {"0.00", -0.004, "0.00"},
      {"0.00", -0.005, "-0.01"},
      {"0.00", 0.125, "0.13"},
      {"0.00", -2.675, "-2.68"},
      {"0.00", 0, "0.00"},
      {"0.00", -0.0, "0.00"},
      {"0.00", 9.995, "10.00"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.49999999999999994, "0"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"#,##0.00", 0.5, "0.50"},
      {"#,##0.00", 999.995, "1,000.00"},
      {"#,##0", 1234567.5, "1,234,568"},
      {"#,##0", 12, "12"},
      {"#.##", 0.5, ".5"},
      {"0.##", 2, "2"},
      {"000", 7, "007"},
      {"0.00;(0.00);零", -3.2, "(3.20)"},
      {"0.00;(0.00);零", 0.001, "零"},
      {"", 2.5, "2.5"},
      {"¥#,##0.00元", 1234.5, "¥1,234.50元"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::FormatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;

  // Here n groups thousands and f does not. In %6.2f the text 1.50 is padded on the left to six
  // characters; a minus sign pads on the right, and the bar makes those blanks visible. %d accepts
  // a double and rounds it, so 41.6 prints as 42.
  const FormatCase display[] = {
      {"%2.2n", 999999999999.99, "999,999,999,999.99"},
      {"%2.2n", 1234.5, "1,234.50"},
      {"%2.2n", 1.005, "1.01"},
      {"%2.2n", -0.004, "0.00"},
      {"%2.2n", -1234567.125, "-1,234,567.13"},
      {"%2.2n", 0, "0.00"},
      {"%.0n", 1234.5, "1,235"},
      {"%2.2f", 1234.5, "1234.50"},
      {"%d", 41.6, "42"},
      {"%6.2f", 1.5, "  1.50"},
      {"%-6.2f|", 1.5, "1.50  |"},
      {"合计：%2.2n元", 10, "合计：10.00元"},
      {"100%%", 1, "100%"},
  };
  for (const auto& c : display)
    EXPECT_EQ(rt::FormatDisplay(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FormatNumbers, FloatToStrAndRounding) {
  // At most fifteen significant digits are kept, which is why 123456789012345678 ends in 346E17.
  // Small values change to exponent form between 0.0001 and 1.5e-5.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},          {1.5, "1.5"},     {-2, "-2"},          {0.1, "0.1"},
      {100, "100"},      {1e20, "1E20"},   {1.5e-5, "1.5E-5"},  {0.0001, "0.0001"},
      {123456789012345678.0, "1.23456789012346E17"}, {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& [v, s] : cases) EXPECT_EQ(rt::FloatToStr(v), s) << v;
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(1.005, 2), 1.01);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(-2.675, 2), -2.68);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(1234.5, 0), 1235);
  EXPECT_EQ(rt::FixedText(-0.004, 2), "0.00");
  // 5e-324 is the smallest positive double and still prints as plain zero; 1e300 must be written
  // out in full, a 1 followed by 300 more digits.
  EXPECT_EQ(rt::FixedText(5e-324, 2), "0.00");
  EXPECT_EQ(rt::FixedText(1e300, 0).size(), 301u);
}

TEST(ConvertNumbers, StrToIntAcceptsDecimalOnly) {
  // The lowest value is spelled as a subtraction because the literal 2147483648 does not fit a
  // 32-bit int before the minus is applied.
  const std::pair<const char*, std::int32_t> good[] = {
      {"0", 0}, {"42", 42}, {"-17", -17}, {"+5", 5}, {"  81", 81}, {"007", 7},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
  };
  for (const auto& [s, v] : good) EXPECT_EQ(rt::StrToInt(s), v) << s;
  // Leading blanks are accepted above, but a trailing blank or a leading tab is not. One step
  // beyond either end of the 32-bit range must fail instead of wrapping around.
  const char* bad[] = {"", " ", "2147483648", "-2147483649", "12a", "a12", "12 ", "\t12", "1.5",
                       "$1F", "0x10", "+", "-", "１２", "99999999999999999999"};
  for (const char* s : bad) {
    EXPECT_THROW(rt::StrToInt(s), rt::EConvertError) << s;
    // No text in the list reads as -9, so getting it back proves that the default was used.
    EXPECT_EQ(rt::StrToIntDef(s, -9), -9) << s;
  }
  try {
    rt::StrToInt("12a");
  } catch (const rt::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
  }
  EXPECT_EQ(rt::StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_THROW(rt::StrToInt64("9223372036854775808"), rt::EConvertError);
  EXPECT_EQ(rt::IntToStr(-12), "-12");
}

TEST(ConvertNumbers, StrToFloat) {
  // Unlike StrToInt, this accepts blanks on both sides. Digits may be absent before or after the
  // point, but not both. A value too small for a double becomes 0, while one too large, 1e999, is
  // an error.
  const std::pair<const char*, double> good[] = {
      {"1.5", 1.5}, {" -2 ", -2}, {"+.5", 0.5}, {"3.", 3}, {"1e3", 1000}, {"2.5E-2", 0.025},
      {"1e-400", 0},
  };
  for (const auto& [s, v] : good) EXPECT_DOUBLE_EQ(rt::StrToFloat(s), v) << s;
  const char* bad[] = {"", ".", "1,5", "1e", "abc", "1.5x", "--1", "1e999", "nan", "inf"};
  for (const char* s : bad) EXPECT_THROW(rt::StrToFloat(s), rt::EConvertError) << s;
}

TEST(Text, CharactersNotBytes) {
  const std::string cn = "科目发生额及余额表";
  EXPECT_EQ(rt::Length(cn), 9);
  EXPECT_EQ(rt::Copy(cn, 1, 2), "科目");
  // Positions count from 1 and a count past the end is cut short: from 8 for 5 yields the last two
  // of nine characters. Start 0 acts like 1, and a start past the end or a count of zero or less
  // yields an empty text.
  EXPECT_EQ(rt::Copy(cn, 8, 5), "额表");
  EXPECT_EQ(rt::Copy(cn, 0, 1), "科");
  EXPECT_EQ(rt::Copy(cn, 10, 1), "");
  EXPECT_EQ(rt::Copy(cn, 3, 0), "");
  EXPECT_EQ(rt::Copy(cn, 3, -1), "");
  EXPECT_EQ(rt::Copy("1001-现金", 1, 4), "1001");
  EXPECT_EQ(rt::Copy("1001-现金", 6, 300), "现金");
  // The result is a character position, so 0 is free to mean not found; an empty search text gives
  // 0 as well.
  EXPECT_EQ(rt::Pos("-", "1001-现金"), 5);
  EXPECT_EQ(rt::Pos("现金", "库存现金"), 3);
  EXPECT_EQ(rt::Pos("x", "库存现金"), 0);
  EXPECT_EQ(rt::Pos("", "abc"), 0);
  EXPECT_EQ(rt::Pos("JJCOA", "NRV_JJCOA_INS"), 5);
  EXPECT_EQ(rt::Pos("jjcoa", "NRV_JJCOA_INS"), 0);
  // A stray byte that is not UTF-8 counts as one character and is never split further.
  const std::string broken = std::string("a\xE7") + "b";
  // E7 opens a three-byte UTF-8 sequence that b cannot continue. The b is appended separately
  // because \xE7b would be read as one longer hex escape.
  EXPECT_EQ(rt::Length(broken), 3);
  EXPECT_EQ(rt::Copy(broken, 2, 1), "\xE7");
  // Every cut of a Chinese text is valid UTF-8: byte length is three per character.
  for (int i = 1; i <= 10; ++i)
    for (int n = 0; n <= 10; ++n) EXPECT_EQ(rt::Copy(cn, i, n).size() % 3, 0u) << i << " " << n;
}

TEST(Text, TrimAndCase) {
  EXPECT_EQ(rt::Trim("  \t1001 现金 \r\n"), "1001 现金");
  EXPECT_EQ(rt::TrimLeft("  a "), "a ");
  EXPECT_EQ(rt::TrimRight("  a "), "  a");
  EXPECT_EQ(rt::Trim("　全角　"), "　全角　");  // full-width blanks are text, as they were
  EXPECT_EQ(rt::UpperCase("segment5 科目"), "SEGMENT5 科目");
  EXPECT_EQ(rt::LowerCase("GL_Chuna"), "gl_chuna");
  EXPECT_EQ(rt::StringReplace("a-b-c", "-", "（"), "a（b（c");
  // The final false stops after the first match; the call above, without it, replaces both.
  EXPECT_EQ(rt::StringReplace("a-b-c", "-", "", false), "ab-c");
}

TEST(Dates, FormatParseAndArithmetic) {
  rt::DateTime d = rt::EncodeDateTime(2016, 3, 5, 14, 7, 9);
  // mm is the month except after hh, where it means minutes: hh:mm gives 14:07, not 14:03. nn
  // gives the minutes too, and quoted letters are copied as they are.
  const std::pair<const char*, const char*> formats[] = {
      {"yyyy年mm月dd日", "2016年03月05日"},
      {"yyyy-mm-dd", "2016-03-05"},
      {"YYYY-MM-DD", "2016-03-05"},
      {"yyyy-mm-dd hh:nn:ss", "2016-03-05 14:07:09"},
      {"hh:mm", "14:07"},
      {"yy/m/d", "16/3/5"},
      {"'yyyy'yyyy", "yyyy2016"},
  };
  for (const auto& [f, s] : formats) EXPECT_EQ(rt::FormatDateTime(f, d), s) << f;
  EXPECT_EQ(d.ToText(), "2016-03-05 14:07:09");
  EXPECT_EQ(rt::ParseDateTime("2016-03-05 14:07:09"), d);
  EXPECT_EQ(rt::ParseDateTime("2016-03-05"), rt::EncodeDate(2016, 3, 5));
  // Fields must be zero-padded, and the date must exist in the calendar: February 30 fails
  // although its shape is right.
  const char* bad[] = {"2016-02-30", "2016-3-5", "2016-03-05 25:00:00", "20160305", "", "2016-03-05 14:07:0"};
  for (const char* s : bad) EXPECT_THROW(rt::ParseDateTime(s), rt::EConvertError) << s;
  EXPECT_EQ(rt::EncodeDate(1899, 12, 30).DayNumber(), 0);
  EXPECT_EQ(rt::EncodeDate(2000, 1, 1).DayNumber(), 36526);
  EXPECT_EQ(rt::EncodeDate(2016, 2, 28).AddDays(1), rt::EncodeDate(2016, 2, 29));
  EXPECT_EQ(rt::EncodeDate(2015, 12, 31).AddDays(1), rt::EncodeDate(2016, 1, 1));
  // 2100 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
  EXPECT_EQ(rt::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(rt::DaysInMonth(2000, 2), 29);
  EXPECT_THROW(rt::EncodeDate(2015, 2, 29), rt::EConvertError);
}

TEST(Dates, ClockCanBeFixed) {
  rt::SetFixedClock(rt::EncodeDateTime(2025, 1, 2, 3, 4, 5));
  EXPECT_EQ(rt::NowText(), "2025-01-02 03:04:05");
  EXPECT_EQ(rt::Today(), rt::EncodeDate(2025, 1, 2));
  // The clock is shared by the whole process, so leaving the fixed one in place would give later
  // tests January 2025.
  rt::SetClock({});
  EXPECT_GE(rt::Now().year, 2024);
}

}  // namespace
