#include "graphs/graph_additions.h"

#include <array>

#include "algebra/equiv.h"
#include "algebra/name_queries.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "graphs/current_graph.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_root.h"
#include "graphs/surface_cells.h"
#include "graphs/theory_scope.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr int kScalarClass = 2;
constexpr int kLineStyles = 4;
// The colours of a graph's curves, in the order they are added.
constexpr std::array<uint32_t, 10> kCurveColours = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00,
                                                    0xFF8000, 0x9900FF, 0x804000, 0x00FFFF,
                                                    0xFFAA55, 0xFFFF00};
// Surfaces are lit in turn "Illuminated", "April Lighting", "July Lighting".
constexpr int kLightings = 3;

// What a graph already shows: its axis variables (x, y and, in 3D, z; null where none is
// known) and how many curves and surfaces it holds.
struct GraphContents {
  std::array<ObjHandle, 3> axis{};
  int curves = 0;
  int surfaces = 0;
};

bool IsDataPlot(ObjType type) {
  return type == 'L' || type == 'D' || type == 'O' || type == 'S' || type == 'F';
}

// component when it is a variable in its own right (not a built-in name), else null.
ObjHandle AxisVariable(ObjHandle component) {
  return FindOtherVariable(component, kNoObj, kNoObj, kScalarClass, false) == component ? component
                                                                                        : kNoObj;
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
    case kBuiltinBottom:
      return threeD ? 2 : 1;
    default:
      return -1;
  }
}

// The axis variables come from the first data plot's point, then from the axis plots' range
// equations (x = left...right puts x on the first axis).
GraphContents ContentsOf(ObjHandle graph) {
  CurrentTheoryScope theory(graph);
  const bool threeD = TypeOf(graph) == 'Z';
  GraphContents found;
  bool pointSeen = false;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) {
    const ObjHandle plot = ChildAt(graph, i);
    found.curves += TypeOf(plot) == 'L';
    found.surfaces += TypeOf(plot) == 'D';
    if (pointSeen || !IsDataPlot(TypeOf(plot))) continue;
    pointSeen = true;
    const ObjHandle point = ChildAt(plot, 1);
    if (TypeOf(point) != 'm') continue;
    for (int j = 0; j < ChildCount(point) && j < 3; ++j)
      found.axis[static_cast<size_t>(j)] = AxisVariable(ChildAt(point, j));
  }
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) {
    const ObjHandle axis = ChildAt(graph, i);
    if (TypeOf(axis) != 'X') continue;
    const ObjHandle range = ChildAt(axis, 2);
    if (TypeOf(range) != '=' || TypeOf(ChildAt(range, 1)) != ':') continue;
    const int row = AxisOfLowerBound(GetBuiltinId(ChildAt(ChildAt(range, 1), 0)), threeD);
    if (row >= 0 && !found.axis[static_cast<size_t>(row)])
      found.axis[static_cast<size_t>(row)] = AxisVariable(ChildAt(range, 0));
  }
  return found;
}

// The row of an axis variable equal to v, or -1.
int AxisRow(const GraphContents& contents, ObjHandle v) {
  if (!v) return -1;
  for (size_t row = 0; row < contents.axis.size(); ++row)
    if (contents.axis[row] && ExprEqual(contents.axis[row], v)) return static_cast<int>(row);
  return -1;
}

// The variables of the equation: the first of its left side is the dependent one, the first
// two others of its right side the independent ones.
struct EquationVariables {
  ObjHandle dependent, first, second;
};

EquationVariables VariablesOf(ObjHandle equation) {
  EquationVariables v;
  v.dependent = FindOtherVariable(ChildAt(equation, 0), kNoObj, kNoObj, kScalarClass, false);
  v.first = FindOtherVariable(ChildAt(equation, 1), v.dependent, kNoObj, kScalarClass, false);
  if (v.first)
    v.second = FindOtherVariable(ChildAt(equation, 1), v.dependent, v.first, kScalarClass, false);
  return v;
}

// Every selected statement becomes a working statement, as for a new graph.
void SelectedStatementsOn() {
  Selection* selection = CurrentSelection();
  if (selection == nullptr) return;
  for (int i = 0; selection->entries[i].obj; ++i) {
    const ObjHandle prop = OwningProp(selection->entries[i].obj);
    if (prop && IsStatement(prop)) SetDeclarationOn(prop, true, true);
  }
}

