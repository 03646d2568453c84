/*
 * Draws the pictures of the palette legends. InitLegendFonts collects the fonts and palette looks
 * in a LegendLook, which the caller keeps and passes to the drawing calls. DrawLegendPicture
 * switches on the picture's kind, hands the work to the palette's own drawing functions,
 * DrawKeyCap or DrawEscapeTable, and then adds the frame.
 */
#include "view/palette/legend_pictures.h"

#include <cstring>
#include <string>

#include "ports/colours.h"
#include "ports/port.h"
#include "view/palette/palette_grid.h"

namespace zv {
namespace {

// A key cap is a shade rectangle with a lighter face on top; a pressed key uses the darker pair
// and white text.
constexpr RGBColour kKeyShade{154, 154, 154, 255};
constexpr RGBColour kKeyFace{244, 244, 244, 255};
constexpr RGBColour kKeyEdge{85, 85, 85, 255};
constexpr RGBColour kPaletteFace{204, 204, 204, 255};
constexpr RGBColour kPressedShade{60, 60, 60, 255};
constexpr RGBColour kPressedFace{110, 110, 110, 255};

}  // namespace

EscapeFonts InitEscapeFonts() {
  EscapeFonts fonts;
  fonts.symbol = PaletteFont("Symbol", 9, false, false);
  fonts.letter = PaletteFont("Times", 9, false, false);
  return fonts;
}

// The 184 pixels are shared equally, 46 to each of four columns, and a height of 78 has room for
// six rows of 13. An entry starts 4 pixels in and is 40 wide, so it stays inside its column.
void DrawEscapeTable(oGr& port, ZonePoint at, const EscapeFonts& fonts, bool onWhite) {
  const Zone rect{at.x, at.y, at.x + kEscapesWidth, at.y + kEscapesHeight, 0, 0};
  if (onWhite) port.paintZone(rect, kWhiteColour);
  constexpr int kRow = 13;
  const auto columns = LegendEscapeColumns();
  const int columnWidth = (rect.right - rect.left) / static_cast<int>(columns.size());
  for (size_t c = 0; c < columns.size(); ++c) {
    const int left = rect.left + static_cast<int>(c) * columnWidth + 4;
    int top = rect.top;
    for (const LegendEscape& escape : columns[c]) {
      const Zone symbol{left, top, left + 14, top + kRow, 0, 0};
      // This entry has no symbol or letter of its own; the dots take its whole width.
      if (escape.letter == kEscapeMore) {
        DrawCentredText(port, "...", fonts.letter, {left, top, left + 40, top + kRow, 0, 0}, kBlackColour);
      } else {
        if (escape.symbol == kEscapeHBar) {
          // An h with a bar across its stem.
          DrawCentredText(port, "h", fonts.letter, symbol, kBlackColour);
          port.paintZone({symbol.left + 3, symbol.top + 4, symbol.left + 9, symbol.top + 5, 0, 0}, kBlackColour);
        } else {
          // The symbol is a character code in the symbol font, made into a one-character string.
          const char glyph[2] = {static_cast<char>(escape.symbol), 0};
          DrawCentredText(port, glyph, fonts.symbol, symbol, kBlackColour);
        }
        const std::string rest = std::string("= '") + escape.letter;
        DrawCentredText(port, rest.c_str(), fonts.letter, {left + 14, top, left + 40, top + kRow, 0, 0},
                        kBlackColour);
      }
      top += kRow;
    }
  }
}

LegendLook InitLegendFonts() {
  LegendLook look;
  look.buttons = InitPaletteFonts(0);
  look.miniature = MiniaturePaletteLook();
  look.keyFont = PaletteFont("Helvetica", 9, true, false);
  look.keyWordFont = PaletteFont("Helvetica", 6, true, false);
  look.escapes = InitEscapeFonts();
  return look;
}

void DrawKeyCap(oGr& port, const char* label, const Zone& rect, const LegendLook& look, bool pressed) {
  port.paintZone(rect, pressed ? kPressedShade : kKeyShade);
  // The uneven insets leave more shade showing below than above, which makes the key look raised.
  // A 20 by 20 key at the origin gets a face from (2, 1) to (17, 15).
  const Zone face{rect.left + 2, rect.top + 1, rect.right - 3, rect.bottom - 5, 0, 0};
  port.paintZone(face, pressed ? kPressedFace : kKeyFace);
  port.frameZone(face, 1, kKeyEdge, kSolidPattern, kCopyMode);
  // The text may point into this buffer, so it has to live until the label is drawn.
  char buffer[8];
  const char* text = KeyCapText(label, buffer);
  DrawCentredText(port, text, std::strlen(text) > 1 ? look.keyWordFont : look.keyFont, face,
                  pressed ? kWhiteColour : kBlackColour);
}

// Returns either the buffer or the label itself, so both must outlive the result. "a" becomes "A";
// "Ctrl", digits and an empty label come back unchanged.
const char* KeyCapText(const char* label, char (&buffer)[8]) {
  if (label[0] >= 'a' && label[0] <= 'z' && label[1] == 0) {
    buffer[0] = static_cast<char>(label[0] - 'a' + 'A');
    buffer[1] = 0;
    return buffer;
  }
  return label;
}

void DrawLegendPicture(oGr& port, const LegendPicture& picture, ZonePoint at, const LegendLook& look) {
  const Zone rect{at.x, at.y, at.x + picture.width, at.y + picture.height, 0, 0};
  switch (picture.kind) {
    case LegendPictureKind::kPalette:
      port.paintZone(rect, kPaletteFace);
      DrawPaletteGrid(port, FullPaletteLayout(), at, look.miniature);
      // The miniature and the escape table are drawn at their own fixed sizes, so the picture's
      // width and height must match them for the frame to fit.
      break;
    case LegendPictureKind::kButton:
    case LegendPictureKind::kTab:
      DrawPaletteButton(port, picture.code, rect, look.buttons);
      break;
    case LegendPictureKind::kGreyed:
      DrawPaletteButton(port, picture.code, rect, look.buttons, true);
      break;
    case LegendPictureKind::kFace:
      DrawLabelledButton(port, picture.label, look.buttons.captionFont, rect);
      break;
    case LegendPictureKind::kSymbolFace:
      DrawLabelledButton(port, picture.label, look.buttons.glyphFont, rect);
      break;
    case LegendPictureKind::kKey:
      DrawKeyCap(port, picture.label, rect, look);
      break;
    case LegendPictureKind::kEscapes:
      DrawEscapeTable(port, at, look.escapes, true);
      break;
  }
  // The frame lies outside the picture, so the caller must leave a pixel free on every side: a
  // picture 20 wide at x = 10 is framed from 9 to 31.
  port.frameZone({rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1, 0, 0}, 1, kBlackColour,
                 kSolidPattern, kCopyMode);
}

}  // namespace zv
