/*
 * Draws a surface plot's mesh in one pass over its rows. Each row first has its pending colours
 * and then its pending points computed in runs, and its cells are then drawn against the row
 * above, which the preceding pass has already placed.
 */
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

// Shifts evaluation slightly off the whole mesh indices: row 2 places its points at 2.0001 and
// takes its colours at 1.5001.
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
  MeshRun run;
  for (int i = 0; i < rows; ++i) {
    PollInterrupt();
    MeshPoint* row = points + i * columns;
    // A point's colour is the value half a step before it in both directions.
    if (variables.PendingRun(row, 0, columns - 1, kMeshColourComputed, i + kOffCentre - 0.5,
                             [](int j) { return j + kOffCentre - 0.5; }, run))
      colouring.ColourRun(variables, row, run);
    if (variables.PendingRun(row, 0, columns - 1, kMeshPointComputed, i + kOffCentre,
                             [](int j) { return j + kOffCentre; }, run))
      PlaceMeshRun(position, variables, row, run);
    // Row 0 has no row above it and only supplies corners for row 1.
    if (i == 0) continue;
    for (int j = 1; j < columns; ++j) {
      // The corners run round the cell from (i, j), so neighbours in the array share an edge.
      const MeshPoint* const corners[4] = {&row[j], &row[j - 1], &row[j - 1 - columns], &row[j - columns]};
      DrawMeshCell(port, corners, mesh, optical);
    }
  }
}

}  // namespace zv
