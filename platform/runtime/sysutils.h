#pragma once
// Text, number and date helpers with the old platform's semantics.
//
// Texts are UTF-8. Every position and count is in characters (code points), not bytes,
// and a cut never splits a character; a byte that is not valid UTF-8 counts as one
// character. Case conversion changes ASCII letters only.
//
// Numbers print rounded half away from zero from the shortest decimal form of the value
// (the shortest text that reads back as the same double): 1.005 -> "1.01",
// 2.675 -> "2.68". A value that rounds to zero prints without a minus sign.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/api.h"

namespace rt {

// ---- text ----

// Remove leading and/or trailing blanks and control characters (bytes <= 0x20).
NRV_API std::string Trim(std::string_view s);
NRV_API std::string TrimLeft(std::string_view s);
NRV_API std::string TrimRight(std::string_view s);
// Number of characters.
NRV_API int Length(std::string_view s);
// 1-based character position of the first occurrence of `sub` in `s`; 0 when absent or
// when `sub` is empty.
NRV_API int Pos(std::string_view sub, std::string_view s);
// `count` characters from the 1-based character position `index`. An index below 1
// counts from 1; an index past the end or a count <= 0 gives "".
NRV_API std::string Copy(std::string_view s, int index, int count);
NRV_API std::string UpperCase(std::string_view s);
NRV_API std::string LowerCase(std::string_view s);
// Replaces every (or the first) occurrence of `from` with `to`.
NRV_API std::string StringReplace(std::string_view s, std::string_view from, std::string_view to,
                                  bool all = true);

// ---- integers ----

// Decimal text to a 32-bit integer. Leading spaces are skipped (as the old platform
// did); an optional sign, then at least one decimal digit and nothing after it
// (trailing blanks are refused, as they were). Raises EConvertError
// ("'<text>' is not a valid integer value") otherwise or when out of 32-bit range.
// Hexadecimal forms are refused: the system's numbers are decimal.
NRV_API std::int32_t StrToInt(std::string_view s);
NRV_API std::int32_t StrToIntDef(std::string_view s, std::int32_t def);
// The same rules into 64 bits.
NRV_API std::int64_t StrToInt64(std::string_view s);
NRV_API std::string IntToStr(std::int64_t v);

// ---- floating point ----

// Decimal text (optional sign, digits, '.', optional exponent) to a double; leading and
// trailing blanks are skipped. Raises EConvertError
// ("'<text>' is not a valid floating point value").
NRV_API double StrToFloat(std::string_view s);
NRV_API double StrToFloatDef(std::string_view s, double def);
// Up to 15 significant digits, no trailing zeros, scientific notation ("1E20",
// "1E-5") for very large or small magnitudes.
NRV_API std::string FloatToStr(double v);
// Picture formats: '0' a digit always printed, '#' a digit printed when significant,
// '.' the decimal point, ',' anywhere in the integer part thousands separators;
// other characters (and quoted text) are copied. Up to three sections separated by
// ';' for positive, negative and zero values. Examples: "0.00", "#,##0.00", "0", "#,##0".
// An empty format gives FloatToStr.
NRV_API std::string FormatFloat(std::string_view format, double v);
// A printf-like format of one number as the old platform's Format did it:
// "%[width][.prec]n" thousands separators, "%[width][.prec]f" fixed, "%d" integer
// (the value rounded), "%s" FloatToStr; other text is copied, "%%" is '%'.
// FormatDisplay("%2.2n", 1234.5) == "1,234.50".
NRV_API std::string FormatDisplay(std::string_view format, double v);
// The value rounded half away from zero to `decimals` places, from its shortest
// decimal form (RoundTo(1.005, 2) == 1.01).
NRV_API double RoundHalfAway(double v, int decimals);
// The digits of the rounded value: fixed notation with exactly `decimals` places,
// no sign for a zero result. FixedText(-0.004, 2) == "0.00".
NRV_API std::string FixedText(double v, int decimals);

// ---- dates ----

// A date and time of day, proleptic Gregorian, to the second.
struct NRV_API DateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;

  // The date part (time of day 00:00:00).
  DateTime DatePart() const { return DateTime{year, month, day, 0, 0, 0}; }
  // Days since 1899-12-30 (the old platform's day numbers), and back.
  std::int64_t DayNumber() const;
  static DateTime FromDayNumber(std::int64_t days);
  // The same time `days` later (negative: earlier).
  DateTime AddDays(std::int64_t days) const;
  // "YYYY-MM-DD HH:MM:SS" (the ledger's and SYSDATE's text form).
  std::string ToText() const;
  // "YYYY-MM-DD".
  std::string DateText() const;
  bool Valid() const;

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

NRV_API bool IsLeapYear(int year);
NRV_API int DaysInMonth(int year, int month);
// Raises EConvertError when the parts do not form a valid date (or time).
NRV_API DateTime EncodeDate(int year, int month, int day);
NRV_API DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);

// Parses "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (also with 'T'
// between date and time); raises EConvertError on anything else or an invalid date.
NRV_API DateTime ParseDateTime(std::string_view text);
NRV_API bool TryParseDateTime(std::string_view text, DateTime& out);

// Formats with the old platform's date patterns, case-insensitive: yyyy, yy, mm (month,
// or minutes right after h/hh), m, dd, d, hh, h, nn, n, ss, s; text in '...' or "..."
// is copied; every other character is copied. Examples: "yyyy年mm月dd日",
// "yyyy-mm-dd", "YYYY-MM-DD", "yyyy-mm-dd hh:nn:ss".
NRV_API std::string FormatDateTime(std::string_view format, const DateTime& d);

// ---- the clock ----
// The one clock of the process: Now/Today, the report's [Date] and SQL SYSDATE read it.
// Tests and the batch host can fix it.

using Clock = std::function<DateTime()>;
// Installs a clock; an empty function restores the system clock (local time).
NRV_API void SetClock(Clock clock);
// Fixes the clock at one moment.
NRV_API void SetFixedClock(const DateTime& moment);
NRV_API DateTime Now();
// Now() with the time of day cleared.
NRV_API DateTime Today();
// Now() as "YYYY-MM-DD HH:MM:SS".
NRV_API std::string NowText();

}  // namespace rt
