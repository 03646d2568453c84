/*
 * Turns a graph's ranges and box into one shared transform and maps points through it to pixels.
 * SetupGraphCoords resets the shared record and finds the box and plot area; ComputeGraphScales
 * then evaluates the ranges and derives spans, scales and projection. SetupGraphTransform runs
 * both in that order. The mapping functions read the shared record, so they serve the graph set up
 * last and need it set up first. GraphToFixedPoint and ProjectToScreen form a fixed-point route
 * for both dimensions; ProjectGraphPoint is a floating-point route that uses the 3D view.
 */
#include "graphs/graph_coords.h"

#include <algorithm>
#include <cmath>

#include "core/alert_obj.h"
#include "core/current_objects.h"
#include "core/graph_records.h"
#include "graphs/graph_metrics.h"
#include "graphs/theory_scope.h"
#include "numeric/calc.h"

namespace zv {
namespace {

constexpr double kTouchingTolerance = 1e-13;
constexpr int kTrueProportions = 2;
// Fixed-point numbers have 4096 to the unit, so a plane coordinate from -1 to 1 covers 8192 steps,
// the full width of the projection.
constexpr int32_t kPlaneDivisor = 8192;
// This is 20 * 4096, matching the zoom / 20 that PerspectiveProject uses when the eye is
// infinitely distant.
constexpr int32_t kFlatDivisor = 81920;
constexpr int32_t kSmallestDivisor = 1000;
constexpr int32_t kNearestDepth = 1024;
constexpr int kViewTables = 12;
// Eye distance by "Perspective" value (0: infinitely distant) and zoom by "Cropping" value.
constexpr int32_t kEyeDistance[kViewTables] = {45, 2, 4, 8, 16, 32, 64, 0, 0, 0, 0, 0};
constexpr int32_t kZoom[kViewTables] = {45, 25, 20, 16, 13, 10, 8, 6, 0, 0, 0, 0};

// Values outside the tables take the first or last entry instead of reading past them.
int TableIndex(int value) { return std::clamp(value, 0, kViewTables - 1); }

// Plot-area insets of a 2D graph by cropping value: top, left, bottom, right. "Very Wide" (7)
// continues the rows before it.
constexpr int32_t kInsets[8][4] = {{0, 0, 0, 0},     {3, 13, 9, 7},     {7, 27, 16, 13}, {10, 40, 25, 20},
                                   {24, 54, 37, 40}, {36, 66, 50, 60}, {50, 80, 65, 80}, {64, 94, 80, 100}};

GraphCoords gCoords;

}  // namespace

GraphCoords& CurrentGraphCoords() { return gCoords; }

Zone GraphPixelBox(ObjHandle graph, int32_t originX, int32_t originY) {
  const int32_t unit = CurrentGraphMetrics().unit;
  const Zone& r = GraphOf(graph).box;
  // Box coordinates are sixteenths of the metrics unit: with a unit of 32, 100 becomes 200 pixels.
  auto scale = [unit](int32_t v) { return v * unit / 16; };
  return Zone{originX + scale(r.left), originY + scale(r.top), originX + scale(r.right),
              originY + scale(r.bottom), 0, 0};
}

Zone CroppingInsets(int cropping) {
  const int row = std::clamp(cropping, 0, 7);
  // The table's rows run top, left, bottom, right but a Zone starts with left, hence the swapped
  // indices. Row 1 gives left 13, top 3, right 7, bottom 9.
  return Zone{kInsets[row][1], kInsets[row][0], kInsets[row][3], kInsets[row][2], 0, 0};
}

void SetupGraphCoords(ObjHandle graph, int32_t originX, int32_t originY) {
  GraphCoords& c = gCoords;
  c = GraphCoords{};
  c.graph = graph;
  c.is3D = TypeOf(graph) == 'Z';
  c.box = GraphPixelBox(graph, originX, originY);
  c.plotArea = c.box;
  const int32_t unit = CurrentGraphMetrics().unit;
  if (c.is3D) {
    // The 3D margin is one and a quarter units on each side, 20 pixels for a unit of 16. Cropping
    // does not enter here; in 3D it selects the zoom.
    const int32_t inset = unit + unit / 4;
    c.plotArea.left += inset;
    c.plotArea.top += inset;
    c.plotArea.right -= inset;
    c.plotArea.bottom -= inset;
  } else {
    const Zone in = CroppingInsets(GraphOf(graph).cropping.value);
    c.plotArea.left += in.left * unit / 16;
    c.plotArea.top += in.top * unit / 16;
    c.plotArea.right -= in.right * unit / 16;
    c.plotArea.bottom -= in.bottom * unit / 16;
  }
  c.projection = c.plotArea;
}

void EvalRangeBounds(ObjHandle range, double& low, double& high) {
  if (!range || TypeOf(range) != ':') FailWithObj(kErrRangeBoundsForm, range);
  low = CalcReal(ChildAt(range, 0));
  high = CalcReal(ChildAt(range, 1));
  if (!std::isfinite(low) || !std::isfinite(high)) FailWithObj(kErrUnusableBound, range);
  const double sum = std::fabs(low) + std::fabs(high);
  // The tolerance is relative to the size of the bounds. Testing low != high first also keeps sum
  // above zero for the division.
  if (low != high && std::fabs(low - high) / sum >= kTouchingTolerance) return;
  double d = sum * kTouchingTolerance;
  if (d == 0) d = kTouchingTolerance;
  // Equal bounds open by about 1 each way, so 5...5 becomes roughly 4...6 and 0...0 roughly
  // -1...1. Bounds that differ but nearly touch move by just d.
  const double g = low != high ? d : d + 1;
  high += g;
  low -= g;
  // The widening is only noted here; ComputeGraphScales raises it once the transform is complete.
  gCoords.widened = range;
}

void ComputeGraphScales() {
  GraphCoords& c = gCoords;
  c.projection = c.plotArea;
  c.widened = kNoObj;
  const int axes = c.is3D ? 3 : 2;
  const int first = FirstChildIndex(c.graph);
  for (int i = 0; i < axes; ++i) {
    EvalRangeBounds(ChildAt(c.graph, first + i), c.low[i], c.high[i]);
    c.span[i] = c.high[i] - c.low[i];
    c.centre[i] = (c.low[i] + c.high[i]) * 0.5;
    // Scales bring each range to length 2, so that it runs from -1 to 1 about its centre. A
    // reversed range gives a negative span and scale.
    c.scale[i] = 2 / c.span[i];
  }
  const GraphFields& g = GraphOf(c.graph);
  if (c.is3D) {
    if (g.aspect.value == kTrueProportions) {
      // One scale for all axes keeps their true proportions. Spans 2, 4 and 6 have scales 1, 1/2
      // and 1/3, so the common one is 3 / (1 + 2 + 3) = 0.5 and the box measures 1 by 2 by 3.
      const double common = 3 / (1 / c.scale[0] + 1 / c.scale[1] + 1 / c.scale[2]);
      for (double& s : c.scale) s = common;
    }
    SetupProjection();
    c.eye = kEyeDistance[TableIndex(g.perspective.value)];
    c.zoom = kZoom[TableIndex(g.cropping.value)];
    // This offsets the shrinking caused by the eye's distance. With eye 16 and zoom 20 the zoom
    // stays 20, and a point at depth 4 is divided by 16 + 4, the same size as in the flat view.
    if (c.eye != 0) c.zoom = (c.eye + 4) * c.zoom / 20;
    // This is the mean of half the width and half the height: 300 by 200 pixels gives 125.
    c.half = ((c.projection.right - c.projection.left) + (c.projection.bottom - c.projection.top)) / 4;
  } else {
    const Zone& a = c.plotArea;
    // The floor of one pixel prevents a division by zero when the insets use up the plot area.
    c.unitsPerPixel[0] = c.span[0] / std::max<int32_t>(1, a.right - a.left);
    c.unitsPerPixel[1] = c.span[1] / std::max<int32_t>(1, a.bottom - a.top);
    if (g.aspect.value == kTrueProportions) {
      // The coarser axis sets the scale for both, so the graph still fits. Spans of 10 by 10 in
      // 200 by 100 pixels give 0.05 and 0.1; with 0.1 for both, the projection is 100 by 100,
      // centred in the area. copysign keeps a reversed axis reversed.
      const double u = std::max(std::fabs(c.unitsPerPixel[0]), std::fabs(c.unitsPerPixel[1]));
      c.unitsPerPixel[0] = std::copysign(u, c.unitsPerPixel[0]);
      c.unitsPerPixel[1] = std::copysign(u, c.unitsPerPixel[1]);
      const auto w = static_cast<int32_t>(std::trunc(c.span[0] / c.unitsPerPixel[0]));
      const auto h = static_cast<int32_t>(std::trunc(c.span[1] / c.unitsPerPixel[1]));
      c.projection.left = (a.left + a.right - w) / 2;
      c.projection.right = c.projection.left + w;
      c.projection.top = (a.top + a.bottom - h) / 2;
      c.projection.bottom = c.projection.top + h;
    }
  }
  // Raised last, so the shared record already holds a usable transform over the widened range when
  // the error leaves.
  if (c.widened) FailWithObj(kErrRangeTooNarrow, c.widened);
}

void SetupGraphTransform(ObjHandle graph, int32_t originX, int32_t originY) {
  CurrentTheoryScope theory(graph);
  SetupGraphCoords(graph, originX, originY);
  ComputeGraphScales();
}

void GraphToFixedPoint(double x, double y, double z, FixedPoint& p) {
  const GraphCoords& c = gCoords;
  if (c.is3D) {
    const double v[3] = {x, y, z};
    Fixed412* out[3] = {&p.x, &p.y, &p.z};
    for (int i = 0; i < 3; ++i) *out[i] = ClampFixed(DoubleToFixed((v[i] - c.centre[i]) * c.scale[i]));
  } else {
    // The range maps linearly to -1...1: x = 3 in 2...6 gives 1 / 4 * 2 - 1 = -0.5.
    p.x = ClampFixed(DoubleToFixed((x - c.low[0]) / c.span[0] * 2 - 1));
    p.y = ClampFixed(DoubleToFixed((y - c.low[1]) / c.span[1] * 2 - 1));
    p.z = 0;
  }
  p.flags = static_cast<uint8_t>(p.flags | kPointComputed);
  const bool invalid = p.x == kFixedInvalid || p.y == kFixedInvalid || p.z == kFixedInvalid;
  // The invalid flag is cleared as well as set, so a point computed again does not keep an earlier
  // failure.
  p.flags = static_cast<uint8_t>(invalid ? p.flags | kPointInvalid : p.flags & ~kPointInvalid);
}

int32_t FixedDot(const Fixed412 row[3], const FixedPoint& p) {
  // The products are added as 32-bit values, so the sum of three can exceed the 16-bit range
  // without wrapping.
  return static_cast<int16_t>(FixedMul(row[0], p.x)) + static_cast<int16_t>(FixedMul(row[1], p.y)) +
         static_cast<int16_t>(FixedMul(row[2], p.z));
}

int64_t PerspectiveDivisor(int32_t depth) {
  const GraphCoords& c = gCoords;
  if (c.eye == 0) return kFlatDivisor;
  const int64_t divisor = depth + static_cast<int64_t>(c.eye) * 4096;
  // Zero tells the caller that the point is too near the eye or behind it. The limit 1024 is a
  // quarter of a unit, the same cutoff as 0.25 in PerspectiveProject.
  return divisor <= kNearestDepth ? 0 : std::max<int64_t>(divisor, kSmallestDivisor);
}

bool ProjectToScreen(const FixedPoint& p, int32_t& px, int32_t& py, int slot) {
  if ((p.flags & kPointInvalid) != 0 || p.x == kFixedInvalid || p.y == kFixedInvalid) return false;
  GraphCoords& c = gCoords;
  const Zone& b = c.projection;
  int64_t nx = 0, ny = 0, divisor = kPlaneDivisor;
  if (c.is3D) {
    if (p.z == kFixedInvalid) return false;
    const int32_t x = FixedDot(c.viewFixed[0], p), y = -FixedDot(c.viewFixed[1], p), d = FixedDot(c.viewFixed[2], p);
    // The view coordinates are stored before the depth test, so the slot is filled even for a
    // point then refused as too near. Slots wrap after four.
    c.projected[slot & 3] = {x, y, d};
    divisor = PerspectiveDivisor(d);
    if (divisor == 0) return false;
    nx = static_cast<int64_t>(x) * c.half * c.zoom;
    ny = static_cast<int64_t>(y) * c.half * c.zoom;
  } else {
    nx = static_cast<int64_t>(p.x) * (b.right - b.left);
    ny = static_cast<int64_t>(p.y) * (b.bottom - b.top);
  }
  const int64_t half = divisor >> 1;
  // The + 1 adds half a pixel, so the division rounds about the centre. In the plane with left 100
  // and right 300, p.x = 0 gives 200.5, cut to 200, and p.x = 4096 gives 300.
  px = static_cast<int32_t>((nx + half * (b.left + b.right + 1)) / divisor);
  // Pixel rows grow downwards, so ny is subtracted and a plane y of 1 lands on the top edge. In 3D
  // y was already negated, so the view's second row points down the screen.
  py = static_cast<int32_t>((half * (b.top + b.bottom + 1) - ny) / divisor);
  return true;
}

int32_t PointDepth(const FixedPoint& p) { return gCoords.is3D ? FixedDot(gCoords.viewFixed[2], p) : 0; }

void SetupProjection() {
  GraphCoords& c = gCoords;
  const GraphFields& g = GraphOf(c.graph);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      c.view[row][column] = g.view[row][column];
      c.viewFixed[row][column] = DoubleToFixed(c.view[row][column]);
    }
  }
  const double* d = c.view[2];
  int axis = 0;
  if (std::fabs(d[0]) > std::fabs(d[1])) axis = std::fabs(d[0]) > std::fabs(d[2]) ? 0 : 2;
  else axis = std::fabs(d[1]) < std::fabs(d[2]) ? 2 : 1;
  // The axis is the one with the largest component of the depth row; the face number is twice the
  // axis, plus 1 when that component is negative. A row (0.2, -0.9, 0.3) gives axis 1 and face 3.
  c.nearestFace = 2 * axis + (d[axis] >= 0 ? 0 : 1);
}

