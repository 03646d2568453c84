// The pictures of the palette legends, drawn from data: the whole palette in miniature, palette
// buttons as the palette draws them, key caps with their labels, and the table of apostrophe
// escapes. Only a window's paint calls these.
#pragma once

#include "base/zone.h"
#include "resources/palette_legends.h"
#include "view/palette/palette_drawing.h"

namespace zv {

class oGr;

// The fonts the pictures are drawn with.
struct LegendLook {
  PaletteLook buttons;
  PaletteLook miniature;
  int keyFont = 0;       // a key's single character
  int keyWordFont = 0;   // a key's word (Ctrl, Shift)
  int escapeSymbolFont = 0;
  int escapeLetterFont = 0;
};
LegendLook InitLegendFonts();

// The text a key cap shows for its label: a letter as a capital, anything else as it stands.
const char* KeyCapText(const char* label, char (&buffer)[8]);

// Draws a key cap with its label in rect; a pressed key is drawn dark.
void DrawKeyCap(oGr& port, const char* label, const Zone& rect, const LegendLook& look, bool pressed = false);

// Draws the picture with its top-left corner at `at` (pixels), framed by one black pixel around.
void DrawLegendPicture(oGr& port, const LegendPicture& picture, ZonePoint at, const LegendLook& look);

}  // namespace zv
