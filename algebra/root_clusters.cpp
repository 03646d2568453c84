#include "algebra/root_clusters.h"

#include <algorithm>
#include <cmath>

#include "algebra/poly_roots.h"

namespace zv {
namespace {

// How far apart roots of one cluster may lie, relative to their size (a fourfold root rounds to
// about 1e-4).
constexpr double kClusterRadius = 1e-3;
// How much of its terms' size a derivative may keep at a multiple root: rounding of the
// coefficients and of the evaluation, never the value a pair of distinct roots leaves there.
constexpr double kVanishingAllowance = 1e-13;

// The k-th derivative of the polynomial a at x; size is the sum of its terms' magnitudes.
Complex Derivative(const std::vector<Complex>& a, size_t k, Complex x, double& size) {
  Complex value{0, 0};
  double r = ComplexAbs(x);
  size = 0;
  for (size_t j = a.size(); j-- > k;) {
    double factor = 1;
    for (size_t f = 0; f < k; ++f) factor *= static_cast<double>(j - f);
    Complex term = ComplexMul(a[j], InitComplex(factor));
    value = ComplexAdd(ComplexMul(value, x), term);
    size = size * r + ComplexAbs(term);
  }
  return value;
}

bool IsMultipleRoot(const std::vector<Complex>& a, Complex centre, int multiplicity) {
  for (size_t k = 0; k < static_cast<size_t>(multiplicity); ++k) {
    double size = 0;
    if (!(ComplexAbs(Derivative(a, k, centre, size)) <= kVanishingAllowance * size)) return false;
  }
  return true;
}

// The centre of a cluster of m roots improved by Newton's method on the (m-1)-th derivative, of
// which the multiple root is a simple root; the centre as it was when a step fails.
Complex PolishedCentre(const std::vector<Complex>& a, Complex centre, int m) {
  constexpr int kSteps = 3;
  Complex x = centre;
  for (int step = 0; step < kSteps; ++step) {
    double size = 0;
    Complex slope = Derivative(a, static_cast<size_t>(m), x, size);
    if (ComplexAbs(slope) == 0) return centre;
    Complex next = ComplexSub(x, ComplexDiv(Derivative(a, static_cast<size_t>(m - 1), x, size), slope));
    if (!std::isfinite(next.re) || !std::isfinite(next.im)) return centre;
    x = next;
  }
  return x;
}

// x to 15 significant digits: a whole number of at most 15 digits over a power of ten, both
// exact in doubles, so that the quotient is the double nearest the decimal.
double Rounded15(double x) {
  if (x == 0 || !std::isfinite(x)) return x;
  int digitsBefore = static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
  int shift = 15 - digitsBefore;
  if (shift <= 0 || shift > 22) return x;
  double scale = std::pow(10.0, shift);
  return std::round(x * scale) / scale;
}

}  // namespace

Complex TidyRoot(const std::vector<Complex>& a, Complex x, int m) {
  constexpr double kRoundingUnits = 1e-15;
  Complex t{Rounded15(x.re), Rounded15(x.im)};
  if (t.re == x.re && t.im == x.im) return x;
  for (size_t k = 0; k < static_cast<size_t>(m); ++k) {
    double sizeAtX = 0, sizeAtT = 0;
    double atX = ComplexAbs(Derivative(a, k, x, sizeAtX));
    double atT = ComplexAbs(Derivative(a, k, t, sizeAtT));
    if (!(atT <= std::max(atX, kRoundingUnits * sizeAtT))) return x;
  }
  return t;
}

std::vector<MultipleRoot> MergeRootClusters(const std::vector<Complex>& a,
                                            const std::vector<Complex>& roots) {
  std::vector<MultipleRoot> merged;
  std::vector<bool> used(roots.size());
  for (size_t i = 0; i < roots.size(); ++i) {
    if (used[i]) continue;
    double radius = kClusterRadius * std::max(1.0, ComplexAbs(roots[i]));
    std::vector<size_t> cluster{i};
    Complex sum = roots[i];
    for (size_t j = i + 1; j < roots.size(); ++j) {
      if (used[j] || ComplexAbs(ComplexSub(roots[j], roots[i])) > radius) continue;
      cluster.push_back(j);
      sum = ComplexAdd(sum, roots[j]);
    }
    int m = static_cast<int>(cluster.size());
    Complex centre = ComplexDiv(sum, InitComplex(m));
    if (std::fabs(centre.re) * 2 * kRootTolerance >= std::fabs(centre.im)) centre.im = 0;
    if (m > 1 && IsMultipleRoot(a, centre, m)) {
      for (size_t j : cluster) used[j] = true;
      Complex polished = PolishedCentre(a, centre, m);
      if (ComplexAbs(ComplexSub(polished, centre)) <= radius && IsMultipleRoot(a, polished, m))
        centre = polished;
      if (std::fabs(centre.re) * 2 * kRootTolerance >= std::fabs(centre.im)) centre.im = 0;
      merged.push_back({centre, m});
    } else {
      used[i] = true;
      merged.push_back({roots[i], 1});
    }
  }
  return merged;
}

}  // namespace zv
