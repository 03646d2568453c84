/*
 * Integrates a complex-valued function by a three-point rule on panels that are split in three
 * until the estimate settles. Each split reuses the parent's three function values as the
 * midpoints of its parts, so it costs six new evaluations. Acceptance compares the change with a
 * threshold shared by the whole recursion, and a spent limit comes back as an undefined real part
 * that carries through the sums.
 */
#include "numeric/gauss_panels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/float_values.h"

namespace zv {
namespace {

bool HasUndefinedPart(Complex z) { return std::isnan(z.re) || std::isnan(z.im); }

}  // namespace

// Takes the lower median of the non-zero magnitudes, counting non-finite parts as zero: {0, 3, -1,
// 8, 2} gives 2. The result is 0 when nothing is left, including for empty input.
double MiddleMagnitude(std::span<const double> parts) {
  std::vector<double> sorted;
  sorted.reserve(parts.size());
  for (double part : parts) sorted.push_back(std::isfinite(part) ? std::fabs(part) : 0.0);
  std::sort(sorted.begin(), sorted.end());
  size_t firstNonZero = 0;
  while (firstNonZero < sorted.size() && sorted[firstNonZero] == 0) ++firstNonZero;
  if (firstNonZero == sorted.size()) return 0;
  return sorted[(firstNonZero + sorted.size() - 1) / 2];
}

Complex GaussPanelRule(const GaussPanel& p) {
  double width = p.hi - p.lo;
  return {width * (5.0 / 18 * (p.f1.re + p.f3.re) + 8.0 / 18 * p.fm.re),
          width * (5.0 / 18 * (p.f1.im + p.f3.im) + 8.0 / 18 * p.fm.im)};
}

Complex GaussIntegrator::Evaluate(double u) {
  ++evaluations_;
  return f_.ValueAt(u);
}

// Expects lo, hi, xm and fm to be set already; only the two outer nodes are evaluated.
void GaussIntegrator::FillGaussPanel(GaussPanel& p) {
  double delta = (p.hi - p.lo) * kGaussNodeOffset;
  p.x1 = p.xm - delta;
  p.x3 = p.xm + delta;
  p.f1 = Evaluate(p.x1);
  p.f3 = Evaluate(p.x3);
}

void GaussIntegrator::SplitGaussPanel(const GaussPanel& p, GaussPanel (&parts)[3]) {
  double twoDelta = 2 * (p.hi - p.lo) * kGaussNodeOffset;
  // The midpoint of this part is (lo + hi - twoDelta) / 2 = xm - delta, which is the parent's x1;
  // the last part mirrors it with x3.
  parts[0] = {.lo = p.lo, .hi = p.hi - twoDelta, .xm = p.x1, .fm = p.f1};
  parts[1] = {.lo = p.hi - twoDelta, .hi = p.lo + twoDelta, .xm = p.xm, .fm = p.fm};
  parts[2] = {.lo = p.lo + twoDelta, .hi = p.hi, .xm = p.x3, .fm = p.f3};
  for (GaussPanel& part : parts) FillGaussPanel(part);
}

void GaussIntegrator::RaiseThresholdToFloor(const GaussPanel (&parts)[3]) {
  if (floorSet_) return;
  std::vector<double> magnitudes;
  for (const GaussPanel& part : parts)
    for (Complex z : {part.f1, part.fm, part.f3}) magnitudes.insert(magnitudes.end(), {z.re, z.im});
  double scale = MiddleMagnitude(magnitudes);
  threshold_ = std::max(threshold_, limits_.tolerance * kThresholdFloorRatio * scale);
  // If every value so far is zero the flag stays false, so the next split tries again.
  floorSet_ = scale > 0;
}

// Adds the magnitudes of the separate panel values, so parts of 5 and -5 count as 10 even though
// their sum cancels.
double GaussIntegrator::RoundingFloor(const GaussPanel (&parts)[3], Complex whole) const {
  double magnitude = std::fabs(whole.re) + std::fabs(whole.im);
  for (const GaussPanel& part : parts) {
    Complex value = GaussPanelRule(part);
    magnitude += std::fabs(value.re) + std::fabs(value.im);
  }
  return magnitude * std::max(limits_.tolerance * kRoundingFloorRatio, kRoundingFloorLeast);
}

Complex GaussIntegrator::AdaptGaussPanel(const GaussPanel& panel, int depth) {
  Complex whole = GaussPanelRule(panel);
  // Checked before the six evaluations of a split, so the count can pass the limit by up to five.
  if (evaluations_ >= limits_.maxEvaluations) return {NotANumber, whole.im};
  GaussPanel parts[3];
  SplitGaussPanel(panel, parts);
  RaiseThresholdToFloor(parts);
  Complex a = GaussPanelRule(parts[0]), b = GaussPanelRule(parts[1]), c = GaussPanelRule(parts[2]);
  Complex sum = {a.re + b.re + c.re, a.im + b.im + c.im};
  if (HasUndefinedPart(sum)) return sum;
  if (depth >= limits_.maxDepth) return {NotANumber, sum.im};
  double change = std::fabs(sum.re - whole.re) + std::fabs(sum.im - whole.im);
  if (depth >= limits_.minDepth && change <= std::max(threshold_, RoundingFloor(parts, whole))) {
    // Adds half the last change to the finer sum: whole 1.0 and sum 1.2 give 1.3.
    return {(3 * sum.re - whole.re) / 2, (3 * sum.im - whole.im) / 2};
  }
  // The middle sub-panel is about half the parent's width and goes one level deeper, the outer
  // ones, about a quarter of it, two levels.
  Complex refinedB = AdaptGaussPanel(parts[1], depth + 1);
  Complex refinedA = AdaptGaussPanel(parts[0], depth + 2);
  Complex refinedC = AdaptGaussPanel(parts[2], depth + 2);
  return {refinedA.re + refinedB.re + refinedC.re, refinedA.im + refinedB.im + refinedC.im};
}

Complex GaussIntegrator::Integrate(double lo, double hi) {
  GaussPanel top{.lo = lo, .hi = hi, .xm = (lo + hi) / 2};
  top.fm = Evaluate(top.xm);
  FillGaussPanel(top);
  const double parts[] = {top.f1.re, top.f1.im, top.fm.re, top.fm.im, top.f3.re, top.f3.im};
  // This starting threshold can only be raised later, by the first split with a non-zero value.
  threshold_ = MiddleMagnitude(parts) * limits_.tolerance;
  floorSet_ = false;
  return AdaptGaussPanel(top, 0);
}

}  // namespace zv
