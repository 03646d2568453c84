#include "numeric/gamma.h"

#include <cmath>
#include <complex>
#include <iterator>
#include <limits>
#include <numbers>
#include <utility>

#include "base/float_values.h"
#include "numeric/calc.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr int32_t kSmallFactorials[13] = {1,      1,       2,        6,         24,
                                          120,    720,     5040,     40320,     362880,
                                          3628800, 39916800, 479001600};
// The largest factorial within the range of reals; every larger one overflows.
constexpr int32_t kLargestFactorial = 170;

// The gamma function is computed in extended precision (the 64-bit mantissa of long double),
// so that the logarithms and exponentials it goes through leave a few units in the last place of
// a double.
using Wide = long double;
using WideComplex = std::complex<Wide>;

constexpr Wide kPiWide = 3.141592653589793238462643383279502884L;
constexpr Wide kHalfLnTwoPi = 0.918938533204672741780329736405617639L;  // ln √(2π)
// Stirling's series is used from |z| >= 15 in the right half-plane, where its ten terms leave
// less than 1e-22 of ln Γ(z); nearer 0 the argument is moved up by Γ(z) = Γ(z + n)/(z (z+1) ...).
constexpr double kStirlingFrom = 15;
// Below this real part the shift would take too many factors: the reflection takes over.
constexpr double kReflectBelow = -20;
// Left of Re z = 1/2 and this far from the real axis |Γ(z)| < e^(-π|Im z|/2) is below the
// smallest double (and sinh π Im z overflows even extended precision).
constexpr double kVanishesBeyond = 3000;
// B(2k) / (2k (2k - 1)), k = 1 .. 10: ln Γ(z) = (z - 1/2) ln z - z + ln √(2π) + Σ c_k / z^(2k-1).
constexpr Wide kStirling[] = {1.0L / 12,         -1.0L / 360,        1.0L / 1260, -1.0L / 1680,
                              1.0L / 1188,       -691.0L / 360360,   1.0L / 156,  -3617.0L / 122400,
                              43867.0L / 244188, -174611.0L / 125400};

// Σ c_k / z^(2k-1), the small part of Stirling's series, by Horner's rule in 1/z².
template <typename T>
T StirlingCorrection(T z) {
  const T inverse = Wide(1) / z, inverseSquare = inverse * inverse;
  T sum = kStirling[std::size(kStirling) - 1];
  for (size_t k = std::size(kStirling) - 1; k-- > 0;) sum = sum * inverseSquare + kStirling[k];
  return sum * inverse;
}

// ln Γ(z) for |z| >= 15 and Re z > 0, on some branch (only its exponential is used).
WideComplex StirlingLogGamma(WideComplex z) {
  return (z - Wide(0.5)) * std::log(z) - z + kHalfLnTwoPi + StirlingCorrection(z);
}

// e^L, with an exact 0 imaginary part for a real argument of the gamma function.
WideComplex WideExp(WideComplex logValue, bool real) {
  const Wide modulus = std::exp(logValue.real());
  return {modulus * std::cos(logValue.imag()), real ? 0 : modulus * std::sin(logValue.imag())};
}

// The double nearest z; the undefined value where it is beyond the reals (a finite value out of
// range) or has no value.
Complex ToDouble(WideComplex z) {
  const Complex value{static_cast<double>(z.real()), static_cast<double>(z.imag())};
  if (!std::isfinite(value.re) || !std::isfinite(value.im)) return {NotANumber, NotANumber};
  return value;
}

// (cos πx, sin πx) with x reduced by whole turns and to |x| <= 1/2 by exact subtractions, so that
// next to an integer the sine keeps its digits.
std::pair<Wide, Wide> WideCosSinPi(Wide x) {
  Wide r = std::remainder(x, Wide(2));  // exact, in [-1, 1]
  Wide cosSign = 1;
  if (r > 0.5) r = 1 - r, cosSign = -1;  // sin π(1 - r) = sin πr, cos π(1 - r) = -cos πr
  if (r < -0.5) r = -1 - r, cosSign = -1;
  const Wide cosine =
      std::fabs(r) <= 0.25 ? std::cos(kPiWide * r) : std::sin(kPiWide * (0.5L - std::fabs(r)));
  return {cosSign * cosine, std::sin(kPiWide * r)};
}

