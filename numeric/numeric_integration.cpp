#include "numeric/numeric_integration.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "numeric/calc.h"
#include "numeric/calc_handlers.h"
#include "numeric/compiled_eval.h"
#include "numeric/double_exponential.h"
#include "numeric/gauss_panels.h"
#include "numeric/integral_variable.h"
#include "numeric/differential_step.h"
#include "numeric/knowledge.h"
#include "numeric/kronrod_panels.h"
#include "numeric/name_bindings.h"
#include "numeric/oscillating_tail.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/step_jumps.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The numeric integration's state for the process.
struct NumericIntegrationState {
  // 1 while no integrand is being evaluated, one more for each integrand evaluation in progress.
  int nestingLevel = 1;
  // How many times integrands have been evaluated.
  uint64_t evaluationCount = 0;
};
NumericIntegrationState gNumericIntegration;

constexpr double kLeastTolerance = 1e-20;
// Where a piece whose value came out undefined is split for its one retry.
constexpr double kRetryWeightLow = 0.512345;
constexpr double kRetryWeightHigh = 0.487655;
// The ends of the finite middle of a range that is infinite.
constexpr double kInfiniteRangeCut = 3;
// The most jumps of step calls a piece is cut at; a piece with more has no value.
constexpr size_t kMaxStepJumps = 10000;
// The sample counts at which a tail's values are first checked for waves; then at each doubling.
constexpr size_t kFirstTailCheck = 128;

class NestingLevelScope {
 public:
  NestingLevelScope() { ++gNumericIntegration.nestingLevel; }
  ~NestingLevelScope() { --gNumericIntegration.nestingLevel; }
  NestingLevelScope(const NestingLevelScope&) = delete;
  NestingLevelScope& operator=(const NestingLevelScope&) = delete;
};

// The adaptive limits for an integral at the current nesting level, from the current
// notebook's settings or the defaults.
AdaptiveLimits LimitsOfLevel() {
  const NotebookSettings* s = gCurSettings;
  double single = s ? s->yTolerance : kDefaultIntegrationTolerance;
  double tolerance = gNumericIntegration.nestingLevel <= 1 ? single
                     : gNumericIntegration.nestingLevel == 2
                         ? (s ? s->doubleIntegralTolerance : std::sqrt(single))
                         : (s ? s->tripleIntegralTolerance : std::sqrt(std::sqrt(single)));
  if (!(tolerance >= kLeastTolerance)) tolerance = kLeastTolerance;
  return {tolerance, s ? s->coarsestResolution : kDefaultCoarsestResolution,
          s ? s->finestResolution : kDefaultFinestResolution, kMaxIntegrandEvaluations};
}

// Watches the values the panels sample in a tail: once they swing like a wave, the panels (which
// alias the waves that crowd towards 1/x = 0 and may settle on a wrong value) are stopped, every
// later value being undefined, so that the tail goes to the method for oscillating integrands
// before the evaluation budget is spent.
class TailWatch {
 public:
  bool oscillates() const { return oscillates_; }
  // Whether any value sampled had an imaginary part.
  bool complex() const { return complex_; }

  void Record(double x, Complex value) {
    samples_.push_back({x, value.re, value.im});
    complex_ = complex_ || value.im != 0;
    if (samples_.size() < nextCheck_) return;
    nextCheck_ *= 2;
    Check();
  }

  // Checks the samples of panels that finished before the next check was due.
  void Check() {
    std::sort(samples_.begin(), samples_.end(),
              [](const Sample& p, const Sample& q) { return p.x < q.x; });
    std::vector<double> re, im;
    re.reserve(samples_.size());
    for (const Sample& sample : samples_) re.push_back(sample.re);
    oscillates_ = ValuesOscillate(re);
    if (oscillates_ || !complex_) return;
    im.reserve(samples_.size());
    for (const Sample& sample : samples_) im.push_back(sample.im);
    oscillates_ = ValuesOscillate(im);
  }

 private:
  struct Sample {
    double x, re, im;
  };
  std::vector<Sample> samples_;
  size_t nextCheck_ = kFirstTailCheck;
  bool oscillates_ = false;
  bool complex_ = false;
};

