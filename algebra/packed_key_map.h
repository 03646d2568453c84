// A map from 64-bit keys (packed exponents) to values, for the sparse products: open addressing
// with linear probing over a table of entry numbers, the entries kept in the order they were
// first met, so that walking them does not depend on the hashing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zv {

template <class Value>
class PackedKeyMap {
 public:
  using Entry = std::pair<uint64_t, Value>;

  explicit PackedKeyMap(size_t expected) {
    entries_.reserve(expected);
    Rehash(SlotsFor(expected));
  }

  // The value of the key, a value-initialised one added when the key is new.
  Value& operator[](uint64_t key) {
    for (size_t slot = SlotOf(key);; slot = (slot + 1) & mask_) {
      uint32_t number = slots_[slot];
      if (number == kEmpty) {
        if (2 * (entries_.size() + 1) > slots_.size()) {
          Rehash(2 * slots_.size());
          return (*this)[key];
        }
        slots_[slot] = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back(key, Value{});
        return entries_.back().second;
      }
      if (entries_[number].first == key) return entries_[number].second;
    }
  }

  // In the order the keys were first met.
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;

  // A power of two at least twice the expected count.
  static size_t SlotsFor(size_t expected) {
    size_t slots = 16;
    while (slots < 2 * expected) slots *= 2;
    return slots;
  }

  // Fibonacci hashing: the high bits of the key times 2^64 / golden ratio.
  size_t SlotOf(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
  }

  void Rehash(size_t slots) {
    slots_.assign(slots, kEmpty);
    mask_ = slots - 1;
    shift_ = 64;
    for (size_t s = slots; s > 1; s /= 2) --shift_;
    for (size_t number = 0; number < entries_.size(); ++number) {
      size_t slot = SlotOf(entries_[number].first);
      while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
      slots_[slot] = static_cast<uint32_t>(number);
    }
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
  int shift_ = 64;
};

}  // namespace zv
