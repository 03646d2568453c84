/*
 * Shows the progress of a slow 3D draw as a bar painted directly into the views of the graph's
 * notebook. A single shared Bargraph holds its place and counters: initBargraph lays it out and
 * turns it on, collection fills the first part and sorting the second, both through
 * AdvanceBargraph. While the bar is off, nothing is painted. EstimateSortSteps has to precede the
 * sort steps it gives a total to.
 */
#include "graphs/render_progress.h"

#include <algorithm>
#include <cmath>

#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_metrics.h"
#include "ports/colours.h"
#include "ports/port.h"
#include "ports/zone_utils.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

constexpr RGBColour kBarDone{64, 64, 64, 255};
constexpr RGBColour kBarToDo{180, 180, 255, 255};
constexpr int64_t kSortStepsPerAdvance = 256;
constexpr double kSortStepsPerItemLog = 1.6;

// Where the graph's top-left corner stands in its notebook's views.
ZonePoint GraphOriginInViews(ObjHandle graph) {
  // GetAbsBox leaves its result in the layout context, so the box is read while the scope is still
  // open.
  LayoutContextScope scope;
  GetAbsBox(graph);
  return ZonePoint{Layout().drawBox.left, Layout().drawBox.top};
}

// Paints the zone (in the graph's pixels) in the colour in every view of the graph's notebook,
// within what each view shows.
void PaintInViews(const Bargraph& b, Zone zone, const RGBColour& colour) {
  // An empty zone is normal: the finished part has no width at the start, the remaining part none
  // at the end.
  if (zone.right <= zone.left) return;
  NotebookDoc* doc = DocOfObj(b.graph);
  if (doc == nullptr) return;
  const ZonePoint origin = GraphOriginInViews(b.graph);
  OffsetZone(zone, origin.x, origin.y);
  for (int i = 0; i < doc->viewCount; ++i) {
    oGr* port = PanePort(doc->views[i]);
    Zone shown;
    if (port == nullptr || !SectZone(zone, port->bounds, shown)) continue;
    port->paintZone(shown, colour);
  }
}

}  // namespace

Bargraph& CurrentBargraph() {
  static Bargraph bargraph;
  return bargraph;
}

void initBargraph(ObjHandle graph, bool forExport) {
  Bargraph& b = CurrentBargraph();
  // Cleared before the tests, so nothing of an earlier graph's bar outlasts an early return.
  b = Bargraph{};
  // A graph outside a notebook (a picture being drawn) has no views to show the bar in.
  if (forExport || (GraphOf(graph).flags & kGraphQuickDraw) != 0 || DocOfObj(graph) == nullptr)
    return;
  const GraphCoords& c = CurrentGraphCoords();
  const Zone& p = c.plotArea;
  b.graph = graph;
  // The bar takes the middle three quarters of the width, three quarters of the way down: a plot
  // area 800 wide and 400 high from 0 gives left 100, right 700 and top 300.
  b.bar.left = (7 * p.left + p.right) / 8;
  b.bar.right = (7 * p.right + p.left) / 8;
  b.bar.top = (3 * p.bottom + p.top) / 4;
  b.bar.bottom = b.bar.top + std::max<int32_t>(1, CurrentGraphMetrics().unit / 4);
  // From where the graph is drawn to the graph's own top-left corner.
  const Zone atOrigin = GraphPixelBox(graph, 0, 0);
  OffsetZone(b.bar, atOrigin.left - c.box.left, atOrigin.top - c.box.top);
  // Collection gets seven eighths of the length: from 100 to 700 the split falls at 625.
  b.split = b.bar.left + (b.bar.right - b.bar.left) * 7 / 8;
  b.on = true;
  // Only works once b.on is set; zero done in both parts paints the whole bar as still to do.
  AdvanceBargraph(0, 0, 1);
  AdvanceBargraph(1, 0, 1);
}

void AdvanceBargraph(int half, int64_t done, int64_t total) {
  const Bargraph& b = CurrentBargraph();
  if (!b.on) return;
  const int32_t left = half == 0 ? b.bar.left : b.split;
  const int32_t right = half == 0 ? b.split : b.bar.right;
  // From 100 to 625, 256 of 1024 items fill 525 * 256 / 1024 = 131 pixels, so x is 231. A total of
  // 0 counts as 1 to avoid dividing by zero, and the min below keeps x inside the part when the
  // count exceeds its estimate.
  const int64_t filled = (right - left) * std::max<int64_t>(done, 0) / std::max<int64_t>(total, 1);
  const int32_t x = static_cast<int32_t>(std::min<int64_t>(left + filled, right));
  PaintInViews(b, Zone{left, b.bar.top, x, b.bar.bottom, 0, 0}, kBarDone);
  PaintInViews(b, Zone{x, b.bar.top, right, b.bar.bottom, 0, 0}, kBarToDo);
}

void BargraphCollectStep(int64_t count, int64_t capacity) { AdvanceBargraph(0, count, capacity); }

void EstimateSortSteps(int64_t n) {
  Bargraph& b = CurrentBargraph();
  b.sortSteps = 0;
  // 1000 items give 1000 * 6.9 * 1.6, about 11000 steps. Fewer than two items are set to 1, as the
  // logarithm would give 0 or no finite value.
  b.expectedSortSteps =
      n < 2 ? 1
            : static_cast<int64_t>(static_cast<double>(n) * std::log(static_cast<double>(n)) *
                                   kSortStepsPerItemLog);
}

void SortProgressStep() {
  Bargraph& b = CurrentBargraph();
  if (!b.on) return;
  // Repainting on every 256th step keeps the cost of painting small beside the sort itself.
  if (++b.sortSteps % kSortStepsPerAdvance == 0)
    AdvanceBargraph(1, b.sortSteps, b.expectedSortSteps);
}

}  // namespace zv
