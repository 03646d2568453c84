// The name palette: five pages of buttons, one per class of declared name (Constant, Variable,
// Matrix, D-Linear Operator, Function), which the Full Palette's name groups open, so that a
// declared name is typed by clicking it. A name button sends 0x5600 + the name's number: the
// count of plain-named declarations before it among the propositions of the notebook's main
// theory. The pages are rebuilt from the front notebook whenever its declarations change.
#pragma once

#include <string>

#include "core/objects.h"
#include "view/palette/palette_grid.h"

namespace zv {

class oMeasurePort;

constexpr int kNameClassCount = 5;  // Constant, Variable, Matrix, D-Linear Operator, Function
constexpr int kNamePageRows = 14;
constexpr int kNamePageColumns = 16;
constexpr int kMaxPaletteNames = 256;
constexpr int kFirstNamePageSlot = 0x08;     // sub-palette slots 8-12 hold the classes 1-5
constexpr int kFirstNamePageLabel = 0x6A11;  // the pages' label buttons, class 1-5

// Puts a name button of `columns` cells (two rows high) into the first free place of the page,
// looking from column `column` on down rows 0, 2, 4, ...; column moves on past every column
// with no room. False when the page has no room left (the name is left off).
bool PlaceNameButton(PaletteGrid& page, int& column, int code, int columns);
// Puts the page's label button (two rows) into rows 4 and 5 of the first column whose row 4 is
// free (else the last column) and makes it the page's chosen cell.
void FinishNamePage(PaletteGrid& page, int labelCode);

// Rebuilds the five pages from the declarations of root's propositions (at most the first 256
// plain names), measuring each name in nameFont on port; unit is the palette's cell size.
void RebuildNamePages(ObjHandle root, oMeasurePort& port, int nameFont, PaletteUnit unit);
// Forgets the pages (no palette is shown).
void ClearNamePages();
// The page of class 1-5, or null when the pages have not been built.
const PaletteGrid* NamePage(int kind);
// The text the button of code shows: the name, with "(x)" after a function's.
std::string NameButtonText(int code);

// The declared name a name button's code stands for in root, and whether it is a function; no
// name when no declaration answers the code (a page left from before a declaration went).
struct DeclaredNameKey {
  ObjHandle name;
  bool isFunction = false;
};
DeclaredNameKey GetNameFromKeyNum(ObjHandle root, int code);

}  // namespace zv
