#include "numeric/cos_sin_pi.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace zv {

std::pair<double, double> CosSinPi(double x) {
  double halves = std::round(2 * x);
  double f = (x - halves / 2) * std::numbers::pi;  // |f| <= π/4, the subtraction is exact
  double c = std::cos(f), s = std::sin(f);
  if (!std::isfinite(halves)) return {c, s};  // NaN, as cos and sin of an infinity are
  switch (static_cast<int64_t>(std::fmod(halves, 4.0) + 4) % 4) {
    case 1: return {-s, c};
    case 2: return {-c, -s};
    case 3: return {s, -c};
    default: return {c, s};
  }
}

}  // namespace zv
