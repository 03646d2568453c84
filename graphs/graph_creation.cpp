#include "graphs/graph_creation.h"

#include "algebra/name_queries.h"
#include "base/alerts.h"
#include "core/child_ops.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_drawing.h"
#include "graphs/theory_scope.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr int kScalarClass = 2;
constexpr int kThisSide = 1, kOtherSide = 2;

// The bound names of a 2D graph, declared in it so that its plots can name its ranges.
constexpr struct {
  const char* text;
  int id;
} kBoundNames[] = {{"top", kBuiltinTop}, {"bottom", kBuiltinBottom}, {"right", kBuiltinRight}, {"left", kBuiltinLeft}};

ObjHandle Vector2(ObjHandle a, ObjHandle b) {
  OwnedObj first(a), second(b);
  ObjHandle v = NewMatrixObj(1, 2);
  SetChild(v, 0, first.release());
  SetChild(v, 1, second.release());
  return v;
}

// variable = low...high over two bound names.
ObjHandle RangeOver(ObjHandle variable, int lowId, int highId) {
  OwnedObj low(NameForBuiltin(lowId));
  OwnedObj high(NameForBuiltin(highId));
  OwnedObj range(NewRange(low.release(), high.release()));
  OwnedObj left(DupObj(variable));
  return NewEquation(left.release(), range.release());
}

ObjHandle NewAxis(ObjHandle point, ObjHandle range, ObjHandle label, int side) {
  OwnedObj p(point), r(range), l(label);
  OwnedObj axis(NewPlotRecord('X'));
  SetChild(axis.get(), 1, p.release());
  SetChild(axis.get(), 2, r.release());
  SetChild(axis.get(), 3, l.release());
  SetChoiceByValue(PlotOf(axis.get()).choice[0], kSidesMenu, side);
  return axis.release();
}

void AddAxes(ObjHandle graph, ObjHandle x, ObjHandle y) {
  OwnedObj vertical(NewAxis(Vector2(NameForBuiltin(kBuiltinLeft), DupObj(y)), RangeOver(y, kBuiltinBottom, kBuiltinTop),
                            DupObj(y), kOtherSide));
  OwnedObj horizontal(NewAxis(Vector2(DupObj(x), NameForBuiltin(kBuiltinBottom)), RangeOver(x, kBuiltinLeft, kBuiltinRight),
                              DupObj(x), kThisSide));
  InsertDecl(vertical.release(), graph);
  InsertDecl(horizontal.release(), graph);
}

void AddCurvePlot(ObjHandle graph, ObjHandle x, ObjHandle y) {
  OwnedObj point(Vector2(DupObj(x), DupObj(y)));
  OwnedObj range(RangeOver(x, kBuiltinLeft, kBuiltinRight));
  OwnedObj curve(NewPlotRecord('L'));
  SetChild(curve.get(), 1, point.release());
  SetChild(curve.get(), 2, range.release());
  SetPlotColour(curve.get(), 0);
  AppendProp(curve.release(), graph);
}

// The last selected statement holding an equation, or null.
ObjHandle SelectedEquation() {
  Selection* selection = CurrentSelection();
  if (selection == nullptr) return kNoObj;
  ObjHandle found;
  for (int i = 0; selection->entries[i].obj; ++i) {
    ObjHandle prop = OwningProp(selection->entries[i].obj);
    if (prop && IsStatement(prop) && TypeOf(ChildAt(prop, 0)) == '=') found = prop;
  }
  return found;
}

}  // namespace

ObjHandle MakeCurveGraph(ObjHandle anchor, ObjHandle x, ObjHandle y) {
  OwnedObj made(NewGraph2D(DefaultAxisRange(), DefaultAxisRange()));
  ObjHandle graph = made.get();
  InsertPropIndented(made.release(), anchor);
  UndoResetAndSave(graph);
  for (const auto& bound : kBoundNames) NewDeclarationOfKind(bound.text, bound.id, graph);
  ReEncodeAll(CurrentRoot());
  {
    // Encoding leaves the root as the current theory: the plots name the graph's bounds.
    CurrentTheoryScope theory(graph);
    AddCurvePlot(graph, x, y);
    AddAxes(graph, x, y);
  }
  ReEncodeAll(CurrentRoot());
  View().ReLayoutObj(graph);
  DeDrawGraph(graph, false);
  MarkNotebookChanged();
  return graph;
}

void NewGraphCommand(GraphKind kind) {
  if (gCurDoc == nullptr || kind != kKindCurve) return;
  ReEncodeIfDirty();
  ObjHandle statement = SelectedEquation();
  if (statement) SetDeclarationOn(statement, true, true);
  ObjHandle equation = statement ? ChildAt(statement, 0) : kNoObj;
  ObjHandle y = equation ? FindOtherVariable(ChildAt(equation, 0), kNoObj, kNoObj, kScalarClass, false) : kNoObj;
  ObjHandle x = equation ? FindOtherVariable(ChildAt(equation, 1), y, kNoObj, kScalarClass, false) : kNoObj;
  if (!x || !y) {
    return ShowAlert(!x ? kErrNoIndependent : kErrNoDependent);
  }
  OwnedObj xCopy(DupObj(x)), yCopy(DupObj(y));
  MakeCurveGraph(statement, xCopy.get(), yCopy.get());
}

}  // namespace zv
