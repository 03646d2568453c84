#include "graphs/graph_creation.h"

#include <functional>
#include <span>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/builtin_names.h"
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
#include "graphs/auto_range.h"
#include "graphs/complex_colour_graphs.h"
#include "graphs/current_graph.h"
#include "graphs/curvilinear_graphs.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_variables.h"
#include "graphs/implicit_graphs.h"
#include "graphs/log_graphs.h"
#include "graphs/polar_parametric_graphs.h"
#include "graphs/scatter_creation.h"
#include "graphs/space_curve_graphs.h"
#include "graphs/surface_cells.h"
#include "graphs/theory_scope.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr int kThisSide = 1, kOtherSide = 2;

// The bound names of a 2D graph, declared in it so that its plots can name its ranges.
struct BoundName {
  const char* text;
  int id;
};
constexpr BoundName kBoundNames[] = {{"top", kBuiltinTop}, {"bottom", kBuiltinBottom}, {"right", kBuiltinRight}, {"left", kBuiltinLeft}};
constexpr BoundName kBoundNames3D[] = {{"top", kBuiltinTop},     {"bottom", kBuiltinBottom}, {"north", kBuiltinNorth},
                     {"south", kBuiltinSouth}, {"east", kBuiltinEast},     {"west", kBuiltinWest}};

}  // namespace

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

