// Factorial and the gamma function.
#pragma once

#include "numeric/complex.h"

namespace zv {

// Pops an integer n (rounded; 726 out of range) and pushes n!: exact integers up to 12!, reals
// above (+infinity from 171! on), +infinity for odd negative n and -infinity for even ones.
void FactorialInt();
// Γ(x) by the Lanczos approximation (γ = 5, six terms) for x >= 1 and reflection below; at the
// poles a large finite value; the undefined value for an undefined argument.
double GammaReal(double x);
Complex GammaComplex(Complex z);
// Replaces the top value by its factorial: integers exactly, reals and complex numbers as
// Γ(x + 1).
void FactorialValue();

}  // namespace zv
