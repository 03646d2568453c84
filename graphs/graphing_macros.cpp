#include "graphs/graphing_macros.h"


#include "algebra/equiv.h"
#include "algebra/name_queries.h"
#include "base/alerts.h"
#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/builtin_names.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/statement_record.h"
#include "derive/graph_macro_steps.h"
#include "derive/macro_script.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_defaults.h"
#include "graphs/scatter_plots.h"
#include "numeric/builtin_ids.h"
#include "base/app_strings.h"

namespace zv {
namespace {

constexpr int kScalarClass = 2;
// The samples run over the graph's width: xN = 0...200 at (right - left)/200 apart.
constexpr int kOneDimSamples = 200;
constexpr int kOneDimMarkerSize = 4;
constexpr int kStrGraphBuildingBlocks = 557;

bool IsInequality(ObjHandle e) {
  switch (TypeOf(e)) {
    case '<':
    case '>':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

// The one variable of e, or null when e has none; `several` is set when it has more than one.
ObjHandle OnlyVariable(ObjHandle e, bool& several) {
  const ObjHandle first = FindOtherVariable(e, kNoObj, kNoObj, kScalarClass, false);
  if (first && FindOtherVariable(e, first, kNoObj, kScalarClass, false)) several = true;
  return first;
}

// The variable of a relation in one variable (each side has at most one, and they agree), or
// null.
ObjHandle VariableOfOneDimRelation(ObjHandle relation) {
  bool several = false;
  const ObjHandle left = OnlyVariable(ChildAt(relation, 0), several);
  const ObjHandle right = OnlyVariable(ChildAt(relation, 1), several);
  if (several) return kNoObj;
  if (left && right && !ExprEqual(left, right)) return kNoObj;
  return left ? left : right;
}

// low...high as numbers.
ObjHandle NumberRange(int low, int high) {
  OwnedObj a(NewInt(low)), b(NewInt(high));
  return NewRange(a.release(), b.release());
}

// The folded comment that heads the graph's building blocks.
void AddBuildingBlocksComment(ObjHandle graph) {
  OwnedObj comment(NewCommentFromText(LoadAppString(kStrGraphBuildingBlocks)));
  Hdr(comment.get()).flags |= kObjCollapsed;
  InsertDecl(comment.release(), graph);
}

// The abscissa of sample `index` (taken over) of `samples` across the graph:
// left + (right - left)/samples * index.
ObjHandle Sample(ObjHandle index, int samples) {
  OwnedObj i(index);
  OwnedObj width(NewDifference(NameForBuiltin(kBuiltinRight), NameForBuiltin(kBuiltinLeft)));
  OwnedObj step(NewQuotient(width.release(), NewInt(samples)));
  OwnedObj scaled(NewProduct(step.release(), i.release()));
  return NewSum(NameForBuiltin(kBuiltinLeft), scaled.release());
}

// e at x = the sample `index` (taken over) of `samples`: whether the relation e holds there.
// The relation itself is evaluated, not the name it was given: a name's definition is not
// evaluated again under a binding of its variable.
ObjHandle AtSample(ObjHandle e, ObjHandle x, ObjHandle index, int samples) {
  OwnedObj binding(NewEquation(DupObj(x), Sample(index, samples)));
  return NewBinary(')', DupObj(e), binding.release());
}

// A marker size that is `size` where condition (taken over) holds and undefined elsewhere, so
// that only the points where it holds are drawn.
ObjHandle SizeWhere(int size, ObjHandle condition) {
  OwnedObj holds(condition);
  OwnedObj row(NewMatrixObj(1, 2));
  SetChild(row.get(), 0, NewInt(size));
  SetChild(row.get(), 1, holds.release());
  return NewUnary('{', row.release());
}

// index = 0...last.
ObjHandle SampleRange(const char* index, int last) {
  return NewEquation(NewName(index), NumberRange(0, last));
}

// A scatter plot of point over ranges sized by size (all taken over), with the marker type.
ObjHandle MarkerPlot(ObjHandle point, ObjHandle ranges, ObjHandle size, int marker) {
  OwnedObj plot(NewScatterPlot(point, ranges, size));
  SetChoiceByValue(PlotOf(plot.get()).choice[0], kMarkerMenu, marker);
  return plot.release();
}

// The markers on the axis at the samples where the relation holds.
ObjHandle OneDimSolutionPlot(ObjHandle relation, ObjHandle x) {
  OwnedObj point(Vector2(Sample(NewName("xN"), kOneDimSamples), NewZero()));
  OwnedObj size(SizeWhere(kOneDimMarkerSize, AtSample(relation, x, NewName("xN"), kOneDimSamples)));
  return MarkerPlot(point.release(), SampleRange("xN", kOneDimSamples), size.release(),
                    kMarkerSolidSquares);
}

// The axis along x = left...right at height 0.
ObjHandle OneDimAxis(ObjHandle x) {
  OwnedObj point(Vector2(DupObj(x), NewZero()));
  return NewAxis(point.release(), RangeOver(x, kBuiltinLeft, kBuiltinRight), DupObj(x), 1);
}

}  // namespace

void Graph1DInequalityMacro() {
  const ObjHandle relation = FirstSelected();
  const ObjHandle variable =
      IsInequality(relation) ? VariableOfOneDimRelation(relation) : kNoObj;
  if (!variable) {
    AlertById(kErrGraphInequalityNeedsRelation);
    return;
  }
  OwnedObj x(DupObj(variable));
  OwnedObj holds(DupObj(relation));
  TakeMacroNameIndex(1);
  GrabSelection(kComputationGrabExpression);
  const ObjHandle conclusion = OwningProp(FirstSelected());
  OwnedObj xRange(NumberRange(-7, 7)), yRange(NumberRange(-1, 1));
  ObjHandle graph = MakeGraph2DWith(
      conclusion, NewGraph2D(xRange.release(), yRange.release()), false, [&](ObjHandle g) {
        AddBuildingBlocksComment(g);
        AppendProp(OneDimAxis(x.get()), g);
        NewDeclarationByName("xN", kKindVariable, g);
        AppendProp(OneDimSolutionPlot(holds.get(), x.get()), g);
      });
  Hdr(graph).flags |= kObjCollapsed;
}

}  // namespace zv
