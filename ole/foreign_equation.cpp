/*
 * Turns an equation's byte records into a flat list of characters, and such a list into a
 * rich-text row. One reader walks the bytes recursively: the header fixes the version, the version
 * fixes how records are laid out, and records that hold lists read on until an end record.
 * Formatting records are consumed only to keep the position right; character records outside piles
 * and matrices are what leaves output. A failed read unwinds to one guarded call, which keeps the
 * characters found so far.
 */
#include "ole/foreign_equation.h"

#include "base/alerts.h"
#include "base/errors.h"
#include "resources/symbol_encoding.h"
#include "richtext/builders.h"
#include "richtext/chars.h"
#include "richtext/enode.h"
#include "richtext/rows.h"

namespace zv {
namespace {

// Record tags.
enum : int {
  kEnd = 0,
  kLine = 1,
  kChar = 2,
  kTemplate = 3,
  kPile = 4,
  kMatrix = 5,
  kEmbellishment = 6,
  kRuler = 7,
  kFontStyle = 8,
  kSize = 9,
  kColour = 15,
  kColourDef = 16,
  kFontDef = 17,
  kEquationPrefs = 18,
  kEncodingDef = 19,
};

// Option bits.
constexpr int kOptNudge = 0x08;
constexpr int kOptLineSpacing = 0x04;
constexpr int kOptRuler = 0x02;
// The same bit means different things by record: 0x01 is a null line, an embellished character or
// a CMYK colour, so a constant holds only for its own kind of record.
constexpr int kOptNullLine = 0x01;
constexpr int kOptEmbellished = 0x01;
constexpr int kOptFontPos8 = 0x04;
constexpr int kOptFontPos16 = 0x10;
constexpr int kOptNoCode = 0x20;
constexpr int kOptCmyk = 0x01;
constexpr int kOptColourName = 0x04;

class MtefReader {
 public:
  MtefReader(const uint8_t* data, size_t size, ForeignEquation& out)
      : at_(data), end_(data + size), out_(out) {}

  void readHeader() {
    version_ = byte();
    for (int i = 0; i < 4; ++i) byte();
    if (version_ >= 5) {
      skipString();
      byte();
    }
  }

  // Records to the end of the data (a top-level end record ends nothing).
  void readAll() {
    while (at_ < end_) readRecord();
  }

 private:
  int byte() {
    if (at_ >= end_) Fail(kErrForeignEquation);
    return *at_++;
  }
  // The remaining length is compared first, so the position never moves past end_, however large n
  // is.
  void skip(size_t n) {
    if (static_cast<size_t>(end_ - at_) < n) Fail(kErrForeignEquation);
    at_ += n;
  }
  int word() {
    // Low byte first, read in its own statement to fix the order: 0x34, 0x12 gives 0x1234.
    const int low = byte();
    return low | (byte() << 8);
  }
  void skipString() {
    while (byte() != 0) {
    }
  }

  // Reads one record; returns its tag.
  int readRecord() {
    const int first = byte();
    int tag = first, options = 0;
    // Before version 5 one byte holds both parts: 0x12 is tag 2 with option 1, a character with
    // embellishments.
    if (version_ < 5) {
      tag = first & 0x0F;
      options = first >> 4;
    } else if ((tag >= kLine && tag <= kEmbellishment) || tag == kColourDef ||
               tag == kEquationPrefs) {
      options = byte();
    }
    switch (tag) {
      case kEnd:
        break;
      case kLine:
        readLine(options);
        break;
      case kChar:
        readChar(options);
        break;
      case kTemplate:
        readTemplate(options);
        break;
      case kPile:
      case kMatrix:
        readPileOrMatrix(tag, options);
        break;
      case kEmbellishment:
        nudge(options);
        byte();
        break;
      case kRuler:
        skip(static_cast<size_t>(byte()) * 3);
        break;
      case kFontStyle:
        skip(2);
        break;
      case kSize:
        readSize();
        break;
      case kColour:
        byte();
        break;
      case kColourDef:
        define(colours_);
        skip(options & kOptCmyk ? 8 : 6);
        if (options & kOptColourName) skipString();
        break;
      case kFontDef:
        define(fonts_);
        byte();
        skipString();
        break;
      case kEquationPrefs:
        readPrefs();
        break;
      case kEncodingDef:
        define(encodings_);
        skipString();
        break;
      default:
        Fail(kErrForeignEquation);
    }
    return tag;
  }

  void define(int& count) {
    if (++count > kMaxForeignDefinitions) Fail(kErrForeignEquation);
  }

  void nudge(int options) {
    if (!(options & kOptNudge)) return;
    const int dx = byte();
    byte();
    if (dx == 255) skip(4);
  }

  // Objects up to their end record, the nesting counted on one of the four stacks.
  void readList(int& stack) {
    // A depth of 50 passes and the 51st fails; the kinds are counted apart, so lines inside
    // templates do not use up the templates' limit.
    if (++stack > kMaxForeignNesting) Fail(kErrForeignEquation);
    while (readRecord() != kEnd) {
    }
    --stack;
  }

  void readLine(int options) {
    nudge(options);
    if (options & kOptLineSpacing) skip(2);
    if (options & kOptRuler) readRecord();
    if (!(options & kOptNullLine)) readList(lines_);
  }

