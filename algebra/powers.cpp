#include "algebra/powers.h"

#include <cmath>
#include <limits>

#include "algebra/canonical_monomial.h"
#include "algebra/commute.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/power_identities.h"
#include "algebra/rules.h"
#include "algebra/simp_entry.h"
#include "algebra/term_list.h"
#include "algebra/uncalculate.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/calc.h"
#include "numeric/complex.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

bool IsSignedIntAtom(ObjHandle e) { return IsType(WithoutNegation(e), 'i'); }

int64_t SignedIntValue(ObjHandle e) {
  int64_t v = IntPayload(WithoutNegation(e));
  return IsType(e, '-') ? -v : v;
}

// b^n for integers when the power fits 32 bits.
bool ExactIntPower(ObjHandle b, ObjHandle e, int32_t& out) {
  if (!IsSignedIntAtom(b) || !IsType(e, 'i')) return false;
  int64_t base = SignedIntValue(b), result = 1;
  int32_t n = IntPayload(e);
  if (base == 0 || base == 1 || base == -1) {
    out = n == 0 ? 1 : static_cast<int32_t>(base == -1 && n % 2 == 0 ? 1 : base);
    return true;
  }
  for (; n > 0; --n) {
    result *= base;
    if (result > std::numeric_limits<int32_t>::max() || result < -std::numeric_limits<int32_t>::max())
      return false;
  }
  out = static_cast<int32_t>(result);
  return true;
}

// A power of two constants, evaluated and recognised as an exact value; null when not handled.
ObjHandle ConstantPower(ObjHandle b, ObjHandle e) {
  if (Commute(b) != kClassConstant || Commute(e) != kClassConstant) return kNoObj;
  int32_t exact;
  if (ExactIntPower(b, e, exact)) return NewInt(exact);
  // The power is evaluated as Calc evaluates it (the value stack's power: a real root of a
  // negative base where one exists), so that Simplify and Calc agree.
  OwnedObj power(NewPower(DupObj(b), kNoObj));
  SetChild1(power.get(), DupObj(e));
  Complex value{};
  if (!TryCalcComplex(power.get(), value)) return kNoObj;
  double re = value.re, im = value.im;
  if (!std::isfinite(re) || !std::isfinite(im)) return kNoObj;
  if (IsSignedReal(b)) return NewComplex(re, im);
  OwnedObj form(UnCalcComplex(re, im));
  if (IsType(form.get(), '^')) return kNoObj;
  return form.release();
}

ObjHandle Simplified(ObjHandle e) { return SimpOne(e); }
ObjHandle SimplifiedTwice(ObjHandle e) { return SimpOne(SimpOne(e)); }

// a^(p/q) as a^k times the q-th root of a^r; the root of a power is written (root a)^r unless a
// is known non-negative, where root(a^r) has the same value. Like every step below, it consumes
// its expressions, also when it fails.
ObjHandle SplitRationalPower(ObjHandle radicand, int32_t p, int32_t q, bool squareRootStyle) {
  OwnedObj a(radicand);
  int32_t k = p / q, r = p % q;
  if (r < 0) {
    r += q;
    k -= 1;
  }
  auto rootOf = [&](ObjHandle x) {
    return q == 2 && squareRootStyle ? NewSqrt(x) : NewRoot(x, NewInt(q));
  };
  OwnedObj root;
  if (r != 0 && q != 1) {
    ObjHandle copy = DupObj(a.get());
    if (r == 1) root.reset(rootOf(copy));
    else if (KnownNonNegative(a.get())) root.reset(rootOf(NewPower(copy, NewInt(r))));
    else root.reset(NewPower(rootOf(copy), NewInt(r)));
  }
  OwnedObj whole;
  if (k != 0) {
    ObjHandle copy = DupObj(a.get());
    whole.reset(k == 1 ? copy : NewPower(copy, NewInt(k)));
  }
  a.reset();
  if (!whole) return root ? root.release() : NewOne();
  return root ? NewProduct(whole.release(), root.release()) : whole.release();
}

bool IntQuotientParts(ObjHandle d, int32_t& p, int32_t& q) {
  if (!IsType(d, '/') || !IsType(ChildAt(d, 0), 'i') || !IsType(ChildAt(d, 1), 'i')) return false;
  p = IntPayload(ChildAt(d, 0));
  q = IntPayload(ChildAt(d, 1));
  return q > 0;
}

// (root(a, n))^e0 with n a leaf: a^(e0/n) in root form.
ObjHandle PowerOfRoot(ObjHandle radicand, ObjHandle index, ObjHandle exponent) {
  OwnedObj a(radicand), n(index), e0(exponent);
  if (!IsLeaf(e0.get()) || !IsLeaf(n.get())) {
    ObjHandle root = IsTwo(n.get()) ? NewSqrt(a.release()) : NewRoot(a.release(), n.release());
    return NewPower(root, e0.release());
  }
  OwnedObj d(SimplifiedTwice(NewQuotient(e0.release(), n.release())));
  int32_t p, q;
  if (IntQuotientParts(d.get(), p, q)) return SplitRationalPower(a.release(), p, q, false);
  return NewPower(a.release(), d.release());
}

