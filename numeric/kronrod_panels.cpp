#include "numeric/kronrod_panels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/float_values.h"

namespace zv {
namespace {

// The Kronrod weights of the nodes; the odd-indexed nodes and the centre are the 7-point Gauss
// nodes, with the Gauss weights below.
constexpr double kKronrodWeights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double kGaussWeights[4] = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};
constexpr int kKronrodPairs = 7;
constexpr int kKronrodPoints = 2 * kKronrodPairs + 1;

constexpr double kDoubleEpsilon = std::numeric_limits<double>::epsilon();

double AbsoluteParts(Complex z) { return std::fabs(z.re) + std::fabs(z.im); }

// One part (real or imaginary) of the integrand at the fifteen nodes: the Kronrod value, and the
// estimate and magnitude that go with it, all for a panel of half-width `half`.
struct KronrodPart {
  double value, error, magnitude;
};

// centre: the value at the centre; pairs[j]: the values at -x_j and +x_j.
KronrodPart RuleOnPart(double centre, const double (&pairs)[kKronrodPairs][2], double half) {
  double kronrod = kKronrodWeights[kKronrodPairs] * centre;
  double gauss = kGaussWeights[kKronrodPairs / 2] * centre;
  double absolute = kKronrodWeights[kKronrodPairs] * std::fabs(centre);
  for (int j = 0; j < kKronrodPairs; ++j) {
    double sum = pairs[j][0] + pairs[j][1];
    kronrod += kKronrodWeights[j] * sum;
    absolute += kKronrodWeights[j] * (std::fabs(pairs[j][0]) + std::fabs(pairs[j][1]));
    if (j % 2 == 1) gauss += kGaussWeights[j / 2] * sum;
  }
  // How far the integrand strays from its mean over the panel: the scale against which the two
  // rules' difference is judged.
  double mean = kronrod / 2;
  double spread = kKronrodWeights[kKronrodPairs] * std::fabs(centre - mean);
  for (int j = 0; j < kKronrodPairs; ++j)
    spread += kKronrodWeights[j] * (std::fabs(pairs[j][0] - mean) + std::fabs(pairs[j][1] - mean));
  double width = std::fabs(half);
  spread *= width;
  absolute *= width;
  double error = std::fabs((kronrod - gauss) * half);
  // The Gauss rule's error overstates the Kronrod rule's by far on a smooth integrand: the
  // difference is scaled down the more it is below the spread, but never raised above it.
  if (spread != 0 && error != 0)
    error = spread * std::min(1.0, std::pow(200 * error / spread, 1.5));
  // Never below what rounding leaves of the sum.
  if (absolute > std::numeric_limits<double>::min() / (50 * kDoubleEpsilon))
    error = std::max(50 * kDoubleEpsilon * absolute, error);
  return {kronrod * half, error, absolute};
}

// A part of the value within the rounding of the integral of |f| is what cancellation leaves of 0
// (an odd integrand over an interval symmetric about 0 gave 8.7e-19): it is 0.
constexpr double kCancellationRounding = 4 * kDoubleEpsilon;

Complex WithoutCancellationNoise(Complex value, double magnitude) {
  const double noise = kCancellationRounding * magnitude;
  if (std::fabs(value.re) <= noise) value.re = 0;
  if (std::fabs(value.im) <= noise) value.im = 0;
  return value;
}

}  // namespace

KronrodIntegrator::Panel KronrodIntegrator::RulePanel(double lo, double hi, int depth) {
  const double centre = (lo + hi) / 2, half = (hi - lo) / 2;
  Complex atCentre = f_.ValueAt(centre);
  double re[kKronrodPairs][2], im[kKronrodPairs][2];
  for (int j = 0; j < kKronrodPairs; ++j) {
    for (int side = 0; side < 2; ++side) {
      Complex value = f_.ValueAt(centre + (side == 0 ? -half : half) * kKronrodNodes[j]);
      re[j][side] = value.re;
      im[j][side] = value.im;
    }
  }
  evaluations_ += kKronrodPoints;
  KronrodPart real = RuleOnPart(atCentre.re, re, half);
  KronrodPart imaginary = RuleOnPart(atCentre.im, im, half);
  return {lo,
          hi,
          depth,
          {real.value, imaginary.value},
          real.error + imaginary.error,
          real.magnitude + imaginary.magnitude};
}

double KronrodIntegrator::Urgency(const Panel& panel) const {
  // The whole interval is always halved once: its own estimate is never checked by another
  // layout of nodes.
  if (panel.depth < std::max(limits_.minDepth, 1)) return PlusInfinity;
  return panel.error;
}

Complex KronrodIntegrator::Integrate(double lo, double hi) {
  evaluations_ = 0;
  auto lessUrgent = [this](const Panel& a, const Panel& b) { return Urgency(a) < Urgency(b); };
  std::vector<Panel> panels{RulePanel(lo, hi, 0)};
  Complex value = panels.front().value;
  double error = panels.front().error, magnitude = panels.front().magnitude;
  for (;;) {
    error_ = error;
    if (std::isnan(value.re) || std::isnan(value.im)) return {NotANumber, value.im};
    auto settled = [&] {
      return Urgency(panels.front()) != PlusInfinity &&
             error <= std::max(limits_.tolerance * AbsoluteParts(value),
                               kRoundingFloorLeast * magnitude);
    };
    if (settled()) {
      // The running sums drift with every panel replaced: settle on the sums taken afresh.
      value = {0, 0};
      error = magnitude = 0;
      for (const Panel& panel : panels) {
        value = {value.re + panel.value.re, value.im + panel.value.im};
        error += panel.error;
        magnitude += panel.magnitude;
      }
      error_ = error;
      if (settled()) return WithoutCancellationNoise(value, magnitude);
    }
    if (panels.front().depth >= limits_.maxDepth ||
        evaluations_ + 2 * kKronrodPoints > limits_.maxEvaluations)
      return {NotANumber, value.im};
    std::pop_heap(panels.begin(), panels.end(), lessUrgent);
    const Panel whole = panels.back();
    panels.pop_back();
    const double middle = (whole.lo + whole.hi) / 2;
    Panel halves[2] = {RulePanel(whole.lo, middle, whole.depth + 1),
                       RulePanel(middle, whole.hi, whole.depth + 1)};
    Complex sum = {halves[0].value.re + halves[1].value.re,
                   halves[0].value.im + halves[1].value.im};
    double disagreement = AbsoluteParts({sum.re - whole.value.re, sum.im - whole.value.im});
    if (disagreement > whole.error + halves[0].error + halves[1].error)
      for (Panel& half : halves) half.error = std::max(half.error, disagreement / 2);
    value = {value.re + sum.re - whole.value.re, value.im + sum.im - whole.value.im};
    error += halves[0].error + halves[1].error - whole.error;
    magnitude += halves[0].magnitude + halves[1].magnitude - whole.magnitude;
    for (const Panel& half : halves) {
      panels.push_back(half);
      std::push_heap(panels.begin(), panels.end(), lessUrgent);
    }
  }
}

}  // namespace zv
