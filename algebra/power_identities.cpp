#include "algebra/power_identities.h"

#include <cmath>

#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/recursion_guard.h"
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
      return IsType(e, 'v') && FactsOfName(e).nonNegative;
    default: return false;
  }
}

bool PowerOfPowerHolds(ObjHandle a, ObjHandle k, ObjHandle e) {
  if (IsSignedIntAtom(e)) return true;
  double kv;
  if (!NumericValue(k, kv)) return false;
  if (KnownNonNegative(a)) return true;
  // A negative number to a fractional power has its real root where there is one (as Calc
  // takes it), not the principal value the identity rests on.
  if (IsFreeOf(a, kNoObj)) {
    Complex value{};
    if (!TryCalcComplex(a, value) || (value.im == 0 && value.re < 0)) return false;
  }
  return kv > 0 && kv <= 1;
}

bool ProductOfPowersHolds(ObjHandle a, ObjHandle b, ObjHandle e) {
  if (IsSignedIntAtom(e)) return true;
  double ev;
  return NumericValue(e, ev) && KnownNonNegative(a) && KnownNonNegative(b);
}

}  // namespace zv
