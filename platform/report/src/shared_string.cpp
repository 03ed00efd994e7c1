#include "platform/report/shared_string.h"

#include <array>
#include <functional>
#include <mutex>
#include <unordered_set>

namespace report {

const std::string& SharedString::EmptyString() {
  static const std::string empty;
  return empty;
}

const std::string* SharedString::Intern(std::string_view s) {
  if (s.empty()) return &EmptyString();
  // The same few names are set over and over (a memo's name on each of its prints):
  // a small cache per thread answers most without taking the lock.
  constexpr std::size_t kSlots = 64;
  thread_local std::array<const std::string*, kSlots> recent{};
  const std::size_t h = std::hash<std::string_view>{}(s);
  const std::string*& slot = recent[h % kSlots];
  if (slot != nullptr && *slot == s) return slot;
  static std::mutex mu;
  static std::unordered_set<std::string>* pool = new std::unordered_set<std::string>();  // never freed
  std::lock_guard<std::mutex> lock(mu);
  const std::string* found = &*pool->emplace(s).first;  // set nodes never move
  slot = found;
  return found;
}

}  // namespace report
