// arccsc, arcsec, arcsech, arccoth and arccot where taking 1/x first would lose digits: the
// inverse functions magnify the rounding of 1/x next to their branch points (±1, and ±i for
// arctan), where their derivatives grow without bound.
#pragma once

#include "numeric/complex.h"

namespace zv {

// The real value at a real x; undefined outside the real domain (|x| >= 1 for arccsc and arcsec,
// 0 < x <= 1 for arcsech, |x| > 1 for arccoth).
double RealInverseReciprocal(int id, double x);

// The complex value when it can be had without 1/z: at a real x != 0 outside the real domain
// (the limit from above of 1/x's cut, as for the complex argument x + 0i), and next to the branch
// point 1 of arcsec and arcsech, ±1 of arccoth and ±i of arccot. False elsewhere.
bool ComplexInverseReciprocal(int id, Complex z, Complex* value);

}  // namespace zv
