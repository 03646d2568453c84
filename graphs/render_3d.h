// The 3D renderer: every plot of a 3D graph is cut into primitives (surface cells, contour cells,
// curve, grid-line and axis segments, ticks, axis names, vector arrows, scatter markers), each
// primitive gets one depth, and the primitives are drawn from the farthest to the nearest over the
// erased plot area (a painter's algorithm); a tag's stem segments and comment are primitives as
// well. Points and colours the plots already hold are not evaluated again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/objects.h"

namespace zv {

class oGr;

// One primitive: which of the graph's plots, which part of it (by plot kind) and how far away.
struct DepthItem {
  int32_t plot;
  int32_t index;
  int32_t depth;
};

// Sorts items[lo, hi) into descending depth: a quicksort with a hole instead of swaps, whose
// equal depths are spread over both sides of the pivot.
void SortDepthItems(DepthItem* items, int lo, int hi);

// An estimate of the primitives the container's plots give, from the graph's resolution.
size_t CountPrimitives3D(ObjHandle container);

// Draws the current 3D graph's plots into port; the plots' failures raise on. A graph whose last
// draw was slow shows its progress in the views of its notebook, unless it is drawn for a picture
// or a file.
void Render3D(oGr& port, ObjHandle graph, bool forExport);

}  // namespace zv
