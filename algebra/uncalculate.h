// Exact forms of computed numbers: a double recognised as an integer, a fraction, a multiple of
// pi or e, or a square root, through one continued-fraction expansion with fixed limits.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// The integer p when q is 1, else the quotient p/q.
ObjHandle NewRationalNumber(int32_t p, int32_t q);
// sqrt(e), or e's radicand to the 1/4 when e is already a square root.
ObjHandle SqrtOfExpr(ObjHandle e);
// x as a fraction with numerator and denominator of at most 65,535, or null.
ObjHandle ContinuedFractionForm(double x);
// The basic forms: 0, a fraction, c*pi, c*e, a square root; null when none fits. The extended
// forms (pi squared, e^c, cube roots) are the UnCalculate command's.
ObjHandle UnCalcNumber(double x, bool extended);
// re + im*i with both parts recognised; a negligible part is dropped; null when a part has no form.
ObjHandle UnCalcComplex(double re, double im);

}  // namespace zv
