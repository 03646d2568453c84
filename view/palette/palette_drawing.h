// Drawing the palette's buttons on a port: each button's picture is drawn from its code (a
// label, a glyph, a colour swatch, a group's chosen cell) inside a raised frame. Only a window's
// paint calls these.
#pragma once

#include "base/zone.h"
#include "ports/colours.h"
#include "view/palette/palette_grid.h"

namespace zv {

class oGr;

// The fonts and colours the buttons are drawn with for a palette-size setting.
struct PaletteLook {
  PaletteUnit unit;
  int labelFont = 0;    // the labels over blocks of buttons
  int captionFont = 0;  // the words on buttons
  int glyphFont = 0;  // Greek letters and symbols
  int letterFont = 0;  // letters and digits
  int nameFont = 0;    // declared names on the name pages
};
// Makes the fonts for the setting (0 to 3).
PaletteLook InitPaletteFonts(int sizeSetting);

// Draws the button of code in rect: its frame and its picture.
void DrawPaletteButton(oGr& port, int code, const Zone& rect, const PaletteLook& look);
// Draws the button that covers the cell (only from its top-left cell; empty cells are erased).
void DrawPaletteCell(oGr& port, const PaletteGrid& grid, int row, int column, const PaletteLook& look);
// Draws every button of the grid with its top-left corner at origin, and erases empty cells.
void DrawPaletteGrid(oGr& port, const PaletteGrid& grid, ZonePoint origin, const PaletteLook& look);
// What draws the comment-font button's face inside its frame (the comment editor's style
// readout); the program installs it. Without one the button shows its caption.
using ButtonPainter = void (*)(oGr& port, const Zone& rect, const RGBColour& ink);
void SetCommentFontPainter(ButtonPainter painter);
// The short caption a button shows for its command (empty when it shows a glyph instead).
const char* PaletteCaption(int code);

}  // namespace zv
