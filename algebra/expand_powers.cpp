// Powers multiplied out: integer powers of sums, matrices and constants as repeated products
// (asking first when the result would be big), powers of products and quotients factor by
// factor, and negative powers of matrix products as reversed products of inverses.
#include "algebra/commute.h"
#include "algebra/expand.h"
#include "algebra/free_of.h"
#include "algebra/matrix_algebra.h"
#include "algebra/node_copies.h"
#include "algebra/questions.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

constexpr int kMaxSumPower = 200;
constexpr int kMaxConstantPower = 10000;
constexpr int kMaxMatrixPower = 99;
constexpr int kBigExpandEstimate = 76;

bool IntAtomValue(ObjHandle n, int& value) {
  if (TypeOf(n) != 'i') return false;
  value = IntPayload(n);
  return true;
}

// An integer, or the negation of one.
bool SignedIntValue(ObjHandle n, int& value) {
  if (IntAtomValue(n, value)) return true;
  if (TypeOf(n) == '-' && IntAtomValue(ChildAt(n, 0), value)) {
    value = -value;
    return true;
  }
  return false;
}

ObjHandle ProductOfCopies(ObjHandle b, int count) {
  OwnedObj product(NewNary('*', count));
  for (int i = 0; i < count; ++i) SetChild(product.get(), i, DupObj(b));
  return product.release();
}

// b^a written as a product of a copies of b and multiplied out; the power itself when the user
// declines a big one. Consumes power.
Expanded RepeatedProduct(ObjHandle power, int a) {
  OwnedObj owner(power);
  ObjHandle b = ChildAt(power, 0);
  long long children = ChildCount(b);
  long long estimate = (TypeOf(b) == '+' ? children * children : children) * a;
  if (estimate >= kBigExpandEstimate &&
      AskBigExpand(power, RememberedBigExpandAnswers().expand, false) != kBigExpandYes)
    return {owner.release()};
  ObjHandle product = ProductOfCopies(b, a);
  DisposeObjQuietly(owner.release());
  return ExpandProductNoting(product);
}

// (f1·f2·…)^n = f1^n · f2^n · …, scalars only: from the first factor that is not a scalar on,
// the rest of the product is raised as one.
ObjHandle PowerOfProduct(ObjHandle power) {
  OwnedObj owner(power);
  ObjHandle b = ChildAt(power, 0), n = ChildAt(power, 1);
  OwnedObj sign;
  if (TypeOf(b) == '-') {
    sign.reset(NodeWithCopy(NewPower, NewMinusOne(), n));
    b = ChildAt(b, 0);
  }
  OwnedObj result;
  if (TypeOf(b) != '*') {
    result.reset(NodeOfCopies(NewPower, b, n));
  } else {
    int count = ChildCount(b), stop = count;
    for (int i = 0; i + 1 < count; ++i) {
      if (Commute(ChildAt(b, i)) > kClassScalar) {
        stop = i;
        break;
      }
    }
    result.reset(NewNary('*', stop < count ? stop + 1 : count));
    for (int i = 0; i < stop; ++i)
      SetChild(result.get(), i, ExpandObj(NodeOfCopies(NewPower, ChildAt(b, i), n)));
    if (stop < count) {
      ObjHandle rest = CopyChildRange(b, stop, count);
      SetChild(result.get(), stop, ExpandObj(NodeWithCopy(NewPower, rest, n)));
    }
  }
  if (sign.get()) {
    ObjHandle s = sign.release();
    result.reset(NewProduct(s, result.release()));
  }
  return result.release();
}

