/*
 * Builds scatter plot records and draws them as markers. A draw has ScatterRanges count the
 * points, fills in one marker per point, row by row, with its graph position and pixel width, then
 * projects each marker to the screen and strokes or paints its shape. Markers are held in point
 * order, so a caller can compute them once and draw them singly in another order. Marker widths
 * depend on the graph metrics current when the points are computed.
 */
#include "graphs/scatter_plots.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "graphs/graph_metrics.h"
#include "graphs/plot_colour.h"
#include "graphs/point_evaluator.h"
#include "graphs/scatter_ranges.h"
#include "numeric/compiled_eval.h"
#include "ports/port.h"

namespace zv {
namespace {

constexpr uint32_t kScatterBlue = 0x0000FF;

// The outline of a marker of half size c around (x, y).
void DrawScatterOutline(oGr& port, int marker, int32_t x, int32_t y, int32_t c) {
  switch (marker) {
    case kMarkerOctagons: {
      // The corners are cut by three fifths of c: for c = 10, d is 6 and the top side runs from x
      // - 4 to x + 4.
      const int32_t d = c * 3 / 5;
      port.moveTo(x + c - d, y - c);
      port.lineTo(x - c + d, y - c);
      port.lineTo(x - c, y - c + d);
      port.lineTo(x - c, y + c - d);
      port.lineTo(x - c + d, y + c);
      port.lineTo(x + c - d, y + c);
      port.lineTo(x + c, y + c - d);
      port.lineTo(x + c, y - c + d);
      port.lineTo(x + c - d, y - c);
      break;
    }
    case kMarkerCrosses:
      port.moveTo(x + c, y);
      port.lineTo(x - c, y);
      port.moveTo(x, y + c);
      port.lineTo(x, y - c);
      break;
    case kMarkerXs:
      port.moveTo(x + c, y + c);
      port.lineTo(x - c, y - c);
      port.moveTo(x + c, y - c);
      port.lineTo(x - c, y + c);
      break;
    case kMarkerTriangles:
      // The stroke from the centre up to the apex shows the exact point inside the outline;
      // squares and diamonds begin the same way.
      port.moveTo(x, y);
      port.lineTo(x, y - c);
      port.lineTo(x - c, y + c);
      port.lineTo(x + c, y + c);
      port.lineTo(x, y - c);
      break;
    case kMarkerSquares:
      port.moveTo(x, y);
      port.lineTo(x, y - c);
      port.lineTo(x - c, y - c);
      port.lineTo(x - c, y + c);
      port.lineTo(x + c, y + c);
      port.lineTo(x + c, y - c);
      port.lineTo(x, y - c);
      break;
    case kMarkerDiamonds: {
      // Diamonds reach half as far again as the other shapes: for c = 4 the tips lie 6 pixels from
      // the centre.
      const int32_t e = c + c / 2;
      port.moveTo(x, y);
      port.lineTo(x, y - e);
      port.lineTo(x - e, y);
      port.lineTo(x, y + e);
      port.lineTo(x + e, y);
      port.lineTo(x, y - e);
      break;
    }
    default:
      break;
  }
}

void DrawScatterFilled(oGr& port, int marker, const RGBColour& colour, const Zone& box) {
  if (marker == kMarkerSpots) {
    // Both colours are copied before setColors replaces them, because the circle is painted in the
    // port's own foreground, which is put back afterwards.
    const RGBColour foreground = port.foreground, background = port.background;
    port.setColors(&colour, &background);
    port.paintCircle(box);
    port.setColors(&foreground, &background);
  } else {
    port.paintZone(box, colour);
  }
}

}  // namespace

ObjHandle NewScatterPlot(ObjHandle point, ObjHandle ranges, ObjHandle size) {
  OwnedObj p(point), r(ranges), s(size);
  OwnedObj plot(NewPlotRecord('S'));
  SetChild(plot.get(), 1, p.release());
  SetChild(plot.get(), 2, r.release());
  SetChild(plot.get(), 3, s.release());
  SetChoiceByValue(PlotOf(plot.get()).choice[0], kMarkerMenu, kMarkerTriangles);
  SetPlotColour(plot.get(), kScatterBlue);
  return plot.release();
}

int32_t MarkerPixels(double size, int32_t unit) {
  if (std::isnan(size)) return 0;
  // A size of 8 with a unit of 12 gives 12 * 8 / 16 = 6 pixels. The sign is ignored, and the cap
  // is tested before the cast because a double beyond int32_t has no defined conversion.
  const double pixels = std::trunc(static_cast<double>(unit) * std::fabs(size) / 16);
  return pixels >= kMaxMarkerPixels ? kMaxMarkerPixels : static_cast<int32_t>(pixels);
}

std::vector<ScatterMarker> ComputeScatterPoints(ObjHandle plot) {
  ScatterRanges ranges(ChildAt(plot, 2));
  const int count = ranges.CountScatterPoints(1.0);
  // Sized before the rows arrive, so that each row can be stored at its own index; slots that no
  // row fills keep a width of 0 and are not drawn.
  std::vector<ScatterMarker> markers(static_cast<size_t>(std::max(count, 0)));
  PointEvaluator point(ChildAt(plot, 1));
  CompiledExpr size(ChildAt(plot, 3));
  const int32_t unit = CurrentGraphMetrics().unit;
  std::vector<FixedPoint> points;
  std::vector<double> sizes;
  ranges.IterateScatterPoints([&](const ScatterRow& row) {
    const auto first = static_cast<size_t>(row.first);
    // The count stops at 10000000 while the rows run on, so a row that would pass the end of the
    // vector is dropped whole.
    if (first + row.values.size() > markers.size()) return;
    points.resize(row.values.size());
    sizes.resize(row.values.size());
    EvaluateRow(point, row, points);
    RealsOfRow(size, row, sizes);
    for (size_t i = 0; i < points.size(); ++i)
      markers[first + i] = ScatterMarker{points[i], MarkerPixels(sizes[i], unit)};
  });
  return markers;
}

void DrawScatterMarker(oGr& port, int marker, const RGBColour& colour, int32_t x, int32_t y,
                       int32_t s) {
  if (s <= 0) return;
  const int32_t c = s >> 1;
  // At one pixel c is 0 and an outline would collapse, so every marker type becomes a dot.
  if (s == 1) {
    port.startDeluxeLine(std::max<int32_t>(1, CurrentGraphMetrics().gap / 2), colour, kSolidPattern,
                         kCopyMode);
    port.dotAt(x, y);
    // The filled types carry the bit 16, as 17 = 16 + 1 and 21 = 16 + 5 do; of these, spots are
    // round and the rest are painted as squares.
    port.endLine();
  } else if ((marker & kMarkerFilled) != 0) {
    DrawScatterFilled(port, marker, colour, Zone{x - c, y - c, x + c, y + c, 0, 0});
  } else {
    // The pen grows with the marker: 24 pixels give a line of 3, anything below 16 a line of 1.
    port.startDeluxeLine(std::max<int32_t>(1, s / 8), colour, kSolidPattern, kCopyMode);
    DrawScatterOutline(port, marker, x, y, c);
    port.endLine();
  }
}

void DrawScatterPoint(oGr& port, ObjHandle plot, const ScatterMarker& marker) {
  int32_t x = 0, y = 0;
  if (marker.pixels == 0 || !ProjectToScreen(marker.point, x, y)) return;
  const PlotFields& f = PlotOf(plot);
  DrawScatterMarker(port, f.choice[0].value, PlotColour(f.colour.value), x, y, marker.pixels);
}

void DrawScatterPoints(oGr& port, ObjHandle plot, const std::vector<ScatterMarker>& markers) {
  for (const ScatterMarker& m : markers) DrawScatterPoint(port, plot, m);
}

void DrawScatterPlot(oGr& port, ObjHandle plot) {
  DrawScatterPoints(port, plot, ComputeScatterPoints(plot));
}

}  // namespace zv
