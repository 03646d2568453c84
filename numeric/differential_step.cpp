/*
 * Picks the step in order of preference: the variable's own increment, then a fraction of its
 * range, then that bare fraction.
 */
#include "numeric/differential_step.h"

#include "core/alert_obj.h"
#include "numeric/calc.h"
#include "numeric/contingencies.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"

namespace zv {

void PushDifferentialStep(ObjHandle name) {
  KnowledgeEntry* entry = GVK(name);
  if (ObjHandle increment = entry->increment) {
    AddContingency(increment);
    return Calc(ChildAt(increment, 1));
  }
  if (!DefaultStepAllowed()) FailWithObj(kErrNoValueForVariable, name);
  ObjHandle lower, upper;
  int inclusive;
  GetNameBounds(name, lower, upper, inclusive);
  if (!lower || !upper) return PushReal(kDefaultStepFraction);
  Calc(upper);
  double high = PopReal();
  Calc(lower);
  double low = PopReal();
  // Bounds 2 and 12 give 0.0001 × (12 − 2) = 0.001; both bounds were popped before this push.
  PushReal(kDefaultStepFraction * (high - low));
}

}  // namespace zv
