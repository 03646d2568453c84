// Real quadratic factors with exact coefficients found from a polynomial's numeric roots.
#include <algorithm>
#include <cmath>
#include <vector>

#include "algebra/numeric_guard.h"
#include "algebra/poly_divide.h"
#include "algebra/poly_factor.h"
#include "algebra/poly_lists.h"
#include "algebra/poly_roots.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "algebra/uncalculate.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/complex.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

// How far from real a pair's sum and product may be, relative to their size.
constexpr double kRealTolerance = 1e-9;

// The list of x^2 - s·x + p (both consumed).
ObjHandle QuadraticList(ObjHandle s, ObjHandle p) {
  OwnedObj sum(s), product(p);
  OwnedObj list(NewMonomialList(NewOne(), 2));
  OwnedObj slope(SimpObj(NewNegation(sum.release())));
  AddCoeff(list.get(), slope.release(), 1);
  AddCoeff(list.get(), product.release(), 0);
  return list.release();
}

// The real number z (of the size of size) as an exact fraction, or null. Only rational coefficients: a pair of roots
// such as sqrt(2) and sqrt(3) has an exact sum too, sqrt(5 + 2·sqrt(6)), whose quadratic is no
// simpler than the roots.
ObjHandle ExactRational(Complex z, double size) {
  if (std::fabs(z.im) > kRealTolerance * size) return kNoObj;
  // Roots that cancel (r and -r) leave a rounding error the recognition takes for no number.
  if (std::fabs(z.re) <= kRealTolerance * size) return NewZero();
  OwnedObj exact(UnCalcComplex(z.re, 0));
  if (!exact || !IsRationalNumber(exact.get())) return kNoObj;
  return exact.release();
}

// The quadratic of roots r and s when its coefficients are rational and it divides rest exactly:
// rest becomes the quotient and the quadratic is returned; else null.
ObjHandle DividingQuadratic(OwnedObj& rest, Complex r, Complex s) {
  double size = std::max(1.0, ComplexAbs(r)) * std::max(1.0, ComplexAbs(s));
  OwnedObj sum(ExactRational(ComplexAdd(r, s), size));
  OwnedObj product(ExactRational(ComplexMul(r, s), size));
  if (!sum || !product) return kNoObj;
  OwnedObj quadratic(QuadraticList(sum.release(), product.release()));
  ObjHandle q = kNoObj, remainder = kNoObj;
  PolyDivide(QuietCopy(rest.get()), QuietCopy(quadratic.get()), q, remainder);
  OwnedObj quotient(q), left(remainder);
  if (!IsZeroRemainder(remainder)) return kNoObj;
  rest.reset(quotient.release());
  return quadratic.release();
}

}  // namespace

bool ExactQuadraticFactors(FactorList& list, int i) {
  ObjHandle poly = list[i].poly;
  int n = PolyTerms(poly) - 1;
  if (n < 3) return false;
  std::vector<Complex> a(static_cast<size_t>(n) + 1), roots(static_cast<size_t>(n));
  for (size_t j = 0; j < a.size(); ++j)
    if (!TryCalcComplex(PolyCoeff(poly, static_cast<int>(j)), a[j])) return false;
  if (!PolyRootsWithDeflation(a.data(), n, roots.data())) return false;
  OwnedObj rest(QuietCopy(poly));
  std::vector<OwnedObj> quadratics;
  std::vector<bool> used(roots.size());
  for (size_t r = 0; r < roots.size(); ++r) {
    for (size_t s = r + 1; s < roots.size() && !used[r]; ++s) {
      if (used[s]) continue;
      PollInterrupt();
      OwnedObj quadratic(DividingQuadratic(rest, roots[r], roots[s]));
      if (!quadratic) continue;
      used[r] = used[s] = true;
      quadratics.push_back(std::move(quadratic));
    }
  }
  int entries = list.size() + static_cast<int>(quadratics.size()) + 1;
  if (quadratics.empty() || entries > kMaxFactorEntries) return false;
  int32_t m = TakeFactorMultiplicity(list, i);
  for (OwnedObj& quadratic : quadratics) list.Append(quadratic.release(), m);
  if (PolyTerms(rest.get()) > 1) list.Append(rest.release(), m);
  list.RemoveSpent();
  return true;
}

}  // namespace zv
