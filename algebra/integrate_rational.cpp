#include "algebra/integrate_rational.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/integral.h"
#include "algebra/numeric_guard.h"
#include "algebra/partial_fractions.h"
#include "algebra/poly_divide.h"
#include "algebra/poly_factor.h"
#include "algebra/poly_lists.h"
#include "algebra/quiet_ops.h"
#include "algebra/sampled_zero.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/work_budget.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_ids.h"
#include "numeric/calc.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

constexpr int kMaxDivisionRounds = 8;

ObjHandle Coeff(ObjHandle list, int i) {
  return i < PolyTerms(list) ? QuietCopy(PolyCoeff(list, i)) : NewZero();
}

// 4ac - b^2 as a real; 1 when it has no value. Exactly 0 when it simplifies to 0, multiplied out
// by `expand` or not, or vanishes at every sample point of its parameters, so that exact
// coefficients whose discriminant vanishes take the repeated-root form, whatever rounding the
// numeric value meets.
double Discriminant(ObjHandle a, ObjHandle b, ObjHandle c, ProductExpander expand) {
  double value = 1;
  int failure = RunGuarded([&] {
    OwnedObj d(SimpObj(NewDifference(NewProduct3(NewInt(4), QuietCopy(a), QuietCopy(c)),
                                     NewSquare(QuietCopy(b)))));
    // With parameters, 4a^2 - (2a)^2 is 0 only once multiplied out.
    if (!IsZero(d.get())) {
      OwnedObj expanded(SimpObj(expand(QuietCopy(d.get()))));
      if (IsZero(expanded.get()) || VanishesAtSamplePoints(d.get())) d.reset(NewZero());
    }
    value = IsZero(d.get()) ? 0 : CalcReal(d.get());
  });
  if (EndsComputation(failure)) Fail(failure);
  if (failure != 0) {
    ClearFailing();
    return 1;
  }
  return value;
}

// ∫ (q + p x) / (a x^2 + b x + c) d x from the coefficient lists of R and D.
ObjHandle QuadraticIntegral(ObjHandle x, ObjHandle r, ObjHandle d, ProductExpander expand) {
  OwnedObj c(Coeff(d, 0)), b(Coeff(d, 1)), a(Coeff(d, 2));
  OwnedObj q(Coeff(r, 0));
  OwnedObj log;
  if (PolyTerms(r) > 1) {
    OwnedObj p(Coeff(r, 1));
    OwnedObj twoA(NewProduct(NewTwo(), QuietCopy(a.get())));
    OwnedObj t(SimpOne(
        NewQuotient(NewProduct(QuietCopy(p.get()), QuietCopy(b.get())), QuietCopy(twoA.get()))));
    q.reset(NewDifference(q.release(), t.release()));
    OwnedObj quadratic(NewSum3(NewProduct(QuietCopy(a.get()), NewSquare(QuietCopy(x))),
                               NewProduct(QuietCopy(b.get()), QuietCopy(x)), QuietCopy(c.get())));
    OwnedObj ln(NewBuiltinCall(kBuiltinLn, quadratic.release()));
    log.reset(NewProduct(NewQuotient(p.release(), twoA.release()), ln.release()));
  }
  double delta = Discriminant(a.get(), b.get(), c.get(), expand);
  OwnedObj rest;
  if (delta == 0) {
    OwnedObj linear(NewSum(NewProduct(QuietCopy(a.get()), QuietCopy(x)),
                           NewQuotient(QuietCopy(b.get()), NewTwo())));
    rest.reset(NewNegation(NewQuotient(q.release(), linear.release())));
  } else {
    OwnedObj radicand(NewDifference(NewProduct3(NewInt(4), QuietCopy(a.get()), QuietCopy(c.get())),
                                    NewSquare(QuietCopy(b.get()))));
    if (delta < 0) radicand.reset(NewNegation(radicand.release()));
    OwnedObj s(SimpOne(NewSqrt(radicand.release())));
    OwnedObj u(NewQuotient(
        NewSum(NewProduct3(NewTwo(), QuietCopy(a.get()), QuietCopy(x)), QuietCopy(b.get())),
        QuietCopy(s.get())));
    OwnedObj f(NewBuiltinCall(delta > 0 ? kBuiltinArcTan : kBuiltinArcTanh, u.release()));
    rest.reset(NewProduct3(NewQuotient(NewTwo(), s.release()), q.release(), f.release()));
    if (delta < 0) rest.reset(NewNegation(rest.release()));
  }
  if (!log) return rest.release();
  return NewSum(log.release(), rest.release());
}

