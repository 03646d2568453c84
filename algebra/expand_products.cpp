// Products multiplied out. With automatic simplification on, the products of two sums are
// merged into one term list as they are formed (or, for polynomials with numeric coefficients
// in a few names, multiplied as sparse polynomials), so no unmerged cross product is ever built
// and only a result beyond 32,000 terms raises 654.
#include <vector>

#include "algebra/commute.h"
#include "algebra/expand.h"
#include "algebra/matrix_products.h"
#include "algebra/rules.h"
#include "algebra/simp.h"
#include "algebra/sparse_poly.h"
#include "algebra/sums_products.h"
#include "algebra/term_list.h"
#include "base/interrupt_poll.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr int kPollEvery = 16;
constexpr int kSplitPowerLimit = 50;
constexpr int kFirstMergeAt = 64;

bool IsSum(ObjHandle e) { return TypeOf(e) == '+'; }

// A product multiplied out, and whether it is a canonical polynomial that another pass of the
// simplifier would leave as it is.
struct MultipliedOut {
  ObjHandle product;
  bool canonical;
};

// a · b of copies of both; the first copy is held while the second is made.
ObjHandle ProductOfCopies2(ObjHandle a, ObjHandle b) {
  OwnedObj left(DupObj(a));
  ObjHandle right = DupObj(b);
  return NewProduct(left.release(), right);
}

// Sorts and merges the entries, dropping those that cancelled.
void MergeEntries(TermList& list) {
  SortAndMergeSumTerms(list);
  size_t kept = 0;
  for (TermEntry& entry : list.entries) {
    if (entry.num == 0) {
      DisposeEntry(entry);
      continue;
    }
    list.entries[kept++] = entry;
  }
  list.entries.resize(kept);
}

// The simplified sum of every product left_j · right_k, merged as the products are formed.
ObjHandle MergedCrossProduct(ObjHandle left, ObjHandle right) {
  int n = ChildCount(left), m = ChildCount(right);
  auto list = std::make_unique<TermList>(2 * (n + m) + 16, '+');
  int mergeAt = kFirstMergeAt, formed = 0;
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < m; ++k) {
      if (++formed % kPollEvery == 0) PollInterrupt();
      CollectTerm(*list, ProductOfCopies2(ChildAt(left, j), ChildAt(right, k)), 1);
      if (list->Count() >= mergeAt) {
        MergeEntries(*list);
        mergeAt = 2 * list->Count() + kFirstMergeAt;
      }
    }
  }
  MergeEntries(*list);
  return FoldIntoRange(TermListToSum(std::move(list)));
}

// Every product left_j · right_k as one unmerged sum (654 beyond 32,000 terms).
ObjHandle CrossMultiplySums(ObjHandle left, ObjHandle right) {
  int n = ChildCount(left), m = ChildCount(right);
  long long count = static_cast<long long>(n) * m;
  OwnedObj sum(NewNary('+', count > kMaxNaryChildren ? kMaxNaryChildren + 1 : n * m));
  int formed = 0;
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < m; ++k) {
      if (formed % kPollEvery == 0) PollInterrupt();
      SetChild(sum.get(), formed++, ProductOfCopies2(ChildAt(left, j), ChildAt(right, k)));
    }
  }
  return SimpObj(sum.release());
}

// Each term of sum multiplied by a copy of other, on the side given. A summation on the left
// sums each term it can at once (a term free of its variable becomes the term times the count):
// left as a summation times the term, the simplified product would drop a 1 or move a number in
// front of the summation, leaving a summation with nothing to sum.
ObjHandle DistributeOver(ObjHandle sum, ObjHandle other, bool otherOnRight) {
  OwnedObj owner(sum);
  const bool summation = !otherOnRight && TypeOf(other) == 's';
  for (int i = 0; i < ChildCount(sum); ++i) {
    if (i % kPollEvery == 0) PollInterrupt();
    if (summation) {
      if (ObjHandle summed = ExpIteration(ChildAt(sum, i), other, '+')) {
        DisposeObjQuietly(TakeChild(sum, i));
        SetChild(sum, i, summed);
        continue;
      }
    }
    // The copy first: it can be interrupted, and the term is then still in its slot.
    ObjHandle copy = DupObj(other);
    ObjHandle t = TakeChild(sum, i);
    SetChild(sum, i, otherOnRight ? NewProduct(t, copy) : NewProduct(copy, t));
  }
  return SimpObj(owner.release());
}

MultipliedOut MultiplySums(ObjHandle left, ObjHandle right) {
  if (!AutoSimplifyOn()) return {CrossMultiplySums(left, right), false};
  ObjHandle both[2] = {left, right};
  if (ObjHandle product = SparseProduct(both, 2)) return {product, true};
  return {MergedCrossProduct(left, right), false};
}

bool IsDanglingOperator(ObjHandle e) {
  return TypeOf(e) == 'p' || GetBuiltinId(e) == kBuiltinDifferential;
}

// A derivative operator left standing at the end, with nothing to act on, is 0.
ObjHandle DropDanglingOperators(ObjHandle e) {
  switch (TypeOf(e)) {
    case '*': {
      int last = ChildCount(e) - 1;
      if (last >= 0 && IsDanglingOperator(ChildAt(e, last))) SetChild(e, last, NewZero());
      break;
    }
    case '+':
    case '-':
      for (int i = 0; i < ChildCount(e); ++i)
        SetChild(e, i, DropDanglingOperators(TakeChild(e, i)));
      break;
    case '/':
      SetChild0(e, DropDanglingOperators(TakeChild0(e)));
      break;
    default:
      if (IsDanglingOperator(e)) {
        DisposeObjQuietly(e);
        return NewZero();
      }
  }
  return e;
}

