#include <algorithm>
#include <cmath>
#include <vector>

#include "algebra/commute.h"
#include "algebra/order.h"
#include "algebra/simp.h"
#include "algebra/sums_products.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

bool HasConstant(const TermList& list) {
  if (!list.exact) return list.real != 0 && !std::isnan(list.real);
  return list.coefficient.num != 0;
}

ObjHandle ConstantOf(const TermList& list) {
  if (!list.exact) return NewReal(list.real);
  int32_t n = list.coefficient.num, d = list.coefficient.den;
  ObjHandle magnitude = NewInt(n < 0 ? -n : n);
  if (d != 1) magnitude = NewQuotient(magnitude, NewInt(d));
  return n < 0 ? NewNegation(magnitude) : magnitude;
}

bool IsImaginaryTerm(ObjHandle t) {
  ObjHandle u = WithoutNegation(t);
  if (IsImaginaryUnit(u)) return true;
  return IsType(u, '*') && ChildCount(u) > 0 && IsImaginaryUnit(ChildAt(u, ChildCount(u) - 1));
}

}  // namespace

ObjHandle TermListToSum(TermListPtr list) {
  int count = 0;
  for (const TermEntry& entry : list->entries) count += entry.num != 0;
  bool constant = HasConstant(*list);
  ObjHandle sum = NewNary('+', count + constant);
  int k = 0;
  for (TermEntry& entry : list->entries) {
    if (entry.num == 0) continue;
    ObjHandle term = entry.term;
    entry.term = kNoObj;
    if (entry.num > 0) SetChild(sum, k++, TermWithCoefficient(term, entry.num, entry.den));
    else SetChild(sum, k++, NewNegation(TermWithCoefficient(term, -entry.num, entry.den)));
  }
  if (constant) {
    SetChild(sum, k, ConstantOf(*list));
    // The constant stands before an imaginary term: x + 2 + 3i.
    if (k > 0 && IsImaginaryTerm(ChildAt(sum, k - 1))) {
      ObjHandle c = TakeChild(sum, k), t = TakeChild(sum, k - 1);
      SetChild(sum, k - 1, c);
      SetChild(sum, k, t);
    }
  }
  list.reset();
  return UnwrapTrivial(sum);
}

ObjHandle FoldIntoRange(ObjHandle e) {
  if (!IsType(e, '+')) return e;
  int range = -1;
  for (int i = 0; i < ChildCount(e); ++i) {
    if (!IsType(ChildAt(e, i), ':')) continue;
    if (range >= 0) return e;
    range = i;
  }
  if (range < 0) return e;
  ObjHandle r = TakeChild(e, range);
  ObjHandle a = TakeChild0(r), b = TakeChild1(r);
  int c = std::max(Commute(a), Commute(b));
  std::vector<ObjHandle> rest;
  for (int i = 0; i < ChildCount(e); ++i) {
    if (i == range) continue;
    ObjHandle t = TakeChild(e, i);
    if (Commute(t) > c) {
      rest.push_back(t);
    } else {
      a = NewSum(a, DupObj(t));
      b = NewSum(b, t);
    }
  }
  DisposeObj(e);
  SetChild0(r, AutoSimplify(a));
  SetChild1(r, AutoSimplify(b));
  ObjHandle sum = NewNary('+', static_cast<int>(rest.size()) + 1);
  SetChild0(sum, r);
  for (size_t i = 0; i < rest.size(); ++i) SetChild(sum, static_cast<int>(i) + 1, rest[i]);
  return UnwrapTrivial(sum);
}

ObjHandle SimpSum(ObjHandle e) {
  TermListPtr list = BuildTermList(e, '+', '-', '*');
  SortTermList(*list, 0, list->Count(), SumTermOrder);
  MergeTermList(*list);
  return FoldIntoRange(TermListToSum(std::move(list)));
}

}  // namespace zv
