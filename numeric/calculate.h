// Calculate: replacing an expression by its numeric value, or, where part of it cannot be
// evaluated, by itself with the parts that can be evaluated calculated.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationCalculate = 4;

// The value of expr as a new expression (expr is freed when it has no parent), or expr itself
// partly calculated. Errors other than the evaluation errors that make it recurse are raised
// again.
ObjHandle CalculateObj(ObjHandle expr);
// The step of the Calculate computation: CalculateObj, then the notebook's automatic
// simplification.
ObjHandle CalculateStep(ObjHandle expr);

// The simplifier CalculateStep runs on its result; the algebra engine installs it. Until then a
// result is taken as it is. Returns the one it replaces.
using ResultSimplifier = ObjHandle (*)(ObjHandle);
ResultSimplifier InstallCalculateSimplifier(ResultSimplifier simplifier);

}  // namespace zv
