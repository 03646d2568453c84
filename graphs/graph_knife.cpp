#include "graphs/graph_knife.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/alerts.h"
#include "base/system_utils.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_ranges.h"
#include "graphs/mesh_grid.h"
#include "graphs/theory_scope.h"
#include "ports/widget.h"
#include "view/select/click.h"

namespace zv {
namespace {

constexpr int32_t kNoKnifeDepth = 2000000000;
constexpr int kKnifeMissAlertAt = 30;

// Consecutive knife presses that hit no cell, over the program's run.
int gKnifeMisses = 0;

// Where a mesh point lands on the screen; false when it cannot be placed.
bool ProjectMeshPoint(const MeshPoint* points, int columns, int row, int column, ZonePoint& at) {
  return ProjectToScreen(MeshPosition(points[row * columns + column]), at.x, at.y);
}

// Corner (row, column) of a coarse cell; a corner that cannot be placed stands in for its first
// neighbour that can when the cells are coarse.
bool KnifeCorner(ObjHandle grid, int row, int column, int step, ZonePoint& at) {
  const MeshGridHeader& header = MeshHeader(grid);
  const MeshPoint* points = MeshPointsOf(grid);
  if (ProjectMeshPoint(points, header.columns, row, column, at)) return true;
  if (step <= 1) return false;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const int r = row + dr, c = column + dc;
      if ((dr == 0 && dc == 0) || r < 0 || c < 0 || r >= header.rows || c >= header.columns)
        continue;
      if (ProjectMeshPoint(points, header.columns, r, c, at)) return true;
    }
  return false;
}

// The side of the edge a -> b the point lies on.
bool LeftOfEdge(ZonePoint p, ZonePoint a, ZonePoint b) {
  return static_cast<int64_t>(p.x - a.x) * (p.y - b.y) -
             static_cast<int64_t>(p.y - a.y) * (p.x - b.x) <
         0;
}

bool InTriangle(ZonePoint p, ZonePoint a, ZonePoint b, ZonePoint c) {
  const bool side = LeftOfEdge(p, a, b);
  return LeftOfEdge(p, b, c) == side && LeftOfEdge(p, c, a) == side;
}

int32_t MeshDepth(ObjHandle grid, int row, int column) {
  return PointDepth(MeshPosition(MeshPointsOf(grid)[row * MeshHeader(grid).columns + column]));
}

// The cells from the first row and column up to (not including) the last, in mesh indices.
struct CellRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Holds(int row, int column) const {
    return row >= top && row < bottom && column >= left && column < right;
  }
};

// Toggles the outline of every single mesh cell in one of the two rectangles but not the other.
void ToggleCells(oWidget& port, ObjHandle grid, const CellRect& was, const CellRect& now) {
  const int columns = MeshHeader(grid).columns;
  const MeshPoint* points = MeshPointsOf(grid);
  const int top = std::min(was.top, now.top), bottom = std::max(was.bottom, now.bottom);
  const int left = std::min(was.left, now.left), right = std::max(was.right, now.right);
  for (int i = top; i < bottom; ++i)
    for (int j = left; j < right; ++j) {
      if (was.Holds(i, j) == now.Holds(i, j)) continue;
      ZonePoint corners[4];
      if (ProjectMeshPoint(points, columns, i, j, corners[0]) &&
          ProjectMeshPoint(points, columns, i, j + 1, corners[1]) &&
          ProjectMeshPoint(points, columns, i + 1, j + 1, corners[2]) &&
          ProjectMeshPoint(points, columns, i + 1, j, corners[3]))
        port.xorPolygon(4, corners);
    }
}

// The surface or contour plot nearest the eye under the point, among the graph's propositions and
// those of its case theories.
struct KnifeTarget {
  ObjHandle plot;
  ObjHandle grid;
  int step = 1;
  KnifeCell cell;
};

void FindKnifeTarget(ObjHandle container, ZonePoint point, KnifeTarget& best) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    const ObjHandle prop = ChildAt(container, i);
    if (TypeOf(prop) == 'T') {
      FindKnifeTarget(prop, point, best);
      continue;
    }
    if (TypeOf(prop) != 'D' && TypeOf(prop) != 'O') continue;
    const ObjHandle grid = Slot(prop, kPlotDataWord).handle;
    if (!grid) continue;
    const int step = std::max(1, (MeshHeader(grid).rows + MeshHeader(grid).columns) / 32);
    KnifeCell cell;
    if (KnifeHitCell(grid, point, step, cell) && cell.depth < best.cell.depth)
      best = KnifeTarget{prop, grid, step, cell};
  }
}

void KnifeMissed() {
  if ((gKnifeMisses & 7) == 7) PlayAlertBeep();
  if (gKnifeMisses == kKnifeMissAlertAt) ShowAlert(kErrKnifeMissed);
  ++gKnifeMisses;
}

