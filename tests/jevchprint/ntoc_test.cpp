// Capital numerals and the two text helpers of the voucher scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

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
      // an empty 万 group before the yuan group's 千 digit keeps its 零
      {100001000, "壹亿零壹千元整"},
      {1000001000, "壹拾亿零壹千元整"},
      {1000000001000, "壹万亿零壹千元整"},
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

// The amount in words as it is written by hand, from the integer and the cents alone:
// the integer in groups of four digits (元, 万, 亿; a number of 亿 is itself written in
// 万), one 零 for every run of zeros between two written digits, none at the end of a
// group; 角 and 分 after 元, 整 when the amount ends at 元 or 角.
const char* const kDigit[10] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};

std::string FourDigits(std::int64_t v) {  // 0 < v < 10000
  const char* const units[4] = {"千", "佰", "拾", ""};
  const std::int64_t place[4] = {1000, 100, 10, 1};
  std::string out;
  bool written = false, gap = false;
  for (int i = 0; i < 4; ++i) {
    const int d = static_cast<int>(v / place[i] % 10);
    if (d == 0) {
      gap = written;
      continue;
    }
    if (gap) out += "零";
    gap = false;
    out += kDigit[d];
    out += units[i];
    written = true;
  }
  return out;
}

std::string Integer(std::int64_t n) {  // n > 0
  if (n < 10000) return FourDigits(n);
  const std::int64_t unit = n < 100000000 ? 10000 : 100000000;
  const std::int64_t high = n / unit, low = n % unit;
  std::string out = Integer(high) + (unit == 10000 ? "万" : "亿");
  if (low == 0) return out;
  // The rest is short of the unit's highest place: a 零 stands for the empty places.
  if (low < unit / 10) out += "零";
  return out + Integer(low);
}

std::string Words(std::int64_t cents) {
  const bool negative = cents < 0;
  if (negative) cents = -cents;
  const std::int64_t yuan = cents / 100;
  const int jiao = static_cast<int>(cents / 10 % 10), fen = static_cast<int>(cents % 10);
  std::string out = yuan > 0 ? Integer(yuan) + "元" : "";
  if (jiao == 0 && fen == 0) {
    out = yuan > 0 ? out + "整" : "零元整";
  } else if (jiao > 0) {
    out += std::string(kDigit[jiao]) + "角" + (fen > 0 ? std::string(kDigit[fen]) + "分" : "整");
  } else {
    out += std::string(yuan > 0 ? "零" : "") + kDigit[fen] + "分";
  }
  return negative && cents != 0 ? "（负）" + out : out;
}

// Every amount from 0.01 to 9,999,999,999,999.99 built from four-digit groups with zeros
// at every position (empty groups, groups with leading, inner and trailing zeros), and
// random amounts whose digits are zero half the time.
TEST(NtoC, EveryAmountOfTheClassReadsAsWrittenByHand) {
  const std::int64_t groups[] = {0, 1, 5, 10, 50, 100, 101, 1000, 1001, 1010, 1100, 5050, 9999};
  const std::int64_t tops[] = {0, 1, 9};  // the 万亿 group: at most one digit
  const std::int64_t cents[] = {0, 1, 10, 99};
  std::vector<std::int64_t> amounts;
  for (std::int64_t top : tops)
    for (std::int64_t yi : groups)
      for (std::int64_t wan : groups)
        for (std::int64_t ge : groups)
          for (std::int64_t c : cents) {
            const std::int64_t yuan = ((top * 10000 + yi) * 10000 + wan) * 10000 + ge;
            if (yuan == 0 && c == 0) continue;
            amounts.push_back(yuan * 100 + c);
          }
  std::mt19937_64 random(20160401);
  for (int i = 0; i < 20000; ++i) {
    std::int64_t v = 0;
    const int digits = 1 + static_cast<int>(random() % 15);
    for (int k = 0; k < digits; ++k) v = v * 10 + (random() % 2 ? 0 : 1 + random() % 9);
    if (v > 0) amounts.push_back(v);
  }
  amounts.push_back(999999999999999);  // 9,999,999,999,999.99
  int failures = 0;
  for (std::int64_t a : amounts) {
    for (std::int64_t signed_cents : {a, -a}) {
      const double amount = static_cast<double>(signed_cents) / 100.0;
      const std::string want = Words(signed_cents);
      const std::string got = NtoC(amount);
      if (got != want && ++failures <= 20)
        ADD_FAILURE() << signed_cents << " cents: " << got << " want " << want;
    }
  }
  EXPECT_EQ(failures, 0) << "of " << 2 * amounts.size() << " amounts";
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
