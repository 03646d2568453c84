/*
 * Builds the palette pages that offer the declared names as buttons, one page for each name class.
 * RebuildNamePages numbers the root theory's declarations, places their buttons and labels the
 * pages; NamePage and NameButtonText then read that shared state until ClearNamePages empties it.
 * A button's code carries the name's number in its low byte, which leads back to its text or,
 * through GetNameFromKeyNum, to its declaration.
 */
#include "view/palette/name_palette.h"

#include <array>
#include <vector>

#include "core/containers.h"
#include "core/declarations.h"
#include "core/numbered_names.h"
#include "ports/port.h"

namespace zv {
namespace {

// The row of a page's label, even because buttons take two rows starting at an even one.
constexpr int kLabelRow = 4;

// The name pages the palette shows: one grid per class and the text of every numbered name.
// Built while a palette is shown; one for the program.
struct NamePaletteState {
  bool built = false;
  std::array<PaletteGrid, kNameClassCount> pages;
  std::vector<std::string> texts;  // by the name's number
};

NamePaletteState& State() {
  static NamePaletteState state;
  return state;
}

// A function f shows as "f(x)", and the button's width is measured with that ending.
std::string ButtonText(ObjHandle decl) {
  std::string text = DeclNameText(decl);
  if (DeclKind(decl) == kKindFunction) text += "(x)";
  return text;
}

// Code 0 marks a free cell. Columns past the right edge are not tested, so a wide button may be
// cut off there. The caller must make sure that row + 1 is on the page.
bool CellsFree(const PaletteGrid& page, int row, int column, int columns) {
  for (int r = row; r < row + 2; ++r)
    for (int c = column; c < column + columns && c < page.columns; ++c)
      if (page.codeAt(r, c) != 0) return false;
  return true;
}

void Fill(PaletteGrid& page, int row, int column, int columns, int code) {
  for (int r = row; r < row + 2 && r < page.rows; ++r)
    for (int c = column; c < column + columns && c < page.columns; ++c)
      page.cells[static_cast<size_t>(r * page.columns + c)].code = code;
}

}  // namespace

// Tries each column from top to bottom before moving right. The column is kept between calls and
// not advanced after a success, so the next name first tries the rows below; columns already
// passed are not tried again. Once the page is full, column stays at the end and later calls fail
// at once.
bool PlaceNameButton(PaletteGrid& page, int& column, int code, int columns) {
  for (; column < page.columns; ++column)
    for (int row = 0; row + 1 < page.rows; row += 2)
      if (CellsFree(page, row, column, columns)) {
        Fill(page, row, column, columns, code);
        return true;
      }
  return false;
}

// Has to run after the names are placed, since the label goes in the first column free in its row.
// If there is none it takes the last column, replacing what is there.
void FinishNamePage(PaletteGrid& page, int labelCode) {
  int column = page.columns - 1;
  for (int c = 0; c < page.columns; ++c)
    if (page.codeAt(kLabelRow, c) == 0) {
      column = c;
      break;
    }
  Fill(page, kLabelRow, column, 1, labelCode);
  page.chosenRow = kLabelRow;
  page.chosenColumn = column;
}

namespace {

// Walks the root theory's name declarations from the first, placing a button for each (at most
// the first kMaxPaletteNames) on its class's page.
void CollectDeclaredNames(NamePaletteState& state, ObjHandle root, oMeasurePort& port, int nameFont,
                          PaletteUnit unit) {
  std::array<int, kNameClassCount> columns{};
  int number = 0;
  for (int i = root ? FirstProp(root) : 0; root && i < ChildCount(root) && number < kMaxPaletteNames; ++i) {
    ObjHandle decl = ChildAt(root, i);
    if (!IsNumberedNameDecl(decl)) continue;
    const std::string text = ButtonText(decl);
    state.texts.push_back(text);
    // The number goes up before the class is checked, so it always equals the text's index, even
    // for a name that gets no button. The low byte has room for 256 names.
    const int code = kClassNamePalette << 8 | number++;
    const int kind = DeclKind(decl);
    if (kind < 1 || kind > kNameClassCount) continue;
    const size_t page = static_cast<size_t>(kind - 1);
    // Rounds up to whole columns with at least 3 pixels to spare: with units of 12, a text of 33
    // takes 3 columns and one of 34 takes 4.
    const int width = (port.stringWidth(text.c_str(), nameFont) + unit.width + 2) / unit.width;
    PlaceNameButton(state.pages[page], columns[page], code, width);
  }
}

}  // namespace

void RebuildNamePages(ObjHandle root, oMeasurePort& port, int nameFont, PaletteUnit unit) {
  NamePaletteState& state = State();
  for (PaletteGrid& page : state.pages) page = NewPaletteGrid(kNamePageRows, kNamePageColumns);
  state.texts.clear();
  CollectDeclaredNames(state, root, port, nameFont, unit);
  for (int kind = 1; kind <= kNameClassCount; ++kind)
    FinishNamePage(state.pages[static_cast<size_t>(kind - 1)], kFirstNamePageLabel + kind - 1);
  state.built = true;
}

void ClearNamePages() {
  NamePaletteState& state = State();
  state.built = false;
  state.pages = {};
  state.texts.clear();
}

// The page belongs to the shared state, and the next rebuild or clear changes it. Null before the
// pages are built or for an unknown class.
const PaletteGrid* NamePage(int kind) {
  const NamePaletteState& state = State();
  if (!state.built || kind < 1 || kind > kNameClassCount) return nullptr;
  return &state.pages[static_cast<size_t>(kind - 1)];
}

std::string NameButtonText(int code) {
  const size_t number = static_cast<size_t>(code & 0xFF);
  return number < State().texts.size() ? State().texts[number] : std::string();
}

// Looks the name up in the theory itself, not in the stored texts. Without a matching declaration
// the key keeps its default values.
DeclaredNameKey GetNameFromKeyNum(ObjHandle root, int code) {
  DeclaredNameKey key;
  if (ObjHandle decl = NumberedNameDecl(root, code & 0xFF)) {
    key.name = DeclName(decl);
    key.isFunction = DeclKind(decl) == kKindFunction;
  }
  return key;
}

}  // namespace zv
