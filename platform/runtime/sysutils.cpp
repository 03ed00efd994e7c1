/*
 * Provides text, integer and floating-point helpers whose results do not depend on the C++ global
 * locale. Text functions count UTF-8 characters rather than bytes, with positions starting at 1.
 * Number output goes through decimal digits: ShortestDecimal extracts them, RoundDigits rounds
 * them, and FixedParts splits them around the decimal point. FixedText, RoundHalfAway and the
 * picture and percent formatters build on that path, so they agree on rounding and on dropping the
 * sign of a zero result. Parsers raise EConvertError, which the Def variants turn into a default
 * value.
 */
#include "platform/runtime/sysutils.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/runtime/exceptions.h"

namespace rt {
namespace {

// Covers control characters as well as the space. Bytes of multi-byte UTF-8 characters are 0x80 or
// above, so trimming cannot cut into them.
bool IsBlank(unsigned char c) { return c <= 0x20; }

// Byte length of the UTF-8 character starting at s[i]; an invalid sequence counts as
// one byte.
size_t CharLen(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A stray continuation byte or a sequence cut off by the end of the text advances by one byte,
  // so loops over damaged text still move forward and stay within bounds.
  if (n == 0 || i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// Byte offset of character number `index` (0-based); s.size() when past the end.
size_t ByteOffset(std::string_view s, size_t index) {
  size_t i = 0;
  while (index > 0 && i < s.size()) {
    i += CharLen(s, i);
    --index;
  }
  return i;
}

// Counts the characters that start before byte_end, which converts a byte offset into a 0-based
// character index.
size_t CharCount(std::string_view s, size_t byte_end) {
  size_t n = 0;
  for (size_t i = 0; i < byte_end && i < s.size(); i += CharLen(s, i)) ++n;
  return n;
}

// A finite double as its shortest decimal digits: value = 0.d1d2d3... * 10^point, i.e.
// `point` digits stand before the decimal point (point may be <= 0 or past the digits).
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zeros; "0" for zero
  int point = 1;
};

// Expects a finite value. to_chars without a precision yields the fewest digits that read back to
// the same double; 1500 becomes "1.5e+03", hence digits "15" and point 4.
Decimal ShortestDecimal(double v) {
  Decimal d;
  d.negative = std::signbit(v);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));  // e.g. "1.005e+00"
  size_t e = text.find('e');
  std::string_view mant = text.substr(0, e);
  int exp10 = 0;
  // from_chars does not accept a leading '+', so it is skipped; a '-' is left for it to read.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
  for (char c : mant)
    if (c != '.') d.digits.push_back(c);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.point = exp10 + 1;
  if (d.digits == "0") d.point = 1;
  return d;
}

// Keeps `keep` leading digits (counted from the first digit), rounding half away from
// zero. keep may be <= 0 (the result is 0 or one unit at the next position).
void RoundDigits(Decimal& d, int keep) {
  if (d.digits == "0") return;
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits = "0";
    d.point = 1;
    return;
  }
  // Only the first dropped digit decides, which is exact because the digits are decimal. Rounding
  // 1.005 to two places sees "1005", keeps three digits and gives 1.01, although the binary value
  // lies slightly below 1.005.
  bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
      d.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      // The carry ran through every kept digit, so the number grows by one place: 9.99 to one
      // decimal goes from "99" to "00" to "100" with point 2, that is 10.0. With keep 0, 0.5
      // becomes 1 the same way.
      d.digits.insert(d.digits.begin(), '1');
      d.point += 1;
    } else {
      d.digits[static_cast<size_t>(i)] += 1;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty() || d.digits == "0") {
    d.digits = "0";
    d.point = 1;
  }
}

bool IsZero(const Decimal& d) { return d.digits == "0"; }

// Integer and fraction digits of `d` rounded to `decimals` places.
void FixedParts(double v, int decimals, bool& negative, std::string& int_part, std::string& frac) {
  Decimal d = ShortestDecimal(v);
  // point + decimals is the number of leading digits to keep. Negative decimals round to the left
  // of the point: 1250 with -2 has point 4, keeps two digits of "125" and yields 1300.
  RoundDigits(d, d.point + decimals);
  // The sign is judged after rounding, so -0.001 at two places gives "0.00" without a minus.
  negative = d.negative && !IsZero(d);
  int_part.clear();
  frac.clear();
  const int n = static_cast<int>(d.digits.size());
  // Positions outside the stored digits read as '0'. For 0.05 (digits "5", point -1) the fraction
  // reads positions -1 and 0, giving "05".
  auto digit = [&](int pos) { return pos >= 0 && pos < n ? d.digits[static_cast<size_t>(pos)] : '0'; };
  if (IsZero(d)) {
    int_part = "0";
  } else {
    for (int i = 0; i < d.point; ++i) int_part.push_back(digit(i));
    if (int_part.empty()) int_part = "0";
  }
  for (int i = 0; i < decimals; ++i) frac.push_back(IsZero(d) ? '0' : digit(d.point + i));
}

