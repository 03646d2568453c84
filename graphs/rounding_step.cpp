/*
 * Finds a 1-2-5 step by walking the powers of ten away from 1, up or down, until one brackets |x|.
 */
#include "graphs/rounding_step.h"

#include <cmath>
#include <limits>

namespace zv {

double RoundingStepBelow(double x) {
  constexpr double kSmallest = std::numeric_limits<double>::min();
  constexpr double kLargest = std::numeric_limits<double>::max();
  x = std::fabs(x);
  if (x == 0) return kSmallest;
  if (std::isnan(x)) return 0;
  if (x >= 1) {
    for (double c = 1; c < kLargest / 10; c *= 10) {
      // For 7, the pass at 1 returns nothing and the pass at 10 gives 5 here.
      if (x < c) return c / 2;
      if (2 * c > x) return c;
      if (5 * c > x) return 2 * c;
    }
    return 0;
  }
  for (double c = 0.1; c > kSmallest; c /= 10) {
    if (5 * c < x) return 5 * c;
    if (2 * c < x) return 2 * c;
    if (c < x) return c;
  }
  return 0;
}

}  // namespace zv