ObjHandle Vector3(ObjHandle a, ObjHandle b, ObjHandle c) {
  OwnedObj first(a), second(b), third(c);
  ObjHandle v = NewMatrixObj(1, 3);
  SetChild(v, 0, first.release());
  SetChild(v, 1, second.release());
  SetChild(v, 2, third.release());
  return v;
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

ObjHandle AxisCoordinate(ObjHandle v, bool logarithmic) {
  return logarithmic ? NewBuiltinCall(kBuiltinLog, DupObj(v)) : DupObj(v);
}

ObjHandle AxisCrossing(int lowId, int highId) {
  if (gCurDoc == nullptr || gCurDoc->settings.centreAxes == 0) return NameForBuiltin(lowId);
  OwnedObj inner(Vector2(NewZero(), NameForBuiltin(highId)));
  OwnedObj zeroWithin(NewBuiltinCall(kBuiltinMin, inner.release()));
  OwnedObj outer(Vector2(NameForBuiltin(lowId), zeroWithin.release()));
  return NewBuiltinCall(kBuiltinMax, outer.release());
}

void AddAxes(ObjHandle graph, ObjHandle x, ObjHandle y, GraphKind logs) {
  OwnedObj across(AxisCoordinate(x, (logs & kKindLogX) != 0));
  OwnedObj up(AxisCoordinate(y, (logs & kKindLogY) != 0));
  OwnedObj vertical(NewAxis(Vector2(AxisCrossing(kBuiltinLeft, kBuiltinRight), DupObj(up.get())),
                            RangeOver(up.get(), kBuiltinBottom, kBuiltinTop), DupObj(y),
                            kOtherSide));
  OwnedObj horizontal(
      NewAxis(Vector2(DupObj(across.get()), AxisCrossing(kBuiltinBottom, kBuiltinTop)),
              RangeOver(across.get(), kBuiltinLeft, kBuiltinRight), DupObj(x), kThisSide));
  InsertDecl(vertical.release(), graph);
  InsertDecl(horizontal.release(), graph);
}

void AddAxes3D(ObjHandle graph, ObjHandle x, ObjHandle y, ObjHandle z) {
  OwnedObj vertical(NewAxis(Vector3(AxisCrossing(kBuiltinWest, kBuiltinEast),
                                    AxisCrossing(kBuiltinSouth, kBuiltinNorth), DupObj(z)),
                            RangeOver(z, kBuiltinBottom, kBuiltinTop), DupObj(z), kThisSide));
  OwnedObj across(NewAxis(Vector3(AxisCrossing(kBuiltinWest, kBuiltinEast), DupObj(y),
                                  AxisCrossing(kBuiltinBottom, kBuiltinTop)),
                          RangeOver(y, kBuiltinSouth, kBuiltinNorth), DupObj(y), kThisSide));
  OwnedObj along(NewAxis(Vector3(DupObj(x), AxisCrossing(kBuiltinSouth, kBuiltinNorth),
                                 AxisCrossing(kBuiltinBottom, kBuiltinTop)),
                         RangeOver(x, kBuiltinWest, kBuiltinEast), DupObj(x), kThisSide));
  InsertDecl(vertical.release(), graph);
  InsertDecl(across.release(), graph);
  InsertDecl(along.release(), graph);
}

namespace {

// The curve (x, y) over the independent one of them.
void AddCurvePlot(ObjHandle graph, ObjHandle x, ObjHandle y, ObjHandle over) {
  OwnedObj point(Vector2(DupObj(x), DupObj(y)));
  OwnedObj range(over == y ? RangeOver(y, kBuiltinBottom, kBuiltinTop)
                           : RangeOver(x, kBuiltinLeft, kBuiltinRight));
  AppendProp(NewCurvePlot(point.release(), range.release()), graph);
}

// A new density plot's look: no mesh, opaque, shaded from black (at 0) to white (at 1).
void SetDensityDefaults(ObjHandle plot) {
  PlotFields& f = PlotOf(plot);
  SetChoiceByValue(f.choice[0], kMeshMenu, kNoMesh);
  SetChoiceByValue(f.choice[1], kOpticalMenu, kOpticalOpaque);
  SetChoiceByValue(f.choice[2], kColourMappingMenu, kMappingGradient);
  SetPlotColour(plot, 0x000000);
  SetChoiceByValue(f.choice[3], kColourMenu, 0xFFFFFF);
}

}  // namespace

ObjHandle AxisLetter(const char* letter) {
  OwnedObj name(NewName(letter));
  RunGuarded([&] { BindOrDeclare(name.get(), false, false); });
  return name.release();
}

ObjHandle SelectedEquation() {
  const std::vector<ObjHandle> equations = SelectedEquations();
  return equations.empty() ? kNoObj : equations.back();
}

namespace {

// A new graph record (taken over) after anchor with its bound names, its plots and axes made by
// addPlots within the graph.
ObjHandle MakeGraph(ObjHandle anchor, ObjHandle record, std::span<const BoundName> names,
                    const std::function<void(ObjHandle)>& addPlots) {
  OwnedObj made(record);
  ObjHandle graph = made.get();
  InsertPropIndented(made.release(), anchor);
  GraphCommands().curGraph = graph;
  // The insertion is the step: Undo takes the whole graph away.
  UndoReset();
  UndoSavePropIns(graph);
  for (const auto& bound : names) NewDeclarationOfKind(bound.text, bound.id, graph);
  ReEncodeAll(CurrentRoot());
  {
    // Encoding leaves the root as the current theory: the plots name the graph's bounds.
    CurrentTheoryScope theory(graph);
    addPlots(graph);
  }
  ReEncodeAll(CurrentRoot());
  View().ReLayoutObj(graph);
  DeDrawGraph(graph, false);
  MarkNotebookChanged();
  return graph;
}

}  // namespace

ObjHandle MakeGraph2DWith(ObjHandle anchor, ObjHandle record, bool withRadius,
                          const std::function<void(ObjHandle)>& addPlots) {
  static constexpr BoundName kPolarNames[] = {{"radius", kBuiltinRadius}, {"top", kBuiltinTop},
                                              {"bottom", kBuiltinBottom}, {"right", kBuiltinRight},
                                              {"left", kBuiltinLeft}};
  if (withRadius) return MakeGraph(anchor, record, kPolarNames, addPlots);
  return MakeGraph(anchor, record, kBoundNames, addPlots);
}

ObjHandle MakeGraph2D(ObjHandle anchor, ObjHandle x, ObjHandle y, const std::function<void(ObjHandle)>& addPlots) {
  return MakeGraph(anchor, NewGraph2D(DefaultAxisRange(), DefaultAxisRange()), kBoundNames, [&](ObjHandle graph) {
    addPlots(graph);
    AddAxes(graph, x, y);
  });
}

ObjHandle MakeCurveGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle over) {
  ObjHandle graph = MakeGraph2D(anchor, x, y, [&](ObjHandle g) {
    AddCurvePlot(g, x, y, over);
    AddGridLines(g, x, y);
  });
  AutoRangeGraph(graph);
  return graph;
}

