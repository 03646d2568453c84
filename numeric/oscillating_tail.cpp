#include "numeric/oscillating_tail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/float_values.h"

namespace zv {
namespace {

// The scan for the first zero moves by this step; later ones by a fraction of the last part.
constexpr double kFirstStep = 0.125;
constexpr int kScanStepsPerPart = 8;
// A scan that finds no zero in this many steps ends the tail: the integrand is no wave there.
constexpr int kMaxScanSteps = 512;
// A zero is located to this fraction of the scan step: an error δ in a cut changes a part by
// about f'·δ² at a sign change (f''·δ³ at a dip), far below the tolerance.
constexpr double kZeroPrecision = 1e-7;
// A bound on the bisection and golden-section steps, whatever the rounding far out.
constexpr int kMaxSearchSteps = 100;
// A local minimum of |f| counts as a dip to zero when it is this far below the peak since the
// last zero.
constexpr double kDipFraction = 0.25;
// The transform takes the last kLevinTerms parts; the value is accepted when kAgreements
// successive transforms agree.
constexpr int kLevinTerms = 10;
constexpr int kAgreements = 3;
constexpr int kMaxParts = 400;
constexpr double kPartTolerance = 1e-4;
constexpr double kLeastPartTolerance = 1e-14;
// The decay of the parts is fitted over positions that span this factor; parts of one sign must
// fall at least like n^-kLeastOneSignDecay to make a convergent sum; a fitted limit above this
// fraction of the last part is taken as parts that do not tend to 0.
constexpr double kFitSpan = 4;
constexpr double kLeastOneSignDecay = 1.25;
constexpr double kLeastLimitFraction = 0.25;
constexpr double kMaxFitExponent = 50;
// Parts that fail the decay at positions this many times the first full part's end the work.
constexpr double kGiveUpSpan = 16;
// A turn of sampled values counts when it undoes this fraction of the larger of the two values.
constexpr double kTurnFraction = 0.5;
constexpr int kOscillatingTurns = 4;

class TailScanner {
 public:
  TailScanner(Integrand& f, int direction) : f_(f), direction_(direction) {}

  double Value(double x) {
    ++evaluations_;
    Complex v = f_.ValueAt(x);
    if (v.im != 0) nonReal_ = true;
    return v.re;
  }

  // The next zero beyond `from` with scan steps of `step`: a sign change found by bisection, or
  // a dip of |f| to near zero found by golden-section search. False when there is none within
  // the scan or a value is no finite number.
  bool NextZero(double from, double step, double& zero) {
    double x0 = from, f0 = Value(from);
    double x1 = 0, f1 = 0;
    double peak = std::fabs(f0);
    for (int i = 1; i <= kMaxScanSteps && !nonReal_; ++i) {
      double x = from + direction_ * i * step, fx = Value(x);
      if (!std::isfinite(fx)) return false;
      if (fx == 0) {
        zero = x;
        return true;
      }
      // The value at `from` (a zero found before, up to rounding) has no sign to compare.
      if (i >= 2 && ((f1 < 0 && fx > 0) || (f1 > 0 && fx < 0))) {
        zero = Bisect(x1, f1, x, step * kZeroPrecision);
        return true;
      }
      if (i >= 2 && std::fabs(f1) < std::fabs(f0) && std::fabs(f1) < std::fabs(fx) &&
          std::fabs(f1) <= kDipFraction * peak) {
        zero = LeastMagnitude(x0, x, step * kZeroPrecision);
        return true;
      }
      peak = std::max(peak, std::fabs(fx));
      if (i >= 2) x0 = x1, f0 = f1;
      x1 = x, f1 = fx;
    }
    return false;
  }

  uint32_t evaluations() const { return evaluations_; }
  bool nonReal() const { return nonReal_; }

 private:
  double Bisect(double a, double fa, double b, double precision) {
    for (int i = 0; i < kMaxSearchSteps && std::fabs(b - a) > precision; ++i) {
      double m = (a + b) / 2;
      if (m == a || m == b) break;  // far out, the step is below the spacing of doubles
      double fm = Value(m);
      if (fm == 0) return m;
      if ((fm < 0) == (fa < 0)) {
        a = m;
        fa = fm;
      } else {
        b = m;
      }
    }
    return (a + b) / 2;
  }

