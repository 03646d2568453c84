// Roots and absolute values of products split into factors: √(a·b) = √a·√b, |a·b| = |a|·|b|;
// the absolute value of a matrix is its determinant or, for a vector, its length.
#include "algebra/commute.h"
#include "algebra/expand.h"
#include "algebra/matrix_algebra.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

// The order of the tests matters: a '%' node is accepted before slot 1, where a '$' node keeps its
// index, is read.
bool IsSquareRoot(ObjHandle root) { return TypeOf(root) == '%' || IsTwo(ChildAt(root, 1)); }

// The root of the node's kind over radicand (taken over).
ObjHandle RootLike(ObjHandle node, ObjHandle radicand) {
  if (IsSquareRoot(node)) return NewSqrt(radicand);
  // The radicand is held here because copying the index can fail, and the radicand must then still
  // be freed.
  OwnedObj r(radicand);
  ObjHandle index = DupObj(ChildAt(node, 1));
  return NewRoot(r.release(), index);
}

// The factors of a product, products inside it opened two levels deep, as copies.
void CollectFactors(ObjHandle e, int levels, OwnedObj& into) {
  for (int i = 0; i < ChildCount(e); ++i) {
    ObjHandle f = ChildAt(e, i);
    // RootOfProduct starts with two levels; a product nested deeper than that goes in whole, as
    // one factor.
    if (TypeOf(f) == '*' && levels > 0) {
      CollectFactors(f, levels - 1, into);
      continue;
    }
    InsertChild(into.get(), ChildCount(into.get()), DupObj(f));
  }
}

// Takes over node. Its radicand is moved out, but the node itself must live to the end, because
// RootLike reads its type and index for every factor.
ObjHandle RootOfProduct(ObjHandle node) {
  OwnedObj owner(node);
  OwnedObj radicand(TakeChild0(node));
  // A minus sign becomes a factor of its own: -(a·b) turns into (-1)·(a·b), and CollectFactors
  // then lists -1, a and b, each of which gets its own root.
  if (TypeOf(radicand.get()) == '-') {
    ObjHandle x = TakeChild0(radicand.get());
    radicand.reset(NewProduct(NewMinusOne(), x));
  } else if (TypeOf(radicand.get()) == '^' && TypeOf(ChildAt(radicand.get(), 0)) == '*') {
    // (a·b)^n is expanded first, so that a^n and b^n can come under separate roots.
    radicand.reset(ExpandObj(radicand.release()));
  }
  if (TypeOf(radicand.get()) == '^') return SimpObj(RootLike(node, radicand.release()));
  OwnedObj factors(NewNary('*', 0));
  if (TypeOf(radicand.get()) == '*')
    CollectFactors(radicand.get(), 2, factors);
  else
    InsertChild(factors.get(), 0, radicand.release());
  ObjHandle product = factors.get();
  for (int i = 0; i < ChildCount(product); ++i)
    SetChild(product, i, RootLike(node, TakeChild(product, i)));
  return UnwrapQuietly(factors.release());
}

// A plain -x is not split, only the negation of a product; anything above the scalar class is
// refused whatever its type.
bool SplitsAsProduct(ObjHandle radicand) {
  ObjType t = TypeOf(radicand);
  if (Commute(radicand) > kClassScalar) return false;
  return t == '*' || t == '^' || (t == '-' && TypeOf(ChildAt(radicand, 0)) == '*');
}

}  // namespace

ObjHandle ExpandRootNode(ObjHandle e) {
  ObjHandle radicand = ChildAt(e, 0);
  if (SplitsAsProduct(radicand)) return RootOfProduct(e);
  // A power arrives here only when its class is above scalar, since SplitsAsProduct accepts all
  // others. A '$' root is just simplified, while a '%' root is rewritten as the power to 1/2.
  if (TypeOf(radicand) != '^') return e;
  if (TypeOf(e) == '$') return SimpOne(e);
  OwnedObj owner(e);
  ObjHandle power = TakeChild0(e);
  return SimpOne(NewPower(power, NewQuotient(NewOne(), NewTwo())));
}

namespace {

// |x| moved onto the parts of a product, quotient, root or power.
ObjHandle AbsInside(ObjHandle x, bool& wrapped) {
  OwnedObj owner(x);
  switch (TypeOf(x)) {
    case '*': {
      int n = ChildCount(x), stop = n;
      // An operator acts on what follows it, so the factors from the first operator on stay
      // together in one absolute value. With four factors and the operator at index 2, slots 0 and
      // 1 are wrapped singly, slot 2 receives the wrapped copy of factors 2 and 3, and slot 3 is
      // deleted beforehand.
      for (int i = 0; i < n; ++i) {
        if (Commute(ChildAt(x, i)) >= kClassOperator) {
          stop = i;
          break;
        }
      }
      if (stop < n) {
        OwnedObj rest(CopyChildRange(x, stop, n));
        DeleteChildRange(x, stop + 1, n);
        SetChild(x, stop, NewAbs(rest.release()));
      }
      for (int i = 0; i < stop; ++i) SetChild(x, i, NewAbs(TakeChild(x, i)));
      wrapped = true;
      return owner.release();
    }
    case '/':
      SetChild0(x, NewAbs(TakeChild0(x)));
      SetChild1(x, NewAbs(TakeChild1(x)));
      wrapped = true;
      return owner.release();
    case '%':
    case '^':
      // Only the base is wrapped; an exponent stays as it is, so |x^n| becomes |x|^n.
      SetChild0(x, NewAbs(TakeChild0(x)));
      wrapped = true;
      return owner.release();
    default:
      return owner.release();
  }
}

}  // namespace

ObjHandle ExpandAbs(ObjHandle e) {
  OwnedObj owner(e);
  ObjType t = TypeOf(ChildAt(e, 0));
  if (t == '*' || t == '/' || t == '%' || t == '^') {
    bool wrapped = false;
    ObjHandle inside = AbsInside(TakeChild0(e), wrapped);
    owner.reset(inside);
    if (wrapped && ExpandDescends()) return ExpandObj(owner.release());
    return owner.release();
  }
  if (ExpandDeepOn()) SetChild0(e, ExpandObj(TakeChild0(e)));
  ObjHandle x = ChildAt(e, 0);
  if (TypeOf(x) != 'm') return owner.release();
  int rows, columns;
  GetDimensions(x, rows, columns);
  // A 2×3 matrix fails here, while 1×3 or 3×1 gives a length and 1×1 counts as square. The check
  // comes before the matrix is taken out, so the error still gets the whole expression.
  if (rows != columns && rows != 1 && columns != 1) FailWithObj(kErrMatrixNotSquare, e);
  ObjHandle matrix = TakeChild0(e);
  DisposeObjQuietly(owner.release());
  return rows == columns ? Determinant(matrix) : VectorNorm(matrix);
}

}  // namespace zv
