// The knife in a 3D graph: a drag across the cells of a surface or contour mesh crops the graph's
// x, y and z ranges to the extent of the cells it covered.
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

constexpr int kErrKnifeMissed = 786;

// A cell of a plot's mesh found under a point: its first row and column and its depth.
struct KnifeCell {
  int row = -1, column = -1;
  int32_t depth = 0;
};

// The cell of step s (rows and columns a multiple of s, s on a side) of the grid that holds the
// point, projected through the current 3D graph; the nearest to the eye where several do. False
// when the point is on none.
bool KnifeHitCell(ObjHandle grid, ZonePoint point, int step, KnifeCell& hit);

// The mouse pressed at point (port coordinates) in the 3D graph whose box stands at origin:
// tracks the cells dragged across on the nearest surface or contour under the press and sets
// the graph's ranges to their extent. Whether the ranges changed (not for a press on no cell nor
// for a drag that stays in the first cell). Presses that keep missing beep, and the 31st in a
// row explains how the knife is used.
bool KnifeGraph(ObjHandle graph, ZonePoint point, ZonePoint origin);

}  // namespace zv
