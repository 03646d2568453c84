// The palette's grids: the built-in layouts and sub-palettes, how equal codes join into one
// button, and what a press at a point sends.
#include <gtest/gtest.h>

#include "view/palette/palette_grid.h"
#include "view/palette/sub_palette.h"

namespace zv {
namespace {

constexpr PaletteUnit kUnit{24, 8};

// The middle of the cell in the grid's pixels.
ZonePoint MiddleOf(int row, int column, PaletteUnit unit = kUnit) {
  return {column * unit.width + unit.width / 2, row * unit.height + unit.height / 2};
}

TEST(PaletteGrid, TheBuiltInLayoutsHaveTheirSizes) {
  EXPECT_EQ(FullPaletteLayout().rows, 14);
  EXPECT_EQ(FullPaletteLayout().columns, 21);
  EXPECT_EQ(SmallPaletteLayout().rows, 8);
  EXPECT_EQ(SmallPaletteLayout().columns, 21);
  EXPECT_EQ(PaletteGridRect(FullPaletteLayout(), kUnit), (Zone{0, 0, 504, 112, 0, 0}));
  // The toolbar's default cells: the graph row and the surface row.
  EXPECT_EQ(FullPaletteLayout().codeAt(1, 0), 0x7400);
  EXPECT_EQ(FullPaletteLayout().codeAt(4, 8), 0x7461);
  EXPECT_EQ(FullPaletteLayout().codeAt(13, 9), 0x4900);
  EXPECT_EQ(FullPaletteLayout().codeAt(6, 20), 0x6904);
  EXPECT_EQ(FullPaletteLayout().codeAt(14, 0), 0);  // outside
}

TEST(PaletteGrid, EqualCodesMakeOneButtonCutIntoBlocks) {
  const PaletteGrid& full = FullPaletteLayout();
  struct Case {
    int row, column;
    CellSpan span;
  } cases[] = {
      {2, 0, {1, 0, 3, 1}},    // the three rows of 7400 are one button
      {0, 4, {0, 0, 1, 9}},    // a label runs along its row
      {10, 3, {8, 3, 3, 1}},   // Collect: rows 8 to 10
      {12, 0, {11, 0, 3, 1}},  // AutoSimplify: rows 11 to 13
      {5, 17, {4, 17, 2, 1}},  // a name page above a label: two rows
      {13, 9, {13, 9, 1, 1}},  // a digit pair is one row high
      {13, 15, {13, 15, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonSpan(full, c.row, c.column), c.span) << c.row << "," << c.column;
  }
  EXPECT_EQ(GetPaletteCellRect(full, 3, 0, kUnit), (Zone{0, 8, 24, 32, 0, 0}));
  EXPECT_EQ(GetPaletteCellRect(full, 3, 0, PaletteUnitSize(3)), (Zone{0, 12, 36, 48, 0, 0}));
  EXPECT_EQ(PaletteUnitSize(7).width, 24);  // any other setting is the smallest
}

TEST(PaletteGrid, APressSendsTheButtonsCodeOnceWhereverItLands) {
  const PaletteGrid& full = FullPaletteLayout();
  for (int row = 1; row <= 3; ++row) {
    const PaletteHit hit = HitPaletteButton(full, MiddleOf(row, 0), kUnit);
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.code, 0x7400);
    EXPECT_EQ(hit.pressed, (Zone{2, 10, 22, 30, 0, 0}));  // the button inset by 2
  }
  // Labels, empty cells and points outside hit nothing.
  EXPECT_FALSE(HitPaletteButton(full, MiddleOf(0, 3), kUnit).hit);
  EXPECT_FALSE(HitPaletteButton(full, {-1, 10}, kUnit).hit);
  EXPECT_FALSE(HitPaletteButton(full, MiddleOf(14, 0), kUnit).hit);
  EXPECT_FALSE(HitPaletteButton(NewPaletteGrid(2, 2), MiddleOf(0, 0), kUnit).hit);
}

TEST(PaletteGrid, EachHalfOfADigitPairTypesItsDigit) {
  const PaletteGrid& full = FullPaletteLayout();
  struct Case {
    int column, dx, code;
  } cases[] = {
      {9, 3, 0x0F30},   // 4900: left 0
      {9, 20, 0x0F31},  // right 1
      {12, 3, 0x0F36},  // 4906: 6
      {13, 20, 0x0F39},  // 4908: 9
      {14, 3, 0x12A5},  // 490A: infinity
      {14, 20, 0x0F2E},  // and the point
  };
  for (const Case& c : cases) {
    const PaletteHit hit = HitPaletteButton(full, {c.column * 24 + c.dx, 13 * 8 + 4}, kUnit);
    EXPECT_EQ(hit.code, c.code) << c.column << " +" << c.dx;
  }
}

TEST(PaletteGrid, SubPalettesShowTheirChosenCellWhichSendsOnlyWhenAsked) {
  const PaletteGrid* roots = SubPalette(0x680F);
  ASSERT_NE(roots, nullptr);
  EXPECT_EQ(roots->codeAt(roots->chosenRow, roots->chosenColumn), 0x4304);  // square root
  EXPECT_FALSE(HitPaletteButton(*roots, MiddleOf(1, 1), kUnit).hit);
  EXPECT_EQ(HitPaletteButton(*roots, MiddleOf(1, 1), kUnit, ChosenCell::kSendsItsCode).code, 0x4304);
  EXPECT_FALSE(HitPaletteButton(*roots, MiddleOf(1, 0), kUnit, ChosenCell::kSendsItsCode).hit);
  EXPECT_EQ(HitPaletteButton(*roots, MiddleOf(1, 2), kUnit).code, 0x4303);
  EXPECT_FALSE(HitPaletteButton(*roots, MiddleOf(1, 0), kUnit).hit);  // the header
  // Every group button of both layouts opens a sub-palette whose chosen cell holds a button,
  // except the pages of declared names.
  for (const PaletteGrid* layout : {&FullPaletteLayout(), &SmallPaletteLayout()})
    for (const PaletteButton& cell : layout->cells) {
      if (CodeClass(cell.code) != kPaletteGroupClass) continue;
      const PaletteGrid* sub = SubPalette(cell.code);
      if (cell.code >= 0x6808 && cell.code <= 0x680C) {
        EXPECT_EQ(sub, nullptr);
        continue;
      }
      ASSERT_NE(sub, nullptr) << std::hex << cell.code;
      EXPECT_NE(sub->codeAt(sub->chosenRow, sub->chosenColumn), 0) << std::hex << cell.code;
    }
  EXPECT_EQ(SubPalette(0x6840), nullptr);
  EXPECT_EQ(SubPalette(0x7001), nullptr);
}

TEST(PaletteGrid, CopyingKeepsTheButtonsAndTheChosenCell) {
  PaletteGrid grid = NewPaletteGrid(3, 3);
  grid.chosenRow = 1;
  grid.chosenColumn = 2;
  grid.cells[4].code = 0x7001;
  const PaletteGrid bigger = CopyPalette(grid, 4, 5);
  EXPECT_EQ(bigger.codeAt(1, 1), 0x7001);
  EXPECT_EQ(bigger.codeAt(3, 4), 0);
  EXPECT_EQ(bigger.chosenColumn, 2);
  EXPECT_EQ(CopyPalette(grid, 2, 2).codeAt(1, 1), 0x7001);  // only empty cells fall away
}

}  // namespace
}  // namespace zv
