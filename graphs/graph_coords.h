// The coordinates of the graph being computed or drawn: its pixel box and plot area, its numeric
// ranges and scales. Every plot computes and draws in the coordinates of one graph at a time;
// whoever needs a graph's coordinates sets them up first (drawing, measuring and mouse handling
// each do for every graph they touch).
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "core/objects.h"
#include "graphs/fixed_point.h"

namespace zv {

constexpr int kErrRangeBoundsForm = 658;
constexpr int kErrUnusableBound = 663;
constexpr int kErrRangeTooNarrow = 781;

// A sample's point: its flags and its coordinates in the normalised cube.
constexpr uint8_t kPointComputed = 0x01;
constexpr uint8_t kPointInvalid = 0x08;

struct GraphCoords {
  ObjHandle graph;
  bool is3D = false;
  Zone box;         // the graph's box in port pixels
  Zone plotArea;    // the box less the cropping insets
  Zone projection;  // where the ranges map to: the plot area, centred for true proportions
  double low[3] = {0, 0, 0};
  double high[3] = {0, 0, 0};
  double span[3] = {0, 0, 0};
  double unitsPerPixel[2] = {0, 0};  // 2D
  ObjHandle widened;                 // the range child that had to be widened, if any
  // 3D: each axis's centre and scale (2 / span, or the common scale of true proportions); the
  // view matrix (rows: screen x, screen y downwards, depth) as doubles and in fixed point; the eye
  // distance (0: none), the zoom and the half size of the projection box.
  double centre[3] = {0, 0, 0};
  double scale[3] = {0, 0, 0};
  double view[3][3] = {};
  Fixed412 viewFixed[3][3] = {};
  int32_t eye = 0;
  int32_t zoom = 0;
  int32_t half = 0;
  int nearestFace = 0;  // 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z
  // The last projection of each of a cell's four corners: screen x, y (upwards) and depth.
  struct Projected {
    int32_t x = 0, y = 0, depth = 0;
  } projected[4];
};

// The coordinates of the current graph.
GraphCoords& CurrentGraphCoords();

// The graph's box in port pixels (its record box scaled by the layout unit, moved to origin).
Zone GraphPixelBox(ObjHandle graph, int32_t originX, int32_t originY);
// Makes the graph current with its pixel box at the origin and its plot area.
void SetupGraphCoords(ObjHandle graph, int32_t originX, int32_t originY);
// The plot-area insets of a 2D graph by its cropping value, in 16ths of a layout unit.
Zone CroppingInsets(int cropping);
// Evaluates a range child's ends (658 for a child that is no range, 663 for an end that is not
// finite); ends that touch are widened and the child remembered.
void EvalRangeBounds(ObjHandle rangeChild, double& low, double& high);
// The scales of the current graph from its ranges (within the current theory); 781 after
// widening a range whose ends touch.
void ComputeGraphScales();
// SetupGraphCoords and ComputeGraphScales with the graph as the current theory.
void SetupGraphTransform(ObjHandle graph, int32_t originX, int32_t originY);

// A 2D point of graph coordinates in the normalised square: x and y each -1 at the low end and
// +1 at the high end; invalid outside +-3.
struct FixedPoint {
  uint8_t flags = 0;
  Fixed412 x = kFixedInvalid, y = kFixedInvalid, z = kFixedInvalid;
};
void GraphToFixedPoint(double x, double y, double z, FixedPoint& point);
// The port pixel of a point; false when it is invalid or, in 3D, too near the eye. A 3D point's
// projection is kept in the slot (0 to 3) for shading the cell it is a corner of.
bool ProjectToScreen(const FixedPoint& point, int32_t& px, int32_t& py, int slot = 0);
// A row of the fixed-point view matrix applied to a point (or a direction) of the cube.
int32_t FixedDot(const Fixed412 row[3], const FixedPoint& p);
// What the 3D projection divides by at a depth (0 when that is too near the eye).
int64_t PerspectiveDivisor(int32_t depth);
// How far a point is from the eye in 3D, larger farther; 0 in 2D.
int32_t PointDepth(const FixedPoint& point);
// Copies the record's view matrix into the current 3D graph and derives its fixed-point form and
// the face nearest the eye.
void SetupProjection();
// The pixel of a point of the normalised cube, in doubles; false when it is too near the eye.
bool PerspectiveProject(double x, double y, double z, int32_t& px, int32_t& py);
// The pixel of a point in graph coordinates of the current 3D graph.
bool ProjectGraphPoint(double x, double y, double z, int32_t& px, int32_t& py);

}  // namespace zv
