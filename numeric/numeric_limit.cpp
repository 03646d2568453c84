#include "numeric/numeric_limit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "base/errors.h"
#include "base/work_budget.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/number_text.h"
#include "numeric/calc.h"
#include "numeric/calc_handlers.h"
#include "numeric/central_difference.h"
#include "numeric/compiled_eval.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/precise_limit.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The comparisons below are written so that an undefined value gives the wanted answer: every
// ordered comparison with NaN is false, so !(p >= q) holds for NaN where p < q does not.

constexpr double kSameValue = 1e-5;     // values this close count as equal
constexpr double kHuge = 1e50;          // beyond it a history grows towards an infinity
constexpr double kTiny = 1e-20;         // below it a history decays to zero
constexpr double kExtremeLow = 1e-200;  // a value this small or ...
constexpr double kExtremeHigh = 1e200;  // ... this large ends the approach
constexpr double kSnapToZero = 1e-13;
constexpr int kTrendSteps = 5;          // steps a trend must last
constexpr int kMaxGrowingSteps = 20;    // growing differences beyond which trends are ignored
constexpr size_t kShortTextLength = 10;
constexpr double kInfinityStartUp = 10492842;
constexpr double kInfinityStartDown = -10392023;
constexpr double kInfinityFactor = 100;

// A limit as an approach found it, and how far from the true limit it may lie: 0 where the
// value is the limit's own (a short number settled on, a constant run, the value at the point,
// many-digit samples), else what the last steps or the extrapolation leave uncertain.
struct LimitEstimate {
  double value;
  double error = 0;
};

// The body's latest values, newest first.
class LimitHistory {
 public:
  static constexpr size_t kSize = 20;
  explicit LimitHistory(double start) { values_[0] = start; }
  double operator[](size_t i) const { return values_[i]; }
  void ReplaceNewest(double v) { values_[0] = v; }
  void Add(double v) {
    std::copy_backward(values_.begin(), values_.end() - 1, values_.end());
    values_[0] = v;
    count_ = std::min(count_ + 1, kSize);
  }
  // Whether every entry from H1 on satisfies own(H[i]) and pair(H[i], H[j]) for each older H[j].
  template <class Own, class Pair>
  bool TrendFromSecond(Own&& own, Pair&& pair) const {
    for (size_t i = 1; i < count_; ++i) {
      if (!own(values_[i])) return false;
      for (size_t j = i + 1; j < count_; ++j)
        if (!pair(values_[i], values_[j])) return false;
    }
    return true;
  }
  // Some three consecutive entries whose newer difference is more than three times the older
  // (which is not zero).
  bool DifferencesGrow() const {
    for (size_t i = 0; i <= 16 && i + 2 < count_; ++i) {
      double newer = std::fabs(values_[i] - values_[i + 1]);
      double older = std::fabs(values_[i + 1] - values_[i + 2]);
      if (!(3 * older >= newer) && older > 0) return true;
    }
    return false;
  }
  // An entry that the next three older entries all repeat; NaN when there is none.
  double RepeatedValue() const {
    for (size_t i = 0; i + 3 < count_; ++i) {
      bool repeated = true;
      for (size_t j = i + 1; j <= i + 3; ++j)
        if (std::fabs(values_[i] - values_[j]) > kSameValue) repeated = false;
      if (repeated) return values_[i];
    }
    return NotANumber;
  }
  // The newest entries keep one sign and grow in size by steps that never shrink, as the
  // distance to the point halves: a pole (the steps double for 1/x, grow by sqrt(2) for 1/sqrt(x))
  // or a logarithm (equal steps). An approach to a finite value takes steps that shrink.
  bool GrowsWithoutBound() const {
    constexpr size_t kRun = 12;
    constexpr double kNotShrinking = 0.999;
    if (count_ < kRun) return false;
    for (size_t i = 0; i + 1 < kRun; ++i)
      if (!(values_[i] * values_[i + 1] > 0) ||
          !(std::fabs(values_[i]) > std::fabs(values_[i + 1])))
        return false;
    for (size_t i = 0; i + 2 < kRun; ++i) {
      double newer = std::fabs(values_[i]) - std::fabs(values_[i + 1]);
      double older = std::fabs(values_[i + 1]) - std::fabs(values_[i + 2]);
      if (!(newer >= kNotShrinking * older)) return false;
    }
    return true;
  }
  // The newest entries agree to the last digits: the approach has settled where it stopped.
  bool NewestHaveSettled() const {
    constexpr size_t kRun = 4;
    constexpr double kLastDigits = 1e-12;
    if (count_ < kRun) return false;
    double close = kLastDigits * std::fmax(1.0, std::fabs(values_[0]));
    for (size_t i = 1; i < kRun; ++i)
      if (!(std::fabs(values_[i] - values_[0]) <= close)) return false;
    return true;
  }
  // The five newest entries agree to within kTiny.
  bool NewestAreConstant() const {
    for (size_t i = 0; i < 5; ++i)
      for (size_t j = i + 1; j < 5; ++j)
        if (std::fabs(values_[i] - values_[j]) > kTiny) return false;
    return true;
  }

