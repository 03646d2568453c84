/*
 * Builds curve graphs in which either coordinate may count decimal exponents. NewCurveOver pairs a
 * point that takes the logarithm where asked with a range from VariableRange whose ends are powers
 * of ten to match. MakeLogCurveGraph puts that curve, the grid lines and the axes into a new
 * graph, giving all three the same kind bits so that they agree on which coordinate is
 * logarithmic, and fits the range once the curve is in place.
 */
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
#include "graphs/graph_building.h"
#include "graphs/graph_defaults.h"
#include "graphs/polar_parametric_graphs.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// The curve's range: the free variable over the graph's bounds of its coordinate, or over
// 10^low...10^high on a logarithmic one.
ObjHandle VariableRange(ObjHandle variable, bool logarithmic, int lowId, int highId) {
  if (!logarithmic) return RangeOver(variable, lowId, highId);
  // 10^bound, each part held until the power takes it.
  auto decade = [](int id) {
    OwnedObj ten(NewInt(10)), bound(NameForBuiltin(id));
    ObjHandle power = BuiltFrom(NewPower, ten, bound).release();
    return power;
  };
  // The ends refer to the graph's bounds by name. With bounds -1 and 2 the variable runs from 0.1
  // to 100, and its logarithm from -1 to 2.
  OwnedObj low(decade(lowId));
  OwnedObj high(decade(highId));
  OwnedObj ends = BuiltFrom(NewRange, low, high);
  OwnedObj name(DupObj(variable));
  ObjHandle range = BuiltFrom(NewEquation, name, ends).release();
  return range;
}

}  // namespace

ObjHandle NewCurveOver(ObjHandle x, ObjHandle y, ObjHandle over, GraphKind logs) {
  const bool logX = (logs & kKindLogX) != 0, logY = (logs & kKindLogY) != 0;
  OwnedObj curve(NewPlotRecord('L'));
  OwnedObj across(AxisCoordinate(x, logX));
  OwnedObj up(AxisCoordinate(y, logY));
  SetChild(curve.get(), 1, Vector2(across.release(), up.release()));
  // The range is over y only when `over` is y and x is a different handle; a null `over`, the
  // default of MakeLogCurveGraph, gives x.
  SetChild(curve.get(), 2,
           over == y && over != x ? VariableRange(y, logY, kBuiltinBottom, kBuiltinTop)
                                  : VariableRange(x, logX, kBuiltinLeft, kBuiltinRight));
  return curve.release();
}

ObjHandle MakeLogCurveGraph(ObjHandle anchor, GraphKind kind, ObjHandle x, ObjHandle y,
                            ObjHandle over) {
  ObjHandle graph = MakeGraph2DWith(anchor, NewDefaultGraph2D(), false, [&](ObjHandle g) {
    OwnedObj curve(NewCurveOver(x, y, over, kind));
    SetPlotColour(curve.get(), 0);
    AppendProp(curve.release(), g);
    AddGridLines(g, x, y, kind);
    AddAxes(g, x, y, kind);
  });
  AutoRangeGraph(graph);
  return graph;
}

}  // namespace zv
