#include "platform/report/prepared.h"

#include <array>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_set>

namespace report {

namespace {

struct StyleHash {
  static void Mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
  template <typename T>
  static std::size_t Bits(const T& v) {
    std::uint64_t u = 0;
    static_assert(sizeof(T) <= sizeof u);
    std::memcpy(&u, &v, sizeof v);
    return std::hash<std::uint64_t>{}(u);
  }
  std::size_t operator()(const ObjectStyle& s) const {
    std::size_t h = 0;
    // Shared strings are equal exactly when they are the same stored string.
    Mix(h, Bits(s.x));
    Mix(h, Bits(s.w));
    Mix(h, Bits(s.h));
    Mix(h, std::hash<const void*>{}(s.font.family.data()));
    Mix(h, Bits(s.font.height_px));
    Mix(h, (s.font.bold ? 1u : 0u) | (s.font.italic ? 2u : 0u) | (s.font.underline ? 4u : 0u));
    Mix(h, s.font.color);
    const Frame& f = s.frame;
    Mix(h, (f.left ? 1u : 0u) | (f.top ? 2u : 0u) | (f.right ? 4u : 0u) | (f.bottom ? 8u : 0u));
    Mix(h, Bits(f.left_width) ^ (Bits(f.top_width) << 1) ^ (Bits(f.right_width) << 2) ^ (Bits(f.bottom_width) << 3));
    Mix(h, s.fill_color);
    Mix(h, Bits(s.gap_mm));
    Mix(h, Bits(s.line_width));
    Mix(h, static_cast<unsigned>(s.halign) | static_cast<unsigned>(s.valign) << 4 | (s.word_wrap ? 1u : 0u) << 8 |
               static_cast<unsigned>(s.band_kind) << 12 | static_cast<unsigned>(s.kind) << 20);
    Mix(h, std::hash<const void*>{}(s.display_format.data()));
    Mix(h, std::hash<const void*>{}(s.memo_name.data()));
    Mix(h, std::hash<const void*>{}(s.band_name.data()));
    return h;
  }
};

}  // namespace

const ObjectStyle* ObjectStyle::Default() {
  static const ObjectStyle* const d = Intern(ObjectStyle{});
  return d;
}

const ObjectStyle* ObjectStyle::Intern(const ObjectStyle& s) {
  // Objects made one by one (tests, loading a saved report) set their style a field at
  // a time: a small cache per thread answers most without taking the lock.
  constexpr std::size_t kSlots = 64;
  thread_local std::array<const ObjectStyle*, kSlots> recent{};
  const std::size_t h = StyleHash{}(s);
  const ObjectStyle*& slot = recent[h % kSlots];
  if (slot != nullptr && *slot == s) return slot;
  static std::mutex mu;
  static auto* pool = new std::unordered_set<ObjectStyle, StyleHash>();  // never freed
  std::lock_guard<std::mutex> lock(mu);
  const ObjectStyle* found = &*pool->insert(s).first;  // set nodes never move
  slot = found;
  return found;
}

}  // namespace report