// The real or the imaginary part of an integrand, as a real integrand.
class ComplexPart final : public Integrand {
 public:
  ComplexPart(Integrand& f, bool imaginary) : f_(f), imaginary_(imaginary) {}
  Complex ValueAt(double x) override {
    Complex value = f_.ValueAt(x);
    return {imaginary_ ? value.im : value.re, 0};
  }

 private:
  Integrand& f_;
  bool imaginary_;
};

// The integrand as a function of u: x = u, or x = 1/u when the piece is substituted, divided
// by the differential's value (the integrand carries the factor d·x) and, substituted, by the
// -u² of dx = -dt/t².
class ExprIntegrand final : public Integrand {
 public:
  ExprIntegrand(CompiledExpr& integrand, NameSlot& variable, double differential, bool substituted,
                TailWatch* watch = nullptr)
      : integrand_(integrand),
        variable_(variable),
        differential_(differential),
        substituted_(substituted),
        watch_(watch) {}

  Complex ValueAt(double u) override {
    if (watch_ && watch_->oscillates()) return {NotANumber, NotANumber};
    Complex value;
    {
      NestingLevelScope level;
      ++gNumericIntegration.evaluationCount;
      NameSlotBinding binding(variable_, substituted_ ? 1 / u : u);
      DefaultStepScope step;
      value = integrand_.ComplexValue();
    }
    PollInterrupt();
    if (watch_) watch_->Record(1 / u, value);
    double divisor = substituted_ ? differential_ * -(u * u) : differential_;
    return {value.re / divisor, value.im / divisor};
  }

 private:
  CompiledExpr& integrand_;
  NameSlot& variable_;
  double differential_;
  bool substituted_;
  TailWatch* watch_;
};

// The integrand near a finite end c of a piece as a function of t = 1/|x - c|: x = c + side/t
// (side 1 at a lower end, -1 at an upper one), times the 1/t² of |dx| = dt/t², so that the part
// of the piece next to c is an integral over [1/width, inf) in t. A wave that crowds towards c
// (sin(1/x) at 0) becomes a wave over a half-line, which the method for oscillating tails sums.
class EndIntegrand final : public Integrand {
 public:
  EndIntegrand(Integrand& f, double end, int side) : f_(f), end_(end), side_(side) {}
  Complex ValueAt(double t) override {
    Complex value = f_.ValueAt(end_ + side_ / t);
    return {value.re / (t * t), value.im / (t * t)};
  }

 private:
  Integrand& f_;
  double end_;
  int side_;
};

class NumericIntegral {
 public:
  NumericIntegral(ObjHandle integrand, ObjHandle variable)
      : integrand_(integrand),
        variable_(variable),
        slot_(variable),
        jumps_(integrand, slot_),
        limits_(LimitsOfLevel()) {}

  // Pushes the integral over [a, b], a <= b, either of them infinite. Where the adaptive
  // panels give no value (a singular end, a slowly decaying tail, the budget spent), the
  // double-exponential rule made for such integrals is tried before the value is undefined.
  void Integrate(double a, double b) {
    // An empty range (from +inf, or to -inf) is the integer 0.
    if (!(a < b) || (std::isinf(a) && a > 0) || (std::isinf(b) && b < 0))
      return CalcIntInfinity(a, b);
    CalcIntInfinity(a, b);
    Complex panels = PopComplex();
    if (!std::isnan(panels.re) && !std::isnan(panels.im)) return PushComplex(panels);
    // Like the panels, the rule steps over the jumps of step calls: it is given the parts
    // between them, and an infinite range that has them stays undefined.
    if (jumps_.any() && (std::isinf(a) || std::isinf(b))) return PushComplex(panels);
    SumBetweenJumps(a, b, false, [&](double lo, double hi) {
      ExprIntegrand f(integrand_, slot_, Differential(), false);
      PushComplex(
          IntegrateDoubleExponential(f, lo, hi, limits_.tolerance, limits_.maxEvaluations).value);
    });
    if (jumps_.any() || std::isinf(a) || std::isinf(b)) return;
    Complex rule = PopComplex();
    PushComplex(std::isnan(rule.re) || std::isnan(rule.im) ? IntegrateOscillatingEnds(a, b) : rule);
  }

