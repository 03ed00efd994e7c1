// Oracle functions and the statement rewrite for the embedded ledger.
//
// Oracle reads an empty text as NULL, so every function here treats '' as NULL and
// returns NULL instead of an empty text. Positions and lengths count characters
// (UTF-8 code points), as Oracle does in a UTF-8 database.
#include "platform/data/oracle.h"

#ifdef NRV_SQLITE_EXTENSION
// Built into the loadable extension: every SQLite call goes through the loader's table.
#include <sqlite3ext.h>
// This declares the pointer to SQLite's routine table without defining it; exactly one other
// source of the extension has to define and fill it before a function here runs.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/sql_lexer.h"
#include "platform/data/value.h"
#include "platform/runtime/sysutils.h"

namespace data {

namespace {

using sqllex::IEquals;
using sqllex::Upper;

// ---------------------------------------------------------------- values

bool IsNullArg(sqlite3_value* v) {
  // The type is read before anything asks for text, because a conversion inside SQLite may change
  // what the type call reports. The short circuit also keeps numbers away from
  // sqlite3_value_bytes, which would convert them to text.
  const int t = sqlite3_value_type(v);
  return t == SQLITE_NULL || ((t == SQLITE_TEXT || t == SQLITE_BLOB) && sqlite3_value_bytes(v) == 0);
}

// The view points into SQLite's own buffer, so it holds only until the value is converted again or
// the SQL function returns. The text is fetched before its byte count, so that the count belongs
// to the UTF-8 form.
std::string_view TextArg(sqlite3_value* v) {
  const unsigned char* p = sqlite3_value_text(v);
  return p ? std::string_view(reinterpret_cast<const char*>(p), sqlite3_value_bytes(v))
           : std::string_view();
}

// Oracle's text form of a number: no trailing zeros, no leading zero before the
// point ("0.5" reads ".5"), integral values without a point.
std::string OracleNumberText(double v) {
  std::string s = FormatReal(v);
  // Testing for "0." with its point leaves a plain "0" alone; "-0.25" takes the other branch and
  // becomes "-.25".
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return s;
}

// The argument as text in Oracle's conversion (numbers as TO_CHAR prints them).
std::string AsText(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    // Integers are printed straight from 64 bits; going through a double would change digits above
    // 2^53.
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return OracleNumberText(sqlite3_value_double(v));
    case SQLITE_NULL: return {};
    default: return std::string(TextArg(v));
  }
}

// Returns a narrower view of the same bytes, so the caller's text must outlive it. Only these four
// ASCII characters are removed; a full-width blank stays.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A decimal text as a number: an integer when it has no point or exponent and fits.
struct Number {
  // Tells which of the two values below holds the number; the other one is then meaningless. A
  // default-constructed Number is the integer 0.
  bool is_int = true;
  std::int64_t i = 0;
  double d = 0;
  // An integer above 2^53 may lose its last digits here, which is why callers compare two integers
  // through `i` instead.
  double real() const { return is_int ? static_cast<double>(i) : d; }
};

// Tries an integer first and falls back to a real. "12" gives the integer 12, "12.50" and "1e3"
// give the reals 12.5 and 1000, and twenty nines overflow 64 bits and so become a real as well.
std::optional<Number> ParseNumberText(std::string_view s) {
  s = TrimSpaces(s);
  if (s.empty()) return std::nullopt;
  // std::from_chars refuses a leading plus sign, so it is dropped first; a lone "+" leaves nothing
  // and is no number.
  std::string_view body = s.front() == '+' ? s.substr(1) : s;
  if (body.empty()) return std::nullopt;
  Number n;
  auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), n.i);
  // The end pointer matters as much as the error code: for "12.5" from_chars succeeds with 12 and
  // stops at the point.
  if (ec == std::errc() && p == body.data() + body.size()) return n;
  n.is_int = false;
  // from_chars accepts "inf" and "nan"; Oracle does not.
  for (char c : body)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
      return std::nullopt;
  std::string tmp(body);
  if (tmp.front() == '.') tmp.insert(0, "0");
  else if (tmp.rfind("-.", 0) == 0) tmp.insert(1, "0");
  auto [q, ec2] = std::from_chars(tmp.data(), tmp.data() + tmp.size(), n.d);
  // The character check above lets texts such as "1-2" or "1.2.3" through; they fail here because
  // the parser stops before their end.
  if (ec2 != std::errc() || q != tmp.data() + tmp.size() || !std::isfinite(n.d)) return std::nullopt;
  return n;
}

// The argument as a number; false (with the error set) on text that is no number.
bool NumberArg(sqlite3_context* ctx, sqlite3_value* v, Number* out) {
  // NULL falls into the default branch and raises ORA-01722 as an empty text, so a function that
  // must answer NULL tests IsNullArg before it calls this.
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      out->is_int = true;
      out->i = sqlite3_value_int64(v);
      return true;
    case SQLITE_FLOAT:
      out->is_int = false;
      out->d = sqlite3_value_double(v);
      return true;
    default: {
      auto n = ParseNumberText(TextArg(v));
      if (!n) {
        // The error is now the function's result: the caller has to return at once and set no
        // other result over it.
        sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
        return false;
      }
      *out = *n;
      return true;
    }
  }
}

// Keeps the storage class, so an integer does not come back to SQL as a real.
void ResultNumber(sqlite3_context* ctx, const Number& n) {
  if (n.is_int) sqlite3_result_int64(ctx, n.i);
  else sqlite3_result_double(ctx, n.d);
}

