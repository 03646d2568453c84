#include "algebra/power_identities.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <numeric>

#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/recursion_guard.h"
#include "algebra/sign_possibilities.h"
#include "core/numbers.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

bool AllChildrenNonNegative(ObjHandle e) {
  for (int i = 0; i < ChildCount(e); ++i)
    if (!KnownNonNegative(ChildAt(e, i))) return false;
  return ChildCount(e) > 0;
}

bool IsSignedIntAtom(ObjHandle e) { return IsType(WithoutNegation(e), 'i'); }

// The numerator k of v read as a rational k/q with q dividing 5040, as Calc reads an exponent
// of a negative base; false when v is no such rational.
bool RationalNumerator(double v, int64_t& k, int64_t& q) {
  if (!std::isfinite(v)) return false;
  double m = std::floor(5040 * v + 0.5);
  if (m == 0) {
    k = 0, q = 1;
    return v == 0;
  }
  if (std::fabs((m - 5040 * v) / m) >= 1e-11) return false;
  // Past 2^53 a double holds no fraction to read, and the numerator would not fit.
  if (std::fabs(m) > 9007199254740992.0) return false;
  k = static_cast<int64_t>(m);
  int64_t g = std::gcd(k < 0 ? -k : k, int64_t{5040});
  k /= g;
  q = 5040 / g;
  return true;
}

// The direction of z^v for |z| = 1 as Calc takes it: a negative real z to a rational v with an
// odd denominator is real (its real root), any other power is the principal value.
std::complex<double> UnitPower(std::complex<double> z, double v) {
  int64_t k, q;
  if (z.imag() == 0 && z.real() < 0 && RationalNumerator(v, k, q)) {
    if (q % 2 != 0) return k % 2 != 0 ? -1.0 : 1.0;
    // The angle pi*k/q reduced exactly first: a large exponent keeps its direction.
    double turns = static_cast<double>(k % (2 * q)) / static_cast<double>(q);
    return std::polar(1.0, std::acos(-1.0) * turns);
  }
  return std::polar(1.0, v * std::arg(z));
}

bool SameDirection(std::complex<double> a, std::complex<double> b) {
  return std::abs(a - b) < 1e-9;
}

// Whether a may be a negative real number: the one case where Calc's real odd roots differ
// from principal values.
bool MayBeNegativeReal(ObjHandle a) {
  if (KnownNonNegative(a)) return false;
  if (!IsFreeOf(a, kNoObj)) return true;
  Complex value{};
  return !TryCalcComplex(a, value) || (value.im == 0 && value.re < 0);
}

}  // namespace

bool NumericValue(ObjHandle e, double& value) {
  if (!e || !IsNumericFraction(e)) return false;
  if (IsType(e, '/')) {
    double n, d;
    if (!NumericValue(ChildAt(e, 0), n) || !NumericValue(ChildAt(e, 1), d)) return false;
    value = n / d;
  } else if (IsType(e, '-')) {
    if (!NumericValue(ChildAt(e, 0), value)) return false;
    value = -value;
  } else {
    value = GetRealValue(e);
  }
  return !std::isnan(value);
}

bool KnownNonNegative(ObjHandle e) {
  if (!e) return false;
  RecursionGuard guard;
  double value;
  switch (TypeOf(e)) {
    case 'i': return true;
    case 'r': return RealPayload(e) >= 0;
    case '|': return true;
    case '(': return KnownNonNegative(ChildAt(e, 0));
    case '%': return KnownNonNegative(ChildAt(e, 0));
    case '$': return KnownNonNegative(ChildAt(e, 0)) && IsType(ChildAt(e, 1), 'i');
    case '+':
    case '*':
    case '/': return AllChildrenNonNegative(e);
    case '^': return KnownNonNegative(ChildAt(e, 0)) && NumericValue(ChildAt(e, 1), value);
    case 'v':
    case '\'':
      if (IsBuiltin(e, kBuiltinPi) || IsBuiltin(e, kBuiltinE)) return true;
      return !(SignPossibilities(e) & (kSignNegative | kSignNonReal));
    default: return false;
  }
}

bool PowerOfPowerHolds(ObjHandle a, ObjHandle k, ObjHandle e) {
  if (IsSignedIntAtom(e)) return true;
  double kv;
  if (!NumericValue(k, kv)) return false;
  if (KnownNonNegative(a)) return true;
  bool constant = IsFreeOf(a, kNoObj);
  // A negative number to a fractional power has its real root where there is one (as Calc
  // takes it), not the principal value the identity rests on.
  if (constant && MayBeNegativeReal(a)) return false;
  if (kv <= 0 || kv > 1) return false;
  if (constant) return true;
  // A name may be a negative real: (a^k)^e and a^(k*e) must point the same way at a = -1.
  double ev;
  if (!NumericValue(e, ev)) return false;
  return SameDirection(UnitPower(UnitPower(-1.0, kv), ev), UnitPower(-1.0, kv * ev));
}

bool SameBaseMergeHolds(ObjHandle a, double p, double q) {
  if (!MayBeNegativeReal(a)) return true;
  return SameDirection(UnitPower(-1.0, p) * UnitPower(-1.0, q), UnitPower(-1.0, p + q));
}

bool ProductOfPowersHolds(ObjHandle a, ObjHandle b, ObjHandle e) {
  if (IsSignedIntAtom(e)) return true;
  double ev;
  return NumericValue(e, ev) && KnownNonNegative(a) && KnownNonNegative(b);
}

}  // namespace zv
