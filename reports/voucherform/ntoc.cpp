#include "reports/voucherform/ntoc.h"

#include <cmath>

#include "platform/runtime/sysutils.h"

namespace voucherform {
namespace {

constexpr const char* kDigits[10] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};

// The unit of a digit with `p` digits to its right in the amount written in cents:
// 分 角 元 拾 佰 千 万 拾 佰 千 亿 拾 佰 千 (indexes 0 to 13). Beyond twelve integer
// digits the groups go on as 万 (万亿) and 亿 again, so every digit keeps a unit.
const char* UnitOf(std::size_t p) {
  if (p == 0) return "分";
  if (p == 1) return "角";
  const std::size_t k = p - 2;
  switch (k % 4) {
    case 1: return "拾";
    case 2: return "佰";
    case 3: return "千";
    default: break;
  }
  const std::size_t group = k / 4;
  if (group == 0) return "元";
  return group % 2 == 1 ? "万" : "亿";
}

}  // namespace

std::string DeleSubStr(std::string text, std::string_view sub) {
  if (sub.empty()) return text;
  for (std::size_t at = text.find(sub); at != std::string::npos; at = text.find(sub))
    text.erase(at, sub.size());
  return text;
}

std::string ReplSubStr(std::string text, std::string_view sub, std::string_view repl) {
  if (sub.empty()) return text;
  if (repl.find(sub) != std::string_view::npos) {
    // Replacing again would never end: each occurrence is replaced once.
    for (std::size_t at = text.find(sub); at != std::string::npos;
         at = text.find(sub, at + repl.size()))
      text.replace(at, sub.size(), repl);
    return text;
  }
  for (std::size_t at = text.find(sub); at != std::string::npos; at = text.find(sub))
    text.replace(at, sub.size(), repl);
  return text;
}

std::string NtoC(double amount) {
  if (!std::isfinite(amount)) return {};
  // The digits of the absolute amount in cents, rounded half away from zero from the
  // shortest decimal form; a value that rounds to zero carries no sign.
  std::string s = rt::FixedText(amount, 2);
  const bool negative = !s.empty() && s[0] == '-';
  s = DeleSubStr(DeleSubStr(s, "."), "-");

  std::string c;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const int d = s[i] - '0';
    if (d < 0 || d > 9) return {};
    c += kDigits[d];
    c += UnitOf(s.size() - 1 - i);
  }
  static constexpr const char* kSteps[][2] = {
      {"零拾", "零"}, {"零佰", "零"}, {"零千", "零"}, {"零亿", "亿"}, {"零万", "万"},
      {"零元", "元"}, {"零角", "零"}, {"零分", "整"}, {"零整", "整"},
  };
  for (const auto& step : kSteps) c = ReplSubStr(c, step[0], step[1]);
  c = ReplSubStr(c, "零零", "零");
  // The usual written forms where the steps leave a unit standing alone: 亿 followed
  // by an empty 万 group (壹亿元整, not 壹亿万元整), and amounts below one yuan
  // (伍角整, 伍分, not 元伍角整, 元零伍分). Where the empty 万 group stands before a
  // digit, it keeps its 零: 100,001,000 is 壹亿零壹千元整, never 壹亿壹千元整.
  static constexpr std::string_view kEmptyWan = "亿万";
  for (std::size_t at = c.find(kEmptyWan); at != std::string::npos; at = c.find(kEmptyWan, at)) {
    const std::size_t next = at + kEmptyWan.size();
    const bool digit_follows =
        next < c.size() && c.compare(next, 3, "元") != 0 && c.compare(next, 3, "零") != 0;
    c.replace(at, kEmptyWan.size(), digit_follows ? "亿零" : "亿");
  }
  if (c.rfind("元", 0) == 0 && c != "元整") {
    c.erase(0, std::string_view("元").size());
    if (c.rfind("零", 0) == 0) c.erase(0, std::string_view("零").size());
  }
  if (c == "元整") c = "零元整";
  if (negative) c = "（负）" + c;
  return c;
}

}  // namespace voucherform