// Every text result that may be empty goes through here to become NULL. SQLITE_TRANSIENT makes
// SQLite copy the bytes, which is needed because callers pass local strings.
void ResultText(sqlite3_context* ctx, const std::string& s) {
  if (s.empty()) sqlite3_result_null(ctx);
  else sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// In a text for which this is true, byte offsets and character indexes are the same, so SUBSTR and
// LENGTH can skip building the offset table.
bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Byte offsets of each character of a UTF-8 text, plus the end offset.
std::vector<size_t> CharOffsets(std::string_view s) {
  // "a月" has the bytes 1 + 3 and gives {0, 1, 4}. The number of characters is therefore size() -
  // 1, and an empty text gives {0}.
  std::vector<size_t> off;
  off.reserve(s.size() + 1);
  size_t i = 0;
  while (i < s.size()) {
    off.push_back(i);
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The length comes from the high bits of the lead byte: 110 means two bytes, 1110 three, 11110
    // four. A stray continuation byte counts as one.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A broken sequence counts as single bytes.
    for (size_t k = 1; k < len; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        // Falling back to one byte keeps the scan moving and keeps every offset inside the text.
        len = 1;
        break;
      }
    i += len;
  }
  // The end offset lets callers take the length of any character, the last included, as off[c + 1]
  // - off[c].
  off.push_back(s.size());
  return off;
}

// The value rounded to 15 significant digits, then its shortest decimal text: what
// Oracle's decimal arithmetic would hold (0.29 * 100 is 29, not 28.999999999999996).
std::string Decimal15(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  double r = std::strtod(buf, nullptr);
  return FormatReal(r);
}

// Rounds (or truncates) a decimal text to `places` decimals (negative: tens,
// hundreds...), half away from zero.
double RoundDecimal(double v, int places, bool truncate) {
  // Zero has no digit to round, and infinities and NaN have no decimal digits at all.
  if (!std::isfinite(v) || v == 0) return v;
  // Rounding works on decimal digits, not on the binary value. 2.675 to 2 places gives the digits
  // 2675 with the point after 1; 3 digits are kept, the dropped 5 turns 267 into 268, and 268e-2
  // is 2.68, though the double itself lies slightly below 2.675.
  std::string s = Decimal15(v);
  bool neg = false;
  if (s[0] == '-') {
    neg = true;
    s.erase(0, 1);
  }
  size_t dot = s.find('.');
  std::string ip = dot == std::string::npos ? s : s.substr(0, dot);
  std::string fp = dot == std::string::npos ? "" : s.substr(dot + 1);
  // All digits, with the point after `ip.size()` digits.
  std::string digits = ip + fp;
  long point = static_cast<long>(ip.size());
  long keep = point + places;  // digits kept
  // The wanted place lies left of the first digit by more than one position: 123 to -4 places has
  // keep = 3 - 4 = -1 and gives 0.
  if (keep < 0) return 0.0;
  // Nothing is to be cut off, but the value still comes back at 15 digits, so 28.999999999999996
  // leaves as 29.
  if (keep >= static_cast<long>(digits.size())) return std::strtod(Decimal15(v).c_str(), nullptr);
  // Only the first dropped digit decides. The sign was taken off before, so a half moves away from
  // zero on both sides.
  bool up = !truncate && digits[keep] >= '5';
  std::string kept = digits.substr(0, keep);
  if (kept.empty()) kept = "0";
  if (up) {
    long k = static_cast<long>(kept.size()) - 1;
    while (k >= 0) {
      if (kept[k] == '9') {
        kept[k] = '0';
        --k;
      } else {
        ++kept[k];
        break;
      }
    }
    if (k < 0) {
      // The carry ran through every kept digit. 9.99 to 1 place keeps 99, which turns into 00 and
      // then 100; the point moves from 1 to 2, and 100e-1 gives 10.
      kept.insert(0, "1");
      ++point;
      ++keep;
    }
  }
  std::string text = (neg ? "-" : "") + kept;
  // Scale back: the kept digits stand for digits[0..keep) with the point at `point`.
  long exp = point - static_cast<long>(kept.size());
  // Writing the exponent into the text and parsing once gives the double nearest to the decimal
  // result; multiplying by a power of ten could add a new error.
  text += "e" + std::to_string(exp);
  return std::strtod(text.c_str(), nullptr);
}

// ---------------------------------------------------------------- dates

// Our date texts: 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM[:SS]'.
bool ParseDateText(std::string_view s, rt::DateTime* d) {
  s = TrimSpaces(s);
  // A cheap test of the shape, which TO_CHAR and TRUNC rely on to tell a date from a number held
  // as text. The length is checked first so that s[4] exists.
  if (s.size() < 10 || s[4] != '-') return false;
  return rt::TryParseDateTime(s, *d);
}

// Used for reading only; FormatDate writes months as a number followed by 月.
const char* const kMonAbbr[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Indexed by Weekday(), so Sunday has to stay first.
const char* const kWeekday[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

int Weekday(const rt::DateTime& d) {  // 0 = Sunday
  // 1899-12-30 was a Saturday.
  std::int64_t n = d.DatePart().DayNumber();
  // Day 0 gives (0 + 6) % 7 = 6, Saturday, and day 1 gives 0, Sunday. Adding 7 before the second
  // modulo covers days before the epoch, where C++ leaves a negative remainder.
  return static_cast<int>(((n + 6) % 7 + 7) % 7);
}

// For 2024-03-01 this adds 1 + 31 + 29 = 61.
int DayOfYear(const rt::DateTime& d) {
  int n = d.day;
  for (int m = 1; m < d.month; ++m) n += rt::DaysInMonth(d.year, m);
  return n;
}

// One element of an Oracle date format.
struct FmtElem {
  enum Kind { Literal, YYYY, YYY, YY, Y, RRRR, RR, MM, MON, MONTH, DDD, DD, D, DY, DAY,
              HH24, HH12, MI, SS, AMPM, Q, FM, FX } kind;
  std::string text;  // Literal
};

// Cuts a format into elements for both directions, printing and reading. Elements are appended to
// `out`, so it has to be empty on entry; on false it may hold the part read so far.
bool ParseDateFormat(std::string_view f, std::vector<FmtElem>* out, std::string* err) {
  size_t i = 0;
  auto at = [&](std::string_view key) {
    return f.size() - i >= key.size() && IEquals(f.substr(i, key.size()), key);
  };
  while (i < f.size()) {
    const char c = f[i];
    if (c == '"') {
      size_t e = f.find('"', i + 1);
      if (e == std::string_view::npos) {
        *err = "ORA-01861: literal does not match format string";
        return false;
      }
      // The quotes are dropped and the text between them is taken as it stands, so YYYY"年" prints
      // the character. Unquoted, it would match no key and give ORA-01821.
      out->push_back({FmtElem::Literal, std::string(f.substr(i + 1, e - i - 1))});
      i = e + 1;
      continue;
    }
    if (c == '-' || c == '/' || c == ',' || c == '.' || c == ';' || c == ':' || c == ' ') {
      out->push_back({FmtElem::Literal, std::string(1, c)});
      ++i;
      continue;
    }
    struct Key { const char* k; FmtElem::Kind kind; };
    // The first key that matches wins, so a longer key must stand before any key that is its
    // prefix: YYYY before YY, MONTH before MON, DDD before DD before D, HH24 before HH. With that
    // order HH24MISS splits into HH24, MI and SS without separators.
    static const Key kKeys[] = {
        {"YYYY", FmtElem::YYYY}, {"SYYYY", FmtElem::YYYY}, {"RRRR", FmtElem::RRRR},
        {"YYY", FmtElem::YYY},   {"YY", FmtElem::YY},      {"RR", FmtElem::RR},
        {"Y", FmtElem::Y},       {"MONTH", FmtElem::MONTH}, {"MON", FmtElem::MON},
        {"MM", FmtElem::MM},     {"MI", FmtElem::MI},      {"DDD", FmtElem::DDD},
        {"DAY", FmtElem::DAY},   {"DY", FmtElem::DY},      {"DD", FmtElem::DD},
        {"D", FmtElem::D},       {"HH24", FmtElem::HH24},  {"HH12", FmtElem::HH12},
        {"HH", FmtElem::HH12},   {"SS", FmtElem::SS},      {"AM", FmtElem::AMPM},
        {"PM", FmtElem::AMPM},   {"A.M.", FmtElem::AMPM},  {"P.M.", FmtElem::AMPM},
        {"Q", FmtElem::Q},       {"FM", FmtElem::FM},      {"FX", FmtElem::FX}};
    bool found = false;
    for (const auto& k : kKeys) {
      if (at(k.k)) {
        out->push_back({k.kind, {}});
        i += std::strlen(k.k);
        found = true;
        break;
      }
    }
    if (!found) {
      *err = "ORA-01821: date format not recognized";
      return false;
    }
  }
  return true;
}

// `fill` switches the zero padding off, not on: callers pass the FM state. Pad(7, 2, false) gives
// "07" and Pad(7, 2, true) gives "7".
std::string Pad(int v, int width, bool fill) {
  std::string s = std::to_string(v);
  if (fill || static_cast<int>(s.size()) >= width) return s;
  return std::string(width - s.size(), '0') + s;
}

bool FormatDate(const rt::DateTime& d, std::string_view fmt, std::string* out, std::string* err) {
  // The whole format is parsed before anything is printed, and `out` is written only at the end,
  // so a failure leaves it untouched.
  std::vector<FmtElem> elems;
  if (!ParseDateFormat(fmt, &elems, err)) return false;
  bool fm = false;
  std::string s;
  for (const auto& e : elems) {
    switch (e.kind) {
      case FmtElem::Literal: s += e.text; break;
      case FmtElem::YYYY:
      case FmtElem::RRRR: s += Pad(d.year, 4, fm); break;
      case FmtElem::YYY: s += Pad(d.year % 1000, 3, fm); break;
      case FmtElem::YY:
      case FmtElem::RR: s += Pad(d.year % 100, 2, fm); break;
      case FmtElem::Y: s += std::to_string(d.year % 10); break;
      case FmtElem::MM: s += Pad(d.month, 2, fm); break;
      case FmtElem::MON:
      case FmtElem::MONTH: s += std::to_string(d.month) + "月"; break;
      case FmtElem::DDD: s += Pad(DayOfYear(d), 3, fm); break;
      case FmtElem::DD: s += Pad(d.day, 2, fm); break;
      // Weekday() counts from 0, while this element counts from 1 for Sunday.
      case FmtElem::D: s += std::to_string(Weekday(d) + 1); break;
      case FmtElem::DY:
      case FmtElem::DAY: s += kWeekday[Weekday(d)]; break;
      case FmtElem::HH24: s += Pad(d.hour, 2, fm); break;
      // Hours 0 and 12 both print as 12, and 13 prints as 01.
      case FmtElem::HH12: s += Pad(d.hour % 12 == 0 ? 12 : d.hour % 12, 2, fm); break;
      case FmtElem::MI: s += Pad(d.minute, 2, fm); break;
      case FmtElem::SS: s += Pad(d.second, 2, fm); break;
      case FmtElem::AMPM: s += d.hour < 12 ? "上午" : "下午"; break;
      // May gives (5 - 1) / 3 + 1 = 2 in integer division.
      case FmtElem::Q: s += std::to_string((d.month - 1) / 3 + 1); break;
      // Each FM flips the padding for the elements after it: on 3 May, FMMM-FMDD prints "5-03".
      case FmtElem::FM: fm = !fm; break;
      case FmtElem::FX: break;
    }
  }
  *out = std::move(s);
  return true;
}

// Reads up to `max` digits.
bool ReadInt(std::string_view s, size_t* i, int max, int* out) {
  size_t b = *i;
  int v = 0;
  while (*i < s.size() && *i - b < static_cast<size_t>(max) && s[*i] >= '0' && s[*i] <= '9')
    v = v * 10 + (s[(*i)++] - '0');
  if (*i == b) return false;
  *out = v;
  return true;
}

bool ParseDateWithFormat(std::string_view s, std::string_view fmt, rt::DateTime* out, std::string* err) {
  std::vector<FmtElem> elems;
  if (!ParseDateFormat(fmt, &elems, err)) return false;
  const rt::DateTime now = rt::Now();
  // Elements missing from the format keep these defaults: the current year and month, day 1,
  // midnight. A format of only HH24:MI therefore gives the first day of the current month.
  int year = now.year, month = now.month, day = 1, hour = 0, minute = 0, second = 0;
  bool pm = false, has_ampm = false;
  // The read position. It must not pass s.size(), because compare and substr on a string_view
  // throw beyond the end.
  size_t i = 0;
  auto fail = [&](const char* msg) {
    *err = msg;
    return false;
  };
  for (const auto& e : elems) {
    // Blanks before an element are skipped, as Oracle does.
    if (e.kind != FmtElem::Literal)
      while (i < s.size() && s[i] == ' ') ++i;
    switch (e.kind) {
      case FmtElem::Literal: {
        if (s.compare(i, e.text.size(), e.text) == 0) {
          i += e.text.size();
        } else if (e.text.size() == 1 && i < s.size() && std::strchr("-/,.;: ", s[i])) {
          ++i;  // any punctuation stands for any other
        } else if (e.text != " ") {
          // A blank in the format may be missing from the input; any other literal must be there,
          // or be matched by another punctuation mark.
          return fail("ORA-01861: literal does not match format string");
        }
        break;
      }
      case FmtElem::YYYY:
      case FmtElem::RRRR:
        if (!ReadInt(s, &i, 4, &year)) return fail("ORA-01841: (full) year must be between -4713 and +9999");
        break;
      case FmtElem::YYY:
      case FmtElem::YY:
      case FmtElem::RR:
      case FmtElem::Y: {
        int v;
        const int w = e.kind == FmtElem::YYY ? 3 : e.kind == FmtElem::Y ? 1 : 2;
        if (!ReadInt(s, &i, w, &v)) return fail("ORA-01861: literal does not match format string");
        // A fixed pivot: 49 becomes 2049 and 50 becomes 1950.
        if (e.kind == FmtElem::RR) year = v < 50 ? 2000 + v : 1900 + v;
        else {
          int mod = w == 3 ? 1000 : w == 2 ? 100 : 10;
          // Replaces the last digits of the current year. If that is 2025, YY with 24 gives 2025 -
          // 25 + 24 = 2024, and Y with 3 gives 2023.
          year = now.year - now.year % mod + v;
        }
        break;
      }
      case FmtElem::MM:
        if (!ReadInt(s, &i, 2, &month)) return fail("ORA-01843: not a valid month");
        break;
      case FmtElem::MON:
      case FmtElem::MONTH: {
        bool ok = false;
        for (int m = 0; m < 12 && !ok; ++m) {
          // Three letters decide the month and the remaining letters are skipped, so MON and MONTH
          // both accept "Mar" and "March".
          if (s.size() - i >= 3 && IEquals(s.substr(i, 3), kMonAbbr[m])) {
            month = m + 1;
            i += 3;
            while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'))) ++i;
            ok = true;
          }
        }
        if (!ok) {
          // The second attempt, for texts like "3月", uses its own cursor, so `i` moves only once
          // the whole form has matched. The character takes 3 bytes in UTF-8.
          size_t j = i;
          int m;
          if (ReadInt(s, &j, 2, &m) && s.compare(j, 3, "月") == 0) {
            month = m;
            i = j + 3;
            ok = true;
          }
        }
        if (!ok) return fail("ORA-01843: not a valid month");
        break;
      }
      case FmtElem::DD:
        // The range is not checked yet, as the month and year may come later in the format; the
        // final checks do it.
        if (!ReadInt(s, &i, 2, &day)) return fail("ORA-01847: day of month must be between 1 and last day of month");
        break;
      case FmtElem::DDD: {
        int v;
        if (!ReadInt(s, &i, 3, &v)) return fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        month = 1;
        day = v;  // resolved below
        while (month <= 12 && day > rt::DaysInMonth(year, month)) day -= rt::DaysInMonth(year, month++);
        // Day 366 of a common year runs past December and ends here.
        if (month > 12 || day < 1) return fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        break;
      }
      case FmtElem::HH24:
        // ReadInt takes no sign, so only the upper bound needs a test.
        if (!ReadInt(s, &i, 2, &hour) || hour > 23) return fail("ORA-01850: hour must be between 0 and 23");
        break;
      case FmtElem::HH12:
        if (!ReadInt(s, &i, 2, &hour) || hour < 1 || hour > 12) return fail("ORA-01849: hour must be between 1 and 12");
        break;
      case FmtElem::MI:
        if (!ReadInt(s, &i, 2, &minute) || minute > 59) return fail("ORA-01851: minutes must be between 0 and 59");
        break;
      case FmtElem::SS:
        if (!ReadInt(s, &i, 2, &second) || second > 59) return fail("ORA-01852: seconds must be between 0 and 59");
        break;
      case FmtElem::AMPM: {
        // The marker may stand before or after the hour, so it is only noted here and applied
        // after the loop.
        has_ampm = true;
        // Each marker is two characters of 3 bytes, hence the 6.
        if (s.compare(i, 6, "上午") == 0) i += 6;
        else if (s.compare(i, 6, "下午") == 0) { i += 6; pm = true; }
        else if (s.size() - i >= 2 && IEquals(s.substr(i, 2), "AM")) i += 2;
        else if (s.size() - i >= 2 && IEquals(s.substr(i, 2), "PM")) { i += 2; pm = true; }
        else return fail("ORA-01855: AM/A.M. or PM/P.M. required");
        break;
      }
      case FmtElem::D:
      case FmtElem::DY:
      case FmtElem::DAY:
      case FmtElem::Q:
        return fail("ORA-01820: format code cannot appear in date input format");
      case FmtElem::FM:
      case FmtElem::FX:
        break;
    }
  }
  while (i < s.size() && s[i] == ' ') ++i;
  // Input left over after the last element is an error; only trailing blanks are forgiven.
  if (i != s.size()) return fail("ORA-01830: date format picture ends before converting entire input string");
  // The modulo handles twelve o'clock: 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
  if (has_ampm) hour = hour % 12 + (pm ? 12 : 0);
  if (month < 1 || month > 12) return fail("ORA-01843: not a valid month");
  if (year < 1 || year > 9999) return fail("ORA-01841: (full) year must be between -4713 and +9999");
  // The month and year are checked before this line because DaysInMonth needs both. This is where
  // 30 February is refused.
  if (day < 1 || day > rt::DaysInMonth(year, month))
    return fail("ORA-01847: day of month must be between 1 and last day of month");
  *out = rt::DateTime{year, month, day, hour, minute, second};
  return true;
}

// SQLite has no date type, so dates pass from function to function as text, and ParseDateText
// recognises them again on the way in.
void ResultDate(sqlite3_context* ctx, const rt::DateTime& d) { ResultText(ctx, d.ToText()); }

// ---------------------------------------------------------------- number formats

// TO_CHAR(number, format) for the numeric format models 9, 0, ',', '.', 'G', 'D', FM.
bool FormatNumber(double v, std::string_view fmt, std::string* out, std::string* err) {
  // Splits the model at its point, rounds the value to the number of decimals, then lays the
  // integer digits over the model from right to left. Outside FM the blanks keep columns of
  // numbers aligned.
  bool fm = false;
  if (fmt.size() >= 2 && IEquals(fmt.substr(0, 2), "FM")) {
    fm = true;
    fmt.remove_prefix(2);
  }
  std::string ip, fp;  // integer and fraction models
  bool seen_point = false;
  for (char c : fmt) {
    char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (u == 'G') u = ',';
    if (u == 'D') u = '.';
    if (u == '.') {
      // A second point, or D after a point, makes the model invalid.
      if (seen_point) { *err = "ORA-01481: invalid number format model"; return false; }
      seen_point = true;
    } else if (u == '9' || u == '0' || u == ',') {
      (seen_point ? fp : ip) += u;
    } else {
      *err = "ORA-01481: invalid number format model";
      return false;
    }
  }
  const int decimals = static_cast<int>(fp.size());
  // Rounding comes before the digits are split, so that a carry reaches the integer part: 9.995
  // under 9.99 becomes 10, which no longer fits the single integer place and prints as #####.
  const double r = RoundDecimal(v, decimals, false);
  // The sign is taken from the rounded value, so -0.001 under 0.00 prints without a minus.
  const bool neg = r < 0;
  std::string digits = FormatReal(std::fabs(r));
  std::string idig = digits, fdig;
  if (size_t dot = digits.find('.'); dot != std::string::npos) {
    idig = digits.substr(0, dot);
    fdig = digits.substr(dot + 1);
  }
  // Adds the zeros the number text leaves out: 1.5 under 9.99 has the fraction "5", which becomes
  // "50".
  fdig.resize(decimals, '0');
  // A zero integer part counts as no digits, so the model decides how it looks: 0.5 prints as
  // ".50" after blanks under 9.99, but as "0.50" under 0.99.
  if (idig == "0") idig.clear();
  int slots = 0;
  for (char c : ip) slots += c != ',';
  // A number too wide for the model prints as # signs and is no error, so the query goes on.
  if (static_cast<int>(idig.size()) > slots) {
    *out = std::string(fmt.size() + 1, '#');
    return true;
  }
  // Integer part, right to left over the model.
  std::string res;
  int k = static_cast<int>(idig.size()) - 1;
  // From the leftmost 0 of the model onwards, places without a digit print zeros instead of
  // blanks: 7 under 0999 gives 0007.
  size_t first_zero = ip.find('0');
  for (int m = static_cast<int>(ip.size()) - 1; m >= 0; --m) {
    const char c = ip[m];
    if (c == ',') {
      // A comma appears only when something is printed to its left, a digit still to come or a
      // forced zero. 1234 under 9,999 gives 1,234, while for 34 the comma's place becomes a blank.
      if (k >= 0 || (first_zero != std::string::npos && static_cast<size_t>(m) > first_zero)) res.insert(0, ",");
      else if (!fm) res.insert(0, " ");
      continue;
    }
    if (k >= 0) res.insert(0, 1, idig[k--]);
    else if (c == '0' || (first_zero != std::string::npos && static_cast<size_t>(m) >= first_zero)) res.insert(0, "0");
    else if (!fm) res.insert(0, " ");
  }
  // Oracle prints a lone "0" when the value has no integer digits and no decimals.
  bool any_digit = res.find_first_not_of(" ,") != std::string::npos;
  if (!any_digit && decimals == 0) {
    // The zero replaces the last blank instead of being added, so the width stays that of the
    // model.
    if (!res.empty() && res.back() == ' ') res.back() = '0';
    else res += "0";
  }
  if (decimals > 0) res += "." + fdig;
  // Sign: a blank (or '-') before the first printed character.
  size_t lead = res.find_first_not_of(' ');
  if (lead == std::string::npos) lead = res.size();
  if (neg) {
    if (lead > 0) res[lead - 1] = '-';
    else res.insert(0, "-");
    if (!fm) res.insert(0, " ");
  } else if (!fm) {
    // The blank stands where a minus would go: 34 under 999 prints as two blanks and 34, four
    // characters for a model of three.
    res.insert(0, " ");
  }
  if (fm) {
    size_t b = res.find_first_not_of(' ');
    res = b == std::string::npos ? "" : res.substr(b);
  }
  *out = res;
  return true;
}

// ---------------------------------------------------------------- functions

void FnNvl(sqlite3_context* ctx, int, sqlite3_value** a) {
  // The chosen argument is passed through with its own type, so a number stays a number.
  sqlite3_result_value(ctx, IsNullArg(a[0]) ? a[1] : a[0]);
}

void FnNvl2(sqlite3_context* ctx, int, sqlite3_value** a) {
  sqlite3_result_value(ctx, IsNullArg(a[0]) ? a[2] : a[1]);
}

// Oracle's equality for DECODE and friends: NULL matches NULL; numbers compare by
// value; a number and a numeric text compare as numbers.
bool OracleEqual(sqlite3_value* x, sqlite3_value* y) {
  // NULL is settled first and, unlike SQL's own equality, equals NULL; this lets DECODE(x, NULL,
  // ...) find missing values.
  const bool xn = IsNullArg(x), yn = IsNullArg(y);
  if (xn || yn) return xn && yn;
  const int tx = sqlite3_value_type(x), ty = sqlite3_value_type(y);
  const bool numx = tx == SQLITE_INTEGER || tx == SQLITE_FLOAT;
  const bool numy = ty == SQLITE_INTEGER || ty == SQLITE_FLOAT;
  if (numx && numy) {
    // Two integers are compared in 64 bits; as doubles, 2^53 and 2^53 + 1 would be equal.
    if (tx == SQLITE_INTEGER && ty == SQLITE_INTEGER) return sqlite3_value_int64(x) == sqlite3_value_int64(y);
    return sqlite3_value_double(x) == sqlite3_value_double(y);
  }
  if (numx || numy) {
    // Text that is no number simply does not match; DECODE then goes on to its next pair instead
    // of raising ORA-01722.
    auto n = ParseNumberText(TextArg(numx ? y : x));
    if (!n) return false;
    return n->real() == sqlite3_value_double(numx ? x : y);
  }
  // Two texts must agree byte for byte, so case and trailing blanks count.
  return TextArg(x) == TextArg(y);
}

void FnDecode(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  // The function is registered for any number of arguments, so SQLite does not check the count.
  if (argc < 3) {
    sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
    return;
  }
  int i = 1;
  // Walks the pairs of search value and result. With six arguments the pairs start at 1 and 3, and
  // the loop ends at i = 5, the default; with five, i = 5 is past the end and the result is NULL.
  for (; i + 1 < argc; i += 2) {
    if (OracleEqual(a[0], a[i])) {
      sqlite3_result_value(ctx, a[i + 1]);
      return;
    }
  }
  if (i < argc) sqlite3_result_value(ctx, a[i]);
  else sqlite3_result_null(ctx);
}

int CompareForOrder(sqlite3_value* x, sqlite3_value* y, bool numeric) {
  // GreatestLeast has refused text that is no number before it calls this, so the zero used as a
  // fallback below does not decide a result.
  if (numeric) {
    Number a, b;
    auto get = [](sqlite3_value* v, Number* n) {
      if (sqlite3_value_type(v) == SQLITE_INTEGER) { n->is_int = true; n->i = sqlite3_value_int64(v); }
      else if (sqlite3_value_type(v) == SQLITE_FLOAT) { n->is_int = false; n->d = sqlite3_value_double(v); }
      else *n = ParseNumberText(TextArg(v)).value_or(Number{});
    };
    get(x, &a);
    get(y, &b);
    if (a.is_int && b.is_int) return a.i < b.i ? -1 : a.i > b.i;
    return a.real() < b.real() ? -1 : a.real() > b.real();
  }
  // Text order is byte order, which for UTF-8 is code point order, not a language's alphabet.
  std::string sx = AsText(x), sy = AsText(y);
  return sx.compare(sy) < 0 ? -1 : sx.compare(sy) > 0;
}

void GreatestLeast(sqlite3_context* ctx, int argc, sqlite3_value** a, bool greatest) {
  if (argc < 1) {
    sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
    return;
  }
  // Oracle compares in the type of the first argument.
  const int t0 = sqlite3_value_type(a[0]);
  // The first argument decides how all are compared: GREATEST(10, '9') compares numbers and gives
  // 10, GREATEST('10', 9) compares texts and gives 9.
  const bool numeric = t0 == SQLITE_INTEGER || t0 == SQLITE_FLOAT;
  int best = 0;
  for (int i = 0; i < argc; ++i) {
    if (IsNullArg(a[i])) {
      sqlite3_result_null(ctx);
      return;
    }
    if (numeric && sqlite3_value_type(a[i]) != SQLITE_INTEGER && sqlite3_value_type(a[i]) != SQLITE_FLOAT &&
        !ParseNumberText(TextArg(a[i]))) {
      sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
      return;
    }
    const int c = CompareForOrder(a[i], a[best], numeric);
    // The comparison is strict, so among equal values the first argument is returned.
    if (greatest ? c > 0 : c < 0) best = i;
  }
  sqlite3_result_value(ctx, a[best]);
}
void FnGreatest(sqlite3_context* ctx, int argc, sqlite3_value** a) { GreatestLeast(ctx, argc, a, true); }
void FnLeast(sqlite3_context* ctx, int argc, sqlite3_value** a) { GreatestLeast(ctx, argc, a, false); }

// A NULL side adds nothing, since AsText gives an empty text for it; only two empty sides make the
// result NULL.
void FnConcat(sqlite3_context* ctx, int, sqlite3_value** a) { ResultText(ctx, AsText(a[0]) + AsText(a[1])); }

void FnToChar(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  if (IsNullArg(a[0])) {
    sqlite3_result_null(ctx);
    return;
  }
  const int t = sqlite3_value_type(a[0]);
  std::string out, err;
  if (t == SQLITE_TEXT) {
    rt::DateTime d;
    // Date texts are tried first. Other text comes back unchanged when there is no format, and is
    // read as a number when there is one.
    if (ParseDateText(TextArg(a[0]), &d)) {
      if (argc < 2 || IsNullArg(a[1])) {
        if (argc >= 2) sqlite3_result_null(ctx);
        else ResultText(ctx, d.ToText());
        return;
      }
      if (!FormatDate(d, TextArg(a[1]), &out, &err)) {
        sqlite3_result_error(ctx, err.c_str(), -1);
        return;
      }
      ResultText(ctx, out);
      return;
    }
    if (argc < 2) {
      sqlite3_result_value(ctx, a[0]);
      return;
    }
  }
  Number n;
  if (!NumberArg(ctx, a[0], &n)) return;
  if (argc < 2) {
    // Without a format an integer is printed from its 64 bits; with a format it goes through a
    // double and keeps 15 significant digits.
    ResultText(ctx, n.is_int ? std::to_string(n.i) : OracleNumberText(n.d));
    return;
  }
  if (IsNullArg(a[1])) {
    sqlite3_result_null(ctx);
    return;
  }
  if (!FormatNumber(n.real(), TextArg(a[1]), &out, &err)) {
    sqlite3_result_error(ctx, err.c_str(), -1);
    return;
  }
  ResultText(ctx, out);
}

void FnToDate(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  if (IsNullArg(a[0])) {
    sqlite3_result_null(ctx);
    return;
  }
  // Numbers are turned into text first, so TO_DATE(20240315, 'YYYYMMDD') works.
  std::string text = AsText(a[0]);
  rt::DateTime d;
  std::string err;
  if (argc >= 2 && !IsNullArg(a[1])) {
    if (ParseDateWithFormat(text, TextArg(a[1]), &d, &err)) {
      ResultDate(ctx, d);
      return;
    }
    // A value that is a date already (a date column) stays that date.
    if (ParseDateText(text, &d) && TrimSpaces(text).size() == 19) {
      ResultDate(ctx, d);
      return;
    }
    sqlite3_result_error(ctx, err.c_str(), -1);
    return;
  }
  // Reached only when the format was given but is NULL; a missing format goes on to the default
  // date form.
  if (argc >= 2) {
    sqlite3_result_null(ctx);
    return;
  }
  if (!ParseDateText(text, &d)) {
    sqlite3_result_error(ctx, "ORA-01861: literal does not match format string", -1);
    return;
  }
  ResultDate(ctx, d);
}

void FnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  if (IsNullArg(a[0])) {
    sqlite3_result_null(ctx);
    return;
  }
  const int t = sqlite3_value_type(a[0]);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    sqlite3_result_value(ctx, a[0]);
    return;
  }
  std::string text(TextArg(a[0]));
  if (argc >= 2 && !IsNullArg(a[1])) {
    // The format serves only to allow group separators: '1,234.5' with 9,999.9 loses its comma and
    // gives 1234.5, while the same text without a format raises ORA-01722.
    std::string_view f = TextArg(a[1]);
    if (f.find(',') != std::string_view::npos || f.find('G') != std::string_view::npos ||
        f.find('g') != std::string_view::npos)
      std::erase(text, ',');
  }
  auto n = ParseNumberText(text);
  if (!n) {
    sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
    return;
  }
  ResultNumber(ctx, *n);
}

// TRUNC or ROUND of a number to `places` decimals; an integral result is an integer.
void RoundOrTrunc(sqlite3_context* ctx, int argc, sqlite3_value** a, bool truncate) {
  if (IsNullArg(a[0]) || (argc > 1 && IsNullArg(a[1]))) {
    sqlite3_result_null(ctx);
    return;
  }
  Number n;
  if (!NumberArg(ctx, a[0], &n)) return;
  int places = 0;
  if (argc > 1) {
    Number p;
    if (!NumberArg(ctx, a[1], &p)) return;
    // A fractional number of places is cut towards zero.
    places = static_cast<int>(p.is_int ? p.i : std::trunc(p.d));
  }
  if (n.is_int) {
    // An integer has no decimals to lose, so it returns unchanged and keeps all 64 bits.
    if (places >= 0) {
      sqlite3_result_int64(ctx, n.i);
      return;
    }
    // Only negative places get here: 1250 to -2 rounds to 1300 and truncates to 1200.
    n.is_int = false;
    n.d = static_cast<double>(n.i);
  }
  const double r = RoundDecimal(n.d, places, truncate);
  // The bound lies just under 2^63, about 9.22e18, so the cast stays in range; larger results
  // remain real.
  if (places <= 0 && std::fabs(r) < 9.0e18) sqlite3_result_int64(ctx, static_cast<std::int64_t>(r));
  else sqlite3_result_double(ctx, r == 0 ? 0.0 : r);
}

bool TruncDate(const rt::DateTime& d, std::string_view fmt, rt::DateTime* out) {
  const std::string f = Upper(TrimSpaces(fmt));
  // Starts from midnight of the same day; the branches below move it back further or put the hour
  // and minute back.
  rt::DateTime r = d.DatePart();
  // Nothing is left to do for a day, but the branch is needed, since a format matched by none of
  // them is an error.
  if (f == "DD" || f == "DDD" || f == "J") {
  } else if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM") {
    r.day = 1;
  } else if (f == "YYYY" || f == "SYYYY" || f == "YYY" || f == "YY" || f == "Y" || f == "YEAR" ||
             f == "RRRR" || f == "RR") {
    r.day = 1;
    r.month = 1;
  } else if (f == "Q") {
    r.day = 1;
    // Integer division finds the first month of the quarter: August gives 7 / 3 * 3 + 1 = 7.
    r.month = (d.month - 1) / 3 * 3 + 1;
  } else if (f == "HH" || f == "HH24" || f == "HH12") {
    r.hour = d.hour;
  } else if (f == "MI") {
    r.hour = d.hour;
    r.minute = d.minute;
  } else {
    return false;
  }
  *out = r;
  return true;
}

void FnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  // Only text can be a date here. Text that is not a date, such as '12.7', goes on to the numeric
  // truncation.
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
    rt::DateTime d;
    if (ParseDateText(TextArg(a[0]), &d)) {
      if (argc > 1 && IsNullArg(a[1])) {
        sqlite3_result_null(ctx);
        return;
      }
      rt::DateTime r;
      if (!TruncDate(d, argc > 1 ? TextArg(a[1]) : std::string_view("DD"), &r)) {
        sqlite3_result_error(ctx, "ORA-01898: too many precision specifiers", -1);
        return;
      }
      ResultDate(ctx, r);
      return;
    }
  }
  RoundOrTrunc(ctx, argc, a, true);
}

void FnRound(sqlite3_context* ctx, int argc, sqlite3_value** a) { RoundOrTrunc(ctx, argc, a, false); }

void FnMod(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (IsNullArg(a[0]) || IsNullArg(a[1])) {
    sqlite3_result_null(ctx);
    return;
  }
  Number x, y;
  if (!NumberArg(ctx, a[0], &x) || !NumberArg(ctx, a[1], &y)) return;
  if (x.is_int && y.is_int) {
    // A zero divisor returns the dividend, which is Oracle's rule; in C++ the integer operation
    // would be undefined.
    if (y.i == 0) sqlite3_result_int64(ctx, x.i);
    else if (y.i == -1) sqlite3_result_int64(ctx, 0);
    else sqlite3_result_int64(ctx, x.i % y.i);
    return;
  }
  const double xd = x.real(), yd = y.real();
  if (yd == 0) {
    sqlite3_result_double(ctx, xd);
    return;
  }
  // Rounding to 12 decimals removes the binary residue of the subtraction: 5.3 - 4 is
  // 1.2999999999999998 as a double and comes back as 1.3.
  sqlite3_result_double(ctx, RoundDecimal(xd - yd * std::trunc(xd / yd), 12, false));
}

