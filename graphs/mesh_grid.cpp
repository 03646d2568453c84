/*
 * Keeps the grid of evaluated points in a plot's data slot and fills it a run at a time.
 * PlotMeshGrid supplies the grid, MeshVariables turns row and column indices into values of the
 * two range variables, and PlaceMeshRun evaluates a run and stores its positions. The computed
 * flags in each point's word tell which points still need work.
 */
#include "graphs/mesh_grid.h"

#include <algorithm>
#include <vector>

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "graphs/graph_coords.h"
#include "graphs/point_evaluator.h"
#include "numeric/range_iter.h"

namespace zv {
namespace {

// One range's start and step for count - 1 equal steps (its errors as the iterator raises them).
void RangeSteps(ObjHandle range, int count, double& start, double& step) {
  // A range 0...4 with count 5 gives start 0 and step 1; a count of 1 still asks for one step,
  // never zero.
  RangeIter iter;
  iter.InitFromSpec(range, std::max(1, count - 1), kStepByCount);
  start = iter.Start();
  step = iter.Step();
  iter.Clear();
}

}  // namespace

// Only the two computed flags are cleared; the colour bits and the invalid and undefined flags
// stay until they are written again.
void ClearMeshGrid(ObjHandle grid) {
  const MeshGridHeader& header = MeshHeader(grid);
  MeshPoint* points = MeshPointsOf(grid);
  for (int i = 0, n = header.rows * header.columns; i < n; ++i) {
    PollInterrupt();
    points[i].word &= ~(kMeshPointComputed | kMeshColourComputed);
    points[i].x = points[i].y = points[i].z = kFixedInvalid;
  }
}

// The exponent is held to 0...10, so a side has 2 to 1025 points; 5 gives 33. A grid of the right
// size is returned with its computed flags as they are, so a caller wanting fresh values must
// clear it first.
ObjHandle PlotMeshGrid(ObjHandle plot, int resolution) {
  const int side = (1 << std::clamp(resolution, 0, 10)) + 1;
  ObjHandle grid = Slot(plot, kPlotDataWord).handle;
  if (grid && MeshHeader(grid).rows == side && MeshHeader(grid).columns == side) return grid;
  const std::vector<MeshPoint> points(static_cast<size_t>(side) * static_cast<size_t>(side), MeshPoint{});
  const double levels[2] = {0, 0};
  grid = NewMeshGrid(side, side, levels, points.data());
  ClearMeshGrid(grid);
  ReplacePlotData(plot, grid);
  return grid;
}

MeshVariables::MeshVariables(ObjHandle range1, ObjHandle range2, int rows, int columns)
    : slot1_(RangeVariable(range1)), slot2_(RangeVariable(range2)), binding1_(RangeVariable(range1)),
      binding2_(RangeVariable(range2)) {
  RangeSteps(range1, rows, start1_, step1_);
  RangeSteps(range2, columns, start2_, step2_);
}

// Entry m of run.at belongs to column run.columns[m], so the results are scattered back to their
// own columns, which may have gaps.
void PlaceMeshRun(PointEvaluator& position, MeshVariables& variables, MeshPoint* row, const MeshRun& run) {
  std::vector<FixedPoint> placed(run.columns.size());
  position.EvaluateAlong(variables.columnSlot(), run.at, placed);
  for (size_t m = 0; m < placed.size(); ++m) StoreMeshPosition(row[run.columns[m]], placed[m]);
}

void StoreMeshPosition(MeshPoint& point, const FixedPoint& position) {
  point.x = position.x;
  point.y = position.y;
  point.z = position.z;
  // The old invalid flag is dropped before the new one is set, while the colour bits are kept.
  point.word = (point.word & ~kMeshPointInvalid) | kMeshPointComputed |
               ((position.flags & kPointInvalid) != 0 ? kMeshPointInvalid : 0);
}

FixedPoint MeshPosition(const MeshPoint& point) {
  // Bits 28-31 of the word become flag bits 0-3: 0x90000000, computed and invalid, gives 9.
  FixedPoint p;
  p.flags = static_cast<uint8_t>(point.word >> 28);
  p.x = point.x;
  p.y = point.y;
  p.z = point.z;
  return p;
}

}  // namespace zv
