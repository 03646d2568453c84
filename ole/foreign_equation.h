// Equations made by another equation editor, in its published byte format (MTEF): the records are
// read into one flat row of rich text, characters in reading order. The bytes are outside input:
// every read is bounded by the data, nesting by the format's own limits, and what does not read
// stops the reading with what was understood kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class eRow;

constexpr int kErrForeignEquation = 644;
constexpr int kStrNotImplemented = 844;
// Deepest stack of lines, templates, piles or matrices, and most colour, font and encoding
// definitions an equation may hold.
constexpr int kMaxForeignNesting = 50;
constexpr int kMaxForeignDefinitions = 50;
// Equations longer than this are not read.
constexpr size_t kMaxForeignEquationBytes = 1 << 20;

// One character of the result: a byte of the notebook's character set, or of the Symbol font.
struct ForeignChar {
  uint8_t code = 0;
  bool symbol = false;
};

struct ForeignEquation {
  std::vector<ForeignChar> chars;
  bool complete = false;     // every record read
  bool unsupported = false;  // a character or typeface had no counterpart ('?' stands for it)
};

// Reads an equation: its header (version 5: version, platform, product, product version and
// subversion, the application key up to a zero byte, the options byte; earlier versions the
// first five bytes), then records up to the end of the data.
ForeignEquation ReadMtefEquation(const uint8_t* data, size_t size);
// The characters of a typeface as a rich-text character: Greek and symbols in the Symbol font,
// the text typefaces as they are, anything else '?' (and unsupported set).
ForeignChar MtefCharObject(int typeface, uint32_t character, bool& unsupported);
// A row of the characters (the caller owns it).
eRow* RowFromForeignEquation(const ForeignEquation& equation);

// The command entry: the import is not offered yet; says so (844) and gives no object.
eRow* ImportMathTypeEquation();

}  // namespace zv
