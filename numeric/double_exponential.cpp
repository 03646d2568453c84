#include "numeric/double_exponential.h"

#include <algorithm>
#include <cmath>

#include "base/float_values.h"

namespace zv {
namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr int kMaxLevels = 9;   // the step 2^-8 at the finest level
// The nodes beyond fall on the ends or past the number range; a singular end like x^(-0.9)
// needs nodes this close to it (about 1e-200 away) for its last part to be negligible.
constexpr double kTMax = 6.5;
// The least scale of the agreement, as a fraction of the integral of |f|: cancelling parts
// leave a value near 0 that no relative tolerance could reach.
constexpr double kScaleFraction = 1e-6;

// One node of the substitution: the abscissa and the weight, false where it falls on an end (or
// past the number range) and adds nothing.
class Substitution {
 public:
  Substitution(double a, double b) : a_(a), b_(b) {}

  bool Node(double t, double& x, double& w) const {
    double s = kHalfPi * std::sinh(t), ds = kHalfPi * std::cosh(t);
    bool aInf = std::isinf(a_), bInf = std::isinf(b_);
    if (aInf && bInf) {
      x = std::sinh(s);
      w = ds * std::cosh(s);
    } else if (bInf) {
      double e = std::exp(s);
      x = a_ + e;
      w = ds * e;
    } else if (aInf) {
      double e = std::exp(s);
      x = b_ - e;
      w = ds * e;
    } else {
      // The distance to the nearer end, computed directly so that nodes close to an end keep
      // their precision: hw (1 - tanh |s|) = 2 hw / (e^(2|s|) + 1).
      double hw = (b_ - a_) / 2;
      double gap = 2 * hw / (std::exp(2 * std::fabs(s)) + 1);
      x = s < 0 ? a_ + gap : b_ - gap;
      double c = std::cosh(s);
      w = hw * ds / (c * c);
      if (x <= a_ || x >= b_) return false;
    }
    return std::isfinite(x) && std::isfinite(w) && w > 0;
  }

 private:
  double a_, b_;
};

}  // namespace

DoubleExponentialResult IntegrateDoubleExponential(Integrand& f, double a, double b,
                                                   double tolerance, uint32_t maxEvaluations) {
  Substitution sub(a, b);
  DoubleExponentialResult result{{NotANumber, 0}, PlusInfinity, 0};
  Complex sum{};
  double absSum = 0;  // the sum of |w f|, the scale of an integral that comes out near 0
  // A value that is no number far out (an overflow next to an end or in a tail) ends the
  // sum on that side; anywhere else the integral is undefined.
  auto add = [&](double t) {
    double x, w;
    if (!sub.Node(t, x, w)) return true;
    Complex v = f.ValueAt(x);
    ++result.evaluations;
    if (!std::isfinite(v.re) || !std::isfinite(v.im)) return std::fabs(t) > 1;
    sum.re += w * v.re;
    sum.im += w * v.im;
    absSum += w * std::hypot(v.re, v.im);
    return true;
  };
  double h = 1;
  Complex previous{NotANumber, 0};
  double previousAbs = 0;
  for (int level = 0; level < kMaxLevels; ++level) {
    // Level 0 takes every multiple of h, the later ones the odd multiples of the halved step.
    double step = level == 0 ? h : 2 * h;
    double first = level == 0 ? 0 : h;
    if (level == 0 && !add(0)) return result;
    for (double t = first == 0 ? step : first; t <= kTMax; t += step) {
      if (!add(t) || !add(-t)) return result;
      if (result.evaluations > maxEvaluations) return result;
    }
    Complex estimate{h * sum.re, h * sum.im};
    if (level > 0) {
      double change = std::hypot(estimate.re - previous.re, estimate.im - previous.im);
      double abs = h * absSum;
      double size = std::max(std::hypot(estimate.re, estimate.im), abs * kScaleFraction);
      result.error = change;
      // The integral of |f| must settle too: a singularity inside the range (1/x over [-1, 1])
      // cancels between symmetric nodes to a value that looks settled but is no integral.
      if (level >= 3 && change <= tolerance * size &&
          std::fabs(abs - previousAbs) <= tolerance * abs) {
        result.value = estimate;
        return result;
      }
    }
    previous = estimate;
    previousAbs = h * absSum;
    h /= 2;
  }
  return result;
}

}  // namespace zv