 private:
  std::array<double, kSize> values_{};
  size_t count_ = 1;
};

// Writes v's 14-digit text; true when it has fewer than ten characters (a short number).
bool ShortText(double v, char (&text)[kNumberBufferSize]) {
  FormatReal(v, text, true, 2);
  return std::strlen(text) < kShortTextLength;
}

// The trends of a history: decay to zero, growth to +∞ and to −∞.
bool IsTiny(double value) { return !(std::fabs(value) >= kTiny); }
bool NoFartherFromZero(double value, double older) {
  return !(std::fabs(value) > std::fabs(older));
}
bool IsHugePositive(double value) { return value > kHuge; }
bool NotBelowOlder(double value, double older) { return !(older > value); }
bool IsHugeNegative(double value) { return !(value >= -kHuge); }
bool NotAboveOlder(double value, double older) { return older >= value; }

// Watches the steps between successive values. An approach whose steps had shrunk to a small
// fraction of the value and then grow by orders of magnitude has run out of significant digits
// (1 + 1/x rounding towards 1, a difference of nearly equal numbers): the values from there on
// are rounding noise, and the value where the steps were smallest is the best the arithmetic
// can give.
class SignificanceGuard {
 public:
  // Records the step to v; true once the steps, after settling, have grown past the noise bound.
  bool Update(double previous, double v) {
    const double stepBefore = lastStep_;
    lastStep_ = std::fabs(v - previous);
    if (std::isnan(lastStep_)) return false;
    // Once noise has shown, equal neighbours are chance, not convergence: the best stays put.
    if (!lostDigits_ && !(lastStep_ >= smallestStep_)) {
      smallestStep_ = lastStep_;
      best_ = v;
      bestError_ = std::fmax(lastStep_, stepBefore);
      return false;
    }
    if (Noisy()) lostDigits_ = true;
    return lostDigits_ && Noisy();
  }
  // The newest step is noise (the approach has lost its digits and not found them again).
  bool Noisy() const {
    double scale = std::fmax(1.0, std::fabs(best_));
    bool hadSettled = smallestStep_ <= kSettledFraction * scale;
    return hadSettled && lastStep_ > kNoiseGrowth * smallestStep_ && lastStep_ > kRounding * scale;
  }
  // Some step so far was noise.
  bool lostDigits() const { return lostDigits_; }
  // The steadiest value, off the limit by about the larger of the two steps that led to it: a
  // step that halves the distance leaves about as much again to go, and next to where rounding
  // takes over one of the two may be nought by chance (a quotient of differences rounded alike).
  LimitEstimate best() const { return {best_, bestError_}; }

 private:
  static constexpr double kSettledFraction = 1e-6;
  static constexpr double kNoiseGrowth = 1e3;
  static constexpr double kRounding = 1e-12;
  double smallestStep_ = PlusInfinity;
  double lastStep_ = NotANumber;
  double best_ = NotANumber;
  double bestError_ = 0;
  bool lostDigits_ = false;
};

// The body with its variable bound to one point after another.
class LimitBody {
 public:
  LimitBody(ObjHandle variable, ObjHandle body) : slot_(variable), body_(body) {}
  // The real value at t, as EvalAtPoint gives it.
  double At(double t) {
    NameSlotBinding binding(slot_, t);
    return body_.Real();
  }

 private:
  NameSlot slot_;
  CompiledExpr body_;
};

