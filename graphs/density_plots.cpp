#include "graphs/density_plots.h"

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/graph_records.h"
#include "graphs/graph_defaults.h"
#include "graphs/mesh_grid.h"
#include "graphs/point_evaluator.h"
#include "graphs/surface_cells.h"

namespace zv {
namespace {

constexpr double kOffCentre = 0.0001;

}  // namespace

void DrawSurfacePlot(oGr& port, ObjHandle plot) {
  ObjHandle grid = PlotMeshGrid(plot, GetGraphResolution(plot));
  const int rows = MeshHeader(grid).rows, columns = MeshHeader(grid).columns;
  MeshPoint* points = MeshPointsOf(grid);
  const bool mesh = PlotOf(plot).choice[0].value == kWithMesh;
  MeshVariables variables(ChildAt(plot, 2), ChildAt(plot, 3), rows, columns);
  PointEvaluator position(ChildAt(plot, 1));
  SurfaceColouring colouring(plot);
  const int optical = PlotOf(plot).choice[1].value;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      PollInterrupt();
      MeshPoint& p = points[i * columns + j];
      if ((p.word & kMeshColourComputed) == 0) {
        variables.BindRow(i + kOffCentre - 0.5);
        variables.BindColumn(j + kOffCentre - 0.5);
        colouring.Colour(p);
      }
      if ((p.word & kMeshPointComputed) == 0) {
        variables.BindRow(i + kOffCentre);
        variables.BindColumn(j + kOffCentre);
        StoreMeshPosition(p, position.Evaluate());
      }
      if (i >= 1 && j >= 1) {
        const MeshPoint* const corners[4] = {&p, &points[i * columns + j - 1], &points[(i - 1) * columns + j - 1],
                                       &points[(i - 1) * columns + j]};
        DrawMeshCell(port, corners, mesh, optical);
      }
    }
  }
}

}  // namespace zv
