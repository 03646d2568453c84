// Integrals over a half-line whose integrand oscillates (sin(x)/x, sin(x^2), cos(x)/(1+x^2)):
// neither panels in 1/x nor the double-exponential rule resolve infinitely many waves. The tail
// is cut at the integrand's zeros (where it changes sign, or dips to zero without changing
// sign), each part integrated by adaptive panels, and the partial sums extrapolated by Levin's
// u-transform. A value is accepted only when the last extrapolations agree to the tolerance and
// the parts decay fast enough for their sum to converge: the transform also gives a value to a
// divergent series such as the halves of sin(x), which must stay undefined.
#pragma once

#include <cstdint>
#include <span>

#include "numeric/complex.h"
#include "numeric/gauss_panels.h"

namespace zv {

struct OscillatingTailResult {
  Complex value;    // undefined (NaN) unless the sums converged
  bool oscillates;  // false where no zeros were found: the integrand is no wave here
  uint32_t evaluations;
};

// The integral of the real integrand f from `start` to +infinity (direction 1) or from -infinity
// to `start` (direction -1).
OscillatingTailResult IntegrateOscillatingTail(Integrand& f, double start, int direction,
                                               const AdaptiveLimits& limits);

// Levin's u-transform of the partial sums `sums` whose last terms are `terms` (sums[j] includes
// terms[j]); `firstIndex` is the position of the first of them in the whole series, counted
// from 1. The undefined value where a term is 0. Late windows of a slowly converging series lose
// digits to cancellation; the caller accepts only transforms that agree.
double LevinU(std::span<const double> sums, std::span<const double> terms, int firstIndex);

// Whether the values at sorted abscissas swing up and down more often than a smooth decaying
// tail can: the sign of a turn counts only when it undoes a good part of the last rise or fall.
bool ValuesOscillate(std::span<const double> values);

}  // namespace zv
