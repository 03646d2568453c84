// The sine, cosine and tangent of a computed argument. An argument that arrives as a double (the
// value of a parameter, a product like 2·u) carries the rounding of its computation: within that
// rounding of a zero of the sine or cosine, the function's value is the zero itself, and the
// tangent there has its zero or its pole, as at the same multiple of pi written exactly
// (tan(pi/2) has no value, sin(pi) is 0). Computed, sin(pi) would be 1.2e-16 and tan(pi/2) the
// huge number 1.6e16.
#pragma once

#include <cfloat>
#include <cmath>

#include "base/float_values.h"

namespace zv {

// How far from a zero an argument's rounding reaches, relative to its size: a few units in the
// last place, as a sum or a product of a few rounded terms leaves.
inline constexpr double kArgumentRounding = 4 * DBL_EPSILON;
// Beyond this size the argument's rounding is no longer small beside the period: no value is
// taken as a zero there.
inline constexpr double kLargestRoundedArgument = 1e9;

// Whether a function value f of an argument x, behaving like the distance to a zero of the
// function near it, lies within the argument's rounding of that zero.
inline bool WithinArgumentRounding(double f, double x) {
  return std::fabs(x) <= kLargestRoundedArgument &&
         std::fabs(f) <= kArgumentRounding * std::fabs(x);
}

inline double RoundedSin(double x) {
  double s = std::sin(x);
  return WithinArgumentRounding(s, x) ? 0.0 : s;
}

inline double RoundedCos(double x) {
  double c = std::cos(x);
  return WithinArgumentRounding(c, x) ? 0.0 : c;
}

// Near a pole the tangent is about 1/(distance to the pole), near a zero about the distance.
inline double RoundedTan(double x) {
  double t = std::tan(x);
  if (WithinArgumentRounding(t, x)) return 0.0;
  if (t != 0 && WithinArgumentRounding(1 / t, x)) return NotANumber;
  return t;
}

}  // namespace zv
