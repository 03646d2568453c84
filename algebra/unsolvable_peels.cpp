#include "algebra/unsolvable_peels.h"

#include <cmath>

#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/sign_possibilities.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/name_text.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// The real value of a constant e; false when e is not a real constant.
bool RealConstant(ObjHandle e, double& value) {
  if (!IsFreeOf(e, kNoObj)) return false;
  Complex z{};
  if (!TryCalcComplex(e, z) || z.im != 0 || !std::isfinite(z.re)) return false;
  value = z.re;
  return true;
}

// Whether u^a = y, with a a real number below 1 in size that is not an integer and y a negative
// number, has no solution: a principal power below 1 in size has an argument below pi in size,
// so only a real root of an odd order (x^(1/3) = -2) gives a negative value, and then y^(1/a)
// raised to a gives y back.
bool PowerNeverReaches(ObjHandle exponent, ObjHandle y) {
  double a = 0, value = 0;
  if (IsSignedInt(exponent) || !RealConstant(exponent, a) || std::fabs(a) >= 1 ||
      !RealConstant(y, value) || value >= 0)
    return false;
  OwnedObj base(DupObj(y));
  OwnedObj reciprocal(NewReciprocal(DupObj(exponent)));
  OwnedObj root(NewPower(base.release(), reciprocal.release()));
  OwnedObj power(DupObj(exponent));
  OwnedObj back(NewPower(root.release(), power.release()));
  Complex z{};
  return TryCalcComplex(back.get(), z) && std::hypot(z.re - value, z.im) > 1e-9 * -value;
}

bool EvenRootIndex(ObjHandle index) { return IsSignedInt(index) && GetIntValue(index) % 2 == 0; }

// Whether the real number y lies outside the values of the principal inverse function `id`;
// false for the functions not checked.
bool OutsidePrincipalRange(int id, double y) {
  // A side at an end of the range, calculated, may differ from it by rounding.
  constexpr double kSlack = 1e-12;
  const double half = M_PI / 2 * (1 + kSlack);
  switch (id) {
    case kBuiltinArcSin:
      return std::fabs(y) > half;
    case kBuiltinArcTan:
      return std::fabs(y) >= M_PI / 2;
    case kBuiltinArcCos:
      return y < -kSlack || y > M_PI * (1 + kSlack);
    case kBuiltinArcCosh:
      return y < -kSlack;
    default:
      return false;
  }
}

// Whether some name of `within` other than a built-in's also occurs in `numerator` and in
// `other`.
bool SharesVariable(ObjHandle within, ObjHandle numerator, ObjHandle other) {
  if (IsLeaf(within))
    return NameText(within) != nullptr && GetBuiltinId(within) == 0 &&
           !IsFreeOf(numerator, within) && !IsFreeOf(other, within);
  for (int i = 0; i < ChildCount(within); ++i)
    if (SharesVariable(ChildAt(within, i), numerator, other)) return true;
  return false;
}

}  // namespace

bool OnlyNegative(ObjHandle e) { return SignPossibilities(e) == kSignNegative; }

bool UnsoundPeel(ObjHandle node, ObjHandle other, int index) {
  switch (TypeOf(node)) {
    // n/d = y towards n gives n = y*d, and when y holds a variable of d and n (x/(x-1) =
    // 1/(x-1)) the product cancels a factor that vanishes where the equation is undefined,
    // stating x = 1 there.
    case '/':
      return index == 0 && SharesVariable(ChildAt(node, 1), ChildAt(node, 0), other);
    case '%':
      return OnlyNegative(other);
    case '$':
      return index == 0 && EvenRootIndex(ChildAt(node, 1)) && OnlyNegative(other);
    case '^':
      return index == 0 && PowerNeverReaches(ChildAt(node, 1), other);
    case ';': {
      double y = 0;
      return index == 1 && RealConstant(other, y) &&
             OutsidePrincipalRange(GetBuiltinId(ChildAt(node, 0)), y);
    }
    default:
      return false;
  }
}

}  // namespace zv
