// What the order of sum terms reads from a term, taken once per sort: the commutativity class
// and, for terms made of names and integers (x, x^3, x^2*y^k), their types and values, so that
// most comparisons of a long sum never reach the records. A comparison the keys cannot settle
// is left to SumTermOrderOfClasses, whose result the keys always agree with.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// A name (its declaration) or an integer; type 0 for anything else.
struct LeafKey {
  ObjType type;
  uint32_t bits;  // the integer's bits, or the declaration's handle
};

// A factor: a leaf (kind 'l'), or a power ('^') of a leaf to a leaf; kind 0 for anything else.
// The three types stand together, so that a sum keeps 12 bytes a factor, not 20, for each term.
struct FactorKey {
  FactorKey() = default;
  FactorKey(ObjType factorKind, LeafKey baseLeaf, LeafKey exponentLeaf)
      : kind(factorKind),
        baseType(baseLeaf.type),
        exponentType(exponentLeaf.type),
        baseBits(baseLeaf.bits),
        exponentBits(exponentLeaf.bits) {}
  LeafKey base() const { return {baseType, baseBits}; }
  LeafKey exponent() const { return {exponentType, exponentBits}; }

  ObjType kind = 0;
  ObjType baseType = 0;
  ObjType exponentType = 0;
  uint32_t baseBits = 0;
  uint32_t exponentBits = 0;
};
static_assert(sizeof(FactorKey) == 12);

constexpr int kMaxKeyFactors = 3;

struct SumTermKey {
  ObjHandle term;
  int commuteClass;
  int factorCount;  // a product's factors; 0: no product, the term's key in factors[0]; -1: no key
  FactorKey factors[kMaxKeyFactors];
};

SumTermKey MakeSumTermKey(ObjHandle term, int commuteClass);
// The key of the product of the factors of `product` from `first` on (at least two of them), as
// MakeSumTermKey would give it for a product of those factors alone; `term` is `product`, so
// only the keys' own answers (SumTermKeyOrderOrZero) apply to it.
SumTermKey MakeSumTermKeyOfFactors(ObjHandle product, int first, int commuteClass);
// SumTermOrderOfClasses of the two terms: from the keys where they settle it, else from the
// records.
int SumTermKeyOrder(const SumTermKey& a, const SumTermKey& b);
// The keys' own answer, 0 where they cannot settle the order (for the tests).
int SumTermKeyOrderOrZero(const SumTermKey& a, const SumTermKey& b);
// Whether two terms are ExprEqual, as far as their keys show it: where both keys describe their
// whole terms (names, integers, powers of them and products of those) they answer; elsewhere
// the records must decide.
enum class KeyEquality : uint8_t { kUnknown, kEqual, kUnequal };
KeyEquality SumTermKeysEquality(const SumTermKey& a, const SumTermKey& b);

}  // namespace zv
