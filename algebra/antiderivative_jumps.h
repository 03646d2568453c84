// Antiderivatives built on the tangent (the tan(x/2) and arctan(k·tan(x)) forms of rational
// trigonometric integrands) jump where the tangent or cotangent has a pole. Between limits on both
// sides of such poles the integral is the antiderivative's difference at the limits plus, at
// every pole p, the step F(p−) − F(p+) that the antiderivative takes back there.
#pragma once

#include "core/objects.h"

namespace zv {

// The sum of the steps back of antiderivative (in the variable x) at the poles of its tangents and
// cotangents of linear arguments strictly between the finite a < b, as an exact number; null
// when there is no such pole, an argument is not linear in x, or the sum has no exact form. Poles
// at a or b are not inside (see ValueFromInside).
ObjHandle StepsBackInside(ObjHandle antiderivative, ObjHandle x, double a, double b);

// The value at the limit t (the number of the expression `limit`) of antiderivative, approached
// from the side `side` (+1 from above, -1 from below), as a new expression: where a tangent of it
// has a pole at t, each arctangent whose argument runs off to infinity there is its limit ±π/2.
// Null when a pole at t stays in some other form.
ObjHandle ValueFromInside(ObjHandle antiderivative, ObjHandle x, ObjHandle limit, double t,
                          double side);

}  // namespace zv