void FnInstr(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  for (int i = 0; i < argc; ++i)
    if (IsNullArg(a[i])) {
      sqlite3_result_null(ctx);
      return;
    }
  const std::string s = AsText(a[0]), sub = AsText(a[1]);
  // The start position and the occurrence are both 1 when left out.
  Number pn{true, 1, 0}, on{true, 1, 0};
  if (argc > 2 && !NumberArg(ctx, a[2], &pn)) return;
  if (argc > 3 && !NumberArg(ctx, a[3], &on)) return;
  const long pos = static_cast<long>(pn.is_int ? pn.i : std::trunc(pn.d));
  const long occ = static_cast<long>(on.is_int ? on.i : std::trunc(on.d));
  if (occ < 1) {
    sqlite3_result_error(ctx, "ORA-01428: argument is out of range", -1);
    return;
  }
  if (pos == 0) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  const auto off = CharOffsets(s);
  const long n = static_cast<long>(off.size()) - 1;
  auto match_at = [&](long c) {  // c: 0-based character index
    // Compares bytes, but only from the start of a character, so a match cannot begin in the
    // middle of one.
    return s.compare(off[c], sub.size(), sub) == 0;
  };
  long found = 0;
  if (pos > 0) {
    for (long c = pos - 1; c < n; ++c)
      if (match_at(c) && ++found == occ) {
        sqlite3_result_int64(ctx, c + 1);
        return;
      }
  } else {
    // Counting from the end: the search runs backwards from character n + pos + 1.
    for (long c = n + pos; c >= 0; --c)
      if (c < n && match_at(c) && ++found == occ) {
        sqlite3_result_int64(ctx, c + 1);
        return;
      }
  }
  sqlite3_result_int(ctx, 0);
}

void FnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  for (int i = 0; i < argc; ++i)
    if (IsNullArg(a[i])) {
      sqlite3_result_null(ctx);
      return;
    }
  // Text arguments are read in place; numbers get their Oracle text first.
  std::string holder;
  // May view `holder`, which therefore has to live as long as it does.
  std::string_view s;
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
    s = TextArg(a[0]);
  } else {
    holder = AsText(a[0]);
    s = holder;
  }
  Number sn, ln;
  if (!NumberArg(ctx, a[1], &sn)) return;
  if (argc > 2 && !NumberArg(ctx, a[2], &ln)) return;
  const bool ascii = IsAscii(s);
  std::vector<size_t> off;
  if (!ascii) off = CharOffsets(s);
  const long n = ascii ? static_cast<long>(s.size()) : static_cast<long>(off.size()) - 1;
  // Maps a character index to its byte offset; index n is valid and gives the end of the text.
  auto at = [&](long c) { return ascii ? static_cast<size_t>(c) : off[c]; };
  long start = static_cast<long>(sn.is_int ? sn.i : std::trunc(sn.d));
  // Position 0 means 1. A negative one counts from the end: -3 in a text of 6 characters becomes
  // 4.
  if (start == 0) start = 1;
  if (start < 0) start = n + start + 1;
  if (start < 1 || start > n) {
    sqlite3_result_null(ctx);
    return;
  }
  long len = n - start + 1;
  if (argc > 2) {
    // The length is compared as a double and cast only when it is smaller than the rest of the
    // text, so a huge length cannot overflow the cast.
    const double l = ln.is_int ? static_cast<double>(ln.i) : std::trunc(ln.d);
    if (l < 1) {
      sqlite3_result_null(ctx);
      return;
    }
    if (l < static_cast<double>(len)) len = static_cast<long>(l);
  }
  // For '年2024' from 1 with length 2 the offsets are 0 and 4, three bytes for the first character
  // and one for the digit. The length is at least 1 here, so the piece is not empty.
  const size_t b = at(start - 1), e = at(start - 1 + len);
  sqlite3_result_text(ctx, s.data() + b, static_cast<int>(e - b), SQLITE_TRANSIENT);
}

