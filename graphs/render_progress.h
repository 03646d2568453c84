// The progress bar of a slow 3D graph. The graph is rendered offscreen while its views show
// "stand by"; meanwhile a thin bar across the lower part of its plot area, in every view of its
// notebook, fills with dark grey: the left seven eighths while the primitives are collected, the
// rest while they are sorted. The bar is painted straight into the views' windows (the program is
// busy, nothing else paints), and the finished image painted over the graph takes it away.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// The bar of the graph being rendered; one for the process.
struct Bargraph {
  bool on = false;
  ObjHandle graph;
  Zone bar;           // in the graph's pixels, its top-left corner at (0, 0)
  int32_t split = 0;  // where the sort half begins
  int64_t sortSteps = 0;
  int64_t expectedSortSteps = 0;
};
Bargraph& CurrentBargraph();

// Decides whether the current graph shows the bar (the graph's last draw was not quick, and it
// is not drawn for a picture or a file, and it stands in a notebook) and paints both halves
// empty.
void initBargraph(ObjHandle graph, bool forExport);
// Fills half 0 (collecting) or 1 (sorting) up to done / total in every view of the graph's
// notebook.
void AdvanceBargraph(int half, int64_t done, int64_t total);
// The collection has `count` primitives of the `capacity` estimated.
void BargraphCollectStep(int64_t count, int64_t capacity);
// A sort of n primitives is about to start: about n ln n * 1.6 steps are expected.
void EstimateSortSteps(int64_t n);
// One comparison step of the sort; every 256th advances the sort half.
void SortProgressStep();

// The bar shown (when it is) for the length of a render, off again however the render ends.
class BargraphScope {
 public:
  BargraphScope(ObjHandle graph, bool forExport) { initBargraph(graph, forExport); }
  ~BargraphScope() { CurrentBargraph() = Bargraph{}; }
  BargraphScope(const BargraphScope&) = delete;
  BargraphScope& operator=(const BargraphScope&) = delete;
};

}  // namespace zv
