// Antiderivatives built on the tangent (the tan(x/2) and arctan(k·tan(x)) forms of rational
// trigonometric integrands) jump where the tangent or cotangent has a pole. Between limits on both
// sides of such poles the integral is the antiderivative's difference at the limits plus, at
// every pole p, the step F(p−) − F(p+) that the antiderivative takes back there.
#pragma once

#include "core/objects.h"

namespace zv {

// The sum of the steps back of antiderivative (in the variable x) at the poles of its tangents and
// cotangents of linear arguments strictly between the finite a < b, as an exact number; null
// when there is no such pole, a pole lies at a limit, an argument is not linear in x, or the sum
// has no exact form.
ObjHandle StepsBackInside(ObjHandle antiderivative, ObjHandle x, double a, double b);

}  // namespace zv
