#include "graphs/space_curve_graphs.h"

#include <functional>

#include "algebra/name_queries.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "derive/encode.h"
#include "graphs/auto_range.h"
#include "graphs/curve_plots.h"
#include "graphs/default_ranges.h"
#include "graphs/graph_additions.h"
#include "graphs/graph_building.h"
#include "graphs/standard_plots.h"
#include "graphs/surface_cells.h"
#include "graphs/working_switch.h"

namespace zv {
namespace {

// The vector variable an equation defines: its left side's first variable when that is a matrix
// variable (a scalar one is found by the scalar search as well), else null.
ObjHandle VectorVariable(ObjHandle relation) {
  ObjHandle left = ChildAt(relation, 0);
  ObjHandle found = FindOtherVariable(left, kNoObj, kNoObj, kClassMatrix, false);
  if (!found || FindOtherVariable(left, kNoObj, kNoObj, kClassScalar, false) == found) return kNoObj;
  return found;
}

// The selected equation whose left side is a vector variable (841 with the equation when there
// is none), and the vector.
struct VectorEquation {
  ObjHandle equation, relation, vector;
};
VectorEquation SelectedVectorEquation() {
  ReEncodeIfDirty();
  VectorEquation v{SelectedEquation(), kNoObj, kNoObj};
  v.relation = v.equation ? ChildAt(v.equation, 0) : kNoObj;
  v.vector = v.relation ? VectorVariable(v.relation) : kNoObj;
  if (!v.vector) FailWithObj(kErrNoDependent, v.equation);
  return v;
}

// The parameter after `other` (null for the first) that the equation's right side names; 840 with
// the equation when there is none.
ObjHandle Parameter(const VectorEquation& v, ObjHandle other) {
  ObjHandle found = FindOtherVariable(ChildAt(v.relation, 1), v.vector, other, kClassScalar, false);
  if (!found) FailWithObj(kErrNoIndependent, v.equation);
  return found;
}

// The range parameter = its declared bounds, or -3...3.
ObjHandle ParameterRange(ObjHandle parameter) {
  OwnedObj ends(DefaultGraphRanges(parameter));
  OwnedObj variable(DupObj(parameter));
  ObjHandle range = BuiltFrom(NewEquation, variable, ends).release();
  return range;
}

// A 3D graph with axes x, y and z after the equation (switched on), its plot made by addPlot,
// fitted to the plot.
void MakeVectorGraph(const VectorEquation& v, const std::function<void(ObjHandle)>& addPlot) {
  SwitchOnForGraph(v.equation);
  ReEncodeAll(CurrentRoot());
  OwnedObj x(AxisLetter("x")), y(AxisLetter("y")), z(AxisLetter("z"));
  AutoRangeGraph(MakeGraph3D(v.equation, x.get(), y.get(), z.get(), addPlot));
}

}  // namespace

void NewSpaceCurveGraph() {
  const VectorEquation v = SelectedVectorEquation();
  OwnedObj point(DupObj(v.vector)), t(DupObj(Parameter(v, kNoObj)));
  MakeVectorGraph(v, [&](ObjHandle g) {
    OwnedObj curve(DupObj(point.get()));
    OwnedObj range(ParameterRange(t.get()));
    AppendProp(NewCurvePlot(curve.release(), range.release()), g);
  });
}

void NewParametricSurfaceGraph() {
  const VectorEquation v = SelectedVectorEquation();
  ObjHandle first = Parameter(v, kNoObj);
  OwnedObj point(DupObj(v.vector)), s(DupObj(first)), t(DupObj(Parameter(v, first)));
  MakeVectorGraph(v, [&](ObjHandle g) {
    OwnedObj surface(DupObj(point.get()));
    OwnedObj across(ParameterRange(s.get())), along(ParameterRange(t.get()));
    // Lit by its shape alone: a solid colour takes no value.
    OwnedObj value(NewQuestion());
    AppendProp(NewShadedSurfaceOf(surface.release(), across.release(), along.release(),
                                  value.release(), kOpticalApril),
               g);
  });
}

}  // namespace zv