// Richardson extrapolation of the body's values at points that approach the limit, each
// `ratio` times closer than the one before (in 1/x at infinity, in x - a at a point): the
// first three powers of the distance are removed. `best` (the steadiest value of the
// approach) stands when the extrapolation is undefined or disagrees with it. The last level's
// change is the extrapolation's error.
LimitEstimate Extrapolated(ObjHandle variable, ObjHandle body, const std::array<double, 4>& points,
                           double ratio, LimitEstimate best) {
  constexpr double kAgreement = 1e-4;
  std::array<double, 4> v{};
  for (size_t k = 0; k < points.size(); ++k) v[k] = EvalAtPoint(variable, body, points[k]);
  double factor = 1;
  double lastChange = 0;
  for (size_t level = 1; level < v.size(); ++level) {
    factor *= ratio;
    const double before = v[0];
    for (size_t k = 0; k + level < v.size(); ++k) v[k] = (factor * v[k + 1] - v[k]) / (factor - 1);
    lastChange = std::fabs(v[0] - before);
  }
  double scale = std::fmax(1.0, std::fabs(best.value));
  if (!std::isfinite(v[0]) || !(std::fabs(v[0] - best.value) <= kAgreement * scale)) return best;
  return {v[0], lastChange};
}

// The limit at ±∞ of a body that loses its digits as x grows (1 + 1/x rounding towards 1),
// from x = 1e3 .. 1e6, where the arithmetic still holds.
LimitEstimate ExtrapolatedAtInfinity(ObjHandle variable, ObjHandle body, double sign,
                                     LimitEstimate best) {
  return Extrapolated(variable, body, {sign * 1e3, sign * 1e4, sign * 1e5, sign * 1e6}, 10, best);
}

// The limit at a of a body that loses its digits next to a ((1 + x)^(1/x) at 0, where 1 + x
// rounds towards 1), from distances 1e-3 .. 1.25e-4 on the side of the approach.
LimitEstimate ExtrapolatedAtPoint(ObjHandle variable, ObjHandle body, double a, char side,
                                  LimitEstimate best) {
  double s = side == '+' ? 1 : -1;
  return Extrapolated(variable, body, {a + s * 1e-3, a + s * 5e-4, a + s * 2.5e-4, a + s * 1.25e-4},
                      2, best);
}

// A limit of 0 at ±∞ may be rounding's: x·(sqrt(x^2 + 1) - x) and x^2·(1 - cos(1/x)) cancel
// to exactly 0 once x^2 + 1 rounds to x^2 and cos(1/x) to 1. Where the values at x = 1e4 and
// 1e5, whose digits still hold, have settled well away from 0, the 0 is noise, and the limit is
// extrapolated from points up to 1e4 instead.
LimitEstimate ZeroCheckedAtInfinity(ObjHandle variable, ObjHandle body, double sign,
                                    LimitEstimate limit) {
  constexpr double kSettled = 1e-3;  // relative change from 1e4 to 1e5 of a settled approach
  constexpr double kAwayFromZero = 1e-6;
  if (limit.value != 0) return limit;
  double near = EvalAtPoint(variable, body, sign * 1e4),
         far = EvalAtPoint(variable, body, sign * 1e5);
  if (!std::isfinite(near) || !std::isfinite(far) || !(std::fabs(far) >= kAwayFromZero) ||
      !(std::fabs(far - near) <= kSettled * std::fabs(far)))
    return limit;
  // The digits at 1e4 and below hold where those at 1e5 and 1e6 already fray.
  return Extrapolated(variable, body, {sign * 1e1, sign * 1e2, sign * 1e3, sign * 1e4}, 10,
                      {near, std::fabs(far - near)});
}

// The body's part e at t, NaN where it fails: the user's interrupt goes on; any other failure
// leaves the value stack and the alert as they were.
double PartValueAt(ObjHandle variable, ObjHandle e, double t) {
  double value = NotANumber;
  const size_t stack = SaveStackPointer();
  const ObjHandle alert = AlertObj();
  const int failure = RunGuarded([&] { value = EvalAtPoint(variable, e, t); });
  if (EndsComputation(failure)) Fail(failure);
  if (failure != 0) {
    RestoreStackPointer(stack);
    SetAlertObj(alert);
  }
  return value;
}

// Whether a sum in the arithmetic of e cancels at t to less than 1e-12 of the size of its terms:
// there the terms' rounding (cos(1/x) next to 1 rounds by 1e-16) outweighs a ten-thousandth of
// the sum, and what follows from it is rounding's.
bool CancelsAt(ObjHandle variable, ObjHandle e, double t) {
  constexpr double kKeptFraction = 1e-12;
  ObjType type = TypeOf(e);
  if (type == ';') return CancelsAt(variable, ChildAt(e, 1), t);
  if (type == 0 || !std::strchr("+-*/^(%$|", type)) return false;
  if (type == '+') {
    double terms = 0;
    for (int i = 0; i < ChildCount(e); ++i)
      terms += std::fabs(PartValueAt(variable, ChildAt(e, i), t));
    double sum = std::fabs(PartValueAt(variable, e, t));
    if (terms > 0 && sum < kKeptFraction * terms) return true;
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ChildAt(e, i) && CancelsAt(variable, ChildAt(e, i), t)) return true;
  return false;
}

