/*
 * Passes the sizing, drawing and hovering of graph rows to the installed bodies, held in one
 * pointer shared by all these functions. While it is null, sizing and drawing fall back to the
 * scaffold and hovering gives just the type's help.
 */
#include "view/layout/graph_props.h"

#include <utility>

#include "ports/zone_utils.h"
#include "view/layout/layout_context.h"
#include "view/layout/propositions.h"
#include "view/select/hover.h"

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

void CursorGraphProp(ObjHandle graph, ZonePoint point, HoverAnswer& answer) {
  answer.help = TypeHoverHelp(TypeOf(graph));
  if (gBodies == nullptr) return;
  HoverAnswer graphs;
  graphs.hot = answer.hot;
  gBodies->hover(graph, point, graphs);
  answer.kind = graphs.kind;
  if (graphs.help != 0) answer.help = graphs.help;
  Zone hot = answer.hot;
  // The graph's hot zone is cut to the caller's; if the two don't meet, a one-by-one zone at the
  // point stands in.
  if (!SectZone(answer.hot, graphs.hot, hot))
    hot = Zone{point.x, point.y, point.x + 1, point.y + 1, 0, 0};
  answer.hot = hot;
}

}  // namespace zv