ObjHandle NewMeshPlot(ObjType type, ObjHandle x, ObjHandle y, ObjHandle z) {
  OwnedObj plot(NewPlotRecord(type));
  SetChild(plot.get(), 1, Vector2(DupObj(x), DupObj(y)));
  SetChild(plot.get(), 2, RangeOver(x, kBuiltinLeft, kBuiltinRight));
  SetChild(plot.get(), 3, RangeOver(y, kBuiltinBottom, kBuiltinTop));
  SetChild(plot.get(), 4, DupObj(z));
  if (type == 'D') SetDensityDefaults(plot.get());
  return plot.release();
}

ObjHandle NewVectorFieldPlot(ObjHandle x, ObjHandle y, ObjHandle z) {
  OwnedObj plot(NewPlotRecord('F'));
  SetChild(plot.get(), 1, Vector2(DupObj(x), DupObj(y)));
  SetChild(plot.get(), 2, DupObj(z));
  OwnedObj across(RangeOver(x, kBuiltinLeft, kBuiltinRight));
  OwnedObj up(RangeOver(y, kBuiltinBottom, kBuiltinTop));
  SetChild(plot.get(), 3, NewProduct(across.release(), up.release()));
  return plot.release();
}

ObjHandle MakeMeshGraph(ObjHandle anchor, GraphKind kind, ObjHandle x, ObjHandle y, ObjHandle z) {
  if (kind == kKindVectorField) {
    return MakeGraph2D(anchor, x, y, [&](ObjHandle graph) {
      AppendProp(NewVectorFieldPlot(x, y, z), graph);
      AddGridLines(graph, x, y);
    });
  }
  return MakeGraph2D(anchor, x, y, [&](ObjHandle graph) {
    AppendProp(NewMeshPlot(kind == kKindDensity ? 'D' : 'O', x, y, z), graph);
  });
}

ObjHandle NewShadedSurface(ObjHandle x, ObjHandle y, ObjHandle z, int optical) {
  return NewShadedSurfaceOf(Vector3(DupObj(x), DupObj(y), DupObj(z)), RangeOver(x, kBuiltinWest, kBuiltinEast),
                            RangeOver(y, kBuiltinSouth, kBuiltinNorth), RangeOver(z, kBuiltinBottom, kBuiltinTop),
                            optical);
}

ObjHandle NewShadedSurfaceOf(ObjHandle point, ObjHandle across, ObjHandle along, ObjHandle value, int optical) {
  OwnedObj p(point), a(across), b(along), v(value);
  OwnedObj plot(NewPlotRecord('D'));
  SetChild(plot.get(), 1, p.release());
  SetChild(plot.get(), 2, a.release());
  SetChild(plot.get(), 3, b.release());
  SetChild(plot.get(), 4, v.release());
  PlotFields& f = PlotOf(plot.get());
  SetChoiceByValue(f.choice[0], kMeshMenu, kWithMesh);
  SetChoiceByValue(f.choice[1], kOpticalMenu, optical);
  SetChoiceByValue(f.choice[2], kColourMappingMenu, kMappingSolid);
  SetPlotColour(plot.get(), 0xFFFFFF);
  return plot.release();
}

ObjHandle MakeGraph3DWith(ObjHandle anchor, bool withRadius, const std::function<void(ObjHandle)>& addPlots) {
  static constexpr BoundName kCurvilinearNames[] = {
      {"radius", kBuiltinRadius}, {"top", kBuiltinTop},   {"bottom", kBuiltinBottom}, {"north", kBuiltinNorth},
      {"south", kBuiltinSouth},   {"east", kBuiltinEast}, {"west", kBuiltinWest}};
  ObjHandle record = NewGraph3D(DefaultAxisRange(), DefaultAxisRange(), DefaultAxisRange());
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

ObjHandle MakeSurfaceGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z) {
  return MakeGraph3D(anchor, x, y, z, [&](ObjHandle graph) {
    AppendProp(NewShadedSurface(x, y, z, kOpticalApril), graph);
  });
}

