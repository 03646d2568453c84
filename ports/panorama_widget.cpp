/*
 * Maps a scrolled area onto a pane: `bounds` holds the part of the panorama now shown, in panorama
 * pixels, and the origin is derived from it so that its start lands on placeZone. revealZone and
 * scrollToPoint go through setPanorama, which has placeAxis pick a whole scroll line per axis,
 * move the pixels with scrollBy and set the bar. Those two first turn a pixel into the point that
 * placeAxis maps back to the wanted line. The scroll units are shared state, measured by
 * setPanorama before it places anything.
 */
#include "ports/panorama_widget.h"

#include <algorithm>

#include "base/errors.h"
#include "ports/display.h"
#include "ports/pane_widget.h"
#include "ports/zone_utils.h"

namespace zv {
namespace {

RGBColour FromColourRef(win::COLORREF colour) {
  return RGBColour{static_cast<uint8_t>(win::GetRValue(colour)), static_cast<uint8_t>(win::GetGValue(colour)),
                   static_cast<uint8_t>(win::GetBValue(colour)), 255};
}

// The scroll units of a window: its default font's average character width and height.
void MeasureScrollUnits(win::HWND window) {
  win::HDC dc = win::GetDC(window);
  win::TEXTMETRIC metrics;
  // Both units are divisors in placeAxis, so they are kept at 1 or more; when the metrics can't be
  // read, the former units stand.
  if (win::GetTextMetrics(dc, &metrics)) {
    CurrentScrollUnits().horizontal = std::max(metrics.tmAveCharWidth, 1);
    CurrentScrollUnits().vertical = std::max(metrics.tmHeight, 1);
  }
  win::ReleaseDC(window, dc);
}

// The point of the panorama the window's scroll bar shows at its start, on one axis: the bar's
// share of the panorama, rounded up over its positions (the range plus one), so that placing an
// axis of the same size again from this point shows the same first line. (Rounded down over the
// range alone, a relayout after a scroll of one line jumped back to the top.)
int32_t FirstFromBar(win::HWND window, int bar, int32_t size) {
  int minimum = 0, maximum = 0;
  if (window == nullptr || !win::GetScrollRange(window, bar, &minimum, &maximum) || minimum >= maximum) return 0;
  const int64_t positions = static_cast<int64_t>(maximum) - minimum + 1;
  const int64_t first = (static_cast<int64_t>(size) * win::GetScrollPos(window, bar) + positions - 1) / positions;
  return static_cast<int32_t>(std::clamp<int64_t>(first, 0, std::max(size - 1, 0)));
}

}  // namespace

PanoramaWidget::~PanoramaWidget() {
  delete horizontalBar;
  delete verticalBar;
}

PaneWidget* PanoramaWidget::openWindow(const char* title, const Zone* zone, uint8_t kindFlags) {
  auto* pane = new PaneWidget;
  pane->inherited = inherited;
  pane->createWindow(title, zone, kindFlags);
  pane->content = this;
  attach(pane, pane->bounds, {0, 0});
  foreground = FromColourRef(InterfaceColour(win::COLOR_WINDOWTEXT));
  background = FromColourRef(InterfaceColour(win::COLOR_WINDOW));
  delete horizontalBar;
  delete verticalBar;
  horizontalBar = NewScrollBar(this, false);
  verticalBar = NewScrollBar(this, true);
  // While the size is -1, revealZone and scrollToPoint do nothing and draw fails its assertion, so
  // setPanorama has to come before the first draw.
  panoramaWidth = -1;
  panoramaHeight = -1;
  return pane;
}

void PanoramaWidget::setPanorama(int32_t newWidth, int32_t newHeight, const ZonePoint* first, bool centre) {
  // A nested call returns at once, so it can't change the size or the bounds between the placing
  // of the two axes.
  if (settingPanorama_) return;
  settingPanorama_ = true;
  const win::HWND own = window();
  MeasureScrollUnits(own);
  // Both bars are read before either axis is placed, because placeAxis gives them new ranges.
  const ZonePoint start = first != nullptr ? *first
                                           : ZonePoint{FirstFromBar(own, win::SB_HORZ, newWidth),
                                                       FirstFromBar(own, win::SB_VERT, newHeight)};
  panoramaWidth = newWidth;
  panoramaHeight = newHeight;
  centred = centre;
  placeAxis(false, newWidth, start.x);
  placeAxis(true, newHeight, start.y);
  clip = bounds;
  if (own != nullptr) win::InvalidateRect(own, nullptr, 1);
  settingPanorama_ = false;
}

void PanoramaWidget::placeAxis(bool vertical, int32_t size, int32_t firstPixel) {
  const int32_t unit = vertical ? CurrentScrollUnits().vertical : CurrentScrollUnits().horizontal;
  const int32_t paneSize = vertical ? height : width;
  const int32_t visible = paneSize / unit;
  int32_t total = (size + unit - 1) / unit;
  int32_t first = 0;
  int32_t offset;  // where the panorama's start shows in the pane
  if (paneSize < size) {
    first = static_cast<int32_t>(static_cast<int64_t>(total - visible + 1) * firstPixel / std::max(size, 1));
    first = std::clamp(first, 0, std::max(total - visible, 0));
    offset = -first * unit;
  } else {
    offset = centred ? (paneSize - size) / 2 : 0;
    total = std::min(total, visible);
  }
  int32_t& low = vertical ? bounds.top : bounds.left;
  int32_t& high = vertical ? bounds.bottom : bounds.right;
  // low is a reference into `bounds`, so scrollBy already shifts it, but by whole units only.
  if (!centred) scrollBy((-offset - low) / unit, vertical);
  low = -offset;  // exact, even when the old start was not on a unit
  high = low + paneSize;
  if (vertical) originY = parent->originY + placeZone.top - bounds.top;
  else originX = parent->originX + placeZone.left - bounds.left;
  ScrollBar* bar = vertical ? verticalBar : horizontalBar;
  if (bar != nullptr) bar->setRange(first, visible, total);
}

int32_t PanoramaWidget::revealedFirst(bool vertical, int32_t low, int32_t high, bool& moves) const {
  const int32_t shownLow = vertical ? bounds.top : bounds.left;
  const int32_t paneSize = (vertical ? bounds.bottom : bounds.right) - shownLow;
  const int32_t size = vertical ? panoramaHeight : panoramaWidth;
  int32_t start = shownLow;
  if (paneSize < size && (low < shownLow || high > shownLow + paneSize)) {
    start = high - low < paneSize ? (low + high - paneSize) / 2 : low;
    moves = true;
  }
  return firstOfLineAt(vertical, start);
}

int32_t PanoramaWidget::firstOfLineAt(bool vertical, int32_t start) const {
  const int32_t paneSize = vertical ? bounds.bottom - bounds.top : bounds.right - bounds.left;
  const int32_t size = vertical ? panoramaHeight : panoramaWidth;
  const int32_t unit = vertical ? CurrentScrollUnits().vertical : CurrentScrollUnits().horizontal;
  // placeAxis maps a point to a line by the share of the panorama it lies at; the point given
  // here is the smallest one it maps to the line that starts at `start`.
  const int64_t total = (size + unit - 1) / unit;
  const int64_t positions = std::max<int64_t>(total - paneSize / unit + 1, 1);
  const int64_t line = std::clamp<int64_t>(start / unit, 0, positions - 1);
  return static_cast<int32_t>((line * size + positions - 1) / positions);
}

void PanoramaWidget::revealZone(const Zone& target) {
  if (panoramaWidth < 0 || panoramaHeight < 0) return;
  bool moves = false;
  const ZonePoint first{revealedFirst(false, target.left, target.right, moves),
                        revealedFirst(true, target.top, target.bottom, moves)};
  // Either axis can set `moves`; the one that stays passes the point of its present line and so is
  // placed there again.
  if (moves) setPanorama(panoramaWidth, panoramaHeight, &first, centred);
}

void PanoramaWidget::scrollToPoint(ZonePoint first) {
  if (panoramaWidth < 0 || panoramaHeight < 0) return;
  const ZonePoint start{firstOfLineAt(false, first.x), firstOfLineAt(true, first.y)};
  setPanorama(panoramaWidth, panoramaHeight, &start, centred);
}

void PanoramaWidget::scrollBy(int32_t amount, bool vertical) {
  if (amount == 0) return;
  // An amount of 3 at unit 16 moves the window's pixels by -48 and `bounds` by +48. Nothing is
  // clamped here and the bars are not set; placeAxis sees to both.
  const int32_t pixels = amount * (vertical ? CurrentScrollUnits().vertical : CurrentScrollUnits().horizontal);
  drawXorOverlay(0);
  if (window() != nullptr) win::ScrollWindow(window(), vertical ? 0 : -pixels, vertical ? -pixels : 0, nullptr, nullptr);
  drawXorOverlay(1);
  OffsetZone(bounds, vertical ? 0 : pixels, vertical ? pixels : 0);
  clip = bounds;
  originX = parent->originX + placeZone.left - bounds.left;
  originY = parent->originY + placeZone.top - bounds.top;
}

void PanoramaWidget::draw() {
  if (panoramaWidth < 0 || panoramaHeight < 0) AssertionFailure("setPanorama() never called");
  const Zone whole{0, 0, panoramaWidth, panoramaHeight, 0, 0};
  Zone visible;
  if (SectZone(clip, whole, visible)) drawContent(visible);
  // The bands around a panorama smaller than the pane, or scrolled past its end.
  const Zone bands[4] = {
      {clip.left, clip.top, clip.right, std::min(clip.bottom, 0), 0, 0},
      {clip.left, std::max(clip.top, panoramaHeight), clip.right, clip.bottom, 0, 0},
      {clip.left, std::max(clip.top, 0), std::min(clip.right, 0), std::min(clip.bottom, panoramaHeight), 0, 0},
      {std::max(clip.left, panoramaWidth), std::max(clip.top, 0), clip.right, std::min(clip.bottom, panoramaHeight), 0, 0},
  };
  // The side bands cover only rows within the panorama, so no corner is erased twice; a band that
  // isn't there comes out empty or inverted and is skipped.
  for (const Zone& band : bands)
    if (band.left < band.right && band.top < band.bottom) eraseZone(band);
}

void PanoramaWidget::invalidate(const Zone* zone) {
  if (parent == nullptr) return;
  // From panorama to parent coordinates: with bounds.top 368 and placeZone.top 0, row 400 becomes
  // row 32.
  Zone shifted = zone != nullptr ? *zone : bounds;
  OffsetZone(shifted, placeZone.left - bounds.left, placeZone.top - bounds.top);
  parent->invalidate(&shifted);
}

bool PanoramaWidget::needsDrawing(const Zone* zone) {
  if (parent == nullptr) return false;
  Zone shifted = zone != nullptr ? *zone : clip;
  OffsetZone(shifted, placeZone.left - bounds.left, placeZone.top - bounds.top);
  return parent->needsDrawing(&shifted);
}

int PanoramaWidget::trackMouse(const TrackMove& move, const TrackEnd& end, const TrackScroll& scroll) {
  if (MouseTracker* tracker = InstalledMouseTracker()) return tracker->trackPanorama(*this, move, end, scroll);
  return oWidget::trackMouse(move, end, scroll);
}

void PanoramaWidget::drawContent(const Zone&) {}

}  // namespace zv
