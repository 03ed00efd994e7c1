/*
 * Implements the report's variant value and its conversions, where input that cannot be converted
 * yields 0, false or '' instead of an error. Dates are day counts, so they take part in arithmetic
 * as numbers and are turned into calendar dates only for text. The switches depend on the order of
 * the alternatives in v_: null, number, text, date, bool.
 */
#include "platform/report/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace report {

namespace {

// Days from 1899-12-30 to the given civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  // Counts years from March so that the leap day falls at the end. For 1970-01-01, y becomes 1969,
  // era 4, yoe 369, doy 306 and doe 135080, and the result is 25569.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down to the right
  // 400-year era.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468 + 25569;  // 25569: 1899-12-30 .. 1970-01-01
}

bool ParseTextDate(const std::string& s, double* out) {
  int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
  // The time is optional: fields that are not read stay 0, and three matches are enough.
  // "2024-01-01 12:00" gives 45292.5.
  int n = std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &m, &d, &hh, &mi, &ss);
  if (n < 3 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  *out = static_cast<double>(DaysFromCivil(y, m, d)) + (hh * 3600 + mi * 60 + ss) / 86400.0;
  return true;
}

bool ParseNumber(const std::string& s, double* out) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  if (b == e) return false;
  const char* first = s.data() + b;
  // from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (*first == '+') ++first;
  auto r = std::from_chars(first, s.data() + e, *out);
  // The whole trimmed text must be used up: " 2.5 " is a number, "12a" is not.
  return r.ec == std::errc() && r.ptr == s.data() + e;
}

}  // namespace

std::string NumberToText(double d) {
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d > 0 ? "INF" : "-INF";
  // Also catches negative zero, which would print with a sign.
  if (d == 0) return "0";
  // Fifteen significant digits, as the old platform printed floating-point values, so
  // binary residues (0.1 + 0.2) do not show.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string s(buf);
  if (s == "-0") s = "0";
  return s;
}

Value::Type Value::type() const {
  switch (v_.index()) {
    case 0: return Type::Null;
    case 1: return Type::Number;
    case 2: return Type::Text;
    case 3: return Type::Date;
    default: return Type::Bool;
  }
}

double Value::AsFloat() const {
  switch (v_.index()) {
    case 1: return std::get<double>(v_);
    case 2: {
      double d = 0;
      return ParseNumber(std::get<std::string>(v_), &d) ? d : 0.0;
    }
    case 3: return std::get<DateBox>(v_).days;
    case 4: return std::get<bool>(v_) ? 1.0 : 0.0;
    default: return 0.0;
  }
}

long long Value::AsInteger() const {
  double d = AsFloat();
  // Converting NaN or an out-of-range double to an integer is undefined, so non-finite values
  // become 0 and large ones are held at 9.2e18, just inside the 64-bit range.
  if (!std::isfinite(d)) return 0;
  if (d > 9.2e18) return static_cast<long long>(9.2e18);
  if (d < -9.2e18) return static_cast<long long>(-9.2e18);
  return static_cast<long long>(d);
}

bool Value::AsBool() const {
  switch (v_.index()) {
    case 4: return std::get<bool>(v_);
    case 2: {
      const auto& s = std::get<std::string>(v_);
      // Only these spellings are true. The text "2" is false although the number 2 is true.
      return s == "True" || s == "true" || s == "TRUE" || s == "1";
    }
    case 0: return false;
    default: return AsFloat() != 0;
  }
}

std::string Value::AsString() const {
  switch (v_.index()) {
    case 1: return NumberToText(std::get<double>(v_));
    case 2: return std::get<std::string>(v_);
    case 3: {
      // yyyy-mm-dd, the engine's default date text.
      double days = std::floor(std::get<DateBox>(v_).days);
      // Inverse of DaysFromCivil, with the time of day dropped. Day 25569 gives z 719468, era 4,
      // doe 135080, yoe 369, doy 306 and mp 10, hence d 1, m 1 and, after the January correction,
      // "1970-01-01".
      long z = static_cast<long>(days) - 25569 + 719468;
      const long era = (z >= 0 ? z : z - 146096) / 146097;
      const unsigned doe = static_cast<unsigned>(z - era * 146097);
      const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
      long y = static_cast<long>(yoe) + era * 400;
      const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
      const unsigned mp = (5 * doy + 2) / 153;
      const unsigned d = doy - (153 * mp + 2) / 5 + 1;
      const unsigned m = mp < 10 ? mp + 3 : mp - 9;
      y += m <= 2;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", y, m, d);
      return buf;
    }
    case 4: return std::get<bool>(v_) ? "True" : "False";
    default: return "";
  }
}

double Value::AsDate() const {
  if (v_.index() == 2) {
    double d = 0;
    if (ParseTextDate(std::get<std::string>(v_), &d)) return d;
    // Unreadable text becomes day 0, and so does numeric text such as "45292", since only the
    // dashed form is parsed.
    return 0;
  }
  return AsFloat();
}

bool Value::operator==(const Value& o) const { return v_ == o.v_; }

}  // namespace report
