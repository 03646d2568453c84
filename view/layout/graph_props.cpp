#include "view/layout/graph_props.h"

#include <utility>

#include "view/layout/layout_context.h"
#include "view/layout/propositions.h"

namespace zv {
namespace {

GraphBodies* gBodies = nullptr;

}  // namespace

GraphBodies* InstallGraphBodies(GraphBodies* bodies) { return std::exchange(gBodies, bodies); }

GraphBodies* InstalledGraphBodies() { return gBodies; }

void SizeGraphProp(ObjHandle graph) {
  if (gBodies == nullptr) return SizeScaffold(graph);
  int32_t width = 0, height = 0, baseline = 0;
  gBodies->measure(graph, width, height, baseline);
  SetBoxResult(RoundedTableWidth(width), height, baseline);
}

void DrawGraphProp(ObjHandle graph) {
  if (gBodies == nullptr) return DrawScaffold(graph);
  gBodies->draw(graph);
  DrawPropMarks(graph);
  SetObjColors(graph);
}

}  // namespace zv
