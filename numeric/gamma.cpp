#include "numeric/gamma.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "base/float_values.h"
#include "numeric/calc.h"
#include "numeric/cos_sin_pi.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr int32_t kSmallFactorials[13] = {1,      1,       2,        6,         24,
                                          120,    720,     5040,     40320,     362880,
                                          3628800, 39916800, 479001600};
// The largest factorial within the range of reals; every larger one overflows.
constexpr int32_t kLargestFactorial = 170;

// Lanczos's coefficients for g = 7 with nine terms, good to about 1e-15 relative.
constexpr int kLanczosTerms = 9;
constexpr double kLanczosG = 7;
constexpr double kLanczos[kLanczosTerms] = {
    0.99999999999980993,  676.5203681218851,     -1259.1392167224028,
    771.32342877765313,   -176.61502916214059,   12.507343278686905,
    -0.13857109526572012, 9.9843695780195716e-6, 1.5056327351493116e-7};
constexpr double kSqrtTwoPi = 2.5066282746310007;
// The approximation holds from this real part on; below it the reflection takes over.
constexpr double kLanczosFrom = 0.5;

// Lanczos's sum c0 + Σ ck / (x - 1 + k), for x >= 1/2.
double LanczosSum(double x) {
  double sum = kLanczos[0];
  for (int k = 1; k < kLanczosTerms; ++k) sum += kLanczos[k] / (x - 1 + k);
  return sum;
}

Complex LanczosGamma(Complex z) {
  Complex y{z.re - 1, z.im};
  Complex t{y.re + kLanczosG + 0.5, y.im};
  Complex series = InitComplex(kLanczos[0]);
  for (int k = 1; k < kLanczosTerms; ++k)
    series = ComplexAdd(series, ComplexDiv(InitComplex(kLanczos[k]), {y.re + k, y.im}));
  Complex exponent = ComplexLog({kSqrtTwoPi * series.re, kSqrtTwoPi * series.im});
  exponent = ComplexAdd(exponent, ComplexMul({y.re + 0.5, y.im}, ComplexLog(t)));
  return ComplexExp(ComplexSub(exponent, t));
}

}  // namespace

void FactorialInt() {
  int32_t n = PopInt();
  if (n < 0) return PushReal(n % 2 != 0 ? PlusInfinity : MinusInfinity);
  if (n <= 12) return PushInt(kSmallFactorials[n]);
  // A finite value past the range of reals is undefined, never infinity.
  if (n > kLargestFactorial) {
    NoteValueOutOfRange();
    return PushReal(NotANumber);
  }
  double product = kSmallFactorials[12];
  for (int32_t k = 13; k <= n; ++k) product *= k;
  PushReal(product);
}

double GammaReal(double x) {
  // The reflection recurses once with w + 1 >= 1, which an undefined argument would never reach.
  if (std::isnan(x)) return NotANumber;
  // The C library's gamma keeps its digits next to 0 and at large negative arguments, where
  // 1 - x drops the digits of x and sin(π(1 - x)) loses them; the reflection stays for the
  // non-positive integers, where it gives a large finite value rather than a pole.
  if (x >= 1 || std::floor(x) != x) return std::tgamma(x);
  double w = 1 - x;
  return std::numbers::pi * w / (std::sin(std::numbers::pi * w) * GammaReal(w + 1));
}

double FiniteGamma(double x) {
  const double gamma = GammaReal(x);
  return std::isinf(gamma) ? NotANumber : gamma;
}

Complex GammaComplex(Complex z) {
  if (std::isnan(z.re)) return {NotANumber, NotANumber};
  if (z.re >= kLanczosFrom) return LanczosGamma(z);
  // Next to 0, Γ(z) = Γ(1 + z) / z keeps the digits of z that 1 - z would drop.
  if (ComplexAbs(z) < kLanczosFrom) return ComplexDiv(LanczosGamma({z.re + 1, z.im}), z);
  Complex w{1 - z.re, -z.im};
  // sin πw with the real part reduced exactly, so that next to a pole it keeps its digits.
  auto [cosU, sinU] = CosSinPi(w.re);
  double v = std::numbers::pi * w.im;
  Complex sine{sinU * std::cosh(v), cosU * std::sinh(v)};
  Complex piW{std::numbers::pi * w.re, std::numbers::pi * w.im};
  return ComplexDiv(piW, ComplexMul(sine, GammaComplex({w.re + 1, w.im})));
}

double BetaOfPositives(double a, double b) {
  if (a < b) std::swap(a, b);
  // B(a, b) = B(a, b + 1) (a + b) / b keeps b in the approximation's range.
  if (b < kLanczosFrom) return BetaOfPositives(a, b + 1) * ((a + b) / b);
  // With Γ(x) = √(2π) A(x) (x + h)^(x - 1/2) e^-(x + h), h = g - 1/2, the exponentials leave
  // e^-h and the powers combine into ((a + h)/(c + h))^(a - 1/2) ((b + h)/(c + h))^b / √(b + h),
  // c = a + b, both ratios taken so that their logarithms keep their digits.
  const double h = kLanczosG - 0.5, tc = a + b + h;
  const double ratioB = (b + h) / tc;
  double exponent = (a - 0.5) * std::log1p(-b / tc) +
                    b * (ratioB < 0.5 ? std::log(ratioB) : std::log1p(-a / tc));
  return kSqrtTwoPi * std::exp(exponent - h) * LanczosSum(a) * LanczosSum(b) /
         (LanczosSum(a + b) * std::sqrt(b + h));
}

void FactorialValue() {
  switch (StackTopType()) {
    case kIntElement: return FactorialInt();
    case kComplexElement: {
      Complex z = PopComplex();
      return PushComplex(GammaComplex({z.re + 1, z.im}));
    }
    default: PushReal(FiniteGamma(PopReal() + 1));
  }
}

}  // namespace zv
