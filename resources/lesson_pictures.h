// The pictures of the lessons' step dialogs that are drawn from parts (keys, palette buttons, the
// palette, menus, pointers, notebook lines), compiled in from resources/lesson_pictures.txt.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

enum class LessonMarkKind : uint8_t {
  kFill,        // a filled rectangle
  kFrame,       // a rectangle's outline, one pixel
  kDotted,      // a dotted rectangle's outline (a dragged selection)
  kLine,        // from (x, y) to (x2, y2), `size` pixels wide
  kArrow,       // a line with its head at (x2, y2)
  kRing,        // an ellipse's outline inside the rectangle, two pixels wide (a circled part)
  kText,        // text with its baseline at y, in `font`
  kKeys,        // a row of key caps, one per character of text (or the one key `label` names)
  kButton,      // palette button `code` as the palette draws it
  kPalette,     // the whole palette in miniature
  kPaletteAt,   // the whole palette at its real size, its cell (x2, y2) at (x, y), clipped
  kSubPalette,  // sub-palette slot `code` at its real size
  kPointer,     // the arrow mouse pointer, its tip at (x, y)
  kHand,        // the pointing hand, its fingertip at (x, y)
  kGrab,        // the grabbing hand over (x, y)
  kMouse,       // a computer mouse with its cable
  kIcon,        // a statement's icon: code 0 assumption, 1 conclusion, 2 working statement
  kMenu,        // a menu of the '|'-separated items of text, item `code` (from 1) chosen
  kCaret,       // the text caret, `height` high
};

// Colours of the marks.
enum class LessonInk : uint8_t {
  kBlack,
  kWhite,
  kRed,
  kOrange,
  kGrey,
  kDark,
  kFace,
  kNavy,
  kNote,
  kHighlight
};

// Fonts of the text marks.
enum class LessonFont : uint8_t {
  kMaths,
  kItalic,
  kScript,
  kSymbol,
  kSmall,
  kMenu,
  kBold,
  kSymbolScript
};

// Flags of key caps and buttons.
enum LessonMarkFlag : uint8_t {
  kMarkDark = 1,    // a key pressed down (drawn dark), a button off
  kMarkRinged = 2,  // circled in red
};

struct LessonMark {
  LessonMarkKind kind;
  int16_t x, y;
  int16_t width, height;  // rectangles; key caps' size (0: 26 x 27)
  int16_t x2, y2;         // lines' ends, the palette cell
  int32_t code;           // a palette code, a sub-palette slot, an icon, a menu's chosen item
  LessonInk ink;
  LessonFont font;
  uint8_t
      flags;  // LessonMarkFlag bits, for every key of the row when `dark` and `ringed` are empty
  const char* text;    // a text mark's text, a row's keys, a menu's items (8-bit character set)
  const char* dark;    // the keys of a row drawn pressed
  const char* ringed;  // the keys of a row circled in red
};

struct LessonDrawing {
  unsigned id;
  int16_t width, height;  // pixels
  std::span<const LessonMark> marks;
};

// Every drawn picture, by id.
std::span<const LessonDrawing> LessonDrawings();
// The picture of the id, or null.
const LessonDrawing* FindLessonDrawing(unsigned id);

}  // namespace zv
