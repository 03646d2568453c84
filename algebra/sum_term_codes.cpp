#include "algebra/sum_term_codes.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "algebra/order.h"
#include "algebra/packed_key_map.h"

namespace zv {
namespace {

// A term's code: its class (the higher first) in the top bits, then four slots of factor
// numbers. A product's factors stand from its last one on, the slots after them 0, so that of
// two products ending alike the one with fewer factors goes first; a term that is no product
// has its factor and then the highest slot value, so that a product ending in that factor goes
// before it.
constexpr int kSlotBits = 14;
constexpr int kSlots = 4;
constexpr uint64_t kAfterLeaf = (uint64_t{1} << kSlotBits) - 1;
constexpr size_t kMaxFactorNumbers = kAfterLeaf - 1;  // factors are numbered from 1
constexpr int kClassShift = kSlotBits * kSlots;
constexpr int kMaxClass = (1 << (64 - kClassShift)) - 1;

int FactorsOf(const SumTermKey& key) { return key.factorCount > 0 ? key.factorCount : 1; }

// Past this many declarations the sum takes the comparisons of its keys.
constexpr size_t kMaxDeclarations = 64;

// The declarations of the keys' names in their order; false where two of them order as the
// same, or where there are too many.
bool OrderDeclarations(const std::vector<SumTermKey>& keys, std::vector<uint32_t>& declarations) {
  auto note = [&declarations](const LeafKey& leaf) {
    if (leaf.type != 'v') return true;
    if (std::find(declarations.begin(), declarations.end(), leaf.bits) != declarations.end())
      return true;
    declarations.push_back(leaf.bits);
    return declarations.size() <= kMaxDeclarations;
  };
  for (const SumTermKey& key : keys) {
    for (int i = 0; i < FactorsOf(key); ++i) {
      const FactorKey& factor = key.factors[i];
      if (!note(factor.base) || (factor.kind == '^' && !note(factor.exponent))) return false;
    }
  }
  auto before = [](uint32_t a, uint32_t b) {
    return CompareDeclarations(ObjHandle{a}, ObjHandle{b}) == kOrderFirst;
  };
  std::sort(declarations.begin(), declarations.end(), before);
  for (size_t k = 1; k < declarations.size(); ++k)
    if (!before(declarations[k - 1], declarations[k])) return false;
  return true;
}

// A leaf's place among leaves as a number below 2^31: integers first, the larger first, then
// names; false for an integer too large for that room.
constexpr int32_t kLeafIntLimit = 1 << 29;

bool LeafCode(const LeafKey& leaf, const std::vector<uint32_t>& declarations, uint64_t& code) {
  if (leaf.type == 'i') {
    auto value = static_cast<int32_t>(leaf.bits);
    if (value < -kLeafIntLimit || value >= kLeafIntLimit) return false;
    code = static_cast<uint64_t>(int64_t{kLeafIntLimit} - 1 - value);
    return true;
  }
  size_t place = 0;
  while (declarations[place] != leaf.bits) ++place;
  code = (uint64_t{1} << 30) | place;
  return true;
}

}  // namespace

bool MakeSumTermCodes(const std::vector<SumTermKey>& keys, std::vector<uint64_t>& codes) {
  codes.clear();
  for (const SumTermKey& key : keys)
    if (key.factorCount < 0 || key.commuteClass < 0 || key.commuteClass > kMaxClass) return false;
  std::vector<uint32_t> declarations;
  if (!OrderDeclarations(keys, declarations)) return false;
  // Each factor as a code, by its base, then a power before the plain base, then the exponent;
  // kept as the number of the code among those met.
  std::vector<uint32_t> factors(keys.size() * kMaxKeyFactors);
  PackedKeyMap<uint32_t> met(256);
  for (size_t k = 0; k < keys.size(); ++k) {
    const SumTermKey& key = keys[k];
    for (int i = 0; i < FactorsOf(key); ++i) {
      const FactorKey& factor = key.factors[i];
      bool power = factor.kind == '^';
      uint64_t base = 0, exponent = 0;
      if (!LeafCode(factor.base, declarations, base) ||
          (power && !LeafCode(factor.exponent, declarations, exponent)))
        return false;
      size_t count = met.Entries().size();
      uint32_t& number = met[base << 32 | uint64_t{power ? 0u : 1u} << 31 | exponent];
      if (met.Entries().size() != count) number = static_cast<uint32_t>(count);
      factors[k * kMaxKeyFactors + static_cast<size_t>(i)] = number;
    }
  }
  // The factors met numbered in their order, from 1.
  const auto& entries = met.Entries();
  if (entries.size() > kMaxFactorNumbers) return false;
  std::vector<std::pair<uint64_t, uint32_t>> ordered;
  ordered.reserve(entries.size());
  for (const auto& [code, number] : entries) ordered.emplace_back(code, number);
  std::sort(ordered.begin(), ordered.end());
  std::vector<uint64_t> place(entries.size());
  for (size_t k = 0; k < ordered.size(); ++k) place[ordered[k].second] = k + 1;
  codes.reserve(keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    const SumTermKey& key = keys[k];
    uint64_t slots[kSlots] = {};
    auto number = [&](int i) { return place[factors[k * kMaxKeyFactors + static_cast<size_t>(i)]]; };
    if (key.factorCount == 0) {
      slots[0] = number(0);
      slots[1] = kAfterLeaf;
    } else {
      for (int i = 0; i < key.factorCount; ++i) slots[i] = number(key.factorCount - 1 - i);
    }
    uint64_t code = static_cast<uint64_t>(kMaxClass - key.commuteClass) << kClassShift;
    for (int s = 0; s < kSlots; ++s) code |= slots[s] << (kSlotBits * (kSlots - 1 - s));
    codes.push_back(code);
  }
  return true;
}

}  // namespace zv
