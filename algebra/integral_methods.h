// The ways of integrating that the handlers and the rule table do not take themselves, tried on
// an integrand they leave: the substitution u = g(x) when the integrand is a function of g(x)
// times g'(x) (derivative-divides), integration by parts with the factor to differentiate chosen
// as a person would (a logarithm or an inverse function first, then a polynomial), and a
// rational function brought over one denominator for the rational integration. Each
// answers only when no integral is left; otherwise null. The integrand is borrowed; the integrals
// a way makes are handed to integrate.
#pragma once

#include "algebra/integrand_results.h"
#include "core/objects.h"

namespace zv {

ObjHandle IntegrateBySubstitution(ObjHandle x, ObjHandle f, Integrator integrate);
ObjHandle IntegrateByPartsChosen(ObjHandle x, ObjHandle f, Integrator integrate);
// A rational function written with nested sums, quotients and powers, over one denominator and
// by the rational integration, the way integral_rational_forms.h does it.
ObjHandle IntegrateOverOneDenominator(ObjHandle x, ObjHandle f);

}  // namespace zv
