#include "algebra/integral_rational_forms.h"

#include <cstdlib>
#include <numeric>

#include "algebra/deriv.h"
#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/free_of.h"
#include "algebra/integral.h"
#include "algebra/integrate_rational.h"
#include "algebra/linear.h"
#include "algebra/poly_divide.h"
#include "algebra/poly_factor.h"
#include "algebra/poly_lists.h"
#include "algebra/quiet_ops.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_ids.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

// Whole exponents read at most, and root indices combined at most, so that the polynomials
// multiplied out stay small.
constexpr int kMaxRationalExponent = 12;
constexpr int64_t kMaxRootIndex = 12;
// What stands for t while an integrand is rewritten in it.
constexpr char kRationalFormPlaceholder = 't';

// A rational function as numerator and denominator.
struct NumeratorDenominator {
  OwnedObj num, den;
};

// e (borrowed) as num/den, built from sums, products, quotients and whole powers of x and of
// parts free of x; false for anything else.
bool ReadOverOneDenominator(ObjHandle e, ObjHandle x, NumeratorDenominator* out) {
  if (IsFreeOf(e, x) || ExprEqual(e, x)) {
    out->num.reset(QuietCopy(e));
    out->den.reset(NewOne());
    return true;
  }
  switch (TypeOf(e)) {
    case '(':
      return ReadOverOneDenominator(ChildAt(e, 0), x, out);
    case '-':
      if (!ReadOverOneDenominator(ChildAt(e, 0), x, out)) return false;
      out->num.reset(NewNegation(out->num.release()));
      return true;
    case '+':
    case '*': {
      if (ChildCount(e) == 0 || !ReadOverOneDenominator(ChildAt(e, 0), x, out)) return false;
      for (int i = 1; i < ChildCount(e); ++i) {
        NumeratorDenominator next;
        if (!ReadOverOneDenominator(ChildAt(e, i), x, &next)) return false;
        if (IsType(e, '*')) {
          out->num.reset(NewProduct(out->num.release(), next.num.release()));
        } else {
          OwnedObj left(NewProduct(out->num.release(), QuietCopy(next.den.get())));
          OwnedObj right(NewProduct(next.num.release(), QuietCopy(out->den.get())));
          out->num.reset(NewSum(left.release(), right.release()));
        }
        out->den.reset(NewProduct(out->den.release(), next.den.release()));
      }
      return true;
    }
    case '/': {
      NumeratorDenominator below;
      if (!ReadOverOneDenominator(ChildAt(e, 0), x, out) ||
          !ReadOverOneDenominator(ChildAt(e, 1), x, &below))
        return false;
      out->num.reset(NewProduct(out->num.release(), below.den.release()));
      out->den.reset(NewProduct(out->den.release(), below.num.release()));
      return true;
    }
    case '^': {
      ObjHandle exponent = ChildAt(e, 1);
      if (!IsSignedInt(exponent)) return false;
      int32_t k =
          IsType(exponent, '-') ? -GetIntValue(ChildAt(exponent, 0)) : GetIntValue(exponent);
      if (std::abs(k) > kMaxRationalExponent || !ReadOverOneDenominator(ChildAt(e, 0), x, out))
        return false;
      if (k < 0) std::swap(out->num, out->den);
      out->num.reset(NewPower(out->num.release(), NewInt(std::abs(k))));
      out->den.reset(NewPower(out->den.release(), NewInt(std::abs(k))));
      return true;
    }
    default:
      return false;
  }
}

// The coefficient list p (consumed) divided by g (borrowed) as a simplified polynomial; null
// when the division leaves a remainder.
ObjHandle DividedExactly(ObjHandle p, ObjHandle g) {
  ObjHandle q = kNoObj, r = kNoObj;
  PolyDivide(p, QuietCopy(g), q, r);
  OwnedObj quotient(q), remainder(r);
  if (!IsZeroRemainder(remainder.get())) return kNoObj;
  return SimplifiedOrNull(UnwrapQuietly(CoeffListToExpr(quotient.release())));
}

// The degree of p in x, or -1 when p is no polynomial in x.
int DegreeIn(ObjHandle x, ObjHandle p) {
  SavedPolyVar saved;
  FindPolyVar(x);
  if (!IsPolyInVar(p)) return -1;
  OwnedObj list(CoeffList(QuietCopy(p)));
  return PolyTerms(list.get()) - 1;
}

