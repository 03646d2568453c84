/*
 * Converts and multiplies 16-bit fixed-point numbers with 12 fraction bits, using kFixedInvalid as
 * the marker for values that cannot be represented.
 */
#include "graphs/fixed_point.h"

#include <cmath>
#include <limits>

namespace zv {

int32_t FixedMul(int32_t a, int32_t b) {
  // Adding 2048, half a unit, rounds the shift to nearest: 6144 * 8192 gives 12288.
  const int32_t product = static_cast<int16_t>(a) * static_cast<int16_t>(b) + 2048;
  return product >> 12;
}

Fixed412 DoubleToFixed(double x) {
  constexpr double kLimit = 7.99975;
  if (!std::isfinite(x) || x < -kLimit || x > kLimit) return kFixedInvalid;
  return static_cast<Fixed412>(std::floor(x * kFixedOne + 0.5));
}

Fixed412 ClampFixed(int32_t v) {
  const int16_t s = static_cast<int16_t>(v);
  if (s < -kFixedLimit || s > kFixedLimit) return kFixedInvalid;
  return s;
}

double FixedToDouble(Fixed412 v) {
  if (v == kFixedInvalid) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(v) / kFixedOne;
}

}  // namespace zv
