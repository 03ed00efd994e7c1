#pragma once
// A string of 16 bytes for texts that are many and rarely change (the texts of prepared
// objects): up to 15 bytes are held in place; a longer one has one heap block of exactly
// its size. Immutable once made, apart from being assigned as a whole. Three bits of the
// last byte are free for the owner (owner_bits): they survive assignment of a new text.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace report {

class CompactText {
 public:
  CompactText() noexcept { Clear(); }
  explicit CompactText(std::string_view s) { Init(s); }
  CompactText(const CompactText& o) {
    Init(o.view());
    set_owner_bits(o.owner_bits());
  }
  CompactText(CompactText&& o) noexcept {
    std::memcpy(b_, o.b_, sizeof b_);
    o.Clear();
    o.set_owner_bits(owner_bits());
  }
  CompactText& operator=(const CompactText& o) {
    if (this != &o) {
      Assign(o.view());
      set_owner_bits(o.owner_bits());
    }
    return *this;
  }
  CompactText& operator=(CompactText&& o) noexcept {
    if (this != &o) {
      Free();
      std::memcpy(b_, o.b_, sizeof b_);
      const unsigned bits = o.owner_bits();
      o.Clear();
      o.set_owner_bits(bits);
    }
    return *this;
  }
  ~CompactText() { Free(); }

  // A new text; the owner bits stay.
  void Assign(std::string_view s) {
    const unsigned bits = owner_bits();
    CompactText t(s);  // made first: s may point into this text
    Free();
    std::memcpy(b_, t.b_, sizeof b_);
    t.Clear();
    set_owner_bits(bits);
  }

  std::string_view view() const {
    if (OnHeap()) return {HeapPtr(), HeapSize()};
    return {b_, static_cast<std::size_t>(Tag() & kLenMask)};
  }

  unsigned owner_bits() const { return Tag() >> kOwnerShift; }
  void set_owner_bits(unsigned bits) {
    b_[kTag] = static_cast<char>((Tag() & ~kOwnerMask) | ((bits << kOwnerShift) & kOwnerMask));
  }
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }

 private:
  static constexpr std::size_t kInline = 15;  // bytes held in place
  // The last byte: bits 0-3 the inline length, bit 4 set for a heap text, bits 5-7 the owner's.
  static constexpr std::size_t kTag = 15;
  static constexpr unsigned kLenMask = 0x0F, kHeapBit = 0x10, kOwnerShift = 5, kOwnerMask = 0xE0;

  unsigned Tag() const { return static_cast<unsigned char>(b_[kTag]); }
  bool OnHeap() const { return Tag() & kHeapBit; }
  const char* HeapPtr() const {
    const char* p;
    std::memcpy(&p, b_, sizeof p);
    return p;
  }
  std::size_t HeapSize() const {
    std::uint32_t n;
    std::memcpy(&n, b_ + sizeof(char*), sizeof n);
    return n;
  }
  void Clear() noexcept {
    std::memset(b_, 0, sizeof b_);
  }
  void Free() noexcept {
    if (OnHeap()) delete[] HeapPtr();
  }
  void Init(std::string_view s) {
    Clear();
    if (s.size() <= kInline) {
      if (!s.empty()) std::memcpy(b_, s.data(), s.size());
      b_[kTag] = static_cast<char>(s.size());
      return;
    }
    if (s.size() > UINT32_MAX) throw std::length_error("text too long");
    char* p = new char[s.size()];
    std::memcpy(p, s.data(), s.size());
    const std::uint32_t n = static_cast<std::uint32_t>(s.size());
    std::memcpy(b_, &p, sizeof p);
    std::memcpy(b_ + sizeof p, &n, sizeof n);
    b_[kTag] = static_cast<char>(kHeapBit);
  }

  static_assert(sizeof(char*) + sizeof(std::uint32_t) <= kTag, "heap form must fit before the tag");
  alignas(8) char b_[16];
};

}  // namespace report
