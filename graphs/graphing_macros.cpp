#include "graphs/graphing_macros.h"

#include <string>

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
#include "graphs/curve_plots.h"
#include "graphs/scatter_plots.h"
#include "graphs/tag_plots.h"
#include "numeric/builtin_ids.h"
#include "base/app_strings.h"

namespace zv {
namespace {

constexpr int kScalarClass = 2;
constexpr int kOneDimSamples = 500;
constexpr int kOneDimSampleDivisions = 200;
constexpr int kOneDimMarkerSize = 4;
constexpr int kStrGraphBuildingBlocks = 557;
constexpr int kCrossingSamples = 500;
constexpr int kDropLineSteps = 6;
constexpr int kCrossingMarkerSize = 8;
constexpr int kAxisMarkerSize = 6;
constexpr int kDropLineMarkerSize = 3;
constexpr uint32_t kRed = 0xFF0000;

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

// left + (right - left)/divisions * v, of a copy of v.
ObjHandle SampleAbscissa(ObjHandle v, int divisions) {
  OwnedObj width(NewDifference(NameForBuiltin(kBuiltinRight), NameForBuiltin(kBuiltinLeft)));
  OwnedObj step(NewQuotient(width.release(), NewInt(divisions)));
  OwnedObj scaled(NewProduct(step.release(), DupObj(v)));
  return NewSum(NameForBuiltin(kBuiltinLeft), scaled.release());
}

// The graph's sampling function: xParse declared a function, with the assumption
// xParse(x) = left + (right - left)/divisions * x.
void AddSampleFunction(ObjHandle graph, ObjHandle x, int divisions) {
  NewDeclarationByName("xParse", kKindFunction, graph);
  OwnedObj call(NewCall(NewName("xParse"), DupObj(x)));
  OwnedObj definition(NewEquation(call.release(), SampleAbscissa(x, divisions)));
  AppendProp(NewAssumption(definition.release()), graph);
}

// The folded comment that heads the graph's building blocks.
void AddBuildingBlocksComment(ObjHandle graph) {
  OwnedObj comment(NewCommentFromText(LoadAppString(kStrGraphBuildingBlocks)));
  Hdr(comment.get()).flags |= kObjCollapsed;
  InsertDecl(comment.release(), graph);
}

// xParse(index), of index taken over.
ObjHandle Sample(ObjHandle index) { return NewCall(NewName("xParse"), index); }

// name at x = xParse(index) (index taken over): the named expression's value at a sample, or
// whether the named relation holds there.
ObjHandle AtSample(ObjHandle name, ObjHandle x, ObjHandle index) {
  OwnedObj binding(NewEquation(DupObj(x), Sample(index)));
  return NewBinary(')', DupObj(name), binding.release());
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

// The markers on the axis at the samples where the relation named `name` holds.
ObjHandle OneDimSolutionPlot(ObjHandle name, ObjHandle x) {
  OwnedObj point(Vector2(Sample(NewName("xN")), NewZero()));
  OwnedObj size(SizeWhere(kOneDimMarkerSize, AtSample(name, x, NewName("xN"))));
  return MarkerPlot(point.release(), SampleRange("xN", kOneDimSamples), size.release(),
                    kMarkerSolidSquares);
}

// The axis along x_0 = left...right at height 0.
ObjHandle OneDimAxis(ObjHandle x) {
  OwnedObj along(NewSubscript(DupObj(x), NewZero()));
  OwnedObj point(Vector2(DupObj(along.get()), NewZero()));
  OwnedObj range(RangeOver(along.get(), kBuiltinLeft, kBuiltinRight));
  return NewAxis(point.release(), range.release(), DupObj(x), 1);
}


// left + (right - left)/parts * share: a place across the graph.
ObjHandle Across(int share, int parts) {
  OwnedObj k(NewInt(share));
  return SampleAbscissa(k.get(), parts);
}

// The height of the horizontal axis: 0, held within bottom...top.
ObjHandle AxisHeight() {
  OwnedObj low(NewBuiltinCall(kBuiltinMin, NewRow2(NewZero(), NameForBuiltin(kBuiltinTop))));
  return NewBuiltinCall(kBuiltinMax, NewRow2(NameForBuiltin(kBuiltinBottom), low.release()));
}

// The curve (x, y) over x = left...right.
ObjHandle CurveOf(ObjHandle x, ObjHandle y) {
  OwnedObj point(Vector2(DupObj(x), DupObj(y)));
  return NewCurvePlot(point.release(), RangeOver(x, kBuiltinLeft, kBuiltinRight));
}

// Whether the curves y_n and y_(n+1) cross between the samples xN and xN + 1: their difference
// changes sign, (A - B)(C - D) <= 0.
ObjHandle CrossingCondition(ObjHandle yn, ObjHandle yn1, ObjHandle x) {
  OwnedObj a(AtSample(yn, x, NewName("xN"))), b(AtSample(yn1, x, NewName("xN")));
  OwnedObj next(NewSum(NewName("xN"), NewOne()));
  OwnedObj c(AtSample(yn, x, DupObj(next.get()))), d(AtSample(yn1, x, next.release()));
  OwnedObj here(NewDifference(a.release(), b.release()));
  OwnedObj there(NewDifference(c.release(), d.release()));
  OwnedObj product(NewProduct(here.release(), there.release()));
  return NewBinary('[', product.release(), NewZero());
}

// The crossings of y_n and y_(n+1): a marker on the curve, one on the axis, and a dotted drop
// line from the axis to the curve.
void AddCrossingPlots(ObjHandle graph, ObjHandle yn, ObjHandle yn1, ObjHandle x) {
  OwnedObj crossing(CrossingCondition(yn, yn1, x));
  auto curveValue = [&] { return AtSample(yn, x, NewName("xN")); };
  OwnedObj onCurve(Vector2(Sample(NewName("xN")), curveValue()));
  AppendProp(MarkerPlot(onCurve.release(), SampleRange("xN", kCrossingSamples),
                        SizeWhere(kCrossingMarkerSize, DupObj(crossing.get())), kMarkerOctagons),
             graph);
  OwnedObj onAxis(Vector2(Sample(NewName("xN")), AxisHeight()));
  AppendProp(MarkerPlot(onAxis.release(), SampleRange("xN", kCrossingSamples),
                        SizeWhere(kAxisMarkerSize, DupObj(crossing.get())), kMarkerOctagons),
             graph);
  OwnedObj rise(NewDifference(curveValue(), AxisHeight()));
  OwnedObj step(NewQuotient(rise.release(), NewInt(kDropLineSteps)));
  OwnedObj height(NewSum(AxisHeight(), NewProduct(step.release(), NewName("xK"))));
  OwnedObj dropPoint(Vector2(Sample(NewName("xN")), height.release()));
  OwnedObj ranges(NewProduct(SampleRange("xN", kCrossingSamples),
                             SampleRange("xK", kDropLineSteps)));
  AppendProp(MarkerPlot(dropPoint.release(), ranges.release(),
                        SizeWhere(kDropLineMarkerSize, crossing.release()), kMarkerSolidSquares),
             graph);
}

// A tag at [left + placeShare/8 across, edge] with a stem to the curve y at left + aimShare/4
// across, and its comment naming the curve y_index.
void AddCurveTag(ObjHandle graph, ObjHandle y, int index, ObjHandle x, int placeShare, int edge,
                 int aimShare) {
  OwnedObj point(Vector2(Across(placeShare, 8), NameForBuiltin(edge)));
  OwnedObj aim(NewEquation(DupObj(x), Across(aimShare, 4)));
  OwnedObj target(Vector2(Across(aimShare, 4), NewBinary(')', DupObj(y), aim.release())));
  OwnedObj tag(NewTagPlot(point.release(), target.release()));
  SetChoiceByValue(PlotOf(tag.get()).choice[1], kStemMenu, kWithStem);
  OwnedObj comment(NewCommentFromText("y_" + std::to_string(index)));
  const ObjHandle placed = tag.get();
  AppendProp(tag.release(), graph);
  const ObjHandle text = comment.get();
  AppendProp(comment.release(), graph);
  Hdr(text).outlineLevel = static_cast<uint8_t>(Hdr(placed).outlineLevel + 1);
}

}  // namespace

void GraphSolutionsMacro() {
  const ObjHandle equation = FirstSelected();
  const ObjHandle variable =
      TypeOf(equation) == '=' ? VariableOfOneDimRelation(equation) : kNoObj;
  if (!variable) {
    AlertById(kErrGraphSolutionsNeedsEquation);
    return;
  }
  OwnedObj x(DupObj(variable));
  const int n = TakeMacroNameIndex(2);
  GrabSelection(kComputationGrabLeftSide);
  SelectOnly(equation);
  GrabSelection(kComputationGrabRightSide);
  const ObjHandle anchor = OwningProp(FirstSelected());
  OwnedObj yn(NewSubscript(NewName("y"), NewInt(n)));
  OwnedObj yn1(NewSubscript(NewName("y"), NewInt(n + 1)));
  MakeGraph2DWith(anchor, NewGraph2D(DefaultAxisRange(), DefaultAxisRange()), false,
                  [&](ObjHandle g) {
                    AppendProp(CurveOf(x.get(), yn1.get()), g);
                    OwnedObj red(CurveOf(x.get(), yn.get()));
                    SetPlotColour(red.get(), kRed);
                    AppendProp(red.release(), g);
                    AddAxes(g, x.get(), yn1.get());
                    AddSampleFunction(g, x.get(), kCrossingSamples);
                    NewDeclarationByName("xN", kKindVariable, g);
                    NewDeclarationByName("xK", kKindVariable, g);
                    AddCrossingPlots(g, yn.get(), yn1.get(), x.get());
                    AddCurveTag(g, yn.get(), n, x.get(), 1, kBuiltinTop, 1);
                    AddCurveTag(g, yn1.get(), n + 1, x.get(), 7, kBuiltinBottom, 3);
                  });
}

void Graph1DInequalityMacro() {
  const ObjHandle relation = FirstSelected();
  const ObjHandle variable =
      IsInequality(relation) ? VariableOfOneDimRelation(relation) : kNoObj;
  if (!variable) {
    AlertById(kErrGraphInequalityNeedsRelation);
    return;
  }
  OwnedObj x(DupObj(variable));
  const int n = TakeMacroNameIndex(1);
  GrabSelection(kComputationGrabExpression);
  const ObjHandle conclusion = OwningProp(FirstSelected());
  OwnedObj name(NewSubscript(NewName("GrabExp"), NewInt(n)));
  OwnedObj xRange(NumberRange(-7, 7)), yRange(NumberRange(-1, 1));
  ObjHandle graph = MakeGraph2DWith(
      conclusion, NewGraph2D(xRange.release(), yRange.release()), false, [&](ObjHandle g) {
        AddBuildingBlocksComment(g);
        AppendProp(OneDimAxis(x.get()), g);
        AddSampleFunction(g, x.get(), kOneDimSampleDivisions);
        NewDeclarationByName("xN", kKindVariable, g);
        AppendProp(OneDimSolutionPlot(name.get(), x.get()), g);
      });
  Hdr(graph).flags |= kObjCollapsed;
}

}  // namespace zv
