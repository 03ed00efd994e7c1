// Capital numerals and the two text helpers of the voucher scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reports/voucherform/ntoc.h"

namespace {

using voucherform::DeleSubStr;
using voucherform::NtoC;
using voucherform::ReplSubStr;

struct Case {
  double amount;
  const char* text;
};

TEST(NtoC, WritesAmountsInCapitalNumerals) {
  const Case cases[] = {
      // zero and whole yuan
      {0, "零元整"},
      {1, "壹元整"},
      {10, "壹拾元整"},
      {105, "壹佰零伍元整"},
      {101, "壹佰零壹元整"},
      {1001, "壹千零壹元整"},
      {1000000, "壹佰万元整"},
      // jiao and fen
      {10.50, "壹拾元伍角整"},
      {1.05, "壹元零伍分"},
      {12.34, "壹拾贰元叁角肆分"},
      // zeros inside
      {30000.07, "叁万元零柒分"},
      {100010, "壹拾万零壹拾元整"},
      {1002003.04, "壹佰万贰千零叁元零肆分"},
      // 万 and 亿 boundaries
      {10000, "壹万元整"},
      {99999.99, "玖万玖千玖佰玖拾玖元玖角玖分"},
      {123456789.12, "壹亿贰千叁佰肆拾伍万陆千柒佰捌拾玖元壹角贰分"},
      {1234567890, "壹拾贰亿叁千肆佰伍拾陆万柒千捌佰玖拾元整"},
      {100000010000, "壹千亿零壹万元整"},
      {999999999999.99, "玖千玖佰玖拾玖亿玖千玖佰玖拾玖万玖千玖佰玖拾玖元玖角玖分"},
      // an empty 万 group after 亿, and amounts below one yuan, in the usual form
      {100000000, "壹亿元整"},
      {100000001, "壹亿零壹元整"},
      {0.50, "伍角整"},
      {0.05, "伍分"},
      {0.12, "壹角贰分"},
      // negative
      {-12.30, "（负）壹拾贰元叁角整"},
      {-0.5, "（负）伍角整"},
      // rounding half away from zero from the shortest decimal form
      {1.005, "壹元零壹分"},
      {2.675, "贰元陆角捌分"},
      {-1.005, "（负）壹元零壹分"},
      {1.0049999, "壹元整"},
      {0.004, "零元整"},
      {-0.004, "零元整"},  // rounds to zero: no sign
      // beyond twelve integer digits the groups go on
      {1000000000000, "壹万亿元整"},
  };
  for (const Case& c : cases) EXPECT_EQ(NtoC(c.amount), c.text) << c.amount;
}

TEST(NtoC, NotFiniteGivesEmptyText) {
  EXPECT_EQ(NtoC(std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(NtoC(std::numeric_limits<double>::infinity()), "");
}

TEST(VoucherTextHelpers, DeleteAndReplaceUntilNoneIsLeft) {
  struct Del {
    const char* text;
    const char* sub;
    const char* out;
  };
  const Del dels[] = {
      {"1,234.50", ",", "1234.50"},
      {"-12.30", "-", "12.30"},
      {"aabb", "ab", ""},  // a deletion that forms a new occurrence deletes it too
      {"abc", "", "abc"},
      {"零零元", "零", "元"},
  };
  for (const Del& d : dels) EXPECT_EQ(DeleSubStr(d.text, d.sub), d.out) << d.text;

  struct Repl {
    const char* text;
    const char* sub;
    const char* repl;
    const char* out;
  };
  const Repl repls[] = {
      {"壹零零零零元", "零零", "零", "壹零元"},
      {"零拾零佰", "零拾", "零", "零零佰"},
      {"零零亿", "零亿", "亿", "亿"},  // replacements form new occurrences in turn
      {"abc", "x", "y", "abc"},
      {"aXa", "a", "aa", "aaXaa"},  // a replacement holding the text is inserted once
  };
  for (const Repl& r : repls) EXPECT_EQ(ReplSubStr(r.text, r.sub, r.repl), r.out) << r.text;
}

}  // namespace
