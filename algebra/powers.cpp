#include "algebra/powers.h"

#include <cmath>
#include <complex>
#include <limits>

#include "algebra/commute.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/power_identities.h"
#include "algebra/simp.h"
#include "algebra/uncalculate.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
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
  double re = 0, im = 0;
  bool done = TryNumeric([&] {
    Complex base = CalcComplex(b);
    Complex exponent = CalcComplex(e);
    std::complex<double> value = std::pow(std::complex<double>(base.re, base.im),
                                          std::complex<double>(exponent.re, exponent.im));
    if (base.im == 0 && exponent.im == 0 &&
        (base.re >= 0 || exponent.re == std::floor(exponent.re)))
      value = std::pow(base.re, exponent.re);
    re = value.real();
    im = value.imag();
  });
  if (!done || !std::isfinite(re) || !std::isfinite(im)) return kNoObj;
  if (IsSignedReal(b)) return NewComplex(re, im);
  ObjHandle form = UnCalcComplex(re, im);
  if (IsType(form, '^')) {
    DisposeObj(form);
    return kNoObj;
  }
  return form;
}

ObjHandle Simplified(ObjHandle e) { return SimpOne(e); }
ObjHandle SimplifiedTwice(ObjHandle e) { return SimpOne(SimpOne(e)); }

// a^(p/q) as a^k times the q-th root of a^r; the root of a power is written (root a)^r unless a
// is known non-negative, where root(a^r) has the same value.
ObjHandle SplitRationalPower(ObjHandle a, int32_t p, int32_t q, bool squareRootStyle) {
  int32_t k = p / q, r = p % q;
  if (r < 0) {
    r += q;
    k -= 1;
  }
  auto rootOf = [&](ObjHandle x) {
    return q == 2 && squareRootStyle ? NewSqrt(x) : NewRoot(x, NewInt(q));
  };
  ObjHandle root = kNoObj;
  if (r != 0 && q != 1) {
    if (r == 1) root = rootOf(DupObj(a));
    else if (KnownNonNegative(a)) root = rootOf(NewPower(DupObj(a), NewInt(r)));
    else root = NewPower(rootOf(DupObj(a)), NewInt(r));
  }
  ObjHandle whole = k == 0 ? kNoObj : (k == 1 ? DupObj(a) : NewPower(DupObj(a), NewInt(k)));
  DisposeObj(a);
  if (!whole) return root ? root : NewOne();
  return root ? NewProduct(whole, root) : whole;
}

bool IntQuotientParts(ObjHandle d, int32_t& p, int32_t& q) {
  if (!IsType(d, '/') || !IsType(ChildAt(d, 0), 'i') || !IsType(ChildAt(d, 1), 'i')) return false;
  p = IntPayload(ChildAt(d, 0));
  q = IntPayload(ChildAt(d, 1));
  return q > 0;
}

// (root(a, n))^e0 with n a leaf: a^(e0/n) in root form.
ObjHandle PowerOfRoot(ObjHandle a, ObjHandle n, ObjHandle e0) {
  if (!IsLeaf(e0) || !IsLeaf(n)) {
    ObjHandle root = IsTwo(n) ? NewSqrt(a) : NewRoot(a, n);
    if (IsTwo(n)) DisposeObj(n);
    return NewPower(root, e0);
  }
  ObjHandle d = SimplifiedTwice(NewQuotient(e0, n));
  int32_t p, q;
  if (IntQuotientParts(d, p, q)) {
    DisposeObj(d);
    return SplitRationalPower(a, p, q, false);
  }
  return NewPower(a, d);
}

// (-u)^e; null when not handled.
ObjHandle NegativeBasePower(ObjHandle u, ObjHandle e) {
  if (!IsSignedIntAtom(e)) return kNoObj;
  bool odd = SignedIntValue(e) % 2 != 0;
  ObjHandle power = NewPower(u, e);
  return odd ? NewNegation(power) : power;
}

ObjHandle ImaginaryUnitPower(ObjHandle b, ObjHandle e) {
  uint32_t n = static_cast<uint32_t>(SignedIntValue(e));
  ObjHandle result = (n & 1) ? b : NewOne();
  if (!(n & 1)) DisposeObj(b);
  DisposeObj(e);
  return (n & 2) ? NewNegation(result) : result;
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
ObjHandle PlainPower(ObjHandle b, ObjHandle e) {
  if (IsType(b, '-') && !IsOne(ChildAt(b, 0))) {
    ObjHandle u = TakeChild0(b);
    if (ObjHandle r = NegativeBasePower(u, e)) {
      DisposeObj(b);
      return r;
    }
    SetChild0(b, u);
  }
  if (IsImaginaryUnit(b) && IsSignedIntAtom(e)) return ImaginaryUnitPower(b, e);
  if (IsSignedIntOrReal(b) || IsInfinityName(WithoutNegation(b))) {
    if (ObjHandle r = ZeroOrInfinityBase(b, e)) {
      DisposeObj(b);
      DisposeObj(e);
      return r;
    }
  }
  if (IsSignedIntOrReal(e)) {
    double x = GetRealValue(e);
    if (x == 1.0) {
      DisposeObj(e);
      return b;
    }
    if (x == 0) {
      DisposeObj(b);
      DisposeObj(e);
      return NewOne();
    }
  }
  if (IsType(e, 'i') && IsUserVariable(b) && IsType(b, 'v')) {
    int order = FactsOfName(b).order;
    if (order > 0 && IntPayload(e) >= order) {
      DisposeObj(b);
      DisposeObj(e);
      return NewZero();
    }
  }
  bool reciprocal = false;
  if (IsType(e, '-') && Commute(b) <= kClassScalar && Commute(b) >= Commute(e)) {
    ObjHandle f = TakeChild0(e);
    DisposeObj(e);
    e = f;
    reciprocal = true;
  }
  double half;
  if (IsType(e, '/') && NumericValue(e, half) && half == 0.5) {
    DisposeObj(e);
    e = NewQuotient(NewOne(), NewTwo());
  }
  ObjHandle power = NewPower(b, e);
  return reciprocal ? NewReciprocal(power) : power;
}

}  // namespace

