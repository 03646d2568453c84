// Sort codes of sum terms: one integer per term, taken from its key (sum_term_keys.h), whose
// order as numbers is the order of the terms, so that a long sum of monomials is sorted by
// comparing integers. Leaves are ranked in their order (integers larger first, then names in
// the order of their declarations), bases and exponents apart; a factor's number comes from its
// base's rank, then a power before the plain base, then its exponent's rank; and a term's code
// holds its class above its factors' numbers from the last factor on.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "algebra/sum_term_keys.h"

namespace zv {

// The leaves met in one place of the factors (bases or exponents), ranked in their order.
class SumTermLeafRanks {
 public:
  SumTermLeafRanks();
  // Notes a leaf; false for one the codes have no room for (too many names, a huge integer).
  bool Note(const LeafKey& leaf) {
    if (leaf.type == 'v') {
      for (uint32_t name : names_)
        if (name == leaf.bits) return true;
    } else if (IsSmall(leaf.bits) && smallRanks_[SmallIndex(leaf.bits)] >= 0) {
      return true;
    }
    return NoteNew(leaf);
  }
  // Ranks the leaves noted; names go by `declarations`, all those of the sum in their order.
  void Rank(const std::vector<uint32_t>& declarations);
  uint32_t RankOf(const LeafKey& leaf) const {
    if (leaf.type == 'v') {
      uint32_t k = 0;
      while (names_[k] != leaf.bits) ++k;
      return integers_ + k;
    }
    if (IsSmall(leaf.bits)) return static_cast<uint32_t>(smallRanks_[SmallIndex(leaf.bits)]);
    return LargeRankOf(static_cast<int32_t>(leaf.bits));
  }
  uint32_t Count() const { return integers_ + static_cast<uint32_t>(names_.size()); }
  const std::vector<uint32_t>& Names() const { return names_; }
  // Forgets the leaves noted, keeping the room.
  void Clear();

 private:
  // Integers in [-kSmall, kSmall) are looked up in a table.
  static constexpr uint32_t kSmall = 256;
  static bool IsSmall(uint32_t bits) { return bits + kSmall < 2 * kSmall; }
  static size_t SmallIndex(uint32_t bits) { return bits + kSmall; }
  bool NoteNew(const LeafKey& leaf);
  uint32_t LargeRankOf(int32_t value) const;

  std::vector<int32_t> smallRanks_;  // -1 for those not met
  std::vector<int32_t> smallMet_;
  std::vector<int32_t> largeInts_;  // sorted larger first once ranked, no repeats
  std::vector<uint32_t> names_;     // declarations, in their order once ranked
  uint32_t integers_ = 0;           // the integers met, once ranked
};

// Makes the codes of a sum's keys, keeping its room from one sum to the next.
class SumTermCoder {
 public:
  // One code per key, where SumTermKeyOrderOrZero of two keys is the order of their codes
  // (equal codes: kOrderSame). False where the keys cannot all have codes: a key that does not
  // describe its whole term, a negative class, two declarations that order as the same or are
  // equivalent, an integer of 2^29 or more in size, too many different names, or factors past
  // the codes' room.
  bool Make(const std::vector<SumTermKey>& keys);
  const std::vector<uint64_t>& Codes() const { return codes_; }
  // Whether two terms of the codes are ExprEqual: the same factors, whatever their classes
  // (SumTermKeysEquality's answer).
  bool SameFactors(uint64_t a, uint64_t b) const { return ((a ^ b) & factorMask_) == 0; }
  // The places of the keys in the order of their codes, equal codes in the order they came.
  void SortedPlaces(std::vector<int32_t>& places);
  // Frees the room kept for the codes of a long sum.
  void GiveBackRoom() noexcept;

 private:
  bool NoteLeaves(const std::vector<SumTermKey>& keys);
  bool RankDeclarations();

  SumTermLeafRanks bases_;
  SumTermLeafRanks exponents_;
  std::vector<uint32_t> declarations_;
  std::vector<uint64_t> codes_;
  std::vector<uint64_t> packed_;
  std::vector<uint64_t> spare_;
  std::vector<uint32_t> counts_;
  std::vector<std::pair<uint64_t, int32_t>> pairs_;
  int codeBits_ = 0;
  uint64_t factorMask_ = 0;
};

}  // namespace zv
