#include "algebra/multiply_by_one.h"

#include "algebra/simp.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

bool HasRootFactor(ObjHandle product) {
  for (int i = 0; i < ChildCount(product); ++i)
    if (IsType(ChildAt(product, i), '%')) return true;
  return false;
}

// A square root, its negation, or a product (negated or not) with a square-root factor.
bool HoldsSquareRoot(ObjHandle term) {
  ObjHandle t = WithoutNegation(term);
  return IsType(t, '%') || (IsType(t, '*') && HasRootFactor(t));
}

// d with every term that holds a square root negated.
ObjHandle Conjugate(ObjHandle sum) {
  ObjHandle d = DupObj(sum);
  for (int i = 0; i < ChildCount(d); ++i) {
    if (!HoldsSquareRoot(ChildAt(d, i))) continue;
    ObjHandle term = TakeChild(d, i);
    if (IsType(term, '-')) {
      ObjHandle inner = TakeChild0(term);
      DisposeObj(term);
      SetChild(d, i, inner);
    } else {
      SetChild(d, i, NewNegation(term));
    }
  }
  return d;
}

ObjHandle Scaled(ObjHandle n, ObjHandle d, ObjHandle factor) {
  return NewQuotient(NewProduct(n, DupObj(factor)), NewProduct(d, factor));
}

ObjHandle Step(ObjHandle e, int depth) {
  if (!IsType(e, '/') || IsImaginaryUnit(ChildAt(e, 1))) return e;
  ObjHandle n = TakeChild0(e), d = TakeChild1(e);
  DisposeObj(e);
  if (IsType(d, '+')) return Scaled(n, d, Conjugate(d));
  if (IsType(WithoutNegation(d), '%')) return Scaled(n, d, DupObj(d));
  if (depth == 0 && (IsType(d, '*') || IsType(d, '-'))) {
    // The parts simplified twice may now have a sum or a root as denominator; a single retry
    // keeps a denominator that stays a product from recursing without end.
    n = SimpOne(SimpOne(n));
    d = SimpOne(SimpOne(d));
    return Step(NewQuotient(n, d), depth + 1);
  }
  return NewQuotient(n, d);
}

}  // namespace

ObjHandle MultiplyByOneStep(ObjHandle e) { return Step(e, 0); }

}  // namespace zv