std::string Group(const std::string& int_part) {
  std::string out;
  int n = static_cast<int>(int_part.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes wherever a multiple of three digits remains: 1234567 gets one with six and one
    // with three digits left.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(int_part[static_cast<size_t>(i)]);
  }
  return out;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

[[noreturn]] void BadInteger(std::string_view s) {
  throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

}  // namespace

// ---- text ----

std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(static_cast<unsigned char>(s[i]))) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(static_cast<unsigned char>(s[n - 1]))) --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

int Length(std::string_view s) { return static_cast<int>(CharCount(s, s.size())); }

// Returns a 1-based character position, or 0 when `sub` is empty or not found.
int Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  // Only matches that start on a character boundary count.
  for (size_t i = 0; i < s.size(); i += CharLen(s, i))
    if (s.compare(i, sub.size(), sub) == 0) return static_cast<int>(CharCount(s, i)) + 1;
  return 0;
}

std::string Copy(std::string_view s, int index, int count) {
  // A start below 1 is moved to 1 without shortening the count, so Copy("abc", 0, 2) is "ab". A
  // count running past the end is cut there.
  if (index < 1) index = 1;
  if (count <= 0) return "";
  size_t start = ByteOffset(s, static_cast<size_t>(index - 1));
  if (start >= s.size()) return "";
  size_t end = start;
  for (int k = 0; k < count && end < s.size(); ++k) end += CharLen(s, end);
  return std::string(s.substr(start, end - start));
}

// Changes ASCII letters only; accented and other multi-byte characters pass through unchanged.
std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string StringReplace(std::string_view s, std::string_view from, std::string_view to, bool all) {
  if (from.empty()) return std::string(s);
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    size_t p = s.find(from, i);
    if (p == std::string_view::npos) break;
    out.append(s.substr(i, p - i));
    out.append(to);
    // The search resumes after the replaced piece, so inserted text is not scanned again, and
    // replacing "a" with "aa" terminates.
    i = p + from.size();
    if (!all) break;
  }
  out.append(s.substr(std::min(i, s.size())));
  return out;
}

// ---- integers ----

std::int64_t StrToInt64(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  if (i >= s.size()) BadInteger(s);
  // Accumulate as a negative number so the minimum value fits.
  std::int64_t v = 0;
  const std::int64_t min = std::numeric_limits<std::int64_t>::min();
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c < '0' || c > '9') BadInteger(s);
    int digit = c - '0';
    // Tests for overflow before it happens. The division truncates toward zero, so with v at
    // -922337203685477580 a digit of 8 still fits, reaching the minimum exactly, while 9 is
    // refused.
    if (v < (min + digit) / 10) BadInteger(s);
    v = v * 10 - digit;
  }
  if (!neg) {
    // The minimum has no positive counterpart, so 9223372036854775808 without a minus is out of
    // range.
    if (v == min) BadInteger(s);
    v = -v;
  }
  return v;
}

std::int32_t StrToInt(std::string_view s) {
  std::int64_t v;
  try {
    v = StrToInt64(s);
  } catch (const EConvertError&) {
    BadInteger(s);
  }
  // Text such as "2147483648" fits 64 bits but not 32, and raises the same error as malformed
  // text.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    BadInteger(s);
  return static_cast<std::int32_t>(v);
}

std::int32_t StrToIntDef(std::string_view s, std::int32_t def) {
  try {
    return StrToInt(s);
  } catch (const EConvertError&) {
    return def;
  }
}

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

// ---- floating point ----

