// The ruler band a paragraph draws above its text while the notebook shows rulers: a base line
// with ticks and labels in the notebook's ruler unit, a marker under each tab stop, the right
// margin bar at the line width, and a row of the tab kinds and the three alignments.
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

// Measures of the band in points, and in pixels where the icons stand.
constexpr int32_t kTickBase = 14, kLongTick = 6, kShortTick = 2, kIconRow = 9, kIconPitch = 24;
constexpr int32_t kIconWidth = 13, kIconHeight = 7, kMarkerHalf = 6;
constexpr int kLabelPoints = 7;
constexpr int32_t kFarthestStop = 32000;
constexpr int kTabKinds = 5, kAlignmentIcons = 3, kFirstAlignmentIcon = 10;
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

void Line(oGr& port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RGBColour& ink) {
  port.paintZone(Zone{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1, 0, 0},
                 ink);
}

// A tab marker: a small triangle pointing up at x, its kind shown by a foot to the left (right
// tab), right (left tab), both (centre) or a dot (decimal, relation).
void DrawTabMarker(oGr& port, int32_t x, int32_t top, uint16_t kind, const RGBColour& ink) {
  for (int32_t row = 0; row < kIconHeight - 2; ++row) Line(port, x - row, top + row, x + row, top + row, ink);
  const int32_t foot = top + kIconHeight - 2;
  if (kind == kTabLeft || kind == kTabCentre) Line(port, x, foot, x + kMarkerHalf, foot, ink);
  if (kind == kTabRight || kind == kTabCentre) Line(port, x - kMarkerHalf, foot, x, foot, ink);
  if (kind == kTabDecimal || kind == kTabRelation) Line(port, x + 2, foot - 1, x + 3, foot, ink);
}

}  // namespace

void DrawParagraphRuler(const eParagraph& paragraph) {
  const auto& context = Layout();
  oGr& port = *context.draw;
  const int32_t scale = context.measure->textScale;
  const Zone& z = context.current;
  const Zone band{z.left, z.top, z.right, z.top + 2 * scale, 0, 0};
  const RGBColour& paper = port.background;
  const RGBColour ink = paper.red + paper.green + paper.blue < kLightBackground ? kWhiteColour : kRulerGrey;
  const Zone saved = port.clip;
  Zone inside{std::max(band.left, saved.left), std::max(band.top, saved.top), std::min(band.right, saved.right),
              std::min(band.bottom, saved.bottom), 0, 0};
  port.frameZone(band, 1, ink, kSolidPattern, kCopyMode);
  port.clipToZone(&inside);
  auto points = [scale](int32_t p) { return (p * scale + 8) / 16; };
  const int32_t base = band.top + points(kTickBase);
  Line(port, band.left, base, band.right, base, ink);

  FontDescription labelFace;
  std::strncpy(labelFace.face, "Helvetica", sizeof labelFace.face - 1);
  labelFace.size = kLabelPoints;
  const int labelFont = FontNumberForSpec(labelFace);
  const UnitTicks ticks = TicksOf(context.rulerUnits);
  const bool inches = context.rulerUnits == kInchUnits;
  for (int32_t i = 1;; ++i) {
    const int32_t x = band.left + points((ticks.numerator * i + ticks.offset) / ticks.denominator);
    if (x >= band.right) break;
    const bool labelled = i % ticks.labelEvery == 0;
    int32_t rise = labelled ? points(kLongTick) : points(kShortTick);
    if (inches && !labelled) rise += (i % 2 == 0 ? 1 : 0) + (i % 4 == 0 ? 1 : 0);
    Line(port, x, base - rise, x, base, ink);
    if (labelled) {
      char label[16];
      std::snprintf(label, sizeof label, "%d", static_cast<int>(ticks.labelStep * (i / ticks.labelEvery)));
      Zone box;
      port.measureString(label, labelFont, box);
      const int32_t top = base - points(kLongTick) + 2 + points(kShortTick) - points(kTickBase);
      port.drawDeluxeString(label, labelFont, x + points(kShortTick), top - box.top + box.baseline, ink,
                            kCopyMode);
    }
  }

  if (paragraph.horizontalAlign == 0) {
    for (const uint16_t stop : paragraph.tabs) {
      if (stop == kUnusedTabStop) continue;
      const int32_t x = band.left + points(TabPosition(stop));
      if (x > kFarthestStop) continue;
      DrawTabMarker(port, x, base + 1, TabKindOf(stop), ink);
    }
  }

  const int32_t iconTop = band.bottom - kIconRow * scale / 16;
  const int32_t right = std::min(band.right, band.left + paragraph.width * scale / 16 + kParagraphRightMargin);
  port.paintZone(Zone{right - kMarkerHalf, base + 2, right, iconTop - 2, 0, 0}, ink);
  Line(port, right, band.top, right, band.bottom, ink);

  for (int n = 1; n <= kTabKinds; ++n)
    DrawTabMarker(port, band.left + n * points(kIconPitch), iconTop, static_cast<uint16_t>(n - 1), ink);
  for (int n = 0; n < kAlignmentIcons; ++n) {
    const int32_t x = band.left + (kFirstAlignmentIcon + n) * points(kIconPitch);
    port.frameZone(Zone{x, iconTop, x + kIconWidth, iconTop + kIconHeight, 0, 0}, 1, ink, kSolidPattern, kCopyMode);
    // The alignment's line: at the left, in the middle or at the right of the icon.
    const int32_t length = kIconWidth / 2;
    const int32_t from = x + 1 + n * (kIconWidth - 2 - length) / 2;
    Line(port, from, iconTop + kIconHeight / 2, from + length, iconTop + kIconHeight / 2, ink);
  }
  port.clipToZone(&saved);
}

void eParagraph::drawAfterChildren() {
  if (Layout().showRulers && !inheritedRuler) DrawParagraphRuler(*this);
}

}  // namespace zv