// ∫ (q + p x)/Q^k d x for Q = a x^2 + b x + c with Δ = 4ac - b^2 not 0 and k ≥ 2, from the
// coefficient lists of the numerator (degree one at most) and of Q, by the reduction
//   (j - 1)·Δ·J_j = Q'/Q^(j-1) + 2a·(2j - 3)·J_(j-1),  J_j = ∫ d x/Q^j,  Q' = 2a x + b,
// down to J_1, the quadratic rule; with p x + q = p/(2a)·Q' + (q - p b/(2a)) and
// ∫ Q'/Q^k d x = -1/((k - 1)·Q^(k-1)). Null where Δ is 0.
ObjHandle QuadraticPowerIntegral(ObjHandle x, ObjHandle r, ObjHandle d, int k,
                                 ProductExpander expand) {
  OwnedObj c(Coeff(d, 0)), b(Coeff(d, 1)), a(Coeff(d, 2));
  if (Discriminant(a.get(), b.get(), c.get(), expand) == 0) return kNoObj;
  auto quadraticTo = [&](int power) {
    OwnedObj quadratic(NewSum3(NewProduct(QuietCopy(a.get()), NewSquare(QuietCopy(x))),
                               NewProduct(QuietCopy(b.get()), QuietCopy(x)), QuietCopy(c.get())));
    return NewPower(quadratic.release(), NewInt(power));
  };
  auto slope = [&] {
    return NewSum(NewProduct3(NewTwo(), QuietCopy(a.get()), QuietCopy(x)), QuietCopy(b.get()));
  };
  auto twoA = [&] { return NewProduct(NewTwo(), QuietCopy(a.get())); };
  OwnedObj delta(
      SimpOne(NewDifference(NewProduct3(NewInt(4), QuietCopy(a.get()), QuietCopy(c.get())),
                            NewSquare(QuietCopy(b.get())))));
  // J_k = Σ m_j·Q'/((j - 1)·Δ·Q^(j-1)) over j = k .. 2, plus m_1·J_1, where m_k = 1 and
  // m_(j-1) = m_j·2a·(2j - 3)/((j - 1)·Δ).
  OwnedObj jk(NewNary('+', 0));
  OwnedObj m(NewOne());
  for (int j = k; j >= 2; --j) {
    PollInterrupt();
    OwnedObj below(NewProduct3(NewInt(j - 1), QuietCopy(delta.get()), quadraticTo(j - 1)));
    OwnedObj term(NewQuotient(NewProduct(QuietCopy(m.get()), slope()), below.release()));
    InsertChild(jk.get(), ChildCount(jk.get()), term.release());
    OwnedObj step(NewQuotient(NewProduct(twoA(), NewInt(2 * j - 3)),
                              NewProduct(NewInt(j - 1), QuietCopy(delta.get()))));
    m.reset(SimpOne(NewProduct(m.release(), step.release())));
  }
  OwnedObj one(NewMonomialList(NewOne(), 0));
  OwnedObj j1(QuadraticIntegral(x, one.get(), d, expand));
  InsertChild(jk.get(), ChildCount(jk.get()), NewProduct(m.release(), j1.release()));
  OwnedObj q(Coeff(r, 0)), p(Coeff(r, 1));
  OwnedObj s(NewDifference(
      q.release(), NewQuotient(NewProduct(QuietCopy(p.get()), QuietCopy(b.get())), twoA())));
  OwnedObj slopePart(NewNegation(
      NewQuotient(p.release(), NewProduct3(twoA(), NewInt(k - 1), quadraticTo(k - 1)))));
  return NewSum(slopePart.release(), NewProduct(s.release(), jk.release()));
}

