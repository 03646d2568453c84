#include "graphs/graphing_macros.h"

#include <cstring>
#include <functional>
#include <string>

#include "algebra/equiv.h"
#include "algebra/name_queries.h"
#include "algebra/simp.h"
#include "base/alerts.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/commute_classes.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/variable_declarations.h"
#include "derive/graph_macro_steps.h"
#include "derive/macro_script.h"
#include "derive/working_statements.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_building.h"
#include "graphs/graph_defaults.h"
#include "graphs/grid_line_plots.h"
#include "graphs/scatter_plots.h"
#include "graphs/tag_plots.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// Graph 1D Inequality: the samples xN = 0...500 lie (right - left)/200 apart from left.
constexpr int kOneDimSamples = 500;
constexpr int kOneDimSampleDivisions = 200;
constexpr int kOneDimMarkerSize = 4;
// Graph Solutions: 500 samples across the graph; a drop line of 6 steps under each crossing.
constexpr int kCrossingSamples = 500;
constexpr int kDropLineSteps = 6;
constexpr int kCrossingMarkerSize = 8;
constexpr int kAxisMarkerSize = 6;
constexpr int kDropLineMarkerSize = 3;
// The inequality graphs span -7...7 across (and up, in 2D).
constexpr int kInequalityHalfWidth = 7;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
// An axis plot's ticks on this side of its line.
constexpr int kThisSide = 1;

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

ObjHandle FirstVariable(ObjHandle e, ObjHandle other = kNoObj) {
  return FindOtherVariable(e, other, kNoObj, kClassScalar, false);
}

