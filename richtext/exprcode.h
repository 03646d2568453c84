// exprcode: the printable text form of a rich-text tree, as comments are kept in notebooks and
// formulas travel on the clipboard. A short header ("]|Expr|[", the version, the background),
// then one code character per node with compact integers after it, the style written only where
// it changes, and "]|[". Text read back is outside input: every count, length and depth is
// bounded and anything malformed raises the data error 617.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ports/colours.h"
#include "richtext/text_style.h"

namespace zv {

class eExpr;
class eChar;
class oIStream;
class stream;

constexpr int32_t kExprCodeVersion = 32;
constexpr int kMaxExprCodeFonts = 50;
constexpr int32_t kMaxExprCodeChildren = 32000;
// Boxes and rows nested deeper than this are refused on reading.
constexpr int kMaxExprCodeDepth = 2000;
constexpr int kMaxWideWordChars = 127;
constexpr int kErrTooManyFonts = 641;
constexpr int kAlertNewerExprCode = 638;

struct ExprCodeOptions {
  const char* linePrefix = nullptr;  // null or empty: no line breaks
  RGBColour background{255, 255, 255, 255};
  bool noBackground = false;
  bool picturePng = false;
  bool pictureNative = false;
  bool absolute = false;  // styles resolved against the natural text style
};

// The writer's running state; each node class writes itself through eExpr::writeExprCode.
class ExprCodeWriter {
 public:
  ExprCodeWriter(stream& out, const ExprCodeOptions& options);

  // The step every node takes first: a line break when the line is long, the colour change, a
  // poll for the user's interrupt.
  void beginNode(const eExpr& node, int reserve = 12);
  // The font, size and face changes that a character's own style needs.
  void writeCharStyle(const eChar& character);
  void lineBreakCheck(int reserve);
  void code(char c);
  void number(int32_t n);
  stream& out() { return out_; }
  const ExprCodeOptions& options() const { return options_; }

 private:
  void selectFont(const char* name);

  stream& out_;
  ExprCodeOptions options_;
  int64_t lineStart_;
  std::string lastName_;
  int32_t lastSize_ = -1;
  int32_t lastFace_ = -1;
  uint8_t lastColour_ = 0;
  std::vector<std::string> fonts_;
};

// The face code of a style: bold, italic code, underline, the four extra faces and squeeze.
int32_t FaceCodeOf(const TextStyle& style);
void ApplyFaceCode(TextStyle& style, int32_t code);

// Writes the envelope and the tree.
void WriteExprCode(stream& out, const eExpr& root, const ExprCodeOptions& options);
std::string ExprCodeText(const eExpr& root, const ExprCodeOptions& options);

struct ExprCodeBackground {
  RGBColour colour{255, 255, 255, 255};
  bool none = true;
};
// Reads one exprcode text into a new tree (owned by the caller); raises 617 when malformed.
eExpr* ReadExprCode(oIStream& in, ExprCodeBackground* background = nullptr);
eExpr* ReadExprCodeFromBuffer(const char* bytes, size_t length);
// The tree of the first "]|Expr|[" ... "]|[" block inside clipboard or HTML text, or null when
// there is none; raises 617 when the block is malformed.
eExpr* FindExprCode(const char* text, size_t length);
// Undoes the HTML escaping of an exprcode block.
std::string UnescapeExprCodeHtml(const char* bytes, size_t length);
// The words that text of one style and colour, written as exprcode in any division into words,
// reads back as: runs of ASCII letters (at most 32) and of ASCII digits (at most 95), every other
// byte alone (it is written escaped), each joined to the word before it as typing keeps words
// (WordTextsJoinable). Words made from plain text are made so, so that a second reading finds
// the same words.
std::vector<std::string_view> ExprCodeWords(std::string_view text);

}  // namespace zv
