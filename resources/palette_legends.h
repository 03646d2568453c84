// The palette legends of the Help menu, compiled in from resources/palette_legends.txt: each
// legend's menu item and pages, each page's texts, push buttons and pictures, and the table of
// apostrophe escapes one of the pictures shows.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

// What a picture of a page shows.
enum class LegendPictureKind : uint8_t {
  kPalette,     // the whole palette
  kButton,      // a palette button as the palette draws it (code)
  kGreyed,      // the same button switched off
  kTab,         // a name page's tab (code)
  kFace,        // a palette button showing its label
  kSymbolFace,  // a palette button showing the Symbol-font glyph of its label
  kKey,         // a key cap showing its label
  kEscapes,     // the table of apostrophe escapes
};

struct LegendPicture {
  LegendPictureKind kind;
  int code;           // the palette code, for buttons and tabs
  const char* label;  // faces and keys; empty otherwise
  int16_t x, y;       // dialog units
  int16_t width, height;  // pixels
};

struct LegendText {
  int id;
  int16_t x, y, width, height;  // dialog units
};

enum class LegendCaption : uint8_t { kNext, kOk, kCancel };

struct LegendPush {
  int id;
  int16_t x, y, width, height;  // dialog units
  LegendCaption caption;
  bool isDefault;
};

struct LegendPage {
  int dialog;
  int16_t width, height;  // dialog units
  std::span<const LegendText> texts;
  std::span<const LegendPush> pushes;
  std::span<const LegendPicture> pictures;  // the palette first
};

struct PaletteLegend {
  int menuId;
  std::span<const LegendPage> pages;
};

// One escape of the table: the letter typed after an apostrophe and the Symbol-font byte it gives
// (0 for the h-bar, which that font lacks; the letter 0 for an ellipsis).
struct LegendEscape {
  char letter;
  uint8_t symbol;
};
inline constexpr char kEscapeMore = 0;
inline constexpr uint8_t kEscapeHBar = 0;

// The four legends, in menu order.
std::span<const PaletteLegend> PaletteLegends();
// The escapes, column by column.
std::span<const std::span<const LegendEscape>> LegendEscapeColumns();

}  // namespace zv
