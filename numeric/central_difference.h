// The numeric value of a partial derivative: the operator ∂/∂x standing as a factor of a product
// applied to the factors after it, by a central difference over x's step.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kErrBadPartialDerivative = 691;

// The evaluation of a product's factors from `first` on, which pushes their value.
using FactorsEvaluation = void (&)(ObjHandle product, int first);

// Pushes (f(v + h/2) - f(v - h/2)) / h, f the factors after position index (evaluated by
// calcFactorsFrom), v the value of the operator's variable and h its declared step (else the
// default step). 691 when the operator's variable is not a scalar variable. A real value of a
// derivative that is not inside another is rounded to the digits its error leaves exact, the error
// estimated from a second difference over half the step, so that no digit shown is made up.
void CalcCentralDifference(ObjHandle product, int index, ObjHandle op,
                           FactorsEvaluation calcFactorsFrom);

// value rounded to the decimal digit at the decade of error (at least its leading digit kept);
// value itself when error is no positive finite number or leaves every digit.
double RoundToReliableDigits(double value, double error);

}  // namespace zv
