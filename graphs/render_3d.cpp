/*
 * Draws a 3D graph by collecting depth items, sorting them and painting them in that order.
 * Render3D estimates the item count, lets Renderer evaluate each plot and add its items, sorts,
 * erases the plot area and draws. An item holds no geometry: its plot number selects an entry of
 * plots_, and its index is packed by the collector of that plot type and unpacked by DrawItem, so
 * the two must change together. Progress is reported during collection and sorting, and interrupts
 * are polled in all three phases.
 */
#include "graphs/render_3d.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "graphs/axis_plots.h"
#include "graphs/contour_plots.h"
#include "graphs/curve_plots.h"
#include "graphs/curve_sampling.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_defaults.h"
#include "graphs/grid_line_plots.h"
#include "graphs/mesh_grid.h"
#include "graphs/plot_colour.h"
#include "graphs/point_evaluator.h"
#include "graphs/render_progress.h"
#include "graphs/scatter_plots.h"
#include "graphs/surface_cells.h"
#include "graphs/tag_plots.h"
#include "graphs/theory_scope.h"
#include "graphs/vector_field_plots.h"
#include "ports/port.h"

namespace zv {
namespace {

// Packs a row and a column, or a line and a segment, into one index: row 3, column 5 becomes 3 *
// 65536 + 5 = 196613, and / and % give back 3 and 5. The second number must stay below 65536 and
// the first below 32768 to fit an int32_t.
constexpr int32_t kRowShift = 65536;
// An axis splits its index range: path segments below 65536, tick k at 65536 + k, the name at
// 131072. Grid lines reach the same numbers without a clash, since DrawItem looks at the plot type
// before the index.
constexpr int32_t kTickBase = 65536;
constexpr int32_t kNameIndex = 131072;
// These are added to mesh indices: corner (3, 5) is evaluated at (3.0001, 5.0001) and the centre
// of its cell at (3.5001, 5.5001).
constexpr double kOffGrid = 0.0001;
constexpr double kCellCentre = 0.5001;
// The collection advances the progress bar every this many primitives.
constexpr size_t kItemsPerAdvance = 128;
// The axis primitives beyond its path's segments: ticks and the name.
constexpr size_t kAxisExtraItems = 7;

FixedPoint SamplePoint(const CurveSample& s) { return FixedPoint{s.flags, s.x, s.y, s.z}; }

// A plot taking part in the render, with what its primitives are drawn from.
struct RenderedPlot {
  ObjHandle plot;
  ObjType type = 0;
  ObjHandle grid;                        // 'D', 'O'
  SampledCurve curve;                    // 'L'
  std::unique_ptr<AxisDecorations> axis;  // 'X'
  std::vector<Arrow> arrows;              // 'F'
  std::vector<ScatterMarker> markers;     // 'S'
  std::vector<GridLine> lines;            // 'R'
  std::vector<FixedPoint> tag;            // 'Y'
};

// The primitives a plot is expected to give at the graph's resolution exponent n: a mesh's cells,
// a curve's segments (about twice its 4 x 2^n starting samples), a tag's stem samples.
size_t EstimatePrimitives(ObjHandle plot) {
  // The result only sizes the list and the progress bar, so it may be wrong without harm to the
  // picture. For n = 5, side is 33 and samples 128: a mesh counts 1089 though it has 32 * 32 =
  // 1024 cells if built at that size, a curve 256, an axis 135. The clamp stops at n = 10, about a
  // million mesh cells.
  const int n = std::clamp(GetGraphResolution(plot), 0, 10);
  const size_t side = (size_t{1} << n) + 1, samples = size_t{4} << n;
  switch (TypeOf(plot)) {
    case 'D':
    case 'O': return side * side;
    case 'L': return 2 * samples;
    case 'R': return 4 * samples;
    case 'X': return samples + kAxisExtraItems;
    case 'Y': return size_t{1} << n;
    case 'F':
    case 'S': return samples;
    default: return 0;
  }
}

class Renderer {
 public:
  // The capacity is at least 1 because Add grows it by doubling, and 0 would stay 0.
  Renderer(oGr& port, size_t capacity) : port_(port), capacity_(std::max<size_t>(capacity, 1)) {
    items_.reserve(capacity_);
  }

