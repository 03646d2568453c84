#include "algebra/sum_term_keys.h"

#include "algebra/equiv.h"
#include "algebra/order.h"
#include "core/child_ops.h"
#include "core/name_binding.h"

namespace zv {
namespace {

constexpr int kUnsettled = 0;

LeafKey MakeLeafKey(ObjHandle e) {
  switch (TypeOf(e)) {
    case 'i': return {'i', static_cast<uint32_t>(IntPayload(e))};
    case 'v': return {'v', getvardef(e).value};
    default: return {0, 0};
  }
}

FactorKey MakeFactorKey(ObjHandle e) {
  if (TypeOf(e) == '^' && ChildCount(e) == 2) {
    FactorKey key{'^', MakeLeafKey(ChildAt(e, 0)), MakeLeafKey(ChildAt(e, 1))};
    return key.baseType && key.exponentType ? key : FactorKey{};
  }
  FactorKey key{'l', MakeLeafKey(e), {0, 0}};
  return key.baseType ? key : FactorKey{};
}

// Order of two leaves: by rank, then integers by value (CompareInts) and names by their
// declarations (CompareDeclaredNames).
int LeafOrder(const LeafKey& a, const LeafKey& b) {
  if (a.type != b.type) {
    int ra = OrderRank(a.type), rb = OrderRank(b.type);
    return ra == rb ? kUnsettled : ra < rb ? kOrderFirst : kOrderAfter;
  }
  // The same integer, or the same declaration: most leaves a long sum compares.
  if (a.bits == b.bits) return kOrderSame;
  if (a.type == 'i')
    return CompareIntValues(static_cast<int32_t>(a.bits), static_cast<int32_t>(b.bits));
  return CompareDeclarations(ObjHandle{a.bits}, ObjHandle{b.bits});
}

// PowerOrder of two factors.
int FactorOrder(const FactorKey& a, const FactorKey& b) {
  bool pa = a.kind == '^', pb = b.kind == '^';
  int r = LeafOrder(a.base(), b.base());
  if (r == kUnsettled) return kUnsettled;
  if (pa && pb) return r != kOrderSame ? r : LeafOrder(a.exponent(), b.exponent());
  if (pa) return r != kOrderSame ? r : kOrderFirst;
  if (pb) return r != kOrderSame ? r : kOrderAfter;
  return r;
}

// Leaves read by a key are equal as ExprEqual finds them: integers by value, names by their
// declarations.
bool LeavesEqual(const LeafKey& a, const LeafKey& b) {
  if (a.type != b.type) return false;
  if (a.type == 'i' || a.bits == b.bits) return a.bits == b.bits;
  return DeclarationsEquiv(ObjHandle{a.bits}, ObjHandle{b.bits});
}

bool FactorsEqual(const FactorKey& a, const FactorKey& b) {
  return a.kind == b.kind && LeavesEqual(a.base(), b.base()) &&
         (a.kind != '^' || LeavesEqual(a.exponent(), b.exponent()));
}

bool SameLeaf(const LeafKey& a, const LeafKey& b) { return a.type == b.type && a.bits == b.bits; }

// The last factors of two products, as many as the shorter has, are the same integers or names
// (one declaration) to the same powers.
bool SameLastFactors(const SumTermKey& a, const SumTermKey& b) {
  for (int i = a.factorCount - 1, j = b.factorCount - 1; i >= 0 && j >= 0; --i, --j) {
    const FactorKey& fa = a.factors[i];
    const FactorKey& fb = b.factors[j];
    if (fa.kind != fb.kind || !SameLeaf(fa.base(), fb.base())) return false;
    if (fa.kind == '^' && !SameLeaf(fa.exponent(), fb.exponent())) return false;
  }
  return true;
}

// The same number of factors, each the same integer or name (one declaration) to the same power.
bool SameFactors(const SumTermKey& a, const SumTermKey& b) {
  return a.factorCount == b.factorCount && SameLastFactors(a, b);
}

}  // namespace

SumTermKey MakeSumTermKey(ObjHandle term, int commuteClass) {
  SumTermKey key{term, commuteClass, -1, {}};
  if (TypeOf(term) != '*') {
    key.factors[0] = MakeFactorKey(term);
    if (key.factors[0].kind) key.factorCount = 0;
    return key;
  }
  return MakeSumTermKeyOfFactors(term, 0, commuteClass);
}

SumTermKey MakeSumTermKeyOfFactors(ObjHandle product, int first, int commuteClass) {
  SumTermKey key{product, commuteClass, -1, {}};
  int n = ChildCount(product) - first;
  if (n < 1 || n > kMaxKeyFactors) return key;
  for (int i = 0; i < n; ++i) {
    key.factors[i] = MakeFactorKey(ChildAt(product, first + i));
    if (!key.factors[i].kind) return key;
  }
  key.factorCount = n;
  return key;
}

// Follows SumTermOrderOfClasses: the higher class first; products factor by factor from the
// last; a product against a leaf or power by its last factor, and where that ties, the product
// first (its rank is below those of names and integers); else PowerOrder of the two.
int SumTermKeyOrderOrZero(const SumTermKey& a, const SumTermKey& b) {
  if (a.commuteClass != b.commuteClass)
    return a.commuteClass > b.commuteClass ? kOrderFirst : kOrderAfter;
  if (a.factorCount < 0 || b.factorCount < 0) return kUnsettled;
  if (a.factorCount > 0 && b.factorCount > 0) {
    for (int i = a.factorCount - 1, j = b.factorCount - 1; i >= 0 && j >= 0; --i, --j) {
      int r = FactorOrder(a.factors[i], b.factors[j]);
      if (r != kOrderSame) return r;
    }
    // Products of the very same factors are the same term, however the records would compare
    // them; like terms of a long sum meet here most often.
    if (SameFactors(a, b)) return kOrderSame;
    // The shorter product ends in the very factors the longer one ends in (y*z, x*y*z): the
    // products compare factor by factor from the last, and then the one with fewer goes first.
    if (a.factorCount != b.factorCount && SameLastFactors(a, b))
      return a.factorCount < b.factorCount ? kOrderFirst : kOrderAfter;
    return kUnsettled;  // the products themselves decide, factor by factor in FactorOrder
  }
  if (a.factorCount > 0) {
    int r = FactorOrder(a.factors[a.factorCount - 1], b.factors[0]);
    return r != kOrderSame ? r : kOrderFirst;
  }
  if (b.factorCount > 0) {
    int r = FactorOrder(a.factors[0], b.factors[b.factorCount - 1]);
    return r != kOrderSame ? r : kOrderAfter;
  }
  return FactorOrder(a.factors[0], b.factors[0]);
}

int SumTermKeyOrder(const SumTermKey& a, const SumTermKey& b) {
  int r = SumTermKeyOrderOrZero(a, b);
  return r != kUnsettled ? r : SumTermOrderOfClasses(a.term, a.commuteClass, b.term, b.commuteClass);
}

KeyEquality SumTermKeysEquality(const SumTermKey& a, const SumTermKey& b) {
  if (a.factorCount < 0 || b.factorCount < 0) return KeyEquality::kUnknown;
  // A product's factors stand position by position; a product and a non-product differ.
  if (a.factorCount != b.factorCount) return KeyEquality::kUnequal;
  int n = a.factorCount > 0 ? a.factorCount : 1;
  for (int i = 0; i < n; ++i)
    if (!FactorsEqual(a.factors[i], b.factors[i])) return KeyEquality::kUnequal;
  return KeyEquality::kEqual;
}

}  // namespace zv
