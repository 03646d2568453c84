#include "graphs/curvilinear_graphs.h"

#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "graphs/auto_range.h"
#include "graphs/graph_building.h"
#include "graphs/polar_parametric_graphs.h"
#include "graphs/standard_plots.h"
#include "graphs/surface_cells.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr int kThisSide = 1;

// FromSpherical([a, b, c]) or FromCylindrical([a, b, c]) (all taken over).
ObjHandle Converted(GraphKind kind, ObjHandle a, ObjHandle b, ObjHandle c) {
  OwnedObj point(Vector3(a, b, c));
  return NewBuiltinCall(kind == kKindSpherical ? kBuiltinFromSpherical : kBuiltinFromCylindrical, point.release());
}

ObjHandle HalfTurn(ObjHandle variable) {
  OwnedObj v(DupObj(variable)), zero(NewZero()), pi(NameForBuiltin(kBuiltinPi));
  return RangeOf(v.release(), zero.release(), pi.release());
}

// The range an independent coordinate (row 0 to 2) runs over on the surface.
ObjHandle RangeForIndep(GraphKind kind, int row, ObjHandle variable) {
  if (row == 0) return OutToRadius(variable);
  if (kind == kKindSpherical) return row == 1 ? HalfTurn(variable) : FullTurn(variable);
  return row == 1 ? FullTurn(variable) : RangeOver(variable, kBuiltinBottom, kBuiltinTop);
}

// The axes of r, the angle and the third coordinate, first among the graph's plots: r along
// angle 0, the angles round the sphere (or cylinder) of `radius`.
void AddCurvilinearAxes(ObjHandle graph, GraphKind kind, ObjHandle r, ObjHandle angle, ObjHandle third) {
  const bool spherical = kind == kKindSpherical;
  auto start = [spherical] { return spherical ? NewZero() : NameForBuiltin(kBuiltinBottom); };
  // pi / 2 on the sphere, 0 on the cylinder.
  auto upright = [spherical] {
    if (!spherical) return NewZero();
    OwnedObj pi(NameForBuiltin(kBuiltinPi)), two(NewTwo());
    return NewQuotient(pi.release(), two.release());
  };
  // Converted(kind, a, b, c) of the parts as they are made, each held until the point takes it.
  auto point = [kind](ObjHandle a, auto&& makeB, auto&& makeC) {
    OwnedObj first(a);
    OwnedObj second(makeB());
    OwnedObj last(makeC());
    return Converted(kind, first.release(), second.release(), last.release());
  };
  // The axis through the point over the range, labelled with a copy of v.
  auto axis = [](OwnedObj& at, ObjHandle range, ObjHandle v) {
    OwnedObj over(range);
    OwnedObj label(DupObj(v));
    return NewAxis(at.release(), over.release(), label.release(), kThisSide);
  };
  OwnedObj round(point(NameForBuiltin(kBuiltinRadius), upright, [&] { return DupObj(third); }));
  OwnedObj thirdAxis(axis(round, RangeForIndep(kind, 2, third), third));
  OwnedObj sweep(point(
      NameForBuiltin(kBuiltinRadius), [&] { return DupObj(angle); }, start));
  OwnedObj angleAxis(axis(sweep, RangeForIndep(kind, 1, angle), angle));
  OwnedObj out(point(DupObj(r), NewZero, start));
  OwnedObj rAxis(axis(out, OutToRadius(r), r));
  InsertDecl(thirdAxis.release(), graph);
  InsertDecl(angleAxis.release(), graph);
  InsertDecl(rAxis.release(), graph);
}

}  // namespace

ObjHandle MakeCurvilinearSurfaceGraph(ObjHandle anchor, GraphKind kind, const GraphVariables& v) {
  ObjHandle r = v.rows[0].get(), angle = v.rows[1].get(), third = v.rows[2].get();
  int over[2] = {-1, -1}, dependent = -1;
  for (int row = 0, k = 0; row < 3; ++row) {
    if (v.dependent[static_cast<size_t>(row)])
      dependent = dependent < 0 ? row : dependent;
    else if (k < 2)
      over[k++] = row;
  }
  if (over[1] < 0 || dependent < 0) AssertionFailure("RangeForIndep");
  ObjHandle graph = MakeGraph3DWith(anchor, true, [&](ObjHandle g) {
    OwnedObj first(DupObj(r)), second(DupObj(angle)), last(DupObj(third));
    OwnedObj point(Converted(kind, first.release(), second.release(), last.release()));
    OwnedObj across(RangeForIndep(kind, over[0], v.rows[static_cast<size_t>(over[0])].get()));
    OwnedObj along(RangeForIndep(kind, over[1], v.rows[static_cast<size_t>(over[1])].get()));
    OwnedObj value(DupObj(v.rows[static_cast<size_t>(dependent)].get()));
    OwnedObj radius(NameForBuiltin(kBuiltinRadius));
    OwnedObj ratio = BuiltFrom(NewQuotient, value, radius);
    OwnedObj size = BuiltFrom(NewAbs, ratio);
    AppendProp(NewShadedSurfaceOf(point.release(), across.release(), along.release(),
                                  size.release(), kOpticalApril),
               g);
    AddCurvilinearAxes(g, kind, r, angle, third);
  });
  AutoRangeGraph(graph);
  return graph;
}

}  // namespace zv