// Γ(z) for Re z >= -20 and z not a pole: Stirling's series, with the argument moved up to a real
// part of 15 where it is small or in the left half-plane. The factors z + k are exact or nearly,
// so next to a pole the product keeps the digits of the distance to it.
WideComplex ShiftedGamma(WideComplex z) {
  const bool real = z.imag() == 0;
  if (z.real() >= 0.5 && std::abs(z) >= kStirlingFrom) return WideExp(StirlingLogGamma(z), real);
  const int shift = static_cast<int>(std::ceil(kStirlingFrom - z.real()));
  WideComplex product = 1;
  for (int k = 0; k < shift; ++k) product *= z + Wide(k);
  return WideExp(StirlingLogGamma(z + Wide(shift)), real) / product;
}

// Γ(z) = π / (sin πz Γ(1 - z)) for Re z < -20 and |Im z| <= 3000, z not a pole.
WideComplex ReflectedGamma(WideComplex z) {
  const auto [cosX, sinX] = WideCosSinPi(z.real());
  const Wide y = kPiWide * z.imag();
  const WideComplex sine{sinX * std::cosh(y), cosX * std::sinh(y)};
  const WideComplex logMirror = StirlingLogGamma(Wide(1) - z);
  // Beyond the range of extended precision Γ(1 - z) is huge and Γ(z) is 0.
  if (logMirror.real() > 11000) return 0;
  return kPiWide / (sine * WideExp(logMirror, z.imag() == 0));
}

// Γ(z) in extended precision; undefined at the poles and for an infinite or undefined z.
WideComplex WideGamma(WideComplex z) {
  constexpr Wide kUndefined = std::numeric_limits<Wide>::quiet_NaN();
  const Wide x = z.real(), y = z.imag();
  if (!std::isfinite(x) || !std::isfinite(y)) return {kUndefined, kUndefined};
  if (y == 0 && x <= 0 && std::floor(x) == x) return {kUndefined, kUndefined};
  if (x < 0.5 && std::fabs(y) > kVanishesBeyond) return 0;
  return x < kReflectBelow ? ReflectedGamma(z) : ShiftedGamma(z);
}

WideComplex Widened(Complex z) { return {z.re, z.im}; }

// ln B(a, b) for a >= b >= 15 by Stirling's series, written so that nothing large cancels: with
// c = a + b the terms (a - 1/2) ln a - c and so on combine into
// (a - 1/2) ln(a/c) + (b - 1/2) ln(b/c) - ln √c + ln √(2π), and a/c >= 1/2 >= b/c.
Wide StirlingLogBeta(Wide a, Wide b) {
  if (a < b) std::swap(a, b);
  const Wide c = a + b;
  return (a - 0.5L) * std::log1p(-b / c) + (b - 0.5L) * std::log(b / c) - 0.5L * std::log(c) +
         kHalfLnTwoPi + StirlingCorrection(a) + StirlingCorrection(b) - StirlingCorrection(c);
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

Complex GammaComplex(Complex z) { return ToDouble(WideGamma(Widened(z))); }

Complex BetaComplex(Complex a, Complex b) {
  // The sum in extended precision: rounded to a double it would cost Γ(a + b) digits.
  const WideComplex wideA = Widened(a), wideB = Widened(b);
  return ToDouble(WideGamma(wideA) * WideGamma(wideB) / WideGamma(wideA + wideB));
}

double BetaOfPositives(double a, double b) {
  if (a < b) std::swap(a, b);
  // B(a, b) = B(a + 1, b) (a + b) / a moves both arguments into the range of Stirling's series.
  Wide wideA = a, wideB = b, factor = 1;
  for (; wideB < kStirlingFrom; wideB += 1) factor *= (wideA + wideB) / wideB;
  for (; wideA < kStirlingFrom; wideA += 1) factor *= (wideA + wideB) / wideA;
  return static_cast<double>(factor * std::exp(StirlingLogBeta(wideA, wideB)));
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
