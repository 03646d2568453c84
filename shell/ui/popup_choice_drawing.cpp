/*
 * Sizes and paints the boxed text of a pop-up choice. Measuring stores the zone's extent, axis and
 * baseline in the choice, and drawing reads them back, so a choice must be measured first with the
 * same font and scale. Both take the text from the menu cache, which loads the menu if needed.
 */
#include "shell/ui/popup_choice_drawing.h"

#include <string>

#include "ports/fonts.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr RGBColour kFrameGrey{191, 191, 191, 255};

// The chosen item's text; empty when the menu or the item is missing.
std::string ChoiceText(const PopupChoice& choice) {
  Menu* menu = GetPopupMenu(choice.menu);
  return menu != nullptr ? menu->CommandText(choice.item) : std::string();
}

void Line(oGr& port, const RGBColour& colour, int x0, int y0, int x1, int y1) {
  port.startDeluxeLine(1, colour, kSolidPattern, kCopyMode);
  port.moveTo(x0, y0);
  port.lineTo(x1, y1);
  port.endLine();
}

// A rectangle outline with its corners cut by one pixel, inset by `inset` into the zone.
void ClippedOutline(oGr& port, const Zone& z, int inset, const RGBColour& colour) {
  // A zone's right and bottom lie one past its last pixel: with right 20 and inset 1 the line
  // falls on 18.
  int left = z.left + inset, top = z.top + inset, right = z.right - 1 - inset,
      bottom = z.bottom - 1 - inset;
  Line(port, colour, left + 1, top, right - 1, top);
  Line(port, colour, right, top + 1, right, bottom - 1);
  Line(port, colour, right - 1, bottom, left + 1, bottom);
  Line(port, colour, left, bottom - 1, left, top + 1);
}

void DrawPopupFrame(oGr& port, const Zone& z) {
  ClippedOutline(port, z, 1, kBlackColour);
  int left = z.left + 3, top = z.top + 3, right = z.right - 1 - 3, bottom = z.bottom - 1 - 3;
  Line(port, kBlackColour, right, top, right, bottom);
  Line(port, kBlackColour, left, bottom, right, bottom);
  Line(port, kFrameGrey, left, top, left, bottom - 1);
  Line(port, kFrameGrey, left, top, right - 1, top);
  ClippedOutline(port, z, 2, kFrameGrey);
}

}  // namespace

// The padding is 5 * s + 1 pixels on each side and 3 * s above and below the text. With ascent 12,
// descent 4 and scale 1 the height is 22, the baseline 15 and the axis 12, both counted from the
// top.
void MeasurePopupChoice(PopupChoice& choice, oGr& port, int font) {
  const FontMetrics& metrics = FontMetricsAtSize(font, port.textScale).metrics;
  int a = metrics.ascent, d = metrics.descent, s = port.wholeScale;
  std::string text = ChoiceText(choice);
  choice.zone.right = choice.zone.left + port.stringWidth(text.c_str(), font) + 10 * s + 2;
  choice.zone.bottom = choice.zone.top + a + d + 6 * s;
  choice.zone.axis = a + 4 * s - (a + d) / 4;
  choice.zone.baseline = a + 3 * s;
}

void DrawPopupChoice(const PopupChoice& choice, oGr& port, int font, int dx, int dy) {
  // Moves a copy, so the measured zone stays put and the same choice can be drawn at other
  // offsets.
  Zone zone = choice.zone;
  zone.left += dx;
  zone.right += dx;
  zone.top += dy;
  zone.bottom += dy;
  int s = port.wholeScale;
  std::string text = ChoiceText(choice);
  port.drawString(text.c_str(), font, zone.left + 5 * s + 1, zone.top + zone.baseline);
  DrawPopupFrame(port, zone);
}

}  // namespace zv
