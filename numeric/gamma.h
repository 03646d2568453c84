// Factorial and the gamma function.
#pragma once

#include "numeric/complex.h"

namespace zv {

// Pops an integer n (rounded; 726 out of range) and pushes n!: exact integers up to 12!, reals
// up to 170!, the undefined value above (the factorial overflows the reals: it is finite, not
// infinite), +infinity for odd negative n and -infinity for even ones.
void FactorialInt();
// Γ(x) from the C library; at the non-positive integers the reflection's large finite value;
// the undefined value for an undefined argument.
double GammaReal(double x);
// GammaReal(x), with a value that overflows the reals (x above about 171) undefined.
double FiniteGamma(double x);
// Γ(z) by Stirling's series in extended precision, the argument moved up by the recurrence or,
// far left, reflected; undefined at the poles and where the value is beyond the reals.
Complex GammaComplex(Complex z);
// B(a, b) = Γ(a) Γ(b) / Γ(a + b) for complex arguments, rounded once.
Complex BetaComplex(Complex a, Complex b);
// B(a, b) = Γ(a) Γ(b) / Γ(a + b) for positive a and b, without forming the gammas (which
// overflow when a + b is large) or their logarithms (which cancel): Stirling's series for
// ln B in extended precision.
double BetaOfPositives(double a, double b);
// Replaces the top value by its factorial: integers exactly, reals and complex numbers as
// Γ(x + 1).
void FactorialValue();

}  // namespace zv