  double LeastMagnitude(double a, double b, double precision) {
    const double kGolden = 0.6180339887498949;
    double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
    double fc = std::fabs(Value(c)), fd = std::fabs(Value(d));
    for (int i = 0; i < kMaxSearchSteps && std::fabs(b - a) > precision && c != d; ++i) {
      if (fc < fd) {
        b = d, d = c, fd = fc;
        c = b - kGolden * (b - a);
        fc = std::fabs(Value(c));
      } else {
        a = c, c = d, fc = fd;
        d = a + kGolden * (b - a);
        fd = std::fabs(Value(d));
      }
    }
    return (a + b) / 2;
  }

  Integrand& f_;
  int direction_;
  uint32_t evaluations_ = 0;
  bool nonReal_ = false;
};

// The decay of the parts' magnitudes g over their positions ν (a part's distance from 0 over its
// width, which counts the waves from 0 whatever their spacing), fitted through three parts as
// g = L + C·ν^-p.
struct PartFit {
  bool decays;   // the magnitudes fall, and faster than any power that the three can tell from 0
  double p;      // the exponent (very large for a faster than power decay)
  double limit;  // L as a fraction of the last magnitude
};

PartFit FitPartDecay(double n1, double g1, double n2, double g2, double n3, double g3) {
  if (!(g1 > g2 && g2 > g3 && g3 > 0)) return {false, 0, 0};
  auto ratio = [&](double p) {
    double a = std::pow(n1, -p), b = std::pow(n2, -p), c = std::pow(n3, -p);
    return (a - b) / (b - c);
  };
  double r = (g1 - g2) / (g2 - g3);
  // The ratio grows with p from its value as p tends to 0.
  if (r <= std::log(n2 / n1) / std::log(n3 / n2)) return {false, 0, 0};
  double lo = 0, hi = kMaxFitExponent;
  if (r >= ratio(hi)) return {true, hi, 0};
  for (int i = 0; i < 60; ++i) {
    double mid = (lo + hi) / 2;
    (ratio(mid) < r ? lo : hi) = mid;
  }
  double p = (lo + hi) / 2, c = (g2 - g3) / (std::pow(n2, -p) - std::pow(n3, -p));
  return {true, p, (g3 - c * std::pow(n3, -p)) / g3};
}

// Whether the parts decay fast enough for their sum to converge (undecided while their signs
// have no pattern or their positions span too little): the last kLevinTerms alternate
// in sign or keep one; the magnitudes, fitted over positions that span a factor kFitSpan, fall
// like n^-p with p > 0 (p >= kLeastOneSignDecay for parts of one sign) towards a limit that is
// not clearly above 0. A decay to a small constant that the window cannot tell from a power
// (sin(x)·(1 + 1000/x) seen up to x = 100) is beyond any finite look at the tail.
enum class Decay { kUndecided, kConverges, kDiverges };

Decay PartsDecay(std::span<const double> parts, std::span<const double> positions) {
  size_t last = parts.size() - 1;
  bool alternate = true, oneSign = true;
  for (size_t j = parts.size() - kLevinTerms + 1; j <= last; ++j) {
    if ((parts[j] < 0) == (parts[j - 1] < 0)) alternate = false;
    if ((parts[j] < 0) != (parts[j - 1] < 0)) oneSign = false;
  }
  if (!alternate && !oneSign) return Decay::kUndecided;
  // The first part, from the start to the first zero, is a fraction of a wave.
  size_t first = 0;
  for (size_t j = 1; j < last && positions[j] * kFitSpan <= positions[last]; ++j) first = j;
  if (first == 0) return Decay::kUndecided;
  double middle = std::sqrt(positions[first] * positions[last]);
  size_t mid = first + 1;
  for (size_t j = first + 1; j < last; ++j)
    if (std::fabs(std::log(positions[j] / middle)) < std::fabs(std::log(positions[mid] / middle)))
      mid = j;
  if (mid >= last) return Decay::kUndecided;
  PartFit fit = FitPartDecay(positions[first], std::fabs(parts[first]), positions[mid],
                             std::fabs(parts[mid]), positions[last], std::fabs(parts[last]));
  bool converges = fit.decays && fit.limit <= kLeastLimitFraction &&
                   fit.p >= (alternate ? 0 : kLeastOneSignDecay);
  return converges ? Decay::kConverges : Decay::kDiverges;
}

}  // namespace

double LevinU(std::span<const double> sums, std::span<const double> terms, int firstIndex) {
  int k = static_cast<int>(sums.size()) - 1;
  double last = firstIndex + k, numerator = 0, denominator = 0, binomial = 1;
  for (int j = 0; j <= k; ++j) {
    double n = firstIndex + j, omega = n * terms[j];
    if (omega == 0) return NotANumber;
    double c = (j % 2 ? -binomial : binomial) * std::pow(n / last, k - 1);
    numerator += c * sums[j] / omega;
    denominator += c / omega;
    binomial = binomial * (k - j) / (j + 1);
  }
  return numerator / denominator;
}

bool ValuesOscillate(std::span<const double> values) {
  int direction = 0, turns = 0;
  double extreme = NotANumber;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    if (std::isnan(extreme) || direction * (v - extreme) > 0) {
      extreme = v;
    } else if (std::fabs(v - extreme) >
               kTurnFraction * std::max(std::fabs(extreme), std::fabs(v))) {
      turns += direction != 0;
      direction = v > extreme ? 1 : -1;
      extreme = v;
    }
  }
  return turns >= kOscillatingTurns;
}

