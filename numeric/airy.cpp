#include "numeric/airy.h"

#include <cmath>
#include <numbers>

#include "base/float_values.h"
#include "numeric/bessel.h"

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kOneOverRoot3 = 0.57735026918962576451;
constexpr double kTwoOverRoot3 = 1.1547005383792515290;
constexpr double kRoot3 = 1.7320508075688772935;
constexpr double kAiAtZero = 0.35502805388781723926;
constexpr double kMinusSlopeAtZero = 0.25881940379280679840;  // -Ai'(0)

// Within this |x| the Maclaurin series, whose terms fall by x³/(3k)² at once.
constexpr double kSeriesEnd = 1;
// Beyond this ζ = (2/3)|x|^(3/2) the asymptotic series in 1/ζ: its smallest term, about e^-2ζ,
// is then below the last digit. Between, the Bessel functions of order 1/3 at ζ.
constexpr double kAsymptoticZeta = 20;

// Ai(x) = c1 f(x) - c2 g(x) and Bi(x) = √3 (c1 f(x) + c2 g(x)) with
// f = Σ 3^k (1/3)_k x^(3k) / (3k)! and g = Σ 3^k (2/3)_k x^(3k+1) / (3k+1)!.
AiryValues MaclaurinAiry(double x) {
  const double cube = x * x * x;
  double fTerm = 1, gTerm = x, f = 1, g = x;
  for (int k = 1; k < 40; ++k) {
    fTerm *= cube / ((3.0 * k - 1) * (3.0 * k));
    gTerm *= cube / ((3.0 * k) * (3.0 * k + 1));
    f += fTerm;
    g += gTerm;
    if (std::fabs(fTerm) <= 1e-17 * std::fabs(f) && std::fabs(gTerm) <= 1e-17 * std::fabs(g))
      break;
  }
  return {kAiAtZero * f - kMinusSlopeAtZero * g, kRoot3 * (kAiAtZero * f + kMinusSlopeAtZero * g)};
}

// ζ = (2/3) t^(3/2) for t > 0 as hi + lo, hi the nearest double: far out the rounding of ζ alone
// (its ulp grows with it) would shift the phase or the exponential by more than the last digit.
struct Zeta {
  double hi, lo;
};
Zeta ZetaOf(double t) {
  const double root = std::sqrt(t);
  const double rootError = -std::fma(root, root, -t) / (2 * root);  // √t - root
  const double product = t * root;
  const double productLow = std::fma(t, root, -product) + t * rootError;  // t√t - product
  const double hi = 2 * product / 3;
  const double lo = (std::fma(-3, hi, 2 * product) + 2 * productLow) / 3;
  return {hi, lo};
}

// The asymptotic series in 1/ζ with u_0 = 1, u_k = (6k-5)(6k-3)(6k-1) / ((2k-1) 216 k) u_(k-1),
// summed up to its smallest term: with alternate signs (`alternating`) the even and the odd
// terms separately, as the oscillating side needs them (P = Σ (-1)^k u_2k ζ^-2k and
// Q = Σ (-1)^k u_(2k+1) ζ^-(2k+1)), else L(±ζ) = Σ (∓1)^k u_k ζ^-k.
struct AsymptoticSums {
  double even, odd;  // P and Q, or the sums of the even and the odd terms
};
AsymptoticSums AsymptoticSeries(double zeta, bool alternating) {
  double even = 0, odd = 0, term = 1, previous = PlusInfinity;
  for (int k = 0; k < 60; ++k) {
    if (k > 0) {
      const double kk = k;
      term *= (6 * kk - 5) * (6 * kk - 3) * (6 * kk - 1) / ((2 * kk - 1) * 216 * kk) / zeta;
    }
    if (!(term < previous) || term < 1e-18) break;
    previous = term;
    const double signed_ = alternating && (k / 2) % 2 != 0 ? -term : term;
    (k % 2 != 0 ? odd : even) += signed_;
  }
  return {even, odd};
}

