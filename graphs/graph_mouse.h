// The mouse in a graph: the corner button that switches knife mode, the resize corner at the
// bottom right, and a drag in the body, which pans a 2D graph (or, in knife mode, draws a zoom box
// whose extent becomes the ranges) and turns a 3D graph.
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

class oGr;

// Graph flags of knife mode: on, and kept on after a drag.
constexpr uint8_t kGraphKnife = 0x02;
constexpr uint8_t kGraphKnifeSticky = 0x08;

// Corner button n (0 to 3) of the current graph's box; empty when the graph is too small for them.
Zone CornerButtonZone(int n);
// Draws the corner buttons into the current graph's frame (knife mode shows button 0 dark).
void DrawCornerButtons(oGr& port, ObjHandle graph);

// A press in the graph at point (port coordinates) whose box stands at origin.
void GraphMousePress(ObjHandle graph, ZonePoint point, ZonePoint origin);

}  // namespace zv
