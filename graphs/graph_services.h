// The graph subsystem's start-up: the bodies of the graph records' Size, Draw and click handling
// installed into the view, and the idle work of a document's graphs.
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

class NotebookDoc;

// Installs the graph bodies (once; later calls keep them).
void InstallGraphServices();
void RemoveGraphServices();

// One idle step of the document's graphs: after an edit every graph of the notebook is redrawn
// (its image and samples dropped); then the next graph waiting is rendered, or, when none waits,
// the running animation plays a frame or a spinning 3D graph turns one step. True when a graph
// was rendered or is in motion.
bool GraphIdleStep(NotebookDoc& doc);

// A press in a graph's body at point (port coordinates; the graph's box at the layout's draw
// box): a graph showing "Click to Redraw" redraws; otherwise the press goes to the graph's mouse
// handling (buttons, resizing, panning, zooming, turning). Any press stops a spinning graph.
// False when the press was outside everything the graph handles.
bool ClickInGraph(ObjHandle graph, ZonePoint point, bool first);

}  // namespace zv