// The one variable of e, or null when e has none; `several` is set when it has more than one.
ObjHandle OnlyVariable(ObjHandle e, bool& several) {
  const ObjHandle first = FirstVariable(e);
  if (first && FirstVariable(e, first)) several = true;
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

// The two variables a relation is drawn over: `across` along the graph, `up` up it; `partner`
// the letter x or y the relation's one variable was paired with, or null.
struct PlaneVariables {
  OwnedObj across, up;
  const char* partner = nullptr;
};

bool IsNamed(ObjHandle name, const char* text) { return std::strcmp(NameText(name), text) == 0; }
bool SameName(ObjHandle a, ObjHandle b) { return IsNamed(a, NameText(b)); }

// The first variable b of the relation's left - right, simplified, and the first other one f,
// across and up. A relation in one variable pairs it with x or y: y goes up with x across, x
// across with y up, any other name up with x across. False when the relation has no variable.
bool FindPlaneVariables(ObjHandle relation, PlaneVariables& v) {
  OwnedObj left(DupObj(ChildAt(relation, 0))), right(DupObj(ChildAt(relation, 1)));
  OwnedObj difference = BuiltFrom(NewDifference, left, right);
  difference.reset(SimplifyStep(difference.release()));
  const ObjHandle b = FirstVariable(difference.get());
  if (!b) return false;
  const ObjHandle f = FirstVariable(difference.get(), b);
  const bool acrossFirst = f || IsNamed(b, "x");
  if (!f) v.partner = acrossFirst ? "y" : "x";
  v.across.reset(acrossFirst ? DupObj(b) : NewName(v.partner));
  v.up.reset(f ? DupObj(f) : acrossFirst ? NewName(v.partner) : DupObj(b));
  return true;
}

// Declares the partner letter a variable where the relation stands when it is not one yet.
void DeclarePartner(const PlaneVariables& v, ObjHandle relation) {
  if (v.partner) EnsureVariable(v.partner, OwningContainer(relation));
}

// low...high as numbers.
ObjHandle NumberRange(int low, int high) {
  OwnedObj a(NewInt(low)), b(NewInt(high));
  return NewRange(a.release(), b.release());
}

// right - left.
ObjHandle GraphWidth() {
  OwnedObj right(NameForBuiltin(kBuiltinRight)), left(NameForBuiltin(kBuiltinLeft));
  ObjHandle width = BuiltFrom(NewDifference, right, left).release();
  return width;
}

// (right - left)/divisions.
ObjHandle GraphStep(int divisions) {
  OwnedObj width(GraphWidth()), parts(NewInt(divisions));
  ObjHandle step = BuiltFrom(NewQuotient, width, parts).release();
  return step;
}

// left + (right - left)/divisions * v, of a copy of v.
ObjHandle SampleAbscissa(ObjHandle v, int divisions) {
  OwnedObj step(GraphStep(divisions)), copy(DupObj(v));
  OwnedObj scaled = BuiltFrom(NewProduct, step, copy);
  OwnedObj left(NameForBuiltin(kBuiltinLeft));
  ObjHandle sum = BuiltFrom(NewSum, left, scaled).release();
  return sum;
}

// xParse(index), of index taken over.
ObjHandle Sample(ObjHandle index) {
  OwnedObj argument(index), function(NewName("xParse"));
  ObjHandle call = BuiltFrom(NewCall, function, argument).release();
  return call;
}

// The graph's sampling function: xParse declared a function, with the assumption
// xParse(?x) = left + (right - left)/divisions * ?x. The assumption made.
ObjHandle AddSampleFunction(ObjHandle graph, int divisions) {
  NewDeclarationByName("xParse", kKindFunction, graph);
  OwnedObj argument(NewWildcard('x'));
  OwnedObj call(Sample(DupObj(argument.get())));
  OwnedObj value(SampleAbscissa(argument.get(), divisions));
  OwnedObj definition = BuiltFrom(NewEquation, call, value);
  OwnedObj assumption(NewAssumption(definition.release()));
  const ObjHandle made = assumption.get();
  AppendProp(assumption.release(), graph);
  return made;
}

// e at v = value (value taken over).
ObjHandle At(ObjHandle e, ObjHandle v, ObjHandle value) {
  OwnedObj bound(value);
  OwnedObj variable(DupObj(v));
  OwnedObj binding = BuiltFrom(NewEquation, variable, bound);
  OwnedObj expression(DupObj(e));
  ObjHandle at = NewBinary(')', expression.get(), binding.get());
  expression.release();
  binding.release();
  return at;
}

// name at x = xParse(index) (index taken over): the named expression's value at a sample, or
// whether the named relation holds there.
ObjHandle AtSample(ObjHandle name, ObjHandle x, ObjHandle index) {
  return At(name, x, Sample(index));
}

// value where condition holds and undefined elsewhere (both taken over), so that only what lies
// where it holds is drawn.
ObjHandle Where(ObjHandle value, ObjHandle condition) {
  OwnedObj v(value), holds(condition);
  OwnedObj row(NewMatrixObj(1, 2));
  SetChild(row.get(), 0, v.release());
  SetChild(row.get(), 1, holds.release());
  ObjHandle made = NewUnary('{', row.get());
  row.release();
  return made;
}

// The marker size `size` where condition (taken over) holds.
ObjHandle SizedWhere(int size, ObjHandle condition) {
  OwnedObj holds(condition);
  OwnedObj value(NewInt(size));
  return Where(value.release(), holds.release());
}

// index = 0...last.
ObjHandle SampleRange(const char* index, int last) {
  OwnedObj name(NewName(index)), range(NumberRange(0, last));
  ObjHandle equation = BuiltFrom(NewEquation, name, range).release();
  return equation;
}

// A scatter plot of point over ranges sized by size (all taken over), with the marker type.
ObjHandle MarkerPlot(ObjHandle point, ObjHandle ranges, ObjHandle size, int marker) {
  OwnedObj plot(NewScatterPlot(point, ranges, size));
  SetChoiceByValue(PlotOf(plot.get()).choice[0], kMarkerMenu, marker);
  return plot.release();
}

// The markers on the axis at the samples where the relation named `name` holds.
ObjHandle OneDimSolutionPlot(ObjHandle name, ObjHandle x) {
  OwnedObj sample(Sample(NewName("xN"))), zero(NewZero());
  OwnedObj point(Vector2(sample.release(), zero.release()));
  OwnedObj size(SizedWhere(kOneDimMarkerSize, AtSample(name, x, NewName("xN"))));
  OwnedObj range(SampleRange("xN", kOneDimSamples));
  return MarkerPlot(point.release(), range.release(), size.release(), kMarkerSolidSquares);
}

// v with subscript 0: the variable an axis of v runs along.
ObjHandle AlongName(ObjHandle v) {
  OwnedObj name(DupObj(v)), zero(NewZero());
  ObjHandle along = BuiltFrom(NewSubscript, name, zero).release();
  return along;
}

// 0, held within the builtins low...high: where the other axis crosses.
ObjHandle ZeroWithin(int lowId, int highId) {
  OwnedObj zero(NewZero()), high(NameForBuiltin(highId));
  OwnedObj below(Vector2(zero.release(), high.release()));
  OwnedObj low(NewBuiltinCall(kBuiltinMin, below.release()));
  OwnedObj bound(NameForBuiltin(lowId));
  OwnedObj within(Vector2(bound.release(), low.release()));
  return NewBuiltinCall(kBuiltinMax, within.release());
}

// The axis across the graph along x_0 = left...right at the height `height` (taken over), its
// ticks labelled by x_0.
ObjHandle AxisAcross(ObjHandle x, ObjHandle height) {
  OwnedObj h(height);
  OwnedObj along(AlongName(x));
  OwnedObj at(DupObj(along.get()));
  OwnedObj point(Vector2(at.release(), h.release()));
  OwnedObj range(RangeOver(along.get(), kBuiltinLeft, kBuiltinRight));
  return NewAxis(point.release(), range.release(), along.release(), kThisSide);
}

// The axis up the graph along y_0 = bottom...top where the horizontal axis crosses 0.
ObjHandle AxisUp(ObjHandle y) {
  OwnedObj along(AlongName(y));
  OwnedObj crossing(ZeroWithin(kBuiltinLeft, kBuiltinRight)), at(DupObj(along.get()));
  OwnedObj point(Vector2(crossing.release(), at.release()));
  OwnedObj range(RangeOver(along.get(), kBuiltinBottom, kBuiltinTop));
  return NewAxis(point.release(), range.release(), along.release(), kThisSide);
}

// The hatching of the region where the relation named `name` holds over v: lines along
// across_0 = left...right at up_0 = bottom...top, (right - left)/(10 resolution) apart, each
// drawn only where the relation holds.
ObjHandle RegionPlot(ObjHandle name, const PlaneVariables& v, ObjHandle across0, ObjHandle up0,
                     int resolution, uint32_t colour) {
  OwnedObj acrossHolds(At(name, v.across.get(), DupObj(across0)));
  OwnedObj holds(At(acrossHolds.get(), v.up.get(), DupObj(up0)));
  OwnedObj across(DupObj(across0)), up(DupObj(up0));
  OwnedObj upWhere(Where(up.release(), holds.release()));
  OwnedObj point(Vector2(across.release(), upWhere.release()));
  OwnedObj range(RangeOver(across0, kBuiltinLeft, kBuiltinRight));
  OwnedObj family(RangeOver(up0, kBuiltinBottom, kBuiltinTop));
  OwnedObj step(GraphStep(10 * resolution));
  OwnedObj plot(NewGridPlot(point.release(), range.release(), family.release(), step.release()));
  SetPlotColour(plot.get(), colour);
  return plot.release();
}

// left + (right - left)/parts * share: a place across the graph.
ObjHandle Across(int share, int parts) {
  OwnedObj k(NewInt(share));
  return SampleAbscissa(k.get(), parts);
}

// The curve (x, y) over x = left...right.
ObjHandle CurveOf(ObjHandle x, ObjHandle y) {
  OwnedObj point(VectorOfCopies(x, y));
  OwnedObj range(RangeOver(x, kBuiltinLeft, kBuiltinRight));
  return NewCurvePlot(point.release(), range.release());
}

// Whether the curves y_n and y_(n+1) cross between the samples xN and xN + 1: their difference
// changes sign, (A - B)(C - D) <= 0.
ObjHandle CrossingCondition(ObjHandle yn, ObjHandle yn1, ObjHandle x) {
  // Each part is made and held in turn until the expression that takes it is made.
  auto difference = [](OwnedObj& a, OwnedObj& b) {
    ObjHandle made = BuiltFrom(NewDifference, a, b).release();
    return made;
  };
  OwnedObj a(AtSample(yn, x, NewName("xN"))), b(AtSample(yn1, x, NewName("xN")));
  OwnedObj sample(NewName("xN")), one(NewOne());
  OwnedObj next = BuiltFrom(NewSum, sample, one);
  OwnedObj c(AtSample(yn, x, DupObj(next.get()))), d(AtSample(yn1, x, next.release()));
  OwnedObj here(difference(a, b));
  OwnedObj there(difference(c, d));
  OwnedObj product = BuiltFrom(NewProduct, here, there);
  OwnedObj zero(NewZero());
  ObjHandle condition = NewBinary('[', product.get(), zero.get());
  product.release();
  zero.release();
  return condition;
}

// The crossings of y_n and y_(n+1): a marker on the curve, one on the axis, and a dotted drop
// line from the axis to the curve.
void AddCrossingPlots(ObjHandle graph, ObjHandle yn, ObjHandle yn1, ObjHandle x) {
  OwnedObj crossing(CrossingCondition(yn, yn1, x));
  auto curveValue = [&] { return AtSample(yn, x, NewName("xN")); };
  auto axisHeight = [] { return ZeroWithin(kBuiltinBottom, kBuiltinTop); };
  // [xParse(xN), height] (height taken over).
  auto atSample = [](ObjHandle height) {
    OwnedObj up(height);
    OwnedObj sample(Sample(NewName("xN")));
    return Vector2(sample.release(), up.release());
  };
  // The markers at point (taken over) over the crossing samples, of the size where they cross.
  auto crossingMarkers = [&](ObjHandle point, int size) {
    OwnedObj at(point);
    OwnedObj range(SampleRange("xN", kCrossingSamples));
    OwnedObj sized(SizedWhere(size, DupObj(crossing.get())));
    return MarkerPlot(at.release(), range.release(), sized.release(), kMarkerOctagons);
  };
  OwnedObj onCurve(crossingMarkers(atSample(curveValue()), kCrossingMarkerSize));
  AppendProp(onCurve.release(), graph);
  OwnedObj onAxis(crossingMarkers(atSample(axisHeight()), kAxisMarkerSize));
  AppendProp(onAxis.release(), graph);
  OwnedObj value(curveValue()), base(axisHeight());
  OwnedObj rise = BuiltFrom(NewDifference, value, base);
  OwnedObj steps(NewInt(kDropLineSteps));
  OwnedObj step = BuiltFrom(NewQuotient, rise, steps);
  OwnedObj along(NewName("xK"));
  OwnedObj climb = BuiltFrom(NewProduct, step, along);
  OwnedObj start(axisHeight());
  OwnedObj height = BuiltFrom(NewSum, start, climb);
  OwnedObj dropPoint(atSample(height.release()));
  OwnedObj samples(SampleRange("xN", kCrossingSamples)), drops(SampleRange("xK", kDropLineSteps));
  OwnedObj ranges = BuiltFrom(NewProduct, samples, drops);
  OwnedObj sized(SizedWhere(kDropLineMarkerSize, crossing.release()));
  AppendProp(
      MarkerPlot(dropPoint.release(), ranges.release(), sized.release(), kMarkerSolidSquares),
      graph);
}

// A tag at [left + placeShare/8 across, edge] with a stem to the curve y at left + aimShare/4
// across, and its comment naming the curve y_index.
void AddCurveTag(ObjHandle graph, ObjHandle y, int index, ObjHandle x, int placeShare, int edge,
                 int aimShare) {
  OwnedObj place(Across(placeShare, 8)), height(NameForBuiltin(edge));
  OwnedObj point(Vector2(place.release(), height.release()));
  OwnedObj aim(Across(aimShare, 4)), value(At(y, x, Across(aimShare, 4)));
  OwnedObj target(Vector2(aim.release(), value.release()));
  OwnedObj tag(NewTagPlot(point.release(), target.release()));
  SetChoiceByValue(PlotOf(tag.get()).choice[1], kStemMenu, kWithStem);
  OwnedObj comment(NewCommentFromText("y_" + std::to_string(index)));
  const ObjHandle placed = tag.get();
  AppendProp(tag.release(), graph);
  const ObjHandle text = comment.get();
  AppendProp(comment.release(), graph);
  Hdr(text).outlineLevel = static_cast<uint8_t>(Hdr(placed).outlineLevel + 1);
}

// name_index.
ObjHandle Subscripted(const char* name, int index) {
  OwnedObj base(NewName(name)), subscript(NewInt(index));
  ObjHandle made = BuiltFrom(NewSubscript, base, subscript).release();
  return made;
}

// Runs grab step id on obj alone; the conclusion it made.
ObjHandle GrabFrom(ObjHandle obj, int id) {
  SelectOnly(obj);
  GrabSelection(id);
  return OwningProp(FirstSelected());
}

// The graph's plots evaluate the names these statements define: they are made working
// statements now, so that drawing finds the definitions without guessing them.
void MakeWorking(std::initializer_list<ObjHandle> statements) {
  for (ObjHandle statement : statements) SetDeclarationOn(statement, true, true);
}

// A folded 2D graph over -7...7 across and -halfHeight...halfHeight up, below anchor, headed by
// the building-blocks comment, with what addPlots puts in it.
ObjHandle BuildingBlocksGraph(ObjHandle anchor, int halfHeight,
                              const std::function<void(ObjHandle)>& addPlots) {
  OwnedObj xRange(NumberRange(-kInequalityHalfWidth, kInequalityHalfWidth));
  OwnedObj yRange(NumberRange(-halfHeight, halfHeight));
  // The graph is a step of its own.
  UndoReset();
  ObjHandle graph = MakeGraph2DWith(anchor, NewGraph2D(xRange.release(), yRange.release()), false,
                                    addPlots);
  Hdr(graph).flags |= kObjCollapsed;
  return graph;
}

// Asks now, before anything changes, for the notebook's names of the built-ins that place the
// axes (a fresh notebook has none), so that a Cancel ends the macro with the notebook as it was.
void IntroduceAxisBuiltins() {
  for (int id : {kBuiltinMax, kBuiltinMin}) OwnedObj name(NameForBuiltin(id));
}

// The axes through 0 of an inequality graph over v: along across_0 and up along up_0.
void AddPlaneAxes(ObjHandle graph, const PlaneVariables& v) {
  AppendProp(AxisAcross(v.across.get(), ZeroWithin(kBuiltinBottom, kBuiltinTop)), graph);
  AppendProp(AxisUp(v.up.get()), graph);
}

}  // namespace

