#include "algebra/poly_roots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/float_values.h"
#include "base/interrupt_poll.h"

namespace zv {
namespace {

constexpr int kMaxIterations = 100;
constexpr int kMaxRestarts = 99;
constexpr int kSettledIteration = 6;

bool SameComplex(Complex a, Complex b) { return a.re == b.re && a.im == b.im; }
bool IsFiniteComplex(Complex a) { return !IsNotFinite(a.re) && !IsNotFinite(a.im); }

// A polished root must leave a residual that rounding explains: at most a small multiple of the
// sum of the terms' magnitudes at that point (at |x| = 1 for the points inside the unit circle,
// so that a root at 0 is not measured against terms that vanish with it).
constexpr double kResidualAllowance = 1e-9;
bool HasSmallResidual(const Complex* a, int m, Complex x) {
  Complex b = a[m];
  double scale = ComplexAbs(b), abx = std::max(1.0, ComplexAbs(x));
  for (int j = m - 1; j >= 0; --j) {
    b = ComplexAdd(ComplexMul(x, b), a[j]);
    scale = scale * abx + ComplexAbs(a[j]);
  }
  return ComplexAbs(b) <= kResidualAllowance * scale;
}

// Whether the roots, with the leading coefficient, give the coefficients back: each root polished
// on its own can still be a root found twice while another is missed.
constexpr double kRebuildAllowance = 1e-7;
bool RootsRebuildPolynomial(const Complex* a, int m, const Complex* roots) {
  std::vector<Complex> built(static_cast<size_t>(m) + 1, Complex{0, 0});
  built[0] = a[m];
  for (int k = 0; k < m; ++k) {  // built := built · (x - roots[k])
    for (size_t j = static_cast<size_t>(k) + 1; j >= 1; --j)
      built[j] = ComplexSub(built[j - 1], ComplexMul(roots[k], built[j]));
    built[0] = ComplexSub(Complex{0, 0}, ComplexMul(roots[k], built[0]));
  }
  double scale = 0;
  for (int j = 0; j <= m; ++j) scale = std::max(scale, ComplexAbs(a[j]));
  for (int j = 0; j <= m; ++j)  // built[j] is the coefficient of x^j
    if (ComplexAbs(ComplexSub(built[static_cast<size_t>(j)], a[j])) > kRebuildAllowance * scale)
      return false;
  return true;
}

}  // namespace

bool LaguerreRoot(const Complex* a, int m, Complex& x, double eps, bool polish) {
  double lastStep = ComplexAbs(a[0]) + ComplexAbs(x) + 1;
  for (int iter = 0; iter < kMaxIterations; ++iter) {
    Complex b = a[m], d{0, 0}, f{0, 0};
    double err = ComplexAbs(b), abx = ComplexAbs(x);
    for (int j = m - 1; j >= 0; --j) {
      f = ComplexAdd(ComplexMul(x, f), d);
      d = ComplexAdd(ComplexMul(x, d), b);
      b = ComplexAdd(ComplexMul(x, b), a[j]);
      err = ComplexAbs(b) + abx * err;
    }
    err *= kRootTolerance;
    if (ComplexAbs(b) <= err) return true;
    Complex g = ComplexDiv(d, b);
    Complex g2 = ComplexMul(g, g);
    Complex h = ComplexSub(g2, ComplexMul(InitComplex(2), ComplexDiv(f, b)));
    Complex sq =
        ComplexSqrt(ComplexMul(InitComplex(m - 1), ComplexSub(ComplexMul(InitComplex(m), h), g2)));
    Complex gp = ComplexAdd(g, sq), gm = ComplexSub(g, sq);
    if (ComplexAbs(gm) > ComplexAbs(gp)) gp = gm;
    if (gp.re == 0 && gp.im == 0) return false;
    Complex dx = ComplexDiv(InitComplex(m), gp);
    Complex x1 = ComplexSub(x, dx);
    if (SameComplex(x1, x)) return true;
    x = x1;
    double step = ComplexAbs(dx);
    if (!(step < lastStep)) {
      if (iter > kSettledIteration) return true;
      if (iter > 0) return false;
    }
    lastStep = step;
    if (!polish && ComplexAbs(x) * eps >= step) return true;
    PollInterrupt();
  }
  return false;
}

bool PolyRootsWithDeflation(const Complex* a, int m, Complex* roots) {
  // Coefficients that are not finite, or a vanishing leading one, give no roots to trust.
  bool usable = a[m].re != 0 || a[m].im != 0;
  for (int j = 0; j <= m; ++j) usable = usable && IsFiniteComplex(a[j]);
  if (!usable) {
    for (int j = 0; j < m; ++j) roots[j] = {NotANumber, NotANumber};
    return false;
  }
  std::vector<Complex> ad(a, a + m + 1);
  Complex start = a[0];
  for (size_t j = static_cast<size_t>(m); j >= 1; --j) {  // m, the degree, is not negative
    Complex x = start;
    for (int k = 1; k <= kMaxRestarts; ++k) {
      if (LaguerreRoot(ad.data(), static_cast<int>(j), x, kRootTolerance, false)) break;
      // A start where the step vanishes (0 for x^4 - 9) must move, or every restart repeats it.
      x.re = x.re * k + 0.1 * k;
      x.im = x.im / k + 0.05 * k;
    }
    start = {x.re, -x.im};
    if (std::fabs(x.re) * 2 * kRootTolerance >= std::fabs(x.im)) x.im = 0;
    roots[j - 1] = x;
    Complex b = ad[j];
    for (size_t jj = j; jj-- > 0;) {
      Complex c = ad[jj];
      ad[jj] = b;
      b = ComplexAdd(ComplexMul(x, b), c);
      PollInterrupt();
    }
  }
  bool all = true;
  for (int j = 0; j < m; ++j) {
    if (!LaguerreRoot(a, m, roots[j], kRootTolerance, true) || !IsFiniteComplex(roots[j]) ||
        !HasSmallResidual(a, m, roots[j])) {
      roots[j] = {NotANumber, NotANumber};
      all = false;
    }
  }
  return all && RootsRebuildPolynomial(a, m, roots);
}

}  // namespace zv
