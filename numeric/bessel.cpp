// The order dispatch of the Bessel functions.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "base/float_values.h"
#include "numeric/bessel.h"
#include "numeric/cos_sin_pi.h"

namespace zv {
namespace {

enum class Kind { kJ, kY, kI, kK };

double IntegerOrder(Kind kind, int32_t n, double x) {
  int32_t order = n < 0 ? -n : n;
  double value = 0;
  switch (kind) {
    case Kind::kJ:
      value = order == 0 ? BesselJ0(x) : order == 1 ? BesselJ1(x) : BesselJ(order, x);
      break;
    case Kind::kY:
      value = order == 0 ? BesselY0(x) : order == 1 ? BesselY1(x) : BesselY(order, x);
      break;
    case Kind::kI: return order == 0 ? BesselI0(x) : order == 1 ? BesselI1(x) : BesselI(order, x);
    case Kind::kK: return order == 0 ? BesselK0(x) : order == 1 ? BesselK1(x) : BesselK(order, x);
  }
  // J-n = (-1)^n Jn and Y-n = (-1)^n Yn.
  return (n < 0 && (order & 1)) ? -value : value;
}

double NonNegativeFractionalOrder(Kind kind, double nu, double x) {
  switch (kind) {
    case Kind::kJ: return BesselJYFrac(x, nu).first;
    case Kind::kY: return BesselJYFrac(x, nu).second;
    case Kind::kI: return BesselIKFrac(x, nu).first;
    case Kind::kK: return BesselIKFrac(x, nu).second;
  }
  return NotANumber;
}

// Negative non-integer orders by reflection from μ = -ν.
double NegativeFractionalOrder(Kind kind, double nu, double x) {
  double mu = -nu;
  auto [c, s] = CosSinPi(mu);
  if (kind == Kind::kJ || kind == Kind::kY) {
    BesselFour f = BesselJYFrac(x, mu);
    return kind == Kind::kJ ? c * f.first - s * f.second : s * f.first + c * f.second;
  }
  BesselFour f = BesselIKFrac(x, mu);
  return kind == Kind::kI ? f.first + (2 / std::numbers::pi) * s * f.second : f.second;
}

double BesselOfOrder(Kind kind, double nu, double x) {
  // The integer part of the order must fit in 32 bits (an undefined order fails this too).
  if (!(std::fabs(nu) < 2147483647.0)) return NotANumber;
  int32_t n = static_cast<int32_t>(nu);  // truncated toward zero
  if (n == nu) return IntegerOrder(kind, n, x);
  if (nu >= 0) return NonNegativeFractionalOrder(kind, nu, x);
  return NegativeFractionalOrder(kind, nu, x);
}

}  // namespace

double BesselJValue(double nu, double x) { return BesselOfOrder(Kind::kJ, nu, x); }
double BesselYValue(double nu, double x) { return BesselOfOrder(Kind::kY, nu, x); }
double BesselIValue(double nu, double x) { return BesselOfOrder(Kind::kI, nu, x); }
double BesselKValue(double nu, double x) { return BesselOfOrder(Kind::kK, nu, x); }

}  // namespace zv