// Ai(-t) and Bi(-t) for large t: with the phase θ = ζ + π/4,
// Ai(-t) = (sin θ P - cos θ Q) / (√π t^(1/4)) and Bi(-t) = (cos θ P + sin θ Q) / (√π t^(1/4)).
AiryValues AsymptoticOscillating(double t, Zeta zeta) {
  const AsymptoticSums s = AsymptoticSeries(zeta.hi, true);
  // sin and cos of hi + (lo + π/4): hi exactly, the small rest by its own sine and cosine.
  const double rest = zeta.lo + kPi / 4;
  const double sinHi = std::sin(zeta.hi), cosHi = std::cos(zeta.hi);
  const double sinRest = std::sin(rest), cosRest = std::cos(rest);
  const double sinTheta = sinHi * cosRest + cosHi * sinRest;
  const double cosTheta = cosHi * cosRest - sinHi * sinRest;
  const double scale = 1 / (std::sqrt(kPi) * std::sqrt(std::sqrt(t)));
  return {scale * (sinTheta * s.even - cosTheta * s.odd),
          scale * (cosTheta * s.even + sinTheta * s.odd)};
}

// Ai(x) = e^-ζ L(-ζ) / (2 √π x^(1/4)) and Bi(x) = e^ζ L(ζ) / (√π x^(1/4)) for large x.
AiryValues AsymptoticMonotone(double x, Zeta zeta) {
  const AsymptoticSums s = AsymptoticSeries(zeta.hi, false);
  const double scale = 1 / (std::sqrt(kPi) * std::sqrt(std::sqrt(x)));
  // e^(±lo) to first order: lo is below an ulp of ζ.
  const double decay = std::exp(-zeta.hi) * (1 - zeta.lo);
  const double growth = std::exp(zeta.hi) * (1 + zeta.lo);
  return {scale * decay * (s.even - s.odd) / 2, scale * growth * (s.even + s.odd)};
}

}  // namespace

AiryValues AiryPair(double x) {
  if (std::isnan(x)) return {NotANumber, NotANumber};
  if (std::fabs(x) <= kSeriesEnd) return MaclaurinAiry(x);
  const double t = std::fabs(x), root = std::sqrt(t);
  const Zeta zeta = ZetaOf(t);
  // The Bessel functions of order ν = 1/3 at hi + lo, to first order in lo from their derivatives
  // J' = (ν/z) J - J_ν+1, Y' the same, I' = (ν/z) I + I_ν+1, K' = (ν/z) K - K_ν+1.
  constexpr double kNu = 1.0 / 3;
  const double z = zeta.hi, lo = zeta.lo;
  auto at = [&](double (*f)(double, double), double sign) {
    const double value = f(kNu, z);
    return value + lo * (kNu / z * value + sign * f(kNu + 1, z));
  };
  if (x > 0) {
    if (z > kAsymptoticZeta) return AsymptoticMonotone(x, zeta);
    // Ai = √(x/3) K_1/3(ζ) / π and Bi = √x (K_1/3(ζ) / π + (2/√3) I_1/3(ζ)).
    const double k = at(BesselKValue, -1), i = at(BesselIValue, 1);
    return {root * kOneOverRoot3 * k / kPi, root * (k / kPi + kTwoOverRoot3 * i)};
  }
  if (z > kAsymptoticZeta) return AsymptoticOscillating(t, zeta);
  // Ai(-t) = (√t / 2) (J_1/3(ζ) - Y_1/3(ζ) / √3), Bi(-t) = -(√t / 2) (J_1/3(ζ) / √3 + Y_1/3(ζ)).
  const double j = at(BesselJValue, -1), y = at(BesselYValue, -1);
  return {0.5 * root * (j - kOneOverRoot3 * y), -0.5 * root * (kOneOverRoot3 * j + y)};
}

double AiryAi(double x) { return AiryPair(x).ai; }
double AiryBi(double x) { return AiryPair(x).bi; }

}  // namespace zv