// Trims the characters of `set` (default: blank) from the chosen ends.
void TrimImpl(sqlite3_context* ctx, int argc, sqlite3_value** a, bool left, bool right) {
  if (IsNullArg(a[0]) || (argc > 1 && IsNullArg(a[1]))) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string s = AsText(a[0]);
  const std::string set = argc > 1 ? AsText(a[1]) : std::string(" ");
  // The set is cut into whole characters; comparing single bytes could remove part of a multi-byte
  // character.
  const auto soff = CharOffsets(set);
  std::vector<std::string_view> chars;
  for (size_t i = 0; i + 1 < soff.size(); ++i)
    chars.push_back(std::string_view(set).substr(soff[i], soff[i + 1] - soff[i]));
  const auto off = CharOffsets(s);
  long b = 0, e = static_cast<long>(off.size()) - 1;
  auto in_set = [&](long c) {
    std::string_view ch = std::string_view(s).substr(off[c], off[c + 1] - off[c]);
    for (auto x : chars)
      if (x == ch) return true;
    return false;
  };
  if (left)
    while (b < e && in_set(b)) ++b;
  if (right)
    while (e > b && in_set(e - 1)) --e;
  // When everything was trimmed, both ends meet and the empty text becomes NULL.
  ResultText(ctx, s.substr(off[b], off[e] - off[b]));
}
void FnTrim(sqlite3_context* ctx, int argc, sqlite3_value** a) { TrimImpl(ctx, argc, a, true, true); }
void FnLtrim(sqlite3_context* ctx, int argc, sqlite3_value** a) { TrimImpl(ctx, argc, a, true, false); }
void FnRtrim(sqlite3_context* ctx, int argc, sqlite3_value** a) { TrimImpl(ctx, argc, a, false, true); }

void FnLength(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (IsNullArg(a[0])) {
    sqlite3_result_null(ctx);
    return;
  }
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
    const std::string_view t = TextArg(a[0]);
    if (IsAscii(t)) {
      sqlite3_result_int64(ctx, static_cast<std::int64_t>(t.size()));
      return;
    }
  }
  // A number is measured in its Oracle text, so LENGTH(0.5) is 2, for ".5".
  sqlite3_result_int64(ctx, static_cast<std::int64_t>(CharOffsets(AsText(a[0])).size()) - 1);
}

void PadImpl(sqlite3_context* ctx, int argc, sqlite3_value** a, bool left) {
  for (int i = 0; i < argc; ++i)
    if (IsNullArg(a[i])) {
      sqlite3_result_null(ctx);
      return;
    }
  const std::string s = AsText(a[0]);
  Number wn;
  if (!NumberArg(ctx, a[1], &wn)) return;
  const long width = static_cast<long>(wn.is_int ? wn.i : std::trunc(wn.d));
  if (width < 1) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string pad = argc > 2 ? AsText(a[2]) : std::string(" ");
  const auto off = CharOffsets(s);
  const long n = static_cast<long>(off.size()) - 1;
  // A text that is already long enough is cut from the right in both directions: LPAD('12345', 3)
  // gives '123'.
  if (n >= width) {
    ResultText(ctx, s.substr(0, off[width]));
    return;
  }
  const auto poff = CharOffsets(pad);
  // At least 1, since an empty pad text has already returned NULL above; the modulo in the loop
  // relies on this.
  const long pn = static_cast<long>(poff.size()) - 1;
  std::string fill;
  for (long k = 0; k < width - n; ++k) {
    // Repeats the pad text character by character and may stop inside it: LPAD('7', 4, 'ab') gives
    // 'aba7'.
    const long c = k % pn;
    fill.append(pad, poff[c], poff[c + 1] - poff[c]);
  }
  ResultText(ctx, left ? fill + s : s + fill);
}
void FnLpad(sqlite3_context* ctx, int argc, sqlite3_value** a) { PadImpl(ctx, argc, a, true); }
void FnRpad(sqlite3_context* ctx, int argc, sqlite3_value** a) { PadImpl(ctx, argc, a, false); }

void FnSysdate(sqlite3_context* ctx, int, sqlite3_value**) { ResultDate(ctx, rt::Now()); }

// Runs a one-value query on the function's own connection.
bool QueryOne(sqlite3_context* ctx, const char* sql, const std::vector<sqlite3_value*>& args,
              std::optional<std::string>* text, std::optional<std::int64_t>* integer) {
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied into the result before the statement
    // is finalized. Finalizing a null statement does nothing.
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    sqlite3_finalize(st);
    return false;
  }
  for (size_t i = 0; i < args.size(); ++i) sqlite3_bind_value(st, static_cast<int>(i + 1), args[i]);
  // A single step: a query that can match several rows has to put the wanted one first.
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    // No row and a NULL value both leave the outputs empty and still count as success; false means
    // an error result has been set.
    if (sqlite3_column_type(st, 0) != SQLITE_NULL) {
      if (text) *text = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                     sqlite3_column_bytes(st, 0));
      if (integer) *integer = sqlite3_column_int64(st, 0);
    }
  } else if (rc != SQLITE_DONE) {
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    sqlite3_finalize(st);
    return false;
  }
  sqlite3_finalize(st);
  return true;
}

// Fnd_Profile.VALUE(name): the site-level value (LEVEL_ID 10001) of the option of
// that name (compared ignoring case, as the profile package upper-cases names). The
// value is kept for the rest of the statement when the name is a constant.
void FnProfileValue(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (IsNullArg(a[0])) {
    sqlite3_result_null(ctx);
    return;
  }
  // A null pointer means the name has not been looked up yet, whereas a stored empty optional
  // means it was looked up and has no value. Missing options are thus remembered too.
  if (auto* cached = static_cast<std::optional<std::string>*>(sqlite3_get_auxdata(ctx, 0))) {
    if (*cached) ResultText(ctx, **cached);
    else sqlite3_result_null(ctx);
    return;
  }
  std::optional<std::string> v;
  // The name in exactly the given case sorts first, then the lowest option id, since QueryOne
  // reads only the first row.
  static const char* kSql =
      "SELECT v.PROFILE_OPTION_VALUE FROM main.FND_PROFILE_OPTIONS o "
      "JOIN main.FND_PROFILE_OPTION_VALUES v ON v.PROFILE_OPTION_ID = o.PROFILE_OPTION_ID "
      "AND v.APPLICATION_ID = o.APPLICATION_ID "
      "WHERE upper(o.PROFILE_OPTION_NAME) = upper(?1) AND v.LEVEL_ID = 10001 "
      "ORDER BY o.PROFILE_OPTION_NAME = ?1 DESC, o.PROFILE_OPTION_ID";
  if (!QueryOne(ctx, kSql, {a[0]}, &v, nullptr)) return;
  if (v) ResultText(ctx, *v);
  else sqlite3_result_null(ctx);
  // This comes after the result is set, because SQLite may destroy the stored object during this
  // very call. A failed query returns earlier and is not remembered.
  sqlite3_set_auxdata(ctx, 0, new std::optional<std::string>(v),
                      [](void* p) { delete static_cast<std::optional<std::string>*>(p); });
}

// NRV_NFLEX_LEN(code, value set, year): the code length of the level below `code` in
// the value set: the shortest value that extends `code` by an even number of
// characters, among the values valid in that year (the chart-year rule of the ledger
// queries). Every level adds two characters in both charts, which share one value set:
// so the old chart's 101 is not taken for the parent of the new chart's 1011, nor the
// new chart's 1002 for that of an odd-length code 1002011. A code without a lower
// level gives its own length.
void FnNflexLen(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (IsNullArg(a[0]) || IsNullArg(a[1])) {
    sqlite3_result_null(ctx);
    return;
  }
  // LENGTH and SUBSTR in this text are the versions registered below, on the same connection. For
  // code 1002 with the values 100201 and 10020101 the answer is 6. A year other than the text
  // '2006', NULL included, takes the 2007 branch.
  static const char* kSql =
      "SELECT MIN(LENGTH(FLEX_VALUE)) FROM main.FND_FLEX_VALUES_VL "
      "WHERE FLEX_VALUE_SET_ID = ?2 AND LENGTH(FLEX_VALUE) > LENGTH(?1) "
      "AND (LENGTH(FLEX_VALUE) - LENGTH(?1)) % 2 = 0 "
      "AND SUBSTR(FLEX_VALUE, 1, LENGTH(?1)) = ?1 "
      "AND (CASE WHEN ?3 = '2006' THEN "
      "       CASE WHEN SUBSTR(START_DATE_ACTIVE, 1, 10) IN ('9999-01-01', '2007-01-01') "
      "            THEN '2007' ELSE '2006' END = '2006' "
      "     ELSE CASE WHEN SUBSTR(END_DATE_ACTIVE, 1, 10) = '2006-12-31' "
      "            THEN '2006' ELSE '2007' END = '2007' END)";
  std::optional<std::int64_t> len;
  if (!QueryOne(ctx, kSql, {a[0], a[1], a[2]}, nullptr, &len)) return;
  // MIN over no rows gives one row holding NULL, so an empty `len` means that no lower level was
  // found.
  if (len) sqlite3_result_int64(ctx, *len);
  else sqlite3_result_int64(ctx, static_cast<std::int64_t>(CharOffsets(AsText(a[0])).size()) - 1);
}

