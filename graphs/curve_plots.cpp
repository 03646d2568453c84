#include "graphs/curve_plots.h"

#include <algorithm>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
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

RGBColour PlotColour(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return RGBColour{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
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

void DrawCurvePlot(oGr& port, ObjHandle plot) {
  const SampledCurve curve = CachedCurve(plot, 1, 2);
  const PlotFields& f = PlotOf(plot);
  StartCurve(port, PlotColour(f.colour.value), f.choice[0].value);
  DrawSampledCurve(port, curve);
  port.endLine();
}

}  // namespace zv
