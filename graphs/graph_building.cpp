/*
 * Builds new graphs and puts each into the notebook as one undoable step. The public makers choose
 * a record and a table of bound names and pass them to MakeGraph, which inserts the record,
 * declares the names, encodes, lets the caller's addPlots fill the graph, then encodes again and
 * lays it out. That order matters: plots and axes name the bounds, so the declarations have to be
 * encoded before addPlots runs. Vector2, Vector3 and NewAxis take over the expressions given to
 * them, while RangeOver, AxisCoordinate and the axis makers copy theirs and leave the caller's
 * alone.
 */
#include "graphs/graph_building.h"

#include <functional>
#include <span>
#include <vector>

#include "base/app_strings.h"
#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "graphs/current_graph.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_variables.h"
#include "graphs/theory_scope.h"
#include "numeric/builtin_ids.h"
#include "richtext/comments.h"

namespace zv {
namespace {

constexpr int kThisSide = 1, kOtherSide = 2;
constexpr int kStrGraphBuildingBlocks = 557;
// The building-blocks comment is this many times the notebook's main text size wide.
constexpr int32_t kBuildingBlocksWidthInSizes = 16;

// The bound names of a 2D graph, declared in it so that its plots can name its ranges.
struct BoundName {
  const char* text;
  int id;
};
constexpr BoundName kBoundNames[] = {{"top", kBuiltinTop}, {"bottom", kBuiltinBottom}, {"right", kBuiltinRight}, {"left", kBuiltinLeft}};
constexpr BoundName kBoundNames3D[] = {{"top", kBuiltinTop},     {"bottom", kBuiltinBottom}, {"north", kBuiltinNorth},
                     {"south", kBuiltinSouth}, {"east", kBuiltinEast},     {"west", kBuiltinWest}};

}  // namespace

// Both arguments are held before the matrix is allocated, so a failure there does not lose them.
// As each is taken over, the same handle must not be given twice; VectorOfCopies is for
// expressions the caller keeps.
ObjHandle Vector2(ObjHandle a, ObjHandle b) {
  OwnedObj first(a), second(b);
  ObjHandle v = NewMatrixObj(1, 2);
  SetChild(v, 0, first.release());
  SetChild(v, 1, second.release());
  return v;
}

ObjHandle VectorOfCopies(ObjHandle a, ObjHandle b) {
  OwnedObj first(DupObj(a)), second(DupObj(b));
  return Vector2(first.release(), second.release());
}

// variable = low...high over two bound names.
ObjHandle RangeOver(ObjHandle variable, int lowId, int highId) {
  OwnedObj low(NameForBuiltin(lowId));
  OwnedObj high(NameForBuiltin(highId));
  OwnedObj range(NewRange(low.release(), high.release()));
  // The equation takes a copy, which lets AddAxes and AxisAlong go on using the same variable for
  // the point and the label.
  OwnedObj left(DupObj(variable));
  return NewEquation(left.release(), range.release());
}

ObjHandle Vector3(ObjHandle a, ObjHandle b, ObjHandle c) {
  OwnedObj first(a), second(b), third(c);
  ObjHandle v = NewMatrixObj(1, 3);
  SetChild(v, 0, first.release());
  SetChild(v, 1, second.release());
  SetChild(v, 2, third.release());
  return v;
}

// The slots are fixed: point in child 1, range in child 2, label in child 3. ContentsOf reads an
// axis's range back from child 2, so the numbers have to change together.
ObjHandle NewAxis(ObjHandle point, ObjHandle range, ObjHandle label, int side) {
  OwnedObj p(point), r(range), l(label);
  OwnedObj axis(NewPlotRecord('X'));
  SetChild(axis.get(), 1, p.release());
  SetChild(axis.get(), 2, r.release());
  SetChild(axis.get(), 3, l.release());
  SetChoiceByValue(PlotOf(axis.get()).choice[0], kSidesMenu, side);
  return axis.release();
}

ObjHandle VectorOf3Copies(ObjHandle a, ObjHandle b, ObjHandle c) {
  OwnedObj first(DupObj(a)), second(DupObj(b)), third(DupObj(c));
  return Vector3(first.release(), second.release(), third.release());
}

// The result is a new expression in both cases, so the caller owns it whether or not the axis is
// logarithmic.
ObjHandle AxisCoordinate(ObjHandle v, bool logarithmic) {
  return logarithmic ? NewBuiltinCall(kBuiltinLog, DupObj(v)) : DupObj(v);
}

// The crossing is built from the bounds' names, not their values, so it follows the graph's ranges
// when they change. With the setting on, bounds -2 and 5 give max(-2, min(0, 5)) = 0; bounds 3 and
// 8 give 3, the low end; bounds -9 and -4 give -4, the high end. Without a current document it is
// the low bound.
ObjHandle AxisCrossing(int lowId, int highId) {
  if (gCurDoc == nullptr || gCurDoc->settings.centreAxes == 0) return NameForBuiltin(lowId);
  OwnedObj high(NameForBuiltin(highId));
  OwnedObj zero(NewZero());
  OwnedObj zeroWithin(NewBuiltinCall(kBuiltinMin, Vector2(zero.release(), high.release())));
  OwnedObj low(NameForBuiltin(lowId));
  return NewBuiltinCall(kBuiltinMax, Vector2(low.release(), zeroWithin.release()));
}

void AddAxes(ObjHandle graph, ObjHandle x, ObjHandle y, GraphKind logs) {
  OwnedObj across(AxisCoordinate(x, (logs & kKindLogX) != 0));
  OwnedObj up(AxisCoordinate(y, (logs & kKindLogY) != 0));
  // Each part is made and held in turn: the vectors and the axes take what they are given.
  OwnedObj upAt(AxisCrossing(kBuiltinLeft, kBuiltinRight));
  OwnedObj upRange(RangeOver(up.get(), kBuiltinBottom, kBuiltinTop));
  // The label is the bare variable even on a logarithmic axis: with kKindLogY the range reads
  // log(y) = bottom...top and the label y.
  OwnedObj upLabel(DupObj(y));
  OwnedObj vertical(NewAxis(Vector2(upAt.release(), up.release()), upRange.release(),
                            upLabel.release(), kOtherSide));
  OwnedObj acrossAt(AxisCrossing(kBuiltinBottom, kBuiltinTop));
  OwnedObj acrossRange(RangeOver(across.get(), kBuiltinLeft, kBuiltinRight));
  OwnedObj acrossLabel(DupObj(x));
  // In an axis's point the coordinate along the axis runs, and the other stays at its crossing:
  // here x varies and the height is fixed.
  OwnedObj horizontal(NewAxis(Vector2(across.release(), acrossAt.release()), acrossRange.release(),
                              acrossLabel.release(), kThisSide));
  // Both axes are complete before either is inserted, so a failure while building one leaves the
  // graph with neither.
  InsertDecl(vertical.release(), graph);
  InsertDecl(horizontal.release(), graph);
}

namespace {

// The axis of a 3D graph along v (coordinate `which`: 0 x, 1 y, 2 z) over that coordinate's
// bounds, at the crossing of the other two; each part is made and held in turn until the axis
// takes them.
ObjHandle AxisAlong(ObjHandle v, int which) {
  // Rows are x, y, z, with the lower bound first. AxisOfLowerBound in graph_contents.cpp relies on
  // the same pairing to find an axis's row from its range.
  static constexpr int kBounds[3][2] = {
      {kBuiltinWest, kBuiltinEast}, {kBuiltinSouth, kBuiltinNorth}, {kBuiltinBottom, kBuiltinTop}};
  OwnedObj at[3];
  // For which = 2 the point becomes [crossing of west...east, crossing of south...north, z], and
  // the range below z = bottom...top.
  for (int k = 0; k < 3; ++k)
    at[k].reset(k == which ? DupObj(v) : AxisCrossing(kBounds[k][0], kBounds[k][1]));
  OwnedObj range(RangeOver(v, kBounds[which][0], kBounds[which][1]));
  OwnedObj label(DupObj(v));
  return NewAxis(Vector3(at[0].release(), at[1].release(), at[2].release()), range.release(),
                 label.release(), kThisSide);
}

}  // namespace

void AddAxes3D(ObjHandle graph, ObjHandle x, ObjHandle y, ObjHandle z) {
  OwnedObj vertical(AxisAlong(z, 2));
  OwnedObj across(AxisAlong(y, 1));
  OwnedObj along(AxisAlong(x, 0));
  InsertDecl(vertical.release(), graph);
  InsertDecl(across.release(), graph);
  InsertDecl(along.release(), graph);
}

ObjHandle AxisLetter(const char* letter) {
  OwnedObj name(NewName(letter));
  // A failure to bind is caught and its result ignored, so the caller gets the name as it stands
  // instead of an error.
  RunGuarded([&] { BindOrDeclare(name.get(), false, false); });
  return name.release();
}

ObjHandle SelectedEquation() {
  const std::vector<ObjHandle> equations = SelectedEquations();
  return equations.empty() ? kNoObj : equations.back();
}

void AddBuildingBlocks(ObjHandle graph) {
  const NotebookDoc* doc = DocOfObj(graph);
  // The width follows the main text size, so a size of 12 gives 192. A graph with no document
  // gives size 0 and hence width 0.
  const int32_t size = doc != nullptr ? doc->settings.mathFontSizes[0] : 0;
  OwnedObj comment(NewCommentFromString(LoadAppString(kStrGraphBuildingBlocks),
                                        kBuildingBlocksWidthInSizes * size, kCommentKind));
  Hdr(comment.get()).flags |= kObjCollapsed;
  InsertDecl(comment.release(), graph);
}

namespace {

// A new graph record (taken over) after anchor with its bound names under its folded
// building-blocks comment, its plots and axes made by addPlots within the graph.
ObjHandle MakeGraph(ObjHandle anchor, ObjHandle record, std::span<const BoundName> names,
                    const std::function<void(ObjHandle)>& addPlots) {
  OwnedObj made(record);
  // The plain handle is kept because `made` gives up the record to the notebook on the next line,
  // while the remaining steps still need it.
  ObjHandle graph = made.get();
  InsertPropIndented(made.release(), anchor);
  GraphCommands().curGraph = graph;
  // The insertion joins the step of the command that makes the graph: Undo takes the whole graph
  // away, with whatever the command declared for it.
  UndoSavePropIns(graph);
  // This has to precede the declarations and axes, which fold away under the comment only if it is
  // already there.
  AddBuildingBlocks(graph);
  for (const auto& bound : names) NewDeclarationOfKind(bound.text, bound.id, graph);
  // This first encoding takes in the bound names just declared, so that the expressions made by
  // addPlots can refer to them.
  ReEncodeAll(CurrentRoot());
  {
    // Encoding leaves the root as the current theory: the plots name the graph's bounds.
    CurrentTheoryScope theory(graph);
    addPlots(graph);
  }
  // The plots and axes did not exist at the first encoding, so they are encoded here, before the
  // graph is laid out.
  ReEncodeAll(CurrentRoot());
  View().ReLayoutObj(graph);
  DeDrawGraph(graph, false);
  MarkNotebookChanged();
  // The new graph is brought into view, though the selection stays on what it graphs.
  View().ScrollViewsToSelection(graph, kRangeWhole);
  return graph;
}

}  // namespace

// No axes are added here: addPlots has to make them if the graph is to have any. The record is
// taken over.
ObjHandle MakeGraph2DWith(ObjHandle anchor, ObjHandle record, bool withRadius,
                          const std::function<void(ObjHandle)>& addPlots) {
  static constexpr BoundName kPolarNames[] = {{"radius", kBuiltinRadius}, {"top", kBuiltinTop},
                                              {"bottom", kBuiltinBottom}, {"right", kBuiltinRight},
                                              {"left", kBuiltinLeft}};
  if (withRadius) return MakeGraph(anchor, record, kPolarNames, addPlots);
  return MakeGraph(anchor, record, kBoundNames, addPlots);
}

ObjHandle MakeGraph2D(ObjHandle anchor, ObjHandle x, ObjHandle y, const std::function<void(ObjHandle)>& addPlots) {
  // Axes are added after the data plots but still come before them, as AddAxes inserts at the top.
  // No log kinds are passed, so both axes are linear; a caller wanting a logarithmic one has to
  // use MakeGraph2DWith and add the axes itself.
  return MakeGraph(anchor, NewDefaultGraph2D(), kBoundNames, [&](ObjHandle graph) {
    addPlots(graph);
    AddAxes(graph, x, y);
  });
}

ObjHandle MakeGraph3DWith(ObjHandle anchor, bool withRadius, const std::function<void(ObjHandle)>& addPlots) {
  static constexpr BoundName kCurvilinearNames[] = {
      {"radius", kBuiltinRadius}, {"top", kBuiltinTop},   {"bottom", kBuiltinBottom}, {"north", kBuiltinNorth},
      {"south", kBuiltinSouth},   {"east", kBuiltinEast}, {"west", kBuiltinWest}};
  ObjHandle record = NewDefaultGraph3D();
  if (withRadius) return MakeGraph(anchor, record, kCurvilinearNames, addPlots);
  return MakeGraph(anchor, record, kBoundNames3D, addPlots);
}

ObjHandle MakeGraph3D(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z,
                      const std::function<void(ObjHandle)>& addPlots) {
  return MakeGraph3DWith(anchor, false, [&](ObjHandle graph) {
    addPlots(graph);
    AddAxes3D(graph, x, y, z);
  });
}

ObjHandle MakeBlankGraph(GraphKind kind) {
  const auto nothingMore = [](ObjHandle) {};
  const ObjHandle anchor = SelectedEquation();
  OwnedObj x(NewQuestion()), y(NewQuestion());
  // The 3D kinds leave here, so the square box and the radius name below concern plane graphs
  // alone.
  if (IsKind3D(kind)) {
    OwnedObj z(NewQuestion());
    ObjHandle record = NewGraph3D(x.release(), y.release(), z.release());
    return MakeGraph(anchor, record, kBoundNames3D, nothingMore);
  }
  ObjHandle record = NewGraph2D(x.release(), y.release());
  if (kind == kKindPolarCurve || kind == kKindParametric || kind == kKindVectorField)
    MakeBoxSquare(record);
  // This tests just the polar bit, whereas the square box above needs the whole kind to match. A
  // kind that has the bit but is none of those three gets `radius` without the square box.
  return MakeGraph2DWith(anchor, record, (kind & kKindPolar) != 0, nothingMore);
}

}  // namespace zv
