#include "algebra/sum_term_codes.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <numeric>
#include <utility>

#include "algebra/equiv.h"
#include "algebra/order.h"

namespace zv {
namespace {

// Past this many declarations the sum takes the comparisons of its keys.
constexpr size_t kMaxDeclarations = 64;
// Integers of this size or more take the comparisons of the keys too.
constexpr int32_t kLeafIntLimit = 1 << 29;
// A code holds three slots of factor numbers below its class. A product's factors stand from
// its last one on, the slots after them 0, so that of two products ending alike the one with
// fewer factors goes first; a term that is no product has its factor's number and then the
// highest slot value, so that a product ending in that factor goes before it.
constexpr int kSlots = 3;
static_assert(kMaxKeyFactors <= kSlots);

int FactorsOf(const SumTermKey& key) { return key.factorCount > 0 ? key.factorCount : 1; }

bool DeclarationBefore(uint32_t a, uint32_t b) {
  return CompareDeclarations(ObjHandle{a}, ObjHandle{b}) == kOrderFirst;
}

// Sorts items by their bits [low, low + bits), equal ones in the order they came: a pass per
// digit of those bits, the digits as even as can be and of at most 8 bits (11 for a long sum,
// where a pass costs more than clearing the counts), a pass skipped where every item has the
// same digit there.
void RadixSort(std::vector<uint64_t>& items, std::vector<uint64_t>& spare,
               std::vector<uint32_t>& counts, int low, int bits) {
  const int widest = items.size() >= 4096 ? 11 : 8;
  const int passes = (bits + widest - 1) / widest;
  const int digitBits = (bits + passes - 1) / passes;
  const size_t buckets = size_t{1} << digitBits;
  const uint64_t digitMask = buckets - 1;
  counts.assign(static_cast<size_t>(passes) * buckets, 0);
  for (uint64_t item : items) {
    uint64_t digits = item >> low;
    for (size_t p = 0; p < static_cast<size_t>(passes); ++p, digits >>= digitBits)
      ++counts[p * buckets + (digits & digitMask)];
  }
  spare.resize(items.size());
  for (int p = 0; p < passes; ++p) {
    const int shift = low + p * digitBits;
    uint32_t* count = counts.data() + static_cast<size_t>(p) * buckets;
    if (count[(items[0] >> shift) & digitMask] == items.size()) continue;
    uint32_t start = 0;
    for (size_t b = 0; b < buckets; ++b) start += std::exchange(count[b], start);
    for (uint64_t item : items) spare[count[(item >> shift) & digitMask]++] = item;
    items.swap(spare);
  }
}

}  // namespace

SumTermLeafRanks::SumTermLeafRanks() : smallRanks_(2 * kSmall, -1) {}

bool SumTermLeafRanks::NoteNew(const LeafKey& leaf) {
  if (leaf.type == 'v') {
    names_.push_back(leaf.bits);
    return names_.size() <= kMaxDeclarations;
  }
  auto value = static_cast<int32_t>(leaf.bits);
  if (value < -kLeafIntLimit || value >= kLeafIntLimit) return false;
  if (IsSmall(leaf.bits)) {
    smallRanks_[SmallIndex(leaf.bits)] = 0;
    smallMet_.push_back(value);
  } else {
    largeInts_.push_back(value);
  }
  return true;
}

void SumTermLeafRanks::Rank(const std::vector<uint32_t>& declarations) {
  // Integers the larger first: the large positive ones, the small ones, the large negative ones.
  std::sort(largeInts_.begin(), largeInts_.end(), std::greater<>());
  largeInts_.erase(std::unique(largeInts_.begin(), largeInts_.end()), largeInts_.end());
  std::sort(smallMet_.begin(), smallMet_.end(), std::greater<>());
  auto above = static_cast<size_t>(
      std::partition_point(largeInts_.begin(), largeInts_.end(), [](int32_t v) { return v > 0; }) -
      largeInts_.begin());
  for (size_t k = 0; k < smallMet_.size(); ++k)
    smallRanks_[SmallIndex(static_cast<uint32_t>(smallMet_[k]))] = static_cast<int32_t>(above + k);
  integers_ = static_cast<uint32_t>(smallMet_.size() + largeInts_.size());
  // Then the names, in the order of their declarations.
  auto place = [&declarations](uint32_t name) {
    return std::find(declarations.begin(), declarations.end(), name) - declarations.begin();
  };
  std::sort(names_.begin(), names_.end(),
            [&](uint32_t a, uint32_t b) { return place(a) < place(b); });
}

uint32_t SumTermLeafRanks::LargeRankOf(int32_t value) const {
  auto at = std::lower_bound(largeInts_.begin(), largeInts_.end(), value, std::greater<>()) -
            largeInts_.begin();
  return static_cast<uint32_t>(value > 0 ? at : at + static_cast<ptrdiff_t>(smallMet_.size()));
}

void SumTermLeafRanks::Clear() {
  for (int32_t value : smallMet_) smallRanks_[SmallIndex(static_cast<uint32_t>(value))] = -1;
  smallMet_.clear();
  largeInts_.clear();
  names_.clear();
  integers_ = 0;
}

bool SumTermCoder::NoteLeaves(const std::vector<SumTermKey>& keys) {
  for (const SumTermKey& key : keys) {
    if (key.factorCount < 0 || key.commuteClass < 0) return false;
    for (int i = 0; i < FactorsOf(key); ++i) {
      const FactorKey& factor = key.factors[i];
      if (!bases_.Note(factor.base())) return false;
      if (factor.kind == '^' && !exponents_.Note(factor.exponent())) return false;
    }
  }
  return true;
}

// The declarations of the names met, in their order; false where two of them order as the same
// or are equivalent (the keys then find such names equal), or where there are too many.
bool SumTermCoder::RankDeclarations() {
  declarations_ = bases_.Names();
  for (uint32_t name : exponents_.Names())
    if (std::find(declarations_.begin(), declarations_.end(), name) == declarations_.end())
      declarations_.push_back(name);
  if (declarations_.size() > kMaxDeclarations) return false;
  std::sort(declarations_.begin(), declarations_.end(), DeclarationBefore);
  for (size_t k = 1; k < declarations_.size(); ++k)
    if (!DeclarationBefore(declarations_[k - 1], declarations_[k])) return false;
  for (size_t j = 0; j < declarations_.size(); ++j)
    for (size_t k = j + 1; k < declarations_.size(); ++k)
      if (DeclarationsEquiv(ObjHandle{declarations_[j]}, ObjHandle{declarations_[k]})) return false;
  bases_.Rank(declarations_);
  exponents_.Rank(declarations_);
  return true;
}

bool SumTermCoder::Make(const std::vector<SumTermKey>& keys) {
  codes_.clear();
  bases_.Clear();
  exponents_.Clear();
  if (keys.empty() || !NoteLeaves(keys) || !RankDeclarations()) return false;
  auto [lowest, highest] = std::minmax_element(
      keys.begin(), keys.end(),
      [](const SumTermKey& a, const SumTermKey& b) { return a.commuteClass < b.commuteClass; });
  const int topClass = highest->commuteClass;
  const auto classBits =
      static_cast<int>(std::bit_width(static_cast<uint32_t>(topClass - lowest->commuteClass)));
  // A factor's number: 1 + its base's rank * (E + 1), plus its exponent's rank for a power, E
  // for the plain base; the highest slot value stays above every number.
  const uint64_t exponents = exponents_.Count();
  const uint64_t highestNumber = uint64_t{bases_.Count()} * (exponents + 1);
  const auto slotBits = static_cast<int>(std::bit_width(highestNumber + 1));
  if (classBits + kSlots * slotBits > 64) return false;
  const uint64_t afterLeaf = (uint64_t{1} << slotBits) - 1;
  auto number = [&](const FactorKey& factor) {
    uint64_t exponent = factor.kind == '^' ? exponents_.RankOf(factor.exponent()) : exponents;
    return 1 + bases_.RankOf(factor.base()) * (exponents + 1) + exponent;
  };
  codes_.reserve(keys.size());
  for (const SumTermKey& key : keys) {
    uint64_t slots[kSlots] = {};
    if (key.factorCount == 0) {
      slots[0] = number(key.factors[0]);
      slots[1] = afterLeaf;
    } else {
      for (int i = 0; i < key.factorCount; ++i)
        slots[i] = number(key.factors[key.factorCount - 1 - i]);
    }
    uint64_t code = static_cast<uint64_t>(topClass - key.commuteClass);
    for (uint64_t slot : slots) code = code << slotBits | slot;
    codes_.push_back(code);
  }
  codeBits_ = classBits + kSlots * slotBits;
  factorMask_ = (uint64_t{1} << (kSlots * slotBits)) - 1;
  return true;
}

void SumTermCoder::SortedPlaces(std::vector<int32_t>& places) {
  const size_t n = codes_.size();
  places.resize(n);
  // A sum written in order, or nearly all of one term, keeps its order.
  if (std::is_sorted(codes_.begin(), codes_.end())) {
    std::iota(places.begin(), places.end(), 0);
    return;
  }
  const auto indexBits = static_cast<int>(std::bit_width(n - 1));
  if (codeBits_ + indexBits <= 64) {
    // Each code with its place below it, sorted by the codes' bits alone.
    packed_.resize(n);
    for (size_t k = 0; k < n; ++k) packed_[k] = codes_[k] << indexBits | k;
    RadixSort(packed_, spare_, counts_, indexBits, codeBits_);
    const uint64_t mask = (uint64_t{1} << indexBits) - 1;
    for (size_t k = 0; k < n; ++k) places[k] = static_cast<int32_t>(packed_[k] & mask);
    return;
  }
  pairs_.resize(n);
  for (size_t k = 0; k < n; ++k) pairs_[k] = {codes_[k], static_cast<int32_t>(k)};
  std::sort(pairs_.begin(), pairs_.end());
  for (size_t k = 0; k < n; ++k) places[k] = pairs_[k].second;
}

void SumTermCoder::GiveBackRoom() noexcept {
  std::vector<uint64_t>().swap(codes_);
  std::vector<uint64_t>().swap(packed_);
  std::vector<uint64_t>().swap(spare_);
  std::vector<std::pair<uint64_t, int32_t>>().swap(pairs_);
}

}  // namespace zv
