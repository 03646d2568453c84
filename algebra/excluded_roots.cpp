/*
 * Tests a candidate root by putting it into a copy of each side of the equation and looking for a
 * value that is not finite or a divisor that vanishes. What cannot be calculated counts as unknown
 * and does not exclude the root by itself.
 */
#include "algebra/excluded_roots.h"

#include <cmath>

#include "algebra/equiv.h"
#include "algebra/numeric_guard.h"
#include "algebra/quiet_ops.h"
#include "algebra/sampled_zero.h"
#include "core/child_ops.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

enum class Finiteness { kFinite, kNone, kUnknown };

Finiteness FinitenessOf(ObjHandle e) {
  Complex z{};
  if (!TryCalcComplex(e, z)) return Finiteness::kUnknown;
  return std::isfinite(z.re) && std::isfinite(z.im) ? Finiteness::kFinite : Finiteness::kNone;
}

// Whether some divisor of e (a quotient's denominator, the base of a negative power) is zero,
// also where calculated it is only the rounding of its terms (1/(sqrt(2)^2 - 2)).
bool DividesByZero(ObjHandle e) {
  if (!e || IsLeaf(e)) return false;
  if (IsType(e, '/') && ChildCount(e) == 2 && VanishesAtSamplePoints(ChildAt(e, 1))) return true;
  if (IsType(e, '^') && ChildCount(e) == 2) {
    // The exponent is calculated rather than read from its sign, so x^(1 - 3) counts as a division
    // by x.
    Complex exponent{};
    if (TryCalcComplex(ChildAt(e, 1), exponent) && exponent.im == 0 && exponent.re < 0 &&
        VanishesAtSamplePoints(ChildAt(e, 0)))
      return true;
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (DividesByZero(ChildAt(e, i))) return true;
  return false;
}

}  // namespace

bool ExcludedRoot(ObjHandle equation, ObjHandle unknown, ObjHandle value) {
  if (!IsType(equation, '=') || ChildCount(equation) != 2) return false;
  Finiteness root = FinitenessOf(value);
  if (root != Finiteness::kFinite) return root == Finiteness::kNone;
  for (int side = 0; side < 2; ++side) {
    OwnedObj at(ReplaceAll(QuietCopy(ChildAt(equation, side)), unknown, value));
    // Both tests are needed: with no value for a, the side a/(x - 2) cannot be calculated at x =
    // 2, yet its divisor 2 - 2 is still found.
    if (FinitenessOf(at.get()) == Finiteness::kNone || DividesByZero(at.get())) return true;
  }
  return false;
}

}  // namespace zv
