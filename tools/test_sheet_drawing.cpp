// The drawing ports' test sheet, drawn on any port: shapes, every line pattern in every
// direction, text at three sizes in the mapped faces, integral signs and wrapped text.
#include "tools/test_sheet_drawing.h"

#include <cstdio>
#include <string>

#include "ports/fonts.h"
#include "ports/region.h"

namespace {

using zv::RGBColour;
using zv::Zone;

// These four colours serve all the parts below; the fourth number is 255 in each, so they differ
// only in the first three.
constexpr RGBColour kBlue{30, 60, 200, 255};
constexpr RGBColour kRed{210, 40, 40, 255};
constexpr RGBColour kGreen{20, 150, 60, 255};
constexpr RGBColour kGrey{160, 160, 160, 255};

// The style bits are tested one by one, so kFontBold and kFontItalic can be combined with a
// bitwise or, and the default 0 gives a plain face. snprintf cuts a face name that is too long for
// the field and still ends it with a null.
int Font(const char* face, int size, int style = 0) {
  zv::FontDescription description;
  std::snprintf(description.face, sizeof description.face, "%s", face);
  description.size = size;
  description.bold = (style & zv::kFontBold) ? 1 : 0;
  description.italic = (style & zv::kFontItalic) ? 1 : 0;
  return zv::FontNumberForSpec(description);
}

void Heading(zv::oGr& port, const char* text, int x, int y) {
  port.drawDeluxeString(text, Font("Helvetica", 10, zv::kFontBold), x, y, kGrey, zv::kCopyMode);
}

void DrawShapes(zv::oGr& port) {
  Heading(port, "Shapes", 20, 30);
  port.paintZone(Zone{20, 40, 80, 90, 0, 0}, kBlue);
  port.frameZone(Zone{90, 40, 150, 90, 0, 0}, 1, zv::kBlackColour, zv::kSolidPattern, zv::kCopyMode);
  port.frameZone(Zone{160, 40, 220, 90, 0, 0}, 4, kRed, zv::kSolidPattern, zv::kCopyMode);
  port.frameZone(Zone{230, 40, 290, 90, 0, 0}, 1, zv::kBlackColour, zv::kDottedPattern, zv::kCopyMode);
  // paintCircle takes no colour argument, so the green is set in the port beforehand.
  port.setColors(&kGreen, nullptr);
  port.paintCircle(Zone{300, 40, 360, 90, 0, 0});
  // Both pointers go back to null before the star and the horns; paintHorn takes no colour
  // argument either.
  port.setColors(nullptr, nullptr);
  // The points run top, lower right, upper left, upper right, lower left, so each edge skips a
  // corner and the outline crosses itself. The centre is enclosed twice, which shows how a port
  // fills such a polygon.
  const zv::ZonePoint star[] = {{400, 40}, {415, 90}, {375, 58}, {425, 58}, {385, 90}};
  port.paintPolygon(5, star, &kRed, zv::kCopyMode, 1);
  port.paintHorn(Zone{440, 40, 470, 90, 0, 0}, 4, 0, 1);
  port.paintHorn(Zone{480, 40, 510, 90, 0, 0}, 4, 3, 0);
  // Exclusive-or over the shapes, and a region erased out of a filled block.
  port.paintZone(Zone{530, 40, 620, 90, 0, 0}, kBlue);
  // Red covers the blue block from x 560 to 620 and runs 40 units past its right edge, so it lies
  // partly on blue and partly on bare ground.
  port.paintZone(Zone{560, 55, 660, 75, 0, 0}, kRed);
  const Zone hole{675, 45, 735, 85, 0, 0};
  port.paintZone(Zone{670, 40, 800, 90, 0, 0}, kGreen);
  // The hole and the second zone overlap in x 705 to 735, y 55 to 75. The exclusive-or takes that
  // overlap out of the region, so it should stay green while the rest of both zones is erased.
  zv::Region* region = zv::NewZoneRgn(&hole);
  zv::XorRgnZone(*region, Zone{705, 55, 795, 75, 0, 0});
  port.eraseArea(*region);
  zv::DisposeRgn(region);
}

void DrawLinePatterns(zv::oGr& port) {
  Heading(port, "Line patterns: solid, dotted, dashed, sparse; widths 1 and 3", 20, 125);
  // The loop needs the pattern constants to be consecutive integers, and x below uses the same
  // value as a column number.
  for (int pattern = zv::kSolidPattern; pattern <= zv::kSparsePattern; ++pattern) {
    for (int width : {1, 3}) {
      // Each pattern gets a column 200 wide, with width 3 in its right half: pattern value 1 at
      // width 3 starts at 20 + 200 + 100 = 320.
      const int x = 20 + pattern * 200 + (width == 3 ? 100 : 0);
      port.startDeluxeLine(width, zv::kBlackColour, pattern, zv::kCopyMode);
      port.moveTo(x, 140);
      port.lineTo(x + 80, 140);  // flat
      port.moveTo(x, 150);
      port.lineTo(x + 80, 190);  // falling
      port.moveTo(x, 230);
      port.lineTo(x + 80, 190);  // rising
      port.moveTo(x + 90, 140);
      port.lineTo(x + 90, 230);  // steep
      port.endLine();
    }
  }
}

void DrawText(zv::oGr& port) {
  Heading(port, "Faces at 9, 12 and 18 points", 20, 265);
  const char* faces[] = {"Times", "Helvetica", "Courier"};
  const int sizes[] = {9, 12, 18};
  // Three faces at 30 units a row take y from 290 to 380, the baseline of the Symbol line and the
  // exclusive-or text after the loop.
  int y = 290;
  for (const char* face : faces) {
    int x = 20;
    for (int size : sizes) {
      const int font = Font(face, size);
      const std::string text = std::string(face) + " " + std::to_string(size);
      port.drawString(text.c_str(), font, x, y);
      // The next size starts 20 past the width the port itself measured, so a wrong measurement
      // shows up as uneven gaps or overlaps.
      x += port.stringWidth(text.c_str(), font) + 20;
    }
    port.drawString("italic", Font(face, 12, zv::kFontItalic), x, y);
    y += 30;
  }
  // Symbol bytes: alpha beta gamma, integral, sum, plus-minus, not equal.
  port.drawString("abg \xF2 \xE5 \xB1 \xB9", Font("Symbol", 18), 20, y);
  port.drawDeluxeString("Exclusive-or text", Font("Times", 18, zv::kFontBold), 250, y, kRed, zv::kXorMode);
}

void DrawIntegrals(zv::oGr& port) {
  Heading(port, "Integral signs", 440, 265);
  port.integralSign(Zone{440, 280, 456, 360, 0, 0}, 18, 1, 0, 4, 0);
  port.integralSign(Zone{480, 280, 496, 360, 0, 0}, 14, 2, 1, 4, 0);
  port.integralSign(Zone{540, 280, 556, 360, 0, 0}, 14, 3, 0x12, 4, 0);
  port.integralSign(Zone{620, 280, 636, 360, 0, 0}, 14, 2, 3, 4, 0);
  port.integralSign(Zone{700, 280, 716, 360, 0, 0}, 14, 1, 0x10, 3, 0);
}

void DrawWrapped(zv::oGr& port) {
  Heading(port, "Wrapped text in a zone", 20, 430);
  const Zone zone{20, 440, 420, 600, 0, 0};
  // The frame lies 2 units outside the text zone on each side, so text that leaves the zone can be
  // seen against it.
  port.frameZone(Zone{18, 438, 422, 602, 0, 0}, 1, kGrey, zv::kSolidPattern, zv::kCopyMode);
  // An array, not a pointer to the literal, so the text passed on is a writable copy. It holds a
  // forced line break and one word meant to be wider than the 400 unit zone.
  char text[] =
      "A notebook is an outline of assumptions you type and conclusions the program derives from "
      "them. Each conclusion records the steps that made it, and when an assumption changes every "
      "dependent conclusion is recomputed.\r\nA word too wide for the zone, "
      "Supercalifragilisticexpialidociousandthensomemoretextthatgoesonandonwithoutanyblank, is cut.";
  zv::DrawTextInZone(port, text, Font("Times", 12), zone);
  port.drawRuler();
}

}  // namespace

namespace zv {

// The parts use fixed coordinates: shapes down to y 90, line patterns to 230, text on the left
// with the integral signs from x 440 beside it, and the wrapped text to 602. A new part needs free
// space within the 820 by 620 sheet.
void DrawTestSheet(oGr& port) {
  DrawShapes(port);
  DrawLinePatterns(port);
  DrawText(port);
  DrawIntegrals(port);
  DrawWrapped(port);
}

}  // namespace zv
