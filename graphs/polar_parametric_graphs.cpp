/*
 * Builds polar and parametric graphs as trees of expression and plot objects, along with their
 * grid lines and axes. Each new part sits in an OwnedObj until a constructor takes it through
 * release(), so a failure halfway frees what was already made. The Make functions append the curve
 * first; grid lines and then axes are inserted ahead of it, so they come earlier in the graph. The
 * automatic range is worked out last, once the plots it must fit are in place.
 */
#include "graphs/polar_parametric_graphs.h"

#include <functional>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "graphs/auto_range.h"
#include "graphs/curve_plots.h"
#include "graphs/default_ranges.h"
#include "graphs/graph_building.h"
#include "graphs/graph_defaults.h"
#include "graphs/grid_line_plots.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr int kThisSide = 1;

// A new 2D graph record with a square box.
ObjHandle SquareGraph2D() {
  ObjHandle graph = NewDefaultGraph2D();
  MakeBoxSquare(graph);
  return graph;
}

// FromPolar([r, angle]) of copies of r and angle, each held until the point takes it.
ObjHandle PolarPointOfCopies(ObjHandle r, ObjHandle angle) {
  // Copies go into the point because it takes its parts over; the caller keeps r and angle and can
  // build further points from them.
  OwnedObj radius(DupObj(r)), turn(DupObj(angle));
  return FromPolar(radius.release(), turn.release());
}

// The grid plot through the point over the two ranges at separation 0, each part made and held in
// turn until the plot takes them.
ObjHandle PolarGridPlot(OwnedObj& point, OwnedObj& range, OwnedObj& family) {
  // The parts come in by reference so that the caller's guards still own them while the zero is
  // made; they are released only when the plot is built.
  OwnedObj separation(NewZero());
  return NewGridPlot(point.release(), range.release(), family.release(), separation.release());
}

}  // namespace

void AddPolarGridLines(ObjHandle graph, ObjHandle r, ObjHandle angle) {
  // This plot gives the circles: the point runs with angle over 0...2 pi, and r is the family
  // stepping through 0...radius. The second plot swaps the two ranges and so gives the rays. Each
  // has its own point and ranges, since a plot takes them over.
  OwnedObj aroundPoint(PolarPointOfCopies(r, angle));
  OwnedObj aroundRange(FullTurn(angle));
  OwnedObj aroundFamily(OutToRadius(r));
  OwnedObj gridAround(PolarGridPlot(aroundPoint, aroundRange, aroundFamily));
  OwnedObj outPoint(PolarPointOfCopies(r, angle));
  OwnedObj outRange(OutToRadius(r));
  OwnedObj outFamily(FullTurn(angle));
  OwnedObj gridOut(PolarGridPlot(outPoint, outRange, outFamily));
  // Both plots exist before the first insertion, so a failure while building them leaves the graph
  // without half a grid.
  InsertDecl(gridAround.release(), graph);
  InsertDecl(gridOut.release(), graph);
}

void AddPolarAxes(ObjHandle graph, ObjHandle r, ObjHandle angle) {
  // Each part is made and held in turn until the point or the axis takes it.
  OwnedObj radius(NameForBuiltin(kBuiltinRadius));
  OwnedObj aroundAngle(DupObj(angle));
  OwnedObj aroundPoint(FromPolar(radius.release(), aroundAngle.release()));
  OwnedObj aroundRange(FullTurn(angle));
  OwnedObj aroundLabel(DupObj(angle));
  OwnedObj around(
      NewAxis(aroundPoint.release(), aroundRange.release(), aroundLabel.release(), kThisSide));
  // The angle is now the constant 0 and r runs out to radius, whereas the axis above held r at
  // radius and let the angle turn.
  OwnedObj outRadius(DupObj(r));
  OwnedObj zero(NewZero());
  OwnedObj outPoint(FromPolar(outRadius.release(), zero.release()));
  OwnedObj outRange(OutToRadius(r));
  OwnedObj outLabel(DupObj(r));
  OwnedObj out(NewAxis(outPoint.release(), outRange.release(), outLabel.release(), kThisSide));
  InsertDecl(around.release(), graph);
  InsertDecl(out.release(), graph);
}

ObjHandle RangeOf(ObjHandle variable, ObjHandle low, ObjHandle high) {
  // All three are guarded at once, so they are freed even if making the range fails; the caller's
  // handles are spent either way.
  OwnedObj v(variable), lo(low), hi(high);
  OwnedObj ends(NewRange(lo.release(), hi.release()));
  return NewEquation(v.release(), ends.release());
}

ObjHandle FullTurn(ObjHandle variable) {
  // The upper end stays the symbolic product 2 pi instead of a rounded number.
  OwnedObj two(NewTwo());
  OwnedObj pi(NameForBuiltin(kBuiltinPi));
  OwnedObj twoPi = BuiltFrom(NewProduct, two, pi);
  OwnedObj v(DupObj(variable));
  OwnedObj zero(NewZero());
  return RangeOf(v.release(), zero.release(), twoPi.release());
}