// (A·B)^n for matrices: n copies, or for negative n the inverses in reverse order.
ObjHandle PowerOfMatrixProduct(ObjHandle power, int n) {
  OwnedObj owner(power);
  ObjHandle b = ChildAt(power, 0);
  if (n >= 2 && n <= kMaxMatrixPower) return ProductOfCopies(b, n);
  if (n < 0 && n >= -kMaxMatrixPower) {
    OwnedObj factors(TypeOf(b) == '-' ? NodeWithCopy(NewProduct, NewMinusOne(), ChildAt(b, 0))
                                   : DupObj(b));
    if (TypeOf(factors.get()) == '*' && TypeOf(ChildAt(factors.get(), 1)) == '*') {
      ObjHandle inner = TakeChild1(factors.get());
      DeleteChildRange(factors.get(), 1, 2);
      for (int i = 0; i < ChildCount(inner); ++i)
        InsertChild(factors.get(), ChildCount(factors.get()), TakeChild(inner, i));
      DisposeObjQuietly(inner);
    }
    ObjHandle f = factors.get();
    int m = ChildCount(f), copies = -n;
    OwnedObj result(NewNary('*', m * copies));
    int k = 0;
    for (int c = 0; c < copies; ++c)
      for (int i = m - 1; i >= 0; --i) {
        ObjHandle base = DupObj(ChildAt(f, i));
        SetChild(result.get(), k++, NewPower(base, NewMinusOne()));
      }
    return result.release();
  }
  SetChild1(power, ExpandObj(TakeChild1(power)));
  SetChild0(power, ExpandObj(TakeChild0(power)));
  return owner.release();
}

}  // namespace

ObjHandle ExpandPower(ObjHandle e) { return ExpandPowerNoting(e).result; }

Expanded ExpandPowerNoting(ObjHandle e) {
  OwnedObj owner(e);
  ObjHandle b = ChildAt(e, 0);
  int n = 0;
  if (TypeOf(b) == '*' || TypeOf(b) == '-') {
    int c = Commute(b);
    if (c <= kClassScalar) return {PowerOfProduct(owner.release())};
    if (SignedIntValue(ChildAt(e, 1), n) && c <= kClassMatrix)
      return {PowerOfMatrixProduct(owner.release(), n)};
  }
  if (TypeOf(b) == '/') {
    ObjHandle p = TakeChild0(b), q = TakeChild1(b);
    OwnedObj top(NewPower(p, TakeChild1(e)));
    OwnedObj bottom(NodeWithCopy(NewPower, q, ChildAt(top.get(), 1)));
    DisposeObjQuietly(owner.release());
    bottom.reset(ExpandObj(bottom.release()));
    top.reset(ExpandObj(top.release()));
    ObjHandle t = top.release();
    return {NewQuotient(t, bottom.release())};
  }
  if (ExpandDescends()) {
    SetChild1(e, ExpandObj(TakeChild1(e)));
    SetChild0(e, ExpandObj(TakeChild0(e)));
    b = ChildAt(e, 0);
  }
  int a = 0;
  if (IntAtomValue(ChildAt(e, 1), a)) {
    bool matrix = TypeOf(b) == 'm' && ChildCount(b) >= 2;
    if (TypeOf(b) == '+' && ChildCount(b) >= 2 && a > 0 && a < kMaxSumPower)
      return RepeatedProduct(owner.release(), a);
    if (matrix || (!matrix && IsFreeOf(b, kNoObj))) {
      int limit = matrix ? kMaxSumPower : kMaxConstantPower;
      if (a == 0) return {NewOne()};
      if (a < limit) return RepeatedProduct(owner.release(), a);
    }
  }
  // M^-k: the k-th power, then its inverse when the power came out a square matrix.
  if (TypeOf(b) == 'm' && ChildCount(b) >= 2 && SignedIntValue(ChildAt(e, 1), a) && a <= -1 &&
      a >= -kMaxMatrixPower) {
    a = -a;
    SetChild1(e, NewInt(a));
    OwnedObj power(a == 1 ? TakeChild0(e) : RepeatedProduct(owner.release(), a).result);
    if (a == 1) DisposeObjQuietly(owner.release());
    if (TypeOf(power.get()) != 'm') return {power.release()};
    return {MatrixInverse(power.release())};
  }
  return {owner.release()};
}

}  // namespace zv
