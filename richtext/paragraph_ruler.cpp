// The ruler band a paragraph draws above its text while the notebook shows rulers: a base line
// with ticks and labels in the notebook's ruler unit, a marker under each tab stop, the right
// margin bar at the line width, and a row of the tab kinds and the three alignments.
#include "richtext/paragraph_ruler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ports/fonts.h"
#include "ports/port.h"
#include "richtext/layout.h"
#include "richtext/paragraph.h"

namespace zv {

using richtext::Layout;

namespace {

constexpr int32_t kLongTick = 6, kShortTick = 2;
constexpr int kLabelPoints = 7;
constexpr int32_t kFarthestStop = 32000;
constexpr int kLightBackground = 350;  // red + green + blue below this: a dark background
constexpr RGBColour kRulerGrey{64, 64, 64, 255};

struct UnitTicks {
  int32_t numerator, denominator, offset;  // tick i at (numerator * i + offset) / denominator pt
  int32_t labelEvery, labelStep;           // a label every n ticks, reading step * (i / n)
};

UnitTicks TicksOf(int32_t unit) {
  switch (unit) {
    case kCentimetreUnits: return {17, 3, 1, 5, 1};
    case kInchUnits: return {9, 1, 0, 8, 1};  // eighths
    case kPointUnits: return {10, 1, 0, 5, 50};
    default: return {12, 1, 0, 5, 5};  // picas
  }
}

}  // namespace

RulerMetrics RulerMetricsOf(int32_t scale) {
  RulerMetrics m;
  m.scale = scale;
  m.band = 2 * scale;
  m.tickBase = m.points(14);
  m.iconRow = 9 * scale / 16;
  m.iconPitch = m.points(24);
  return m;
}

void DrawTabMarker(const MarkerFill& fill, int32_t x, int32_t top, uint16_t kind) {
  auto line = [&fill](int32_t x0, int32_t y, int32_t x1) {
    fill(Zone{x0, y, x1 + 1, y + 1, 0, 0});
  };
  for (int32_t row = 0; row < kRulerIconHeight - 2; ++row) line(x - row, top + row, x + row);
  const int32_t foot = top + kRulerIconHeight - 2;
  if (kind == kTabLeft || kind == kTabCentre) line(x, foot, x + kRulerMarkerHalf);
  if (kind == kTabRight || kind == kTabCentre) line(x - kRulerMarkerHalf, foot, x);
  if (kind == kTabDecimal || kind == kTabRelation)
    fill(Zone{x + 2, foot - 1, x + 4, foot + 1, 0, 0});
}

namespace {

void Line(oGr& port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RGBColour& ink) {
  port.paintZone(Zone{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1, 0, 0},
                 ink);
}

}  // namespace

void DrawParagraphRuler(const eParagraph& paragraph) {
  const auto& context = Layout();
  oGr& port = *context.draw;
  const RulerMetrics m = RulerMetricsOf(context.measure->textScale);
  const Zone& z = context.current;
  const Zone band{z.left, z.top, z.right, z.top + m.band, 0, 0};
  const RGBColour& paper = port.background;
  const RGBColour ink = paper.red + paper.green + paper.blue < kLightBackground ? kWhiteColour : kRulerGrey;
  const MarkerFill inkFill = [&port, &ink](const Zone& zone) { port.paintZone(zone, ink); };
  const Zone saved = port.clip;
  Zone inside{std::max(band.left, saved.left), std::max(band.top, saved.top), std::min(band.right, saved.right),
              std::min(band.bottom, saved.bottom), 0, 0};
  port.frameZone(band, 1, ink, kSolidPattern, kCopyMode);
  port.clipToZone(&inside);
  const int32_t base = band.top + m.tickBase;
  Line(port, band.left, base, band.right, base, ink);

  FontDescription labelFace;
  std::strncpy(labelFace.face, "Helvetica", sizeof labelFace.face - 1);
  labelFace.size = kLabelPoints;
  const int labelFont = FontNumberForSpec(labelFace);
  const UnitTicks ticks = TicksOf(context.rulerUnits);
  const bool inches = context.rulerUnits == kInchUnits;
  for (int32_t i = 1;; ++i) {
    const int32_t x =
        band.left + m.points((ticks.numerator * i + ticks.offset) / ticks.denominator);
    if (x >= band.right) break;
    const bool labelled = i % ticks.labelEvery == 0;
    int32_t rise = labelled ? m.points(kLongTick) : m.points(kShortTick);
    if (inches && !labelled) rise += (i % 2 == 0 ? 1 : 0) + (i % 4 == 0 ? 1 : 0);
    Line(port, x, base - rise, x, base, ink);
    if (labelled) {
      char label[16];
      std::snprintf(label, sizeof label, "%d", static_cast<int>(ticks.labelStep * (i / ticks.labelEvery)));
      Zone box;
      port.measureString(label, labelFont, box);
      const int32_t top = base - m.points(kLongTick) + 2 + m.points(kShortTick) - m.tickBase;
      port.drawDeluxeString(label, labelFont, x + m.points(kShortTick),
                            top - box.top + box.baseline, ink, kCopyMode);
    }
  }

  if (paragraph.horizontalAlign == 0) {
    for (const uint16_t stop : paragraph.tabs) {
      if (TabPosition(stop) == kUnusedTabPosition) continue;
      const int32_t x = band.left + m.stopOffset(stop);
      if (x > kFarthestStop) continue;
      DrawTabMarker(inkFill, x, base + 1, TabKindOf(stop));
    }
  }

  const int32_t iconTop = band.top + m.iconRowTop();
  const int32_t right = std::min(band.right, band.left + m.marginBarOffset(paragraph));
  port.paintZone(Zone{right - kRulerMarkerHalf, base + 2, right, iconTop - 2, 0, 0}, ink);
  Line(port, right, band.top, right, band.bottom, ink);

  // The icons' left edges stand at the pitches of the row.
  for (int n = 1; n <= kRulerTabKinds; ++n)
    DrawTabMarker(inkFill, band.left + n * m.iconPitch + kRulerMarkerHalf, iconTop,
                  static_cast<uint16_t>(n - 1));
  for (int n = 0; n < kRulerAlignmentIcons; ++n) {
    const int32_t x = band.left + (kRulerFirstAlignmentIcon + n) * m.iconPitch;
    port.frameZone(Zone{x, iconTop, x + kRulerIconWidth, iconTop + kRulerIconHeight, 0, 0}, 1, ink,
                   kSolidPattern, kCopyMode);
    // The alignment's line: at the left, in the middle or at the right of the icon.
    const int32_t length = kRulerIconWidth / 2;
    const int32_t from = x + 1 + n * (kRulerIconWidth - 2 - length) / 2;
    Line(port, from, iconTop + kRulerIconHeight / 2, from + length, iconTop + kRulerIconHeight / 2,
         ink);
  }
  port.clipToZone(&saved);
}

void eParagraph::drawAfterChildren() {
  if (Layout().showRulers && !inheritedRuler) DrawParagraphRuler(*this);
}

}  // namespace zv
