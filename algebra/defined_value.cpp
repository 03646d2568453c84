#include "algebra/defined_value.h"

#include <cmath>

#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "base/errors.h"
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

// 1 when a condition holds, 0 when it fails, -1 when it cannot be decided.
int Decide(ObjHandle condition) {
  if (!condition || !IsFreeOf(condition, kNoObj)) return -1;
  Complex value{};
  if (!TryCalcComplex(condition, value) || std::isnan(value.re)) return -1;
  return value.re != 0 ? 1 : 0;
}

// Whether e divides by a constant that is 0 where its value is taken, or holds a conditional
// none of whose conditions can hold. In a conditional only the rows that can be chosen count
// (those up to the first whose condition holds, past those whose condition fails).
bool DividesByZero(ObjHandle e) {
  if (!e || IsLeaf(e)) return false;
  if (IsType(e, '/') && EvaluatesToZero(ChildAt(e, 1))) return true;
  if (IsType(e, '^') && IsType(ChildAt(e, 1), '-') && EvaluatesToZero(ChildAt(e, 0))) return true;
  if (IsType(e, '{') && IsType(ChildAt(e, 0), 'm')) {
    int rows = 0, columns = 0;
    GetDimensions(ChildAt(e, 0), rows, columns);
    if (columns == 2) {
      ObjHandle m = ChildAt(e, 0);
      for (int r = 0; r < rows; ++r) {
        int holds = Decide(ChildAt(m, 2 * r + 1));
        if (holds == 0) continue;
        if (DividesByZero(ChildAt(m, 2 * r))) return true;
        if (holds == 1) return false;
      }
      // No row whose condition can hold: the conditional has no value.
      for (int r = 0; r < rows; ++r)
        if (Decide(ChildAt(m, 2 * r + 1)) != 0) return false;
      return true;
    }
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (DividesByZero(ChildAt(e, i))) return true;
  return false;
}

}  // namespace

bool HasDefinedValue(ObjHandle result) {
  if (DividesByZero(result)) return false;
  ObjHandle simplified = kNoObj;
  int failure = RunGuarded([&] { simplified = SimpOne(QuietCopy(result)); });
  if (failure == kErrUserInterrupt) Fail(failure);
  if (failure != 0) {
    ClearFailing();
    return false;
  }
  // A value that is the empty slot alone is none.
  bool empty = IsQuestion(simplified);
  DisposeObj(simplified);
  return !empty;
}

}  // namespace zv
