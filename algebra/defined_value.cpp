#include "algebra/defined_value.h"

#include <cmath>

#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/work_budget.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

// Whether a constant expression has the value 0 exactly.
bool EvaluatesToZero(ObjHandle e) {
  if (!IsFreeOf(e, kNoObj)) return false;
  Complex value{};
  return TryCalcComplex(e, value) && value.re == 0 && value.im == 0;
}

// Whether the undefined value stands somewhere in e.
bool HoldsUndefined(ObjHandle e) {
  if (!e) return false;
  if (IsQuestion(e)) return true;
  if (IsLeaf(e)) return false;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (HoldsUndefined(ChildAt(e, i))) return true;
  return false;
}

// 1 when a condition holds, 0 when it fails (as a condition on the undefined value always
// does), -1 when it cannot be decided.
int Decide(ObjHandle condition) {
  if (HoldsUndefined(condition)) return 0;
  if (!condition || !IsFreeOf(condition, kNoObj)) return -1;
  Complex value{};
  if (!TryCalcComplex(condition, value) || std::isnan(value.re)) return -1;
  return value.re != 0 ? 1 : 0;
}

// Whether e is 0 whatever its names stand for: a constant that is 0, a product with such a
// factor, or such a value negated or raised to a positive constant power.
bool IsZeroWhatever(ObjHandle e) {
  if (EvaluatesToZero(e)) return true;
  if (IsType(e, '*')) {
    for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
      if (IsZeroWhatever(ChildAt(e, i))) return true;
    return false;
  }
  if (IsType(e, '-') && ChildCount(e) == 1) return IsZeroWhatever(ChildAt(e, 0));
  if (IsType(e, '^')) {
    Complex exponent{};
    return IsFreeOf(ChildAt(e, 1), kNoObj) && TryCalcComplex(ChildAt(e, 1), exponent) &&
           exponent.re > 0 && exponent.im == 0 && IsZeroWhatever(ChildAt(e, 0));
  }
  return false;
}

// Whether e has no value: it holds the undefined value or infinity, divides by something that
// is 0 where its value is taken, or holds a conditional none of whose conditions can hold. In a
// conditional only the rows that can be chosen count (those up to the first whose condition
// holds, past those whose condition fails).
bool LacksValue(ObjHandle e) {
  if (!e) return false;
  if (IsQuestion(e) || IsInfinityName(e)) return true;
  if (IsLeaf(e)) return false;
  if (IsType(e, '/') && IsZeroWhatever(ChildAt(e, 1))) return true;
  if (IsType(e, '^') && IsType(ChildAt(e, 1), '-') && IsZeroWhatever(ChildAt(e, 0))) return true;
  if (IsType(e, '{') && IsType(ChildAt(e, 0), 'm')) {
    int rows = 0, columns = 0;
    GetDimensions(ChildAt(e, 0), rows, columns);
    if (columns == 2) {
      ObjHandle m = ChildAt(e, 0);
      for (int r = 0; r < rows; ++r) {
        int holds = Decide(ChildAt(m, 2 * r + 1));
        if (holds == 0) continue;
        if (LacksValue(ChildAt(m, 2 * r))) return true;
        if (holds == 1) return false;
      }
      // No row whose condition can hold: the conditional has no value.
      for (int r = 0; r < rows; ++r)
        if (Decide(ChildAt(m, 2 * r + 1)) != 0) return false;
      return true;
    }
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (LacksValue(ChildAt(e, i))) return true;
  return false;
}

}  // namespace

bool HasDefinedValue(ObjHandle result) {
  if (LacksValue(result)) return false;
  ObjHandle simplified = kNoObj;
  int failure = RunGuarded([&] { simplified = SimpOne(QuietCopy(result)); });
  if (EndsComputation(failure)) Fail(failure);
  if (failure != 0) {
    ClearFailing();
    return false;
  }
  // Simplifying may bring out what the formula hid: an infinite term, or the undefined value
  // where terms with no value met.
  bool lacks = LacksValue(simplified);
  DisposeObj(simplified);
  return !lacks;
}

}  // namespace zv
