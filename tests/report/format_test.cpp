// Display formats: how values print in memos.
#include <gtest/gtest.h>

#include "platform/report/format.h"

namespace {

using report::FormatValue;
using report::Value;

struct FormatCase {
  Value value;
  const char* format;
  bool hide_zeros;
  const char* expected;
};

TEST(FormatValueTest, NumbersDatesAndHiddenZeros) {
  const FormatCase cases[] = {
      {Value(1234.5), "%2.2n", false, "1,234.50"},
      {Value(-1234.567), "%2.2n", false, "-1,234.57"},
      {Value(1.005), "%2.2n", false, "1.01"},          // rounds from the shortest decimal form
      {Value(0.0), "%2.2n", false, "0.00"},
      {Value(0.0), "%2.2n", true, ""},
      {Value(0.004), "%2.2n", true, ""},               // rounds to 0.00: hidden
      {Value(-0.004), "%2.2n", false, "0.00"},         // no minus sign on a zero result
      {Value(0.005), "%2.2n", true, "0.01"},
      {Value(), "%2.2n", true, ""},                    // NULL is 0
      {Value(), "%2.2n", false, "0.00"},
      {Value("12.5"), "%2.2n", false, "12.50"},        // a numeric text prints as a number
      {Value("abc"), "%2.2n", false, "abc"},
      {Value(1234.5), "#,##0.00", false, "1,234.50"},
      {Value(12.0), "", false, "12"},
      {Value(0.0), "", true, ""},
      {Value("2024-03-05 00:00:00"), "yyyy年mm月dd日", false, "2024年03月05日"},
      {Value(), "yyyy年mm月dd日", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatValue(c.value, c.format, c.hide_zeros), c.expected)
        << "value " << c.value.AsString() << " format " << c.format;
  }
}

TEST(FormatValueTest, DateFormatsAreToldFromNumberFormats) {
  EXPECT_TRUE(report::IsDateFormat("yyyy年mm月dd日"));
  EXPECT_TRUE(report::IsDateFormat("yyyy-mm-dd"));
  EXPECT_FALSE(report::IsDateFormat("%2.2n"));
  EXPECT_FALSE(report::IsDateFormat("#,##0.00"));
  EXPECT_FALSE(report::IsDateFormat(""));
}

}  // namespace