ObjHandle SimpPower(ObjHandle node) {
  ObjHandle b = TakeChild0(node), e = TakeChild1(node);
  DisposeObj(node);
  if (ObjHandle r = ConstantPower(b, e)) {
    DisposeObj(b);
    DisposeObj(e);
    return r;
  }
  ObjHandle b0 = DupObj(b), e0 = DupObj(e);
  while (IsType(b, '^') && PowerOfPowerHolds(ChildAt(b, 0), ChildAt(b, 1), e)) {
    ObjHandle a = TakeChild0(b), k = TakeChild1(b);
    DisposeObj(b);
    b = a;
    e = NewProduct(k, e);
  }
  e = Simplified(e);
  b = Simplified(b);
  ObjHandle result;
  if (IsType(b, '%')) {
    ObjHandle a = TakeChild0(b);
    DisposeObj(b);
    result = NewPower(a, Simplified(NewQuotient(e, NewTwo())));
  } else if (IsType(b0, '$')) {
    DisposeObj(b);
    DisposeObj(e);
    result = PowerOfRoot(TakeChild0(b0), TakeChild1(b0), e0);
    e0 = kNoObj;
  } else {
    result = PlainPower(b, e);
  }
  DisposeObj(b0);
  DisposeObj(e0);
  return result;
}

namespace {

// The scheme of square roots (index null) and roots: radicand^t in root form.
ObjHandle SimpRootForm(ObjHandle x, ObjHandle index) {
  bool square = !index;
  ObjHandle original = square ? NewSqrt(DupObj(x)) : NewRoot(DupObj(x), DupObj(index));
  ObjHandle t = square ? NewQuotient(NewOne(), NewTwo()) : Simplified(NewReciprocal(index));
  while (IsType(x, '^') && PowerOfPowerHolds(ChildAt(x, 0), ChildAt(x, 1), t)) {
    ObjHandle a = TakeChild0(x), k = TakeChild1(x);
    DisposeObj(x);
    x = a;
    t = NewProduct(k, t);
  }
  ObjHandle e = Simplified(t);
  ObjHandle b = Simplified(x);
  if (!square) b = UnwrapTrivial(b);
  auto asRootForm = [&](ObjHandle exponent) {
    ObjHandle w = Simplified(NewPower(b, exponent));
    if (IsType(w, '^') && IsType(ChildAt(w, 1), '/')) {
      ObjHandle m = Simplified(NewReciprocal(DupObj(ChildAt(w, 1))));
      ObjHandle base = TakeChild0(w);
      DisposeObj(w);
      if (IsTwo(m)) {
        DisposeObj(m);
        return NewSqrt(base);
      }
      return NewRoot(base, m);
    }
    return w;
  };
  ObjHandle result = kNoObj;
  bool negated = IsType(e, '-');
  ObjHandle q = WithoutNegation(e);
  int32_t p, d;
  if (IsLeaf(e) || (!IsType(e, '/') && !negated)) {
    result = asRootForm(e);
  } else if (negated && !IsType(q, '/')) {
    ObjHandle g = Simplified(TakeChild0(e));
    DisposeObj(e);
    result = IsTwo(g) ? NewReciprocal(NewSqrt(b)) : NewReciprocal(NewPower(b, g));
    if (IsTwo(g)) DisposeObj(g);
  } else if (IntQuotientParts(q, p, d)) {
    ObjHandle positive = negated ? TakeChild0(e) : e;
    if (negated) DisposeObj(e);
    if (p >= d) {
      DisposeObj(positive);
      result = SplitRationalPower(Simplified(b), p, d, square);
    } else {
      ObjHandle h = Simplified(NewReciprocal(positive));
      int32_t l, m;
      if (IntQuotientParts(h, l, m)) {
        DisposeObj(h);
        result = SplitRationalPower(b, m, l, square);
      } else if (IsType(h, '-')) {
        result = NewReciprocal(NewRoot(b, Simplified(TakeChild0(h))));
        DisposeObj(h);
      } else {
        result = asRootForm(Simplified(NewReciprocal(h)));
      }
    }
    if (negated) result = NewReciprocal(result);
  } else {
    DisposeObj(e);
    DisposeObj(b);
    return SimpChildren(original);  // a symbolic exponent keeps the power in the radicand
  }
  DisposeObj(original);
  return result;
}

}  // namespace

ObjHandle SimpSqrt(ObjHandle node) {
  ObjHandle x = TakeChild0(node);
  DisposeObj(node);
  return SimpRootForm(x, kNoObj);
}

ObjHandle SimpRoot(ObjHandle node) {
  ObjHandle x = TakeChild0(node), n = TakeChild1(node);
  DisposeObj(node);
  return SimpRootForm(x, n);
}

}  // namespace zv
