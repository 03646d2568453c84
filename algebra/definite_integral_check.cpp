#include "algebra/definite_integral_check.h"

#include <cmath>
#include <vector>

#include "algebra/antiderivative_jumps.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp_entry.h"
#include "algebra/valueless_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/owned_obj.h"
#include "numeric/expr_checks.h"
#include "numeric/integral_variable.h"

namespace zv {
namespace {

bool IsFinite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }
bool IsInfinite(Complex z) {
  return !std::isnan(z.re) && !std::isnan(z.im) && (std::isinf(z.re) || std::isinf(z.im));
}

// Numeric integration keeps its error near 1e-8 of the value; an antiderivative that jumps misses
// by the size of the jump.
bool SameValue(Complex a, Complex b) {
  constexpr double kAgreement = 1e-6;
  double scale = std::fmax(1.0, std::hypot(a.re, a.im));
  return std::hypot(a.re - b.re, a.im - b.im) <= kAgreement * scale;
}

// The real value of a limit, NaN where it has none.
double LimitValue(ObjHandle limit) {
  Complex value{};
  if (!TryCalcComplex(limit, value) || value.im != 0) return std::nan("");
  return value.re;
}

// The antiderivative (consumed) without the terms of its sum that are free of x, such as the
// arbitrary constant Auto Casing adds: they do not jump, and a name without a value leaves the
// antiderivative without a value anywhere.
ObjHandle WithoutTermsFreeOf(ObjHandle antiderivative, ObjHandle x) {
  OwnedObj owned(antiderivative);
  if (!IsType(antiderivative, '+')) return owned.release();
  int first = FirstChildIndex(antiderivative);
  bool dependent = false;
  for (int i = first; i < ChildCount(antiderivative); ++i)
    dependent = dependent || !IsFreeOf(ChildAt(antiderivative, i), x);
  if (!dependent) return owned.release();
  for (int i = ChildCount(antiderivative) - 1; i >= first; --i)
    if (IsFreeOf(ChildAt(antiderivative, i), x)) DeleteChildRange(antiderivative, i, i + 1);
  if (ChildCount(antiderivative) - first == 1) return TakeChild(antiderivative, first);
  return owned.release();
}

// The antiderivative of the evaluate-at node `at`, simplified so that the branches of a
// conditional answer are chosen, without its terms free of x; its limits' values.
struct LimitedAntiderivative {
  OwnedObj antiderivative;
  ObjHandle x;
  double lo, hi;
};
LimitedAntiderivative AntiderivativeOf(ObjHandle at) {
  ObjHandle x = ChildAt(ChildAt(at, 1), 0);
  return {OwnedObj(WithoutTermsFreeOf(AutoSimplify(QuietCopy(ChildAt(at, 0))), x)), x,
          LimitValue(ChildAt(ChildAt(at, 1), 1)), LimitValue(ChildAt(ChildAt(at, 2), 1))};
}

// The steps back of the antiderivative of the evaluate-at node `at` at the poles of its tangents
// between the limits, signed for the limits' order; null where there are none (see
// StepsBackInside).
ObjHandle StepsBackBetweenLimits(ObjHandle at) {
  LimitedAntiderivative f = AntiderivativeOf(at);
  if (f.lo <= f.hi) return StepsBackInside(f.antiderivative.get(), f.x, f.lo, f.hi);
  ObjHandle steps = StepsBackInside(f.antiderivative.get(), f.x, f.hi, f.lo);
  return steps ? NewNegation(steps) : kNoObj;
}

// The difference of the antiderivative of `at` between its values at the limits approached from
// inside the interval, where a tangent of it has a pole at a limit (tan(x/2) from -pi to pi);
// null where none has or a value from inside has no form (see ValueFromInside).
ObjHandle DifferenceFromInside(ObjHandle at) {
  LimitedAntiderivative f = AntiderivativeOf(at);
  if (!std::isfinite(f.lo) || !std::isfinite(f.hi) || f.lo == f.hi) return kNoObj;
  const double towardsHi = f.hi > f.lo ? 1 : -1;
  OwnedObj upper(
      ValueFromInside(f.antiderivative.get(), f.x, ChildAt(ChildAt(at, 2), 1), f.hi, -towardsHi));
  OwnedObj lower(
      ValueFromInside(f.antiderivative.get(), f.x, ChildAt(ChildAt(at, 1), 1), f.lo, towardsHi));
  if (!upper || !lower) return kNoObj;
  return NewDifference(upper.release(), lower.release());
}

// The value of e when it is finite.
bool FiniteValue(ObjHandle e, Complex& value) {
  return TryCalcComplex(e, value) && IsFinite(value);
}

// The value side of a limit x = value in the variable x, free of every variable; null otherwise.
ObjHandle NumericLimit(ObjHandle limit, ObjHandle x) {
  if (!IsType(limit, '=') || !ExprEqual(ChildAt(limit, 0), x)) return kNoObj;
  ObjHandle value = ChildAt(limit, 1);
  return value && IsFreeOf(value, kNoObj) ? value : kNoObj;
}

// Parameters (names without a value) take these numbers, the later ones moved by a step of
// their own: positive, the range a textbook's parameters take, and away from simple fractions.
constexpr double kParameterSamples[][4] = {{1.37, 2.61, 0.73, 3.29},
                                           {2.61, 0.73, 3.29, 1.37},
                                           {0.73, 3.29, 1.37, 2.61},
                                           {3.29, 1.37, 2.61, 0.73}};
constexpr double kLaterParameterStep = 0.417;
constexpr size_t kMaxParameters = 8;
constexpr int kAgreeingSamples = 2;

// The parameters of a definite integral and its answer: their names without a value other than
// the integration variable, each once.
std::vector<ObjHandle> ParametersOf(ObjHandle integral, ObjHandle answer) {
  ObjHandle x = FindIntegrationVar(ChildAt(integral, 0));
  std::vector<ObjHandle> names = ValuelessNames(integral, x);
  for (ObjHandle name : ValuelessNames(answer, x)) {
    bool seen = false;
    for (ObjHandle known : names) seen = seen || ExprEqual(known, name);
    if (!seen) names.push_back(name);
  }
  return names;
}

// Whether the answer of a definite integral with parameters is the integral's numeric value at
// sample values of them: at every sample where the integral has a finite value the answer has
// the same, and there are at least two such samples.
bool AgreesAtParameterSamples(ObjHandle integral, ObjHandle answer,
                              const std::vector<ObjHandle>& parameters) {
  if (parameters.size() > kMaxParameters) return false;
  int agreeing = 0;
  for (const auto& sample : kParameterSamples) {
    std::vector<double> values;
    for (size_t k = 0; k < parameters.size(); ++k)
      values.push_back(sample[k % 4] + kLaterParameterStep * double(k / 4));
    OwnedObj atIntegral(WithNumbersFor(integral, parameters, values));
    OwnedObj atAnswer(WithNumbersFor(answer, parameters, values));
    Complex numeric{}, symbolic{};
    // Where the integral diverges or cannot be calculated the answer is not judged.
    if (!FiniteValue(atIntegral.get(), numeric)) continue;
    if (!FiniteValue(atAnswer.get(), symbolic) || !SameValue(numeric, symbolic)) return false;
    ++agreeing;
  }
  return agreeing >= kAgreeingSamples;
}

}  // namespace

