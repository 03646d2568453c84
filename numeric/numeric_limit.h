// Numeric limits: the body of a limit 'l' is evaluated at points approaching the limit point
// (halving the distance to a finite point, multiplying by 100 towards an infinite one), and the
// values are watched for convergence to a short number, for repeated values, for decay to zero
// and for growth to plus or minus infinity. Non-convergence is no error: it gives the value at
// the point, an infinity or the undefined value.
#pragma once

#include "core/objects.h"

namespace zv {

// The distance from a finite point at which the approach starts.
constexpr double kLimitStartOffset = 0.1340291204;
// At most this many approach steps, each one evaluation of the body.
constexpr int kMaxLimitSteps = 10000;

// Pushes the limit (child 0 the variable, 1 the point, 2 the body; the side word 0 or ' ' for
// both sides, '+' from above, '-' from below) as a real.
void CalcLimit(ObjHandle limit);
// The limit of body as variable approaches a from `side` ('+' from above, '-' from below),
// starting at a ± h (h is ignored for an infinite a).
double OneSidedLimit(ObjHandle variable, double a, double h, ObjHandle body, char side);
// The body's real value with variable bound to t; the binding is removed afterwards, also when
// the evaluation fails.
double EvalAtPoint(ObjHandle variable, ObjHandle body, double t);
// The two-sided limit from the limits below and above a.
double CombineSidedLimits(ObjHandle variable, ObjHandle body, double a, double below,
                          double above);

}  // namespace zv