// 1^e, 0^e and infinity^e for a constant e; null when not handled.
ObjHandle ZeroOrInfinityBase(ObjHandle b, ObjHandle e) {
  ObjHandle v = WithoutNegation(b);
  bool infinite = IsInfinityName(v);
  if (!infinite) {
    double x = GetRealValue(b);
    if (x == 1.0) return NewOne();
    if (x != 0) return kNoObj;
  }
  if (!IsFreeOf(e, kNoObj)) return kNoObj;
  Complex value{};
  if (!TryCalcComplex(e, value)) return kNoObj;
  double re = infinite ? -value.re : value.re;
  if (re > 0) return NewZero();
  if (re == 0) return NewQuestion();
  if (re < 0) return NewInfinity();
  return kNoObj;
}

// The last steps of a power b^e, both simplified.
ObjHandle PlainPower(ObjHandle base, ObjHandle exponent) {
  OwnedObj b(base), e(exponent);
  if (IsType(base, '-') && !IsOne(ChildAt(base, 0)) && IsSignedIntAtom(exponent)) {
    // (-u)^n
    bool odd = SignedIntValue(exponent) % 2 != 0;
    ObjHandle power = NewPower(TakeChild0(base), e.release());
    return odd ? NewNegation(power) : power;
  }
  if (IsImaginaryUnit(base) && IsSignedIntAtom(exponent)) {
    auto n = static_cast<uint32_t>(SignedIntValue(exponent));
    ObjHandle result = (n & 1) ? b.release() : NewOne();
    return (n & 2) ? NewNegation(result) : result;
  }
  if (IsSignedIntOrReal(base) || IsInfinityName(WithoutNegation(base)))
    if (ObjHandle r = ZeroOrInfinityBase(base, exponent)) return r;
  if (IsSignedIntOrReal(exponent)) {
    double x = GetRealValue(exponent);
    if (x == 1.0) return b.release();
    if (x == 0) return NewOne();
  }
  if (IsType(exponent, 'i') && IsUserVariable(base) && IsType(base, 'v')) {
    int order = GetNameOrder(base);
    if (order >= 0 && IntPayload(exponent) >= order) return NewZero();
  }
  bool reciprocal = false;
  if (IsType(e.get(), '-') && Commute(base) <= kClassScalar && Commute(base) >= Commute(e.get())) {
    e.reset(TakeChild0(e.get()));
    reciprocal = true;
  }
  double half;
  if (IsType(e.get(), '/') && NumericValue(e.get(), half) && half == 0.5)
    e.reset(NewQuotient(NewOne(), NewTwo()));
  ObjHandle power = NewPower(b.release(), e.release());
  return reciprocal ? NewReciprocal(power) : power;
}

// b^e from its parts; a base simplified already is not simplified again (a root's radicand
// would be simplified twice at every level of nesting, in time exponential in the depth).
ObjHandle PowerOfParts(ObjHandle baseObj, ObjHandle exponentObj, bool baseSimplified) {
  OwnedObj b(baseObj), e(exponentObj);
  if (ObjHandle r = ConstantPower(b.get(), e.get())) return r;
  // A root base keeps its unsimplified parts for the power of a root below.
  bool rootBase = IsType(b.get(), '$');
  OwnedObj b0(rootBase ? DupObj(b.get()) : kNoObj);
  OwnedObj e0(rootBase ? DupObj(e.get()) : kNoObj);
  while (IsType(b.get(), '^') && PowerOfPowerHolds(ChildAt(b.get(), 0), ChildAt(b.get(), 1), e.get())) {
    OwnedObj k(TakeChild1(b.get()));
    b.reset(TakeChild0(b.get()));
    e.reset(NewProduct(k.release(), e.release()));
  }
  e.reset(Simplified(e.release()));
  if (!baseSimplified) b.reset(Simplified(b.release()));
  OwnedObj half(NewQuotient(NewOne(), NewTwo()));
  if (IsType(b.get(), '%') && PowerOfPowerHolds(ChildAt(b.get(), 0), half.get(), e.get())) {
    b.reset(TakeChild0(b.get()));
    ObjHandle exponent = Simplified(NewQuotient(e.release(), NewTwo()));
    return NewPower(b.release(), exponent);
  }
  if (rootBase) {
    ObjHandle a = TakeChild0(b0.get()), n = TakeChild1(b0.get());
    return PowerOfRoot(a, n, e0.release());
  }
  return PlainPower(b.release(), e.release());
}

}  // namespace