  void Collect(ObjHandle container) {
    for (int i = FirstProp(container); i < ChildCount(container); ++i) {
      ObjHandle prop = ChildAt(container, i);
      switch (TypeOf(prop)) {
        case 'T': {
          // Covers just the nested Collect, so the plots inside are evaluated under this theory
          // and the following siblings are not.
          CurrentTheoryScope theory(prop);
          Collect(prop);
          break;
        }
        case 'D': CollectSurfaceCells(prop); break;
        case 'O': CollectContourCells(prop); break;
        case 'F': CollectArrows(prop); break;
        case 'L': CollectCurveSegments(prop); break;
        case 'S': CollectScatterMarkers(prop); break;
        case 'X': CollectAxis(prop); break;
        case 'R': CollectGridLines(prop); break;
        case 'Y': CollectTagSamples(prop); break;
        default: break;
      }
      PollInterrupt();
    }
  }

  // Fills the collect half of the progress bar and sorts the primitives, farthest first.
  void Sort() {
    BargraphCollectStep(1, 1);
    // Must come before the sort: it clears the step counter and sets the total that
    // SortProgressStep measures against.
    EstimateSortSteps(static_cast<int64_t>(items_.size()));
    SortDepthItems(items_.data(), 0, static_cast<int>(items_.size()));
  }

  void Draw() {
    // Relies on Sort having run, since overlaps are resolved by nothing but the order of drawing.
    for (const DepthItem& item : items_) {
      PollInterrupt();
      DrawItem(plots_[static_cast<size_t>(item.plot)], item.index);
    }
  }

 private:
  // Returns a position, not a pointer, because plots_ may move its entries as it grows; items keep
  // this number until drawing, so entries must not be reordered or removed.
  int32_t AddPlot(RenderedPlot plot) {
    plots_.push_back(std::move(plot));
    return static_cast<int32_t>(plots_.size() - 1);
  }

  // A list grown past the estimate doubles its room; the progress bar follows every 128 items.
  void Add(int32_t plot, int32_t index, int32_t depth) {
    // Doubling also changes the bar's total, so the bar can move back: with room for 1024 it is
    // full at 1024 items, and at the next report it stands at 1152 of 2048, about 56%.
    if (items_.size() == capacity_) {
      capacity_ *= 2;
      items_.reserve(capacity_);
    }
    items_.push_back(DepthItem{plot, index, depth});
    if (items_.size() % kItemsPerAdvance == 0)
      BargraphCollectStep(static_cast<int64_t>(items_.size()), static_cast<int64_t>(capacity_));
  }

  void CollectSurfaceCells(ObjHandle plot) {
    ObjHandle grid = PlotMeshGrid(plot, GetGraphResolution(plot));
    const int rows = MeshHeader(grid).rows, columns = MeshHeader(grid).columns;
    MeshPoint* points = MeshPointsOf(grid);
    MeshVariables variables(ChildAt(plot, 2), ChildAt(plot, 3), rows, columns);
    PointEvaluator position(ChildAt(plot, 1));
    SurfaceColouring colouring(plot);
    const int32_t id = AddPlot(RenderedPlot{plot, 'D', grid, {}, nullptr, {}, {}, {}, {}});
    auto place = [&](MeshPoint& p, double i, double j) {
      // A point placed by an earlier draw keeps its position, so redrawing evaluates only what is
      // still pending.
      if ((p.word & kMeshPointComputed) != 0) return;
      variables.BindRow(i);
      variables.BindColumn(j);
      StoreMeshPosition(p, position.Evaluate());
    };
    // A cell's corner (i, j) and its opposite corner (i + 1, j + 1) are placed before its depth is
    // taken, and the cell's colour is the value at its centre.
    MeshRun run;
    // Both first and last are included. PendingRun picks out the points without the computed flag
    // and reports whether there are any, so a finished row costs no evaluation.
    auto placeRow = [&](int i, int first, int last) {
      if (variables.PendingRun(points + i * columns, first, last, kMeshPointComputed, i + kOffGrid,
                               [](int j) { return j + kOffGrid; }, run))
        PlaceMeshRun(position, variables, points + i * columns, run);
    };
    // Each pass places the upper left corners of its row of cells and the opposite corners one row
    // down. On a 3 x 4 mesh the first pass places row 0, columns 0 to 2, and row 1, columns 1 to
    // 3; the second has only column 0 of row 1 left, then row 2, columns 1 to 3. Corners (0, 3)
    // and (2, 0) remain for the end.
    for (int i = 0; i + 1 < rows; ++i) {
      PollInterrupt();
      MeshPoint* row = points + i * columns;
      placeRow(i, 0, columns - 2);
      // A cell's colour is kept with its corner (i, j) under a flag of its own, so position and
      // colour can be pending independently; the last column starts no cell and gets none.
      if (variables.PendingRun(row, 0, columns - 2, kMeshColourComputed, i + kCellCentre,
                               [](int j) { return j + kCellCentre; }, run))
        colouring.ColourRun(variables, row, run);
      placeRow(i + 1, 1, columns - 1);
      for (int j = 0; j + 1 < columns; ++j) {
        // The sum is taken in 64 bits so that two large depths cannot overflow. Corners at 100 and
        // 200 average 150; the surface cell is stored at 151 and a contour cell in the same place
        // at 149, so the surface is painted first.
        const int64_t depth = (static_cast<int64_t>(PointDepth(MeshPosition(row[j]))) +
                               PointDepth(MeshPosition(row[columns + j + 1]))) / 2;
        Add(id, i * kRowShift + j, static_cast<int32_t>(depth + 1));
      }
    }
    // No cell computes these two corners.
    place(points[(rows - 1) * columns], rows - 1, 0);
    // Drawing passes on all four corners of a cell, so these two need positions even though no
    // depth was taken from them. They are bound at the plain indices, without kOffGrid.
    place(points[columns - 1], 0, columns - 1);
  }

