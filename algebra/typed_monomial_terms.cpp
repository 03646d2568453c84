#include "algebra/typed_monomial_terms.h"

#include <memory>

#include "algebra/canonical_monomial.h"
#include "algebra/recursion_guard.h"
#include "algebra/sum_term_keys.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/owned_obj.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

#ifndef NDEBUG
bool SameLeafKey(const LeafKey& a, const LeafKey& b) {
  return a.type == b.type && a.bits == b.bits;
}

bool SameSumTermKey(const SumTermKey& a, const SumTermKey& b) {
  if (a.term != b.term || a.commuteClass != b.commuteClass || a.factorCount != b.factorCount)
    return false;
  for (int k = 0; k < kMaxKeyFactors; ++k) {
    const FactorKey &fa = a.factors[k], &fb = b.factors[k];
    if (fa.kind != fb.kind || !SameLeafKey(fa.base(), fb.base()) ||
        !SameLeafKey(fa.exponent(), fb.exponent()))
      return false;
  }
  return true;
}
#endif

// The sum's key of term, the monomial `read` describes or its factors after its coefficient (the
// coefficient taken off, or first of the product's children with `first` 1): MakeSumTermKey's,
// from what the walk found (debug builds read the factors again and stop where the two differ).
SumTermKey TypedMonomialKey(ObjHandle term, const TypedMonomial& read,
                            [[maybe_unused]] int first = 0) {
  SumTermKey key{term, read.commuteClass, -1, {}};
  if (!IsType(term, '*')) {
    key.factorCount = 0;
    key.factors[0] = read.keys[0];
  } else if (read.nameFactors <= kMaxKeyFactors) {
    key.factorCount = read.nameFactors;
    for (int k = 0; k < read.nameFactors; ++k) key.factors[k] = read.keys[k];
  }
#ifndef NDEBUG
  SumTermKey readAgain = first == 0 ? MakeSumTermKey(term, CanonicalMonomialClass(term))
                                     : MakeSumTermKeyOfFactors(term, first, read.commuteClass);
  if (!SameSumTermKey(key, readAgain)) AssertionFailure("TypedMonomialKey");
#endif
  return key;
}

// The product's coefficient taken off as the full route takes it off a product its pass kept
// (CollectPowerTerm): c*x keeps its record with the second slot emptied, as it is before the pass
// marks it (TermEntry::shell); c*f1*...*fn stays the term, marked, c first in it while its key
// describes its factors whole (TermEntry::coefficientInPlace), else given up.
void CollectTypedProduct(TermList& list, ObjHandle product, int32_t m, const TypedMonomial& read) {
  OwnedObj owner(product);
  int32_t num = m * read.p, den = read.q;
  if (ChildCount(product) == 2) {
    ObjHandle term = TakeChild(product, 1);
    AppKeyedMonomial(list, num, den, term, TypedMonomialKey(term, read));
    list.entries.back().shell = owner.release();
    list.entries.back().shellCoefficient = den == 1 ? read.p : 0;
    return;
  }
  if (read.negations % 2 == 0) Hdr(product).flags |= kObjCollapseCheck;
  if (read.nameFactors <= kMaxKeyFactors) {
    AppKeyedMonomial(list, num, den, owner.release(), TypedMonomialKey(product, read, 1));
    list.entries.back().coefficientInPlace = true;
    list.coefficientsInPlace = true;
    return;
  }
  OwnedObj c(RemoveChild(product, 0));
  AppKeyedMonomial(list, num, den, owner.release(), TypedMonomialKey(product, read));
  list.entries.back().shell = c.release();
}

// The term as its pass leaves it (KeepCanonicalProduct or KeepCanonicalPower keeps its records,
// the result marked), collected as the full route collects it. A product its factors' negations
// made negative is what its pass leaves under the negation it builds: that negation, not the
// product, would be marked, and the product is not.
void CollectTypedMonomial(TermList& list, ObjHandle term, int32_t m, const TypedMonomial& read) {
  OwnedObj owner(term);
  KeepTypedMonomial(term, read, list.spareRecords);
  if (read.kind == TypedMonomial::Kind::kProduct && read.p != 0) {
    CollectTypedProduct(list, owner.release(), m, read);
    return;
  }
  if (read.negations % 2 == 0) Hdr(term).flags |= kObjCollapseCheck;
  AppKeyedMonomial(list, m, 1, owner.release(), TypedMonomialKey(term, read));
}

// The negations around the product's factors taken off, each factor left in its slot, their
// records given up as a whole term's negation's is: read.negations of them, the sign they make
// left to the caller.
void TakeOffFactorNegations(TermList& list, ObjHandle product) {
  for (int i = 0, n = ChildCount(product); i < n; ++i) {
    while (IsType(ChildAt(product, i), '-')) {
      OwnedObj negation(TakeChild(product, i));
      SetChild(product, i, TakeChild0(negation.get()));
      KeepSpareNegation(list, negation.release());
    }
  }
}

}  // namespace

TermListPtr BuildTypedMonomialTermList(ObjHandle sum) {
  OwnedObj owner(sum);
  // The sum's own level, held as the full route holds it while it collects the terms.
  RecursionGuard guard;
  int n = ChildCount(sum);
  // Every term is one leaf of the sum.
  auto list = std::make_unique<TermList>(2 * n + 16, '+');
  // At most one record a term gives up, kept without allocating while the term is taken apart.
  list->spareRecords.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    ObjHandle child = ChildAt(sum, i);
    bool negated = IsType(child, '-');
    ObjHandle monomial = negated ? ChildAt(child, 0) : child;
    TypedMonomial read = ReadTypedMonomial(monomial);
    if (read.kind == TypedMonomial::Kind::kNone) {
      CollectTerm(*list, TakeChild(sum, i), 1);
      continue;
    }
    // The poll the term's own pass would make.
    PollInterrupt();
    int32_t m = read.negations % 2 == 0 ? 1 : -1;
    if (read.negations > 0) TakeOffFactorNegations(*list, monomial);
    OwnedObj taken(TakeChild(sum, i));
    if (!negated) {
      CollectTypedMonomial(*list, taken.release(), m, read);
      continue;
    }
    CollectTypedMonomial(*list, TakeChild0(child), -m, read);
    KeepSpareNegation(*list, taken.release());
  }
  return list;
}

}  // namespace zv
