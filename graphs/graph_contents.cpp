/*
 * Reads back from a graph which variables its axes stand for and how many plots of each kind it
 * has. ContentsOf makes two passes: the first counts plots and reads the first data plot's point,
 * the second lets the axis plots fill rows still empty. They stay separate so that the point wins
 * even when axes stand before it. The variables found are handles into the graph, not copies.
 */
#include "graphs/graph_contents.h"

#include "algebra/equiv.h"
#include "algebra/name_queries.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/containers.h"
#include "graphs/theory_scope.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// An 'F' plot can supply the point, although ContentsOf keeps no count of its kind.
bool IsDataPlot(ObjType type) {
  return type == 'L' || type == 'D' || type == 'O' || type == 'S' || type == 'F';
}

// The argument of a call of the built-in function, else null.
ObjHandle ArgumentOfBuiltin(ObjHandle expr, int builtin) {
  if (TypeOf(expr) != ';' || GetBuiltinId(ChildAt(expr, 0)) != builtin) return kNoObj;
  return ChildAt(expr, 1);
}

// component when it is a variable in its own right (not a built-in name), else null.
ObjHandle AxisVariable(ObjHandle component) {
  // The comparison is by handle: x alone passes, but for x + 1 the variable found lies inside the
  // component, so the result is null.
  return FindOtherVariable(component, kNoObj, kNoObj, kClassScalar, false) == component ? component
                                                                                        : kNoObj;
}

// The variable of a coordinate, looking through log; sets `logarithmic` when it is log of it.
ObjHandle CoordinateVariable(ObjHandle coordinate, bool& logarithmic) {
  ObjHandle argument = ArgumentOfBuiltin(coordinate, kBuiltinLog);
  logarithmic = argument != kNoObj;
  return AxisVariable(argument ? argument : coordinate);
}

// The axis whose lower bound the built-in names: left, bottom (2D); west, south, bottom (3D).
int AxisOfLowerBound(int builtin, bool threeD) {
  switch (builtin) {
    case kBuiltinLeft:
      return threeD ? -1 : 0;
    case kBuiltinWest:
      return threeD ? 0 : -1;
    case kBuiltinSouth:
      return threeD ? 1 : -1;
    // The bottom bound belongs to y in the plane (row 1) and to z in 3D (row 2), which is why the
    // dimension has to be known.
    case kBuiltinBottom:
      return threeD ? 2 : 1;
    default:
      return -1;
  }
}

void ReadPoint(ObjHandle point, GraphContents& found) {
  if (ObjHandle argument = ArgumentOfBuiltin(point, kBuiltinFromPolar)) {
    found.polar = true;
    point = argument;
  }
  if (TypeOf(point) != 'm') return;
  for (int j = 0; j < ChildCount(point) && j < 3; ++j) {
    bool logarithmic = false;
    found.axis[static_cast<size_t>(j)] = CoordinateVariable(ChildAt(point, j), logarithmic);
    // For a point [log(x), y] row 0 becomes x and logs gains kKindLogX. A log in the third
    // coordinate is looked through but not recorded.
    if (logarithmic && j < 2) found.logs |= j == 0 ? kKindLogX : kKindLogY;
  }
}

void ReadAxisRange(ObjHandle range, GraphContents& found) {
  if (TypeOf(range) != '=' || TypeOf(ChildAt(range, 1)) != ':') return;
  const int row = AxisOfLowerBound(GetBuiltinId(ChildAt(ChildAt(range, 1), 0)), found.threeD);
  // The flag is dropped: an axis range can name a variable but does not change `logs`.
  bool logarithmic = false;
  if (row >= 0 && !found.axis[static_cast<size_t>(row)])
    found.axis[static_cast<size_t>(row)] = CoordinateVariable(ChildAt(range, 0), logarithmic);
}

}  // namespace

GraphContents ContentsOf(ObjHandle graph) {
  CurrentTheoryScope theory(graph);
  GraphContents found;
  found.threeD = TypeOf(graph) == 'Z';
  bool pointSeen = false;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) {
    const ObjHandle plot = ChildAt(graph, i);
    const ObjType type = TypeOf(plot);
    found.curves += type == 'L';
    found.surfaces += type == 'D';
    found.contours += type == 'O';
    found.scatters += type == 'S';
    if (pointSeen || !IsDataPlot(type)) continue;
    // Set before the point is read, so a first data plot whose point gives no variables still ends
    // the search.
    pointSeen = true;
    ReadPoint(ChildAt(plot, 1), found);
  }
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    if (TypeOf(ChildAt(graph, i)) == 'X') ReadAxisRange(ChildAt(ChildAt(graph, i), 2), found);
  return found;
}

int AxisRow(const GraphContents& contents, ObjHandle v) {
  if (!v) return -1;
  // When two rows hold equal variables, the lower row is returned.
  for (size_t row = 0; row < contents.axis.size(); ++row)
    if (contents.axis[row] && ExprEqual(contents.axis[row], v)) return static_cast<int>(row);
  return -1;
}

}  // namespace zv
