/*
 * Turns an equation into a plotted curve: left minus right is stored in the graph as a named
 * conclusion, and that name's contour is drawn at level zero. NewImplicitGraph has the variables
 * chosen, then calls AddImplicitDifference before making the plot, because the plot refers to the
 * name it returns. Names are numbered by the contour plots already present, so each difference
 * should be followed by appending its plot.
 */
#include "graphs/implicit_graphs.h"

#include "base/app_strings.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/statement_record.h"
#include "derive/conclusions.h"
#include "derive/working_statements.h"
#include "graphs/contour_plots.h"
#include "graphs/graph_building.h"
#include "graphs/graph_variables.h"
#include "graphs/polar_parametric_graphs.h"
#include "graphs/standard_plots.h"

namespace zv {
namespace {

constexpr int kImplicitDifferenceName = 262;

// Counts each 'O' record from the graph's first prop on, whether or not it was made for an
// implicit equation.
int ContourPlotCount(ObjHandle graph) {
  int count = 0;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    count += TypeOf(ChildAt(graph, i)) == 'O';
  return count;
}

// ImplicitDifference_k, bound to the graph's declaration of the name (declared with the first).
ObjHandle DifferenceName(ObjHandle graph, int k) {
  const char* text = LoadAppString(kImplicitDifferenceName);
  // For k = 0 the name is declared without a search; a later k subscripts the declaration found in
  // the graph and makes a new one only if there is none.
  ObjHandle declaration = k == 0 ? kNoObj : FindDeclByName(graph, text);
  if (!declaration) declaration = NewDeclarationByName(text, kKindVariable, graph);
  OwnedObj name(NewBoundVar(declaration)), index(NewInt(k));
  ObjHandle subscripted = BuiltFrom(NewSubscript, name, index).release();
  return subscripted;
}

}  // namespace

// In a graph without contour plots, x^2 + y^2 = 4 gives ImplicitDifference_0 = (x^2 + y^2) - 4.
ObjHandle AddImplicitDifference(ObjHandle graph, ObjHandle statement) {
  if (!statement) Fail(kErrNoImplicitEquation);
  OwnedObj name(DifferenceName(graph, ContourPlotCount(graph)));
  ObjHandle equation = ChildAt(statement, 0);
  // The copies are made first and held until the definition takes them.
  OwnedObj left(DupObj(ChildAt(equation, 0))), right(DupObj(ChildAt(equation, 1))),
      defined(DupObj(name.get()));
  OwnedObj difference = BuiltFrom(NewDifference, left, right);
  OwnedObj definition = BuiltFrom(NewEquation, defined, difference);
  OwnedObj made(NewAssumption(definition.release()));
  // A plain handle, since ownership passes to the graph on insertion while the steps after it
  // still need the conclusion.
  ObjHandle conclusion = made.get();
  InsertDecl(made.release(), graph);
  txconc(conclusion, statement);
  MarkSourceEquationStep(conclusion);
  SetDefinitionFlag(conclusion, true);
  return name.release();
}

ObjHandle AtZeroOnly(ObjHandle contour) {
  SetChoiceByValue(PlotOf(contour).choice[0], kContourSpacingMenu, kSpacingZeroOnly);
  return contour;
}

void NewImplicitGraph() {
  GraphVariables v;
  ObjHandle anchor;
  if (!ChooseGraphVariables(kKindImplicit, v, anchor)) return;
  ObjHandle x = v.rows[0].get(), y = v.rows[1].get();
  MakeGraph2D(anchor, x, y, [&](ObjHandle graph) {
    OwnedObj difference(AddImplicitDifference(graph, anchor));
    AppendProp(AtZeroOnly(NewMeshPlot('O', x, y, difference.get())), graph);
    AddGridLines(graph, x, y);
  });
}

}  // namespace zv