ObjHandle SimpPower(ObjHandle node) {
  if (ObjHandle kept = KeepCanonicalPower(node)) return kept;
  OwnedObj owner(node);
  OwnedObj b(TakeChild0(node)), e(TakeChild1(node));
  owner.reset();
  return PowerOfParts(b.release(), e.release(), false);
}

namespace {

// The scheme of square roots (index null) and roots: radicand^t in root form.
ObjHandle SimpRootForm(ObjHandle radicand, ObjHandle rootIndex) {
  OwnedObj x(radicand), index(rootIndex);
  bool square = !rootIndex;
  OwnedObj original(DupObj(radicand));
  if (square) {
    original.reset(NewSqrt(original.release()));
  } else {
    ObjHandle indexCopy = DupObj(rootIndex);
    original.reset(NewRoot(original.release(), indexCopy));
  }
  OwnedObj t(square ? NewQuotient(NewOne(), NewTwo()) : Simplified(NewReciprocal(index.release())));
  while (IsType(x.get(), '^') && PowerOfPowerHolds(ChildAt(x.get(), 0), ChildAt(x.get(), 1), t.get())) {
    OwnedObj k(TakeChild1(x.get()));
    x.reset(TakeChild0(x.get()));
    t.reset(NewProduct(k.release(), t.release()));
  }
  OwnedObj e(Simplified(t.release()));
  OwnedObj b(Simplified(x.release()));
  if (!square) b.reset(UnwrapTrivial(b.release()));
  int32_t p, d;
  if (square && IsType(b.get(), 'i') && IntQuotientParts(e.get(), p, d) && p == 1 && d == 2) {
    // sqrt(k^2 * v) = k * sqrt(v) for the square factors of an integer, as inside products.
    int32_t v = IntPayload(b.get());
    int32_t root = TakeSquareFactors(v);
    if (root > 1) return v == 1 ? NewInt(root) : NewProduct(NewInt(root), NewSqrt(NewInt(v)));
  }
  auto asRootForm = [&](ObjHandle exponent) {
    OwnedObj w(ApplyUserRules(PowerOfParts(b.release(), exponent, true), kComputationSimplify));
    if (IsType(w.get(), '^') && IsType(ChildAt(w.get(), 1), '/')) {
      OwnedObj m(Simplified(NewReciprocal(DupObj(ChildAt(w.get(), 1)))));
      OwnedObj base(TakeChild0(w.get()));
      w.reset();
      if (IsTwo(m.get())) return NewSqrt(base.release());
      return NewRoot(base.release(), m.release());
    }
    return w.release();
  };
  OwnedObj result;
  bool negated = IsType(e.get(), '-');
  ObjHandle q = WithoutNegation(e.get());
  if (IsLeaf(e.get()) || (!IsType(e.get(), '/') && !negated)) {
    result.reset(asRootForm(e.release()));
  } else if (negated && !IsType(q, '/')) {
    // A whole negative exponent: the radicand's power b^(-g), never a root of b.
    OwnedObj g(Simplified(TakeChild0(e.get())));
    e.reset();
    result.reset(NewReciprocal(NewPower(b.release(), g.release())));
  } else if (IntQuotientParts(q, p, d)) {
    OwnedObj positive(negated ? TakeChild0(e.get()) : e.release());
    e.reset();
    if (p >= d) {
      positive.reset();
      result.reset(SplitRationalPower(Simplified(b.release()), p, d, square));
    } else {
      OwnedObj h(Simplified(NewReciprocal(positive.release())));
      int32_t l, m;
      if (IntQuotientParts(h.get(), l, m)) {
        h.reset();
        result.reset(SplitRationalPower(b.release(), m, l, square));
      } else if (IsType(h.get(), '-')) {
        ObjHandle rootOrder = Simplified(TakeChild0(h.get()));
        result.reset(NewReciprocal(NewRoot(b.release(), rootOrder)));
      } else {
        result.reset(asRootForm(Simplified(NewReciprocal(h.release()))));
      }
    }
    if (negated) result.reset(NewReciprocal(result.release()));
  } else {
    return SimpChildren(original.release());  // a symbolic exponent keeps the power in the radicand
  }
  original.reset();
  return result.release();
}

}  // namespace

ObjHandle SimpSqrt(ObjHandle node) {
  OwnedObj owner(node);
  OwnedObj x(TakeChild0(node));
  owner.reset();
  return SimpRootForm(x.release(), kNoObj);
}

ObjHandle SimpRoot(ObjHandle node) {
  OwnedObj owner(node);
  OwnedObj x(TakeChild0(node)), n(TakeChild1(node));
  owner.reset();
  return SimpRootForm(x.release(), n.release());
}

}  // namespace zv
