#include "numeric/complex.h"

#include <cmath>

#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "numeric/math_errors.h"

namespace zv {

Complex InitComplex(double x) { return {x, 0.0}; }

Complex ComplexAdd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }

Complex ComplexSub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

Complex ComplexMul(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, b.re * a.im + a.re * b.im};
}

// Smith's division: divides by the larger part of b first, so that no square of b is formed
// and neither a huge nor a tiny divisor overflows or underflows on the way.
Complex ComplexDiv(Complex a, Complex b) {
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    double r = b.im / b.re, d = b.re + b.im * r;
    return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
  }
  double r = b.re / b.im, d = b.re * r + b.im;
  return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}

Complex ComplexReciprocal(Complex a) { return ComplexDiv({1.0, 0.0}, a); }

namespace {

// ln|a| without squaring the parts (which underflows below 1e-154 and overflows above 1e154);
// near |a| = 1 through log1p so that a value close to zero keeps its digits.
double LogModulus(Complex a) {
  double big = std::fmax(std::fabs(a.re), std::fabs(a.im));
  double small = std::fmin(std::fabs(a.re), std::fabs(a.im));
  if (big > 0.5 && big < 2.0 && small < 1.0)
    return std::log1p((big - 1) * (big + 1) + small * small) / 2;
  return std::log(std::hypot(a.re, a.im));
}

}  // namespace

Complex ComplexLog(Complex a) {
  Complex result{LogModulus(a), std::atan2(a.im, a.re)};
  PollInterrupt();
  return result;
}

Complex ComplexExp(Complex a) {
  ClearMathError();
  double m = std::exp(a.re);
  if (MathFailedFor(m)) m = NotANumber;
  Complex result{m * std::cos(a.im), m * std::sin(a.im)};
  PollInterrupt();
  return result;
}

Complex ComplexSqrt(Complex a) {
  double x = a.re, y = a.im;
  if (x == 0 && y == 0) return {0.0, 0.0};
  double ax = std::fabs(x), ay = std::fabs(y), w;
  if (ax >= ay) {
    double r = ay / ax;
    w = std::sqrt(ax) * std::sqrt(0.5 * (1 + std::sqrt(1 + r * r)));
  } else {
    double r = ax / ay;
    w = std::sqrt(ay) * std::sqrt(0.5 * (r + std::sqrt(1 + r * r)));
  }
  if (x >= 0) return {w, y / (2 * w)};
  double im = y > 0 ? w : -w;
  return {y / (2 * im), im};
}

double ComplexAbs(Complex a) { return std::hypot(a.re, a.im); }

}  // namespace zv
