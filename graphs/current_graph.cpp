/*
 * Holds one remembered graph handle for the whole program and checks it at each read.
 */
#include "graphs/current_graph.h"

#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"

namespace zv {

GraphCommandContext& GraphCommands() {
  static GraphCommandContext context;
  return context;
}

ObjHandle CurGraphOfFrontNotebook() {
  const ObjHandle graph = GraphCommands().curGraph;
  // The liveness test comes first, before the handle is used to reach an object.
  if (gCurDoc == nullptr || !IsLiveHandle(graph) || !IsGraph(graph)) return kNoObj;
  return DocOfObj(graph) == gCurDoc ? graph : kNoObj;
}

}  // namespace zv
