// Integrals of rational functions: the polynomial part by division, then a linear denominator
// through Integral, a quadratic one by its closed form, and higher degrees by partial fractions.
#pragma once

#include "core/objects.h"

namespace zv {

// Multiplies out a product (consumed): the Expand step, which the caller passes down for
// multiplying conjugate factors into real quadratics.
using ProductExpander = ObjHandle (*)(ObjHandle product);

// Whether the polynomial e (borrowed) in the main variable has rational coefficients only.
bool HasRationalCoefficients(ObjHandle e);

// ∫ num/den d x (nothing consumed), or null when den is not a polynomial in x or num is neither
// a polynomial in x nor free of it. The main polynomial variable is restored on every way out.
ObjHandle IntegrateRational(ObjHandle x, ObjHandle num, ObjHandle den, ProductExpander expand);
// Expand of an integral of one quotient N/D times d and x: its rational integral (with a fresh
// constant under Auto Casing); an integral it leaves, or any other, with its parts expanded by
// expandParts when one is given. All of it runs under the integral's work budget, and the
// integral comes back unchanged when the budget runs out. Consumes integral; 711 for a constant
// differential variable.
ObjHandle ExpandRationalIntegral(ObjHandle integral, ProductExpander expand,
                                 ProductExpander expandParts = nullptr);

}  // namespace zv
