/*
 * Converts a stored database value to text, integer, real or date on request, without changing
 * what is stored. Each conversion switches on the variant's index, which runs null, integer, real,
 * text in the same order as Value::Kind, so reordering one means changing the other and these
 * switches. Null and blank text give zero or day 0 in the numeric and date conversions, while
 * other text that cannot be parsed raises an error.
 */
#include "platform/data/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/exceptions.h"
#include "platform/runtime/sysutils.h"

namespace data {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Parses a whole decimal number (sign, digits, optional fraction and exponent).
bool ParseNumber(std::string_view s, double* out) {
  s = TrimBlanks(s);
  if (s.empty()) return false;
  // std::from_chars accepts a minus sign but not a plus.
  if (s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The whole text must be used up, so 12abc fails. The finite test is needed because from_chars
  // also reads inf and nan.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(*out);
}

}  // namespace

std::string FormatReal(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
  if (v == 0) return "0";
  char buf[400];
  // Without a precision, to_chars writes the fewest digits that read back as the same double: 0.1
  // + 0.2 gives 0.30000000000000004, where AsString gives 0.3. The buffer must hold over 300
  // digits for extreme exponents.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return std::to_string(v);
  return std::string(buf, p);
}

std::string Value::AsString() const {
  switch (v_.index()) {
    case 1: return std::to_string(std::get<1>(v_));
    case 2: return rt::FloatToStr(std::get<2>(v_));
    case 3: return std::get<3>(v_);
    default: return {};
  }
}

std::int64_t Value::AsInteger() const {
  switch (v_.index()) {
    case 1: return std::get<1>(v_);
    case 2: return static_cast<std::int64_t>(std::llround(std::get<2>(v_)));
    case 3: {
      std::string_view s = TrimBlanks(std::get<3>(v_));
      if (s.empty()) return 0;
      std::int64_t i = 0;
      std::string_view t = s.front() == '+' ? s.substr(1) : s;
      // Tried as an integer first, since going through a double would lose digits above 2^53.
      auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
      if (ec == std::errc() && p == t.data() + t.size()) return i;
      double d;
      // Takes forms such as 2.5, which gives 3, and 1e3. The bound lies just under 2^63, so the
      // rounded result fits.
      if (ParseNumber(s, &d) && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(std::llround(d));
      throw rt::EConvertError("'" + std::get<3>(v_) + "' is not a valid integer value");
    }
    default: return 0;
  }
}

double Value::AsFloat() const {
  switch (v_.index()) {
    case 1: return static_cast<double>(std::get<1>(v_));
    case 2: return std::get<2>(v_);
    case 3: {
      if (TrimBlanks(std::get<3>(v_)).empty()) return 0;
      double d;
      if (ParseNumber(std::get<3>(v_), &d)) return d;
      throw rt::EConvertError("'" + std::get<3>(v_) + "' is not a valid floating point value");
    }
    default: return 0;
  }
}

DateTime Value::AsDateTime() const {
  switch (v_.index()) {
    case 1: return DateTime::FromDayNumber(std::get<1>(v_));
    case 2: {
      const double v = std::get<2>(v_);
      // Floor, not truncation, keeps the time of day positive: -0.25 is day -1 at 18:00.
      const double day = std::floor(v);
      DateTime d = DateTime::FromDayNumber(static_cast<std::int64_t>(day));
      int secs = static_cast<int>(std::llround((v - day) * 86400.0));
      // Rounding to whole seconds can reach a full day: a fraction of 0.999999 gives 86400, which
      // is midnight of the next day.
      if (secs >= 86400) return d.AddDays(1);
      d.hour = secs / 3600;
      d.minute = secs / 60 % 60;
      d.second = secs % 60;
      return d;
    }
    case 3: {
      if (TrimBlanks(std::get<3>(v_)).empty()) return DateTime{};
      DateTime d;
      if (rt::TryParseDateTime(TrimBlanks(std::get<3>(v_)), d)) return d;
      throw rt::EConvertError("'" + std::get<3>(v_) + "' is not a valid date and time");
    }
    default: return DateTime{};
  }
}

}  // namespace data
