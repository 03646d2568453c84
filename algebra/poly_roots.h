// Numeric roots of a polynomial with complex coefficients: Laguerre's method on a deflated copy
// finds one root at a time, then each root is polished against the original coefficients.
#pragma once

#include "numeric/complex.h"

namespace zv {

constexpr double kRootTolerance = 1e-13;

// Improves x toward a root of a[0] + a[1] x + ... + a[m] x^m; true when it converged. Without
// polish it also stops once the step is small relative to |x|.
bool LaguerreRoot(const Complex* a, int m, Complex& x, double eps, bool polish);
// Fills roots[0 .. m-1]; true when every root polished. A root that failed to polish is NaN in
// both parts.
bool PolyRootsWithDeflation(const Complex* a, int m, Complex* roots);

}  // namespace zv
