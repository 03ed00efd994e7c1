#pragma once
// The values the report engine computes with: a field's content, a script variable,
// the result of an expression. NULL reads as 0 in arithmetic and as '' in text.
#include <string>
#include <string_view>
#include <variant>

#include "platform/runtime/api.h"

namespace report {

class NRV_API Value {
 public:
  enum class Type { Null, Number, Text, Date, Bool };

  Value() = default;
  Value(double d) : v_(d) {}
  Value(int i) : v_(static_cast<double>(i)) {}
  Value(long i) : v_(static_cast<double>(i)) {}
  Value(long long i) : v_(static_cast<double>(i)) {}
  Value(unsigned i) : v_(static_cast<double>(i)) {}
  Value(unsigned long i) : v_(static_cast<double>(i)) {}
  Value(unsigned long long i) : v_(static_cast<double>(i)) {}
  Value(bool b) : v_(b) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s ? s : "")) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  // A date and time as days since 1899-12-30 (the fraction is the time of day).
  static Value FromDate(double days) { Value v; v.v_ = DateBox{days}; return v; }
  static Value Null() { return Value(); }

  Type type() const;
  bool IsNull() const { return type() == Type::Null; }
  bool IsNumber() const { return type() == Type::Number; }
  bool IsText() const { return type() == Type::Text; }
  bool IsDate() const { return type() == Type::Date; }
  bool IsBool() const { return type() == Type::Bool; }

  // Conversions as the scripts use them: NULL is 0 or ''; a text that is not a number
  // reads as 0 in AsFloat; a number prints with up to 15 significant digits ("1", "2.5").
  double AsFloat() const;
  long long AsInteger() const;  // truncated toward zero
  bool AsBool() const;
  std::string AsString() const;
  double AsDate() const;        // days since 1899-12-30; a text date "YYYY-MM-DD[ HH:MM:SS]" is read

  bool operator==(const Value& o) const;  // same type and content (NULL equals NULL)

 private:
  struct DateBox {
    double days;
    bool operator==(const DateBox&) const = default;
  };
  std::variant<std::monostate, double, std::string, DateBox, bool> v_;
};

// Text of a number with up to 15 significant digits ("0.3" for 0.1 + 0.2, "12", "-3.5").
NRV_API std::string NumberToText(double d);

}  // namespace report