  void readChar(int options) {
    nudge(options);
    const int typeface = byte();
    uint32_t character = 0;
    if (version_ < 5) {
      character = static_cast<uint32_t>(byte());
    } else {
      if (!(options & kOptNoCode)) character = static_cast<uint32_t>(word());
      if (options & kOptFontPos8) byte();
      if (options & kOptFontPos16) word();
    }
    // Inside a pile or matrix the character's bytes are still read, but neither a character nor
    // the unsupported flag is recorded.
    if (hidden_ == 0) out_.chars.push_back(MtefCharObject(typeface, character, out_.unsupported));
    if (options & kOptEmbellished) readList(embellishments_);
  }

  void readTemplate(int options) {
    nudge(options);
    byte();  // selector
    const int variation = byte();
    // The high bit announces a second variation byte, which must be consumed or the options byte
    // after it would be misread.
    if (version_ >= 5 && (variation & 0x80)) byte();
    byte();  // the template's own options
    readList(templates_);
  }

  // What piles and matrices hold is read and left out of the row.
  void readPileOrMatrix(int tag, int options) {
    nudge(options);
    if (tag == kPile) {
      skip(2);
      if (options & kOptRuler) readRecord();
    } else {
      skip(3);
      const int rows = byte(), columns = byte();
      skip(static_cast<size_t>((rows + 3) / 4 + (columns + 3) / 4));
    }
    // A count rather than a flag, because a pile may lie inside a matrix and its end must not
    // unhide the rest of the outer one.
    ++hidden_;
    readList(tag == kPile ? piles_ : matrices_);
    --hidden_;
  }

  void readSize() {
    const int size = byte();
    if (size == 101)
      skip(2);
    else if (size == 100)
      skip(3);
    else
      byte();
  }

  // Dimensions packed in 4-bit units, each ending with the unit 0xF.
  void readDimensions() {
    const int count = byte();
    for (int i = 0; i < count; ++i) {
      bool high = true;
      int current = 0;
      for (;;) {
        if (high) current = byte();
        const int unit = high ? current >> 4 : current & 0x0F;
        high = !high;
        if (unit == 0x0F) break;
      }
    }
  }

  void readPrefs() {
    readDimensions();  // sizes
    readDimensions();  // spaces
    const int styles = byte();
    for (int i = 0; i < styles; ++i)
      if (byte() != 0) byte();
  }

  const uint8_t* at_;
  const uint8_t* end_;
  ForeignEquation& out_;
  int version_ = 5;
  int lines_ = 0, templates_ = 0, piles_ = 0, matrices_ = 0, embellishments_ = 0;
  int colours_ = 0, fonts_ = 0, encodings_ = 0;
  int hidden_ = 0;
};

constexpr int kTypefaceBase = 129;
constexpr int kGreekLower = 3, kGreekUpper = 4, kSymbol = 5, kExtraSymbols = 10;

}  // namespace

ForeignChar MtefCharObject(int typeface, uint32_t character, bool& unsupported) {
  // Typeface 132 gives face 3; only faces 0 to 10, typefaces 129 to 139, can yield a counterpart.
  const int face = typeface - kTypefaceBase;
  if (face == kGreekLower || face == kGreekUpper || face == kSymbol || face == kExtraSymbols) {
    const uint8_t symbol = UnicodeToSymbol(character);
    // A zero code means no Symbol counterpart and falls through to the '?' result below.
    if (symbol != 0) return {symbol, true};
  } else if (face >= 0 && face <= kExtraSymbols && character >= 0x20 && character < 0x7F) {
    return {static_cast<uint8_t>(character), false};
  } else if (face >= 0 && face <= kExtraSymbols && character >= 0xA0 && character < 0x100) {
    return {static_cast<uint8_t>(character), false};
  }
  // Set here but never cleared, so one flag passed for a whole equation remembers any miss.
  unsupported = true;
  return {'?', false};
}

ForeignEquation ReadMtefEquation(const uint8_t* data, size_t size) {
  ForeignEquation equation;
  // Refused data returns with complete still false and no characters, just as a failure on the
  // first byte does.
  if (data == nullptr || size > kMaxForeignEquationBytes) return equation;
  MtefReader reader(data, size, equation);
  // The reader writes straight into equation, so characters stored before a failure survive; the
  // failure is then cleared so that it does not outlast this call.
  const int failure = RunGuarded([&] {
    reader.readHeader();
    reader.readAll();
  });
  if (failure != 0) ClearFailing();
  equation.complete = failure == 0;
  return equation;
}

eRow* RowFromForeignEquation(const ForeignEquation& equation) {
  NodeOwner row(NewEmptyRow());
  for (const ForeignChar& c : equation.chars) {
    eExpr* glyph = CharFromTextChar(c.code, c.symbol ? &SymbolTextStyle() : nullptr, 0);
    auto* grown =
        InsertIntoRow(static_cast<eSequence*>(row.get()), row->childCount, row->childCount, glyph);
    (void)row.release();
    // The owner has given up its old pointer by now, so reset takes the returned row without
    // freeing the one passed in.
    row.reset(grown);
  }
  return static_cast<eRow*>(row.release());
}

eRow* ImportMathTypeEquation() {
  InfoAlert(kStrNotImplemented);
  return nullptr;
}

}  // namespace zv