// The body's value at t where its digits hold, NaN where they do not (or it has none).
double SoundValueAt(ObjHandle variable, ObjHandle body, double t) {
  double value = EvalAtPoint(variable, body, t);
  if (!std::isfinite(value) || CancelsAt(variable, body, t)) return NotANumber;
  return value;
}

// An infinite limit at ±∞ stands when the body, at the last two powers of ten where its digits
// hold, grows in size with the infinity's sign. Rounding amplified by a growing factor grows
// too (x^3·(cos(1/x) - 1 + 1/(2x^2)) once cos(1/x) rounds towards 1), but its digits never
// hold: where the sound values shrink by half or more at every power of ten the limit is 0, and
// otherwise it is undefined.
double GrowthCheckedAtInfinity(ObjHandle variable, ObjHandle body, double sign, double limit) {
  constexpr int kPowersOfTen = 16;
  if (!std::isinf(limit)) return limit;
  double older = NotANumber, newer = NotANumber;
  int sound = 0;
  bool shrinking = true;
  double t = sign;
  for (int k = 1; k <= kPowersOfTen; ++k) {
    t *= 10;
    double value = SoundValueAt(variable, body, t);
    if (std::isnan(value)) continue;
    if (sound > 0 && !(2 * std::fabs(value) <= std::fabs(newer))) shrinking = false;
    older = newer;
    newer = value;
    ++sound;
  }
  if (sound < 2) return limit;
  if (std::fabs(newer) > std::fabs(older) && (newer > 0) == (limit > 0)) return limit;
  return shrinking ? 0 : NotANumber;
}

// The limit at ±∞ as the approach found it, checked for rounding's infinities and zeros.
LimitEstimate CheckedAtInfinity(ObjHandle variable, ObjHandle body, double sign,
                                LimitEstimate limit) {
  // Only an infinity, whose error is none, is changed by the growth check.
  limit.value = GrowthCheckedAtInfinity(variable, body, sign, limit.value);
  return ZeroCheckedAtInfinity(variable, body, sign, limit);
}

double SnapToZero(double limit) {
  return !std::isnan(limit) && std::fabs(limit) < kSnapToZero ? 0.0 : limit;
}

// Where no many-digit samples can be had, the approach's answer must agree with the body's own
// values at probes sqrt(2)·10^4 .. sqrt(2)·10^8 out (as far from a finite point) whose sums keep
// their digits: a finite answer within a thousandth of the last two, an infinite one with the
// last two growing towards it. Values that swing, creep or lose their digits there confirm
// nothing, and the answer is undefined.
LimitEstimate ProbeChecked(ObjHandle variable, ObjHandle body, double a, int infinity, char side,
                           LimitEstimate estimate) {
  constexpr double kProbeFactor = 1.4142135623730951;
  constexpr int kFirstProbe = 4, kLastProbe = 8;
  constexpr double kAgreement = 1e-3;
  const double approach = estimate.value;
  if (std::isnan(approach)) return estimate;
  std::vector<double> sound;
  for (int k = kFirstProbe; k <= kLastProbe; ++k) {
    double distance = kProbeFactor * std::pow(10.0, infinity != 0 ? k : -k);
    double t = infinity != 0 ? infinity * distance : (side == '+' ? a + distance : a - distance);
    double value = PartValueAt(variable, body, t);
    if (std::isfinite(value) && !CancelsAt(variable, body, t)) sound.push_back(value);
  }
  if (sound.size() < 2) return {NotANumber};
  double last = sound.back(), before = sound[sound.size() - 2];
  if (std::isinf(approach))
    return (last > 0) == (approach > 0) && std::fabs(last) > std::fabs(before)
               ? estimate
               : LimitEstimate{NotANumber};
  double close = kAgreement * std::fmax(1.0, std::fabs(approach));
  return std::fabs(last - approach) <= close && std::fabs(before - approach) <= close
             ? estimate
             : LimitEstimate{NotANumber};
}

