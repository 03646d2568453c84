#include "numeric/central_difference.h"

#include <charconv>
#include <cmath>
#include <limits>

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

// The numeric derivatives being evaluated, each inside the one before. Only the outermost rounds
// its value to the digits it can vouch for; one inside another hands on its full value, whose
// error changes smoothly with the variable and so largely cancels in the outer difference.
struct CentralDifferenceState {
  int nesting = 0;
};
CentralDifferenceState gDifferences;

class DifferenceNesting {
 public:
  DifferenceNesting() { ++gDifferences.nesting; }
  ~DifferenceNesting() { --gDifferences.nesting; }
  DifferenceNesting(const DifferenceNesting&) = delete;
  DifferenceNesting& operator=(const DifferenceNesting&) = delete;
  bool outermost() const { return gDifferences.nesting == 1; }
};

// The value of the factors after the operator with x bound to at, as a real (undefined for a
// complex value or a matrix).
double RealValueAt(ObjHandle product, int index, ObjHandle x, double at,
                   FactorsEvaluation calcFactorsFrom) {
  SetNameReal(x, at);
  calcFactorsFrom(product, index + 1);
  return PopReal();
}

}  // namespace

double RoundToReliableDigits(double value, double error) {
  if (!std::isfinite(value) || value == 0 || !(error > 0) || !std::isfinite(error)) return value;
  // The last digit kept is the one at the error's decade, and at least the leading one.
  const int errorDecade = static_cast<int>(std::ceil(std::log10(error)));
  const int leadingDecade = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const int kept = leadingDecade - std::min(errorDecade, leadingDecade) + 1;
  if (kept >= std::numeric_limits<double>::max_digits10) return value;
  // Decimal rounding of the digits themselves, then the double nearest to the rounded decimal.
  char digits[40];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, kept - 1);
  double rounded = value;
  std::from_chars(digits, written.ptr, rounded);
  return rounded;
}

void CalcCentralDifference(ObjHandle product, int index, ObjHandle op,
                           FactorsEvaluation calcFactorsFrom) {
  ObjHandle x = ChildAt(op, 0);
  // The variable of a fraction d/dx is typed into brackets.
  while (TypeOf(x) == '(' && ChildCount(x) == 1) x = ChildAt(x, 0);
  if (!IsVariable(x) || DeclaredClass(x) != kClassScalar) FailWithObj(kErrBadPartialDerivative, x);
  double v = CalcRealWithin(x);
  double h;
  {
    DefaultStepScope defaultStep;
    PushDifferentialStep(x);
    h = PopReal();
  }
  VariableRestore restore(x, v);
  DifferenceNesting nesting;
  SetNameReal(x, v + h / 2);
  calcFactorsFrom(product, index + 1);
  SetNameReal(x, v - h / 2);
  calcFactorsFrom(product, index + 1);
  NegateValue();
  AddValues();
  PushReal(h);
  DivValues();
  if (!nesting.outermost() || StackTopType() != kRealElement || !IsStackTopScalar()) return;
  // The difference over half the step tells how far this one is from the derivative: its error
  // shrinks with the square of the step, so it is 4/3 of the gap between the two. Rounding in
  // the function's values, magnified by dividing by the step, is added.
  const double quotient = PopReal();
  const double above = RealValueAt(product, index, x, v + h / 4, calcFactorsFrom);
  const double below = RealValueAt(product, index, x, v - h / 4, calcFactorsFrom);
  const double halfStepQuotient = (above - below) / (h / 2);
  const double rounding =
      4 * std::numeric_limits<double>::epsilon() * (std::fabs(above) + std::fabs(below)) / h;
  const double error = 4.0 / 3.0 * std::fabs(quotient - halfStepQuotient) + rounding;
  // A safety margin of 2 on the estimate: the digits shown are the derivative's own.
  PushReal(RoundToReliableDigits(quotient, 2 * error));
}

}  // namespace zv