// The root of a factor x + c, or of a power of one, as a number; false for other factors.
bool LinearFactorRoot(ObjHandle factor, Complex& root) {
  ObjHandle base = IsType(factor, '^') ? ChildAt(factor, 0) : factor;
  if (!IsPolyInVar(base)) return false;
  OwnedObj list(CoeffList(QuietCopy(base)));
  if (PolyTerms(list.get()) != 2) return false;
  Complex c0{}, c1{};
  if (!TryCalcComplex(PolyCoeff(list.get(), 0), c0) ||
      !TryCalcComplex(PolyCoeff(list.get(), 1), c1) || (c1.re == 0 && c1.im == 0))
    return false;
  root = ComplexDiv(ComplexSub(InitComplex(0), c0), c1);
  return true;
}

bool SameExponent(ObjHandle a, ObjHandle b) {
  bool powerA = IsType(a, '^'), powerB = IsType(b, '^');
  if (!powerA || !powerB) return powerA == powerB;
  return ExprEqual(ChildAt(a, 1), ChildAt(b, 1));
}

// The product of the bases of two factors (borrowed), multiplied out by expand and simplified.
ObjHandle ProductOfBases(ObjHandle a, ObjHandle b, ProductExpander expand) {
  OwnedObj product(NewProduct(QuietCopy(IsType(a, '^') ? ChildAt(a, 0) : a),
                              QuietCopy(IsType(b, '^') ? ChildAt(b, 0) : b)));
  return SimpObj(expand(product.release()));
}

// The partner of linear factor i among the later factors: x - conj(r) for a root r that is not
// real, or, for an irrational real root, x - s with (x - r)(x - s) of rational coefficients
// (x - sqrt(3) and x + sqrt(3)); with the quadratic they make. -1 when there is none.
int RealQuadraticPartner(ObjHandle d, int i, const std::vector<Complex>& roots,
                         const std::vector<bool>& linear, const std::vector<bool>& used,
                         OwnedObj& quadratic, ProductExpander expand) {
  size_t si = static_cast<size_t>(i);
  if (!linear[si]) return -1;
  ObjHandle factor = ChildAt(d, i);
  Complex r = roots[si];
  double tolerance = 1e-12 * std::max(1.0, ComplexAbs(r));
  bool real = std::fabs(r.im) <= tolerance;
  if (real && HasRationalCoefficients(IsType(factor, '^') ? ChildAt(factor, 0) : factor)) return -1;
  for (int j = i + 1; j < ChildCount(d); ++j) {
    size_t sj = static_cast<size_t>(j);
    Complex s = roots[sj];
    if (!linear[sj] || used[sj] || !SameExponent(factor, ChildAt(d, j))) continue;
    if (!real) {
      if (std::fabs(s.re - r.re) > tolerance || std::fabs(s.im + r.im) > tolerance) continue;
      quadratic.reset(ProductOfBases(factor, ChildAt(d, j), expand));
      return j;
    }
    if (std::fabs(s.im) > tolerance) continue;
    OwnedObj product(ProductOfBases(factor, ChildAt(d, j), expand));
    if (!HasRationalCoefficients(product.get())) continue;
    quadratic.reset(product.release());
    return j;
  }
  return -1;
}

