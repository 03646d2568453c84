#include "numeric/inverse_reciprocals.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "base/float_values.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;
// Within this distance of the branch point the closed forms below are used.
constexpr double kNearBranchPoint = 0.25;

using StdComplex = std::complex<double>;

// √(x² - 1) for |x| >= 1, without overflow and without the rounding of x².
double RootOfSquareLessOne(double ax) { return std::sqrt(ax - 1) * std::sqrt(ax + 1); }

// arcsech |x| = arccosh(1/|x|) = ln((1 + √(1 - x²)) / |x|) for 0 < |x| <= 1.
double ArcSechOfMagnitude(double ax) {
  return std::log1p(std::sqrt((1 - ax) * (1 + ax))) - std::log(ax);
}

// arctanh x for |x| < 1, odd, through log1p of a positive argument.
double ArcTanhReal(double x) {
  double ax = std::fabs(x);
  return std::copysign(std::log1p(2 * ax / (1 - ax)) / 2, x);
}

// ln(1 + u) without forming 1 + u.
StdComplex LogOnePlus(StdComplex u) {
  double re = u.real(), im = u.imag();
  return {std::log1p(2 * re + re * re + im * im) / 2, std::atan2(im, 1 + re)};
}

// arccosh w next to w = 1, given u = w - 1: ln(1 + u + √(u + 2) √u), principal.
StdComplex ArcCoshNearOne(StdComplex u) {
  return LogOnePlus(u + std::sqrt(u + 2.0) * std::sqrt(u));
}

// The values of a real x outside the real domain, as the limits from above of the cuts of
// arcsin, arccos, arccosh and arctanh at 1/x.
Complex RealAxisValue(int id, double x) {
  const double ax = std::fabs(x);
  switch (id) {
    case kBuiltinArcCsc: return {std::copysign(kPi / 2, x), ArcSechOfMagnitude(ax)};
    case kBuiltinArcSec: return {x > 0 ? 0.0 : kPi, -ArcSechOfMagnitude(ax)};
    case kBuiltinArcCoth: return {ArcTanhReal(x), kPi / 2};
    default: {  // arcsech
      if (x < 0 && x >= -1) return {ArcSechOfMagnitude(ax), kPi};
      double angle = std::atan2(RootOfSquareLessOne(ax), 1.0);
      return {0.0, x > 0 ? angle : kPi - angle};
    }
  }
}

}  // namespace

double RealInverseReciprocal(int id, double x) {
  const double ax = std::fabs(x);
  switch (id) {
    case kBuiltinArcSec:
    case kBuiltinArcCsc: {
      if (!(ax >= 1)) return NotANumber;
      double root = RootOfSquareLessOne(ax);
      if (id == kBuiltinArcCsc) return std::copysign(std::atan2(1.0, root), x);
      double angle = std::atan2(root, 1.0);
      return x > 0 ? angle : kPi - angle;
    }
    case kBuiltinArcSech: return x > 0 && x <= 1 ? ArcSechOfMagnitude(x) : NotANumber;
    default:  // arccoth: ½ ln((x + 1)/(x - 1))
      if (!(ax > 1)) return NotANumber;
      return std::copysign(std::log1p(2 / (ax - 1)) / 2, x);
  }
}

bool ComplexInverseReciprocal(int id, Complex z, Complex* value) {
  if (std::isnan(z.re) || std::isnan(z.im)) return false;
  if (z.im == 0) {
    if (z.re == 0 || !std::isnan(RealInverseReciprocal(id, z.re))) return false;
    *value = RealAxisValue(id, z.re);
    return true;
  }
  const StdComplex s{z.re, z.im};
  if (id == kBuiltinArcCot) {
    // -(i/2) Log((z + i)/(z - i)), plus π for Re z < 0: the quotient is large next to ±i. On
    // the imaginary axis 1/z lies on the cut of arctan, which takes the side of a +0 real part.
    const StdComplex i{0, 1};
    if (z.re == 0 || (std::abs(s - i) >= kNearBranchPoint && std::abs(s + i) >= kNearBranchPoint))
      return false;
    StdComplex log = std::log((s + i) / (s - i));
    *value = {log.imag() / 2 + (z.re < 0 ? kPi : 0.0), -log.real() / 2};
    return true;
  }
  if (id == kBuiltinArcCoth) {
    // ½ Log((z + 1)/(z - 1)): principal off the real axis, and the quotient is large here.
    if (std::abs(s - 1.0) >= kNearBranchPoint && std::abs(s + 1.0) >= kNearBranchPoint)
      return false;
    StdComplex v = std::log((s + 1.0) / (s - 1.0)) / 2.0;
    *value = {v.real(), v.imag()};
    return true;
  }
  if ((id != kBuiltinArcSec && id != kBuiltinArcSech) || std::abs(s - 1.0) >= kNearBranchPoint)
    return false;
  // w = 1/z, u = w - 1 = (1 - z)/z with its digits; arccos w = ∓i arccosh w as Im w >= 0 or < 0.
  StdComplex u = (1.0 - s) / s;
  StdComplex h = ArcCoshNearOne(u);
  if (id == kBuiltinArcSech) *value = {h.real(), h.imag()};
  else if (-z.im >= 0) *value = {h.imag(), -h.real()};
  else *value = {-h.imag(), h.real()};
  return true;
}

}  // namespace zv