 private:
  // Pushes the integral over [a, b], a <= b, either of them infinite, by adaptive panels.
  void CalcIntInfinity(double a, double b) {
    bool aInfinite = std::isinf(a), bInfinite = std::isinf(b);
    if ((aInfinite && a > 0) || (bInfinite && b < 0)) return PushInt(0);
    if (aInfinite && bInfinite) {
      IntegratePiece(a, -kInfiniteRangeCut, true);
      IntegratePiece(-kInfiniteRangeCut, kInfiniteRangeCut, false);
      AddValues();
      IntegratePiece(kInfiniteRangeCut, b, true);
      return AddValues();
    }
    if (aInfinite) {
      double cut = b == 0 ? -kInfiniteRangeCut : -2 * std::fabs(b);
      IntegratePiece(a, cut, true);
      IntegratePiece(cut, b, false);
      return AddValues();
    }
    if (bInfinite) {
      double cut = a == 0 ? kInfiniteRangeCut : 2 * std::fabs(a);
      IntegratePiece(a, cut, false);
      IntegratePiece(cut, b, true);
      return AddValues();
    }
    IntegratePiece(a, b, false);
  }

  // Pushes the integral over one piece as the sum of its parts between the jumps of the
  // integrand's step calls, undefined when they are too many.
  void IntegratePiece(double a, double b, bool substituted) {
    if (!jumps_.any()) return IntegrateSmoothPiece(a, b, substituted);
    if (!substituted)
      return SumBetweenJumps(a, b, false,
                             [&](double lo, double hi) { IntegrateSmoothPiece(lo, hi, false); });
    // The jumps of a piece in t = 1/x are found in t, where it is finite; its ends stay as given.
    const double ta = 1 / a, tb = 1 / b;
    auto toX = [&](double t) { return t == ta ? a : t == tb ? b : 1 / t; };
    SumBetweenJumps(ta, tb, true,
                    [&](double lo, double hi) { IntegrateSmoothPiece(toX(lo), toX(hi), true); });
  }

  // Pushes the sum of what pushPart(lo, hi) pushes for the parts of [a, b] between the jumps of
  // the step calls; undefined when they are too many. a and b are finite; with `reciprocal` they
  // are values of t = 1/x, in either order.
  template <class PushPart>
  void SumBetweenJumps(double a, double b, bool reciprocal, PushPart&& pushPart) {
    std::vector<double> ends;
    const bool ascending = a < b;
    if (jumps_.any() &&
        !jumps_.Find(std::min(a, b), std::max(a, b), reciprocal, kMaxStepJumps, ends))
      return PushReal(NotANumber);
    if (!ascending) std::reverse(ends.begin(), ends.end());
    ends.push_back(b);
    double start = a;
    for (size_t k = 0; k < ends.size(); ++k) {
      pushPart(start, ends[k]);
      if (k > 0) AddValues();
      start = ends[k];
    }
  }

  // Pushes the integral over one piece; an undefined value is tried once more in two halves.
  // A tail whose integrand oscillates has its own method, and no retry.
  void IntegrateSmoothPiece(double a, double b, bool substituted) {
    bool oscillating = false;
    Complex whole = substituted && (std::isinf(a) || std::isinf(b))
                        ? IntegrateTail(a, b, oscillating)
                        : IntegrateInterval(a, b, substituted);
    if (oscillating || (!std::isnan(whole.re) && !std::isnan(whole.im))) return PushComplex(whole);
    double split = substituted ? 1 / (kRetryWeightLow / a + kRetryWeightHigh / b)
                               : kRetryWeightLow * a + kRetryWeightHigh * b;
    PushComplex(IntegrateInterval(a, split, substituted));
    PushComplex(IntegrateInterval(split, b, substituted));
    AddValues();
  }

  double Differential() {
    DefaultStepScope step;
    PushDifferentialStep(variable_);
    return PopReal();
  }

