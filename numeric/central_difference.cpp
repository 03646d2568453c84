#include "numeric/central_difference.h"

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/commute_classes.h"
#include "numeric/calc.h"
#include "numeric/differential_step.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// Gives the variable back the state it had when the scope ends: its value v when it was bound to
// one, else no binding (its definitions apply again). Never raises.
class VariableRestore {
 public:
  VariableRestore(ObjHandle x, double v) : x_(x), v_(v), wasBound_(GetNameValue(x).bindType != 0) {}
  ~VariableRestore() {
    ClearNameValue(x_);
    if (wasBound_) SetNameReal(x_, v_);
  }
  VariableRestore(const VariableRestore&) = delete;
  VariableRestore& operator=(const VariableRestore&) = delete;

 private:
  ObjHandle x_;
  double v_;
  bool wasBound_;
};

}  // namespace

void CalcCentralDifference(ObjHandle product, int index, ObjHandle op,
                           FactorsEvaluation calcFactorsFrom) {
  ObjHandle x = ChildAt(op, 0);
  if (!IsVariable(x) || DeclaredClass(x) != kClassScalar) FailWithObj(kErrBadPartialDerivative, x);
  double v = CalcRealWithin(x);
  double h;
  {
    DefaultStepScope defaultStep;
    PushDifferentialStep(x);
    h = PopReal();
  }
  VariableRestore restore(x, v);
  SetNameReal(x, v + h / 2);
  calcFactorsFrom(product, index + 1);
  SetNameReal(x, v - h / 2);
  calcFactorsFrom(product, index + 1);
  NegateValue();
  AddValues();
  PushReal(h);
  DivValues();
}

}  // namespace zv