ObjHandle DefiniteIntegralOfEvaluateAt(ObjHandle at) {
  if (!IsType(at, ')') || ChildCount(at) != 3) return kNoObj;
  ObjHandle integral = ChildAt(at, 0);
  if (!IsType(integral, 'j') || ChildCount(integral) != 1 || !ChildAt(integral, 0)) return kNoObj;
  ObjHandle x = FindIntegrationVar(ChildAt(integral, 0));
  if (!x || !IsType(ChildAt(at, 1), '=')) return kNoObj;
  ObjHandle lo = NumericLimit(ChildAt(at, 1), x), hi = NumericLimit(ChildAt(at, 2), x);
  if (!lo || !hi) return kNoObj;
  OwnedObj definite(NewNary('j', 3));
  SetChild0(definite.get(), QuietCopy(ChildAt(integral, 0)));
  SetChild1(definite.get(), QuietCopy(lo));
  SetChild2(definite.get(), QuietCopy(hi));
  return definite.release();
}

ObjHandle CheckedDefiniteIntegral(ObjHandle integral, ObjHandle evaluated) {
  OwnedObj kept(integral);
  OwnedObj original(QuietCopy(evaluated));
  OwnedObj answer(AutoSimplify(evaluated));
  // With parameters the antiderivative's jumps cannot be found from its values: the answer
  // stands where it is the numeric integral at sample values of the parameters. The jump of the
  // arctan(k·tan(x/2)) forms depends on the sign of k (1/(c + cos x) from 0 to 2 pi is
  // 2 pi/sqrt(c^2 - 1) for c > 1 and the negative of that for c < -1), so such an integral is kept.
  if (std::vector<ObjHandle> parameters = ParametersOf(kept.get(), answer.get());
      !parameters.empty())
    return AgreesAtParameterSamples(kept.get(), answer.get(), parameters) ? answer.release()
                                                                          : kept.release();
  Complex numeric{}, symbolic{};
  if (!TryCalcComplex(answer.get(), symbolic)) return answer.release();
  // Without the numeric integral a value is taken only from an antiderivative that does not jump
  // between the limits.
  if (!TryCalcComplex(kept.get(), numeric)) {
    OwnedObj steps(IsFinite(symbolic) ? StepsBackBetweenLimits(original.get()) : kNoObj);
    return steps ? kept.release() : answer.release();
  }
  bool answerHasValue = IsFinite(symbolic);
  // A divergent integral has no number: an infinite answer stands only where the numeric integral
  // is that same infinity (1/(x - 1)^2 from 0 to 1 gave -inf at the pole, the integral being
  // +inf); an undefined one stands.
  if (!IsFinite(numeric)) {
    bool sameInfinity = symbolic.re == numeric.re && symbolic.im == numeric.im;
    return answerHasValue || (IsInfinite(symbolic) && !sameInfinity) ? kept.release()
                                                                     : answer.release();
  }
  if (answerHasValue && SameValue(numeric, symbolic)) return answer.release();
  // The antiderivative jumps inside, or has a pole at a limit (then the answer has no value): its
  // values at the limits from inside the interval, with its steps back at the poles inside added,
  // may be the value.
  OwnedObj candidate(answerHasValue ? answer.release() : DifferenceFromInside(original.get()));
  if (candidate) {
    ObjHandle steps = StepsBackBetweenLimits(original.get());
    if (steps || !answerHasValue) {
      OwnedObj corrected(
          AutoSimplify(steps ? NewSum(candidate.release(), steps) : candidate.release()));
      Complex value{};
      if (FiniteValue(corrected.get(), value) && SameValue(numeric, value))
        return corrected.release();
    }
  }
  return kept.release();
}

}  // namespace zv
