#include "tests/numeric/limit_grading.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

#include "base/float_values.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "numeric/calc.h"
#include "numeric/expr_checks.h"
#include "numeric/numeric_limit.h"
#include "numeric/value_stack.h"

namespace zv::test {
namespace {

constexpr double kClose = 1e-3;  // relative to the larger of 1 and the value
constexpr int kEnoughSamples = 3;

double Tolerance(double value) { return kClose * std::fmax(1.0, std::fabs(value)); }

// The body at points approaching a from `side`, those without a value left out.
std::vector<double> SideSamples(ObjHandle variable, ObjHandle body, double a, char side) {
  std::vector<double> points;
  if (std::isinf(a)) {
    for (int k = 1; k <= 6; ++k) points.push_back(std::copysign(std::pow(10.0, k), a));
  } else {
    for (int k = 2; k <= 6; ++k) points.push_back(a + (side == '+' ? 1 : -1) * std::pow(10.0, -k));
  }
  std::vector<double> samples;
  for (double t : points) {
    double value = EvalAtPoint(variable, body, t);
    if (!std::isnan(value)) samples.push_back(value);
  }
  return samples;
}

// The samples move towards the infinity at every point of a run through the last three or more,
// which ends on the infinity's side at least twice as far out as the run began or beyond 1e15.
bool GrowsTowards(const std::vector<double>& v, double infinity) {
  double sign = infinity > 0 ? 1 : -1;
  size_t start = v.size() - 1;
  // Past the largest double the samples stay at the infinity.
  while (start > 0 && (sign * v[start] > sign * v[start - 1] ||
                       (std::isinf(v[start]) && v[start] == v[start - 1])))
    --start;
  if (v.size() - start < 3 || !(sign * v.back() > 0)) return false;
  return std::fabs(v.back()) >= 1e15 || sign * v.back() >= 2 * std::fabs(v[start]);
}

// The last sample is close to L; or the distances to L shrink at every point, to half the first
// (a slow approach); or they shrink at every point up to a sample close to L, after which
// rounding may take over.
bool Approaches(const std::vector<double>& v, double limit) {
  if (std::fabs(v.back() - limit) <= Tolerance(limit)) return true;
  for (size_t i = 1; i < v.size(); ++i) {
    double distance = std::fabs(v[i] - limit);
    if (!(distance <= std::fabs(v[i - 1] - limit))) return false;
    if (distance <= Tolerance(limit)) return true;
  }
  return std::fabs(v.back() - limit) <= 0.5 * std::fabs(v.front() - limit);
}

// The last three samples agree.
bool Settles(const std::vector<double>& v) {
  for (size_t i = v.size() - 3; i < v.size(); ++i)
    if (!(std::fabs(v[i] - v.back()) <= Tolerance(v.back()))) return false;
  return true;
}

struct Shown {
  enum Kind { kValue, kPlus, kMinus, kNothing } kind = kNothing;
  double value = NotANumber;
};

Shown WhatSideShows(const std::vector<double>& v) {
  if (v.size() < kEnoughSamples) return {};
  if (GrowsTowards(v, PlusInfinity)) return {Shown::kPlus, PlusInfinity};
  if (GrowsTowards(v, MinusInfinity)) return {Shown::kMinus, MinusInfinity};
  if (Settles(v)) return {Shown::kValue, v.back()};
  return {};
}

// Whether one side's samples agree with the answer for that side.
bool SideAgrees(const std::vector<double>& v, double answer) {
  Shown shown = WhatSideShows(v);
  if (std::isnan(answer)) return shown.kind == Shown::kNothing;
  if (std::isinf(answer)) return shown.kind == (answer > 0 ? Shown::kPlus : Shown::kMinus);
  return v.size() >= kEnoughSamples && Approaches(v, answer);
}

// Two sides that show different things: no two-sided limit.
bool SidesDiffer(const std::vector<double>& below, const std::vector<double>& above) {
  Shown b = WhatSideShows(below), a = WhatSideShows(above);
  if (b.kind == Shown::kNothing || a.kind == Shown::kNothing || b.kind != a.kind) return true;
  return b.kind == Shown::kValue && !(std::fabs(b.value - a.value) <= Tolerance(a.value));
}

std::string Describe(const char* side, const std::vector<double>& v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << side << ":";
  for (double value : v) out << " " << value;
  return out.str();
}

}  // namespace

LimitGrade GradeLimitAnswer(ObjHandle limit, double answer, std::string* why) {
  ObjHandle variable = ChildAt(limit, 0), point = ChildAt(limit, 1), body = ChildAt(limit, 2);
  BeginCalc(kCalcWithDefinitions);
  double a = NotANumber;
  if (IsInfinityName(point)) {
    a = PlusInfinity;
  } else if (TypeOf(point) == '-' && IsInfinityName(ChildAt(point, 0))) {
    a = MinusInfinity;
  } else {
    Calc(point);
    a = PopReal();
  }
  char side = LimitSide(limit);
  if (std::isinf(a)) side = a > 0 ? '-' : '+';
  std::vector<double> below, above;
  if (side != '+') below = SideSamples(variable, body, a, '-');
  if (side != '-') above = SideSamples(variable, body, a, '+');
  EndCalc();
  bool twoSided = side != '+' && side != '-';
  *why = (side != '+' ? Describe("below", below) + " " : "") +
         (side != '-' ? Describe("above", above) : "");
  if (twoSided && (below.size() < kEnoughSamples || above.size() < kEnoughSamples) &&
      !std::isnan(answer))
    return LimitGrade::kInconclusive;
  if (!twoSided && (side == '-' ? below : above).size() < kEnoughSamples)
    return LimitGrade::kInconclusive;
  bool agrees = false;
  if (!twoSided)
    agrees = SideAgrees(side == '-' ? below : above, answer);
  else if (std::isnan(answer))
    agrees = SidesDiffer(below, above);
  else
    agrees = SideAgrees(below, answer) && SideAgrees(above, answer);
  return agrees ? LimitGrade::kAgrees : LimitGrade::kDisagrees;
}

}  // namespace zv::test
