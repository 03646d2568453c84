/*
 * Breaks short strings of 8-bit text into pieces set in a text font or a symbol font, and measures
 * or draws them. CharClass sorts each byte, and RunWalker gathers literal bytes until a byte of
 * another class pushes them out, moving one pen across the run. MeasureRun starts that walk
 * without a port, DrawRun with the context's drawPort. Fonts and axis heights come from the shared
 * context behind Layout(), so a style must be installed before runs are measured, and changing it
 * makes earlier measurements stale.
 */
#include "view/layout/math_style.h"

#include <cstring>
#include <string>

#include "ports/fonts.h"
#include "ports/port.h"

namespace zv {
namespace {

// Table markers, not characters: a bare L means literal, while the quoted 'L' at 0xF1 is
// symbol-font character 76. With 0 and 1 taken, the table cannot name those two symbol characters.
constexpr uint8_t L = 0;    // literal
constexpr uint8_t S = 1;    // special glyph
// The high half of the alphabet: 0 literal, 1 special glyph, else the symbol-font character.
constexpr uint8_t kHighTable[128] = {
    // 0x80
    S, 192, S, S, S, S, S, L, L, L, L, L, 'a', 'c', L, L,
    // 0x90
    S, L, S, L, 243, 245, L, L, L, L, L, L, L, L, L, L,
    // 0xA0
    't', 176, 162, L, 182, 183, 180, 's', 'r', 'g', L, L, L, 185, 174, L,
    // 0xB0
    165, L, 163, 179, 'y', 'm', 'd', 'w', 'P', 'p', 'b', L, L, 'z', L, L,
    // 0xC0
    166, 195, 'l', 'u', 'f', 'x', 'j', '#', L, 188, L, L, L, L, 'Q', 'q',
    // 0xD0
    L, L, L, L, '%', L, L, 161, 216, L, L, L, L, L, L, L,
    // 0xE0
    L, 215, L, 'W', 'e', 194, L, 'Y', L, 193, 'S', 'D', 'F', 'G', S, 'J',
    // 0xF0
    241, 'L', 240, 209, 'X', 225, 'n', 208, L, L, 'h', 'k', 209, 162, 'X', L,
};

// Split in two because a hex escape takes in every hex digit that follows it, so the 1 and 0 would
// become part of the first character.
constexpr char kTimesTen[] = "\xB4" "10";

std::string OneByte(uint8_t byte) { return std::string(1, static_cast<char>(byte)); }

// Walks a run once for measuring (no port to draw into) or for drawing, so that both give every
// piece the same advance.
class RunWalker {
 public:
  RunWalker(int level, MathFontSet fonts, oGr* draw, int32_t x, int32_t baseline)
      : c_(Layout()), level_(level), font_(c_.style.fonts[fonts][level]),
        symbolFont_(c_.style.fonts[kSymbolFontSet][level]), draw_(draw), x_(x), baseline_(baseline) {}

  // Returns the distance the pen travelled, not its final place. In a-b, 'a' is collected, '-'
  // flushes it and is set from the symbol font, and 'b' waits for the Flush after the loop.
  int32_t Walk(const char* text, int length) {
    const int32_t start = x_;
    bool previousPrime = false;
    for (int i = 0; i < length; ++i) {
      const uint8_t byte = static_cast<uint8_t>(text[i]);
      const RunChar rc = CharClass(byte);
      if (rc.kind == RunCharKind::kLiteral) {
        literal_ += static_cast<char>(byte);
        previousPrime = false;
        continue;
      }
      // Pending literals must go out first, or this piece would land where they should start.
      Flush();
      if (rc.kind == RunCharKind::kPrime) {
        Prime(previousPrime);
        previousPrime = true;
        continue;
      }
      previousPrime = false;
      if (rc.kind == RunCharKind::kSymbol)
        Piece(OneByte(rc.symbol), symbolFont_, 0);
      else
        Special(byte);
    }
    Flush();
    return x_ - start;
  }

 private:
  int32_t Width(const std::string& text, int font) const {
    // Widths come from layoutPort even when drawing into another port, which keeps drawn advances
    // equal to measured ones.
    return text.empty() ? 0 : c_.layoutPort->stringWidth(text.c_str(), font);
  }
  // Draws text at the pen (shifted by `inset`) and advances by its width.
  void Piece(const std::string& text, int font, int32_t inset) {
    if (draw_ != nullptr && !text.empty()) draw_->drawString(text.c_str(), font, x_ + inset, baseline_);
    x_ += Width(text, font);
  }
  void Flush() {
    Piece(literal_, font_, 0);
    literal_.clear();
  }
  // A prime takes the width of the symbol font's prime, twice that after a letter, with its glyph
  // in the middle of the slot.
  void Prime(bool afterPrime) {
    const std::string prime = OneByte(kSymbolPrime);
    const int32_t glyph = Width(prime, symbolFont_);
    // With a glyph 4 wide, a first prime gets a slot of 8 and its ink starts 2 in; a prime right
    // after it gets 4 and no inset. A prime that opens a run counts as a first one.
    const int32_t slot = afterPrime ? glyph : 2 * glyph;
    if (draw_ != nullptr) draw_->drawString(prime.c_str(), symbolFont_, x_ + (slot - glyph) / 2, baseline_);
    x_ += slot;
  }
  void Special(uint8_t byte) {
    switch (byte) {
      case kExponentMarkByte: Piece(kTimesTen, symbolFont_, 0); break;
      case kBoldQuestionByte: Piece("?", c_.style.fonts[kBoldFontSet][level_], 0); break;
      case kBarredHByte: BarredH(); break;
      default:  // 0x83, 0x84 and 0x86 draw nothing
        if (const char standIn = SpecialStandIn(byte); standIn != 0) Piece(std::string(1, standIn), font_, 0);
        break;
    }
  }
  void BarredH() {
    // Kept because Piece moves the pen, while the bar is placed from where the h began.
    const int32_t x = x_;
    const int32_t width = Width("h", font_);
    Piece("h", font_, 0);
    if (draw_ == nullptr) return;
    const int32_t size = c_.levelSize[level_];
    draw_->startLine(size / 32 + 1);
    // At size 24 the bar climbs from 12 to 18 above the baseline across the left half of the h,
    // with a pen 1 wide.
    draw_->moveTo(x, baseline_ - size / 2);
    draw_->lineTo(x + width / 2, baseline_ - 3 * size / 4);
    draw_->endLine();
  }