// The common factor of the coefficient lists n and d (borrowed), d's coefficients rational and
// n's holding names: the product of the factors of d over the rationals that divide n, each as
// often as it divides both. A factor of d that divides n for names standing for any numbers is
// one of these, and finding them takes divisions by polynomials of numbers only, where the
// greatest common divisor by remainders divides by polynomials in the names, whose coefficients
// grow past what simplifying them can keep up with. Null when there is none.
ObjHandle CommonFactorOfRationalDenominator(ObjHandle n, ObjHandle d) {
  OwnedObj factored(
      SimplifiedOrNull(FactorPolynomial(UnwrapQuietly(CoeffListToExpr(QuietCopy(d))))));
  if (!factored) return kNoObj;
  ObjHandle product = factored.get();
  const int count = IsType(product, '*') ? ChildCount(product) : 1;
  OwnedObj num(QuietCopy(n)), den(QuietCopy(d)), common;
  for (int i = 0; i < count; ++i) {
    ObjHandle factor = IsType(product, '*') ? ChildAt(product, i) : product;
    if (IsType(factor, '^')) factor = ChildAt(factor, 0);
    if (!IsPolyInVar(factor)) continue;
    OwnedObj g(CoeffList(QuietCopy(factor)));
    // d runs out of the factor after its multiplicity, which ends the loop whatever n is.
    while (PolyTerms(g.get()) >= 2) {
      OwnedObj numLeft(DividedExactly(QuietCopy(num.get()), g.get()));
      OwnedObj denLeft(numLeft ? DividedExactly(QuietCopy(den.get()), g.get()) : kNoObj);
      if (!denLeft) break;
      num.reset(CoeffList(numLeft.release()));
      den.reset(CoeffList(denLeft.release()));
      OwnedObj part(UnwrapQuietly(CoeffListToExpr(QuietCopy(g.get()))));
      common.reset(common ? NewProduct(common.release(), part.release()) : part.release());
    }
  }
  if (!common) return kNoObj;
  common.reset(SimplifiedOrNull(ExpandStep(common.release())));
  return common ? CoeffList(common.release()) : kNoObj;
}

// num/den (polynomials in x) with their greatest common divisor divided out: a numerator that
// shares a factor with the denominator leaves the partial fractions' coefficients undetermined.
// Both are kept where there is none or the division does not come out.
void CancelCommonFactor(ObjHandle x, NumeratorDenominator* parts) {
  SavedPolyVar saved;
  FindPolyVar(x);
  if (!IsPolyInVar(parts->num.get()) || !IsPolyInVar(parts->den.get())) return;
  OwnedObj n(CoeffList(QuietCopy(parts->num.get()))), d(CoeffList(QuietCopy(parts->den.get())));
  const bool namesOverNumbers =
      HasRationalCoefficients(parts->den.get()) && !HasRationalCoefficients(parts->num.get());
  OwnedObj g(namesOverNumbers ? CommonFactorOfRationalDenominator(n.get(), d.get())
                              : PolyGcd(n.get(), d.get()));
  if (!g || PolyTerms(g.get()) < 2) return;
  OwnedObj num(DividedExactly(n.release(), g.get()));
  OwnedObj den(num ? DividedExactly(d.release(), g.get()) : kNoObj);
  if (!den) return;
  parts->num.reset(num.release());
  parts->den.reset(den.release());
}

// Whether e (borrowed) holds an approximate number.
bool HoldsApproximateNumber(ObjHandle e) {
  if (IsType(e, 'r')) return true;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && HoldsApproximateNumber(child)) return true;
  return false;
}

// ∫ g(t) d t for the integrand g (consumed) written in the placeholder t, rational in it, with t
// put back as u (borrowed) in the answer; null when it is not rational or stays unsolved.
ObjHandle RationalInPlaceholder(ObjHandle x, ObjHandle g, ObjHandle placeholder, ObjHandle u) {
  OwnedObj owned(g);
  if (!IsFreeOf(g, x)) return kNoObj;
  owned.reset(SimplifiedOrNull(ReplaceAll(owned.release(), placeholder, x)));
  if (!owned) return kNoObj;
  OwnedObj answer(IntegrateAsRational(x, owned.get()));
  if (!answer) return kNoObj;
  return SimplifiedOrNull(ReplaceAll(answer.release(), x, u));
}

