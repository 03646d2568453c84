/*
 * Paints a lesson's small pictures from lists of marks. InitLessonPictureFonts fills the look, the
 * fonts and palette measures that the drawing calls then take as an argument. For each picture the
 * port's bounds and clip are narrowed to the picture, its marks are painted in list order so that
 * later ones cover earlier ones, and the port is put back. One switch turns a mark into calls of
 * the shape helpers or of the shared key and palette drawing, with positions relative to the
 * picture's corner.
 */
#include "examples/lesson_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "ports/colours.h"
#include "ports/port.h"
#include "view/palette/palette_grid.h"

namespace zv {
namespace {

constexpr int kKeyWidth = 26, kKeyHeight = 27;
constexpr int kButtonSize = 24;
constexpr int kMenuItemHeight = 14;

RGBColour InkColour(LessonInk ink) {
  switch (ink) {
    case LessonInk::kBlack:
      return kBlackColour;
    case LessonInk::kWhite:
      return kWhiteColour;
    case LessonInk::kRed:
      return {220, 0, 0, 255};
    case LessonInk::kOrange:
      return {240, 130, 0, 255};
    case LessonInk::kGrey:
      return {128, 128, 128, 255};
    case LessonInk::kDark:
      return {64, 64, 64, 255};
    case LessonInk::kFace:
      return {204, 204, 204, 255};
    case LessonInk::kNavy:
      return {0, 0, 128, 255};
    case LessonInk::kNote:
      return {255, 240, 150, 255};
    case LessonInk::kHighlight:
      return {160, 190, 240, 255};
  }
  return kBlackColour;
}

void Line(oGr& port, ZonePoint from, ZonePoint to, const RGBColour& colour, int width) {
  port.startDeluxeLine(width, colour, kSolidPattern, kCopyMode);
  port.moveTo(from.x, from.y);
  port.lineTo(to.x, to.y);
  port.endLine();
}

// A shape in the colour with a black outline; points relative to `at`.
void Shape(oGr& port, ZonePoint at, std::initializer_list<ZonePoint> points,
           const RGBColour& fill) {
  // A list may have at most 24 points; the longest used here, the hand's, has 13.
  ZonePoint placed[24];
  int count = 0;
  for (const ZonePoint& point : points) placed[count++] = {at.x + point.x, at.y + point.y};
  port.setColors(&kBlackColour, nullptr);
  port.paintPolygon(count, placed, &fill, kCopyMode, 1);
}

// An ellipse's outline inside the rectangle, two pixels wide.
void Ring(oGr& port, const Zone& rect, const RGBColour& colour) {
  constexpr int kSegments = 40;
  const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  // The radii are one pixel short, so that the two-pixel line stays inside: a rectangle from 0 to
  // 32 gives a centre of 16, a radius of 15 and points from 1 to 31.
  const double rx = (rect.right - rect.left) / 2.0 - 1, ry = (rect.bottom - rect.top) / 2.0 - 1;
  port.startDeluxeLine(2, colour, kSolidPattern, kCopyMode);
  // The loop includes kSegments itself; the 41st point falls on the first and closes the outline.
  for (int i = 0; i <= kSegments; ++i) {
    const double angle = 2 * std::numbers::pi * i / kSegments;
    const int x = static_cast<int>(std::lround(cx + rx * std::cos(angle)));
    const int y = static_cast<int>(std::lround(cy + ry * std::sin(angle)));
    if (i == 0)
      port.moveTo(x, y);
    else
      port.lineTo(x, y);
  }
  port.endLine();
}

Zone Around(const Zone& rect, int margin) {
  return {rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin, 0, 0};
}

void Arrow(oGr& port, ZonePoint from, ZonePoint to, const RGBColour& colour) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  // Guards the division below; an arrow with both ends on one point draws nothing.
  if (length < 1) return;
  const double ux = dx / length, uy = dy / length;
  constexpr double kHeadLength = 8, kHeadHalf = 4;
  // The shaft stops where the head begins, so its width does not show around the tip. From (0, 0)
  // to (20, 0) the base is (12, 0) and the head's corners are (20, 0), (12, 4) and (12, -4).
  const ZonePoint base{static_cast<int>(std::lround(to.x - ux * kHeadLength)),
                       static_cast<int>(std::lround(to.y - uy * kHeadLength))};
  Line(port, from, base, colour, 2);
  const ZonePoint head[3] = {to,
                             {static_cast<int>(std::lround(base.x - uy * kHeadHalf)),
                              static_cast<int>(std::lround(base.y + ux * kHeadHalf))},
                             {static_cast<int>(std::lround(base.x + uy * kHeadHalf)),
                              static_cast<int>(std::lround(base.y - ux * kHeadHalf))}};
  port.setColors(&colour, nullptr);
  port.paintPolygon(3, head, &colour, kCopyMode, 1);
}

// Two forms share this mark: with a width, the text is the label of a single key; with none, each
// character of the text is a key of its own, set one key width after the last.
void Keys(oGr& port, const LessonMark& mark, ZonePoint at, const LessonPictureLook& look) {
  if (mark.width > 0) {  // one key named by its label
    const Zone rect{at.x, at.y, at.x + mark.width, at.y + mark.height, 0, 0};
    DrawKeyCap(port, mark.text, rect, look.legend, (mark.flags & kMarkDark) != 0);
    if ((mark.flags & kMarkRinged) != 0) Ring(port, Around(rect, 3), InkColour(LessonInk::kRed));
    return;
  }
  for (size_t i = 0; mark.text[i] != 0; ++i) {
    const char key = mark.text[i];
    const int left = at.x + static_cast<int>(i) * kKeyWidth;
    const Zone rect{left, at.y, left + kKeyWidth, at.y + kKeyHeight, 0, 0};
    const char label[2] = {key, 0};
    // dark and ringed are sets of characters: with text "abc" and dark "b" the middle key is dark,
    // and a character that occurs twice in the text is marked both times. The loop stops at the
    // terminator, so strchr is not asked for it; it would find it in any string.
    DrawKeyCap(port, label, rect, look.legend, std::strchr(mark.dark, key) != nullptr);
    if (std::strchr(mark.ringed, key) != nullptr)
      Ring(port, Around(rect, 3), InkColour(LessonInk::kRed));
  }
}

void Menu(oGr& port, const LessonMark& mark, const Zone& rect, const LessonPictureLook& look) {
  port.paintZone(rect, kWhiteColour);
  port.frameZone(rect, 1, kBlackColour, kSolidPattern, kCopyMode);
  const std::string items = mark.text;
  // Items count from 1, so a code of 0 highlights none.
  int top = rect.top + 2, index = 1;
  // The <= gives an empty last item its row and still ends the loop: "Cut|Copy" has start 0, then
  // 4, then 9, which is past the size of 8. No row begins at or below the rectangle's bottom.
  for (size_t start = 0; start <= items.size() && top < rect.bottom;
       ++index, top += kMenuItemHeight) {
    size_t end = items.find('|', start);
    if (end == std::string::npos) end = items.size();
    std::string item = items.substr(start, end - start);
    start = end + 1;
    // A closing '>' is a sign, not text: it is cut off and drawn at the right end of the row. The
    // test for empty comes first, as back() needs a character.
    const bool submenu = !item.empty() && item.back() == '>';
    if (submenu) item.pop_back();
    const bool chosen = index == mark.code;
    const Zone row{rect.left + 2, top, rect.right - 2, top + kMenuItemHeight, 0, 0};
    if (chosen) port.paintZone(row, InkColour(LessonInk::kNavy));
    const RGBColour& ink = chosen ? kWhiteColour : kBlackColour;
    port.drawDeluxeString(item.c_str(), look.fonts[static_cast<int>(LessonFont::kMenu)],
                          row.left + 14, row.bottom - 4, ink, kCopyMode);
    if (submenu)
      port.drawDeluxeString(">", look.fonts[static_cast<int>(LessonFont::kMenu)], row.right - 10,
                            row.bottom - 4, ink, kCopyMode);
  }
}

void Mouse(oGr& port, ZonePoint at) {
  const RGBColour body{225, 225, 225, 255};
  // The cord is drawn before the body and the button lines after it, because the body's fill
  // covers what lies beneath.
  Line(port, {at.x + 16, at.y + 9}, {at.x + 16, at.y + 4}, kBlackColour, 1);
  Line(port, {at.x + 16, at.y + 4}, {at.x + 24, at.y + 1}, kBlackColour, 1);
  Shape(port, at, {{9, 12}, {12, 9}, {20, 9}, {23, 12}, {23, 25}, {20, 29}, {12, 29}, {9, 25}},
        body);
  Line(port, {at.x + 9, at.y + 17}, {at.x + 23, at.y + 17}, kBlackColour, 1);
  Line(port, {at.x + 16, at.y + 9}, {at.x + 16, at.y + 17}, kBlackColour, 1);
}

void Icon(oGr& port, int kind, ZonePoint at) {
  const Zone box{at.x, at.y, at.x + 9, at.y + 9, 0, 0};
  if (kind == 1) {  // a conclusion's triangle
    Shape(port, at, {{0, 0}, {8, 4}, {0, 8}}, kWhiteColour);
    return;
  }
  port.paintZone(box, kWhiteColour);
  port.frameZone(box, 1, kBlackColour, kSolidPattern, kCopyMode);
  if (kind == 2) port.paintZone({at.x + 3, at.y + 3, at.x + 6, at.y + 6, 0, 0}, kBlackColour);
}

// The kinds share one set of fields whose meaning changes: x2 and y2 are an end point for lines
// and arrows but a palette cell for kPaletteAt, and width is the thickness for kLine. rect
// therefore means something only to kinds that have a size.
void DrawMark(oGr& port, const LessonMark& mark, ZonePoint origin, const LessonPictureLook& look) {
  const ZonePoint at{origin.x + mark.x, origin.y + mark.y};
  const ZonePoint end{origin.x + mark.x2, origin.y + mark.y2};
  const Zone rect{at.x, at.y, at.x + mark.width, at.y + mark.height, 0, 0};
  const RGBColour ink = InkColour(mark.ink);
  switch (mark.kind) {
    case LessonMarkKind::kFill:
      port.paintZone(rect, ink);
      return;
    case LessonMarkKind::kFrame:
      port.frameZone(rect, 1, ink, kSolidPattern, kCopyMode);
      return;
    case LessonMarkKind::kDotted:
      port.frameZone(rect, 1, ink, kDottedPattern, kCopyMode);
      return;
    case LessonMarkKind::kLine:
      Line(port, at, end, ink, mark.width);
      return;
    case LessonMarkKind::kArrow:
      Arrow(port, at, end, ink);
      return;
    case LessonMarkKind::kRing:
      Ring(port, rect, ink);
      return;
    case LessonMarkKind::kText:
      port.drawDeluxeString(mark.text, look.fonts[static_cast<int>(mark.font)], at.x, at.y, ink,
                            kCopyMode);
      return;
    case LessonMarkKind::kKeys:
      Keys(port, mark, at, look);
      return;
    case LessonMarkKind::kButton: {
      const Zone button{at.x, at.y, at.x + kButtonSize, at.y + kButtonSize, 0, 0};
      DrawPaletteButton(port, mark.code, button, look.legend.buttons,
                        (mark.flags & kMarkDark) != 0);
      if ((mark.flags & kMarkRinged) != 0)
        Ring(port, Around(button, 4), InkColour(LessonInk::kRed));
      return;
    }
    case LessonMarkKind::kPalette:
      DrawPaletteGrid(port, FullPaletteLayout(), at, look.legend.miniature);
      return;
    case LessonMarkKind::kPaletteAt: {
      // The grid is shifted so that cell (x2, y2) lands at the mark's position: with x2 = 3 and a
      // unit 20 wide it starts 60 pixels to the left. The bounds set in DrawLessonDrawing keep the
      // rest of the grid inside the picture.
      const PaletteUnit unit = look.legend.buttons.unit;
      DrawPaletteGrid(port, FullPaletteLayout(),
                      {at.x - mark.x2 * unit.width, at.y - mark.y2 * unit.height},
                      look.legend.buttons);
      return;
    }
    case LessonMarkKind::kSubPalette:
      if (const PaletteGrid* grid = BuiltInSubPalette(static_cast<size_t>(mark.code))) {
        DrawPaletteGrid(port, *grid, at, look.legend.buttons);
        const Zone area = PaletteGridRect(*grid, look.legend.buttons.unit);
        // The frame runs one pixel outside the grid, so that it does not cover the buttons' edges.
        port.frameZone({at.x - 1, at.y - 1, at.x + area.right - area.left + 1,
                        at.y + area.bottom - area.top + 1, 0, 0},
                       1, kBlackColour, kSolidPattern, kCopyMode);
      }
      return;
    case LessonMarkKind::kPointer:
      // The tip is the first point, (0, 0), so the mark's position is the spot pointed at.
      Shape(port, at, {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {10, 18}, {7, 11}, {12, 11}},
            kWhiteColour);
      return;
    case LessonMarkKind::kHand:
      Shape(port, at,
            {{-1, 0},
             {2, 0},
             {3, 1},
             {3, 7},
             {11, 8},
             {12, 9},
             {12, 16},
             {9, 20},
             {1, 20},
             {-5, 13},
             {-5, 11},
             {-3, 10},
             {-1, 12}},
            kWhiteColour);
      return;
    case LessonMarkKind::kGrab:
      Shape(port, at, {{-6, -3}, {6, -5}, {9, -1}, {9, 8}, {6, 12}, {-4, 12}, {-8, 6}},
            kWhiteColour);
      Line(port, {at.x - 2, at.y - 3}, {at.x - 2, at.y + 2}, kBlackColour, 1);
      Line(port, {at.x + 2, at.y - 4}, {at.x + 2, at.y + 2}, kBlackColour, 1);
      Line(port, {at.x + 6, at.y - 4}, {at.x + 6, at.y + 2}, kBlackColour, 1);
      return;
    case LessonMarkKind::kMouse:
      Mouse(port, at);
      return;
    case LessonMarkKind::kIcon:
      Icon(port, mark.code, at);
      return;
    case LessonMarkKind::kMenu:
      Menu(port, mark, rect, look);
      return;
    case LessonMarkKind::kCaret:
      Line(port, at, {at.x, at.y + mark.height}, kBlackColour, 1);
      return;
  }
}

}  // namespace

