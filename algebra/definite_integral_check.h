// A definite integral whose limits are numbers is answered by its antiderivative at the limits
// only where that answer is the integral's numeric value.
#pragma once

#include "core/objects.h"

namespace zv {

// `integral` is a definite integral with limits free of every variable, `evaluated` its
// antiderivative at those limits. The answer (evaluated, simplified when Auto Simplify is on)
// stands when it has the integral's numeric value; with parameters (names without a value) when
// it has the numeric value at sample values of them; when the integral's own value cannot be
// calculated, unless the antiderivative jumps between the limits. An antiderivative that
// jumps inside the interval (the tan(x/2) forms of rational trigonometric integrands) gives a
// number the integral does not have: with the steps back at its jumps added the answer stands when
// it then has the numeric value. Otherwise the integral is kept, and so is a divergent integral,
// which has no number at all. Consumes both and returns what stands.
ObjHandle CheckedDefiniteIntegral(ObjHandle integral, ObjHandle evaluated);

// The definite integral that Evaluate At `at` between two limits free of every variable stands
// for when its body is an indefinite integral in the variable of the limits, as a new record:
// the antiderivative's difference at the limits is that integral only where the antiderivative
// does not jump between them. Null for every other Evaluate At. `at` is not consumed.
ObjHandle DefiniteIntegralOfEvaluateAt(ObjHandle at);

}  // namespace zv
