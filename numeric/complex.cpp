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

Complex ComplexDiv(Complex a, Complex b) {
  double g = b.re * b.re + b.im * b.im;
  return {(b.re * a.re + b.im * a.im) / g, (b.re * a.im - a.re * b.im) / g};
}

Complex ComplexReciprocal(Complex a) {
  double g = a.re * a.re + a.im * a.im;
  return {a.re / g, -a.im / g};
}

Complex ComplexLog(Complex a) {
  Complex result{std::log(a.re * a.re + a.im * a.im) / 2, std::atan2(a.im, a.re)};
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

Complex ComplexSqrtSquareShift(Complex a, int flags) {
  Complex w{a.re * a.re - a.im * a.im, 2 * a.re * a.im};
  if (flags & 1) w = {-w.re, -w.im};
  w.re += (flags & 2) ? -1.0 : 1.0;
  return ComplexSqrt(w);
}

double ComplexAbs(Complex a) { return std::sqrt(a.re * a.re + a.im * a.im); }

}  // namespace zv