// Nrv_Qx_Getref5(reference5, voucher number): the invoice number a payables
// accounting line refers to. A line that carries it in REFERENCE5 gives it; a line
// without one (the cash side of a payment) takes it from a payment line of the same
// voucher that has one; otherwise NULL, which matches no invoice.
void FnGetref5(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (!IsNullArg(a[0])) {
    ResultText(ctx, AsText(a[0]));
    return;
  }
  if (IsNullArg(a[1])) {
    sqlite3_result_null(ctx);
    return;
  }
  // MIN makes the choice repeatable when several payment lines of the voucher carry a number.
  static const char* kSql =
      "SELECT MIN(REFERENCE5) FROM main.AP_AE_LINES_ALL "
      "WHERE SUBLEDGER_DOC_SEQUENCE_VALUE = ?1 AND REFERENCE6 = 'AP Payments' "
      "AND REFERENCE5 IS NOT NULL AND REFERENCE5 <> ''";
  std::optional<std::string> v;
  if (!QueryOne(ctx, kSql, {a[1]}, &v, nullptr)) return;
  if (v) ResultText(ctx, *v);
  else sqlite3_result_null(ctx);
}

// ---------------------------------------------------------------- exact SUM
//
// Each value is taken at its shortest decimal form (the text that reads back as the
// same double) and accumulated as an integer count of 1e-9 units in 128 bits, so
// 0.1 + 0.2 - 0.3 is exactly 0 and no binary residue builds up over a million rows.
// Digits beyond the ninth decimal are rounded half away from zero. The total goes
// back to the nearest double of its exact decimal value; a total of integers only
// stays an integer.

using i128 = __int128;
// One unit is 1e-9. Integers are multiplied by this too, so that integers and reals share one
// total.
constexpr std::int64_t kScale = 1000000000;  // 1e9

// SQLite hands out zero-filled memory and no constructor runs, so all-zero bytes must stay a valid
// empty state; a member such as std::string would break this.
struct SumState {
  i128 total = 0;
  std::int64_t count = 0;      // non-NULL values
  // While this is zero, the total can go back as an integer.
  std::int64_t reals = 0;      // how many of them were not integers
  long double inexact = 0;     // values out of range of the scaled total (rare)
  bool has_inexact = false;
};

// The scaled value of a double; false when it is not finite or too large.
bool ScaleDouble(double v, i128* out) {
  // At this limit a scaled value is 1e36, against about 1.7e38 for the largest 128-bit integer,
  // which leaves room to add up many of them.
  if (!std::isfinite(v) || std::fabs(v) > 1e27) return false;
  // Fast path: below 2^22 a value with at most nine decimals is the nearest
  // integer of v * 1e9, and reads back as v.
  if (std::fabs(v) < 4194304.0) {
    const long double x = static_cast<long double>(v) * 1e9L;
    const long long r = std::llroundl(x);
    // Reading the value back proves that nothing was lost: 0.1 gives 100000000 units and passes,
    // 1/3 gives 333333333 units, reads back differently and takes the slow path.
    if (static_cast<double>(static_cast<long double>(r) / 1e9L) == v) {
      *out = r;
      return true;
    }
  }
  // Shortest decimal form, in scientific notation: d.ddddde±x.
  char buf[64];
  // Without a precision argument to_chars writes the fewest digits that read back as the same
  // double.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  if (ec != std::errc()) return false;
  std::string_view s(buf, p - buf);
  bool neg = false;
  if (s.front() == '-') {
    neg = true;
    s.remove_prefix(1);
  }
  const size_t epos = s.find('e');
  const int exp10 = std::atoi(std::string(s.substr(epos + 1)).c_str());
  std::string digits;
  for (char c : s.substr(0, epos))
    if (c != '.') digits += c;
  // value = 0.digits * 10^(exp10 + 1); scaled = digits * 10^(exp10 + 1 - len + 9).
  int shift = exp10 + 1 - static_cast<int>(digits.size()) + 9;
  // Example: 5000000.25 prints as 5.00000025e+06, so nine digits and shift = 6 + 1 - 9 + 9 = 7;
  // 500000025 followed by seven zeros is the value in units.
  i128 m = 0;
  bool round_up = false;
  if (shift >= 0) {
    for (char c : digits) m = m * 10 + (c - '0');
    for (int k = 0; k < shift; ++k) m *= 10;
  } else {
    // The number of digits that lie within nine decimals. For 1/3 there are 16 digits and shift is
    // -7, so nine are kept.
    const int keep = static_cast<int>(digits.size()) + shift;
    for (int k = 0; k < keep; ++k) m = m * 10 + (digits[k] - '0');
    // With keep = 0 the value is below one unit and may still round up to it: 6e-10 becomes 1
    // unit. A negative keep means less than a tenth of a unit, which gives 0.
    round_up = keep >= 0 && keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
    if (round_up) m += 1;
  }
  *out = neg ? -m : m;
  return true;
}

std::string ScaledText(i128 v) {
  const bool neg = v < 0;
  // The smallest 128-bit value has no positive counterpart, so one is added before negating and
  // again after the cast to unsigned.
  unsigned __int128 u = neg ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
  std::string d;
  do {
    d.insert(d.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
    u /= 10;
  } while (u);
  while (d.size() < 10) d.insert(0, "0");
  // The digits were padded to at least ten, so one always stands before the point: 5 units read
  // 0.000000005.
  d.insert(d.size() - 9, ".");
  return (neg ? "-" : "") + d;
}

// Step and inverse share this code, with sign 1 to add a row and -1 to take it out. The counters
// must move with the total, or a window that has become empty would not return to NULL.
bool SumAdd(sqlite3_context* ctx, SumState* st, sqlite3_value* v, int sign) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER:
      // The cast comes before the multiplication; in 64 bits the product would overflow from about
      // 9.2e9 on.
      st->total += sign * static_cast<i128>(sqlite3_value_int64(v)) * kScale;
      st->count += sign;
      return true;
    case SQLITE_FLOAT: {
      const double d = sqlite3_value_double(v);
      i128 s;
      if (ScaleDouble(d, &s)) st->total += sign * s;
      else {
        st->inexact += sign * static_cast<long double>(d);
        st->has_inexact = true;
      }
      st->count += sign;
      // Counted even when the value is whole, so the sum of 1.0 and 2.0 stays a real.
      st->reals += sign;
      return true;
    }
    default: {
      if (sqlite3_value_bytes(v) == 0) return true;  // '' is NULL
      auto n = ParseNumberText(TextArg(v));
      if (!n) {
        sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
        return false;
      }
      // Text holding an integer leaves `reals` alone, so such a column still sums to an integer.
      if (n->is_int) {
        st->total += sign * static_cast<i128>(n->i) * kScale;
      } else {
        i128 s;
        if (ScaleDouble(n->d, &s)) st->total += sign * s;
        else {
          st->inexact += sign * static_cast<long double>(n->d);
          st->has_inexact = true;
        }
        st->reals += sign;
      }
      st->count += sign;
      return true;
    }
  }
}

// SQLite's aggregate memory is only 8-byte aligned; the state needs 16.
SumState* SumContext(sqlite3_context* ctx, bool create) {
  // The extra bytes leave room to move the start up to an aligned address. With size 0 SQLite
  // allocates nothing and returns null if no row was ever added, which SumResult takes as NULL.
  void* raw = sqlite3_aggregate_context(ctx, create ? static_cast<int>(sizeof(SumState) + alignof(SumState)) : 0);
  if (!raw) return nullptr;
  auto p = reinterpret_cast<std::uintptr_t>(raw);
  // Rounds up to the next multiple of the alignment: with 16, 0x1008 becomes 0x1010. SQLite
  // returns the same memory for the whole group, so every call finds the same state.
  p = (p + alignof(SumState) - 1) & ~(static_cast<std::uintptr_t>(alignof(SumState)) - 1);
  return reinterpret_cast<SumState*>(p);  // zero-filled by SQLite: a valid empty state
}

void SumStep(sqlite3_context* ctx, int, sqlite3_value** a) {
  auto* st = SumContext(ctx, true);
  if (!st) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  // The returned flag is not needed, as SumAdd has already set the error on the context.
  SumAdd(ctx, st, a[0], 1);
}

// SQLite calls this for a row that leaves a moving window frame. The scaled total is an integer,
// so taking a value out restores it exactly.
void SumInverse(sqlite3_context* ctx, int, sqlite3_value** a) {
  auto* st = SumContext(ctx, true);
  if (!st) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  SumAdd(ctx, st, a[0], -1);
}

