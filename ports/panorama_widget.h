// PanoramaWidget: a pane showing a virtual area (the panorama) larger than its window, scrolled
// in units through the window's scroll bars. The notebook view derives from it.
#pragma once

#include <cstdint>

#include "ports/scroll_bar.h"
#include "ports/widget.h"

namespace zv {

class PaneWidget;

class PanoramaWidget : public WindowWidget {
 public:
  PanoramaWidget() = default;
  ~PanoramaWidget() override;

  // Makes a document pane with its own window, this panorama as its content, the interface
  // colours and two scroll bars; the panorama size is unset (-1) until setPanorama.
  PaneWidget* openWindow(const char* title, const Zone* zone, uint8_t kindFlags);

  // The panorama is width x height pixels; `first` is the point to show at the top-left (null:
  // keep the scroll bars' proportion); a panorama smaller than the pane is centred when asked.
  void setPanorama(int32_t panoramaWidth, int32_t panoramaHeight, const ZonePoint* first, bool centred);
  // Scrolls as little as brings `target` (a zone of the panorama) into the pane: an axis on
  // which it is shown already stays; on another, a target smaller than the pane is centred and a
  // larger one shows its start (top or left edge).
  void revealZone(const Zone& target);
  // Scrolls so that the panorama's point `first` stands at the pane's top left, as near as whole
  // scroll lines allow: the line that holds it on each axis, or the last line there is when the
  // panorama ends before it (a panorama the pane holds whole shows from its start).
  void scrollToPoint(ZonePoint first);
  // Scrolls the content by `amount` units on one axis (the window's pixels move).
  void scrollBy(int32_t amount, bool vertical);
  // Draws what of the panorama is in the clip (drawContent) and erases the bands outside it.
  void draw() override;
  void invalidate(const Zone* zone) override;
  bool needsDrawing(const Zone* zone) override;
  int trackMouse(const TrackMove& move, const TrackEnd& end, const TrackScroll& scroll) override;
  // The content of the visible zone (the notebook view draws its notebook).
  virtual void drawContent(const Zone& visible);

  ScrollBar* horizontalBar = nullptr;
  ScrollBar* verticalBar = nullptr;
  int32_t panoramaWidth = -1;
  int32_t panoramaHeight = -1;
  bool centred = false;

 private:
  void placeAxis(bool vertical, int32_t size, int32_t firstPixel);
  // The panorama point that placeAxis turns into the first line showing `low`..`high` on one
  // axis (the line shown now when it shows them already); `moves` is set when that line changes.
  int32_t revealedFirst(bool vertical, int32_t low, int32_t high, bool& moves) const;
  // The smallest point that placeAxis turns into the line holding pixel `start` on one axis.
  int32_t firstOfLineAt(bool vertical, int32_t start) const;
  bool settingPanorama_ = false;
};

}  // namespace zv
