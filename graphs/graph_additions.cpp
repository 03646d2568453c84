#include "graphs/graph_additions.h"

#include <array>

#include "algebra/name_queries.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "graphs/current_graph.h"
#include "graphs/graph_building.h"
#include "graphs/graph_contents.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_root.h"
#include "graphs/grid_line_plots.h"
#include "graphs/implicit_graphs.h"
#include "graphs/log_graphs.h"
#include "graphs/polar_parametric_graphs.h"
#include "graphs/scatter_creation.h"
#include "graphs/scatter_plots.h"
#include "graphs/standard_plots.h"
#include "graphs/surface_cells.h"
#include "graphs/theory_scope.h"
#include "graphs/title_tag.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr int kLineStyles = 4;
// The colours of a graph's curves, in the order they are added.
constexpr std::array<uint32_t, 10> kCurveColours = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00,
                                                    0xFF8000, 0x9900FF, 0x804000, 0x00FFFF,
                                                    0xFFAA55, 0xFFFF00};
// Surfaces are lit in turn "Illuminated", "April Lighting", "July Lighting".
constexpr int kLightings = 3;
// Scatter plots mark their points in turn with crosses, x's, triangles, squares and diamonds.
constexpr int kMarkerCycle = 5;
// An axis's labels stand on this side of it.
constexpr int kThisSide = 1;

// The variables of the equation: the first of its left side is the dependent one, the first
// three others of its right side the independent ones (a space vector field needs three).
struct EquationVariables {
  ObjHandle dependent, first, second, third;
};