LessonPictureLook InitLessonPictureFonts() {
  LessonPictureLook look;
  look.legend = InitLegendFonts();
  // The slot is the enum's value, the same index that Menu and DrawMark use to read the font, so a
  // new LessonFont needs its own line here.
  auto set = [&look](LessonFont font, int number) { look.fonts[static_cast<int>(font)] = number; };
  set(LessonFont::kMaths, PaletteFont("Times", 12, false, false));
  set(LessonFont::kItalic, PaletteFont("Times", 12, false, true));
  set(LessonFont::kScript, PaletteFont("Times", 9, false, false));
  set(LessonFont::kSymbol, PaletteFont("Symbol", 12, false, false));
  set(LessonFont::kSmall, PaletteFont("Helvetica", 7, false, false));
  set(LessonFont::kMenu, PaletteFont("Helvetica", 8, false, false));
  set(LessonFont::kBold, PaletteFont("Helvetica", 8, true, false));
  set(LessonFont::kSymbolScript, PaletteFont("Symbol", 9, false, false));
  return look;
}

// With clear set, neither the white ground nor the frame is drawn, and the marks go straight onto
// what the port already shows.
void DrawLessonDrawing(oGr& port, const LessonDrawing& drawing, ZonePoint at,
                       const LessonPictureLook& look, bool clear) {
  const Zone rect{at.x, at.y, at.x + drawing.width, at.y + drawing.height, 0, 0};
  // The marks stay inside the picture, also those that clip themselves and then give the port
  // its whole bounds back (the palette's buttons).
  const Zone bounds = port.bounds, clip = port.clip;
  // The picture's rectangle is cut to the old bounds as well: with a right edge at 110 and bounds
  // that end at 100, 100 is used.
  port.bounds = {std::max(rect.left, bounds.left),
                 std::max(rect.top, bounds.top),
                 std::min(rect.right, bounds.right),
                 std::min(rect.bottom, bounds.bottom),
                 0,
                 0};
  port.clip = port.bounds;
  if (!clear) port.paintZone(rect, kWhiteColour);
  for (const LessonMark& mark : drawing.marks) DrawMark(port, mark, at, look);
  // Put back before the frame is drawn, since that lies one pixel outside the picture and would
  // otherwise be clipped away.
  port.bounds = bounds;
  port.clip = clip;
  if (!clear) port.frameZone(Around(rect, 1), 1, kBlackColour, kSolidPattern, kCopyMode);
}

}  // namespace zv
