// Double-exponential quadrature: tanh-sinh over a finite interval, exp-sinh over a half-line and
// sinh-sinh over the whole line. The substitutions make the integrand decay double
// exponentially at the ends, so integrable singularities at the end points and slowly decaying
// tails are handled where adaptive panels fail. The step is halved level by level (each level
// reuses the nodes before it) until two levels agree.
#pragma once

#include <cstdint>

#include "numeric/complex.h"
#include "numeric/gauss_panels.h"

namespace zv {

struct DoubleExponentialResult {
  Complex value;    // undefined (NaN) when the levels did not agree
  double error;     // the difference of the last two levels
  uint32_t evaluations;
};

// The integral of f over [a, b], a < b, either end possibly infinite; `tolerance` is relative to
// the value.
DoubleExponentialResult IntegrateDoubleExponential(Integrand& f, double a, double b,
                                                   double tolerance, uint32_t maxEvaluations);

}  // namespace zv
