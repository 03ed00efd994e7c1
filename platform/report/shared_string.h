#pragma once
// An immutable string stored once for the whole process and shared by every copy.
// Template names, band names and display formats repeat on every object of a prepared
// report (hundreds of thousands on a long ledger): each distinct one costs its bytes
// once, and each use a pointer. Distinct values are never freed; they come from
// templates, so there are few.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace report {

class SharedString {
 public:
  SharedString() : s_(&EmptyString()) {}
  SharedString(std::string_view s) : s_(Intern(s)) {}               // NOLINT(google-explicit-constructor)
  SharedString(const std::string& s) : s_(Intern(s)) {}             // NOLINT(google-explicit-constructor)
  SharedString(const char* s) : s_(Intern(std::string_view(s))) {}  // NOLINT(google-explicit-constructor)

  const std::string& str() const { return *s_; }
  operator const std::string&() const { return *s_; }  // NOLINT(google-explicit-constructor)
  operator std::string_view() const { return *s_; }    // NOLINT(google-explicit-constructor)

  bool empty() const { return s_->empty(); }
  std::size_t size() const { return s_->size(); }
  const char* c_str() const { return s_->c_str(); }
  const char* data() const { return s_->data(); }
  std::size_t find(std::string_view v, std::size_t pos = 0) const { return s_->find(v, pos); }
  std::size_t rfind(std::string_view v, std::size_t pos = std::string::npos) const { return s_->rfind(v, pos); }
  std::string substr(std::size_t pos, std::size_t n = std::string::npos) const { return s_->substr(pos, n); }
  bool starts_with(std::string_view v) const { return s_->starts_with(v); }
  bool ends_with(std::string_view v) const { return s_->ends_with(v); }
  char operator[](std::size_t i) const { return (*s_)[i]; }
  auto begin() const { return s_->begin(); }
  auto end() const { return s_->end(); }

  // Equal texts share one stored string, so equality is identity.
  friend bool operator==(const SharedString& a, const SharedString& b) { return a.s_ == b.s_; }
  friend bool operator==(const SharedString& a, const std::string& b) { return *a.s_ == b; }
  friend bool operator==(const SharedString& a, std::string_view b) { return *a.s_ == b; }
  friend bool operator==(const SharedString& a, const char* b) { return *a.s_ == b; }
  friend bool operator<(const SharedString& a, const SharedString& b) { return *a.s_ < *b.s_; }
  friend std::string operator+(const SharedString& a, const std::string& b) { return *a.s_ + b; }
  friend std::string operator+(const std::string& a, const SharedString& b) { return a + *b.s_; }
  friend std::string operator+(const SharedString& a, const char* b) { return *a.s_ + b; }
  friend std::string operator+(const char* a, const SharedString& b) { return a + *b.s_; }
  friend std::string operator+(const SharedString& a, char b) { return *a.s_ + b; }
  friend std::string operator+(char a, const SharedString& b) { return a + *b.s_; }
  friend std::ostream& operator<<(std::ostream& out, const SharedString& s) { return out << *s.s_; }

 private:
  static const std::string& EmptyString();
  static const std::string* Intern(std::string_view s);
  const std::string* s_;
};

}  // namespace report