// Tracks the drag over the target's mesh; the cells selected at the release.
CellRect TrackKnife(oWidget& port, const KnifeTarget& target, const Zone& box) {
  const int s = target.step;
  const KnifeCell anchor = target.cell;
  CellRect rect{anchor.column, anchor.row, anchor.column + s, anchor.row + s};
  KnifeCell last = anchor;
  port.clipToZone(&box);
  ToggleCells(port, target.grid, CellRect{}, rect);
  auto move = [&](ZonePoint p) {
    KnifeCell cell;
    if (!KnifeHitCell(target.grid, p, s, cell) ||
        (cell.row == last.row && cell.column == last.column))
      return;
    const CellRect now{std::min(cell.column, anchor.column), std::min(cell.row, anchor.row),
                       std::max(cell.column, anchor.column) + s,
                       std::max(cell.row, anchor.row) + s};
    ToggleCells(port, target.grid, rect, now);
    rect = now;
    last = cell;
  };
  port.trackMouse(
      move,
      [&](ZonePoint p) {
        move(p);
        return 1;
      },
      nullptr);
  ToggleCells(port, target.grid, rect, CellRect{});
  port.clipToZone(nullptr);
  return rect;
}

// The new range of an axis from the extent of the cut, in the cube's fixed point.
void CutRange(int axis, int32_t lowest, int32_t highest, double& low, double& high) {
  const GraphCoords& c = CurrentGraphCoords();
  low = c.centre[axis] + lowest / (kFixedOne * c.scale[axis]);
  high = c.centre[axis] + highest / (kFixedOne * c.scale[axis]);
  if (low != high) return;
  if (low > 0) low = 0;
  if (high < 0) high = 0;
  if (low == high) {
    low = -1;
    high = 1;
  }
}

// Sets the graph's ranges to the extent of the mesh points of the cells; false when none of the
// points has a coordinate to go by.
bool ApplyCut(ObjHandle graph, ObjHandle grid, const CellRect& rect) {
  const int columns = MeshHeader(grid).columns;
  const MeshPoint* points = MeshPointsOf(grid);
  int32_t lowest[3], highest[3];
  std::fill(std::begin(lowest), std::end(lowest), std::numeric_limits<int32_t>::max());
  std::fill(std::begin(highest), std::end(highest), std::numeric_limits<int32_t>::min());
  for (int i = rect.top; i <= rect.bottom; ++i)
    for (int j = rect.left; j <= rect.right; ++j) {
      const MeshPoint& p = points[i * columns + j];
      const int16_t xyz[3] = {p.x, p.y, p.z};
      for (int axis = 0; axis < 3; ++axis) {
        if (xyz[axis] == kFixedInvalid) continue;
        lowest[axis] = std::min<int32_t>(lowest[axis], xyz[axis]);
        highest[axis] = std::max<int32_t>(highest[axis], xyz[axis]);
      }
    }
  for (int axis = 0; axis < 3; ++axis)
    if (lowest[axis] > highest[axis]) return false;
  const GraphCoords c = CurrentGraphCoords();
  CurrentTheoryScope theory(graph);
  const int first = FirstChildIndex(graph);
  ObjHandle bounds[3][2] = {};
  for (int axis = 0; axis < 3; ++axis) {
    double low = 0, high = 0;
    CutRange(axis, lowest[axis], highest[axis], low, high);
    const ObjHandle range = ChildAt(graph, first + axis);
    bounds[axis][0] = BoundPlus(ChildAt(range, 0), low - c.low[axis]);
    bounds[axis][1] = BoundPlus(ChildAt(range, 1), high - c.high[axis]);
  }
  SetGraphRanges3D(graph, bounds);
  return true;
}

}  // namespace

bool KnifeHitCell(ObjHandle grid, ZonePoint point, int step, KnifeCell& hit) {
  const int rows = MeshHeader(grid).rows, columns = MeshHeader(grid).columns;
  bool found = false;
  for (int r = 0; r < rows - step; r += step)
    for (int c = 0; c < columns - step; c += step) {
      ZonePoint p0, p1, p2, p3;
      if (!KnifeCorner(grid, r, c, step, p0) || !KnifeCorner(grid, r, c + step, step, p1) ||
          !KnifeCorner(grid, r + step, c + step, step, p2) ||
          !KnifeCorner(grid, r + step, c, step, p3))
        continue;
      if (!InTriangle(point, p0, p2, p1) && !InTriangle(point, p0, p2, p3)) continue;
      const int32_t depth = static_cast<int32_t>(
          (static_cast<int64_t>(MeshDepth(grid, r, c)) + MeshDepth(grid, r + step, c + step)) / 2);
      if (found && depth >= hit.depth) continue;
      hit = KnifeCell{r, c, depth};
      found = true;
    }
  return found;
}

bool KnifeGraph(ObjHandle graph, ZonePoint point, ZonePoint origin) {
  oWidget* port = ClickPort();
  if (port == nullptr) return false;
  SetupGraphTransform(graph, origin.x, origin.y);
  KnifeTarget target;
  target.cell.depth = kNoKnifeDepth;
  FindKnifeTarget(graph, point, target);
  if (!target.plot) {
    KnifeMissed();
    return false;
  }
  gKnifeMisses = 0;
  const CellRect rect = TrackKnife(*port, target, CurrentGraphCoords().box);
  if (rect.right <= rect.left + target.step && rect.bottom <= rect.top + target.step) return false;
  SetupGraphTransform(graph, origin.x, origin.y);
  return ApplyCut(graph, target.grid, rect);
}

}  // namespace zv
