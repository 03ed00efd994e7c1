/*
 * Renders a report value as display text under a format string. FormatValue takes one of three
 * paths: an empty format gives the value's plain text, a date pattern goes through ToRtDate, and
 * anything else is treated as a number pattern. A value that does not suit the pattern falls back
 * to its plain text.
 */
#include "platform/report/format.h"

#include <cmath>

#include "platform/runtime/sysutils.h"

namespace report {

namespace {

rt::DateTime ToRtDate(double days) {
  // Floor, not truncation, keeps the time of day positive before day 0: -0.25 is day -1 at 18:00.
  long long whole = static_cast<long long>(std::floor(days));
  rt::DateTime d = rt::DateTime::FromDayNumber(whole);
  long secs = std::lround((days - static_cast<double>(whole)) * 86400.0);
  // Rounding can reach 86400, which would give hour 24; the clamp keeps 23:59:59 on the same day.
  if (secs >= 86400) secs = 86399;
  d.hour = static_cast<int>(secs / 3600);
  d.minute = static_cast<int>(secs / 60 % 60);
  d.second = static_cast<int>(secs % 60);
  return d;
}

bool TextNumber(const std::string& s, double* out) {
  try {
    *out = rt::StrToFloat(s);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool IsDateFormat(std::string_view f) {
  // A '%' marks a number pattern even when it also holds one of the date letters below.
  if (f.empty() || f.find('%') != std::string_view::npos) return false;
  for (char c : f) {
    switch (c) {
      case 'y': case 'Y': case 'd': case 'D': case 'm': case 'M': case 'h': case 'H':
        return true;
      default:
        break;
    }
  }
  return false;
}

std::string FormatValue(const Value& v, std::string_view fmt, bool hide_zeros) {
  if (fmt.empty()) {
    // Zero is judged after rounding to two decimals, so 0.004 is hidden as well.
    if (hide_zeros && v.IsNumber() && rt::RoundHalfAway(v.AsFloat(), 2) == 0) return "";
    return v.AsString();
  }
  if (IsDateFormat(fmt)) {
    if (v.IsNull()) return "";
    if (v.IsDate() || v.IsNumber()) return rt::FormatDateTime(fmt, ToRtDate(v.AsDate()));
    rt::DateTime d;
    if (v.IsText() && rt::TryParseDateTime(v.AsString(), d)) return rt::FormatDateTime(fmt, d);
    return v.AsString();
  }
  double d = 0;
  // NULL counts as 0 here, so it prints as a formatted zero unless hide_zeros blanks it.
  if (v.IsNumber() || v.IsNull()) {
    d = v.AsFloat();
  } else if (v.IsText()) {
    if (!TextNumber(v.AsString(), &d)) return v.AsString();
  } else {
    return v.AsString();
  }
  if (hide_zeros && rt::RoundHalfAway(d, 2) == 0) return "";
  if (fmt.find('%') != std::string_view::npos) return rt::FormatDisplay(fmt, d);
  return rt::FormatFloat(fmt, d);
}

Value Today() { return Value::FromDate(static_cast<double>(rt::Today().DayNumber())); }

}  // namespace report
