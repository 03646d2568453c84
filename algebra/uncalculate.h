// Exact forms of computed numbers: a double recognised as an integer, a fraction, a quadratic
// surd, a multiple of pi or e, or a square root, through one continued-fraction expansion with
// fixed limits. A recognised form agrees with the number to 1e-12 relative, or is not given.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kComputationUnCalculate = 14;
constexpr double kUnCalcSmallNumber = 1e-13;

// sqrt(e), or e's radicand to the 1/4 when e is already a square root.
ObjHandle SqrtOfExpr(ObjHandle e);
// x as a fraction with numerator and denominator of at most 65,535, or as a quadratic surd when
// its expansion repeats; null when neither fits.
ObjHandle ContinuedFractionForm(double x);
// The basic forms: 0, a fraction or surd, c*pi, c*e, a square root; with `extended` also
// c*pi^2, e^c and cube roots. Null when none fits.
ObjHandle UnCalcNumber(double x, bool extended);
// re + im*i with both parts recognised (basic forms); a negligible part is dropped; null when a
// part has no form.
ObjHandle UnCalcComplex(double re, double im);

// The UnCalculate computation on one expression (consumed): every real and number text in it
// replaced by its extended exact form where there is one; magnitudes below 1e-13 become 0.
ObjHandle UnCalculateStep(ObjHandle e);
// The same with a given small-number threshold.
ObjHandle UnCalcTree(ObjHandle e, double smallNumber);

}  // namespace zv