EquationVariables VariablesOf(ObjHandle equation) {
  EquationVariables v;
  const ObjHandle right = ChildAt(equation, 1);
  v.dependent = FindOtherVariable(ChildAt(equation, 0), kNoObj, kNoObj, kClassMatrix, false);
  v.first = FindOtherVariable(right, v.dependent, kNoObj, kClassScalar, false);
  if (v.first) v.second = FindOtherVariable(right, v.dependent, v.first, kClassScalar, false);
  if (v.second) v.third = FindOtherVariable(right, v.first, v.second, kClassScalar, false);
  if (v.third == v.dependent) v.third = kNoObj;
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
// x, (dependent, y) over y = bottom...top when it is the graph's y; on a logarithmic coordinate
// log of its variable, over 10^left...10^right (or 10^bottom...10^top). In the colour and line
// style that come next for the graph's curves.
ObjHandle CurveFor(const GraphContents& contents, const EquationVariables& v) {
  const int row = contents.blank ? 0 : AxisRow(contents, v.first);
  if (contents.threeD || (row != 0 && row != 1)) return kNoObj;
  const ObjHandle axis = contents.axis[static_cast<size_t>(row)];
  OwnedObj curve(row == 0 ? NewCurveOver(axis, v.dependent, axis, contents.logs)
                          : NewCurveOver(v.dependent, axis, axis, contents.logs));
  StyleAsNextCurve(curve.get(), contents.curves);
  return curve.release();
}

// Whether the equation's two independent variables are the graph's first two axis variables, in
// either order.
bool OverTheFirstTwoAxes(const GraphContents& contents, const EquationVariables& v) {
  if (contents.blank) return true;
  const int a = AxisRow(contents, v.first), b = AxisRow(contents, v.second);
  return (a == 0 && b == 1) || (a == 1 && b == 0);
}

// A surface of the equation over the graph's two horizontal axes: a shaded surface in 3D, a
// density plot in 2D.
ObjHandle SurfaceFor(const GraphContents& contents, const EquationVariables& v) {
  if (!OverTheFirstTwoAxes(contents, v)) return kNoObj;
  if (!contents.threeD) return NewMeshPlot('D', contents.axis[0], contents.axis[1], v.dependent);
  const int optical = (contents.surfaces + 1) % kLightings + kOpticalIlluminated;
  return NewShadedSurface(contents.axis[0], contents.axis[1], v.dependent, optical);
}

// The contour plot of value over the graph's first two axes: over its ranges in the plane, on
// its bottom face in space.
ObjHandle ContourOf(const GraphContents& contents, ObjHandle value) {
  if (!contents.threeD) return NewMeshPlot('O', contents.axis[0], contents.axis[1], value);
  OwnedObj plot(NewPlotRecord('O'));
  OwnedObj across(DupObj(contents.axis[0])), deep(DupObj(contents.axis[1]));
  OwnedObj floor(NameForBuiltin(kBuiltinBottom));
  SetChild(plot.get(), 1, Vector3(across.release(), deep.release(), floor.release()));
  SetChild(plot.get(), 2, RangeOver(contents.axis[0], kBuiltinWest, kBuiltinEast));
  SetChild(plot.get(), 3, RangeOver(contents.axis[1], kBuiltinSouth, kBuiltinNorth));
  SetChild(plot.get(), 4, DupObj(value));
  return plot.release();
}

ObjHandle ContourFor(const GraphContents& contents, const EquationVariables& v) {
  return OverTheFirstTwoAxes(contents, v) ? ContourOf(contents, v.dependent) : kNoObj;
}

// Whether the equation's three independent variables are the graph's three axis variables, in
// any order.
bool OverTheThreeAxes(const GraphContents& contents, const EquationVariables& v) {
  if (contents.blank) return true;
  int rows = 0;
  for (ObjHandle variable : {v.first, v.second, v.third})
    if (const int row = AxisRow(contents, variable); row >= 0) rows |= 1 << row;
  return rows == 7;
}

// Arrows along the equation's vector from the points of the graph's axes: over (x, y) in the
// plane, over (x, y, z) in space.
ObjHandle VectorFieldFor(const GraphContents& contents, const EquationVariables& v) {
  const ObjHandle x = contents.axis[0], y = contents.axis[1], z = contents.axis[2];
  if (!contents.threeD)
    return OverTheFirstTwoAxes(contents, v) ? NewVectorFieldPlot(x, y, v.dependent) : kNoObj;
  return OverTheThreeAxes(contents, v) ? NewVectorFieldPlot3D(x, y, z, v.dependent) : kNoObj;
}

bool HasAxisVariables(const GraphContents& contents) {
  return contents.axis[0] && contents.axis[1] && (!contents.threeD || contents.axis[2]);
}

// The alert that says which variables the equation lacks for the plot (a curve in a 3D graph
// needs two dependent variables, which one equation does not give).
void RefuseVariables(int action, const GraphContents& contents, const EquationVariables& v) {
  if (contents.threeD && action == kActionAddCurve) return ShowAlert(kErrNoDependent);
  if (!HasAxisVariables(contents))
    return ShowAlert(contents.threeD ? kErrNoAxisVariables3D : kErrNoAxisVariables2D);
  if (!v.dependent) return ShowAlert(kErrNoDependent);
  ShowAlert(kErrNoIndependent);
}

// The axes or grid lines of the graph over its axis variables, inserted before its plots.
void AddAxesOrGridLines(ObjHandle graph, const GraphContents& contents, int action) {
  const ObjHandle x = contents.axis[0], y = contents.axis[1];
  if (contents.threeD) {
    if (action == kActionAddAxes)
      AddAxes3D(graph, x, y, contents.axis[2]);
    else
      AddFloorGridLines(graph, x, y);
  } else if (action == kActionAddAxes) {
    contents.polar ? AddPolarAxes(graph, x, y) : AddAxes(graph, x, y, contents.logs);
  } else {
    contents.polar ? AddPolarGridLines(graph, x, y) : AddGridLines(graph, x, y, contents.logs);
  }
}

// An axis plot of three empty slots or a grid-lines plot of four, for the user to fill in.
void AddBlankAxesOrGridLines(ObjHandle graph, int action) {
  OwnedObj point(NewQuestion()), range(NewQuestion()), third(NewQuestion());
  if (action == kActionAddAxes) {
    InsertDecl(NewAxis(point.release(), range.release(), third.release(), kThisSide), graph);
    return;
  }
  OwnedObj separation(NewQuestion());
  InsertDecl(NewGridPlot(point.release(), range.release(), third.release(), separation.release()),
             graph);
}

// The scatter plot of the selection, marked with the next marker of the graph's scatter plots.
// With blank slots, the point (?, ?) (or (?, ?, ?) in space) over '?'.
void AddScatter(ObjHandle graph, const GraphContents& contents, bool blank) {
  ObjHandle plot = blank ? AddBlankScatterPlotTo(graph)
                         : AddScatterPlotTo(graph, contents.polar, contents.logs);
  const int marker = (contents.scatters + 2) % kMarkerCycle + kMarkerCrosses;
  SetChoiceByValue(PlotOf(plot).choice[0], kMarkerMenu, marker);
}

// Add Implicit Plot: the next difference of the selected equation and its zero level line over
// the graph's first two axes.
void AddImplicit(ObjHandle graph, const GraphContents& contents, ObjHandle statement) {
  OwnedObj difference(AddImplicitDifference(graph, statement));
  AppendProp(AtZeroOnly(ContourOf(contents, difference.get())), graph);
}

// The plot an action makes of the equation's variables over the graph's axes; null when they do
// not fit.
ObjHandle PlotFor(int action, const GraphContents& contents, const EquationVariables& v) {
  switch (action) {
    case kActionAddCurve: return CurveFor(contents, v);
    case kActionAddSurface: return SurfaceFor(contents, v);
    case kActionAddContour: return ContourFor(contents, v);
    default: return VectorFieldFor(contents, v);
  }
}

// In "with blank slots" mode the graph's variables and the equation's are all empty slots.
GraphContents BlankContents(const GraphContents& contents, ObjHandle blank) {
  GraphContents filled = contents;
  filled.axis = {blank, blank, blank};
  filled.blank = true;
  return filled;
}

// Whether the action can add to the graph: the axis variables it needs are known; for the plots
// of an equation, the new plot (null otherwise). A refusal is shown.
bool CheckAddition(int action, const GraphContents& contents, const EquationVariables& v,
                   OwnedObj& plot) {
  switch (action) {
    case kActionAddScatter: return true;
    case kActionAddAxes:
    case kActionAddGridLines:
    case kActionAddImplicit:
      if (HasAxisVariables(contents)) return true;
      ShowAlert(contents.threeD ? kErrNoAxisVariables3D : kErrNoAxisVariables2D);
      return false;
    default:
      if (v.dependent) plot.reset(PlotFor(action, contents, v));
      if (!plot) RefuseVariables(action, contents, v);
      return plot.get() != kNoObj;
  }
}

// The graph shown anew after a plot was added.
void ShowAddition(ObjHandle graph) {
  ReEncodeAll(CurrentRoot());
  View().ReLayoutObj(graph);
  RedrawGraph(graph, false);
  MarkNotebookChanged();
}

// The Add action on the graph; with stepStarted the change joins the undo step already begun.
void AddToGraph(int action, ObjHandle graph, bool stepStarted = false) {
  GraphCommands().curGraph = graph;
  const bool blank = gCurDoc->settings.blankSlots != 0;
  OwnedObj slot(NewQuestion());
  const GraphContents contents =
      blank ? BlankContents(ContentsOf(graph), slot.get()) : ContentsOf(graph);
  const ObjHandle statement = SelectedEquation();
  EquationVariables v = statement ? VariablesOf(ChildAt(statement, 0)) : EquationVariables{};
  if (blank) v = {slot.get(), slot.get(), slot.get(), slot.get()};
  OwnedObj plot;
  {
    CurrentTheoryScope theory(graph);
    if (!CheckAddition(action, contents, v, plot)) return;
    if (!stepStarted) UndoReset();
    UndoSave(ParentOf(graph), IndexInParent(graph));
    if (plot) {
      AppendProp(plot.release(), graph);
    } else if (action == kActionAddScatter) {
      AddScatter(graph, contents, blank);
    } else if (action == kActionAddImplicit) {
      AddImplicit(graph, contents, statement);
    } else if (blank) {
      AddBlankAxesOrGridLines(graph, action);
    } else {
      AddAxesOrGridLines(graph, contents, action);
    }
  }
  ShowAddition(graph);
}

void AddToCurrentGraph(int action) {
  ReEncodeIfDirty();
  if (action != kActionAddImplicit) SelectedStatementsOn();
  const ObjHandle graph = FindCurrentGraph();
  if (!graph) Fail(kErrNoGraphNearby);
  AddToGraph(action, graph);
}

}  // namespace