void GraphSolutionsMacro() {
  const ObjHandle equation = TakeSelectedStatement();
  const ObjHandle variable = TypeOf(equation) == '=' ? VariableOfOneDimRelation(equation) : kNoObj;
  if (!variable) {
    AlertById(kErrGraphSolutionsNeedsEquation);
    return;
  }
  OwnedObj x(DupObj(variable));
  IntroduceAxisBuiltins();
  const int n = TakeMacroNameIndex(2);
  const ObjHandle left = GrabFrom(equation, kComputationGrabLeftSide);
  const ObjHandle right = GrabFrom(equation, kComputationGrabRightSide);
  OwnedObj yn(Subscripted("y", n)), yn1(Subscripted("y", n + 1));
  ObjHandle sampling = kNoObj;
  // The graph is a step of its own.
  UndoReset();
  MakeGraph2DWith(right, NewDefaultGraph2D(), false, [&](ObjHandle g) {
    AppendProp(CurveOf(x.get(), yn1.get()), g);
    OwnedObj red(CurveOf(x.get(), yn.get()));
    SetPlotColour(red.get(), kRed);
    AppendProp(red.release(), g);
    AddAxes(g, x.get(), yn1.get());
    sampling = AddSampleFunction(g, kCrossingSamples);
    NewDeclarationByName("xN", kKindVariable, g);
    NewDeclarationByName("xK", kKindVariable, g);
    AddCrossingPlots(g, yn.get(), yn1.get(), x.get());
    AddCurveTag(g, yn.get(), n, x.get(), 1, kBuiltinTop, 1);
    AddCurveTag(g, yn1.get(), n + 1, x.get(), 7, kBuiltinBottom, 3);
  });
  MakeWorking({left, right, sampling});
}

