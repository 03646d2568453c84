// The mouse in a graph: the corner buttons (corner_buttons.h) first, the resize corner at the
// bottom right, a 3D graph's reset corner at the bottom left, and a drag in the body, which pans a
// 2D graph (or, in knife mode, draws a zoom box whose extent becomes the ranges) and turns a 3D
// graph (or, in knife mode, cuts its ranges to the mesh cells dragged across, graph_knife.h).
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// A press in the graph at point (port coordinates) whose box stands at origin; false when it was
// on none of the graph's controls nor in its plot area (or there is no window to track it in).
bool GraphMousePress(ObjHandle graph, ZonePoint point, ZonePoint origin);
// Fits the graph's ranges to its data and, in 3D, turns it back to the default view; the graph is
// drawn again.
void ResetGraphView(ObjHandle graph);

}  // namespace zv
