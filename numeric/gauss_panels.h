// Adaptive three-point Gauss–Legendre integration of one interval. A panel keeps its three node
// values; refining it splits it into three panels centred on its nodes, so each node value is
// the centre value of a sub-panel and every sub-panel costs two new evaluations. A panel is
// accepted when its three sub-panels agree with it to within the error threshold: the
// tolerance times the middle magnitude of the integrand's first node values, never less than a
// small fraction of the magnitude seen at the first refinement (so an integrand that happens to
// vanish at its first nodes cannot make the threshold zero), and the whole interval has a
// budget of evaluations. A panel whose change is below what rounding leaves of its own value is
// accepted too: where the integrand is many orders of magnitude above its first node values
// (next to the cut of a tail, at a narrow peak) the threshold could never be met otherwise.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "numeric/complex.h"

namespace zv {

// The function integrated, at an abscissa.
class Integrand {
 public:
  virtual Complex ValueAt(double u) = 0;

 protected:
  ~Integrand() = default;
};

// Half the distance between the outer nodes of a panel, as a fraction of its width: half of
// the square root of 3/5.
constexpr double kGaussNodeOffset = 0.3872983346207417;
// The threshold's floor as a fraction of the magnitude seen at the first refinement.
constexpr double kThresholdFloorRatio = 1e-3;
// A panel whose change is below this fraction of the tolerance, relative to the panel's own
// magnitude, is settled: its relative error is far below what is asked of the whole. Never
// below the rounding of a few dozen operations.
constexpr double kRoundingFloorRatio = 1e-4;
constexpr double kRoundingFloorLeast = 64 * std::numeric_limits<double>::epsilon();

struct GaussPanel {
  double lo = 0, hi = 0;          // the ends (lo > hi integrates backwards)
  double x1 = 0, xm = 0, x3 = 0;  // the nodes xm - δ, xm, xm + δ
  Complex f1{}, fm{}, f3{};       // the integrand at the nodes
};

struct AdaptiveLimits {
  double tolerance;         // relative to the integrand's magnitude
  int minDepth;             // no panel above this depth is accepted
  int maxDepth;             // a panel at this depth makes the result undefined
  uint32_t maxEvaluations;  // past this many evaluations the result is undefined
};

// The middle of the non-zero magnitudes of `parts` (a part that is no finite number counts as
// 0); 0 when every part is 0.
double MiddleMagnitude(std::span<const double> parts);
// The three-point rule over a filled panel: width × (5/18 (f1 + f3) + 8/18 fm).
Complex GaussPanelRule(const GaussPanel& panel);

class GaussIntegrator {
 public:
  GaussIntegrator(Integrand& f, const AdaptiveLimits& limits) : f_(f), limits_(limits) {}
  // The integral over [lo, hi]; its real part is undefined when a panel reaches the greatest
  // depth or the evaluations run out.
  Complex Integrate(double lo, double hi);
  uint32_t evaluations() const { return evaluations_; }

 private:
  Complex Evaluate(double u);
  // Fills the outer nodes and their values from lo, hi, xm and fm.
  void FillGaussPanel(GaussPanel& panel);
  // The three sub-panels centred on the parent's nodes, filled.
  void SplitGaussPanel(const GaussPanel& panel, GaussPanel (&parts)[3]);
  // The change that rounding alone can cause in a panel split into `parts`.
  double RoundingFloor(const GaussPanel (&parts)[3], Complex whole) const;
  // The refined value of a panel.
  Complex AdaptGaussPanel(const GaussPanel& panel, int depth);
  // Raises the threshold to its floor, taken from the first refinement that saw a value that is
  // not zero.
  void RaiseThresholdToFloor(const GaussPanel (&parts)[3]);

  Integrand& f_;
  AdaptiveLimits limits_;
  double threshold_ = 0;
  bool floorSet_ = false;
  uint32_t evaluations_ = 0;
};

}  // namespace zv