  // A contour cell sorts 2 nearer than a surface cell over it, so its lines are drawn over the
  // surface.
  void CollectContourCells(ObjHandle plot) {
    // Has to run before the slot is read, as the grid taken from there is the one it computes.
    ComputeContourGrid(plot);
    ObjHandle grid = Slot(plot, kPlotDataWord).handle;
    const int rows = MeshHeader(grid).rows, columns = MeshHeader(grid).columns;
    const MeshPoint* points = MeshPointsOf(grid);
    const int32_t id = AddPlot(RenderedPlot{plot, 'O', grid, {}, nullptr, {}, {}, {}, {}});
    for (int i = 0; i + 1 < rows; ++i)
      for (int j = 0; j + 1 < columns; ++j) {
        const int64_t depth =
            (static_cast<int64_t>(PointDepth(MeshPosition(points[i * columns + j]))) +
             PointDepth(MeshPosition(points[(i + 1) * columns + j + 1]))) /
            2;
        Add(id, i * kRowShift + j, static_cast<int32_t>(depth - 1));
      }
  }

  void CollectArrows(ObjHandle plot) {
    RenderedPlot rendered{plot, 'F', kNoObj, {}, nullptr, {}, {}, {}, {}};
    rendered.arrows = ComputeVectorField(plot);
    const int32_t id = AddPlot(std::move(rendered));
    // Taken only after the plot has moved into plots_. It stays valid through the loop because Add
    // touches items_ alone; adding another plot here could leave it dangling.
    const std::vector<Arrow>& arrows = plots_[static_cast<size_t>(id)].arrows;
    for (size_t k = 0; k < arrows.size(); ++k)
      Add(id, static_cast<int32_t>(k), PointDepth(arrows[k].base));
  }

  void CollectScatterMarkers(ObjHandle plot) {
    RenderedPlot rendered{plot, 'S', kNoObj, {}, nullptr, {}, {}, {}, {}};
    rendered.markers = ComputeScatterPoints(plot);
    const int32_t id = AddPlot(std::move(rendered));
    const std::vector<ScatterMarker>& markers = plots_[static_cast<size_t>(id)].markers;
    for (size_t k = 0; k < markers.size(); ++k)
      Add(id, static_cast<int32_t>(k), PointDepth(markers[k].point));
  }

  // Segment k of the curve is the item first + k.
  void CollectSegments(int32_t id, const SampledCurve& curve, int32_t first = 0) {
    const auto& s = curve.samples;
    // Written as k + 1 < size so that an empty curve gives no segments; size() - 1 would wrap
    // round. Five samples give four segments.
    for (size_t k = 0; k + 1 < s.size(); ++k) {
      const int64_t depth = (static_cast<int64_t>(PointDepth(SamplePoint(s[k]))) + PointDepth(SamplePoint(s[k + 1]))) / 2;
      Add(id, first + static_cast<int32_t>(k), static_cast<int32_t>(depth));
    }
  }