// The exponent p/q of a root or a power e of base to a fraction; false for a whole exponent or
// another expression.
bool ReadRootExponent(ObjHandle e, int64_t* p, int64_t* q) {
  switch (TypeOf(e)) {
    case '%':
      *p = 1, *q = 2;
      return true;
    case '$':
      if (!IsIntegerAtom(ChildAt(e, 1))) return false;
      *p = 1, *q = GetIntValue(ChildAt(e, 1));
      return *q > 1;
    case '^': {
      ObjHandle exponent = ChildAt(e, 1);
      bool negated = IsType(exponent, '-');
      if (negated) exponent = ChildAt(exponent, 0);
      if (!IsType(exponent, '/') || !IsIntegerAtom(ChildAt(exponent, 0)) ||
          !IsIntegerAtom(ChildAt(exponent, 1)))
        return false;
      *p = GetIntValue(ChildAt(exponent, 0)) * (negated ? -1 : 1);
      *q = GetIntValue(ChildAt(exponent, 1));
      return *q > 1;
    }
    default:
      return false;
  }
}

// The one linear base of every root in an integrand, and the least common multiple of their
// indices.
struct LinearRoots {
  ObjHandle base = kNoObj;  // borrowed
  int64_t index = 1;
  bool apart = false;  // a root of another base, or too large an index
};

void CollectLinearRoots(ObjHandle e, ObjHandle x, LinearRoots* roots) {
  if (roots->apart || IsFreeOf(e, x)) return;
  int64_t p = 0, q = 1;
  if (ReadRootExponent(e, &p, &q)) {
    ObjHandle base = ChildAt(e, 0);
    if (!roots->base) roots->base = base;
    roots->index = std::lcm(roots->index, q);
    roots->apart = !ExprEqual(base, roots->base) || roots->index > kMaxRootIndex;
    return;
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    CollectLinearRoots(ChildAt(e, i), x, roots);
}

// e (consumed) with every root of the base written as a power of t, and x as (t^n - b)/a.
ObjHandle WithRootsInT(ObjHandle e, ObjHandle x, const LinearRoots& roots, ObjHandle t,
                       ObjHandle xOfT) {
  OwnedObj owned(e);
  if (ExprEqual(e, x)) return QuietCopy(xOfT);
  int64_t p = 0, q = 1;
  if (ReadRootExponent(e, &p, &q) && ExprEqual(ChildAt(e, 0), roots.base))
    return NewPower(QuietCopy(t), NewInt(int32_t(p * roots.index / q)));
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && !IsFreeOf(child, x))
      SetChildQuietly(e, i, WithRootsInT(TakeChild(e, i), x, roots, t, xOfT));
  return owned.release();
}

// The value of t = tan(x/2) that each trigonometric function of x takes, as a quotient of
// polynomials in t.
ObjHandle HalfAngleForm(int function, ObjHandle t) {
  auto square = [t] { return NewSquare(QuietCopy(t)); };
  auto onePlus = [&] { return NewSum(NewOne(), square()); };
  auto oneMinus = [&] { return NewDifference(NewOne(), square()); };
  auto twoT = [t] { return NewProduct(NewTwo(), QuietCopy(t)); };
  switch (function) {
    case kBuiltinSin:
      return NewQuotient(twoT(), onePlus());
    case kBuiltinCos:
      return NewQuotient(oneMinus(), onePlus());
    case kBuiltinTan:
      return NewQuotient(twoT(), oneMinus());
    case kBuiltinSec:
      return NewQuotient(onePlus(), oneMinus());
    case kBuiltinCsc:
      return NewQuotient(onePlus(), twoT());
    case kBuiltinCot:
      return NewQuotient(oneMinus(), twoT());
    default:
      return kNoObj;
  }
}

// e (consumed) with each trigonometric function of x itself written in t = tan(x/2).
ObjHandle WithHalfAngles(ObjHandle e, ObjHandle x, ObjHandle t) {
  OwnedObj owned(e);
  if (IsType(e, ';') && ExprEqual(ChildAt(e, 1), x))
    if (ObjHandle form = HalfAngleForm(GetBuiltinId(ChildAt(e, 0)), t)) return form;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && !IsFreeOf(child, x))
      SetChildQuietly(e, i, WithHalfAngles(TakeChild(e, i), x, t));
  return owned.release();
}

// Whether e (borrowed) holds a trigonometric function of x itself.
bool HoldsTrigOfX(ObjHandle e, ObjHandle x) {
  if (IsType(e, ';') && ExprEqual(ChildAt(e, 1), x)) return true;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && HoldsTrigOfX(child, x)) return true;
  return false;
}

}  // namespace

