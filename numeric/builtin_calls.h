// Applications of built-in functions: one function of one argument with the complex retry, the
// logarithm to a base and the Bessel functions of an order written as subscripts, and the
// built-ins that evaluate their argument list themselves (coordinate conversions, matrix sizes,
// mod, min, max, Beta and Newton's method).
#pragma once

#include "core/objects.h"

namespace zv {

// Pushes built-in `id` applied to child 1 of `app`.
void CalcBuiltinCall(int id, ObjHandle app);
// Pushes log_b(x), ln_b(x) or J_ν(x) (and Y, I, K) for an application whose head is such an
// index; false, with nothing pushed, for any other head.
bool CalcSubscriptedBuiltin(ObjHandle head, ObjHandle app);
// Ids 128 to 191 applied to child 1 of `app` (661 for an id outside the groups).
void BuiltinGroupCall(ObjHandle app, int id);

// The rows and columns expr evaluates to, -1 each when unknown.
void ValueDimensions(ObjHandle expr, int& rows, int& cols);
// Set while ValueDimensions evaluates an expression on trial: a name without a value then
// evaluates to the undefined value instead of failing.
bool DimensionProbeActive();

// min (161) or max (162) of the arguments from `current` on: the elements of a matrix argument
// count one by one; undefined arguments are passed over.
double MinMaxOfArgs(ObjHandle list, int id, double current);

// SolveNewton(f, seed, count): `count` Newton steps for a root of f in its one unknown from the
// seed. 702 when f has no unknown; a nested call gives 1.
void SolveNewton(ObjHandle app);

}  // namespace zv
