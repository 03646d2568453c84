// The graph subsystem's start-up: the bodies of the graph records' Size, Draw and click handling
// installed into the view, and the idle work of a document's graphs.
#pragma once

#include "core/objects.h"

namespace zv {

class NotebookDoc;

// Installs the graph bodies (once; later calls keep them).
void InstallGraphServices();
void RemoveGraphServices();

// One idle step of the document's graphs: after an edit every graph of the notebook is redrawn
// (its image and samples dropped); then the next graph waiting is rendered. True when a graph
// was rendered.
bool GraphIdleStep(NotebookDoc& doc);

// A click in a graph's body: a graph showing "Click to Redraw" redraws.
void ClickInGraph(ObjHandle graph, bool first);

}  // namespace zv
