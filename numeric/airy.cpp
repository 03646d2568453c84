#include "numeric/airy.h"

#include <cmath>
#include <numbers>

#include "base/float_values.h"
#include "numeric/bessel.h"

namespace zv {
namespace {

constexpr double kOneOverRoot3 = 0.57735027;
constexpr double kTwoOverRoot3 = 1.15470054;
constexpr double kAiAtZero = 0.35502805;
constexpr double kPi = std::numbers::pi;

}  // namespace

AiryValues AiryPair(double x) {
  if (std::isnan(x)) return {NotANumber, NotANumber};
  if (x == 0) return {kAiAtZero, kAiAtZero / kOneOverRoot3};
  double ax = std::fabs(x), rootx = std::sqrt(ax);
  double z = 2.0 / 3.0 * ax * rootx;
  if (x > 0) {
    BesselFour ik = BesselIKFrac(z, 1.0 / 3.0);
    return {rootx * kOneOverRoot3 * ik.second / kPi,
            rootx * (ik.second / kPi + kTwoOverRoot3 * ik.first)};
  }
  BesselFour jy = BesselJYFrac(z, 1.0 / 3.0);
  return {0.5 * rootx * (jy.first - kOneOverRoot3 * jy.second),
          -0.5 * rootx * (kOneOverRoot3 * jy.first + jy.second)};
}

double AiryAi(double x) { return AiryPair(x).ai; }
double AiryBi(double x) { return AiryPair(x).bi; }

}  // namespace zv
