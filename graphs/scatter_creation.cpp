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
#include "graphs/graph_creation.h"
#include "graphs/graph_ranges.h"
#include "graphs/polar_parametric_graphs.h"
#include "graphs/scatter_plots.h"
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
// FromPolar([a, b]), the radius first, or FromPolar([b, a]) when swapped.
struct PointForm {
  bool polar = false, swapped = false;
  ObjHandle Point(ObjHandle a, ObjHandle b) const {
    OwnedObj first(a), second(b);
    if (swapped) std::swap(first, second);
    if (polar) return FromPolar(first.release(), second.release());
    return Vector2(first.release(), second.release());
  }
};

// The points (a, f(a)) of the table headed by the plain name f, a running over its abscissas.
ObjHandle ScatterOfTable(ObjHandle table, ObjHandle f, const PointForm& form) {
  OwnedObj k(NewFreshName('v'));
  OwnedObj a(Abscissa(TableOf(table).start, TableOf(table).increment, k.get()));
  OwnedObj ordinate(NewCall(DupObj(f), DupObj(a.get())));
  OwnedObj point(form.Point(a.release(), ordinate.release()));
  return ScatterOf(point.release(), TableIndexRange(table, k.release()));
}

// The points (x, y) of the table headed y(x), added to the graph: a case theory assumes x = a, a
// running over the table's abscissas, so that y is the table's value there.
void AddScatterOfTableOver(ObjHandle graph, ObjHandle table, ObjHandle x, ObjHandle y,
                           const PointForm& form) {
  OwnedObj k(NewFreshName('v'));
  OwnedObj a(Abscissa(TableOf(table).start, TableOf(table).increment, k.get()));
  OwnedObj equation(NewEquation(DupObj(x), a.release()));
  OwnedObj assumption(NewAssumption(equation.release()));
  SetDefinitionFlag(assumption.get(), true);
  OwnedObj point(form.Point(DupObj(x), DupObj(y)));
  OwnedObj plot(ScatterOf(point.release(), TableIndexRange(table, k.release())));
  OwnedObj theory(NewCaseTheory());
  ObjHandle cases = theory.get();
  AppendProp(theory.release(), graph);
  AppendProp(assumption.release(), cases);
  AppendProp(plot.release(), cases);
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
  OwnedObj index(Vector2(DupObj(k), NewInt(column)));
  return NewSubscript(DupObj(matrix), index.release());
}

// The rows (A_[k,1], A_[k,2]) of the matrix A = [...] of the equation, k running over its rows;
// (A_[k,1], A_[k,2], A_[k,3]) in space.
ObjHandle ScatterOfMatrix(ObjHandle equation, ObjHandle matrix, const PointForm& form, bool spatial) {
  int rows = 0, columns = 0;
  GetDimensions(ChildAt(ChildAt(equation, 0), 1), rows, columns);
  OwnedObj k(NewFreshName('v'));
  OwnedObj point(spatial ? Vector3(ElementOf(matrix, k.get(), 1), ElementOf(matrix, k.get(), 2),
                                   ElementOf(matrix, k.get(), 3))
                         : form.Point(ElementOf(matrix, k.get(), 1), ElementOf(matrix, k.get(), 2)));
  OwnedObj first(NewOne()), last(NumberRecord(rows));
  return ScatterOf(point.release(), IndexRange(k.release(), first.release(), last.release()));
}

// A scatter graph after anchor with x and y on its axes (in a polar graph, the radius and the
// angle as the form orders them), its plot added by addPlot; its ranges are fitted to the points.
void MakeScatterGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, const PointForm& form,
                      const std::function<void(ObjHandle)>& addPlot) {
  if (form.polar) {
    MakePolarGraphWith(anchor, form.swapped ? y : x, form.swapped ? x : y, addPlot);
    return;
  }
  ObjHandle graph = MakeGraph2D(anchor, x, y, [&](ObjHandle g) {
    addPlot(g);
    AddGridLines(g, x, y);
  });
  AutoRangeGraph(graph);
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
  const bool spatial = kind == kKindScatter3D;
  if (ObjHandle matrix = ScatteredMatrix(sources.equation, spatial)) {
    SetDeclarationOn(sources.equation, true, true);
    ReEncodeAll(CurrentRoot());
    OwnedObj x(AxisLetter(form.polar ? "r" : "x"));
    OwnedObj y(AxisLetter(form.polar ? "\xCF" : "y"));
    const auto addPlot = [&](ObjHandle g) {
      AppendProp(ScatterOfMatrix(sources.equation, matrix, form, spatial), g);
    };
    if (spatial) {
      OwnedObj z(AxisLetter("z"));
      AutoRangeGraph(MakeGraph3D(sources.equation, x.get(), y.get(), z.get(), addPlot));
    } else {
      MakeScatterGraph(sources.equation, x.get(), y.get(), form, addPlot);
    }
    return;
  }
  // A table's points lie in the plane.
  if (!sources.table || spatial) FailWithObj(kErrNothingToScatter, sources.equation);
  ObjHandle header = ChildAt(sources.table, 0);
  const bool applied = TypeOf(header) == ';' && IsVariable(ChildAt(header, 0));
  if (!applied && !IsVariable(header)) FailWithObj(kErrUnnamedTable, sources.table);
  SetDeclarationOn(sources.table, true, true);
  ReEncodeAll(CurrentRoot());
  ObjHandle f = applied ? ChildAt(header, 0) : header;
  const bool overVariable = applied && IsVariable(ChildAt(header, 1));
  OwnedObj x(overVariable ? DupObj(ChildAt(header, 1)) : AxisLetter("x"));
  OwnedObj y(DupObj(f));
  // A polar graph puts the abscissa on the radius, unless only the values are named from r.
  form.swapped = form.polar && !NamedFrom(x.get(), 'r') && NamedFrom(y.get(), 'r');
  MakeScatterGraph(sources.table, x.get(), y.get(), form, [&](ObjHandle g) {
    if (overVariable)
      AddScatterOfTableOver(g, sources.table, x.get(), y.get(), form);
    else
      AppendProp(ScatterOfTable(sources.table, f, form), g);
  });
}

}  // namespace zv