bool PerspectiveProject(double x, double y, double z, int32_t& px, int32_t& py) {
  const GraphCoords& c = gCoords;
  auto dot = [&](int row) { return c.view[row][0] * x + c.view[row][1] * y + c.view[row][2] * z; };
  const double w = dot(0), a = -dot(1);
  double sx = w * c.zoom / 20, sy = a * c.zoom / 20;
  if (c.eye != 0) {
    const double t = dot(2) + c.eye;
    // Written as a negated comparison so that a NaN depth is refused too.
    if (!(t > 0.25)) return false;
    sx = c.zoom * w / t;
    sy = c.zoom * a / t;
  }
  const Zone& b = c.projection;
  px = static_cast<int32_t>(c.half * sx) + (b.left + b.right) / 2;
  py = static_cast<int32_t>(-c.half * sy) + (b.top + b.bottom) / 2;
  return true;
}

// The point is brought to the same -1...1 box as in GraphToFixedPoint, but without clamping to the
// fixed-point range.
bool ProjectGraphPoint(double x, double y, double z, int32_t& px, int32_t& py) {
  const GraphCoords& c = gCoords;
  return PerspectiveProject((x - c.centre[0]) * c.scale[0], (y - c.centre[1]) * c.scale[1],
                            (z - c.centre[2]) * c.scale[2], px, py);
}

}  // namespace zv
