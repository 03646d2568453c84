/*
 * Draws the contour lines of a function over a mesh grid and labels them with their values.
 * ComputeContourGrid must run first: it evaluates every point, chooses the levels from the
 * extremes and stores a level code in each point and the base and step in the grid's header.
 * Tracing then works cell by cell from those codes alone, and the labels turn level indices back
 * into values with the stored base and step.
 */
#include "graphs/contour_plots.h"

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/graph_records.h"
#include "graphs/axis_plots.h"
#include "graphs/contour_tracing.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_defaults.h"
#include "graphs/mesh_grid.h"
#include "graphs/point_evaluator.h"
#include "graphs/rounding_step.h"
#include "numeric/calc.h"
#include "numeric/compiled_eval.h"
#include "ports/port.h"
#include "view/select/colour_ramp.h"

namespace zv {
namespace {

constexpr int kLevelOffset = 16;  // level index k has the code (k + 16) x 256
constexpr int kLabelSlots = 100;
constexpr RGBColour kContourInk{0, 0, 0, 255};

// The level code occupies bits 8 to 23 of the point's word; writing it must leave the bits on
// either side as they are.
uint16_t LevelCodeOf(const MeshPoint& p) { return static_cast<uint16_t>((p.word >> 8) & 0xFFFF); }
void SetLevelCode(MeshPoint& p, uint16_t code) { p.word = (p.word & 0xFF0000FFu) | (uint32_t{code} << 8); }

// Which levels have a label, and where.
struct LabelPlace {
  bool placed = false;
  int32_t x = 0, y = 0;
};

}  // namespace

// For the zero line alone, levels stand at -g, 0 and g, and the factor 1.1 puts the outer two
// beyond all values: -3...2 gives g = 3.3. Otherwise the span is cut into 2^(spacing - 1) parts,
// so 0...10 at spacing 4 gives 1.25, which is then rounded, and base and top move outward to
// multiples of the step. A constant function leaves a step of 0, for which ContourLevelCode marks
// every point as missing.
ContourLevels ChooseContourLevels(double minimum, double maximum, int spacing) {
  ContourLevels levels;
  if (spacing == kSpacingZeroOnly) {
    const double g = 1.1 * std::max(std::fabs(minimum), std::fabs(maximum));
    levels.base = -g;
    levels.step = g;
    levels.top = g;
    return levels;
  }
  const double c = (maximum - minimum) / std::ldexp(1.0, spacing - 1);
  if (c > 0) {
    levels.step = RoundingStepBelow(c);
    levels.base = std::floor(minimum / levels.step) * levels.step;
    levels.top = std::ceil(maximum / levels.step) * levels.step;
  } else {
    levels.step = c;
    levels.base = minimum;
    levels.top = maximum;
  }
  return levels;
}

uint16_t ContourLevelCode(double value, const ContourLevels& levels) {
  if (!std::isfinite(value) || !(levels.step > 0)) return kMissingLevel;
  if (value < levels.base - kLevelOffset * levels.step || value > levels.top + kLevelOffset * levels.step)
    return kMissingLevel;
  // The high byte is the level index plus 16 and the low byte the fraction of a step in 256ths. A
  // value 2.5 steps above the base gives 640 + 4096 = 4736, that is 18 and 128. The offset keeps
  // codes of values up to 16 steps below the base from going negative.
  const double code = std::trunc((value - levels.base) * 256 / levels.step) + kLevelOffset * 256;
  return code >= 0 && code < kMissingLevel ? static_cast<uint16_t>(code) : kMissingLevel;
}

int ComputeContourGrid(ObjHandle plot) {
  ObjHandle grid = PlotMeshGrid(plot, GetGraphResolution(plot));
  const int rows = MeshHeader(grid).rows, columns = MeshHeader(grid).columns;
  MeshPoint* points = MeshPointsOf(grid);
  const ValueWithSpan f = SplitValueSpan(ChildAt(plot, 4));
  ObjHandle pointExpr = ChildAt(plot, 1);

  // Every point evaluated once: its position (kept while the graph is unchanged) and its value.
  std::vector<double> values(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  // The extremes start reversed, so the first finite value replaces both. If there is none, the
  // step does not come out as a usable number and no point gets a level.
  double minimum = std::numeric_limits<double>::max(), maximum = -minimum;
  {
    MeshVariables variables(ChildAt(plot, 2), ChildAt(plot, 3), rows, columns);
    PointEvaluator position(pointExpr);
    CompiledExpr function(f.value);
    MeshRun run;
    for (int i = 0; i < rows; ++i) {
      PollInterrupt();
      MeshPoint* row = points + i * columns;
      if (variables.PendingRun(row, 0, columns - 1, kMeshPointComputed, i, [](int j) { return j; }, run))
        PlaceMeshRun(position, variables, row, run);
      // Every point's value: a run with no flag left out.
      variables.PendingRun(row, 0, columns - 1, 0, i, [](int j) { return j; }, run);
      const std::span<double> rowValues(values.data() + static_cast<size_t>(i) * static_cast<size_t>(columns),
                                        static_cast<size_t>(columns));
      RealsAlong(function, variables.columnSlot(), run.at, rowValues);
      for (const double v : rowValues) {
        // Infinities and NaN are kept out of the extremes, since a single pole would otherwise
        // stretch the levels over an unbounded span.
        if (std::isfinite(v)) {
          minimum = std::min(minimum, v);
          maximum = std::max(maximum, v);
        }
      }
    }
  }
  const int spacing = PlotOf(plot).choice[0].value;
  // A span given with the function replaces the measured extremes, in either order. The zero line
  // ignores it, because its outer levels must lie beyond the actual values.
  if (spacing != kSpacingZeroOnly && f.low && f.high) {
    minimum = CalcReal(f.low);
    maximum = CalcReal(f.high);
    if (minimum > maximum) std::swap(minimum, maximum);
  }
  const ContourLevels levels = ChooseContourLevels(minimum, maximum, spacing);
  MeshHeader(grid).range[0] = levels.base;
  MeshHeader(grid).range[1] = levels.step;
  // Codes need the extremes of the whole grid, so they can be written only after the loop over the
  // rows has finished.
  for (size_t k = 0; k < values.size(); ++k) SetLevelCode(points[k], ContourLevelCode(values[k], levels));
  return RelativeSizeClass(levels.step, levels.base, 10 * levels.step) + 3;
}

// The corners go round the cell, so neighbours in the argument list share an edge. The cell needs
// a row i + 1 and a column j + 1, and the codes must already be in the grid.
void TraceContourGridCell(ObjHandle grid, int i, int j, std::vector<ContourSegment>& segments) {
  const int columns = MeshHeader(grid).columns;
  const MeshPoint* points = MeshPointsOf(grid);
  auto corner = [&](int row, int column) {
    const MeshPoint& p = points[row * columns + column];
    ContourCorner c;
    c.code = LevelCodeOf(p);
    c.onScreen = ProjectToScreen(MeshPosition(p), c.x, c.y);
    return c;
  };
  TraceContourCell(corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j),
                   segments);
}

void DrawContourSegments(oGr& port, const std::vector<ContourSegment>& segments) {
  StartCurve(port, kContourInk, kLineNormal);
  for (const ContourSegment& s : segments) {
    port.moveTo(s.from.x, s.from.y);
    port.lineTo(s.to.x, s.to.y);
  }
  port.endLine();
}

void DrawContourPlot(oGr& port, ObjHandle plot) {
  const int precision = ComputeContourGrid(plot);
  ObjHandle grid = Slot(plot, kPlotDataWord).handle;
  const int rows = MeshHeader(grid).rows, columns = MeshHeader(grid).columns;

  std::array<LabelPlace, kLabelSlots> labels{};
  // k is a bit mask that thins out the cells allowed to start a label. With 26 rows it is 3, so i
  // + 1 and j + 1 must both be multiples of 4; with 9 rows or fewer it is 0 and every cell
  // qualifies.
  const int k = (rows - 2) >> 3;
  std::vector<ContourSegment> segments;
  StartCurve(port, kContourInk, kLineNormal);
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j + 1 < columns; ++j) {
      segments.clear();
      TraceContourGridCell(grid, i, j, segments);
      bool labelHere = ((i + 1) & k) == 0 && ((j + 1) & k) == 0;
      for (const ContourSegment& s : segments) {
        port.moveTo(s.from.x, s.from.y);
        port.lineTo(s.to.x, s.to.y);
        // Each level is labelled once, at the first segment found in a qualifying cell, and a cell
        // gives a place to one level at most, which keeps labels apart. Levels from slot 100 up
        // are drawn without a label.
        if (labelHere && s.level < kLabelSlots && !labels[static_cast<size_t>(s.level)].placed) {
          labels[static_cast<size_t>(s.level)] = {true, s.from.x, s.from.y};
          labelHere = false;
        }
      }
    }
  }
  port.endLine();
  if (PlotOf(plot).choice[0].value == kSpacingZeroOnly) return;
  const double base = MeshHeader(grid).range[0], step = MeshHeader(grid).range[1];
  // Labels come after all the lines because their white boxes must cover the lines beneath them.
  for (int level = 0; level < kLabelSlots; ++level) {
    const LabelPlace& at = labels[static_cast<size_t>(level)];
    if (!at.placed) continue;
    double value = (level - kLevelOffset) * step + base;
    // Rounding in the product and sum can leave a tiny residue where the level is really zero; it
    // would be printed as a number with an exponent.
    if (std::fabs(value) * 100 < step) value = 0;
    AxisTickLabel(port, value, at.x, at.y, 0, 0, precision);
  }
}

}  // namespace zv