void Graph1DInequalityMacro() {
  const ObjHandle relation = TakeSelectedStatement();
  const ObjHandle variable = IsInequality(relation) ? VariableOfOneDimRelation(relation) : kNoObj;
  if (!variable) {
    AlertById(kErrGraphInequalityNeedsRelation);
    return;
  }
  OwnedObj x(DupObj(variable));
  const int n = TakeMacroNameIndex(1);
  const ObjHandle conclusion = GrabFrom(relation, kComputationGrabExpression);
  OwnedObj name(Subscripted("GrabExp", n));
  ObjHandle sampling = kNoObj;
  BuildingBlocksGraph(conclusion, 1, [&](ObjHandle g) {
    AppendProp(AxisAcross(x.get(), NewZero()), g);
    sampling = AddSampleFunction(g, kOneDimSampleDivisions);
    NewDeclarationByName("xN", kKindVariable, g);
    AppendProp(OneDimSolutionPlot(name.get(), x.get()), g);
  });
  MakeWorking({conclusion, sampling});
}

void Graph2DInequalityMacro() {
  const ObjHandle relation = TakeSelectedStatement();
  PlaneVariables v;
  if (!IsInequality(relation) || !FindPlaneVariables(relation, v)) {
    AlertById(kErrGraphInequalityNeedsRelation);
    return;
  }
  IntroduceAxisBuiltins();
  DeclarePartner(v, relation);
  const int n = TakeMacroNameIndex(1);
  const ObjHandle conclusion = GrabFrom(relation, kComputationGrabExpression);
  OwnedObj name(Subscripted("GrabExp", n));
  BuildingBlocksGraph(conclusion, kInequalityHalfWidth, [&](ObjHandle g) {
    AddPlaneAxes(g, v);
    OwnedObj across0(AlongName(v.across.get())), up0(AlongName(v.up.get()));
    AppendProp(RegionPlot(name.get(), v, across0.get(), up0.get(), GetGraphResolution(g), kRed), g);
  });
  MakeWorking({conclusion});
}

