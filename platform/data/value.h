#pragma once
// A single database value: null, integer, real or text, with the conversions the
// report code uses (NULL reads as '' in text and 0 in numbers).
#include "platform/runtime/api.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/runtime/sysutils.h"

namespace data {

// Date and time of day, to the second (the runtime's type).
using DateTime = rt::DateTime;

// Declared or derived type of a column or parameter.
enum class FieldType { Unknown, Integer, Float, Text, Date };

class NRV_API Value {
 public:
  enum class Kind { Null, Integer, Real, Text };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : v_(static_cast<std::int64_t>(v)) {}
  Value(long v) : v_(static_cast<std::int64_t>(v)) {}
  Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
  Value(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
  Value(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
  Value(unsigned long long v) : v_(static_cast<std::int64_t>(v)) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsNull() const { return v_.index() == 0; }
  bool IsNumber() const { return v_.index() == 1 || v_.index() == 2; }

  // Text form: '' for NULL, integers in decimal, reals as the old platform's fields
  // print them (rt::FloatToStr: up to 15 significant digits, "3" for 3.0, "0.3" for
  // 0.1 + 0.2).
  std::string AsString() const;
  // 0 for NULL; a real is rounded half away from zero; text is parsed (surrounding
  // blanks allowed) and rt::EConvertError is raised when it is not a number.
  std::int64_t AsInteger() const;
  // 0 for NULL; text parsed as above.
  double AsFloat() const;
  // 1899-12-30 00:00:00 (day 0) for NULL; text 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM[:SS]'
  // (or with 'T'); a number is a day number (the fraction the time of day). Bad text
  // raises rt::EConvertError.
  DateTime AsDateTime() const;

  // Raw access; the caller checks kind() first.
  std::int64_t integer() const { return std::get<1>(v_); }
  double real() const { return std::get<2>(v_); }
  const std::string& text() const { return std::get<3>(v_); }

  // Same kind and same content (an integer and a real never compare equal).
  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

// Shortest decimal text of a real, no exponent, integral values without ".0".
NRV_API std::string FormatReal(double v);

}  // namespace data
