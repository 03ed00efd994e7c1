/*
 * Converts between calendar dates, serial day numbers and text, and supplies the current time.
 * Date arithmetic goes through a day count: DayNumber and FromDayNumber shift the 1970-based count
 * by kEpochOffset, and AddDays is built on the pair. Parsing and encoding both end in
 * DateTime::Valid, so they share one definition of an acceptable date. Now, Today and NowText read
 * a process-wide replaceable clock, guarded by a mutex, and use the system's local time while no
 * clock is set.
 */
#include <cctype>
#include <ctime>
#include <mutex>

#include "platform/runtime/exceptions.h"
#include "platform/runtime/sysutils.h"

namespace rt {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the previous year and a leap
  // day falls at the end. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy 306 and doe
  // 135080; 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same March-based year. Here mp is the month counted from
// March, so mp 0 to 9 become months 3 to 12, while 10 and 11 become January and February, for
// which one year is added back.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so negative counts are shifted first to get a floor; without
  // this, doe would be negative before its cast to unsigned.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// 1899-12-30, day 0 of the old platform.
const std::int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

// Pads the absolute value and then puts the sign in front, so Pad(-5, 2) is "-05". Longer numbers
// are not cut, which lets error texts show out-of-range values in full.
std::string Pad(int v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return v < 0 ? "-" + s : s;
}

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}
Clock& TheClock() {
  static Clock c;
  return c;
}

DateTime SystemNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The C library counts years from 1900 and months from 0.
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month 0 or 13 would index outside the table.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool DateTime::Valid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
         minute < 60 && second >= 0 && second < 60;
}

// Counts from 1899-12-30, so 1970-01-01 is day 25569. The time of day plays no part, and the
// fields are not validated here.
std::int64_t DateTime::DayNumber() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset;
}

DateTime DateTime::FromDayNumber(std::int64_t days) {
  DateTime d;
  CivilFromDays(days + kEpochOffset, d.year, d.month, d.day);
  return d;
}

// The day number carries no time, so the time of day is copied over separately. Adding 1 to
// 2024-01-31 08:30:00 gives 2024-02-01 08:30:00.
DateTime DateTime::AddDays(std::int64_t days) const {
  DateTime d = FromDayNumber(DayNumber() + days);
  d.hour = hour;
  d.minute = minute;
  d.second = second;
  return d;
}

std::string DateTime::DateText() const { return Pad(year, 4) + "-" + Pad(month, 2) + "-" + Pad(day, 2); }

std::string DateTime::ToText() const {
  return DateText() + " " + Pad(hour, 2) + ":" + Pad(minute, 2) + ":" + Pad(second, 2);
}

DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  DateTime d{year, month, day, hour, minute, second};
  if (!d.Valid())
    throw EConvertError("Invalid argument to date encode: " + Pad(year, 4) + "-" + Pad(month, 2) +
                        "-" + Pad(day, 2) + " " + Pad(hour, 2) + ":" + Pad(minute, 2) + ":" +
                        Pad(second, 2));
  return d;
}

DateTime EncodeDate(int year, int month, int day) { return EncodeDateTime(year, month, day, 0, 0, 0); }

// Accepts exactly three lengths: 10 characters (date), 16 (with hours and minutes) and 19 (with
// seconds), with a space or 'T' before the time. Surrounding blanks are rejected, and `out` is
// written only on success.
bool TryParseDateTime(std::string_view text, DateTime& out) {
  auto num = [&](size_t pos, size_t len, int& v) {
    if (pos + len > text.size()) return false;
    v = 0;
    for (size_t i = pos; i < pos + len; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
      v = v * 10 + (text[i] - '0');
    }
    return true;
  };
  DateTime d{0, 0, 0, 0, 0, 0};
  if (text.size() < 10 || !num(0, 4, d.year) || text[4] != '-' || !num(5, 2, d.month) ||
      text[7] != '-' || !num(8, 2, d.day))
    return false;
  if (text.size() > 10) {
    if ((text[10] != ' ' && text[10] != 'T') || !num(11, 2, d.hour) || text.size() < 16 ||
        text[13] != ':' || !num(14, 2, d.minute))
      return false;
    if (text.size() > 16) {
      if (text.size() != 19 || text[16] != ':' || !num(17, 2, d.second)) return false;
    }
  }
  // Digits in the right places are not enough: "2024-02-30" gets this far and fails here.
  if (!d.Valid()) return false;
  out = d;
  return true;
}

DateTime ParseDateTime(std::string_view text) {
  DateTime d;
  if (!TryParseDateTime(text, d))
    throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
  return d;
}

// Expands runs of letters, ignoring case, and copies quoted text and other characters unchanged.
// With "dd/mm/yyyy hh:mm", the first "mm" prints the month and the second, after the hour, prints
// minutes.
std::string FormatDateTime(std::string_view f, const DateTime& d) {
  std::string out;
  bool after_hour = false;  // "mm" right after an hour token means minutes
  size_t i = 0;
  auto run = [&](char lower) {
    size_t n = 0;
    while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == lower) ++n;
    return n;
  };
  while (i < f.size()) {
    char c = f[i];
    char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '\'' || c == '"') {
      size_t end = f.find(c, i + 1);
      if (end == std::string_view::npos) end = f.size();
      out.append(f.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t n;
    switch (lc) {
      case 'y':
        n = run('y');
        out += n <= 2 ? Pad(d.year % 100, 2) : Pad(d.year, 4);
        i += n;
        after_hour = false;
        break;
      case 'm':
        n = run('m');
        if (after_hour) out += n >= 2 ? Pad(d.minute, 2) : std::to_string(d.minute);
        else out += n >= 2 ? Pad(d.month, 2) : std::to_string(d.month);
        i += n;
        after_hour = false;
        break;
      case 'd':
        n = run('d');
        out += n >= 2 ? Pad(d.day, 2) : std::to_string(d.day);
        i += n;
        after_hour = false;
        break;
      case 'h':
        n = run('h');
        out += n >= 2 ? Pad(d.hour, 2) : std::to_string(d.hour);
        i += n;
        after_hour = true;
        break;
      case 'n':
        n = run('n');
        out += n >= 2 ? Pad(d.minute, 2) : std::to_string(d.minute);
        i += n;
        after_hour = false;
        break;
      case 's':
        n = run('s');
        out += n >= 2 ? Pad(d.second, 2) : std::to_string(d.second);
        i += n;
        after_hour = false;
        break;
      case 'z':
        n = run('z');
        out += n >= 3 ? "000" : "0";
        i += n;
        break;
      default:
        // Separators keep an hour token's influence on a following "mm" (hh:mm).
        out.push_back(c);
        ++i;
        break;
    }
  }
  return out;
}

// An empty Clock puts the system time back in force, because Now tests the copy before calling it.
void SetClock(Clock clock) {
  std::lock_guard<std::mutex> lock(ClockMutex());
  TheClock() = std::move(clock);
}

void SetFixedClock(const DateTime& moment) {
  SetClock([moment] { return moment; });
}

DateTime Now() {
  Clock c;
  {
    // The clock is copied under the lock and called outside it, so a clock function that itself
    // calls Now or SetClock does not block on this non-recursive mutex.
    std::lock_guard<std::mutex> lock(ClockMutex());
    c = TheClock();
  }
  return c ? c() : SystemNow();
}

DateTime Today() { return Now().DatePart(); }

std::string NowText() { return Now().ToText(); }

}  // namespace rt
