// Numeric evaluation of expressions: the entry points through which the rest of the system turns
// an expression into a number. Errors raise string ids to the caller's error frame.
//
// This evaluator covers constant expressions: numbers, the built-in constants pi, e, i and
// infinity, sums, products, quotients, powers, roots, absolute values, factorials and relations.
// Names with values, functions, matrices and the value stack come with the full evaluator.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kErrIntOutOfRange = 726;

void CalcComplex(ObjHandle expr, double& re, double& im);
// The real value; NaN for a value with an imaginary part.
double CalcReal(ObjHandle expr);
// Rounded to the nearest integer; 726 when it does not fit 32 bits.
int32_t CalcInt(ObjHandle expr);

}  // namespace zv
