// The measures of a paragraph's ruler band, shared by its drawing and by the mouse work on it, and
// the tab marker shape drawn on the band and dragged over it.
#pragma once

#include <cstdint>
#include <functional>

#include "base/zone.h"
#include "richtext/paragraph.h"

namespace zv {

// Sizes in pixels of the icons on the band.
constexpr int32_t kRulerIconWidth = 13, kRulerIconHeight = 7, kRulerMarkerHalf = 6;
// The tab kinds' icons stand at pitches 1 to 5 of the icon row, the alignments' at 10 to 12.
constexpr int kRulerTabKinds = 5, kRulerAlignmentIcons = 3, kRulerFirstAlignmentIcon = 10;

// The band's measures in device units at a text scale (device units per point, in sixteenths).
struct RulerMetrics {
  int32_t scale = 16;
  int32_t band = 32;       // the band's height (32 points)
  int32_t tickBase = 14;   // the base line's offset from the band's top
  int32_t iconRow = 9;     // the icon row's height, at the band's bottom
  int32_t iconPitch = 24;  // the distance between the icons of the row
  // A length in points as device units, rounded.
  int32_t points(int32_t p) const { return (p * scale + 8) / 16; }
  // The offset of a tab stop from the paragraph's left edge.
  int32_t stopOffset(uint16_t stop) const { return points(TabPosition(stop)); }
  // The offset of the right-margin bar from the paragraph's left edge.
  int32_t marginBarOffset(const eParagraph& paragraph) const {
    return paragraph.width * scale / 16 + kParagraphRightMargin;
  }
  // The offset of the icon row's top from the band's top.
  int32_t iconRowTop() const { return band - iconRow; }
};
RulerMetrics RulerMetricsOf(int32_t scale);

// Fills one zone of a marker (the port's ink, or an inversion while it is dragged).
using MarkerFill = std::function<void(const Zone& zone)>;
// A tab marker of the kind: a small triangle pointing up at x from top, its kind shown by a foot to
// the right (left stop), left (right stop), both (centre) or a dot (decimal, relation).
void DrawTabMarker(const MarkerFill& fill, int32_t x, int32_t top, uint16_t kind);

}  // namespace zv