void SumResult(sqlite3_context* ctx, const SumState* st) {
  // A sum without any value is NULL, not 0.
  if (!st || st->count == 0) {
    sqlite3_result_null(ctx);
    return;
  }
  if (st->reals == 0 && !st->has_inexact && st->total % kScale == 0) {
    const i128 q = st->total / kScale;
    // An integer total beyond 64 bits is not an error; it goes on to the real result below.
    if (q >= INT64_MIN && q <= INT64_MAX) {
      sqlite3_result_int64(ctx, static_cast<std::int64_t>(q));
      return;
    }
  }
  // strtod picks the double nearest to the exact decimal total, so rounding happens once and not
  // at every row.
  double d = std::strtod(ScaledText(st->total).c_str(), nullptr);
  if (st->has_inexact) d = static_cast<double>(static_cast<long double>(d) + st->inexact);
  sqlite3_result_double(ctx, d == 0 ? 0.0 : d);
}

void SumFinal(sqlite3_context* ctx) { SumResult(ctx, SumContext(ctx, false)); }

// Gives the current result of a window while more rows may still come or go, so the state is only
// read.
void SumValue(sqlite3_context* ctx) { SumResult(ctx, SumContext(ctx, false)); }

// ---------------------------------------------------------------- registration

using ScalarFn = void (*)(sqlite3_context*, int, sqlite3_value**);

void Register(sqlite3* db, const char* name, int nargs, ScalarFn fn, bool deterministic = true) {
  // The deterministic flag lets SQLite reuse the result for constant arguments. A function that
  // reads the clock or a table has to be registered without it.
  const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
  // A built-in function with the same name and argument count is replaced on this connection,
  // which is how ROUND, SUBSTR, TRIM and LENGTH get Oracle's behaviour.
  if (sqlite3_create_function_v2(db, name, nargs, flags, nullptr, fn, nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    throw std::runtime_error(std::string("cannot register SQL function ") + name + ": " +
                             sqlite3_errmsg(db));
}

// Names a schema prefix may stand before (site functions called as APPS.NAME(...)).
bool IsSiteFunction(std::string_view w) {
  return IEquals(w, "NRV_NFLEX_LEN") || IEquals(w, "NRV_QX_GETREF5");
}

}  // namespace

// Must run on each connection before it executes rewritten statements, because SQLite keeps
// functions per connection.
void RegisterOracleFunctions(sqlite3* db) {
  Register(db, "NVL", 2, FnNvl);
  Register(db, "NVL2", 3, FnNvl2);
  // -1 accepts any number of arguments; the function checks the minimum itself.
  Register(db, "DECODE", -1, FnDecode);
  Register(db, "GREATEST", -1, FnGreatest);
  Register(db, "LEAST", -1, FnLeast);
  Register(db, "CONCAT", 2, FnConcat);
  // Each argument count is a registration of its own. The optional third argument of these three
  // conversions is accepted but not read.
  for (int n = 1; n <= 3; ++n) Register(db, "TO_CHAR", n, FnToChar, false);
  // Not deterministic, since a format without a year or month takes them from the clock.
  for (int n = 1; n <= 3; ++n) Register(db, "TO_DATE", n, FnToDate, false);
  for (int n = 1; n <= 3; ++n) Register(db, "TO_NUMBER", n, FnToNumber);
  for (int n = 1; n <= 2; ++n) Register(db, "TRUNC", n, FnTrunc);
  for (int n = 1; n <= 2; ++n) Register(db, "ROUND", n, FnRound);
  Register(db, "MOD", 2, FnMod);
  for (int n = 2; n <= 4; ++n) Register(db, "INSTR", n, FnInstr);
  for (int n = 2; n <= 3; ++n) Register(db, "SUBSTR", n, FnSubstr);
  for (int n = 1; n <= 2; ++n) {
    Register(db, "TRIM", n, FnTrim);
    Register(db, "LTRIM", n, FnLtrim);
    Register(db, "RTRIM", n, FnRtrim);
  }
  Register(db, "LENGTH", 1, FnLength);
  for (int n = 2; n <= 3; ++n) {
    Register(db, "LPAD", n, FnLpad);
    Register(db, "RPAD", n, FnRpad);
  }
  // SQLite needs parentheses to call a function, so RewriteOracleSql adds them to a bare SYSDATE.
  Register(db, "SYSDATE", 0, FnSysdate, false);
  Register(db, "NRV_PROFILE_VALUE", 1, FnProfileValue, false);
  Register(db, "NRV_NFLEX_LEN", 3, FnNflexLen, false);
  Register(db, "NRV_QX_GETREF5", 2, FnGetref5, false);
  // A window function needs all four callbacks; value and inverse are what allow SUM(...) OVER
  // with a moving frame.
  if (sqlite3_create_window_function(db, "SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     SumStep, SumFinal, SumValue, SumInverse, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("cannot register SUM: ") + sqlite3_errmsg(db));
}

// The same formatting as TO_CHAR for callers outside SQL. A bad date or format raises
// std::invalid_argument instead of an SQL error.
std::string FormatOracleDate(std::string_view date_text, std::string_view format) {
  rt::DateTime d;
  if (!ParseDateText(date_text, &d)) throw std::invalid_argument("not a date: " + std::string(date_text));
  std::string out, err;
  if (!FormatDate(d, format, &out, &err)) throw std::invalid_argument(err);
  return out;
}

// Edits whole tokens and copies everything between them unchanged, so spacing and comments outside
// a replaced range survive, and words inside literals are not touched.
std::string RewriteOracleSql(std::string_view sql) {
  const auto toks = sqllex::Tokenize(sql);
  // Indexes of the significant tokens, for looking around.
  std::vector<size_t> sig;
  for (size_t i = 0; i < toks.size(); ++i)
    if (toks[i].kind != sqllex::Kind::Space && toks[i].kind != sqllex::Kind::Comment) sig.push_back(i);
  auto sig_text = [&](size_t k) -> std::string_view {
    // An index past the end gives an empty text here and false in the two tests below, so the
    // look-ahead needs no bounds checks.
    return k < sig.size() ? toks[sig[k]].text : std::string_view();
  };
  auto sig_is_word = [&](size_t k, std::string_view w) {
    return k < sig.size() && toks[sig[k]].kind == sqllex::Kind::Word && IEquals(toks[sig[k]].text, w);
  };
  auto sig_is_punct = [&](size_t k, std::string_view p) {
    return k < sig.size() && toks[sig[k]].kind == sqllex::Kind::Punct && toks[sig[k]].text == p;
  };

  std::string out;
  out.reserve(sql.size() + 16);
  size_t copied = 0;  // offset in `sql` up to which the text is written
  // Replaces the tokens from_tok to to_tok, both included. Calls have to go forward through the
  // text, because everything before `copied` is already written.
  auto replace = [&](size_t from_tok, size_t to_tok, std::string_view with) {
    out.append(sql.substr(copied, toks[from_tok].begin - copied));
    out.append(with);
    copied = toks[to_tok].end;
  };

  for (size_t k = 0; k < sig.size(); ++k) {
    const auto& t = toks[sig[k]];
    if (t.kind == sqllex::Kind::Param) {
      // Parameter names are put in upper case, so :p_year and :P_YEAR become one parameter; the
      // caller has to bind the upper-case name.
      replace(sig[k], sig[k], ":" + Upper(t.text.substr(1)));
      continue;
    }
    if (t.kind != sqllex::Kind::Word) continue;
    const bool after_dot = k > 0 && sig_is_punct(k - 1, ".");
    // [schema.]Fnd_Profile.VALUE( -> NRV_PROFILE_VALUE(
    if (IEquals(t.text, "FND_PROFILE") && sig_is_punct(k + 1, ".") && sig_is_word(k + 2, "VALUE") &&
        sig_is_punct(k + 3, "(")) {
      size_t first = k;
      // Steps back over the schema and its point, so APPS.Fnd_Profile.VALUE(...) becomes
      // NRV_PROFILE_VALUE(...) as a whole.
      if (after_dot && k >= 2 && toks[sig[k - 2]].kind == sqllex::Kind::Word) first = k - 2;
      if (first == k && after_dot) continue;
      replace(sig[first], sig[k + 2], "NRV_PROFILE_VALUE");
      // Skips the tokens just replaced, so the loop goes on at the opening parenthesis.
      k += 2;
      continue;
    }
    // schema.SITE_FUNCTION( -> SITE_FUNCTION(
    if (!after_dot && sig_is_punct(k + 1, ".") && k + 2 < sig.size() &&
        toks[sig[k + 2]].kind == sqllex::Kind::Word && IsSiteFunction(sig_text(k + 2)) &&
        sig_is_punct(k + 3, "(")) {
      // Keeps the function name as written and drops only the schema; SQLite would not accept a
      // schema before a function.
      replace(sig[k], sig[k + 2], toks[sig[k + 2]].text);
      k += 2;
      continue;
    }
    // A bare SYSDATE -> SYSDATE()
    if (IEquals(t.text, "SYSDATE") && !after_dot && !sig_is_punct(k + 1, "(") && !sig_is_punct(k + 1, ".")) {
      // A name after a point is a column and one before a point is a qualifier, so both stay as
      // they are, as does a SYSDATE that already has parentheses.
      replace(sig[k], sig[k], std::string(t.text) + "()");
      continue;
    }
  }
  // The rest after the last replacement; without any replacement this is the whole text.
  out.append(sql.substr(copied));
  return out;
}

}  // namespace data
