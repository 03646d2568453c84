#include "graphs/graph_drops.h"

#include "core/child_ops.h"
#include "core/selection.h"
#include "graphs/equation_drops.h"
#include "graphs/graph_coords.h"
#include "graphs/title_tag.h"
#include "ports/zone_utils.h"

namespace zv {
namespace {

// The row the selection drags into a graph: its first entry when that is a comment row, or an
// equation statement (or the statement's whole equation); null for anything else and for a row
// of the graph itself.
ObjHandle RowForGraph(ObjHandle graph) {
  const Selection* selection = CurrentSelection();
  if (selection == nullptr || SelectionCount(*selection) == 0) return kNoObj;
  ObjHandle row = selection->entries[0].obj;
  if (TypeOf(row) == '=' && ParentOf(row) && IsStatement(ParentOf(row))) row = ParentOf(row);
  const bool equation = IsStatement(row) && ChildCount(row) > 0 && TypeOf(ChildAt(row, 0)) == '=';
  if (TypeOf(row) != 'Q' && !equation) return kNoObj;
  for (ObjHandle up = ParentOf(row); up; up = ParentOf(up))
    if (up == graph) return kNoObj;
  return row;
}

}  // namespace

bool DropIntoGraph(ObjHandle graph, ZonePoint point, const Zone& layoutBox, bool commit,
                   Zone& target) {
  const ObjHandle row = RowForGraph(graph);
  if (!row) return false;
  Zone b, area;
  {
    KeepGraphCoords keep;
    SetupGraphCoords(graph, layoutBox.left, layoutBox.top);
    b = CurrentGraphCoords().box;
    // A 2D graph's ranges span its plot area: the tag stands where it was dropped.
    area = TypeOf(graph) == 'Z' ? b : CurrentGraphCoords().plotArea;
  }
  if (!PtInZone(b, point) || area.right <= area.left || area.bottom <= area.top) return false;
  target = b;
  if (!commit) return true;
  if (TypeOf(row) == 'Q') {
    const double fx = static_cast<double>(point.x - area.left) / (area.right - area.left);
    const double fy = static_cast<double>(area.bottom - point.y) / (area.bottom - area.top);
    AddDroppedCommentTag(graph, row, fx, fy);
  } else {
    DropEquationIntoGraph(graph);
  }
  return true;
}

}  // namespace zv