bool HasSum(const std::vector<ObjHandle>& factors) {
  for (ObjHandle f : factors)
    if (IsSum(f)) return true;
  return false;
}

ObjHandle Simplified(ObjHandle e) { return AutoSimplifyOn() ? SimpObj(e) : e; }

// Releases every factor still held when a failure ends the product.
struct Factors {
  std::vector<ObjHandle> list;
  ~Factors() {
    for (ObjHandle f : list) DisposeObjQuietly(f);
  }
};

// x^k with an integer k below 50 becomes k copies of x. Each record is held by exactly one
// list at every moment, so a failure while copying frees everything once.
void SplitIntegerPowers(Factors& factors) {
  Factors split;
  for (ObjHandle& f : factors.list) {
    ObjHandle exponent = TypeOf(f) == '^' ? ChildAt(f, 1) : kNoObj;
    if (!exponent || TypeOf(exponent) != 'i' || IntPayload(exponent) >= kSplitPowerLimit) {
      split.list.push_back(f);
      f = kNoObj;
      continue;
    }
    int k = IntPayload(exponent);
    for (int c = 0; c < k; ++c) split.list.push_back(DupObj(ChildAt(f, 0)));
    DisposeObjQuietly(f);
    f = kNoObj;
  }
  factors.list.swap(split.list);
}

// Whether infinity appears anywhere in e.
bool HoldsInfinity(ObjHandle e) {
  if (IsInfinityName(e)) return true;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ChildAt(e, i) && HoldsInfinity(ChildAt(e, i))) return true;
  return false;
}

// A summation with an infinite end is one series: split over its summand's terms, the parts
// may each diverge where the whole converges (Σ 1/k − Σ 1/(k+1)), so it is kept whole.
bool IsInfiniteSummation(ObjHandle e) { return TypeOf(e) == 's' && HoldsInfinity(e); }

MultipliedOut MultiplyOutNoting(ObjHandle left, ObjHandle right) {
  OwnedObj l(left), r(right);
  if (IsInfiniteSummation(left)) return {NewProduct(l.release(), r.release()), false};
  if (IsSum(left) && IsSum(right)) return MultiplySums(left, right);
  if (IsSum(left)) return {DistributeOver(l.release(), right, true), false};
  if (IsSum(right)) return {DistributeOver(r.release(), left, false), false};
  if (TypeOf(left) == 's') {
    if (ObjHandle written = ExpIteration(right, left, '+')) return {written, false};
  }
  ObjHandle lr = l.release();
  if (TypeOf(left) == 'm' || TypeOf(right) == 'm')
    return {MultiplyWithMatrix(lr, r.release()), false};
  return {NewProduct(lr, r.release()), false};
}

}  // namespace

ObjHandle MultiplyOut(ObjHandle left, ObjHandle right) {
  return MultiplyOutNoting(left, right).product;
}

ObjHandle ExpandProduct(ObjHandle e) { return ExpandProductNoting(e).result; }

Expanded ExpandProductNoting(ObjHandle e) {
  OwnedObj owner(e);
  if (ChildCount(e) >= 2 && TypeOf(ChildAt(e, 0)) == 's') {
    OwnedObj summation(TakeChild0(e));
    DeleteChildRange(e, 0, 1);
    OwnedObj body(UnwrapQuietly(owner.release()));
    if (ObjHandle written = ExpIteration(body.get(), summation.get(), '+')) return {written};
    ObjHandle s = summation.release();
    owner.reset(NewProduct(s, body.release()));
    e = owner.get();
  }
  int productClass = Commute(e);
  Factors factors;
  for (int i = 0; i < ChildCount(e); ++i) factors.list.push_back(TakeChild(e, i));
  DisposeObjQuietly(owner.release());
  SplitIntegerPowers(factors);
  if (factors.list.empty()) return {NewOne()};
  // Each factor expanded, the last first.
  for (size_t i = factors.list.size(); i-- > 0;) {
    ObjHandle f = factors.list[i];
    factors.list[i] = kNoObj;
    const Expanded expanded = ExpandObjNoting(f);
    factors.list[i] = expanded.canonical ? expanded.result : Simplified(expanded.result);
  }
  OwnedObj acc;
  bool canonical = false;
  if (AutoSimplifyOn() && HasSum(factors.list)) {
    acc.reset(SparseProduct(factors.list.data(), static_cast<int>(factors.list.size())));
    canonical = acc.get() != kNoObj;
  }
  // A sparse product is made of numbers and scalar names only: it holds no operator to drop.
  const bool sparse = canonical;
  if (!canonical) {
    acc.reset(factors.list.back());
    factors.list.pop_back();
    while (!factors.list.empty()) {
      ObjHandle f = factors.list.back();
      factors.list.pop_back();
      const MultipliedOut multiplied = MultiplyOutNoting(f, acc.release());
      acc.reset(multiplied.product);
      canonical = multiplied.canonical;
      if (!canonical) acc.reset(Simplified(acc.release()));
    }
  }
  if (!sparse && Commute(acc.get()) == kClassOperator && productClass != kClassOperator)
    acc.reset(DropDanglingOperators(acc.release()));
  if (!canonical) return {Simplified(acc.release())};
  return {acc.release(), !HasUserRules(kComputationSimplify)};
}

}  // namespace zv
