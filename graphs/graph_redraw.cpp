#include "graphs/graph_redraw.h"

#include <unordered_map>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/view_services.h"
#include "graphs/animation_frames.h"
#include "graphs/curve_sampling.h"
#include "graphs/grid_line_plots.h"
#include "graphs/mesh_grid.h"
#include "ports/bitmap_port.h"
#include "ports/picture_cache.h"

namespace zv {

bool gGraphDrawInProgress = false;

void DeDrawGraph(ObjHandle graph, bool request) {
  UncachePict(KeyOf(graph));
  uint8_t& flags = GraphOf(graph).flags;
  flags = static_cast<uint8_t>(request ? flags | kGraphRedraw : flags & ~kGraphRedraw);
  View().InvalObj(graph);
}

namespace {

// What a graph does with the samples its plots keep: drops them (the graph changed) or, after a
// change of its resolution by `change` steps, resamples the curves it can refine further.
struct PlotSamplesChange {
  bool resample = false;
  int change = 0;
};

// Applies the change to the samples the container's plots keep (case theories included).
void ChangePlotSamples(ObjHandle container, const PlotSamplesChange& how) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    switch (TypeOf(prop)) {
      case 'L':
      case 'X':
        if (how.resample)
          ResampleCurvePlot(prop, how.change);
        else
          ResetCurveCache(prop);
        break;
      case 'D':
      case 'O':
        if (ObjHandle grid = Slot(prop, kPlotDataWord).handle) ClearMeshGrid(grid);
        break;
      case 'R':
        if (how.resample)
          ResampleGridCache(prop, how.change);
        else
          ResetGridCache(prop);
        break;
      case 'T':
        ChangePlotSamples(prop, how);
        break;
      default: break;
    }
  }
}

}  // namespace

void ClearPlotCaches(ObjHandle container) { ChangePlotSamples(container, PlotSamplesChange{}); }

void ResampleGraphPlots(ObjHandle graph, int change) {
  if (gGraphDrawInProgress) return;
  DeDrawGraph(graph, true);
  ChangePlotSamples(graph, PlotSamplesChange{true, change});
}

void RedrawGraph(ObjHandle graph, bool request) {
  if (gGraphDrawInProgress) return;
  DeDrawGraph(graph, request);
  ClearPlotCaches(graph);
  DropAnimationFrames(graph);
}

namespace {

// Runs body for every graph in the container, nested ones included.
template <class Body>
void ForEachGraph(ObjHandle container, Body&& body) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (IsGraph(prop))
      body(prop);
    else if (IsContainer(prop))
      ForEachGraph(prop, body);
  }
}

}  // namespace

void RedrawAllGraphs(ObjHandle container) {
  ForEachGraph(container, [](ObjHandle graph) { RedrawGraph(graph, false); });
}

void RedrawNotebookGraphs() {
  if (gCurDoc == nullptr) return;
  ForEachGraph(gCurDoc->root, [](ObjHandle graph) {
    BitmapPort* image = GetCachedPict(KeyOf(graph));
    if (image == nullptr || image->isEmpty()) DeDrawGraph(graph, true);
  });
}

namespace {

// The edit count of each document when its graphs were last brought up to date.
std::unordered_map<const NotebookDoc*, uint32_t> gSeenEdits;

}  // namespace

void RedrawGraphsAfterEdits(NotebookDoc& doc) {
  auto [seen, first] = gSeenEdits.try_emplace(&doc, doc.editCount);
  if (!first && seen->second != doc.editCount) {
    seen->second = doc.editCount;
    RedrawAllGraphs(doc.root);
  }
}

void MarkGraphChanged(ObjHandle graph) {
  NotebookDoc* doc = DocOfObj(graph);
  const auto seen = doc != nullptr ? gSeenEdits.find(doc) : gSeenEdits.end();
  const bool upToDate = seen != gSeenEdits.end() && seen->second == doc->editCount;
  MarkNotebookChanged();
  if (upToDate) seen->second = doc->editCount;
}

void ForgetSeenEdits() { gSeenEdits.clear(); }

}  // namespace zv
