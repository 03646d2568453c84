#include "graphs/polar_parametric_graphs.h"

#include <vector>

#include "algebra/equiv.h"
#include "algebra/name_queries.h"
#include "base/alerts.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "graphs/auto_range.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_metrics.h"
#include "graphs/grid_line_plots.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr int kScalarClass = 2;
constexpr int kThisSide = 1;

ObjHandle FromPolar(ObjHandle r, ObjHandle angle) {
  OwnedObj point(Vector2(r, angle));
  return NewBuiltinCall(kBuiltinFromPolar, point.release());
}

// variable = low...high (all taken over).
ObjHandle RangeOf(ObjHandle variable, ObjHandle low, ObjHandle high) {
  OwnedObj v(variable), lo(low), hi(high);
  OwnedObj ends(NewRange(lo.release(), hi.release()));
  return NewEquation(v.release(), ends.release());
}

// variable = 0...2 pi, and variable = 0...radius.
ObjHandle FullTurn(ObjHandle variable) {
  OwnedObj twoPi(NewProduct(NewTwo(), NameForBuiltin(kBuiltinPi)));
  return RangeOf(DupObj(variable), NewZero(), twoPi.release());
}
ObjHandle OutToRadius(ObjHandle variable) {
  return RangeOf(DupObj(variable), NewZero(), NameForBuiltin(kBuiltinRadius));
}

// A new 2D graph record with a square box.
ObjHandle SquareGraph2D() {
  ObjHandle graph = NewGraph2D(DefaultAxisRange(), DefaultAxisRange());
  Zone& box = GraphOf(graph).box;
  box.right = box.bottom = kGraph3DSideUnits * CurrentGraphMetrics().unit;
  return graph;
}

ObjHandle CurvePlot(ObjHandle point, ObjHandle range) { return NewCurvePlot(point, range); }

// The r axis along angle 0 and the angle axis round the circle of `radius`; the grid lines of
// both coordinates.
void AddPolarAxesAndGrid(ObjHandle graph, ObjHandle r, ObjHandle angle) {
  OwnedObj gridAround(
      NewGridPlot(FromPolar(DupObj(r), DupObj(angle)), FullTurn(angle), OutToRadius(r), NewZero()));
  OwnedObj gridOut(
      NewGridPlot(FromPolar(DupObj(r), DupObj(angle)), OutToRadius(r), FullTurn(angle), NewZero()));
  OwnedObj around(NewAxis(FromPolar(NameForBuiltin(kBuiltinRadius), DupObj(angle)), FullTurn(angle),
                          DupObj(angle), kThisSide));
  OwnedObj out(NewAxis(FromPolar(DupObj(r), NewZero()), OutToRadius(r), DupObj(r), kThisSide));
  InsertDecl(gridAround.release(), graph);
  InsertDecl(gridOut.release(), graph);
  InsertDecl(around.release(), graph);
  InsertDecl(out.release(), graph);
}

// The equations selected, in order.
std::vector<ObjHandle> SelectedEquations() {
  std::vector<ObjHandle> found;
  Selection* selection = CurrentSelection();
  for (int i = 0; selection != nullptr && selection->entries[i].obj; ++i) {
    ObjHandle prop = OwningProp(selection->entries[i].obj);
    if (prop && IsStatement(prop) && TypeOf(ChildAt(prop, 0)) == '=' &&
        (found.empty() || found.back() != prop))
      found.push_back(prop);
  }
  return found;
}

bool Holds(const std::vector<ObjHandle>& set, ObjHandle v) {
  for (ObjHandle w : set)
    if (ExprEqual(w, v)) return true;
  return false;
}

// The variables of the equations: the first of each left side is dependent, the first other one
// of its right side independent.
void CollectVariables(const std::vector<ObjHandle>& equations, std::vector<ObjHandle>& dependent,
                      std::vector<ObjHandle>& independent) {
  for (ObjHandle statement : equations) {
    ObjHandle equation = ChildAt(statement, 0);
    ObjHandle d = FindOtherVariable(ChildAt(equation, 0), kNoObj, kNoObj, kScalarClass, false);
    if (d && !Holds(dependent, d)) dependent.push_back(d);
    ObjHandle i = FindOtherVariable(ChildAt(equation, 1), d, kNoObj, kScalarClass, false);
    if (i && !Holds(independent, i) && !Holds(dependent, i)) independent.push_back(i);
  }
}

// Switches the equations on and finds their variables; false (after the alert) when there are
// fewer than asked for.
bool ChooseVariables(size_t dependents, std::vector<ObjHandle>& dependent,
                     std::vector<ObjHandle>& independent, ObjHandle& anchor) {
  ReEncodeIfDirty();
  const std::vector<ObjHandle> equations = SelectedEquations();
  for (ObjHandle statement : equations) SetDeclarationOn(statement, true, true);
  CollectVariables(equations, dependent, independent);
  anchor = equations.empty() ? kNoObj : equations.back();
  if (independent.empty()) {
    ShowAlert(kErrNoIndependent);
    return false;
  }
  if (dependent.size() < dependents) {
    ShowAlert(kErrNoDependent);
    return false;
  }
  return true;
}

}  // namespace

void AddGridLines(ObjHandle graph, ObjHandle x, ObjHandle y) {
  OwnedObj alongX(NewGridPlot(Vector2(DupObj(x), DupObj(y)),
                              RangeOver(x, kBuiltinLeft, kBuiltinRight),
                              RangeOver(y, kBuiltinBottom, kBuiltinTop), NewZero()));
  OwnedObj alongY(NewGridPlot(Vector2(DupObj(x), DupObj(y)),
                              RangeOver(y, kBuiltinBottom, kBuiltinTop),
                              RangeOver(x, kBuiltinLeft, kBuiltinRight), NewZero()));
  InsertDecl(alongY.release(), graph);
  InsertDecl(alongX.release(), graph);
}

ObjHandle MakePolarGraph(ObjHandle anchor, ObjHandle r, ObjHandle angle) {
  ObjHandle graph = MakeGraph2DWith(anchor, SquareGraph2D(), true, [&](ObjHandle g) {
    AppendProp(CurvePlot(FromPolar(DupObj(r), DupObj(angle)), FullTurn(angle)), g);
    AddPolarAxesAndGrid(g, r, angle);
  });
  AutoRangeGraph(graph);
  return graph;
}

ObjHandle MakeParametricGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle t) {
  ObjHandle graph = MakeGraph2DWith(anchor, SquareGraph2D(), false, [&](ObjHandle g) {
    AppendProp(CurvePlot(Vector2(DupObj(x), DupObj(y)), RangeOf(DupObj(t), NewInt(-3), NewInt(3))),
               g);
    AddGridLines(g, x, y);
    AddAxes(g, x, y);
  });
  AutoRangeGraph(graph);
  return graph;
}

void NewPolarGraph() {
  std::vector<ObjHandle> dependent, independent;
  ObjHandle anchor;
  if (!ChooseVariables(1, dependent, independent, anchor)) return;
  OwnedObj r(DupObj(dependent[0])), angle(DupObj(independent[0]));
  MakePolarGraph(anchor, r.get(), angle.get());
}

void NewParametricGraph() {
  std::vector<ObjHandle> dependent, independent;
  ObjHandle anchor;
  if (!ChooseVariables(2, dependent, independent, anchor)) return;
  OwnedObj x(DupObj(dependent[0])), y(DupObj(dependent[1])), t(DupObj(independent[0]));
  MakeParametricGraph(anchor, x.get(), y.get(), t.get());
}

}  // namespace zv
