#include "graphs/scatter_creation.h"

#include <functional>
#include <utility>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "graphs/auto_range.h"
#include "graphs/graph_building.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_ranges.h"
#include "graphs/graph_variables.h"
#include "graphs/polar_parametric_graphs.h"
#include "graphs/scatter_plots.h"
#include "graphs/theory_scope.h"
#include "graphs/working_switch.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"
#include "view/layout/layout_context.h"

namespace zv {
namespace {

// What the selection offers a scatter plot: its last equation (named by the alert when there is
// no table) and its last table.
struct ScatterSources {
  ObjHandle equation, table;
};

ScatterSources SelectedSources() {
  ScatterSources found;
  Selection* selection = CurrentSelection();
  if (selection == nullptr) return found;
  for (int i = 0; selection->entries[i].obj; ++i) {
    ObjHandle prop = OwningProp(selection->entries[i].obj);
    if (!prop) continue;
    if (TypeOf(prop) == 'N')
      found.table = prop;
    else if (IsStatement(prop) && TypeOf(ChildAt(prop, 0)) == '=')
      found.equation = prop;
  }
  return found;
}

// index = first...last (all taken over).
ObjHandle IndexRange(ObjHandle index, ObjHandle first, ObjHandle last) {
  OwnedObj i(index), f(first), l(last);
  OwnedObj ends(NewRange(f.release(), l.release()));
  return NewEquation(i.release(), ends.release());
}

// The scatter plot of point over range (taken over), its markers half the smallest text size.
ObjHandle ScatterOf(ObjHandle point, ObjHandle range) {
  OwnedObj p(point), r(range);
  OwnedObj size(NewReal(Layout().levelSize[2] / 2.0));
  return NewScatterPlot(p.release(), r.release(), size.release());
}

// start + step k, leaving out a start of 0 and a step of 1.
ObjHandle Abscissa(double start, double step, ObjHandle k) {
  OwnedObj scaled(DupObj(k));
  if (step != 1) {
    OwnedObj factor(NumberRecord(step));
    scaled.reset(NewProduct(factor.release(), scaled.release()));
  }
  if (start == 0) return scaled.release();
  OwnedObj offset(NumberRecord(start));
  return NewSum(offset.release(), scaled.release());
}

// The index k running over a table's points, 0...count - 1 (k taken over).
ObjHandle TableIndexRange(ObjHandle table, ObjHandle k) {
  OwnedObj index(k);
  OwnedObj first(NewZero()), last(NumberRecord(TableCount(table) - 1));
  return IndexRange(index.release(), first.release(), last.release());
}

// The point of an abscissa and an ordinate (taken over): (a, b), or in a polar graph
// FromPolar([a, b]), the radius first, or FromPolar([b, a]) when swapped; log of a coordinate
// that the kind bits kKindLogX or kKindLogY of `logs` name.
struct PointForm {
  bool polar = false, swapped = false;
  GraphKind logs = 0;
  ObjHandle Point(ObjHandle a, ObjHandle b) const {
    OwnedObj first(a), second(b);
    if (swapped) std::swap(first, second);
    if ((logs & kKindLogX) != 0) first.reset(NewBuiltinCall(kBuiltinLog, first.release()));
    if ((logs & kKindLogY) != 0) second.reset(NewBuiltinCall(kBuiltinLog, second.release()));
    if (polar) return FromPolar(first.release(), second.release());
    return Vector2(first.release(), second.release());
  }
};

// The points (a, f(a)) of the table headed by the plain name f, a running over its abscissas as
// the index (taken over) counts its points.
ObjHandle ScatterOfTable(ObjHandle table, ObjHandle f, const PointForm& form, ObjHandle index) {
  OwnedObj k(index);
  OwnedObj a(Abscissa(TableOf(table).start, TableOf(table).increment, k.get()));
  OwnedObj function(DupObj(f)), argument(DupObj(a.get()));
  OwnedObj ordinate = BuiltFrom(NewCall, function, argument);
  OwnedObj point(form.Point(a.release(), ordinate.release()));
  OwnedObj range(TableIndexRange(table, k.release()));
  return ScatterOf(point.release(), range.release());
}

// The points (x, y) of the table headed y(x), added to the graph: a case theory assumes x = a, a
// running over the table's abscissas as the index (taken over) counts its points, so that y is
// the table's value there. Returns the plot.
ObjHandle AddScatterOfTableOver(ObjHandle graph, ObjHandle table, ObjHandle x, ObjHandle y,
                                ObjHandle index, const PointForm& form) {
  OwnedObj k(index);
  OwnedObj a(Abscissa(TableOf(table).start, TableOf(table).increment, k.get()));
  OwnedObj variable(DupObj(x));
  OwnedObj equation = BuiltFrom(NewEquation, variable, a);
  OwnedObj assumption(NewAssumption(equation.release()));
  SetDefinitionFlag(assumption.get(), true);
  OwnedObj across(DupObj(x)), up(DupObj(y));
  OwnedObj point(form.Point(across.release(), up.release()));
  OwnedObj range(TableIndexRange(table, k.release()));
  OwnedObj plot(ScatterOf(point.release(), range.release()));
  OwnedObj theory(NewCaseTheory());
  ObjHandle cases = theory.get();
  AppendProp(theory.release(), graph);
  AppendProp(assumption.release(), cases);
  ObjHandle made = plot.get();
  AppendProp(plot.release(), cases);
  return made;
}

// The matrix an equation's left side is defined as: the variable A of A = [matrix] with three
// columns, or two as well for a plane graph; null for anything else.
ObjHandle ScatteredMatrix(ObjHandle equation, bool spatial) {
  if (!equation) return kNoObj;
  ObjHandle relation = ChildAt(equation, 0);
  ObjHandle left = ChildAt(relation, 0), right = ChildAt(relation, 1);
  if (!IsVariable(left) || TypeOf(right) != 'm') return kNoObj;
  int rows = 0, columns = 0;
  GetDimensions(right, rows, columns);
  return columns == 3 || (columns == 2 && !spatial) ? left : kNoObj;
}

// A_[k, column], of copies of A and k.
ObjHandle ElementOf(ObjHandle matrix, ObjHandle k, int column) {
  OwnedObj row(DupObj(k)), at(NewInt(column));
  OwnedObj index(Vector2(row.release(), at.release()));
  OwnedObj name(DupObj(matrix));
  ObjHandle element = BuiltFrom(NewSubscript, name, index).release();
  return element;
}

// The rows (A_[k,1], A_[k,2]) of the matrix A = [...] of the equation, the index k (taken over)
// running over its rows; (A_[k,1], A_[k,2], A_[k,3]) in space.
ObjHandle ScatterOfMatrix(ObjHandle equation, ObjHandle matrix, const PointForm& form, bool spatial,
                          ObjHandle index) {
  OwnedObj k(index);
  int rows = 0, columns = 0;
  GetDimensions(ChildAt(ChildAt(equation, 0), 1), rows, columns);
  // Each element is made and held in turn until the point takes them.
  OwnedObj a(ElementOf(matrix, k.get(), 1)), b(ElementOf(matrix, k.get(), 2));
  OwnedObj c(spatial ? ElementOf(matrix, k.get(), 3) : kNoObj);
  OwnedObj point(spatial ? Vector3(a.release(), b.release(), c.release())
                         : form.Point(a.release(), b.release()));
  OwnedObj first(NewOne()), last(NumberRecord(rows));
  OwnedObj range(IndexRange(k.release(), first.release(), last.release()));
  return ScatterOf(point.release(), range.release());
}

// A scatter graph after anchor with the variables of the first two rows on its axes (in a polar
// graph the radius and the angle), its plot added by addPlot; its ranges are fitted to the points.
void MakeScatterGraph(ObjHandle anchor, const GraphVariables& axes, const PointForm& form,
                      const std::function<void(ObjHandle)>& addPlot) {
  ObjHandle first = axes.rows[0].get(), second = axes.rows[1].get();
  if (form.polar) {
    MakePolarGraphWith(anchor, first, second, addPlot);
    return;
  }
  ObjHandle record = NewDefaultGraph2D();
  ObjHandle graph = MakeGraph2DWith(anchor, record, false, [&](ObjHandle g) {
    addPlot(g);
    AddGridLines(g, first, second, form.logs);
    AddAxes(g, first, second, form.logs);
  });
  AutoRangeGraph(graph);
}

// A copy of the variable of a scatter graph's index row, its last.
ObjHandle IndexRow(const GraphVariables& rows) { return DupObj(rows.rows.back().get()); }

// Graph Variables confirms a new scatter graph's axis variables, proposed in row order, and the
// name of the index its points are numbered by (a fresh name unless one is chosen), showing the
// equation's or the table's head; false on Cancel.
bool ConfirmScatterAxes(GraphKind kind, ObjHandle source, const std::vector<ObjHandle>& proposed,
                        GraphVariables& chosen) {
  return AssignGraphVariables(kind, ChildAt(source, 0), proposed, chosen);
}

// What a table's header names: f(x) gives the function f and the variable x, a plain name f the
// function alone (x null). A header of neither form raises 836. The table is switched on.
struct TableSource {
  ObjHandle f, x;
};

TableSource ReadTableSource(ObjHandle table) {
  ObjHandle header = ChildAt(table, 0);
  const bool applied = TypeOf(header) == ';' && IsVariable(ChildAt(header, 0));
  if (!applied && !IsVariable(header)) FailWithObj(kErrUnnamedTable, table);
  SwitchOnForGraph(table);
  ReEncodeAll(CurrentRoot());
  TableSource source;
  source.f = applied ? ChildAt(header, 0) : header;
  if (applied && IsVariable(ChildAt(header, 1))) source.x = ChildAt(header, 1);
  return source;
}

// Whether the variable's name begins with the letter.
bool NamedFrom(ObjHandle variable, char letter) {
  const char* text = NameText(variable);
  return text != nullptr && text[0] == letter;
}

}  // namespace

void NewScatterGraph(GraphKind kind) {
  ReEncodeIfDirty();
  const ScatterSources sources = SelectedSources();
  PointForm form;
  form.polar = kind == kKindPolarScatter;
  form.logs = kind & (kKindLogX | kKindLogY);
  const bool spatial = kind == kKindScatter3D;
  GraphVariables axes;
  if (ObjHandle matrix = ScatteredMatrix(sources.equation, spatial)) {
    SwitchOnForGraph(sources.equation);
    ReEncodeAll(CurrentRoot());
    OwnedObj x(AxisLetter(form.polar ? "r" : "x"));
    OwnedObj y(AxisLetter(form.polar ? "\xCF" : "y"));
    OwnedObj z(spatial ? AxisLetter("z") : kNoObj);
    if (!ConfirmScatterAxes(kind, sources.equation, {x.get(), y.get(), z.get()}, axes)) return;
    const auto addPlot = [&](ObjHandle g) {
      AppendProp(ScatterOfMatrix(sources.equation, matrix, form, spatial, IndexRow(axes)), g);
    };
    if (spatial) {
      AutoRangeGraph(MakeGraph3D(sources.equation, axes.rows[0].get(), axes.rows[1].get(),
                                 axes.rows[2].get(), addPlot));
    } else {
      MakeScatterGraph(sources.equation, axes, form, addPlot);
    }
    return;
  }
  // A table's points lie in the plane.
  if (!sources.table || spatial) FailWithObj(kErrNothingToScatter, sources.equation);
  const TableSource source = ReadTableSource(sources.table);
  ObjHandle f = source.f;
  const bool overVariable = source.x != kNoObj;
  OwnedObj x(overVariable ? DupObj(source.x) : AxisLetter("x"));
  OwnedObj y(DupObj(f));
  // A polar graph puts the abscissa on the radius, unless only the values are named from r.
  form.swapped = form.polar && !NamedFrom(x.get(), 'r') && NamedFrom(y.get(), 'r');
  ObjHandle first = form.swapped ? y.get() : x.get(), second = form.swapped ? x.get() : y.get();
  if (!ConfirmScatterAxes(kind, sources.table, {first, second}, axes)) return;
  MakeScatterGraph(sources.table, axes, form, [&](ObjHandle g) {
    if (overVariable)
      AddScatterOfTableOver(g, sources.table, x.get(), y.get(), IndexRow(axes), form);
    else
      AppendProp(ScatterOfTable(sources.table, f, form, IndexRow(axes)), g);
  });
}

ObjHandle AddBlankScatterPlotTo(ObjHandle graph) {
  OwnedObj a(NewQuestion()), b(NewQuestion()), c(TypeOf(graph) == 'Z' ? NewQuestion() : kNoObj);
  OwnedObj point(c ? Vector3(a.release(), b.release(), c.release())
                   : Vector2(a.release(), b.release()));
  OwnedObj range(NewQuestion());
  ObjHandle plot = ScatterOf(point.release(), range.release());
  AppendProp(plot, graph);
  return plot;
}

ObjHandle AddScatterPlotTo(ObjHandle graph, bool polar, GraphKind logs) {
  const ScatterSources sources = SelectedSources();
  PointForm form;
  form.polar = polar;
  form.logs = logs;
  const bool spatial = TypeOf(graph) == 'Z';
  if (ObjHandle matrix = ScatteredMatrix(sources.equation, spatial)) {
    SwitchOnForGraph(sources.equation);
    CurrentTheoryScope theory(graph);
    ObjHandle plot = ScatterOfMatrix(sources.equation, matrix, form, spatial, NewFreshName('v'));
    AppendProp(plot, graph);
    return plot;
  }
  if (!sources.table || spatial) FailWithObj(kErrNothingToScatter, sources.equation);
  const TableSource source = ReadTableSource(sources.table);
  CurrentTheoryScope theory(graph);
  if (source.x)
    return AddScatterOfTableOver(graph, sources.table, source.x, source.f, NewFreshName('v'), form);
  ObjHandle plot = ScatterOfTable(sources.table, source.f, form, NewFreshName('v'));
  AppendProp(plot, graph);
  return plot;
}

}  // namespace zv
