// The math text style and text runs. Formulas are set in one text face at three sizes, with a
// symbol font for Greek letters and signs. A text run is a short string of the program's 8-bit
// alphabet: bytes below 128 are plain text, most high bytes stand for a symbol-font character,
// and a few are drawn as special glyphs (the exponent mark, primes, the barred h).
//
// MeasureRun and DrawRun walk a run the same way and give every piece the same advance, so that
// what is drawn stays inside what was measured and carets placed from the measure meet the ink.
#pragma once

#include <cstdint>

#include "core/notebook_settings.h"
#include "base/zone.h"
#include "view/layout/layout_context.h"

namespace zv {

// Bytes of the alphabet with a meaning of their own.
constexpr uint8_t kExponentMarkByte = 0x90;
constexpr uint8_t kBoldQuestionByte = 0x92;
constexpr uint8_t kBarredHByte = 0xEE;
constexpr uint8_t kTimesSignByte = 0xA6;
constexpr uint8_t kCentredDotByte = 0xA5;
constexpr uint8_t kPartialSignByte = 0xA4;
constexpr uint8_t kLessOrEqualByte = 0xB2;
constexpr uint8_t kGreaterOrEqualByte = 0xB3;
constexpr uint8_t kNotEqualByte = 0xAD;
// Symbol-font characters.
constexpr uint8_t kSymbolPrime = 162;
constexpr uint8_t kSymbolMinus = 45;
constexpr uint8_t kSymbolSum = 0xE5;
constexpr uint8_t kSymbolProduct = 0xD5;
constexpr uint8_t kSymbolRightArrow = 0xAE;

// The class of a byte of a run.
enum class RunCharKind : uint8_t { kLiteral, kSymbol, kSpecial, kPrime };
struct RunChar {
  RunCharKind kind;
  uint8_t symbol;  // the symbol-font character of kSymbol
};
RunChar CharClass(uint8_t byte);
// The text font's character a special glyph is drawn with ('$', the pound and cent signs, h for
// the barred h, which gets its bar drawn over it); 0 for any other byte.
char SpecialStandIn(uint8_t byte);

// Installs a document's settings as the style of the layout (nothing for null). The fonts in
// force are copied into the layout context; the settings are never written.
void SetMathStyle(const NotebookSettings* settings);
// Installs a style built elsewhere (tests, tools).
void SetMathStyleFonts(const MathStyle& style);
// The icons of a printed page: all of them when bit 0 of the icon mode is set ("Always"), the
// graphs' alone when bit 2 is ("Graphs Only"), none for "Unless Printing" and "Never".
constexpr int32_t PrintedIconMode(int32_t mode) { return (mode & 1) != 0 ? 3 : (mode & 4) != 0 ? 4 : 0; }
// Makes the installed style's icons those of a printed page.
void UsePrintedIcons();

// The width of the first `length` bytes of text at a level in a font set.
int32_t MeasureRun(int level, MathFontSet fonts, const char* text, int length);
// Measures a zero-terminated run: box left, top and axis give its place (the baseline is at top +
// axis + the level's axis height); right, top, bottom, axis and baseline are set from the run.
void SizeTextBox(int level, MathFontSet fonts, const char* text, Zone& box);
// Draws a run with its baseline at box top + box axis + the level's axis height.
void DrawRun(int level, MathFontSet fonts, const char* text, const Zone& box);

// The ascent and descent of a font at the layout port's unit.
void FontAscentDescent(int font, int32_t& ascent, int32_t& descent);

}  // namespace zv
