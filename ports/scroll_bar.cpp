/*
 * Keeps a panorama's scroll position and page steps and shows them in the window's own bar,
 * measured in scroll units shared by the whole program.
 */
#include "ports/scroll_bar.h"

#include <algorithm>

#include "ports/widget.h"

namespace zv {

ScrollUnits& CurrentScrollUnits() {
  static ScrollUnits units;
  return units;
}

ScrollBar* NewScrollBar(const oWidget* owner, bool vertical) { return new ScrollBar(owner, vertical); }

void ScrollBar::setRange(int32_t newPosition, int32_t newPage, int32_t newTotal) {
  const win::HWND window = owner_ != nullptr ? owner_->window() : nullptr;
  if (window != nullptr) {
    const int bar = vertical_ ? win::SB_VERT : win::SB_HORZ;
    // With 100 units and a page of 30 the range is 0 to 70; SetScrollPos below does the redraw.
    win::SetScrollRange(window, bar, 0, std::max(newTotal - newPage, 0), 0);
    if (newTotal - newPage <= 0) newPosition = 0;
    win::SetScrollPos(window, bar, newPosition, 1);
  }
  position = newPosition;
  page = newPage;
  total = newTotal;
  const ScrollUnits& units = CurrentScrollUnits();
  if (owner_ != nullptr) {
    // The lower limit of 1 avoids a division by zero.
    columnsPerPage = owner_->width / std::max(units.horizontal, 1);
    linesPerPage = owner_->height / std::max(units.vertical, 1);
  }
}

}  // namespace zv
