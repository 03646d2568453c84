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

// Beyond this ζ = (2/3)|x|^(3/2) the oscillating side is taken from its asymptotic series: the
// Bessel continued fraction would need about ζ steps, more than it is allowed.
constexpr double kAsymptoticZeta = 1000;
constexpr int kAsymptoticTerms = 12;

// Ai(-t) and Bi(-t) for large t > 0 from the series in 1/ζ: with u_0 = 1 and
// u_k = (6k - 5)(6k - 3)(6k - 1) / ((2k - 1) 216 k) u_(k-1), the even terms P = Σ (-1)^k u_2k
// ζ^-2k and the odd ones Q = Σ (-1)^k u_(2k+1) ζ^-(2k+1) give
// Ai(-t) = (sin(ζ + π/4) P - cos(ζ + π/4) Q) / (√π t^(1/4)) and
// Bi(-t) = (cos(ζ + π/4) P + sin(ζ + π/4) Q) / (√π t^(1/4)).
AiryValues AsymptoticOscillatingAiry(double t, double zeta) {
  double p = 0, q = 0, u = 1, power = 1;
  for (int k = 0; k < kAsymptoticTerms; ++k) {
    if (k > 0) {
      double kk = k;
      u *= (6 * kk - 5) * (6 * kk - 3) * (6 * kk - 1) / ((2 * kk - 1) * 216 * kk);
      power /= zeta;
    }
    double term = u * power * ((k / 2) % 2 ? -1 : 1);
    (k % 2 ? q : p) += term;
  }
  double phase = zeta + kPi / 4;
  double scale = 1 / (std::sqrt(kPi) * std::sqrt(std::sqrt(t)));
  return {scale * (std::sin(phase) * p - std::cos(phase) * q),
          scale * (std::cos(phase) * p + std::sin(phase) * q)};
}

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
  if (z > kAsymptoticZeta) return AsymptoticOscillatingAiry(ax, z);
  BesselFour jy = BesselJYFrac(z, 1.0 / 3.0);
  return {0.5 * rootx * (jy.first - kOneOverRoot3 * jy.second),
          -0.5 * rootx * (kOneOverRoot3 * jy.first + jy.second)};
}

double AiryAi(double x) { return AiryPair(x).ai; }
double AiryBi(double x) { return AiryPair(x).bi; }

}  // namespace zv
