#include "graphs/graph_record_ops.h"

#include <cstring>

#include "core/dup_dispose.h"

namespace zv {

ObjHandle gAnimatingGraph;
ObjHandle gSpinningGraph;

namespace {

void CopyOwnBlock(ObjHandle copy, int word) {
  ObjHandle& block = Slot(copy, word).handle;
  if (block) HandToHand(block);
}

void FreeOwnBlock(ObjHandle obj, int word) {
  ObjSlot& slot = Slot(obj, word);
  if (slot.handle) DisposeHandle(slot.handle);
  slot.handle = kNoObj;
}

ObjHandle DupGraph(ObjHandle graph) {
  ObjHandle copy = DupContainer(graph);
  CopyOwnBlock(copy, kGraphSettingsWord);
  return copy;
}

ObjHandle DupPlot(ObjHandle plot) {
  ObjHandle copy = DupDeep(plot);
  CopyOwnBlock(copy, kPlotDataWord);
  return copy;
}

ObjHandle DupGridPlot(ObjHandle plot) {
  ObjHandle copy = DupPlot(plot);
  ClearGridCache(copy);
  return copy;
}

void DisposeGraph(ObjHandle graph) {
  StopGraphMotion();
  DropAnimationFrames(graph);
  FreeOwnBlock(graph, kGraphSettingsWord);
  DisposeContainer(graph);
}

void DisposePlot(ObjHandle plot) {
  FreeOwnBlock(plot, kPlotDataWord);
  DisposeProp(plot);
}

void DisposeGridPlot(ObjHandle plot) {
  FreeGridCache(plot);
  DisposeProp(plot);
}

}  // namespace

void RegisterGraphRecordOps() {
  DupOps().Register("GZ", DupGraph);
  DupOps().Register("DFLOSXY", DupPlot);
  DupOps().Register('R', DupGridPlot);
  DisposeOps().Register("GZ", DisposeGraph);
  DisposeOps().Register("DFLOSXY", DisposePlot);
  DisposeOps().Register('R', DisposeGridPlot);
}

void StopGraphMotion() {
  gSpinningGraph = kNoObj;
  gAnimatingGraph = kNoObj;
}

void DropAnimationFrames(ObjHandle graph) {
  if (gAnimatingGraph == graph) gAnimatingGraph = kNoObj;
}

void ClearGridCache(ObjHandle plot) {
  ObjHandle cache = Slot(plot, kPlotDataWord).handle;
  if (cache) std::memset(HandleBlock(cache), 0, GetHandleSize(cache));
}

void FreeGridCache(ObjHandle plot) {
  ObjHandle cache = Slot(plot, kPlotDataWord).handle;
  if (!cache) return;
  auto* curves = static_cast<ObjHandle*>(HandleBlock(cache));
  for (size_t i = 0, n = GetHandleSize(cache) / sizeof(ObjHandle); i < n; ++i)
    if (curves[i]) DisposeHandle(curves[i]);
  FreeOwnBlock(plot, kPlotDataWord);
}

}  // namespace zv
