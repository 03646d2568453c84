#include "graphs/graph_ranges.h"

#include <cmath>
#include <limits>
#include <utility>

#include "algebra/simp.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/view_services.h"
#include "graphs/rounding_step.h"
#include "graphs/theory_scope.h"
#include "numeric/calc.h"

namespace zv {
namespace {

constexpr double kRoundingParts = 30;
constexpr double kZeroSpanWidening = 0.01;

bool IsPlainNumber(ObjHandle e) {
  switch (TypeOf(e)) {
    case 'i':
    case 'r':
    case 'n': return true;
    case '-': return IsPlainNumber(ChildAt(e, 0));
    case '/': return IsPlainNumber(ChildAt(e, 0)) && IsPlainNumber(ChildAt(e, 1));
    default: return false;
  }
}

// steps x unit. A step below 1 is the reciprocal of a whole number: dividing by it gives the
// nearest double of the decimal (12 / 5 is 2.4, where 12 x 0.2 is 2.4000000000000004).
double StepsOf(double steps, double unit) {
  return unit < 1 ? steps / std::round(1 / unit) : steps * unit;
}

// A plain number rounded to a multiple of unit; each term of a sum in place; anything else kept.
ObjHandle RoundRangeBound(ObjHandle e, double unit) {
  // The bound is held until it is given back, so that an interrupt while it is worked out frees it.
  OwnedObj bound(e);
  if (IsPlainNumber(e)) {
    const double v = CalcReal(e);
    const double steps = v >= 0 ? std::floor(v / unit + 0.5) : -std::floor(-v / unit + 0.5);
    const double rounded = StepsOf(steps, unit);
    bound.reset();
    return NumberRecord(rounded);
  }
  if (TypeOf(e) == '+') {
    for (int i = 0; i < ChildCount(e); ++i) {
      ObjHandle term = TakeChild(e, i);
      SetChild(e, i, RoundRangeBound(term, unit));
    }
  }
  return bound.release();
}

// The largest multiple of unit not above v (below: true) or the smallest not below it.
double MultipleOutside(double v, double unit, bool below) {
  double steps = below ? std::floor(v / unit) : std::ceil(v / unit);
  // v / unit may miss a whole number by the last bit (2.4 / 0.2 is 11.999999999999998).
  if (below) {
    if (StepsOf(steps, unit) > v) --steps;
    if (StepsOf(steps + 1, unit) <= v) ++steps;
  } else {
    if (StepsOf(steps, unit) < v) ++steps;
    if (StepsOf(steps - 1, unit) >= v) --steps;
  }
  return StepsOf(steps, unit);
}

}  // namespace

void RoundRangeOutward(double& low, double& high) {
  // A wider span may take a larger step; each round only widens, and the steps run out soon.
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    const double unit = RoundingStepBelow(std::fabs(high - low) / kRoundingParts);
    if (!(unit > 0) || !std::isfinite(unit)) return;
    const double outerLow = MultipleOutside(low, unit, true);
    const double outerHigh = MultipleOutside(high, unit, false);
    if (!std::isfinite(outerLow) || !std::isfinite(outerHigh)) return;
    if (outerLow == low && outerHigh == high) return;
    low = outerLow;
    high = outerHigh;
  }
}

ObjHandle NumberRecord(double v) {
  if (v == std::trunc(v) && std::fabs(v) < std::numeric_limits<int32_t>::max())
    return NewInt(static_cast<int32_t>(v));
  return NewReal(v);
}

void SetRangeChild(ObjHandle lo, ObjHandle hi, ObjHandle rangeChild) {
  // Both bounds are held from the start: an interrupt while one is simplified frees the other.
  OwnedObj low(lo), high(hi);
  low.reset(AutoSimplify(low.release()));
  high.reset(AutoSimplify(high.release()));
  RunGuarded([&] {
    const double a = CalcReal(low.get()), b = CalcReal(high.get());
    double span = std::fabs(b - a);
    if (span == 0) span = 2 * kZeroSpanWidening * (std::fabs(a) + std::fabs(b));
    const double unit = RoundingStepBelow(span / kRoundingParts);
    if (!(unit > 0) || !std::isfinite(unit)) return;
    low.reset(RoundRangeBound(low.release(), unit));
    high.reset(RoundRangeBound(high.release(), unit));
  });
  ClearAlertObj();
  SetChild(rangeChild, 0, low.release());
  SetChild(rangeChild, 1, high.release());
  View().ReLayoutObj(rangeChild);
}

namespace {

// Sets the first `axes` range children from the bounds, all taken over at once; the rows beyond
// are freed unread.
void SetAxisRanges(ObjHandle graph, ObjHandle (&bounds)[3][2], int axes) {
  OwnedObj owned[3][2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) owned[i][j].reset(std::exchange(bounds[i][j], kNoObj));
  const int first = FirstChildIndex(graph);
  for (int i = 0; i < axes; ++i) {
    ObjHandle lo = owned[i][0].release(), hi = owned[i][1].release();
    SetRangeChild(lo, hi, ChildAt(graph, first + i));
  }
  MarkNotebookChanged();
}

}  // namespace

void SetGraphRanges(ObjHandle graph, ObjHandle (&bounds)[3][2]) { SetAxisRanges(graph, bounds, 2); }

void SetGraphRanges3D(ObjHandle graph, ObjHandle (&bounds)[3][2]) {
  SetAxisRanges(graph, bounds, TypeOf(graph) == 'Z' ? 3 : 2);
}

ObjHandle BoundPlus(ObjHandle bound, double delta) {
  OwnedObj copy(DupObj(bound));
  return NewSum(copy.release(), NumberRecord(delta));
}

void ShiftGraphRanges(ObjHandle graph, double dx, double dy) {
  CurrentTheoryScope theory(graph);
  const int first = FirstChildIndex(graph);
  ObjHandle x = ChildAt(graph, first), y = ChildAt(graph, first + 1);
  ObjHandle bounds[3][2] = {{BoundPlus(ChildAt(x, 0), dx), BoundPlus(ChildAt(x, 1), dx)},
                            {BoundPlus(ChildAt(y, 0), dy), BoundPlus(ChildAt(y, 1), dy)},
                            {kNoObj, kNoObj}};
  SetGraphRanges(graph, bounds);
}

}  // namespace zv