void StyleAsNextCurve(ObjHandle curve, int curves) {
  SetChoiceByValue(PlotOf(curve).choice[0], kLineStyleMenu, curves % kLineStyles + 1);
  SetPlotColour(curve, NextPlotColour(curves));
}

uint32_t NextPlotColour(int plots) {
  return kCurveColours[static_cast<size_t>(plots) % kCurveColours.size()];
}

void AddDroppedEquation(ObjHandle graph, int action, bool stepStarted) {
  if (action != kActionAddImplicit) SelectedStatementsOn();
  AddToGraph(action, graph, stepStarted);
}

void AddBuiltPlot(ObjHandle graph, const std::function<ObjHandle(const GraphContents&)>& build) {
  SelectedStatementsOn();
  const GraphContents contents = ContentsOf(graph);
  UndoResetAndSave(graph);
  {
    CurrentTheoryScope theory(graph);
    ObjHandle plot = build(contents);
    if (!plot) return;
    AppendProp(plot, graph);
  }
  ShowAddition(graph);
}

void NewGraph(int action, GraphKind kind) {
  if (gCurDoc == nullptr) return;
  switch (action) {
    case kActionNewGraph: return NewGraphCommand(kind);
    case kActionAddTitleTag: return AddTitleTag();
    default: return AddToCurrentGraph(action);
  }
}

}  // namespace zv