// The approach in doubles gives way to many-digit samples where the body and the point have
// them: those see past the rounding that makes a difference vanish, a factor blow it up, or a
// swinging or creeping value look settled, and they give no number where they settle on none.
// Elsewhere the approach's answer stands only where probes confirm it.
LimitEstimate PreciseOr(LimitEstimate approach, ObjHandle variable, ObjHandle point, double a,
                        int infinity, ObjHandle body, char side) {
  std::optional<double> precise = PreciseOneSidedLimit(variable, point, infinity, body, side);
  return precise ? LimitEstimate{*precise}
                 : ProbeChecked(variable, body, a, infinity, side, approach);
}

// The approach of OneSidedLimit, with its error.
LimitEstimate Approach(ObjHandle variable, double a, double h, ObjHandle body, char side) {
  bool infinite = std::isinf(a);
  double x = infinite ? (a > 0 ? kInfinityStartUp : kInfinityStartDown)
                      : (side == '+' ? a + h : a - h);
  LimitBody f(variable, body);
  LimitHistory history(f.At(x));
  double v = 0;
  int zeroSteps = 0, plusSteps = 0, minusSteps = 0, growingSteps = 0;
  SignificanceGuard guard;
  for (int n = 0; n < kMaxLimitSteps; ++n) {
    x = infinite ? kInfinityFactor * x : (a + x) / 2;
    if (side == '+' ? !(x > a) : x >= a) break;
    v = f.At(x);
    PollInterrupt();
    // Towards infinity the noise only grows; towards a point the arithmetic may recover
    // (x² - 1 over x - 1 is exact again next to 1), so there the guard is asked at the end.
    if (guard.Update(history[0], v) && infinite)
      return ExtrapolatedAtInfinity(variable, body, a > 0 ? 1 : -1, guard.best());

    // Short and repeated values count only while the digits are sound: rounding noise repeats
    // itself too, and collapses to short numbers such as 0.
    char text[kNumberBufferSize];
    if (!guard.lostDigits() && ShortText(v, text)) {
      if (!(std::fabs(v - history[0]) >= kSameValue)) return {ParseNumberText(text)};
      double repeated = history.RepeatedValue();
      if (!std::isnan(repeated)) return {repeated};
    }
    if (!(std::fabs(v) >= kExtremeLow) || std::fabs(v) > kExtremeHigh) {
      // A value that collapses to 0 or explodes after the digits were lost is rounding's doing.
      if (guard.lostDigits()) return guard.best();
      if (zeroSteps > 3) return {0};
      if (plusSteps > 0 && v > kHuge) return {PlusInfinity};
      if (minusSteps > 0 && !(v >= -kHuge)) return {MinusInfinity};
      if (!(std::fabs(v) >= kExtremeLow)) return {0};
      return {v};
    }

    if (n == 0) history.ReplaceNewest(v);
    else history.Add(v);
    growingSteps = history.DifferencesGrow() ? growingSteps + 1 : 0;
    if (history.TrendFromSecond(IsTiny, NoFartherFromZero)) ++zeroSteps;
    if (history.TrendFromSecond(IsHugePositive, NotBelowOlder)) ++plusSteps;
    if (history.TrendFromSecond(IsHugeNegative, NotAboveOlder)) ++minusSteps;
    bool constant = n <= kTrendSteps || history.NewestAreConstant();

    if (constant && zeroSteps > kTrendSteps) return {0};
    // A run of equal values after the digits were lost is the limit when the arithmetic has
    // recovered (x^2 - 1 over x - 1 next to 1), rounding's when it lands far from where the
    // approach was steadiest ((1 + x)^(1/x) at 1 once 1 + x == 1).
    if (constant && n > 10 && guard.lostDigits() && !infinite &&
        !(std::fabs(v - guard.best().value) <= kSameValue * std::fmax(1.0, std::fabs(v))))
      return ExtrapolatedAtPoint(variable, body, a, side, guard.best());
    if (constant && n > 10 && plusSteps == 0 && minusSteps == 0) return {v};
    if (growingSteps <= kMaxGrowingSteps) {
      if (zeroSteps > kTrendSteps) return {0};
      if (plusSteps > kTrendSteps) return {PlusInfinity};
      if (minusSteps > kTrendSteps) return {MinusInfinity};
    }
  }
  // The approach reached the point. If its last values are rounding noise, the value where it
  // was steadiest stands; otherwise the value at the point decides.
  if (guard.Noisy()) return guard.best();
  // No number lies closer to the point than the last one: a value still growing at every halving
  // there grows without bound (tan next to pi/2 stays below 1e17 in floating point).
  if (!guard.lostDigits() && history.GrowsWithoutBound())
    return {v > 0 ? PlusInfinity : MinusInfinity};
  double atPoint = f.At(a);
  if (atPoint > kHuge) return {!(v >= 0) ? MinusInfinity : atPoint};
  if (atPoint < -kHuge) return {!(v >= 0) ? atPoint : PlusInfinity};
  if (std::isnan(atPoint)) return {v};
  // A side that settled on another value than the one at the point is a jump: the side's stands.
  if (history.NewestHaveSettled() && !(std::fabs(atPoint - v) <= kSameValue)) return {v};
  return {atPoint};
}