// A curve of the equation: (x, dependent) over x = left...right when its variable is the graph's
// x, (dependent, y) over y = bottom...top when it is the graph's y. In the colour and line style
// that come next for the graph's curves.
ObjHandle CurveFor(const GraphContents& contents, const EquationVariables& v) {
  const int row = AxisRow(contents, v.first);
  if (row != 0 && row != 1) return kNoObj;
  const ObjHandle axis = contents.axis[static_cast<size_t>(row)];
  OwnedObj point(row == 0 ? Vector2(DupObj(axis), DupObj(v.dependent))
                          : Vector2(DupObj(v.dependent), DupObj(axis)));
  OwnedObj range(row == 0 ? RangeOver(axis, kBuiltinLeft, kBuiltinRight)
                          : RangeOver(axis, kBuiltinBottom, kBuiltinTop));
  OwnedObj curve(NewCurvePlot(point.release(), range.release()));
  SetChoiceByValue(PlotOf(curve.get()).choice[0], kLineStyleMenu,
                   contents.curves % kLineStyles + 1);
  SetPlotColour(curve.get(),
                kCurveColours[static_cast<size_t>(contents.curves) % kCurveColours.size()]);
  return curve.release();
}

// A surface of the equation over the graph's two horizontal axes, whichever order its variables
// come in: a shaded surface in 3D, a density plot in 2D.
ObjHandle SurfaceFor(ObjHandle graph, const GraphContents& contents, const EquationVariables& v) {
  const int a = AxisRow(contents, v.first), b = AxisRow(contents, v.second);
  if (!((a == 0 && b == 1) || (a == 1 && b == 0))) return kNoObj;
  if (TypeOf(graph) != 'Z')
    return NewMeshPlot('D', contents.axis[0], contents.axis[1], v.dependent);
  const int optical = (contents.surfaces + 1) % kLightings + kOpticalIlluminated;
  return NewShadedSurface(contents.axis[0], contents.axis[1], v.dependent, optical);
}

// The alert that says which variables the equation lacks for the plot (a curve in a 3D graph
// needs two dependent variables, which one equation does not give).
void RefuseVariables(ObjHandle graph, int action, const GraphContents& contents,
                     const EquationVariables& v) {
  const bool threeD = TypeOf(graph) == 'Z';
  if (threeD && action == kActionAddCurve) return ShowAlert(kErrNoDependent);
  if (!contents.axis[0] || !contents.axis[1] || (threeD && !contents.axis[2]))
    return ShowAlert(threeD ? kErrNoAxisVariables3D : kErrNoAxisVariables2D);
  if (!v.dependent) return ShowAlert(kErrNoDependent);
  ShowAlert(kErrNoIndependent);
}

void AddToGraph(int action) {
  ReEncodeIfDirty();
  SelectedStatementsOn();
  const ObjHandle graph = FindCurrentGraph();
  if (!graph) Fail(kErrNoGraphNearby);
  GraphCommands().curGraph = graph;
  const GraphContents contents = ContentsOf(graph);
  const ObjHandle statement = SelectedEquation();
  const EquationVariables v = statement ? VariablesOf(ChildAt(statement, 0)) : EquationVariables{};
  OwnedObj plot;
  if (v.dependent) {
    CurrentTheoryScope theory(graph);
    if (action == kActionAddCurve && TypeOf(graph) == 'G') plot.reset(CurveFor(contents, v));
    if (action == kActionAddSurface) plot.reset(SurfaceFor(graph, contents, v));
  }
  if (!plot) return RefuseVariables(graph, action, contents, v);
  UndoResetAndSave(graph);
  AppendProp(plot.release(), graph);
  ReEncodeAll(CurrentRoot());
  View().ReLayoutObj(graph);
  RedrawGraph(graph, false);
  MarkNotebookChanged();
}

}  // namespace

void NewGraph(int action, GraphKind kind) {
  if (gCurDoc == nullptr) return;
  switch (action) {
    case kActionNewGraph:
      return NewGraphCommand(kind);
    case kActionAddCurve:
    case kActionAddSurface:
      return AddToGraph(action);
    default:
      FailUnimplemented();
  }
}

}  // namespace zv
