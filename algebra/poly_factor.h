// Factoring a polynomial in the main variable: square-free splitting by a gcd with the
// derivative, the quadratic, cubic and quartic formulas, the trial factors x ± 1 and x ± 2, real
// quadratics with rational coefficients made from pairs of numeric roots, and numeric roots
// recognised as exact numbers where they can be.
#pragma once

#include <cstdint>

#include "algebra/factor_list.h"
#include "core/objects.h"

namespace zv {

// Consumes the polynomial s and returns the leading coefficient times the factors, each
// repeated factor raised to its multiplicity. The main variable must be set.
ObjHandle FactorPolynomial(ObjHandle s);

// Steps on the factor list, shared by the formulas.
// Returns the multiplicity of entry i and makes its polynomial the constant 1.
int32_t TakeFactorMultiplicity(FactorList& list, int i);
// Appends x - root (root consumed) with multiplicity m and divides it out of the other entries;
// ignored when the list is nearly full.
void AddLinearFactor(FactorList& list, ObjHandle root, int32_t m);
// The roots of entry i by formula, appended as linear factors; false (the entry kept) when the
// formula gives roots that do not make the polynomial vanish.
bool QuadraticFactors(FactorList& list, int i);
bool CubicFactors(FactorList& list, int i);
bool QuarticFactors(FactorList& list, int i);
// Entry i split into real quadratics x^2 - s·x + p from pairs of its numeric roots, where s and
// p are exact fractions and the quadratic divides the polynomial exactly
// (x^4 - 5x^2 + 6 into x^2 - 2 and x^2 - 3, x^4 + x^2 + 1 into x^2 - x + 1 and x^2 + x + 1);
// what no pair divides stays one entry. False (the entry kept) when no pair divides it.
bool ExactQuadraticFactors(FactorList& list, int i);
// The roots of entry i found numerically; false (the entry kept) when some root did not polish
// or a coefficient has no value.
bool NumericFactorRoots(FactorList& list, int i);

}  // namespace zv
