// Integrands of the table's families written in another algebraic form than its rules, brought
// to the rules' forms: a quadratic under a root or a power with its square completed (a shift of
// x that removes the linear term), the leading coefficient of such a quadratic moved out of the
// power, b + c·cos(x)^2 written b·sin(x)^2 + (b + c)·cos(x)^2 (likewise with sin(x)^2), and
// k·g/(b + g) divided out as k - k·b/(b + g), and an integrand whose negated term an odd function
// makes positive at -x integrated there (∫ f(x) d x = -G(-x), G = ∫ f(-t) d t).
// IntegrateInTableForm tries them in that order and answers only when no integral is left;
// otherwise null. The integrand is borrowed; the integrals the forms make are handed to
// integrate.
#pragma once

#include "algebra/integrand_results.h"
#include "core/objects.h"

namespace zv {

ObjHandle IntegrateInTableForm(ObjHandle x, ObjHandle f, Integrator integrate);

// ∫ f d x (f borrowed) for an integrand odd in the square root of a perfect square
// a·(x - r)^2, which is sqrt(a)·|x - r|: the root is sqrt(a)·(x - r) times the sign of x - r,
// which multiplies the integral (ln|x - r| for 1/sqrt(x^2 - 4x + 4) where the general forms
// meet a zero discriminant). Null when f has no such root or the integral is not finished.
ObjHandle IntegrateOverRootOfSquare(ObjHandle x, ObjHandle f, Integrator integrate);

// e (borrowed), a product of powers of the trigonometric functions of u's argument, written in t
// standing for u = sin(g), cos(g), tan(g) or sec(g) where the Pythagorean identities allow:
// sin(g)^3·cos(g)^2 for u = sin(g) is t^3·(1 - t^2). Null when e is no such product or its
// exponents leave g in it.
ObjHandle TrigMonomialInTermsOf(ObjHandle e, ObjHandle u, ObjHandle x, ObjHandle t);

}  // namespace zv
