#pragma once
// Amounts in Chinese capital numerals, as the voucher forms print them after
// "人民币（大写）：", and the two text helpers of the voucher scripts.
#include <string>
#include <string_view>

namespace voucherform {

// The text with every occurrence of `sub` deleted (first occurrence first, until none
// is left, so deletions that form a new occurrence delete it too).
std::string DeleSubStr(std::string text, std::string_view sub);

// The text with `sub` replaced by `repl`, first occurrence first, until `sub` no longer
// occurs: replacing "零零" by "零" turns a run of 零 into one. A replacement that
// contains `sub` is inserted once (never replaced again).
std::string ReplSubStr(std::string text, std::string_view sub, std::string_view repl);

// The amount in capital numerals: 0 "零元整", 105 "壹佰零伍元整", 1.05 "壹元零伍分",
// -12.30 "（负）壹拾贰元叁角整". The amount is rounded to two decimals half away from
// zero from its shortest decimal form (1.005 -> 1.01). Amounts of twelve integer
// digits at most are written by unit; larger amounts are written with the 亿 group's
// units repeated (万亿), and a value that is not finite gives "".
std::string NtoC(double amount);

}  // namespace voucherform
