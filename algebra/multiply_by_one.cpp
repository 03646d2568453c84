#include "algebra/multiply_by_one.h"

#include "algebra/simp.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/owned_obj.h"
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

// n * factor / (d * factor); the parts are held until the quotient takes them, and nothing that
// can poll runs after the copy of factor.
ObjHandle Scaled(OwnedObj& n, OwnedObj& d, OwnedObj factor) {
  OwnedObj copy(DupObj(factor.get()));
  return NewQuotient(NewProduct(n.release(), copy.release()),
                     NewProduct(d.release(), factor.release()));
}

ObjHandle Step(ObjHandle e, int depth) {
  if (!IsType(e, '/') || IsImaginaryUnit(ChildAt(e, 1))) return e;
  OwnedObj n(TakeChild0(e)), d(TakeChild1(e));
  DisposeObj(e);
  if (IsType(d.get(), '+')) return Scaled(n, d, OwnedObj(Conjugate(d.get())));
  if (IsType(WithoutNegation(d.get()), '%')) return Scaled(n, d, OwnedObj(DupObj(d.get())));
  if (depth == 0 && (IsType(d.get(), '*') || IsType(d.get(), '-'))) {
    // The parts simplified twice may now have a sum or a root as denominator; a single retry
    // keeps a denominator that stays a product from recursing without end.
    n.reset(SimpOne(SimpOne(n.release())));
    d.reset(SimpOne(SimpOne(d.release())));
    return Step(NewQuotient(n.release(), d.release()), depth + 1);
  }
  return NewQuotient(n.release(), d.release());
}

}  // namespace

ObjHandle MultiplyByOneStep(ObjHandle e) { return Step(e, 0); }

}  // namespace zv
