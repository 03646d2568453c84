/*
 * Draws short black ticks at the top and bottom edges of a view, at every multiple of a page width
 * from the notebook's left edge. The width is one value shared by all views; SetScreenPageWidth
 * stores it and invalidates each view so the ticks are drawn again. At paint time,
 * DrawPageWidthMarks turns that width into a usable spacing, then into positions.
 */
#include "view/select/page_marks.h"

#include <algorithm>

#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "ports/colours.h"
#include "ports/port.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"
#include "view/layout/relayout.h"

namespace zv {

namespace {

constexpr int32_t kFallbackSpacing = 600;
constexpr int32_t kNarrowestPage = 100;
constexpr int32_t kWidestPage = 25000;

}  // namespace

PageMarks& CurrentPageMarks() {
  static PageMarks marks;
  return marks;
}

void SetScreenPageWidth(int32_t width) {
  if (CurrentPageMarks().screenWidth == width) return;
  CurrentPageMarks().screenWidth = width;
  // The list's cursor is shared: the views are taken first, in case invalidating walks it.
  std::vector<NotebookView*> views;
  for (void* item = ViewList().first(); item != nullptr; item = ViewList().next())
    views.push_back(static_cast<NotebookView*>(item));
  for (NotebookView* view : views) InvalidatePane(view, nullptr);
}

int32_t PageMarkSpacing(int32_t screenWidth) {
  // Both limits are themselves accepted: 100 and 25000 are kept, while 99 or an unset 0 gives 600.
  // The result is therefore never zero, which PageMarkPositions needs for its division.
  return screenWidth < kNarrowestPage || screenWidth > kWidestPage ? kFallbackSpacing : screenWidth;
}

std::vector<int32_t> PageMarkPositions(int32_t x0, int32_t spacing, const Zone& bounds) {
  std::vector<int32_t> positions;
  // Starts at the first multiple, at least 1, that isn't left of 0: x0 = -1500 and spacing 600
  // give g = 3, so x = 300. The 64-bit g keeps the product from overflowing.
  for (int64_t g = std::max<int64_t>(1, (spacing - x0 - 1) / spacing);
       x0 + g * spacing < bounds.right; ++g)
    positions.push_back(static_cast<int32_t>(x0 + g * spacing));
  return positions;
}

void DrawPageWidthMarks(NotebookView* view, oGr& port) {
  if (view == nullptr || view->doc == nullptr || !view->doc->root) return;
  LayoutPass pass(port, &view->doc->settings);
  const Zone& bounds = port.bounds;
  const int32_t spacing = PageMarkSpacing(CurrentPageMarks().screenWidth);
  const int32_t x0 = Hdr(view->doc->root).box.left;
  const int32_t length = PageMarkLength(port.textScale);
  const int32_t width = Layout().finePen;
  const auto tick = [&](int32_t x, int32_t top, int32_t bottom) {
    const ZonePoint corners[4] = {{x, top}, {x + width, top}, {x + width, bottom}, {x, bottom}};
    port.paintPolygon(4, corners, &kBlackColour, kCopyMode, 0);
  };
  for (const int32_t x : PageMarkPositions(x0, spacing, bounds)) {
    tick(x, bounds.top, bounds.top + length);
    tick(x, bounds.bottom - length, bounds.bottom);
  }
}

}  // namespace zv