  // Line k's segment s is the item k * kRowShift + s.
  void CollectGridLines(ObjHandle plot) {
    RenderedPlot rendered{plot, 'R', kNoObj, {}, nullptr, {}, {}, {}, {}};
    ForEachGridLine(plot, [&](const GridLine& line) { rendered.lines.push_back(line); });
    const int32_t id = AddPlot(std::move(rendered));
    const std::vector<GridLine>& lines = plots_[static_cast<size_t>(id)].lines;
    for (size_t k = 0; k < lines.size(); ++k) CollectSegments(id, lines[k].curve, static_cast<int32_t>(k) * kRowShift);
  }

  // A tag's stem segments at their samples' depths, and its comment at the tag point's, so that
  // nearer primitives cover it.
  void CollectTagSamples(ObjHandle plot) {
    RenderedPlot rendered{plot, 'Y', kNoObj, {}, nullptr, {}, {}, {}, {}};
    rendered.tag = ComputeTagPlot(plot);
    const int32_t id = AddPlot(std::move(rendered));
    const std::vector<FixedPoint>& samples = plots_[static_cast<size_t>(id)].tag;
    // There is one item for each sample, not for each pair of neighbours as on a curve;
    // DrawTagPlot gets the whole list and the index.
    for (size_t k = 0; k < samples.size(); ++k)
      Add(id, static_cast<int32_t>(k), PointDepth(samples[k]));
  }

  void CollectCurveSegments(ObjHandle plot) {
    const int32_t id =
        AddPlot(RenderedPlot{plot, 'L', kNoObj, CachedCurve(plot, 1, 2), nullptr, {}, {}, {}, {}});
    CollectSegments(id, plots_[static_cast<size_t>(id)].curve);
  }

  void CollectAxis(ObjHandle plot) {
    // Held through a pointer so that the reference below survives the move into plots_: the object
    // itself stays where it is.
    auto axis = std::make_unique<AxisDecorations>(plot);
    const AxisDecorations& a = *axis;
    const int32_t id =
        AddPlot(RenderedPlot{plot, 'X', kNoObj, {}, std::move(axis), {}, {}, {}, {}});
    CollectSegments(id, a.Path());
    TickPlace at;
    // A tick that cannot be placed gives no item, but the others keep their own k, which DrawTick
    // needs.
    for (int k = 0; k < a.TickCount(); ++k)
      if (a.Place(k, at)) Add(id, kTickBase + k, at.depth);
    if (a.Place(AxisDecorations::kAxisName, at)) Add(id, kNameIndex, at.depth);
  }

  void DrawSegment(const SampledCurve& curve, int32_t k, const RGBColour& colour, int style) {
    const auto& s = curve.samples;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Both ends are projected before a path is begun, so a segment with an end that cannot be
    // projected is left out whole and leaves no open path in the port.
    if (!ProjectToScreen(SamplePoint(s[static_cast<size_t>(k)]), x0, y0) ||
        !ProjectToScreen(SamplePoint(s[static_cast<size_t>(k) + 1]), x1, y1))
      return;
    StartCurve(port_, colour, style);
    port_.moveTo(x0, y0);
    port_.lineTo(x1, y1);
    port_.endLine();
  }

  // The four corners of the mesh cell an item's index names.
  struct CellCorners {
    // The corners go round the cell, so neighbours in the array share an edge. With 33 columns,
    // index 196613 means row 3, column 5 and gives the points 104, 105, 138 and 137.
    CellCorners(ObjHandle grid, int32_t index) {
      const int columns = MeshHeader(grid).columns;
      const MeshPoint* points = MeshPointsOf(grid);
      const int i = index / kRowShift, j = index % kRowShift;
      corners[0] = &points[i * columns + j];
      corners[1] = &points[i * columns + j + 1];
      corners[2] = &points[(i + 1) * columns + j + 1];
      corners[3] = &points[(i + 1) * columns + j];
    }
    const MeshPoint* corners[4];
  };