  // The integral over a tail, [a, inf) or (-inf, b], by panels in 1/x, or where their samples
  // swing like a wave and the integrand has zeros there, by the method for oscillating tails.
  Complex IntegrateTail(double a, double b, bool& oscillating) {
    TailWatch watch;
    Complex value;
    {
      ExprIntegrand f(integrand_, slot_, Differential(), true, &watch);
      KronrodIntegrator integrator(f, limits_);
      value = integrator.Integrate(1 / a, 1 / b);
    }
    if (!watch.oscillates()) watch.Check();
    if (!watch.oscillates()) return value;
    ExprIntegrand f(integrand_, slot_, Differential(), false);
    double start = std::isinf(b) ? a : b;
    int direction = std::isinf(b) ? 1 : -1;
    if (!watch.complex()) {
      OscillatingTailResult tail = IntegrateOscillatingTail(f, start, direction, limits_);
      oscillating = tail.oscillates;
      return oscillating ? tail.value : value;
    }
    // The real and imaginary parts have zeros of their own.
    ComplexPart re(f, false), im(f, true);
    OscillatingTailResult reTail = IntegrateOscillatingTail(re, start, direction, limits_);
    OscillatingTailResult imTail = IntegrateOscillatingTail(im, start, direction, limits_);
    oscillating = reTail.oscillates || imTail.oscillates;
    return oscillating ? Complex{reTail.value.re, imTail.value.re} : value;
  }

  // The integral over a finite [a, b] whose values crowd into waves at an end: each half as the
  // tail in t = 1/|x - end| that the method for oscillating tails sums, or where that finds no
  // waves, by panels. Undefined unless both halves have values.
  Complex IntegrateOscillatingEnds(double a, double b) {
    const double middle = kRetryWeightLow * a + kRetryWeightHigh * b;
    Complex sum{0, 0};
    for (auto [end, side, lo, hi] : {std::tuple{a, 1, a, middle}, std::tuple{b, -1, middle, b}}) {
      ExprIntegrand f(integrand_, slot_, Differential(), false);
      EndIntegrand g(f, end, side);
      OscillatingTailResult tail = IntegrateOscillatingTail(g, 1 / (hi - lo), 1, limits_);
      Complex half = tail.oscillates ? tail.value : IntegrateInterval(lo, hi, false);
      sum = {sum.re + half.re, sum.im + half.im};
    }
    return sum;
  }

  Complex IntegrateInterval(double a, double b, bool substituted) {
    ExprIntegrand f(integrand_, slot_, Differential(), substituted);
    KronrodIntegrator integrator(f, limits_);
    return substituted ? integrator.Integrate(1 / a, 1 / b) : integrator.Integrate(a, b);
  }

  CompiledExpr integrand_;
  ObjHandle variable_;
  NameSlot slot_;
  StepJumps jumps_;
  AdaptiveLimits limits_;
};

// The limits as reals: the upper one first. 724 without exactly three children.
void IntegralLimits(ObjHandle integral, double& lower, double& upper) {
  if (ChildCount(integral) != 3) FailWithObj(kErrNotNumeric, integral);
  Calc(ChildAt(integral, 2));
  upper = PopReal();
  Calc(ChildAt(integral, 1));
  lower = PopReal();
}

}  // namespace

void NumIntegrateCalc(ObjHandle integral) {
  ObjHandle integrand = ChildAt(integral, 0);
  ObjHandle variable = FindIntegrationVar(integrand);
  if (!variable) FailWithObj(kErrNoDifferential, integral);
  double a, b;
  IntegralLimits(integral, a, b);
  if (std::isnan(a) || std::isnan(b)) return PushReal(NotANumber);
  bool reversed = a > b;
  if (reversed) std::swap(a, b);
  NumericIntegral(integrand, variable).Integrate(a, b);
  if (reversed) NegateValue();
}

uint64_t IntegrandEvaluationCount() { return gNumericIntegration.evaluationCount; }

void RegisterIntegralCalcHandlers(CalcTable& table) { table.Register('j', NumIntegrateCalc); }

}  // namespace zv
