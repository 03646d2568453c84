#include "graphs/log_graphs.h"

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "graphs/auto_range.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_defaults.h"
#include "graphs/grid_line_plots.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr int kThisSide = 1, kOtherSide = 2;

// One coordinate of the graph: the variable, or log of it on a logarithmic coordinate.
struct Coordinate {
  ObjHandle variable;
  bool logarithmic;
  int lowId, highId;  // the graph's bound names of its range
  // The coordinate as an expression of the variable.
  ObjHandle Expr() const {
    return logarithmic ? NewBuiltinCall(kBuiltinLog, DupObj(variable)) : DupObj(variable);
  }
  // expression = low...high over the graph's bounds.
  ObjHandle RangeOf(ObjHandle expression) const {
    OwnedObj left(expression);
    OwnedObj range(RangeOver(left.get(), lowId, highId));
    return range.release();
  }
  // The variable's own range: over the bounds, or over 10^low...10^high.
  ObjHandle VariableRange() const {
    if (!logarithmic) return RangeOver(variable, lowId, highId);
    OwnedObj low(NewPower(NewInt(10), NameForBuiltin(lowId)));
    OwnedObj high(NewPower(NewInt(10), NameForBuiltin(highId)));
    OwnedObj ends(NewRange(low.release(), high.release()));
    return NewEquation(DupObj(variable), ends.release());
  }
};

void AddLogPlots(ObjHandle graph, const Coordinate& x, const Coordinate& y, ObjHandle over) {
  const Coordinate& free = over == y.variable ? y : x;
  OwnedObj curve(NewPlotRecord('L'));
  SetChild(curve.get(), 1, Vector2(x.Expr(), y.Expr()));
  SetChild(curve.get(), 2, free.VariableRange());
  SetPlotColour(curve.get(), 0);
  AppendProp(curve.release(), graph);
  // Grid lines along x at each value of y, then along y at each value of x; a logarithmic
  // family steps through decades.
  OwnedObj alongX(NewGridPlot(Vector2(DupObj(x.variable), y.Expr()), x.RangeOf(DupObj(x.variable)),
                              y.RangeOf(y.Expr()), NewZero()));
  OwnedObj alongY(NewGridPlot(Vector2(x.Expr(), DupObj(y.variable)), y.RangeOf(DupObj(y.variable)),
                              x.RangeOf(x.Expr()), NewZero()));
  InsertDecl(alongY.release(), graph);
  InsertDecl(alongX.release(), graph);
  // The vertical axis up the left, the horizontal one along the bottom, labelled by the variables.
  OwnedObj vertical(NewAxis(Vector2(NameForBuiltin(kBuiltinLeft), y.Expr()), y.RangeOf(y.Expr()),
                            DupObj(y.variable), kOtherSide));
  OwnedObj horizontal(NewAxis(Vector2(x.Expr(), NameForBuiltin(kBuiltinBottom)),
                              x.RangeOf(x.Expr()), DupObj(x.variable), kThisSide));
  InsertDecl(vertical.release(), graph);
  InsertDecl(horizontal.release(), graph);
}

}  // namespace

ObjHandle MakeLogCurveGraph(ObjHandle anchor, GraphKind kind, ObjHandle x, ObjHandle y,
                            ObjHandle over) {
  const Coordinate cx{x, (kind & kKindLogX) != 0, kBuiltinLeft, kBuiltinRight};
  const Coordinate cy{y, (kind & kKindLogY) != 0, kBuiltinBottom, kBuiltinTop};
  ObjHandle graph =
      MakeGraph2DWith(anchor, NewGraph2D(DefaultAxisRange(), DefaultAxisRange()), false,
                      [&](ObjHandle g) { AddLogPlots(g, cx, cy, over); });
  AutoRangeGraph(graph);
  return graph;
}

}  // namespace zv