  void DrawItem(const RenderedPlot& p, int32_t index) {
    switch (p.type) {
      case 'D': {
        const PlotFields& f = PlotOf(p.plot);
        const CellCorners cell(p.grid, index);
        DrawMeshCell(port_, cell.corners, f.choice[0].value == kWithMesh, f.choice[1].value);
        break;
      }
      case 'F':
        DrawVectorArrow(port_, p.plot, p.arrows[static_cast<size_t>(index)]);
        break;
      case 'S':
        DrawScatterPoint(port_, p.plot, p.markers[static_cast<size_t>(index)]);
        break;
      case 'O':
        // Level lines of a cell beyond the z range go with the surface cut there.
        if (CellBeyondZRange(CellCorners(p.grid, index).corners)) break;
        // The buffer is shared by all contour cells to reuse its storage; without clearing, the
        // previous cell's lines could be drawn again at this depth.
        cellSegments_.clear();
        TraceContourGridCell(p.grid, index / kRowShift, index % kRowShift, cellSegments_);
        DrawContourSegments(port_, cellSegments_);
        break;
      case 'L': {
        const PlotFields& f = PlotOf(p.plot);
        DrawSegment(p.curve, index, PlotColour(f.colour.value), f.choice[0].value);
        break;
      }
      case 'R': {
        const GridLine& line = p.lines[static_cast<size_t>(index / kRowShift)];
        DrawSegment(line.curve, index % kRowShift, line.colour, line.style);
        break;
      }
      case 'Y':
        DrawTagPlot(port_, p.plot, p.tag, index);
        break;
      case 'X':
        // The name has to be tested first: 131072 is also at least kTickBase and would otherwise
        // be drawn as tick 65536. Labels are placed in drawing order, so a farther one claims its
        // room before a nearer one.
        if (index == kNameIndex) p.axis->DrawName(&labels_);
        else if (index >= kTickBase) p.axis->DrawTick(port_, index - kTickBase, &labels_);
        else DrawSegment(p.axis->Path(), index, p.axis->Colour(), kLineNormal);
        break;
      default: break;
    }
  }

  oGr& port_;
  size_t capacity_;
  std::vector<RenderedPlot> plots_;
  std::vector<DepthItem> items_;
  std::vector<ContourSegment> cellSegments_;
  // The axis labels and names drawn so far, which a later one may not cover.
  LabelBoxes labels_;
};

}  // namespace

// The pivot is lifted out and the last item fills its place, which leaves the end slot free. From
// then on the slots left and right are both free and hand holds the item to place: farther than
// the pivot goes left, the rest right, and the next hand comes from the side just filled. Depths
// 5, 9, 7, 3 with pivot 7 become 9, 7, 3, 5; the last pair is then swapped, giving 9, 7, 5, 3.
void SortDepthItems(DepthItem* items, int lo, int hi) {
  while (hi - lo > 2) {
    const int middle = (lo + hi) / 2;
    const DepthItem pivot = items[middle];
    items[middle] = items[hi - 1];
    int left = lo, right = hi - 1;
    DepthItem hand = items[left];
    while (left != right) {
      int32_t t = hand.depth;
      // Each step brings left and right closer by one, so the parity alternates and a run of equal
      // depths is dealt to both sides in turn. Sent to one side, many equal depths would make the
      // sort quadratic.
      if (t == pivot.depth && ((left ^ right) & 1) != 0) ++t;
      if (pivot.depth < t) {
        items[left++] = hand;
        hand = items[left];
      } else {
        items[right--] = hand;
        hand = items[right];
      }
      SortProgressStep();
    }
    // Left and right have met on the one free slot, and hand is a stale copy of an item already
    // placed. The pivot is now in its final position, so both remaining parts leave it out.
    items[left] = pivot;
    PollInterrupt();
    // The smaller side recursively, the larger one by the loop: the stack stays shallow.
    if (left - lo < hi - left - 1) {
      SortDepthItems(items, lo, left);
      lo = left + 1;
    } else {
      SortDepthItems(items, left + 1, hi);
      hi = left;
    }
  }
  if (hi - lo == 2) {
    if (items[lo].depth < items[lo + 1].depth) std::swap(items[lo], items[lo + 1]);
    SortProgressStep();
  }
}

// Walks nested 'T' containers the same way Collect does, so the estimate covers the same plots.
size_t CountPrimitives3D(ObjHandle container) {
  size_t count = 0;
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    count += TypeOf(prop) == 'T' ? CountPrimitives3D(prop) : EstimatePrimitives(prop);
  }
  return count;
}

void Render3D(oGr& port, ObjHandle graph, bool forExport) {
  // Lives until the function returns, so the bar is set up before collection starts and the scope
  // spans sorting and drawing too.
  const BargraphScope progress(graph, forExport);
  Renderer renderer(port, CountPrimitives3D(graph));
  {
    CurrentTheoryScope theory(graph);
    renderer.Collect(graph);
  }
  renderer.Sort();
  // Erasing waits until everything is evaluated and sorted, so a failure or interrupt before this
  // point has not wiped the plot area.
  port.eraseZone(CurrentGraphCoords().plotArea);
  CurrentTheoryScope theory(graph);
  renderer.Draw();
}

}  // namespace zv
