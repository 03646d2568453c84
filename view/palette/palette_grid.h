// The palette's grids: cells of command codes on a grid of units, the built-in Full and Small
// layouts and the built-in sub-palettes their group buttons open, how equal codes join into one button,
// and which button a point hits.
#pragma once

#include <cstddef>
#include <vector>

#include "base/zone.h"
#include "view/edit/command_codes.h"

namespace zv {

// Which palette the notebook shows (its settings keep the number).
enum class PaletteKind { kNone = 0, kFull = 1, kSmall = 2 };

// Classes (high bytes) of codes that only the palette knows.
constexpr int kPaletteGroupClass = 0x68;   // opens sub-palette (code & 0xFF)
constexpr int kPaletteLabelClass = 0x69;   // a label over a block of buttons
constexpr int kPaletteHeaderClass = 0x6A;  // a sub-palette's header
constexpr int kDigitPairClass = 0x49;      // two digits side by side

struct PaletteButton {
  int code = 0;
};

struct PaletteGrid {
  int rows = 0;
  int columns = 0;
  int chosenRow = -1;  // a sub-palette's cell shown in its group button's place; -1 for none
  int chosenColumn = -1;
  std::vector<PaletteButton> cells;  // rows x columns, row by row

  // The code of a cell; 0 outside the grid.
  int codeAt(int row, int column) const;
  bool isChosen(int row, int column) const { return row == chosenRow && column == chosenColumn; }
};

// A grid of the size with every code 0 and no chosen cell.
PaletteGrid NewPaletteGrid(int rows, int columns);
// A grid of the new size with the same chosen cell and the cells both sizes hold; losing a
// button is an internal error.
PaletteGrid CopyPalette(const PaletteGrid& grid, int rows, int columns);

const PaletteGrid& FullPaletteLayout();
const PaletteGrid& SmallPaletteLayout();
const PaletteGrid& PaletteLayout(PaletteKind kind);  // the Full layout for kNone
// The built-in sub-palette of a slot (a group code's low byte), or null for an empty slot; slots
// 8-12 are empty here, the name pages fill them (sub_palette.h).
const PaletteGrid* BuiltInSubPalette(size_t slot);

// A cell's size in pixels for the palette-size setting (0 to 3; anything else is 0).
struct PaletteUnit {
  int width = 24;
  int height = 8;
};
PaletteUnit PaletteUnitSize(int sizeSetting);

// The block of cells one button covers.
struct CellSpan {
  int top = 0;
  int left = 0;
  int rows = 1;
  int columns = 1;
  bool operator==(const CellSpan&) const = default;
};
CellSpan ButtonSpan(const PaletteGrid& grid, int row, int column);
Zone CellRectFromSpan(const CellSpan& span, PaletteUnit unit);
// The rectangle of the button covering the cell.
Zone GetPaletteCellRect(const PaletteGrid& grid, int row, int column, PaletteUnit unit);
// The grid's size in pixels.
Zone PaletteGridRect(const PaletteGrid& grid, PaletteUnit unit);

// What a point (relative to the grid's top-left corner) hits: nothing outside the grid, on an
// empty cell, a label or a header, nor on the chosen cell unless it is asked to send its code
// (an open sub-palette, whose chosen cell lies over the button pressed and shows the same command).
// A digit pair sends the digit of the half pressed.
struct PaletteHit {
  bool hit = false;
  int row = -1;
  int column = -1;
  int code = 0;    // the code the press sends
  Zone pressed{};  // the button's rectangle inset by 2
};
enum class ChosenCell { kSendsNothing, kSendsItsCode };
PaletteHit HitPaletteButton(const PaletteGrid& grid, ZonePoint point, PaletteUnit unit,
                            ChosenCell chosen = ChosenCell::kSendsNothing);

}  // namespace zv