LimitEstimate SideLimit(ObjHandle variable, ObjHandle point, double a, ObjHandle body, char side) {
  LimitEstimate limit = PreciseOr(Approach(variable, a, kLimitStartOffset, body, side), variable,
                                  point, a, 0, body, side);
  limit.value = SnapToZero(limit.value);
  return limit;
}

// The limit shown: rounded to the digits its error leaves sure, with a margin of 2 on the
// estimate, so that no digit shown is made up.
double ShownLimit(LimitEstimate limit) {
  return RoundToReliableDigits(limit.value, 2 * limit.error);
}

}  // namespace

double EvalAtPoint(ObjHandle variable, ObjHandle body, double t) {
  {
    SetNameReal(variable, t);
    NameBindingScope binding(variable);
    Calc(body);
  }
  return PopReal();
}

double OneSidedLimit(ObjHandle variable, double a, double h, ObjHandle body, char side) {
  return Approach(variable, a, h, body, side).value;
}

double CombineSidedLimits(ObjHandle variable, ObjHandle body, double a, double below,
                          double above) {
  if (std::isnan(below) || std::isnan(above)) return NotANumber;
  // Sides that differ have no common limit, also where one of them is infinite.
  if (std::isinf(below) || std::isinf(above)) return below == above ? below : NotANumber;
  if (std::fabs(below) < 0.1 && std::fabs(above) < 0.1 &&
      ((below < 0 && above > 0) || (below > 0 && above < 0)))
    return 0;
  if (std::fabs(below - above) < kSameValue) return (below + above) / 2;
  double atPoint = EvalAtPoint(variable, body, a);
  if (!std::isnan(atPoint) && std::fabs(below - atPoint) < kSameValue &&
      std::fabs(above - atPoint) < kSameValue)
    return atPoint;
  return NotANumber;
}

void CalcLimit(ObjHandle limit) {
  ObjHandle variable = ChildAt(limit, 0), point = ChildAt(limit, 1), body = ChildAt(limit, 2);
  if (IsRealConstantExpr(point) || !IsVariable(variable)) {
    Calc(point);
    PopBytes();
    return PushReal(NotANumber);
  }
  if (IsInfinityName(point)) {
    const LimitEstimate limitUp =
        CheckedAtInfinity(variable, body, 1, Approach(variable, PlusInfinity, 0, body, '-'));
    return PushReal(
        ShownLimit(PreciseOr(limitUp, variable, kNoObj, PlusInfinity, 1, body, '-')));
  }
  if (TypeOf(point) == '-' && IsInfinityName(ChildAt(point, 0))) {
    const LimitEstimate limitDown =
        CheckedAtInfinity(variable, body, -1, Approach(variable, MinusInfinity, 0, body, '+'));
    return PushReal(
        ShownLimit(PreciseOr(limitDown, variable, kNoObj, MinusInfinity, -1, body, '+')));
  }
  Calc(point);
  double a = PopReal();
  // An undefined point has no approach: its limit is undefined too.
  if (std::isnan(a)) return PushReal(NotANumber);
  char side = LimitSide(limit);
  if (side == '+' || side == '-')
    return PushReal(ShownLimit(SideLimit(variable, point, a, body, side)));
  const LimitEstimate below = SideLimit(variable, point, a, body, '-');
  const LimitEstimate above = SideLimit(variable, point, a, body, '+');
  // Sides that meet give their mean, off the limit by half their gap and their own errors; a
  // value taken from the point itself is exact.
  const double gap = std::fabs(below.value - above.value);
  const double error = gap < kSameValue ? std::fmax(below.error, above.error) + gap / 2 : 0;
  PushReal(SnapToZero(
      ShownLimit({CombineSidedLimits(variable, body, a, below.value, above.value), error})));
}

void RegisterLimitCalcHandlers(CalcTable& table) { table.Register('l', CalcLimit); }

}  // namespace zv