// The factored denominator (consumed) with each pair of factors x - r and x - conj(r), r not
// real, multiplied into the real quadratic they make, and so each pair of irrational real roots
// whose quadratic has rational coefficients: partial fractions over the reals give logarithms
// and arctangents where complex factors give logarithms of complex numbers, and over rational
// quadratics they find their coefficients where surds leave them undetermined.
ObjHandle CombineConjugateFactors(ObjHandle d, ProductExpander expand) {
  OwnedObj owned(d);
  if (!IsType(d, '*')) return owned.release();
  int n = ChildCount(d);
  std::vector<Complex> roots(static_cast<size_t>(n));
  std::vector<bool> linear(static_cast<size_t>(n)), used(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    linear[static_cast<size_t>(i)] = LinearFactorRoot(ChildAt(d, i), roots[static_cast<size_t>(i)]);
  OwnedObj combined(NewNary('*', 0));
  for (int i = 0; i < n; ++i) {
    if (used[static_cast<size_t>(i)]) continue;
    ObjHandle factor = ChildAt(d, i);
    OwnedObj quadratic;
    int partner = RealQuadraticPartner(d, i, roots, linear, used, quadratic, expand);
    if (partner < 0) {
      InsertChild(combined.get(), ChildCount(combined.get()), QuietCopy(factor));
      continue;
    }
    used[static_cast<size_t>(partner)] = true;
    if (IsType(factor, '^'))
      quadratic.reset(NewPower(quadratic.release(), QuietCopy(ChildAt(factor, 1))));
    InsertChild(combined.get(), ChildCount(combined.get()), quadratic.release());
  }
  return UnwrapQuietly(combined.release());
}

// Whether e is a polynomial of degree two in the main variable.
bool IsQuadratic(ObjHandle e) {
  if (!IsPolyInVar(e)) return false;
  OwnedObj list(CoeffList(QuietCopy(e)));
  return PolyTerms(list.get()) == 3;
}

// The exponent k ≥ 2 of a whole power of a quadratic in x (borrowed); 0 for anything else.
int QuadraticPowerExponent(ObjHandle e) {
  if (!IsType(e, '^') || !IsIntegerAtom(ChildAt(e, 1)) || !IsQuadratic(ChildAt(e, 0))) return 0;
  int32_t k = GetIntValue(ChildAt(e, 1));
  return k >= 2 ? k : 0;
}

// ∫ of one partial fraction n/f^k (borrowed): a quadratic f by the quadratic rule, to a higher
// power by its reduction, anything else by the integral's handlers.
ObjHandle IntegrateFraction(ObjHandle x, ObjHandle fraction, ProductExpander expand) {
  SavedPolyVar saved;
  FindPolyVar(x);
  if (IsType(fraction, '/')) {
    OwnedObj den(SimpOne(QuietCopy(ChildAt(fraction, 1))));
    if (IsQuadratic(den.get())) {
      OwnedObj num(SimpOne(QuietCopy(ChildAt(fraction, 0))));
      if (OwnedObj result(IntegrateRational(x, num.get(), den.get(), expand)); result)
        return result.release();
    } else if (int k = QuadraticPowerExponent(den.get()); k > 0) {
      OwnedObj num(SimpOne(QuietCopy(ChildAt(fraction, 0))));
      if (IsPolyInVar(num.get()) || IsFreeOf(num.get(), x)) {
        OwnedObj r(CoeffList(QuietCopy(num.get())));
        OwnedObj d(CoeffList(QuietCopy(ChildAt(den.get(), 0))));
        if (PolyTerms(r.get()) <= 2) {
          if (OwnedObj result(QuadraticPowerIntegral(x, r.get(), d.get(), k, expand)); result)
            return result.release();
        }
      }
    }
  }
  return Integral(x, SimpOne(QuietCopy(fraction)));
}

// ∫ of a sum of partial fractions (borrowed), term by term.
ObjHandle IntegrateFractions(ObjHandle x, ObjHandle fractions, ProductExpander expand) {
  if (!IsType(fractions, '+')) return IntegrateFraction(x, fractions, expand);
  OwnedObj sum(NewNary('+', 0));
  for (int i = 0; i < ChildCount(fractions); ++i)
    InsertChild(sum.get(), ChildCount(sum.get()),
                IntegrateFraction(x, ChildAt(fractions, i), expand));
  return sum.release();
}

// A polynomial in the main variable or a whole power of one.
bool IsPolynomialFactor(ObjHandle f) {
  if (IsType(f, '^')) return IsType(ChildAt(f, 1), 'i') && IsPolyInVar(ChildAt(f, 0));
  return IsPolyInVar(f);
}

// Whether den (borrowed) is a product of at least two polynomial factors, or a whole power of a
// polynomial.
bool IsFactoredPolynomial(ObjHandle den) {
  if (IsType(den, '^')) return IsPolynomialFactor(den);
  if (!IsType(den, '*') || ChildCount(den) < 2) return false;
  for (int i = 0; i < ChildCount(den); ++i)
    if (!IsPolynomialFactor(ChildAt(den, i))) return false;
  return true;
}

// den (borrowed) multiplied out when it is a product or a power of polynomials whose
// coefficients hold names ((x - a)(x - b)(x - c), (a + b x + c x^2)^2), or that the coefficient
// lists do not read as it stands ((x^2 + 1)^3); null otherwise.
ObjHandle FactoredProductMultipliedOut(ObjHandle den, ProductExpander expand) {
  OwnedObj factored(SimpObj(QuietCopy(den)));
  if (!IsFactoredPolynomial(factored.get())) return kNoObj;
  const bool readAsItStands = IsPolyInVar(den);
  OwnedObj polynomial(SimpObj(expand(factored.release())));
  if (!IsPolyInVar(polynomial.get())) return kNoObj;
  if (readAsItStands && HasRationalCoefficients(polynomial.get())) return kNoObj;
  return polynomial.release();
}

// D factored: as the user factored it (den, borrowed, simplified) when its coefficients hold
// names, which the factoring by roots cannot split ((x - a)(x - b)(x - c)); otherwise by its
// roots.
ObjHandle FactoredDenominator(ObjHandle dList, ObjHandle den) {
  OwnedObj expanded(UnwrapQuietly(CoeffListToExpr(QuietCopy(dList))));
  if (!HasRationalCoefficients(expanded.get())) {
    OwnedObj factored(SimpObj(QuietCopy(den)));
    if (IsFactoredPolynomial(factored.get())) return factored.release();
  }
  return SimpOne(FactorPolynomial(expanded.release()));
}

// The coefficient list (consumed) simplified: division leaves its coefficients as sums and
// products of the ones it started from.
ObjHandle SimplifiedList(ObjHandle list) {
  OwnedObj owned(list);
  if (IsZeroRemainder(list)) return NewZero();
  return CoeffList(SimpOne(UnwrapQuietly(CoeffListToExpr(owned.release()))));
}

// ∫ R/D from the coefficient list of R, for D (borrowed) a power Q^k, k ≥ 2, of a quadratic Q
// whose discriminant is not 0, times factors free of x: R written in powers of Q,
// R = Σ R_j·Q^j with each R_j of degree one at most, and each R_j/Q^(k-j) integrated by the
// quadratic rule or its reduction. Null for other denominators.
ObjHandle OverQuadraticPower(ObjHandle x, ObjHandle rList, ObjHandle d, ProductExpander expand) {
  // Factoring the denominator may have cleared the main variable: the lists below are in x.
  SavedPolyVar saved;
  FindPolyVar(x);
  ObjHandle power = d;
  OwnedObj scale(NewOne());
  if (IsType(d, '*')) {
    power = kNoObj;
    for (int i = 0; i < ChildCount(d); ++i) {
      ObjHandle factor = ChildAt(d, i);
      if (IsFreeOf(factor, x)) {
        scale.reset(NewProduct(scale.release(), QuietCopy(factor)));
      } else if (!power) {
        power = factor;
      } else {
        return kNoObj;
      }
    }
  }
  const int k = power ? QuadraticPowerExponent(power) : 0;
  if (k == 0) return kNoObj;
  OwnedObj q(CoeffList(QuietCopy(ChildAt(power, 0))));
  OwnedObj rest(SimplifiedList(QuietCopy(rList)));
  OwnedObj sum(NewNary('+', 0));
  for (int j = 0; j < k && !IsZeroRemainder(rest.get()); ++j) {
    ObjHandle quotient = kNoObj, remainder = kNoObj;
    PolyDivide(rest.release(), QuietCopy(q.get()), quotient, remainder);
    OwnedObj digit(remainder);
    rest.reset(quotient);
    rest.reset(SimplifiedList(rest.release()));
    digit.reset(SimplifiedList(digit.release()));
    if (IsZeroRemainder(digit.get())) continue;
    if (PolyTerms(digit.get()) > 2) return kNoObj;
    OwnedObj part(k - j == 1 ? QuadraticIntegral(x, digit.get(), q.get(), expand)
                             : QuadraticPowerIntegral(x, digit.get(), q.get(), k - j, expand));
    if (!part) return kNoObj;
    InsertChild(sum.get(), ChildCount(sum.get()), part.release());
  }
  if (!IsZeroRemainder(rest.get())) return kNoObj;
  return NewQuotient(sum.release(), scale.release());
}

// ∫ R/D for a denominator of degree three or more, by partial fractions.
ObjHandle PartialFractionIntegral(ObjHandle x, ObjHandle rList, ObjHandle dList, ObjHandle den,
                                  ProductExpander expand) {
  OwnedObj r(SimpOne(UnwrapQuietly(CoeffListToExpr(QuietCopy(rList)))));
  OwnedObj d(FactoredDenominator(dList, den));
  bool negated = IsType(d.get(), '-');
  if (negated) {
    ObjHandle inner = TakeChild0(d.get());
    d.reset(inner);
  }
  d.reset(CombineConjugateFactors(d.release(), expand));
  // A power of one quadratic goes by its reduction: partial fractions would solve for its
  // coefficients, numerically past a few unknowns.
  OwnedObj result(OverQuadraticPower(x, rList, d.get(), expand));
  if (!result) {
    if (OwnedObj fractions(PartialFracs(r.get(), d.get())); fractions)
      result.reset(IntegrateFractions(x, fractions.get(), expand));
    else
      result.reset(UnevaluatedIntegral(x, NewQuotient(r.release(), d.release())));
  }
  if (negated) return NewNegation(result.release());
  return result.release();
}

// The quotient of num by den as an expression; num becomes the remainder, of lower degree than
// den (or the integer 0). A division step leaves coefficients unsimplified, so that a remainder
// may keep a leading coefficient that is 0 in fact: it is simplified and divided again.
ObjHandle DivideFully(OwnedObj& num, ObjHandle den) {
  OwnedObj quotient(NewZero());
  for (int round = 0; round < kMaxDivisionRounds; ++round) {
    if (IsZeroRemainder(num.get()) || PolyTerms(num.get()) < PolyTerms(den)) break;
    ObjHandle q = kNoObj, r = kNoObj;
    PolyDivide(num.release(), QuietCopy(den), q, r);
    OwnedObj part(q), rest(r);
    quotient.reset(NewSum(quotient.release(), UnwrapQuietly(CoeffListToExpr(part.release()))));
    if (IsZeroRemainder(rest.get())) {
      num.reset(NewZero());
      break;
    }
    num.reset(CoeffList(SimpOne(UnwrapQuietly(CoeffListToExpr(rest.release())))));
  }
  return quotient.release();
}

}  // namespace

