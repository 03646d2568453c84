/*
 * Turns a palette button's numeric code into pixels. The grid and cell painters look up a code and
 * its rectangle, ask the toggle state whether it is off, and pass both to DrawPicture, which picks
 * the picture by the code's class. A group button goes through the same path once more for the
 * chosen cell of its sub-palette. A PaletteLook carries the cell unit and font numbers, so one
 * must be built before drawing. The painter, the style source and the toggles are file-wide state
 * that is read at each draw, so a change shows at the next paint.
 */
#include "view/palette/palette_drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/app_strings.h"
#include "ports/colours.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "view/edit/code_maps.h"
#include "view/layout/math_style.h"
#include "view/palette/name_palette.h"
#include "view/palette/sub_palette.h"

namespace zv {
namespace {

// Also fills empty cells, so that bare parts of the palette match the button faces.
constexpr RGBColour kFace{204, 204, 204, 255};
constexpr int kCommentFontButton = 0x6400;

// Null until the program installs one; DrawPicture then falls back to the caption "Font", and for
// styles to the style's number.
ButtonPainter gCommentFontPainter = nullptr;
StyleButtonSource gStyleButtonSource = nullptr;
PaletteToggles gToggles;
// Points a size step of a comment style's button adds.
constexpr int kPointsPerSizeStep = 2;
// Floor for a style's sample letter, since negative size steps could otherwise bring the size to
// zero or below.
constexpr int kSmallestLetter = 4;
constexpr RGBColour kLight{255, 255, 255, 255};
constexpr RGBColour kDark{51, 51, 51, 255};
constexpr RGBColour kGraphInk{100, 50, 0, 255};
constexpr RGBColour kComputeInk{0, 50, 100, 255};
constexpr RGBColour kBuildInk{0, 0, 127, 255};
constexpr RGBColour kEditInk{127, 0, 30, 255};
constexpr RGBColour kOffInk{128, 128, 128, 255};

// One row of the caption table. The text bytes from 0xA0 up are positions in the symbol font, not
// letters.
struct Caption {
  int code;
  const char* text;
};

// The captions of the buttons that show a word or a formula.
constexpr Caption kCaptions[] = {
    {0x4001, "(x)"},   {0x4004, "|x|"},   {0x4202, "x^n"},   {0x4203, "x_n"},   {0x4303, "root"},
    {0x4304, "\xD6"}, {0x4600, "\xF2"},  {0x4608, "\xF2"},  {0x4721, "n!"},    {0x472A, "\xB4"},
    {0x472B, "+"},     {0x472F, "/"},     {0x473C, "<"},     {0x473D, "="},     {0x473E, ">"},
    {0x4800, "\xF2"},  {0x4801, "{"},     {0x4802, "\xB3"},  {0x4803, "\xB9"},  {0x4804, "\xA3"},
    {0x4805, "\xB4"},  {0x4806, "\xD7"},  {0x4808, "T"},     {0x4809, "\xB6"},  {0x480A, "\xE5"},
    {0x480B, "\xD5"},  {0x480C, "-x"},    {0x480D, "-"},     {0x480E, "lim"},   {0x4810, "[ ]"},
    {0x4811, "lim+"},  {0x4812, "lim-"},  {0x4814, "d/dx"},  {0x4815, "\xF2"},  {0x4816, "\xF2"},
    {0x5330, "i#"},    {0x6111, "Undo"},  {0x6113, "Cut"},   {0x6114, "Cpy"},  {0x6115, "Pst"},
    {0x6116, "Clr"}, {0x6203, "Rulr"}, {0x6208, "Auto"},  {0x6209, "Case"},  {0x6300, "In"},
    {0x6301, "Out"},   {0x6303, "1st"}, {0x6304, "Next"},  {0x6306, "All"},   {0x6400, "Font"},
    {0x6641, "Math"},  {0x6642, "Text"},  {0x6643, "Ind!"},  {0x6644, "Rule"},  {0x6645, "Var"},
    {0x7001, "Simp"},  {0x7002, "Exp"},  {0x7003, "Trns"}, {0x7004, "Calc"},  {0x7005, "MnX"},
    {0x7006, "Coll"},  {0x7007, "Fact"},  {0x7009, "Isol"},  {0x700A, "Move"},  {0x700B, "Comm"},
    {0x700C, "Tayl"},  {0x700D, "Appl"},  {0x700E, "UnC"},   {0x700F, "Prts"}, {0x7010, "Subs"},
    {0x7400, "Curv"}, {0x7401, "Surf"},  {0x7402, "Scat"},  {0x7403, "Cont"},  {0x7406, "Sph"},
    {0x7407, "Cyl"},   {0x7408, "Par"},   {0x7409, "SpcC"}, {0x740A, "Impl"},  {0x740B, "Vect"},
    {0x740D, "Pol"}, {0x740E, "Sc3D"},  {0x740F, "Ve3D"},  {0x7410, "ScPl"}, {0x7441, "+Crv"},
    {0x7442, "+Srf"},  {0x7443, "+Cnt"},  {0x7444, "+Imp"},  {0x7445, "+Sct"},  {0x7446, "+Fld"},
    {0x7447, "Axis"},  {0x7448, "Grid"},  {0x7449, "Titl"}, {0x7461, "Anim"},  {0x7502, "Clar"},
    {0x7505, "Case"},  {0x7507, "Info"},  {0x750D, "Dot"},   {0x750E, "Lock"},  {0x7520, "Tab"},
};

// Captions whose characters come from the symbol font (integral, radical, relations).
bool SymbolCaption(int code) {
  // One high byte is enough to set the whole caption in the symbol font. The cast matters where
  // char is signed: "\xF2" would otherwise compare as a negative number.
  const char* text = PaletteCaption(code);
  for (const char* p = text; *p != 0; ++p)
    if (static_cast<unsigned char>(*p) >= 0xA0) return true;
  return false;
}

// Groups the code classes into four inks; a class not named here, characters included, gets the
// build ink.
RGBColour InkOf(int code) {
  switch (CodeClass(code)) {
    case 0x74: return kGraphInk;
    case 0x70: case 0x75: return kComputeInk;
    case 0x61: case 0x62: case 0x63: case 0x66: return kEditInk;
    default: return kBuildInk;
  }
}

// A raised frame: light on the top and left, dark on the bottom and right.
void DrawRaisedFrame(oGr& port, const Zone& rect) {
  // The face goes down first and the edges over it. The dark edges come last, so they own the top
  // right and bottom left corner pixels.
  port.paintZone(rect, kFace);
  port.paintZone({rect.left, rect.top, rect.right, rect.top + 1, 0, 0}, kLight);
  port.paintZone({rect.left, rect.top, rect.left + 1, rect.bottom, 0, 0}, kLight);
  port.paintZone({rect.left, rect.bottom - 1, rect.right, rect.bottom, 0, 0}, kDark);
  port.paintZone({rect.right - 1, rect.top, rect.right, rect.bottom, 0, 0}, kDark);
}

// Draws text inside rect only, from x, with its measured box's top at top.
void DrawClipped(oGr& port, const char* text, int font, const Zone& rect, int x, int top, const Zone& box,
                 const RGBColour& ink) {
  // The clip is copied by value because it is replaced below and must be put back. Intersecting
  // with it keeps a partial repaint from spilling outside the area being painted.
  const Zone saved = port.clip;
  Zone inside{std::max(rect.left, saved.left), std::max(rect.top, saved.top), std::min(rect.right, saved.right),
              std::min(rect.bottom, saved.bottom), 0, 0};
  port.clipToZone(&inside);
  port.drawDeluxeString(text, font, x, top - box.top + box.baseline, ink, kCopyMode);
  port.clipToZone(&saved);
}

// Width comes from the string's width and height from its measured box. Text wider than rect
// starts left of it and loses the same amount at both ends: 30 pixels in a 24 pixel button start 3
// pixels early.
void DrawCentred(oGr& port, const char* text, int font, const Zone& rect, const RGBColour& ink, bool atBottom) {
  Zone box;
  port.measureString(text, font, box);
  const int width = port.stringWidth(text, font);
  const int height = box.bottom - box.top;
  const int x = rect.left + (rect.right - rect.left - width) / 2;
  const int top = atBottom ? rect.bottom - height - 1 : rect.top + (rect.bottom - rect.top - height) / 2;
  DrawClipped(port, text, font, rect, x, top, box, ink);
}

// The label of a 0x69 code: "GRAPH", "BUILD", ... from the string table.
constexpr int kFirstLabelString = 410;

// A label is a black bar without a frame. Code 0x6903 takes string 413; an index above 6 or a
// string that does not load leaves the bar blank.
void DrawLabel(oGr& port, int code, const Zone& rect, const PaletteLook& look) {
  port.paintZone(rect, kBlackColour);
  const int index = code & 0xFF;
  const char* loaded = index <= 6 ? LoadAppString(kFirstLabelString + index) : nullptr;
  const std::string text = loaded != nullptr ? loaded : "";
  DrawCentred(port, text.c_str(), look.labelFont, rect, kLight, true);
}

// The colour of a 3-3-2 colour byte.
RGBColour ColourOfByte(int value) {
  // Red and green have three bits and blue two, hence the divisors 7 and 3. For 0x49 the parts are
  // 2, 2 and 1, which scale to 72, 72 and 85.
  const int red = (value >> 5) & 7, green = (value >> 2) & 7, blue = value & 3;
  return RGBColour{static_cast<uint8_t>(red * 255 / 7), static_cast<uint8_t>(green * 255 / 7),
                   static_cast<uint8_t>(blue * 255 / 3), 255};
}

// Marks a group in its bottom right corner. It is painted after the picture, which would otherwise
// cover it.
void DrawGroupTriangle(oGr& port, const Zone& rect) {
  const ZonePoint corner[3] = {{rect.right - 2, rect.bottom - 7}, {rect.right - 2, rect.bottom - 2},
                               {rect.right - 7, rect.bottom - 2}};
  port.paintPolygon(3, corner, &kBlackColour, kCopyMode, 0);
}

// Declared early because DrawGroup and DrawPicture call each other. The default for off is given
// here and must not be repeated at the definition.
void DrawPicture(oGr& port, int code, const Zone& rect, const PaletteLook& look, int depth, bool off = false);

// A caption keeps this many pixels clear of its button's edges.
constexpr int kCaptionMargin = 3;
// Shared floor of both fitting loops; at this size the text is accepted whether it fits or not,
// and clipping does the rest.
constexpr int kSmallestCaptionSize = 5;

// The caption font, a point smaller at a time while the text is wider than the button less its
// margins (down to the smallest legible size), so that no letter is cut at the button's edge.
int FittingCaptionFont(oGr& port, const char* text, const PaletteLook& look, const Zone& rect) {
  // A 24 pixel button leaves 18 pixels for text. With a caption size of 7 the loop can step down
  // twice, to 5; the miniature's size of 4 is already under the floor, so its font is kept as it
  // is.
  const int room = rect.right - rect.left - 2 * kCaptionMargin;
  int font = look.captionFont;
  for (int size = look.captionSize; size > kSmallestCaptionSize && port.stringWidth(text, font) > room;)
    font = PaletteFont("Helvetica", --size, false, false);
  return font;
}

// The face of a button: inside its raised frame.
Zone FaceOf(const Zone& rect) { return Zone{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1, 0, 0}; }

// The digits of a digit pair in the letters' face, as large as the strip's face lets them stand
// whole, inside the button's frame.
int FittingDigitFont(oGr& port, const char* text, const PaletteLook& look, const Zone& face) {
  // Fits by height, not width. From a glyph size of 12 the sizes 12 to 6 are measured in turn, and
  // 5 is returned unmeasured if none of them fits.
  int font = look.letterFont;
  for (int size = look.glyphSize; size > kSmallestCaptionSize; font = PaletteFont("Times", --size, false, true)) {
    Zone box;
    port.measureString(text, font, box);
    if (box.bottom - box.top <= face.bottom - face.top) break;
  }
  return font;
}

// Pixels between the button's left edge and the name, which keep the text off the frame.
constexpr int kNameInset = 3;

// A declared name: its text left-aligned and vertically centred.
void DrawNameButton(oGr& port, int code, const Zone& rect, const PaletteLook& look) {
  // The frame comes first because it fills the whole rectangle. A name too long for its button is
  // cut at the right, as the text is anchored at the left.
  DrawRaisedFrame(port, rect);
  const std::string text = NameButtonText(code);
  Zone box;
  port.measureString(text.c_str(), look.nameFont, box);
  const int top = rect.top + (rect.bottom - rect.top - (box.bottom - box.top)) / 2;
  DrawClipped(port, text.c_str(), look.nameFont, rect, rect.left + kNameInset, top, box, kBlackColour);
}

// The tab of a name page: the class's letter (constants a, variables chi, matrices m, operators
// D, functions f).
void DrawNamePageTab(oGr& port, int code, const Zone& rect, const PaletteLook& look) {
  // The letter "c" is a chi in the Symbol font, which is why class 2 alone takes glyphFont. The
  // index is not checked here: the caller lets in just the five tab codes, so 0x6A12 gives kind 2.
  constexpr const char* kLetters[kNameClassCount] = {"a", "c", "m", "D", "f"};
  const int kind = code - kFirstNamePageLabel + 1;
  DrawRaisedFrame(port, rect);
  DrawCentred(port, kLetters[kind - 1], kind == 2 ? look.glyphFont : look.letterFont, rect, kBuildInk, false);
}

// The sub-palette is looked up at depth 0 only. A chosen cell that is itself a group is drawn as a
// bare frame with its triangle, which ends the recursion even if groups refer to each other.
void DrawGroup(oGr& port, int code, const Zone& rect, const PaletteLook& look, int depth) {
  const PaletteGrid* sub = depth == 0 ? SubPalette(code) : nullptr;
  // Zero also results when the chosen cell lies outside the sub-palette, and the group then shows
  // an empty frame.
  const int shown = sub != nullptr ? sub->codeAt(sub->chosenRow, sub->chosenColumn) : 0;
  if (shown != 0) DrawPicture(port, shown, rect, look, depth + 1);
  else DrawRaisedFrame(port, rect);
  DrawGroupTriangle(port, rect);
}

// Groups and labels return before the frame is drawn because they paint their own background.
// Below that, a branch either draws and returns, or leaves text and font for the shared ending,
// where the off state is applied.
void DrawPicture(oGr& port, int code, const Zone& rect, const PaletteLook& look, int depth, bool off) {
  const int cls = CodeClass(code);
  if (cls == kPaletteGroupClass) {
    DrawGroup(port, code, rect, look, depth);
    return;
  }
  if (cls == kPaletteLabelClass) {
    DrawLabel(port, code, rect, look);
    return;
  }
  DrawRaisedFrame(port, rect);
  // Without a painter the code falls through to its entry in the caption table.
  if (code == kCommentFontButton && gCommentFontPainter != nullptr) {
    gCommentFontPainter(port, rect, InkOf(code));
    return;
  }
  char text[24] = {};
  int font = look.captionFont;
  if (code < 0x4000) {  // a character: Greek and symbols from the symbol font, letters as they are
    // The low byte is the character itself: 0x1261 is "a" in the Symbol font, an alpha, while
    // 0x0F61 is an "a" in the letter font.
    text[0] = static_cast<char>(code & 0xFF);
    font = CodeClass(code) == 0x12 ? look.glyphFont : look.letterFont;
  } else if (cls == 0x67) {  // a colour swatch
    // The swatch stands four pixels inside the button, so the raised frame stays visible around
    // it; the thin dark outline keeps pale colours distinct from the face.
    port.paintZone({rect.left + 4, rect.top + 4, rect.right - 4, rect.bottom - 4, 0, 0}, ColourOfByte(code & 0xFF));
    port.frameZone({rect.left + 4, rect.top + 4, rect.right - 4, rect.bottom - 4, 0, 0}, 1, kDark, kSolidPattern,
                   kCopyMode);
    return;
  } else if (cls == 0x60) {  // a comment style: its letter in the style
    if (gStyleButtonSource == nullptr) {
      std::snprintf(text, sizeof text, "S%d", code & 0x1F);
    } else {
      const StyleButtonFace face = gStyleButtonSource(code & 0x1F);
      text[0] = face.letter;
      // With a glyph size of 12, one step up gives 14 points, while five steps down would give 2
      // and is raised to 4.
      const int size =
          std::max(kSmallestLetter, look.glyphSize + face.sizeSteps * kPointsPerSizeStep);
      font = PaletteFont(face.face.c_str(), size, face.bold, face.italic);
    }
  } else if (cls == 0x55) {  // a wildcard variable
    std::snprintf(text, sizeof text, "%c_", static_cast<char>(code & 0xFF));
    font = look.letterFont;
  } else if (cls == 0x52) {  // a matrix of rows x columns
    // Rows and columns sit in the two low hex digits: 0x5234 shows "3x4".
    std::snprintf(text, sizeof text, "%dx%d", (code >> 4) & 0xF, code & 0xF);
  } else if (cls == kDigitPairClass) {
    // The low byte is the left digit, so 0x4904 shows "4 5". The picture must agree with
    // HitPaletteButton, which sends the left or right character by the half that was clicked; 0x0A
    // is the pair of infinity and decimal point.
    const int digit = code & 0xFF;
    if (digit == 0x0A) std::snprintf(text, sizeof text, "oo .");
    else std::snprintf(text, sizeof text, "%d %d", digit, digit + 1);
    font = FittingDigitFont(port, text, look, FaceOf(rect));
    DrawCentred(port, text, font, FaceOf(rect), InkOf(code), false);
    return;
  } else if (cls == kClassNamePalette) {
    DrawNameButton(port, code, rect, look);
    return;
  } else if (code >= kFirstNamePageLabel && code < kFirstNamePageLabel + kNameClassCount) {
    // Keep this test ahead of the header test, or a tab whose code falls in the header class would
    // turn into a plain dark bar.
    DrawNamePageTab(port, code, rect, look);
    return;
  } else if (cls == kPaletteHeaderClass) {
    port.paintZone(rect, kDark);
    return;
  } else if (const int shown = MapCodeToChar(code); shown != code) {
    // A special character, shown as the notebook draws it.
    const auto byte = static_cast<uint8_t>(shown);
    const RunChar run = CharClass(byte);
    text[0] = run.kind == RunCharKind::kSymbol    ? static_cast<char>(run.symbol)
              : run.kind == RunCharKind::kSpecial ? SpecialStandIn(byte)
                                                  : static_cast<char>(byte);
    font = run.kind == RunCharKind::kSymbol ? look.glyphFont : look.letterFont;
  } else {
    // Last resort for commands. A code without a caption shows its own four hex digits, so it can
    // still be told apart on the palette.
    std::snprintf(text, sizeof text, "%s", PaletteCaption(code));
    if (SymbolCaption(code)) font = look.glyphFont;
    if (text[0] == 0) std::snprintf(text, sizeof text, "%04X", code);
  }
  const RGBColour ink = off ? kOffInk : InkOf(code);
  // The mark is three pixels square and goes down before the caption, so the text stays on top
  // where they meet.
  if (cls == 0x62) {  // a toggle: its switch mark in the corner, hollow when off
    const Zone mark{rect.right - 6, rect.top + 3, rect.right - 3, rect.top + 6, 0, 0};
    if (off) port.frameZone(mark, 1, ink, kSolidPattern, kCopyMode);
    else port.paintZone(mark, ink);
  }
  // Shrinks words alone; glyphs and letters have other fonts and keep their size.
  if (font == look.captionFont) font = FittingCaptionFont(port, text, look, rect);
  DrawCentred(port, text, font, rect, ink, false);
}

}  // namespace

// Null brings back the caption. Nothing is repainted here.
void SetCommentFontPainter(ButtonPainter painter) { gCommentFontPainter = painter; }
void SetStyleButtonSource(StyleButtonSource source) { gStyleButtonSource = source; }

// Hands out the table itself, so the caller writes the switches in place and must then redraw the
// toggles.
PaletteToggles& ToggleTable() { return gToggles; }

// The switches start out false, so the three toggles show as off until the program copies its
// state in. Other codes count as on and keep their full ink.
bool ToggleShownOff(int code) {
  switch (code) {
    case 0x6203:
      return !gToggles.rulers;
    case 0x6208:
      return !gToggles.autoSimplify;
    case 0x6209:
      return !gToggles.autoCasing;
    default:
      return false;
  }
}

// Returns an empty string rather than null for an unknown code; SymbolCaption walks the result
// without a check.
const char* PaletteCaption(int code) {
  for (const Caption& caption : kCaptions)
    if (caption.code == code) return caption.text;
  return "";
}

// A face name too long for the field is cut, leaving its last byte untouched.
int PaletteFont(const char* face, int size, bool bold, bool italic) {
  FontDescription font;
  std::strncpy(font.face, face, sizeof font.face - 1);
  font.size = size;
  font.bold = bold ? 1 : 0;
  font.italic = italic ? 1 : 0;
  return FontNumberForSpec(font);
}

// Glyph, caption and label sizes are fixed here instead of coming from the setting.
PaletteLook MiniaturePaletteLook() {
  PaletteLook look;
  look.unit = {12, 4};
  look.labelFont = PaletteFont("Helvetica", 4, true, false);
  look.captionSize = 4;
  look.captionFont = PaletteFont("Helvetica", look.captionSize, false, false);
  look.glyphFont = PaletteFont("Symbol", 6, false, false);
  look.letterFont = PaletteFont("Times", 6, false, true);
  look.glyphSize = 6;
  look.nameFont = PaletteFont("Times", 5, false, false);
  return look;
}

// A setting outside 0 to 3 becomes 0 before it indexes the size tables. Setting 2, for example,
// gives a 30 x 10 unit, 9 point labels, 16 point glyphs and 14 point names. The tables must keep
// one entry per setting, in step with PaletteUnitSize.
PaletteLook InitPaletteFonts(int sizeSetting) {
  PaletteLook look;
  const int setting = sizeSetting >= 0 && sizeSetting <= 3 ? sizeSetting : 0;
  look.unit = PaletteUnitSize(setting);
  constexpr int kLabelSizes[4] = {7, 8, 9, 10};
  constexpr int kGlyphSizes[4] = {12, 14, 16, 18};
  constexpr int kNameSizes[4] = {10, 10, 14, 14};
  look.labelFont = PaletteFont("Helvetica", kLabelSizes[setting], true, false);
  look.captionSize = kLabelSizes[setting];
  look.captionFont = PaletteFont("Helvetica", look.captionSize, false, false);
  look.glyphFont = PaletteFont("Symbol", kGlyphSizes[setting], false, false);
  look.letterFont = PaletteFont("Times", kGlyphSizes[setting], false, true);
  look.glyphSize = kGlyphSizes[setting];
  look.nameFont = PaletteFont("Times", kNameSizes[setting], false, false);
  return look;
}

void DrawPaletteButton(oGr& port, int code, const Zone& rect, const PaletteLook& look, bool off) {
  DrawPicture(port, code, rect, look, 0, off);
}

// The font is used as given: long text is clipped, not shrunk as captions are.
void DrawLabelledButton(oGr& port, const char* text, int font, const Zone& rect) {
  DrawRaisedFrame(port, rect);
  DrawCentred(port, text, font, rect, kBuildInk, false);
}

void DrawCentredText(oGr& port, const char* text, int font, const Zone& rect, const RGBColour& ink) {
  DrawCentred(port, text, font, rect, ink, false);
}

// Any cell of a button redraws the whole button. The rectangle is measured from the grid's corner
// with no offset, so the port's origin has to be there. For an empty cell it can take in up to
// three empty rows of the column.
void DrawPaletteCell(oGr& port, const PaletteGrid& grid, int row, int column, const PaletteLook& look) {
  const int code = grid.codeAt(row, column);
  const Zone rect = GetPaletteCellRect(grid, row, column, look.unit);
  if (code == 0) {
    port.paintZone(rect, kFace);
    return;
  }
  DrawPaletteButton(port, code, rect, look, ToggleShownOff(code));
}

// Visits all cells but draws a button just when it reaches the button's top left cell, so a button
// of three rows is painted once.
void DrawPaletteGrid(oGr& port, const PaletteGrid& grid, ZonePoint origin, const PaletteLook& look) {
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) {
      const CellSpan span = ButtonSpan(grid, r, c);
      const int code = grid.codeAt(r, c);
      Zone rect = CellRectFromSpan(span, look.unit);
      if (code != 0 && (span.top != r || span.left != c)) continue;  // drawn from its top-left cell
      // ButtonSpan joins empty cells into blocks as if they were buttons; a one-cell span makes
      // each empty cell erase itself and no more.
      if (code == 0) rect = CellRectFromSpan({r, c, 1, 1}, look.unit);
      rect = {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y, 0, 0};
      if (code == 0) port.paintZone(rect, kFace);
      else
        DrawPaletteButton(port, code, rect, look, ToggleShownOff(code));
    }
}

}  // namespace zv
