// The scroll bar objects of a panorama: one per axis, mirroring the window's scroll bar, counted in
// the scroll units of the panorama (a character width across, a line height down).
#pragma once

#include <cstdint>

namespace zv {

class oWidget;

class ScrollBar {
 public:
  // `owner` is the widget whose window shows the bar and whose size measures the page steps.
  ScrollBar(const oWidget* owner, bool vertical) : owner_(owner), vertical_(vertical) {}
  virtual ~ScrollBar() = default;
  ScrollBar(const ScrollBar&) = delete;
  ScrollBar& operator=(const ScrollBar&) = delete;

  // Shows `page` of `total` units from `position` in the window's bar (no range when all shows:
  // the position becomes 0), and measures the page steps from the owner's size.
  void setRange(int32_t position, int32_t page, int32_t total);

  bool vertical() const { return vertical_; }
  const oWidget* owner() const { return owner_; }
  // Units a page step moves along this bar.
  int32_t pageStep() const { return vertical_ ? linesPerPage : columnsPerPage; }

  int32_t position = 0;
  int32_t page = 0;
  int32_t total = 0;
  int32_t columnsPerPage = 0;
  int32_t linesPerPage = 0;

 private:
  const oWidget* owner_;
  bool vertical_;
};

// A new scroll bar object for one axis of a panorama.
ScrollBar* NewScrollBar(const oWidget* owner, bool vertical);

// The scroll units: the average character width and the line height of the window's font,
// measured by every setPanorama.
struct ScrollUnits {
  int32_t horizontal = 8;
  int32_t vertical = 16;
};
ScrollUnits& CurrentScrollUnits();

}  // namespace zv