void GraphInequalitySystemMacro() {
  const Selection* selection = CurrentSelection();
  const bool two = selection != nullptr && SelectionCount(*selection) == 2;
  const ObjHandle first = two ? selection->entries[0].obj : kNoObj;
  const ObjHandle second = two ? selection->entries[1].obj : kNoObj;
  PlaneVariables v, w;
  if (!two || !IsInequality(first) || !IsInequality(second) || !FindPlaneVariables(first, v) ||
      !FindPlaneVariables(second, w) ||
      (!SameName(v.across.get(), w.across.get()) && !SameName(v.up.get(), w.up.get()))) {
    AlertById(kErrGraphSystemNeedsTwoRelations);
    return;
  }
  IntroduceAxisBuiltins();
  DeclarePartner(v, first);
  DeclarePartner(w, second);
  const int n = TakeMacroNameIndex(2);
  const ObjHandle firstConclusion = GrabFrom(first, kComputationGrabExpression);
  const ObjHandle secondConclusion = GrabFrom(second, kComputationGrabExpression2);
  OwnedObj firstName(Subscripted("GrabExp", n)), secondName(Subscripted("GrabExp", n + 1));
  BuildingBlocksGraph(secondConclusion, kInequalityHalfWidth, [&](ObjHandle g) {
    AddPlaneAxes(g, v);
    OwnedObj across0(AlongName(v.across.get())), up0(AlongName(v.up.get()));
    const int resolution = GetGraphResolution(g);
    AppendProp(RegionPlot(firstName.get(), v, across0.get(), up0.get(), resolution, kRed), g);
    AppendProp(RegionPlot(secondName.get(), w, across0.get(), up0.get(), resolution, kBlue), g);
  });
  MakeWorking({firstConclusion, secondConclusion});
}

}  // namespace zv
