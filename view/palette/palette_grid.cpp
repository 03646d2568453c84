/*
 * Builds the fixed button layouts of the main palettes and sub-palettes, and answers where a
 * button lies and which one a point hits. A grid is a row-by-row array of codes, and a button is
 * simply a block of neighbouring cells with the same code. ButtonSpan recovers that block from any
 * of its cells, and the drawing rectangles and hit tests are derived from it. The layouts are
 * built on first use and then shared as constants, so a caller that needs a different size takes a
 * copy.
 */
#include "view/palette/palette_grid.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/errors.h"

namespace zv {
namespace {

// A run of codes: `count` copies of code, or (with `last`) the codes first..last.
struct Codes {
  // A nonzero last selects the range form and count is then ignored; a bare {0x7400} means one
  // copy.
  int first;
  int count = 1;
  int last = 0;
};
// Both ends are included: Range(0x6113, 0x6116) stands for four codes.
constexpr Codes Range(int first, int last) { return {first, 0, last}; }

// Flattens the runs into one code per column, so {0x6900, 9} fills nine neighbouring columns with
// one label.
std::vector<int> Expand(std::initializer_list<Codes> runs) {
  std::vector<int> codes;
  for (const Codes& run : runs) {
    if (run.last != 0) {
      for (int code = run.first; code <= run.last; ++code) codes.push_back(code);
    } else {
      codes.insert(codes.end(), static_cast<size_t>(run.count), run.first);
    }
  }
  return codes;
}

// A grid whose rows are given as runs of codes, each row repeated `times`.
struct LayoutRow {
  // Repeating a row is what makes its buttons taller: three times gives the three-unit height
  // BlockSize expects of an ordinary button.
  std::vector<int> codes;
  int times = 1;
};

// The rows are counted first because the grid is allocated in one piece before it is filled.
PaletteGrid GridOfRows(int columns, const std::vector<LayoutRow>& rows) {
  int count = 0;
  for (const LayoutRow& row : rows) count += row.times;
  PaletteGrid grid = NewPaletteGrid(count, columns);
  int r = 0;
  for (const LayoutRow& row : rows) {
    // The copy below reads one code for each column, so a row with a code too few or too many is
    // caught here.
    if (static_cast<int>(row.codes.size()) != columns) AssertionFailure("PaletteLayoutRow");
    for (int t = 0; t < row.times; ++t, ++r)
      for (int c = 0; c < columns; ++c) grid.cells[static_cast<size_t>(r * columns + c)].code = row.codes[static_cast<size_t>(c)];
  }
  return grid;
}

// The head is taken by value, so the caller's list stays unchanged and can be used in further
// rows.
std::vector<int> Concat(std::vector<int> head, const std::vector<int>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Fills 21 columns and 14 unit rows. The blocks are staggered: a label takes one row over part of
// the width while buttons beside it run on, so a three-row button is often put together from two
// neighbouring entries of the table. Reordering the entries would split those buttons.
PaletteGrid MakeFullLayout() {
  const std::vector<int> graphs = Expand({{0x7400}, {0x7402}, {0x740B}, {0x7408}, {0x740A}, {0x740D}, {0x7410},
                                          {0x7403}, {0x7449}, {0x4202}, {0x4203}, {0x680F}, {0x4001}, {0x480C},
                                          {0x4004}, {0x6804}, {0x6806}, {0x6800}, {0x6801}, {0x6803}, {0x6802}});
  const std::vector<int> surfaces =
      Expand({{0x7401}, {0x7407}, {0x7406}, {0x7409}, {0x740E}, {0x740F}, {0x7447}, {0x7448}, {0x7461}, {0x6810},
              {0x6811}, {0x6812}, {0x4608}, {0x700C}, {0x4801}, {0x7520}, Range(0x6808, 0x680C)});
  const std::vector<int> computeA =
      Expand({{0x7004}, {0x7001}, {0x7002}, {0x7006}, {0x7007}, {0x7009}, {0x700D}, {0x7003}, {0x7005}});
  const std::vector<int> computeB =
      Expand({{0x6208}, {0x6209}, {0x7502}, {0x750D}, {0x700E}, {0x7010}, {0x700A}, {0x700B}, {0x700F}});
  const std::vector<int> buildRight = Expand({{0x680D}, {0x680E}, {0x4806}, {0x4805}, {0x4808}, {0x4810}, {0x6807},
                                              {0x6303}, {0x6300}, {0x6301}, {0x6304}, {0x6306}});
  const std::vector<int> statements = Expand({{0x6643}, {0x6645}, {0x7505}, {0x6644}, {0x750E}, {0x7507}, {0x6805}});
  const std::vector<int> edits = Expand({{0x6111}, Range(0x6113, 0x6116)});
  // The last five buttons give up their third row to the label 0x6904 below them and are therefore
  // two rows high; ButtonSpan copes because it stops at the end of the run.
  std::vector<int> surfacesLabelled(surfaces.begin(), surfaces.end() - 5);
  surfacesLabelled = Concat(surfacesLabelled, Expand({{0x6904, 5}}));
  // Each entry has to add up to 21 codes. The compute buttons show the pattern: two rows next to
  // buildRight and one next to the statements make their three.
  return GridOfRows(21, {{Expand({{0x6900, 9}, {0x6901, 7}, {0x6902, 5}})},
                         {graphs, 3},
                         {surfaces, 2},
                         {surfacesLabelled},
                         {Concat(Expand({{0x6903, 9}}), buildRight)},
                         {Concat(computeA, buildRight), 2},
                         {Concat(Concat(computeA, statements), Expand({{0x6905, 5}}))},
                         {Concat(Concat(computeB, statements), edits), 2},
                         {Concat(Concat(computeB, Expand({{0x4900}, {0x4902}, {0x4904}, {0x4906}, {0x4908}, {0x490A},
                                                           {0x5330}})),
                                 edits)}});
}

// Eight unit rows: a label row over three rows of buttons, twice.
PaletteGrid MakeSmallLayout() {
  const std::vector<int> top = Expand({{0x7400}, {0x7401}, Range(0x6824, 0x682A), {0x6817}, {0x682F}, {0x682B},
                                       {0x682C}, {0x6820}, {0x682E}, {0x682D}, {0x6819}, {0x6813}, {0x6814},
                                       {0x6816}, {0x6815}});
  const std::vector<int> bottom =
      Expand({{0x7004}, {0x7001}, {0x7002}, {0x7006}, {0x7007}, {0x7009}, {0x700D}, {0x700E}, {0x6830}, {0x7502},
              {0x750D}, {0x6208}, {0x6209}, {0x750E}, {0x7507}, {0x6832}, {0x6833}, {0x6111}, {0x6114}, {0x6115},
              {0x6831}});
  return GridOfRows(21, {{Expand({{0x6900, 9}, {0x6901, 7}, {0x6902, 5}})},
                         {top, 3},
                         {Expand({{0x6903, 9}, {0x6906, 7}, {0x6905, 5}})},
                         {bottom, 3}});
}

// A sub-palette: its buttons, three units high, laid out row by row.
PaletteGrid SubGrid(int rows, int columns, int chosenRow, int chosenColumn, const std::vector<int>& codes) {
  // Rows are counted in units while a button takes three of them, so 12 rows by 6 columns hold 24
  // buttons. Cells left over keep code 0, and clicks there do nothing.
  PaletteGrid grid = NewPaletteGrid(rows, columns);
  grid.chosenRow = chosenRow;
  grid.chosenColumn = chosenColumn;
  const size_t slots = static_cast<size_t>(rows / 3 * columns);
  if (codes.size() > slots) AssertionFailure("SubPaletteSize");
  for (size_t i = 0; i < codes.size(); ++i) {
    // Button 7 of a grid six columns wide lands in column 1 with its top at row 3.
    const int top = static_cast<int>(i) / columns * 3, column = static_cast<int>(i) % columns;
    for (int r = top; r < top + 3; ++r) grid.cells[static_cast<size_t>(r * columns + column)].code = codes[i];
  }
  return grid;
}

// Must exceed the highest slot filled below, 0x34, since the slots are indexed without a check.
constexpr size_t kSubPaletteSlots = 60;

// Several code lists are laid out twice, in a tall and a wide shape for different slots. The
// chosen cell is given in unit rows, so 9, 3 in the four-column matrix page means button 3 * 4 + 3
// = 15, which is 0x5244. A change to a list or a shape therefore calls for a new look at the
// chosen cells.
std::array<PaletteGrid, kSubPaletteSlots> MakeSubPalettes() {
  const std::vector<int> greek = Expand({Range(0x1261, 0x1268), Range(0x126A, 0x126E), Range(0x1270, 0x1275),
                                         Range(0x1277, 0x127A)});
  const std::vector<int> capitals = Expand({{0x1244}, {0x1247}, {0x124A}, {0x124C}, {0x1250}, {0x1251}, {0x1253},
                                            Range(0x1257, 0x1259), {0x12A1}});
  const std::vector<int> symbols =
      Expand({Range(0x5321, 0x5323), {0x5325}, {0x1223}, {0x1225}, {0x12A2}, {0x12A5}, {0x12A6}, {0x12B0},
              Range(0x12C0, 0x12C3), {0x12D0}, {0x12D1}, {0x12D8}, {0x12E1}, {0x12F1}});
  const std::vector<int> wildcards = Expand({Range(0x5561, 0x557A)});
  const std::vector<int> relations = Expand({{0x6A03}, {0x4721}, {0x473D}, {0x4803}, {0x472B}, {0x480D}, {0x472A},
                                             {0x472F}, {0x473C}, {0x473E}, {0x4804}, {0x4802}});
  const std::vector<int> matrices =
      Expand({{0x6A02}, Range(0x5212, 0x5214), Range(0x5221, 0x5224), Range(0x5231, 0x5234), Range(0x5241, 0x5244)});
  const std::vector<int> letters = Expand({Range(0x0F61, 0x0F7A)});
  const std::vector<int> comments =
      Expand({{0x6A01}, {0x6400}, {0x6000}, {0x6001}, Range(0x6003, 0x6007), {0x600B}, {0x6700}, {0x671C}, {0x671F},
              {0x6703}, {0x6749}, {0x6764}, {0x6783}, {0x67B6}, {0x67E0}, {0x67E3}, {0x67EC}, {0x67F5}, {0x67FC},
              {0x67FF}, {0x6203}});
  const std::vector<int> limits = Expand({{0x6A05}, {0x480E}, {0x4812}, {0x4811}});
  const std::vector<int> edits = Expand({{0x6A20}, {0x6303}, {0x6300}, {0x6301}, {0x6304}, {0x6306}, {0x6113}, {0x6116}});

  std::array<PaletteGrid, kSubPaletteSlots> slots{};
  // Stores a separate copy of the grid in each listed slot.
  auto set = [&slots](std::initializer_list<int> indexes, const PaletteGrid& grid) {
    for (int index : indexes) slots[static_cast<size_t>(index)] = grid;
  };
  slots[0x00] = SubGrid(12, 6, 0, 2, greek);
  slots[0x13] = SubGrid(6, 12, 0, 9, greek);
  slots[0x01] = SubGrid(9, 4, 0, 1, capitals);
  slots[0x14] = SubGrid(6, 6, 0, 4, capitals);
  slots[0x02] = SubGrid(9, 8, 0, 7, symbols);
  slots[0x15] = SubGrid(6, 12, 0, 10, symbols);
  slots[0x03] = SubGrid(12, 7, 0, 6, wildcards);
  slots[0x16] = SubGrid(6, 14, 0, 13, wildcards);
  slots[0x04] = SubGrid(9, 4, 0, 1, relations);
  slots[0x17] = SubGrid(6, 6, 0, 2, relations);
  set({0x05, 0x18}, SubGrid(12, 4, 9, 3, matrices));
  slots[0x06] = SubGrid(12, 7, 0, 4, letters);
  slots[0x19] = SubGrid(6, 14, 0, 10, letters);
  set({0x07, 0x1A}, SubGrid(9, 10, 3, 4, comments));
  // Slots 08-0C hold the pages of declared names, which the name palette fills.
  set({0x0D, 0x20}, SubGrid(3, 3, 0, 1, Expand({{0x6A04}, {0x480B}, {0x480A}})));
  set({0x0E, 0x21}, SubGrid(3, 4, 0, 1, limits));
  set({0x0F, 0x22}, SubGrid(3, 3, 0, 1, Expand({{0x6A06}, {0x4304}, {0x4303}})));
  set({0x10, 0x23}, SubGrid(3, 3, 0, 1, Expand({{0x6A07}, {0x4814}, {0x4809}})));
  slots[0x11] = SubGrid(3, 3, 0, 1, Expand({{0x6A1C}, {0x4600}, {0x4816}}));
  slots[0x12] = SubGrid(3, 3, 0, 1, Expand({{0x6A1D}, {0x4800}, {0x4815}}));
  slots[0x24] = SubGrid(6, 3, 0, 1, Expand({{0x6A16}, {0x740A}, {0x7402}, {0x7403}, {0x7408}}));
  slots[0x25] = SubGrid(6, 3, 0, 1, Expand({{0x6A17}, {0x7402}, {0x7410}, {0x740E}, {0x740B}, {0x740F}}));
  slots[0x26] = SubGrid(6, 3, 0, 1, Expand({{0x6A19}, {0x740D}, {0x7410}, {0x7407}, {0x7406}}));
  slots[0x27] = SubGrid(6, 3, 0, 1, Expand({{0x7407}, {0x7406}, {0x7409}, {0x740E}, {0x740F}, {0x7401}}));
  slots[0x28] = SubGrid(6, 3, 0, 1, Expand({{0x7447}, {0x7448}, {0x7449}, {0x7461}}));
  slots[0x29] = SubGrid(6, 4, 0, 1, Expand({Range(0x7441, 0x7446)}));
  slots[0x2A] = SubGrid(6, 4, 0, 1, Expand({{0x4202}, {0x4203}, {0x4001}, {0x4304}, {0x4303}, {0x480C}, {0x4004}}));
  slots[0x2B] = SubGrid(6, 3, 0, 1, Expand({{0x6A05}, {0x7520}, {0x4801}, {0x4812}, {0x480E}, {0x4811}}));
  slots[0x2C] = SubGrid(6, 4, 0, 1, Expand({{0x4809}, {0x4814}, {0x700C}, {0x480E}, {0x4812}, {0x4811}}));
  slots[0x2D] = SubGrid(6, 8, 0, 7, matrices);
  slots[0x2E] = SubGrid(6, 5, 0, 2, Expand({{0x6A1C}, {0x4600}, {0x4816}, {0x4800}, {0x4815}, {0x4809}, {0x4814},
                                            {0x700C}, {0x4801}, {0x4608}}));
  slots[0x2F] = SubGrid(6, 3, 0, 1, Expand({{0x4805}, {0x4806}, {0x4808}, {0x4004}}));
  slots[0x30] = SubGrid(6, 4, 3, 1, Expand({{0x6A1E}, {0x7003}, {0x7005}, {0x7010}, {0x700F}, {0x700A}, {0x700B}}));
  set({0x31, 0x34}, SubGrid(6, 4, 3, 3, edits));
  slots[0x32] = SubGrid(6, 3, 3, 1, Expand({{0x6A21}, {0x6643}, {0x6645}, {0x7505}, {0x6644}}));
  // The wide form: the font and the styles above, the colours and the rulers below.
  std::vector<int> wide(comments.begin(), comments.begin() + 10);
  // Zeros pad the first ten codes to a full row of 15. Without them the colours would move up
  // beside the styles, and the chosen cell in row 3 would point at another button.
  wide.resize(15, 0);
  wide.insert(wide.end(), comments.begin() + 10, comments.end());
  slots[0x33] = SubGrid(6, 15, 3, 10, wide);
  return slots;
}

// The block size a button of the code covers (rows, columns).
std::pair<int, int> BlockSize(int code) {
  // Tested ahead of the class, whose default would make this button three rows high; it shares a
  // single unit row with the digit pairs. A width of 99 means as wide as the run of equal codes
  // goes.
  if (code == 0x5330) return {1, 1};
  switch (CodeClass(code)) {
    case kPaletteLabelClass: return {1, 99};
    case 0x64: return {3, 99};
    case kDigitPairClass: return {1, 1};
    case 0x56: return {2, 99};
    default: return {3, 1};
  }
}

// The block of the run [low, high] that holds at, `block` long, counted from low.
std::pair<int, int> BlockOfRun(int low, int high, int at, int block) {
  // Cuts a run of equal codes into blocks, so that two equal buttons side by side stay two
  // buttons. In rows 0 to 5 with a block of 3, row 4 belongs to the block that starts at 3. A
  // block at the end of the run may be shorter. Here at must lie inside the run.
  const int start = low + (at - low) / block * block;
  return {start, std::min(block, high - start + 1)};
}

}  // namespace

// Outside the grid the answer is 0, the same as for an empty cell, so callers can pass unchecked
// positions such as a stale chosen cell.
int PaletteGrid::codeAt(int row, int column) const {
  if (row < 0 || column < 0 || row >= rows || column >= columns) return 0;
  return cells[static_cast<size_t>(row * columns + column)].code;
}

// Negative sizes become 0 and give a grid without cells.
PaletteGrid NewPaletteGrid(int rows, int columns) {
  PaletteGrid grid;
  grid.rows = std::max(rows, 0);
  grid.columns = std::max(columns, 0);
  grid.cells.assign(static_cast<size_t>(grid.rows * grid.columns), PaletteButton{});
  return grid;
}

// Growing adds empty cells and shrinking may drop empty ones, but dropping a cell that holds a
// code raises the assertion. The chosen cell is copied unadjusted and may lie outside a smaller
// copy.
PaletteGrid CopyPalette(const PaletteGrid& grid, int rows, int columns) {
  PaletteGrid copy = NewPaletteGrid(rows, columns);
  copy.chosenRow = grid.chosenRow;
  copy.chosenColumn = grid.chosenColumn;
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) {
      const int code = grid.codeAt(r, c);
      if (r < copy.rows && c < copy.columns) copy.cells[static_cast<size_t>(r * copy.columns + c)].code = code;
      else if (code != 0) AssertionFailure("CopyPalette Looses Button");
    }
  return copy;
}

// Built once, on the first call; the reference stays good for the rest of the run.
const PaletteGrid& FullPaletteLayout() {
  static const PaletteGrid grid = MakeFullLayout();
  return grid;
}

const PaletteGrid& SmallPaletteLayout() {
  static const PaletteGrid grid = MakeSmallLayout();
  return grid;
}

// Kinds other than kSmall get the full layout.
const PaletteGrid& PaletteLayout(PaletteKind kind) {
  return kind == PaletteKind::kSmall ? SmallPaletteLayout() : FullPaletteLayout();
}

// Null for a number past the table and for a slot left empty, such as 0x08 for the name pages.
// Otherwise the pointer leads into a static table, so the caller does not own it.
const PaletteGrid* BuiltInSubPalette(size_t slot) {
  static const std::array<PaletteGrid, kSubPaletteSlots> slots = MakeSubPalettes();
  if (slot >= slots.size() || slots[slot].rows == 0) return nullptr;
  return &slots[slot];
}

// The height is a third of the width at each setting, which makes an ordinary button of three rows
// by one column square. An unknown setting gets the smallest unit.
PaletteUnit PaletteUnitSize(int sizeSetting) {
  switch (sizeSetting) {
    case 1: return {27, 9};
    case 2: return {30, 10};
    case 3: return {36, 12};
    default: return {24, 8};
  }
}

// Follows the equal codes left, right, up and down from this cell alone, which is sufficient as
// long as buttons are rectangles. The runs are then cut by BlockSize, because equal neighbours can
// be separate buttons.
CellSpan ButtonSpan(const PaletteGrid& grid, int row, int column) {
  const int code = grid.codeAt(row, column);
  int left = column, right = column, top = row, bottom = row;
  while (left > 0 && grid.codeAt(row, left - 1) == code) --left;
  while (right + 1 < grid.columns && grid.codeAt(row, right + 1) == code) ++right;
  while (top > 0 && grid.codeAt(top - 1, column) == code) --top;
  while (bottom + 1 < grid.rows && grid.codeAt(bottom + 1, column) == code) ++bottom;
  const auto [blockRows, blockColumns] = BlockSize(code);
  const auto [spanTop, spanRows] = BlockOfRun(top, bottom, row, blockRows);
  const auto [spanLeft, spanColumns] = BlockOfRun(left, right, column, blockColumns);
  return {spanTop, spanLeft, spanRows, spanColumns};
}

// Pixels count from the grid's top left corner. With a 24 x 8 unit, a span at row 3, column 2,
// three rows by one column, becomes left 48, top 24, right 72, bottom 48.
Zone CellRectFromSpan(const CellSpan& span, PaletteUnit unit) {
  return Zone{span.left * unit.width, span.top * unit.height, (span.left + span.columns) * unit.width,
              (span.top + span.rows) * unit.height, 0, 0};
}

Zone GetPaletteCellRect(const PaletteGrid& grid, int row, int column, PaletteUnit unit) {
  return CellRectFromSpan(ButtonSpan(grid, row, column), unit);
}

// For the full layout at the smallest setting this is 21 * 24 = 504 by 14 * 8 = 112 pixels.
Zone PaletteGridRect(const PaletteGrid& grid, PaletteUnit unit) {
  return Zone{0, 0, grid.columns * unit.width, grid.rows * unit.height, 0, 0};
}

// The point is relative to the grid's corner, and the unit must be the one the grid was drawn
// with.
PaletteHit HitPaletteButton(const PaletteGrid& grid, ZonePoint point, PaletteUnit unit, ChosenCell chosen) {
  PaletteHit hit;
  // Needed before the division, which rounds toward zero: a y of -5 would otherwise count as row
  // 0.
  if (point.x < 0 || point.y < 0) return hit;
  const int row = point.y / unit.height, column = point.x / unit.width;
  const int code = grid.codeAt(row, column);
  // Empty cells, labels and headers do not react to a click.
  if (code == 0 || CodeClass(code) == kPaletteLabelClass || CodeClass(code) == kPaletteHeaderClass) return hit;
  const CellSpan span = ButtonSpan(grid, row, column);
  // Compares against the whole span, since the chosen cell names one cell of a button that covers
  // several.
  const bool onChosen = grid.chosenRow >= span.top && grid.chosenRow < span.top + span.rows &&
                        grid.chosenColumn >= span.left && grid.chosenColumn < span.left + span.columns;
  if (onChosen && chosen == ChosenCell::kSendsNothing) return hit;
  const Zone rect = CellRectFromSpan(span, unit);
  hit.hit = true;
  // The cell under the point, which need not be the button's top left one.
  hit.row = row;
  hit.column = column;
  hit.code = code;
  // A digit pair is one button with two meanings. Clicking 0x4904 left of the middle sends 0x0F34,
  // the digit 4, and from the middle on 0x0F35, the digit 5. The pair 0x0A has its own two codes,
  // as they do not follow each other.
  if (CodeClass(code) == kDigitPairClass) {
    const int digit = code & 0xFF;
    const bool left = point.x < (rect.left + rect.right) / 2;
    if (digit == 0x0A) hit.code = left ? 0x12A5 : 0x0F2E;
    else hit.code = (left ? 0x0F30 : 0x0F31) + digit;
  }
  // Two pixels in from the edges, so the raised frame stays outside the pressed area. It spans the
  // whole button, even for half of a digit pair.
  hit.pressed = Zone{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2, 0, 0};
  return hit;
}

}  // namespace zv