double StrToFloat(std::string_view s) {
  std::string t = Trim(s);
  auto bad = [&]() -> double {
    throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  };
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  size_t mant_start = i;
  size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  if (digits == 0) return bad();
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    size_t exp_digits = 0;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, ++exp_digits;
    if (exp_digits == 0) return bad();
    i = j;
  }
  if (i != t.size()) return bad();
  // The sign is left out of the converted text and applied to the result at the end.
  std::string body = t.substr(mant_start);
  if (!body.empty() && body[0] == '.') body.insert(body.begin(), '0');
  size_t dot_e = body.find_first_of("eE");
  if (dot_e != std::string::npos && dot_e > 0 && body[dot_e - 1] == '.') body.insert(dot_e, "0");
  if (!body.empty() && body.back() == '.') body.push_back('0');
  if (body.size() > 1 && body[0] == '+') body.erase(0, 1);
  double v = 0;
  auto res = std::from_chars(body.data(), body.data() + body.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is an error as it was.
    std::string e = body.substr(body.find_first_of("eE") == std::string::npos ? body.size() : body.find_first_of("eE"));
    if (e.find('-') != std::string::npos) return neg ? -0.0 : 0.0;
    return bad();
  }
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return bad();
  return neg ? -v : v;
}

double StrToFloatDef(std::string_view s, double def) {
  try {
    return StrToFloat(s);
  } catch (const EConvertError&) {
    return def;
  }
}

std::string FloatToStr(double v) {
  if (!std::isfinite(v)) return NonFinite(v);
  Decimal d = ShortestDecimal(v);
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 as shortest
  // digits and prints as "0.3".
  RoundDigits(d, 15);
  if (IsZero(d)) return "0";
  std::string sign = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  // Very large and very small values switch to exponent form: 1e14 prints as "100000000000000" but
  // 1e15 as "1E15", and 0.0001 stays plain while 0.00001 becomes "1E-5".
  if (d.point > 15 || d.point < -3) {
    std::string m = d.digits.substr(0, 1);
    if (n > 1) m += "." + d.digits.substr(1);
    return sign + m + "E" + std::to_string(d.point - 1);
  }
  std::string out;
  if (d.point <= 0) {
    out = "0." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= n) {
    out = d.digits + std::string(static_cast<size_t>(d.point - n), '0');
  } else {
    out = d.digits.substr(0, static_cast<size_t>(d.point)) + "." + d.digits.substr(static_cast<size_t>(d.point));
  }
  return sign + out;
}

// Rounds in decimal and reads the text back, so the result is the double nearest to the rounded
// decimal number. Unlike FixedText, it honours negative decimals.
double RoundHalfAway(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  bool neg;
  std::string ip, fp;
  FixedParts(v, decimals, neg, ip, fp);
  std::string text = (neg ? "-" : "") + ip + (fp.empty() ? "" : "." + fp);
  double r = 0;
  std::from_chars(text.data(), text.data() + text.size(), r);
  return r;
}

std::string FixedText(double v, int decimals) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (decimals < 0) decimals = 0;
  bool neg;
  std::string ip, fp;
  FixedParts(v, decimals, neg, ip, fp);
  return (neg ? "-" : "") + ip + (fp.empty() ? "" : "." + fp);
}

