// Integrands that are rational functions, or that a substitution makes rational, integrated by
// the rational integration (polynomial division, then partial fractions): a rational function
// written with nested sums, quotients and whole powers is brought over one denominator first;
// roots of one linear a·x + b become powers of t = (a·x + b)^(1/n), n the least common multiple
// of the root indices (x = (t^n - b)/a); and a rational function of the trigonometric functions
// of x becomes rational in t = tan(x/2). Each answers only when no integral is left; otherwise
// null. The integrand is borrowed.
#pragma once

#include "core/objects.h"

namespace zv {

ObjHandle IntegrateAsRational(ObjHandle x, ObjHandle f);
ObjHandle IntegrateByRootSubstitution(ObjHandle x, ObjHandle f);
ObjHandle IntegrateByHalfAngle(ObjHandle x, ObjHandle f);

}  // namespace zv