bool HasRationalCoefficients(ObjHandle e) {
  OwnedObj list(CoeffList(QuietCopy(e)));
  for (int i = 0; i < PolyTerms(list.get()); ++i) {
    OwnedObj c(SimpObj(QuietCopy(PolyCoeff(list.get(), i))));
    if (!IsRationalNumber(c.get())) return false;
  }
  return true;
}

ObjHandle IntegrateRational(ObjHandle x, ObjHandle num, ObjHandle den, ProductExpander expand) {
  SavedPolyVar saved;
  FindPolyVar(x);
  OwnedObj multipliedOut(FactoredProductMultipliedOut(den, expand));
  ObjHandle polynomial = multipliedOut ? multipliedOut.get() : den;
  if (!IsPolyInVar(polynomial) || !(IsPolyInVar(num) || IsFreeOf(num, x))) return kNoObj;
  OwnedObj n(CoeffList(QuietCopy(num))), d(CoeffList(QuietCopy(polynomial)));
  OwnedObj integralQ;
  if (PolyTerms(n.get()) >= PolyTerms(d.get())) {
    OwnedObj q(DivideFully(n, d.get()));
    integralQ.reset(Integral(x, SimpOne(q.release())));
  }
  if (IsZeroRemainder(n.get()) || IsZeroPoly(n.get()))
    return integralQ ? integralQ.release() : NewZero();
  OwnedObj rest;
  int degree = PolyTerms(d.get()) - 1;
  if (degree == 1) {
    OwnedObj r(UnwrapQuietly(CoeffListToExpr(QuietCopy(n.get()))));
    OwnedObj dd(UnwrapQuietly(CoeffListToExpr(QuietCopy(d.get()))));
    rest.reset(Integral(x, NewQuotient(r.release(), dd.release())));
  } else if (degree == 2) {
    rest.reset(QuadraticIntegral(x, n.get(), d.get(), expand));
  } else if (degree >= 3) {
    rest.reset(PartialFractionIntegral(x, n.get(), d.get(), den, expand));
  }
  if (!rest) return integralQ ? integralQ.release() : NewZero();
  if (!integralQ) return rest.release();
  return NewSum(integralQ.release(), rest.release());
}