namespace {

// One parsed section of a picture format. "#,##0.00" gives min_int 1, min_dec 2, max_dec 2 and
// thousands set.
struct Picture {
  std::string prefix, suffix;
  int min_int = 0;      // '0' placeholders before the point
  int min_dec = 0;      // '0' placeholders after the point
  int max_dec = 0;      // '0' and '#' placeholders after the point
  bool thousands = false;
  bool has_digits = false;
};

// Splits a picture format into sections at ';' outside quotes.
std::vector<std::string> Sections(std::string_view f) {
  std::vector<std::string> out(1);
  char quote = 0;
  for (char c : f) {
    if (quote) {
      if (c == quote) quote = 0;
      // Quotes are kept in the section text because ParsePicture needs them to recognize literals.
      out.back().push_back(c);
    } else if (c == '"' || c == '\'') {
      quote = c;
      out.back().push_back(c);
    } else if (c == ';') {
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

Picture ParsePicture(std::string_view f) {
  Picture p;
  bool after_point = false;
  bool seen_digit = false;
  std::string literal;  // literal text not yet placed
  char quote = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (quote) {
      if (c == quote) quote = 0;
      else literal.push_back(c);
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c == '0' || c == '#') {
      if (!seen_digit) {
        p.prefix += literal;
        literal.clear();
      } else {
        literal.clear();  // literal text between placeholders is not printed
      }
      seen_digit = true;
      p.has_digits = true;
      if (after_point) {
        ++p.max_dec;
        // The last '0' sets the minimum, so "0.#0" keeps two places, while "0.0#" keeps one and
        // prints the second only when it is not zero.
        if (c == '0') p.min_dec = p.max_dec;
      } else if (c == '0') {
        ++p.min_int;
      }
    } else if (c == '.' && !after_point) {
      if (!seen_digit) {
        p.prefix += literal;
        literal.clear();
      }
      seen_digit = true;
      after_point = true;
    } else if (c == ',' && !after_point) {
      p.thousands = true;
    } else {
      // Any other character is literal, including '%', which does not scale the value: 5 with "0%"
      // prints "5%".
      literal.push_back(c);
    }
  }
  if (!seen_digit) p.prefix += literal;
  else p.suffix = literal;
  return p;
}

std::string ApplyPicture(const Picture& p, double a, bool with_minus) {
  // A section without digit placeholders prints its text alone, without number or sign.
  if (!p.has_digits) return p.prefix;
  bool neg;
  std::string ip, fp;
  FixedParts(a, p.max_dec, neg, ip, fp);
  while (static_cast<int>(fp.size()) > p.min_dec && !fp.empty() && fp.back() == '0') fp.pop_back();
  // Without a '0' before the point a zero integer part disappears, so 0.5 with "#.##" prints ".5".
  // If nothing is left at all, a single "0" is printed below.
  if (ip == "0" && p.min_int == 0) ip.clear();
  while (static_cast<int>(ip.size()) < p.min_int) ip.insert(ip.begin(), '0');
  if (p.thousands) ip = Group(ip);
  std::string num = ip + (fp.empty() ? "" : "." + fp);
  if (num.empty()) num = "0";
  // The minus comes before the prefix: -5 with "$0" prints "-$5".
  return std::string(with_minus && neg ? "-" : "") + p.prefix + num + p.suffix;
}

}  // namespace

std::string FormatFloat(std::string_view format, double v) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (format.empty()) return FloatToStr(v);
  std::vector<std::string> sec = Sections(format);
  Picture first = ParsePicture(sec[0]);
  // The zero section applies to values that print as zero in the first section.
  bool zero = FixedText(v, first.max_dec).find_first_not_of("-0.") == std::string::npos;
  // For -0.001 with "0.00;(0.00);nil" the first section would show 0.00, so the result is "nil".
  // An empty or absent third section falls through to the tests below.
  if (zero && sec.size() >= 3 && !sec[2].empty()) return ApplyPicture(ParsePicture(sec[2]), 0.0, false);
  if (v < 0 && sec.size() >= 2 && !sec[1].empty())
    return ApplyPicture(ParsePicture(sec[1]), -v, false);
  return ApplyPicture(first, v, true);
}

// Expands printf-like specifiers, each of which prints the same value `v`. Widths count
// characters: 1234.5 with "%10.2n" gives "1,234.50" after two spaces.
std::string FormatDisplay(std::string_view format, double v) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool left = false;
    if (j < format.size() && format[j] == '-') left = true, ++j;
    int width = 0, prec = -1;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) width = width * 10 + (format[j++] - '0');
    if (j < format.size() && format[j] == '.') {
      ++j;
      prec = 0;
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) prec = prec * 10 + (format[j++] - '0');
    }
    if (j >= format.size()) {
      // A specifier cut off by the end of the format is copied as it stands.
      out.append(format.substr(i));
      break;
    }
    char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[j])));
    std::string piece;
    if (!std::isfinite(v)) {
      piece = NonFinite(v);
    } else if (type == 'n' || type == 'm') {
      std::string t = FixedText(v, prec < 0 ? 2 : prec);
      bool neg = !t.empty() && t[0] == '-';
      if (neg) t.erase(0, 1);
      size_t dot = t.find('.');
      std::string ip = t.substr(0, dot), fp = dot == std::string::npos ? "" : t.substr(dot);
      piece = (neg ? "-" : "") + Group(ip) + fp;
    } else if (type == 'f') {
      piece = FixedText(v, prec < 0 ? 2 : prec);
    } else if (type == 'd') {
      piece = FixedText(v, 0);
      // The precision of 'd' is a minimum digit count that excludes the sign: -7 with "%.3d"
      // prints "-007".
      if (prec > 0) {
        bool neg = piece[0] == '-';
        std::string digits = neg ? piece.substr(1) : piece;
        while (static_cast<int>(digits.size()) < prec) digits.insert(digits.begin(), '0');
        piece = (neg ? "-" : "") + digits;
      }
    } else if (type == 's' || type == 'g') {
      piece = FloatToStr(v);
    } else {
      piece = std::string(format.substr(i, j - i + 1));
    }
    if (static_cast<int>(Length(piece)) < width) {
      std::string pad(static_cast<size_t>(width - Length(piece)), ' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
    // Leaves i on the type letter, which the loop's increment then steps over.
    i = j;
  }
  return out;
}

}  // namespace rt
