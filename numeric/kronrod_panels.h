// Globally adaptive integration of one interval by the 7-point Gauss rule and its 15-point
// Kronrod extension on each panel. The two rules share the Gauss nodes, so a panel's error
// estimate (their difference, scaled by how smooth the integrand looks across the panel) costs no
// evaluation beyond the fifteen that give its value. The panel with the largest estimate is halved
// until the estimates add up to the tolerance relative to the value, or to what rounding leaves of
// the integrand's magnitude where the value cancels towards 0.
//
// A rule can alias: an integrand that happens to be small at every node of a panel makes both
// rules agree on a wrong value. No value is therefore taken before every panel has been halved at
// least once, and when the halves of a panel disagree with it by more than the three estimates
// allow, the estimates there were fooled: the halves carry the disagreement as their error, so
// they are halved again until the layouts agree.
#pragma once

#include <cstdint>

#include "numeric/complex.h"
#include "numeric/gauss_panels.h"

namespace zv {

// The 15-point Kronrod nodes on [-1, 1]: ±each, the outer ones first, and the centre last.
inline constexpr double kKronrodNodes[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};

class KronrodIntegrator {
 public:
  KronrodIntegrator(Integrand& f, const AdaptiveLimits& limits) : f_(f), limits_(limits) {}
  // The integral over [lo, hi] (lo > hi integrates backwards); its real part is undefined when a
  // panel needing work is at the greatest depth, when the evaluations run out, or when the
  // integrand is undefined at a node.
  Complex Integrate(double lo, double hi);
  uint32_t evaluations() const { return evaluations_; }
  // The estimated error of the last value: the sum of its panels' estimates.
  double error() const { return error_; }

 private:
  struct Panel {
    double lo, hi;
    int depth;  // halvings from the whole interval
    Complex value;
    double error;      // the estimate, real and imaginary parts added
    double magnitude;  // the rule's integral of |f|, real and imaginary parts added
  };
  Panel RulePanel(double lo, double hi, int depth);
  // The order in which panels are worked on: those above the least depth first, then the
  // largest estimate.
  double Urgency(const Panel& panel) const;

  Integrand& f_;
  AdaptiveLimits limits_;
  uint32_t evaluations_ = 0;
  double error_ = 0;
};

}  // namespace zv
