// Calculate: replacing an expression by its numeric value, or, where part of it cannot be
// evaluated, by itself with the parts that can be evaluated calculated.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationCalculate = 4;

// The value of expr as a new expression (expr is freed when it has no parent), or expr itself
// partly calculated; a limit that cannot be evaluated is kept whole, since its parts mean
// nothing apart from the variable it binds. Errors other than the evaluation errors that make it
// recurse are raised again.
ObjHandle CalculateObj(ObjHandle expr);
// The step of the Calculate computation: CalculateObj, then the notebook's automatic
// simplification. When it kept a limit whole and no other part got a value, it raises the
// limit's evaluation error instead (expr is then still the caller's); when other parts got
// values, the status line says why the limit stays.
ObjHandle CalculateStep(ObjHandle expr);

// The simplifier CalculateStep runs on its result; the algebra engine installs it. Until then a
// result is taken as it is. Returns the one it replaces.
using ResultSimplifier = ObjHandle (*)(ObjHandle);
ResultSimplifier InstallCalculateSimplifier(ResultSimplifier simplifier);

}  // namespace zv