OscillatingTailResult IntegrateOscillatingTail(Integrand& f, double start, int direction,
                                               const AdaptiveLimits& limits) {
  OscillatingTailResult result{{NotANumber, 0}, false, 0};
  TailScanner scanner(f, direction);
  std::vector<double> parts, sums, estimates, positions;
  // The transform magnifies the errors of the parts (most for sums that converge slowly, like
  // those of parts of one sign): the parts are integrated far below the tolerance.
  AdaptiveLimits partLimits = limits;
  partLimits.tolerance = std::max(limits.tolerance * kPartTolerance, kLeastPartTolerance);
  double from = start, step = kFirstStep, sum = 0;
  uint32_t panelEvaluations = 0;
  auto spent = [&] { return scanner.evaluations() + panelEvaluations; };
  while (static_cast<int>(parts.size()) < kMaxParts) {
    double zero;
    bool found = scanner.NextZero(from, step, zero);
    result.evaluations = spent();
    if (scanner.nonReal()) return result;
    // With no zero at all the integrand is no wave; past a few zeros it stopped being one and
    // the sums cannot be trusted.
    if (!found) {
      result.oscillates = !parts.empty();
      return result;
    }
    result.oscillates = true;
    // Far out a step may not move off the last zero: no part can be cut there.
    if (zero == from) return result;
    GaussIntegrator panels(f, partLimits);
    Complex part = panels.Integrate(std::min(from, zero), std::max(from, zero));
    panelEvaluations += panels.evaluations();
    result.evaluations = spent();
    if (!std::isfinite(part.re) || part.im != 0) return result;
    parts.push_back(part.re);
    positions.push_back(std::fabs(from + zero) / 2 / std::fabs(zero - from));
    sum += part.re;
    sums.push_back(sum);
    // The first part runs from the start to the first zero, a fraction of a wave; the scan
    // steps follow the parts after it.
    if (parts.size() >= 2) step = std::fabs(zero - from) / kScanStepsPerPart;
    from = zero;
    if (spent() > limits.maxEvaluations) return result;
    if (parts.size() <= kLevinTerms) continue;
    size_t first = parts.size() - kLevinTerms;
    int firstIndex = static_cast<int>(first) + 1;
    std::span<const double> window(parts.data() + first, kLevinTerms);
    estimates.push_back(
        LevinU(std::span<const double>(sums.data() + first, kLevinTerms), window, firstIndex));
    Decay decay = PartsDecay(parts, positions);
    // Parts that keep failing the decay over many waves (sin(x), x·sin(x)) end the work; a few
    // waves may still be the rise before an envelope falls.
    if (decay == Decay::kDiverges && positions.back() >= kGiveUpSpan * positions[1]) return result;
    if (estimates.size() < kAgreements) continue;
    double estimate = estimates.back(), scale = std::fabs(estimate);
    for (size_t j = first; j < sums.size(); ++j) scale = std::max(scale, std::fabs(sums[j]));
    bool agree = std::isfinite(estimate);
    for (size_t j = estimates.size() - kAgreements; j + 1 < estimates.size(); ++j)
      agree = agree && std::fabs(estimates[j] - estimate) <= limits.tolerance * scale;
    if (agree && decay == Decay::kConverges) {
      result.value = {estimate, 0};
      return result;
    }
  }
  return result;
}

}  // namespace zv
