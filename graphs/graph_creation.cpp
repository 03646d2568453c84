/*
 * Turns a graph command into a new graph in the current document. NewGraphCommand sets up a
 * rollback and runs MakeGraphOfKind, which passes some kinds straight to makers of their own and
 * has ChooseGraphVariables fill the variable rows and the anchor for the rest. Those go to one of
 * the Make functions, where MakeGraph2D or MakeGraph3D receives a callback that appends the kind's
 * plots. A Failure on the way undoes the command and still reaches the caller.
 */
#include "graphs/graph_creation.h"

#include "base/errors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/notebook_doc.h"
#include "core/owned_obj.h"
#include "graphs/auto_range.h"
#include "graphs/complex_colour_graphs.h"
#include "graphs/curve_plots.h"
#include "graphs/curvilinear_graphs.h"
#include "graphs/graph_building.h"
#include "graphs/graph_command_rollback.h"
#include "graphs/graph_variables.h"
#include "graphs/implicit_graphs.h"
#include "graphs/log_graphs.h"
#include "graphs/polar_parametric_graphs.h"
#include "graphs/scatter_creation.h"
#include "graphs/space_curve_graphs.h"
#include "graphs/standard_plots.h"
#include "graphs/surface_cells.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// The curve (x, y) over the independent one of them.
void AddCurvePlot(ObjHandle graph, ObjHandle x, ObjHandle y, ObjHandle over) {
  // Both parts have owners until the plot takes them, so a failure while the range is built does
  // not leak the point.
  OwnedObj point(VectorOfCopies(x, y));
  // Only y itself selects bottom...top; x, kNoObj or another handle falls back to x over
  // left...right.
  OwnedObj range(over == y ? RangeOver(y, kBuiltinBottom, kBuiltinTop)
                           : RangeOver(x, kBuiltinLeft, kBuiltinRight));
  AppendProp(NewCurvePlot(point.release(), range.release()), graph);
}

}  // namespace

ObjHandle MakeCurveGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle over) {
  ObjHandle graph = MakeGraph2D(anchor, x, y, [&](ObjHandle g) {
    AddCurvePlot(g, x, y, over);
    AddGridLines(g, x, y);
  });
  // Ranging waits until MakeGraph2D has returned with the curve in the graph; the mesh and surface
  // makers here have no such step.
  AutoRangeGraph(graph);
  return graph;
}

ObjHandle MakeMeshGraph(ObjHandle anchor, GraphKind kind, ObjHandle x, ObjHandle y, ObjHandle z) {
  if (kind == kKindVectorField) {
    return MakeGraph2D(anchor, x, y, [&](ObjHandle graph) {
      AppendProp(NewVectorFieldPlot(x, y, z), graph);
      AddGridLines(graph, x, y);
    });
  }
  return MakeGraph2D(anchor, x, y, [&](ObjHandle graph) {
    // Density becomes a 'D' plot and every other kind that gets here an 'O' plot, the types
    // DrawDataPlot tells apart.
    AppendProp(NewMeshPlot(kind == kKindDensity ? 'D' : 'O', x, y, z), graph);
  });
}

ObjHandle MakeSurfaceGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z) {
  return MakeGraph3D(anchor, x, y, z, [&](ObjHandle graph) {
    AppendProp(NewShadedSurface(x, y, z, kOpticalApril), graph);
  });
}

ObjHandle MakeVectorField3DGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z, ObjHandle field) {
  return MakeGraph3D(anchor, x, y, z, [&](ObjHandle graph) {
    AppendProp(NewVectorFieldPlot3D(x, y, z, field), graph);
  });
}

namespace {

// The graph the command makes of the kind.
void MakeGraphOfKind(GraphKind kind) {
  // Tested before the kind, so with blank slots on no selection is read and no variables are asked
  // for.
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
  // Stopping here is a plain return and not a Failure, so NewGraphCommand does not call PutBack.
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
    // Contour, density and 2D vector field graphs arrive here. A new kind without a case of its
    // own would also land here and be made as a contour graph.
    default: MakeMeshGraph(anchor, kind, first, second, v.rows[2].get()); break;
  }
}

}  // namespace

void NewGraphCommand(GraphKind kind) {
  if (gCurDoc == nullptr) return;
  // Constructed before anything is made, so that it stands for the document as it was before the
  // command.
  GraphCommandRollback rollback(*gCurDoc);
  try {
    MakeGraphOfKind(kind);
  } catch (const Failure&) {
    rollback.PutBack();
    throw;
  }
}

}  // namespace zv
