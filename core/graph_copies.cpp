// Copying and freeing graph and plot records: each copy gets its own block in word 1 (graphs)
// or its own data block (plots); a grid plot's copy starts with an empty curve cache.
#include <cstring>

#include "core/dup_dispose.h"
#include "core/graph_records.h"

namespace zv {
namespace {

GraphFreedHook gGraphFreed = nullptr;

void CopyOwnBlock(ObjHandle copy, int word) {
  ObjHandle& block = Slot(copy, word).handle;
  if (block) HandToHand(block);
}

void FreeOwnBlock(ObjHandle obj, int word) {
  ObjSlot& slot = Slot(obj, word);
  if (slot.handle) DisposeHandle(slot.handle);
  slot.handle = kNoObj;
}

}  // namespace

void SetGraphFreedHook(GraphFreedHook hook) { gGraphFreed = hook; }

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
  if (gGraphFreed) gGraphFreed(graph);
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
