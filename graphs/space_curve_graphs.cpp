#include "graphs/space_curve_graphs.h"

#include "algebra/name_queries.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "graphs/auto_range.h"
#include "graphs/curve_plots.h"
#include "graphs/default_ranges.h"
#include "graphs/graph_additions.h"
#include "graphs/graph_creation.h"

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

}  // namespace

void NewSpaceCurveGraph() {
  ReEncodeIfDirty();
  ObjHandle equation = SelectedEquation();
  ObjHandle relation = equation ? ChildAt(equation, 0) : kNoObj;
  ObjHandle vector = relation ? VectorVariable(relation) : kNoObj;
  if (!vector) FailWithObj(kErrNoDependent, equation);
  ObjHandle parameter = FindOtherVariable(ChildAt(relation, 1), vector, kNoObj, kClassScalar, false);
  if (!parameter) FailWithObj(kErrNoIndependent, equation);
  OwnedObj point(DupObj(vector)), t(DupObj(parameter));
  SetDeclarationOn(equation, true, true);
  ReEncodeAll(CurrentRoot());
  OwnedObj x(AxisLetter("x")), y(AxisLetter("y")), z(AxisLetter("z"));
  ObjHandle graph = MakeGraph3D(equation, x.get(), y.get(), z.get(), [&](ObjHandle g) {
    OwnedObj ends(DefaultGraphRanges(t.get()));
    OwnedObj range(NewEquation(DupObj(t.get()), ends.release()));
    AppendProp(NewCurvePlot(DupObj(point.get()), range.release()), g);
  });
  AutoRangeGraph(graph);
}

}  // namespace zv
