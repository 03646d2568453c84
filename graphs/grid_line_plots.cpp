#include "graphs/grid_line_plots.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "graphs/axis_plots.h"
#include "graphs/curve_plots.h"
#include "graphs/curve_sampling.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_metrics.h"
#include "graphs/plot_colour.h"
#include "graphs/point_evaluator.h"
#include "numeric/calc.h"
#include "numeric/name_bindings.h"
#include "numeric/range_iter.h"
#include "ports/port.h"

namespace zv {
namespace {

// A minor line's look: a paler colour when the thinnest rule is one pixel, else the minor style.
void MinorLine(RGBColour& colour, int& style) {
  const int32_t w = std::max<int32_t>(1, CurrentGraphMetrics().gap / 2);
  if (w == std::max<int32_t>(1, w / 2)) {
    for (uint8_t* c : {&colour.red, &colour.green, &colour.blue})
      *c = static_cast<uint8_t>((*c >> 1) | 0x80);
  } else {
    style = kLineMinorGrid;
  }
}

// A new or reset line's samples: fresh, classified and sampled anew at the line's first draw.
constexpr int kFreshGridSamples = 30;

// Prepares slot k, that of the family's k-th line: the cache grows to hold it, an empty slot gets
// fresh samples.
void ComputeGridLines(GridCurveCache cache, int k) {
  GrowGridCache(cache, k);
  if (!cache.Curve(k)) cache.Store(k, NewFreshSamples(kFreshGridSamples));
}

// The k-th line's curve: its cached samples, or sampled (or refined) at the family value when
// they need it (the cache then keeps the result).
SampledCurve LineOfFamily(const GridPlotRec& grid, int k, ObjHandle variable, double value) {
  GridCurveCache cache = grid.Cache();
  SampledCurve curve;
  if (CurveFromSamples(cache.Curve(k), curve)) return curve;
  SetNameReal(variable, value);
  curve =
      SampleCurve(grid.Point(), grid.Range(), GetGraphResolution(grid.Record()), cache.Curve(k));
  cache.Store(k, SamplesOfCurve(curve));
  return curve;
}

}  // namespace

ObjHandle NewGridPlot(ObjHandle point, ObjHandle range, ObjHandle family, ObjHandle separation) {
  OwnedObj p(point), r(range), f(family), s(separation);
  OwnedObj plot(NewPlotRecord('R'));
  SetChild(plot.get(), 1, p.release());
  SetChild(plot.get(), 2, r.release());
  SetChild(plot.get(), 3, f.release());
  SetChild(plot.get(), 4, s.release());
  return plot.release();
}

bool IsMajorGridValue(double value, const AxisTicks& ticks) {
  if (ticks.step == 0) return false;
  double b = 0;
  if (ticks.mode == TickMode::kLinear || ticks.mode == TickMode::kDecades) {
    const double c = (ticks.mode == TickMode::kLinear ? value : std::log10(value)) / ticks.step;
    b = std::floor(c / 10 + 0.5) * 10 - c;
  } else {
    const double c = std::log10(value);
    b = c - std::floor(c + 0.5);
  }
  return std::fabs(b) <= 0.001;
}

void ResetGridCache(ObjHandle plot) {
  GridCurveCache cache(plot);
  for (int k = 0, slots = cache.Slots(); k < slots; ++k)
    if (cache.Curve(k)) cache.Store(k, NewFreshSamples(kFreshGridSamples));
}

void ResampleGridCache(ObjHandle plot, int change) {
  GridCurveCache cache(plot);
  for (int k = 0, slots = cache.Slots(); k < slots; ++k)
    if (ObjHandle curve = cache.Curve(k))
      if (ObjHandle halved = ResampleCurveSamples(curve, change)) cache.Store(k, halved);
}

void ForEachGridLine(ObjHandle plot, const std::function<void(const GridLine&)>& line) {
  const GridPlotRec grid(plot);
  const double separation = CalcReal(grid.Separation());
  ObjHandle family = grid.Family();
  bool logarithmic = false;
  ObjHandle variable = AxisRangeVariable(family, logarithmic);
  ObjHandle ends = ChildAt(family, 1);
  if (TypeOf(ends) != ':') FailWithObj(kErrRangeSpecForm, family);
  const double a = CalcReal(ChildAt(ends, 0)), b = CalcReal(ChildAt(ends, 1));
  const AxisTicks ticks =
      logarithmic ? LogAxisTickSpacing(a, b, separation) : AxisTickSpacing(a, b, separation);
  if (ticks.count - 1 > kMaxGridLineIndex) Fail(kErrTooManyGridLines);
  const RGBColour colour = PlotColour(PlotOf(plot).colour.value);
  NameBindingScope binding(variable);
  for (int k = 0; k < ticks.count; ++k) {
    ComputeGridLines(grid.Cache(), k);
    GridLine l{LineOfFamily(grid, k, variable, ticks.Value(k)), colour, kLineNormal};
    if (!IsMajorGridValue(ticks.Value(k), ticks)) MinorLine(l.colour, l.style);
    line(l);
  }
  TrimGridCache(grid.Cache(), ticks.count);
}

void DrawGridPlot(oGr& port, ObjHandle plot) {
  ForEachGridLine(plot, [&](const GridLine& line) {
    StartCurve(port, line.colour, line.style);
    DrawSampledCurve(port, line.curve);
    port.endLine();
  });
}

}  // namespace zv
