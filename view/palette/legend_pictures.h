// The pictures of the palette legends, drawn from data: the whole palette in miniature, palette
// buttons as the palette draws them, key caps with their labels, and the table of apostrophe
// escapes. Only a window's paint calls these.
#pragma once

#include "base/zone.h"
#include "resources/palette_legends.h"
#include "view/palette/palette_drawing.h"

namespace zv {

class oGr;

// The fonts of the table of apostrophe escapes: its symbols and its "= 'letter" parts.
struct EscapeFonts {
  int symbol = 0;
  int letter = 0;
};
EscapeFonts InitEscapeFonts();

// The fonts the pictures are drawn with.
struct LegendLook {
  PaletteLook buttons;
  PaletteLook miniature;
  int keyFont = 0;       // a key's single character
  int keyWordFont = 0;   // a key's word (Ctrl, Shift)
  EscapeFonts escapes;
};
LegendLook InitLegendFonts();

// The text a key cap shows for its label: a letter as a capital, anything else as it stands.
const char* KeyCapText(const char* label, char (&buffer)[8]);

// Draws a key cap with its label in rect; a pressed key is drawn dark.
void DrawKeyCap(oGr& port, const char* label, const Zone& rect, const LegendLook& look, bool pressed = false);

// The table of apostrophe escapes, 184 x 78 pixels: four columns of "symbol = 'letter" rows in
// black, its top-left corner at `at`, on white or with white transparent (on what is under it).
constexpr int kEscapesWidth = 184;
constexpr int kEscapesHeight = 78;
void DrawEscapeTable(oGr& port, ZonePoint at, const EscapeFonts& fonts, bool onWhite);

// Draws the picture with its top-left corner at `at` (pixels), framed by one black pixel around.
void DrawLegendPicture(oGr& port, const LegendPicture& picture, ZonePoint at, const LegendLook& look);

}  // namespace zv