namespace {

ObjHandle RationalIntegralOf(ObjHandle integral, ProductExpander expand) {
  OwnedObj owned(integral);
  if (ChildCount(integral) != 1) return owned.release();
  ObjHandle product = ChildAt(integral, 0);
  if (!IsType(product, '*') || ChildCount(product) != 3) return owned.release();
  // The quotient as typed in parentheses, (1/(x^2 + 1)^2)·d·x, is the quotient.
  ObjHandle first = ChildAt(product, 0);
  const bool parenthesized = IsType(first, '(') && ChildCount(first) == 1;
  if (!IsType(parenthesized ? ChildAt(first, 0) : first, '/') ||
      !IsDifferentialName(ChildAt(product, 1)) || !IsVariable(ChildAt(product, 2)))
    return owned.release();
  ObjHandle x = ChildAt(product, 2);
  if (IsFreeOf(x, kNoObj)) FailWithObj(kErrConstantDifferential, x);
  OwnedObj quotient(TakeChild0(product));
  if (parenthesized) quotient.reset(TakeChild0(quotient.get()));
  OwnedObj variable(TakeChild(product, 2));
  owned.reset();
  ObjHandle n = ChildAt(quotient.get(), 0), d = ChildAt(quotient.get(), 1);
  if (OwnedObj result(IntegrateRational(variable.get(), n, d, expand)); result) {
    if (!gAutoCasingOn) return result.release();
    ObjHandle constant = NewFreshName('r');
    return NewSum(result.release(), constant);
  }
  return UnevaluatedIntegral(variable.get(), quotient.release());
}

}  // namespace

ObjHandle ExpandRationalIntegral(ObjHandle integral, ProductExpander expand,
                                 ProductExpander expandParts) {
  return IntegralWithinBudget(integral, [expand, expandParts](ObjHandle i) {
    OwnedObj result(RationalIntegralOf(i, expand));
    if (!expandParts || !IsType(result.get(), 'j')) return result.release();
    return expandParts(result.release());
  });
}

}  // namespace zv
