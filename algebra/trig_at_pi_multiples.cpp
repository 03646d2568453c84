/*
 * Evaluates a one-argument builtin call numerically at its angle, then rebuilds that double as an
 * exact expression.
 */
#include "algebra/trig_at_pi_multiples.h"

#include <cmath>

#include "algebra/uncalculate.h"
#include "core/builtin_names.h"
#include "core/numbers.h"
#include "numeric/expr_checks.h"
#include "numeric/pi_multiple_angles.h"

namespace zv {

bool TrigAtPiMultiple(ObjHandle call, ObjHandle& value) {
  value = kNoObj;
  double v;
  if (!IsType(call, ';') || ChildCount(call) != 2 ||
      !TrigValueAtPiMultiple(GetBuiltinId(ChildAt(call, 0)), ChildAt(call, 1), v))
    return false;
  // A v of -0.0 also equals 0, so it too becomes the integer 0.
  if (!std::isnan(v)) value = v == 0 ? NewInt(0) : UnCalcNumber(v, false);
  return true;
}

}  // namespace zv
