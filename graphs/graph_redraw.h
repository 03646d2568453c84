// Asking for a graph to be drawn again: its cached image is dropped and its views repaint, and
// the samples its plots keep are dropped or refined. The drawing (graphs/graph_drawing.h) makes
// the new image.
#pragma once

#include "core/objects.h"

namespace zv {

class NotebookDoc;

// A graph is being rendered: changes meanwhile do not redraw it (set by the drawing).
extern bool gGraphDrawInProgress;

// Drops the graph's image; with `request` the graph redraws by itself even when the notebook
// does not. Then the graph's views are asked to repaint.
void DeDrawGraph(ObjHandle graph, bool request);
// The graph changed: its image and its plots' samples are dropped (nothing while a graph is
// being drawn).
void RedrawGraph(ObjHandle graph, bool request);
// Empties the samples its plots keep (case theories included).
void ClearPlotCaches(ObjHandle container);
// The graph's resolution changed by `change` steps: its image is dropped, curves, axes and grid
// lines keep their samples to refine (halved for a coarser resolution), meshes sample again
// (nothing while a graph is being drawn).
void ResampleGraphPlots(ObjHandle graph, int change);
// RedrawGraph for every graph in the container, nested ones included.
void RedrawAllGraphs(ObjHandle container);
// "Redraw Now": every graph of the current notebook that has no image is asked to redraw (the
// idle passes draw them, whatever "Always Redraw" says).
void RedrawNotebookGraphs();

// After an edit of the notebook since its graphs were last brought up to date, every graph of it
// is redrawn (its image and samples dropped).
void RedrawGraphsAfterEdits(NotebookDoc& doc);
// The notebook is changed by a change of the graph alone (its view turned, say): it is saved
// and counted as changed, but the other graphs of the notebook keep their images.
void MarkGraphChanged(ObjHandle graph);

// Forgets which edits the graphs of every notebook have seen.
void ForgetSeenEdits();

}  // namespace zv