ObjHandle OutToRadius(ObjHandle variable) {
  OwnedObj v(DupObj(variable));
  OwnedObj zero(NewZero());
  OwnedObj radius(NameForBuiltin(kBuiltinRadius));
  return RangeOf(v.release(), zero.release(), radius.release());
}

ObjHandle FromPolar(ObjHandle r, ObjHandle angle) {
  OwnedObj point(Vector2(r, angle));
  return NewBuiltinCall(kBuiltinFromPolar, point.release());
}

namespace {

// The grid plot through point over the two ranges, each part made and held in turn until the
// plot takes them.
ObjHandle GridPlotOf(OwnedObj& point, ObjHandle v, int lowId, int highId, ObjHandle w, int wLowId,
                     int wHighId) {
  OwnedObj along(RangeOver(v, lowId, highId));
  OwnedObj across(RangeOver(w, wLowId, wHighId));
  return NewGridPlot(point.release(), along.release(), across.release(), NewZero());
}

}  // namespace

void AddGridLines(ObjHandle graph, ObjHandle x, ObjHandle y, GraphKind logs) {
  // A log bit changes only the coordinate that is held fixed along a line: with kKindLogY the
  // lines along x step through the converted y, while the lines along y still run over plain y.
  OwnedObj across(AxisCoordinate(x, (logs & kKindLogX) != 0));
  OwnedObj up(AxisCoordinate(y, (logs & kKindLogY) != 0));
  OwnedObj pointX(VectorOfCopies(x, up.get()));
  OwnedObj alongX(
      GridPlotOf(pointX, x, kBuiltinLeft, kBuiltinRight, up.get(), kBuiltinBottom, kBuiltinTop));
  OwnedObj pointY(VectorOfCopies(across.get(), y));
  OwnedObj alongY(GridPlotOf(pointY, y, kBuiltinBottom, kBuiltinTop, across.get(), kBuiltinLeft,
                             kBuiltinRight));
  // The later insertion ends up in front, so the lines along x come first in the graph.
  InsertDecl(alongY.release(), graph);
  InsertDecl(alongX.release(), graph);
}

void AddFloorGridLines(ObjHandle graph, ObjHandle x, ObjHandle y) {
  // Called once for each plot, because a plot takes its point over. The third component is the
  // name bottom, which keeps the lines on the floor.
  auto floorPoint = [&] {
    OwnedObj across(DupObj(x)), up(DupObj(y)), floor(NameForBuiltin(kBuiltinBottom));
    return Vector3(across.release(), up.release(), floor.release());
  };
  OwnedObj pointX(floorPoint());
  OwnedObj alongX(
      GridPlotOf(pointX, x, kBuiltinWest, kBuiltinEast, y, kBuiltinSouth, kBuiltinNorth));
  OwnedObj pointY(floorPoint());
  OwnedObj alongY(
      GridPlotOf(pointY, y, kBuiltinSouth, kBuiltinNorth, x, kBuiltinWest, kBuiltinEast));
  InsertDecl(alongY.release(), graph);
  InsertDecl(alongX.release(), graph);
}

ObjHandle MakePolarGraphWith(ObjHandle anchor, ObjHandle r, ObjHandle angle,
                             const std::function<void(ObjHandle)>& addPlots) {
  ObjHandle graph = MakeGraph2DWith(anchor, SquareGraph2D(), true, [&](ObjHandle g) {
    // The plots must be added first: the grid lines and then the axes are each inserted ahead of
    // what is there, which gives the order axes, grid lines, curve.
    addPlots(g);
    AddPolarGridLines(g, r, angle);
    AddPolarAxes(g, r, angle);
  });
  AutoRangeGraph(graph);
  return graph;
}

ObjHandle MakePolarGraph(ObjHandle anchor, ObjHandle r, ObjHandle angle, ObjHandle over) {
  return MakePolarGraphWith(anchor, r, angle, [&](ObjHandle g) {
    OwnedObj point(PolarPointOfCopies(r, angle));
    // The test is against r itself, so the default kNoObj, like anything else that is not r,
    // selects the full turn of angle.
    OwnedObj range(over == r ? OutToRadius(r) : FullTurn(angle));
    AppendProp(NewCurvePlot(point.release(), range.release()), g);
  });
}

ObjHandle MakeParametricGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle t) {
  ObjHandle graph = MakeGraph2DWith(anchor, SquareGraph2D(), false, [&](ObjHandle g) {
    // Only the ends low...high come from here; they are joined with a copy of t below to form the
    // range t = low...high.
    OwnedObj ends(DefaultGraphRanges(t));
    OwnedObj parameter(DupObj(t));
    OwnedObj range = BuiltFrom(NewEquation, parameter, ends);
    OwnedObj point(VectorOfCopies(x, y));
    AppendProp(NewCurvePlot(point.release(), range.release()), g);
    AddGridLines(g, x, y);
    AddAxes(g, x, y);
  });
  AutoRangeGraph(graph);
  return graph;
}

}  // namespace zv