ObjHandle NewVectorFieldPlot3D(ObjHandle x, ObjHandle y, ObjHandle z, ObjHandle field) {
  OwnedObj plot(NewPlotRecord('F'));
  SetChild(plot.get(), 1, Vector3(DupObj(x), DupObj(y), DupObj(z)));
  SetChild(plot.get(), 2, DupObj(field));
  OwnedObj across(RangeOver(x, kBuiltinWest, kBuiltinEast));
  OwnedObj along(RangeOver(y, kBuiltinSouth, kBuiltinNorth));
  OwnedObj up(RangeOver(z, kBuiltinBottom, kBuiltinTop));
  SetChild(plot.get(), 3, NewProduct3(across.release(), along.release(), up.release()));
  return plot.release();
}

ObjHandle MakeVectorField3DGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z, ObjHandle field) {
  return MakeGraph3D(anchor, x, y, z, [&](ObjHandle graph) {
    AppendProp(NewVectorFieldPlot3D(x, y, z, field), graph);
  });
}

ObjHandle MakeBlankGraph(GraphKind kind) {
  const auto nothingMore = [](ObjHandle) {};
  const ObjHandle anchor = SelectedEquation();
  if (IsKind3D(kind)) {
    ObjHandle record = NewGraph3D(NewQuestion(), NewQuestion(), NewQuestion());
    return MakeGraph(anchor, record, kBoundNames3D, nothingMore);
  }
  ObjHandle record = NewGraph2D(NewQuestion(), NewQuestion());
  if (kind == kKindPolarCurve || kind == kKindParametric || kind == kKindVectorField)
    MakeBoxSquare(record);
  return MakeGraph2DWith(anchor, record, (kind & kKindPolar) != 0, nothingMore);
}

void NewGraphCommand(GraphKind kind) {
  if (gCurDoc == nullptr) return;
  if (gCurDoc->settings.blankSlots != 0) {
    MakeBlankGraph(kind);
    return;
  }
  if (kind == kKindImplicit) return NewImplicitGraph();
  if (kind == kKindScatter || kind == kKindPolarScatter || kind == kKindScatter3D)
    return NewScatterGraph(kind);
  if (kind == kKindDataSemiLog || kind == kKindDataSemiLogX || kind == kKindDataLogLog)
    return NewScatterGraph(kind);
  if (kind == kKindSpaceCurve) return NewSpaceCurveGraph();
  if (kind == kKindParametricSurface) return NewParametricSurfaceGraph();
  GraphVariables v;
  ObjHandle anchor;
  if (!ChooseGraphVariables(kind, v, anchor)) return;
  ObjHandle first = v.rows[0].get(), second = v.rows[1].get();
  switch (kind) {
    case kKindCurve: MakeCurveGraph(anchor, first, second, v.FirstIndependent()); break;
    case kKindSemiLog:
    case kKindSemiLogX:
    case kKindLogLog: MakeLogCurveGraph(anchor, kind, first, second, v.FirstIndependent()); break;
    case kKindPolarCurve: MakePolarGraph(anchor, first, second, v.FirstIndependent()); break;
    case kKindParametric: MakeParametricGraph(anchor, first, second, v.rows[2].get()); break;
    case kKindSurface: MakeSurfaceGraph(anchor, first, second, v.rows[2].get()); break;
    case kKindSpherical:
    case kKindCylindrical: MakeCurvilinearSurfaceGraph(anchor, kind, v); break;
    case kKindVectorField3D:
      MakeVectorField3DGraph(anchor, first, second, v.rows[2].get(), v.rows[3].get());
      break;
    case kKindComplexColour: MakeComplexColourGraph(anchor, v); break;
    default: MakeMeshGraph(anchor, kind, first, second, v.rows[2].get()); break;
  }
}

}  // namespace zv
