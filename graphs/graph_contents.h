// What a graph already shows, as the Add actions read it: its axis variables (from its first
// data plot's point, then from its axes' ranges), whether that point is polar or takes log of a
// coordinate, and how many plots of each kind it holds (new plots take the next colour, line
// style, lighting or marker).
#pragma once

#include <array>

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

struct GraphContents {
  std::array<ObjHandle, 3> axis{};  // x, y and in 3D z; null where none is known
  bool threeD = false;
  bool blank = false;  // "with blank slots": every axis variable is one empty slot
  bool polar = false;  // the first data plot's point is FromPolar of the axis variables
  GraphKind logs = 0;  // kKindLogX, kKindLogY: that coordinate is log of its variable
  int curves = 0, surfaces = 0, contours = 0, scatters = 0;
};

// The contents of a graph, read with the graph as the current theory; the axis variables are the
// graph's own records.
GraphContents ContentsOf(ObjHandle graph);

// The row of the axis variable equal to v, or -1 (also for null).
int AxisRow(const GraphContents& contents, ObjHandle v);

}  // namespace zv
