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
  bool settingPanorama_ = false;
};

}  // namespace zv
