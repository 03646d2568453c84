#include "graphs/auto_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/work_budget.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/owned_obj.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_ranges.h"
#include "graphs/point_evaluator.h"
#include "graphs/theory_scope.h"
#include "numeric/calc.h"
#include "numeric/name_bindings.h"

namespace zv {
namespace {

constexpr int kAutoRangeTries = 300;
constexpr double kPi = 3.14159265358979323846;

// The first plot that shows data, searched depth-first through case theories; its container too.
ObjHandle FindFirstDataPlot(ObjHandle container, ObjHandle& owner) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    switch (TypeOf(prop)) {
      case 'L':
      case 'D':
      case 'O':
      case 'S':
        owner = container;
        return prop;
      case 'T':
        if (ObjHandle found = FindFirstDataPlot(prop, owner)) return found;
        break;
      default:
        break;
    }
  }
  return kNoObj;
}

// One range of the sampling: its variable and its numeric ends.
struct SampledRange {
  ObjHandle variable;
  double low = 0, span = 0;
};

SampledRange EvalRange(ObjHandle range) {
  SampledRange r;
  r.variable = RangeVariable(range);
  const ObjHandle ends = ChildAt(range, 1);
  r.low = CalcReal(ChildAt(ends, 0));
  r.span = CalcReal(ChildAt(ends, 1)) - r.low;
  return r;
}

// The plot's ranges: a scatter plot's product or matrix gives its first two.
void PlotRanges(ObjHandle plot, ObjHandle& first, ObjHandle& second) {
  first = ChildAt(plot, 2);
  second = TypeOf(plot) == 'D' || TypeOf(plot) == 'O' ? ChildAt(plot, 3) : kNoObj;
  if (TypeOf(plot) == 'S' && (TypeOf(first) == '*' || TypeOf(first) == 'm')) {
    ObjHandle ranges = first;
    const int at = FirstChildIndex(ranges);
    first = ChildAt(ranges, at);
    second = ChildCount(ranges) > at + 1 ? ChildAt(ranges, at + 1) : kNoObj;
  }
}

class AutoRangeSamples {
 public:
  AutoRangeSamples(ObjHandle point, int axes) : point_(DefinedPoint(point)), axes_(axes) {}

  // The point at the current bindings; dropped unless every component is finite.
  void Take() {
    double v[3] = {0, 0, 0};
    const int failure = RunGuarded([&] {
      if (axes_ == 3)
        Calc3Vector(point_, v[0], v[1], v[2]);
      else
        Calc2Vector(point_, v[0], v[1]);
    });
    if (EndsComputation(failure)) Fail(failure);
    ++tries_;
    if (failure != 0) return;
    for (int i = 0; i < axes_; ++i)
      if (!std::isfinite(v[i])) return;
    for (int i = 0; i < axes_; ++i) values_[i].push_back(v[i]);
  }
  int Count() const { return static_cast<int>(values_[0].size()); }
  int Tries() const { return tries_; }
  std::vector<double>& Axis(int i) { return values_[i]; }

 private:
  ObjHandle point_;
  int axes_;
  int tries_ = 0;
  std::vector<double> values_[3];
};

void SampleForAutoRange(ObjHandle firstRange, ObjHandle secondRange, AutoRangeSamples& samples) {
  if (!firstRange || TypeOf(firstRange) == '?') return;
  const SampledRange a = EvalRange(firstRange);
  const SampledRange b = secondRange ? EvalRange(secondRange) : SampledRange{};
  NameBindingScope bindA(a.variable), bindB(b.variable);
  const double thirds[3] = {0, 0.5, 1};
  for (double s : thirds) {
    SetNameReal(a.variable, a.low + s * a.span);
    if (!b.variable) {
      samples.Take();
      continue;
    }
    for (double t : thirds) {
      SetNameReal(b.variable, b.low + t * b.span);
      samples.Take();
    }
  }
  double t = AutoRangeRandom(kPi);
  while (samples.Count() < kAutoRangeSamples && samples.Tries() < kAutoRangeTries) {
    SetNameReal(a.variable, t * a.span + a.low);
    t = AutoRangeRandom(t);
    if (b.variable) {
      SetNameReal(b.variable, t * b.span + b.low);
      t = AutoRangeRandom(t);
    }
    samples.Take();
  }
}

// The harmonic mean of the three outermost values when the outermost lies beyond twice the next (a
// pole's lone outlier) and all three have one sign; the outermost otherwise.
double PulledIn(double outer, double next, double third, bool enough) {
  if (enough && 2 * std::fabs(next) < std::fabs(outer) && (outer > 0) == (third > 0) &&
      outer != 0 && third != 0)
    return 3 / (1 / outer + 1 / next + 1 / third);
  return outer;
}

}  // namespace

double AutoRangeRandom(double x) {
  const double c = (x + 2482.634976591441) * (x + 4369.58557314881);
  return c - std::floor(c);
}

void WidenDegenerateRange(double& low, double& high) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  if (low == kLargest) low = -3;
  if (high == -kLargest) high = 3;
  const double span = std::fabs(high - low), size = std::fabs(low) + std::fabs(high);
  const double half = size == 0 ? 1 : size / 2;
  if (span == 0 || span / size < 1e-10) {
    low -= half;
    high += half;
  }
}

void AutoRangeAxis(std::vector<double>& v, double& low, double& high) {
  const size_t n = v.size();
  if (n == 0 || (n == 1 && v[0] == 0)) {
    low = -3;
    high = 3;
    return;
  }
  if (n == 1) {
    low = std::min(v[0], 0.0);
    high = std::max(v[0], 0.0);
    return;
  }
  // A value near a pole would squeeze the rest of the curve into a line; the ends are rounded
  // outwards afterwards, which keeps a hump's top inside.
  std::sort(v.begin(), v.end());
  const bool enough = n >= 6;
  low = PulledIn(v[0], v[1], v[std::min<size_t>(2, n - 1)], enough);
  high = PulledIn(v[n - 1], v[n - 2], v[n >= 3 ? n - 3 : 0], enough);
  WidenDegenerateRange(low, high);
}

void AutoRangeGraph(ObjHandle graph) {
  const int failure = RunGuarded([graph] {
    ObjHandle owner;
    ObjHandle plot = FindFirstDataPlot(graph, owner);
    if (!plot) return;
    SetupGraphTransform(graph, 0, 0);
    const int axes = TypeOf(graph) == 'Z' ? 3 : 2;
    AutoRangeSamples samples(ChildAt(plot, 1), axes);
    {
      CurrentTheoryScope theory(owner);
      ObjHandle first, second;
      PlotRanges(plot, first, second);
      SampleForAutoRange(first, second, samples);
    }
    OwnedObj ends[3][2];
    for (int i = 0; i < axes; ++i) {
      double low = 0, high = 0;
      AutoRangeAxis(samples.Axis(i), low, high);
      RoundRangeOutward(low, high);
      ends[i][0].reset(NumberRecord(low));
      ends[i][1].reset(NumberRecord(high));
    }
    ObjHandle bounds[3][2] = {};
    for (int i = 0; i < axes; ++i)
      for (int j = 0; j < 2; ++j) bounds[i][j] = ends[i][j].release();
    (TypeOf(graph) == 'Z' ? SetGraphRanges3D : SetGraphRanges)(graph, bounds);
  });
  // Escape (or a spent budget) stops the whole command, whose handler takes back what it made.
  if (EndsComputation(failure)) Fail(failure);
  if (failure != 0) AlertById(failure);
}

}  // namespace zv
