// Scatter plots ('S'): one marker per point of a point expression evaluated over its ranges (see
// scatter_ranges.h), each marker sized by a size expression in sixteenths of the layout unit.
// Points and sizes are computed anew at every draw.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "graphs/graph_coords.h"
#include "ports/colours.h"

namespace zv {

class oGr;

// "Marker Type" values; the bit kMarkerFilled marks the filled markers.
enum MarkerType : int {
  kMarkerOctagons = 1,
  kMarkerCrosses = 2,
  kMarkerXs = 3,
  kMarkerTriangles = 4,
  kMarkerSquares = 5,
  kMarkerDiamonds = 6,
  kMarkerSpots = 17,
  kMarkerSolidSquares = 21,
};
constexpr int kMarkerFilled = 0x10;
constexpr int32_t kMaxMarkerPixels = 32767;

// A new scatter plot of point over ranges (one "v = a...b", a product or matrix of them, or '?'),
// sized by size; all three taken over. Triangles in blue.
ObjHandle NewScatterPlot(ObjHandle point, ObjHandle ranges, ObjHandle size);

// One marker: where it stands and its width in pixels (0: none).
struct ScatterMarker {
  FixedPoint point;
  int32_t pixels = 0;
};
// The markers of the plot at the current bindings of the graph (657 when a range changes its
// count of values from one row to the next).
std::vector<ScatterMarker> ComputeScatterPoints(ObjHandle plot);
// Width in pixels of a marker of size (sixteenths of the layout unit `unit`): NaN is 0.
int32_t MarkerPixels(double size, int32_t unit);

// Draws one marker of the type, s pixels wide, centred at (x, y).
void DrawScatterMarker(oGr& port, int marker, const RGBColour& colour, int32_t x, int32_t y,
                       int32_t s);
// Draws one of the plot's markers where it projects into the graph (a 3D graph's in depth order).
void DrawScatterPoint(oGr& port, ObjHandle plot, const ScatterMarker& marker);
// Draws the plot's markers where they project into the graph.
void DrawScatterPoints(oGr& port, ObjHandle plot, const std::vector<ScatterMarker>& markers);
// The 2D pass entry of a scatter plot.
void DrawScatterPlot(oGr& port, ObjHandle plot);

}  // namespace zv