  // Must stay declared before font_ and symbolFont_: members are initialised in declaration order,
  // and both read c_.
  const LayoutContext& c_;
  int level_;
  int font_;
  int symbolFont_;
  oGr* draw_;
  int32_t x_;
  int32_t baseline_;
  std::string literal_;
};

}  // namespace

char SpecialStandIn(uint8_t byte) {
  switch (byte) {
    case 0x80: return '$';
    case 0x82: return '\xA3';
    case 0x85: return '\xA2';
    case kBarredHByte: return 'h';
    default: return 0;
  }
}

// Minus and apostrophe are tested before the plain range, which would make them literals. Table
// entries of 162 class as primes too, so 0xA2 and 0xFD behave like the apostrophe.
RunChar CharClass(uint8_t byte) {
  if (byte == '-') return {RunCharKind::kSymbol, kSymbolMinus};
  if (byte == '\'') return {RunCharKind::kPrime, kSymbolPrime};
  if (byte < 128) return {RunCharKind::kLiteral, 0};
  const uint8_t entry = kHighTable[byte - 128];
  if (entry == L) return {RunCharKind::kLiteral, 0};
  if (entry == S) return {RunCharKind::kSpecial, 0};
  if (entry == kSymbolPrime) return {RunCharKind::kPrime, kSymbolPrime};
  return {RunCharKind::kSymbol, entry};
}

void SetMathStyle(const NotebookSettings* settings) {
  if (settings == nullptr) return;
  MathStyle style;
  // The style keeps this pointer besides the copied values, so the settings must live as long as
  // the style refers to them.
  style.settings = settings;
  std::memcpy(style.sizes, settings->mathFontSizes, sizeof style.sizes);
  std::memcpy(style.fonts, settings->fonts, sizeof style.fonts);
  style.italicNames = settings->useItalics != 0;
  style.digitsDescend = settings->digitsFit == 0;
  style.autoCollapse = settings->autoCollapse != 0;
  style.iconMode = settings->showIcons;
  // The Dravin face replaces the symbol face only where it is installed.
  if (settings->symbolFontChoice != 0 && DravinFace() >= 0) {
    // Has to follow the copy of the fonts, which would overwrite these numbers.
    for (int level = 0; level < kSizeLevels; ++level) {
      FontDescription dravin;
      std::strcpy(dravin.face, "Dravin");
      dravin.size = style.sizes[level];
      style.fonts[kSymbolFonts][level] = FontNumberForSpec(dravin);
    }
  }
  Layout().style = style;
}

void SetMathStyleFonts(const MathStyle& style) { Layout().style = style; }

// The former mode is lost, but repeating the call changes nothing: 1 becomes 3 and stays 3, and 4
// stays 4.
void UsePrintedIcons() { Layout().style.iconMode = PrintedIconMode(Layout().style.iconMode); }

int32_t MeasureRun(int level, MathFontSet fonts, const char* text, int length) {
  return RunWalker(level, fonts, nullptr, 0, 0).Walk(text, length);
}

void FontAscentDescent(int font, int32_t& ascent, int32_t& descent) {
  const FontMetrics& metrics = FontMetricsAtSize(font, Layout().unit).metrics;
  ascent = metrics.ascent;
  descent = metrics.descent;
}

void SizeTextBox(int level, MathFontSet fonts, const char* text, Zone& box) {
  const LayoutContext& c = Layout();
  const int32_t axisHeight = c.axisHeight[level];
  // Taken before top and axis are overwritten. With top 0, axis 10 and axis height 3 the baseline
  // is 13; an ascent of 9 then gives top 4 and axis 6, and 4 + 6 + 3 is 13 again, where DrawRun
  // will find it.
  const int32_t y = box.top + box.axis + axisHeight;
  box.right = box.left + MeasureRun(level, fonts, text, static_cast<int>(std::strlen(text)));
  int32_t ascent = 0, descent = 0;
  FontAscentDescent(c.style.fonts[fonts][level], ascent, descent);
  box.top = y - ascent;
  box.bottom = y + descent;
  box.baseline = ascent;
  box.axis = ascent - axisHeight;
}

void DrawRun(int level, MathFontSet fonts, const char* text, const Zone& box) {
  const LayoutContext& c = Layout();
  const int32_t baseline = box.top + box.axis + c.axisHeight[level];
  RunWalker(level, fonts, c.drawPort, box.left, baseline).Walk(text, static_cast<int>(std::strlen(text)));
}

}  // namespace zv
