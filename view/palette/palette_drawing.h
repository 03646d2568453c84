// Drawing the palette's buttons on a port: each button's picture is drawn from its code (a
// label, a glyph, a colour swatch, a group's chosen cell) inside a raised frame. Only a window's
// paint calls these.
#pragma once

#include <string>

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
  int captionSize = 7;  // its size in points
  int glyphFont = 0;  // Greek letters and symbols
  int glyphSize = 12;  // its size in points
  int letterFont = 0;  // letters and digits
  int nameFont = 0;    // declared names on the name pages
};
// Makes the fonts for the setting (0 to 3).
PaletteLook InitPaletteFonts(int sizeSetting);

// A pictured palette half the size of the smallest setting (a unit of 12 x 4 pixels).
PaletteLook MiniaturePaletteLook();
// The number of a font of the face, size in points and style.
int PaletteFont(const char* face, int size, bool bold, bool italic);

// Draws the button of code in rect: its frame and its picture (greyed when off).
void DrawPaletteButton(oGr& port, int code, const Zone& rect, const PaletteLook& look, bool off = false);
// Draws a button that shows text in the font.
void DrawLabelledButton(oGr& port, const char* text, int font, const Zone& rect);
// Draws text centred in rect, clipped to it.
void DrawCentredText(oGr& port, const char* text, int font, const Zone& rect, const RGBColour& ink);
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

// The notebook switches the toggle buttons show: rulers (0x6203), auto-simplify (0x6208) and
// auto-casing (0x6209), as the program last copied them in (it redraws the toggles when they
// change).
struct PaletteToggles {
  bool rulers = false;
  bool autoSimplify = false;
  bool autoCasing = false;
  bool operator==(const PaletteToggles&) const = default;
};
PaletteToggles& ToggleTable();
// Whether the button of code is a toggle that is off now (drawn with a hollow mark in grey).
bool ToggleShownOff(int code);

// What a comment style's button (0x60nn, style nn & 0x1F) shows: the style's sample letter in the
// style's face, bold and italic, sizeSteps steps from the palette's glyph size. The program
// installs where it comes from; without a source the button shows the style's number.
struct StyleButtonFace {
  char letter = 0;
  std::string face;
  int sizeSteps = 0;
  bool bold = false;
  bool italic = false;
};
using StyleButtonSource = StyleButtonFace (*)(int style);
void SetStyleButtonSource(StyleButtonSource source);

}  // namespace zv
