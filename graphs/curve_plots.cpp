#include "graphs/curve_plots.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "graphs/plot_colour.h"
#include "graphs/scatter_plots.h"
#include "ports/port.h"

namespace zv {

ObjHandle NewCurvePlot(ObjHandle point, ObjHandle range) {
  OwnedObj p(point), r(range);
  OwnedObj curve(NewPlotRecord('L'));
  SetChild(curve.get(), 1, p.release());
  SetChild(curve.get(), 2, r.release());
  SetPlotColour(curve.get(), 0x000000);
  return curve.release();
}

void StartCurve(oGr& port, const RGBColour& colour, int style) {
  const int32_t p = CurrentGraphMetrics().gap;
  const int32_t w = std::max<int32_t>(1, p / 2);
  int width = w, pattern = kSolidPattern;
  switch (style) {
    case kLineNormal: break;
    case kLineHeavy:
    case kLinePointsOnly: width = 2 * w; break;
    case kLineDotted: pattern = kDottedPattern; break;
    case kLineDashed: pattern = kDashedPattern; break;
    case kLineMinorGrid: width = std::max(1, w / 2); break;
    case kLineExtraHeavy: width = 4 * w; break;
    default: AssertionFailure("gStartCurve");
  }
  port.startDeluxeLine(width, colour, pattern, kCopyMode);
}

bool DrawSampledCurve(oGr& port, const SampledCurve& curve) {
  bool penUp = true, anyInvalid = false;
  for (const CurveSample& s : curve.samples) {
    int32_t x = 0, y = 0;
    const FixedPoint p{s.flags, s.x, s.y, s.z};
    if (!ProjectToScreen(p, x, y)) {
      penUp = anyInvalid = true;
    } else if (penUp) {
      port.moveTo(x, y);
      penUp = false;
    } else {
      port.lineTo(x, y);
    }
  }
  return anyInvalid;
}

namespace {

// The curve's point at parameter t, on the line between the samples either side of it (the
// sampling refines a curve to pixel scale, and a straight one keeps only its ends); false where
// either is invalid. `at` is the sample to search from, moved along as t grows.
bool PointAtParameter(const std::vector<CurveSample>& samples, size_t& at, int64_t t,
                      FixedPoint& point) {
  while (at + 1 < samples.size() && samples[at + 1].parameter < t) ++at;
  if (at + 1 >= samples.size()) return false;
  const CurveSample& a = samples[at];
  const CurveSample& b = samples[at + 1];
  if (((a.flags | b.flags) & kPointInvalid) != 0) return false;
  const int64_t span = std::max<int64_t>(1, b.parameter - a.parameter);
  const int64_t part = std::clamp<int64_t>(t - a.parameter, 0, span);
  auto along = [&](int16_t from, int16_t to) {
    return static_cast<Fixed412>(from + (to - from) * part / span);
  };
  point = FixedPoint{a.flags, along(a.x, b.x), along(a.y, b.y), along(a.z, b.z)};
  return true;
}

// "points only": a solid square of 2P sixteenths of the layout unit (P the layout gap) at each of
// 24 n + 1 evenly spread values of the curve's parameter (n the graph's resolution exponent).
void DrawCurvePoints(oGr& port, const SampledCurve& curve, const RGBColour& colour) {
  const GraphMetrics m = CurrentGraphMetrics();
  const int32_t side = MarkerPixels(2.0 * m.gap, m.unit);
  const int64_t steps =
      std::max(1, 24 * static_cast<int>(GraphOf(CurrentGraphCoords().graph).resolution));
  size_t at = 0;
  for (int64_t k = 0; k <= steps; ++k) {
    FixedPoint point;
    int32_t x = 0, y = 0;
    if (PointAtParameter(curve.samples, at, k * kLastParameter / steps, point) &&
        ProjectToScreen(point, x, y))
      DrawScatterMarker(port, kMarkerSolidSquares, colour, x, y, side);
  }
}

}  // namespace

void DrawCurvePlot(oGr& port, ObjHandle plot) {
  const SampledCurve curve = CachedCurve(plot, 1, 2);
  const PlotFields& f = PlotOf(plot);
  if (f.choice[0].value == kLinePointsOnly)
    return DrawCurvePoints(port, curve, PlotColour(f.colour.value));
  StartCurve(port, PlotColour(f.colour.value), f.choice[0].value);
  DrawSampledCurve(port, curve);
  port.endLine();
}

}  // namespace zv