ObjHandle IntegrateAsRational(ObjHandle x, ObjHandle f) {
  const int outer = RationalIntegrationInProgress::Degree();
  // Nothing is handed to the rational integration while the integrand is read.
  RationalIntegrationInProgress reading(0);
  NumeratorDenominator parts;
  if (!ReadOverOneDenominator(f, x, &parts)) return kNoObj;
  // The denominator as it was factored, for factors whose coefficients hold names, which
  // factoring the multiplied-out polynomial cannot find again ((x - a)(x - b)(x - c)).
  OwnedObj factored(SimplifiedOrNull(QuietCopy(parts.den.get())));
  parts.num.reset(SimplifiedOrNull(ExpandStep(parts.num.release())));
  parts.den.reset(SimplifiedOrNull(ExpandStep(parts.den.release())));
  if (!parts.num || !parts.den || IsFreeOf(parts.den.get(), x)) return kNoObj;
  const int degree = DegreeIn(x, parts.den.get());
  if (outer != kNoRationalIntegration && !(degree >= 0 && degree < outer)) return kNoObj;
  RationalIntegrationInProgress busy(degree);
  const ObjHandle expanded = parts.den.get();
  CancelCommonFactor(x, &parts);
  if (parts.den.get() != expanded) factored.reset();
  NoArbitraryConstants oneConstant;
  OwnedObj answer(factored ? IntegrateRational(x, parts.num.get(), factored.get(), ExpandStep)
                           : kNoObj);
  if (!answer) answer.reset(IntegrateRational(x, parts.num.get(), parts.den.get(), ExpandStep));
  if (!answer) return kNoObj;
  answer.reset(SimplifiedOrNull(answer.release()));
  if (!answer || HoldsIntegral(answer.get())) return kNoObj;
  return HoldsApproximateNumber(answer.get()) && !HoldsApproximateNumber(f) ? kNoObj
                                                                            : answer.release();
}

ObjHandle IntegrateByRootSubstitution(ObjHandle x, ObjHandle f) {
  LinearRoots roots;
  CollectLinearRoots(f, x, &roots);
  if (!roots.base || roots.apart || !IsLinearIn(roots.base, x)) return kNoObj;
  OwnedObj a(SymbolicDerivative(roots.base, x));
  if (!a) return kNoObj;
  a.reset(SimplifiedOrNull(a.release()));
  OwnedObj zero(NewZero());
  OwnedObj b(SimplifiedOrNull(ReplaceAll(QuietCopy(roots.base), x, zero.get())));
  if (!a || !b || IsZero(a.get())) return kNoObj;
  const int32_t n = int32_t(roots.index);
  OwnedObj t(NewWildcard(kRationalFormPlaceholder));
  OwnedObj xOfT(NewQuotient(NewDifference(NewPower(QuietCopy(t.get()), NewInt(n)), b.release()),
                            QuietCopy(a.get())));
  OwnedObj g(WithRootsInT(QuietCopy(f), x, roots, t.get(), xOfT.get()));
  // d x = n·t^(n-1)/a d t
  OwnedObj slope(
      NewQuotient(NewProduct(NewInt(n), NewPower(QuietCopy(t.get()), NewInt(n - 1))), a.release()));
  g.reset(NewProduct(g.release(), slope.release()));
  OwnedObj root(NewPower(QuietCopy(roots.base), NewQuotient(NewOne(), NewInt(n))));
  return RationalInPlaceholder(x, g.release(), t.get(), root.get());
}

ObjHandle IntegrateByHalfAngle(ObjHandle x, ObjHandle f) {
  if (!HoldsTrigOfX(f, x)) return kNoObj;
  OwnedObj t(NewWildcard(kRationalFormPlaceholder));
  OwnedObj g(WithHalfAngles(QuietCopy(f), x, t.get()));
  // d x = 2/(1 + t^2) d t
  OwnedObj slope(NewQuotient(NewTwo(), NewSum(NewOne(), NewSquare(QuietCopy(t.get())))));
  g.reset(NewProduct(g.release(), slope.release()));
  OwnedObj half(NewBuiltinCall(kBuiltinTan, NewQuotient(QuietCopy(x), NewTwo())));
  return RationalInPlaceholder(x, g.release(), t.get(), half.get());
}

}  // namespace zv
