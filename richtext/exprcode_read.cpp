// The exprcode reader: one recursive parser over an input stream. The text is outside input:
// lists, names, words and nesting are bounded, and every malformed byte raises 617.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/file_errors.h"
#include "base/interrupt_poll.h"
#include "core/input_streams.h"
#include "ports/pictures/picture_object.h"
#include "ports/pictures/picture_records.h"
#include "richtext/box_factory.h"
#include "richtext/boxes.h"
#include "richtext/chars.h"
#include "richtext/exprcode.h"
#include "richtext/grid.h"
#include "richtext/mac_roman.h"
#include "richtext/paragraph.h"
#include "richtext/picture_char.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

constexpr char kStartMark[] = "]|Expr|[";
constexpr char kEndMark[] = "]|[";
constexpr int32_t kNewerVersion = 50;
constexpr size_t kMaxDigitRun = 95;
constexpr size_t kMaxLetterRun = 32;
constexpr int kMaxFontName = 255;
// A path is a list of compact integers that ends at this value, so it carries no count of its own.
constexpr int32_t kPathEnd = -9;
constexpr int kMaxPathLength = 1000;
constexpr int32_t kMaxParagraphWidth = 32000;
// The lowest size accepted lies just above the kSizeMixed marker, so text read in cannot set that
// marker as a size.
constexpr int32_t kMinStyleSize = kSizeMixed + 1;
constexpr int32_t kMaxStyleSize = 32767;

// A font defined by the text. Its position in the list is the index the text selects it by, and
// fontClass decides how high bytes are turned into characters.
struct FontEntry {
  std::string name;
  char fontClass;
};

// ASCII only and independent of the locale. The argument is an int, so the negative value for the
// end of the stream is neither a letter nor a digit.
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// A word written as plain letters or digits reads back in runs of one kind, each at most this
// long; any other byte is written escaped and reads alone.
size_t PlainRunLimit(int first) {
  return IsDigit(first) ? kMaxDigitRun : IsLetter(first) ? kMaxLetterRun : 1;
}
// The first character fixes the kind of the run, so "ab12" breaks after "ab". The end of the
// stream fails both tests and ends a run as well.
bool ContinuesPlainRun(int first, int c) {
  return IsDigit(first) ? IsDigit(c) : IsLetter(first) && IsLetter(c);
}

// Both bounds are inclusive. The value is returned so that a read can be checked in the same
// expression that uses it.
int32_t InRange(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high) Fail(kErrDataError);
  return value;
}

// A recursive parser with running state: style, colour and font class stay in force from the code
// that sets them until the next change, across the borders of rows and boxes. Nodes take the state
// current when they are built. The state also includes the font list and the format flag, so one
// reader serves one text.
class ExprCodeReader {
 public:
  explicit ExprCodeReader(oIStream& in) : in_(in) {
    style_ = NoChangeStyle();
    style_.setName("");
    style_.size = -1;
  }

  eExpr* readText(ExprCodeBackground* background) {
    expectMark(kStartMark);
    const int c = in_.getc();
    // A version number marks the newer format. Without it the character belongs to the first node
    // and is pushed back, and the old rules apply: words of one character, rows with a trusted
    // child count, and no third number for a '[' matrix.
    if (c == '#') {
      // A newer version brings an alert and reading goes on; the parse itself decides whether the
      // text can be read.
      if (in_.getCompactInt() >= kNewerVersion) InfoAlert(kAlertNewerExprCode);
    } else {
      in_.ungetc(c);
      oldFormat_ = true;
    }
    // The owner holds the tree until the trailer has been read, so an error there frees it. The
    // background is copied out after that, which leaves the caller's struct untouched on failure.
    NodeOwner root(parseNode(false, false));
    readTrailer();
    if (background != nullptr) *background = background_;
    return root.release();
  }

 private:
  int next() {
    // A negative result is the end of the stream. Raising here lets the loops below read on
    // without testing for the end themselves.
    const int c = in_.getc();
    if (c < 0) Fail(kErrDataError);
    return c;
  }

  void expectMark(const char* mark) {
    for (const char* p = mark; *p != '\0'; ++p) {
      if (next() != static_cast<uint8_t>(*p)) Fail(kErrDataError);
    }
  }

  // Selection groups (read and dropped) and line breaks up to the end mark.
  void readTrailer() {
    for (;;) {
      const int c = next();
      if (c == '|') {
        in_.skipTo('|');
      } else if (c == '`') {
        if (next() != 'c') Fail(kErrDataError);
        readPath();
        readPath();
        in_.skipTo('}');
      } else if (c == ']') {
        // The bracket is pushed back because expectMark compares the whole mark from its first
        // character.
        in_.ungetc(c);
        expectMark(kEndMark);
        return;
      } else {
        Fail(kErrDataError);
      }
    }
  }

  void readPath() {
    for (int i = 0; in_.getCompactInt() != kPathEnd; ++i) {
      // A thousand entries followed by the end value pass; one entry more raises the error.
      if (i >= kMaxPathLength) Fail(kErrDataError);
    }
  }

  // One node; in end-allowed mode a '}' ends the list and gives null.
  eExpr* parseNode(bool endAllowed, bool single) {
    // Codes that set state, and groups that are skipped, go round the loop again; codes that make
    // a node return it. Null comes back solely for a '}' in end-allowed mode, so callers passing
    // false may use the result without a null test.
    for (;;) {
      // Polled for each code, so a long text can be interrupted while it is read.
      PollInterrupt();
      const int c = next();
      if (IsLetter(c) || IsDigit(c)) return readWord(c, single);
      switch (c) {
        case ' ':
        case '!':
          return special('s');
        case '\'': {
          const int32_t code = in_.getCompactInt();
          // The compact integer is compared with the character codes of the three letters; other
          // values fall back to 's'.
          return special(code == 'T' || code == 's' || code == 'h' ? static_cast<char>(code) : 's');
        }
        case ',':
        case '-':
        case '.':
        case '/':
          // The code character is handed on because its low two bits are the top two bits of the
          // byte.
          return escapedByte(c);
        case '"':
          defineFont();
          break;
        case ':':
          selectFont(in_.getCompactInt());
          break;
        case ';':
          style_.size = InRange(in_.getCompactInt(), kMinStyleSize, kMaxStyleSize);
          break;
        case '&':
          ApplyFaceCode(style_, in_.getCompactInt());
          break;
        case '=':
          applyOldFaceCode(in_.getCompactInt());
          break;
        case '@':
          in_.getCompactInt();
          in_.getCompactInt();
          break;
        case '`':
          // A picture is the one group that makes a node. The others return null, and parsing
          // continues with the state they may have set.
          if (eExpr* picture = readGroup()) return picture;
          break;
        case '|':
          in_.skipTo('|');
          break;
        case '(':
          return readRow();
        case '^':
          return readSingleRow();
        case '_':
          return withColour(NewEmptyRow());
        case ')':
          return readParagraph();
        case '~':
          return readWideWord();
        case '}':
          if (!endAllowed) Fail(kErrDataError);
          return nullptr;
        case '<':
          return readBox(in_.getCompactInt(), true);
        case '$':
          // This form has its kind built in and no closing '}', so the next node follows directly
          // after the last slot.
          return readBox(kThreeChildScriptKind, false);
        case '[': {
          const int32_t rows = InRange(in_.getCompactInt(), 0, kMaxExprCodeChildren);
          const int32_t columns = InRange(in_.getCompactInt(), 0, kMaxExprCodeChildren);
          // The newer format has a third integer here. It must be consumed, or it would be taken
          // for the first cell.
          if (!oldFormat_) in_.getCompactInt();
          return readMatrix(rows, columns);
        }
        case '{':
          return readMatrix(InRange(in_.getCompactInt(), 0, kMaxExprCodeChildren), 1);
        default:
          // An unknown printable code is passed over up to the next '}'. Control and non-ASCII
          // bytes raise the error instead.
          if (c < ' ' || c >= 127) Fail(kErrDataError);
          in_.skipTo('}');
          break;
      }
    }
  }

  eExpr* withColour(eExpr* node) {
    node->colour = colour_;
    return node;
  }

  eExpr* special(char code) { return NewSpecialChar(code, &style_, colour_); }

  eExpr* readWord(int first, bool single) {
    std::string text(1, static_cast<char>(first));
    // After '^' a word is a single character: in "^ab" the row holds "a", and "b" is left for the
    // next node. The old format reads its words the same way.
    if (!single && !oldFormat_) {
      for (;;) {
        const int c = in_.getc();
        if (text.size() >= PlainRunLimit(first) || !ContinuesPlainRun(first, c)) {
          in_.ungetc(c);
          break;
        }
        text.push_back(static_cast<char>(c));
      }
    }
    return NewWord(text, 0, &style_, colour_);
  }

  eExpr* escapedByte(int code) {
    const int c = next();
    // The two low bits of ',', '-', '.' and '/' are 0, 1, 2 and 3 and become bits 6 and 7; the
    // next character gives the other six. For "-?" that is 64 + (63 - 32) = 95, an underscore.
    auto byte = static_cast<uint8_t>(((code & 3) << 6) | ((c - 32) & 63));
    // High bytes are mapped from Mac Roman just for fonts of class 'm', so the font must have been
    // selected before the character is read.
    if (byte >= 128 && fontClass_ == 'm') byte = MacRomanHighChar(byte);
    const char text[1] = {static_cast<char>(byte)};
    return NewWord(std::string_view(text, 1), 0, &style_, colour_);
  }

  void defineFont() {
    const int32_t index = in_.getCompactInt();
    // Fonts must be defined in order, starting at 0, so the index is a check and not a place to
    // store at. A font beyond the limit raises its own error, 641.
    if (index != static_cast<int32_t>(fonts_.size())) Fail(kErrDataError);
    if (fonts_.size() >= kMaxExprCodeFonts) Fail(kErrTooManyFonts);
    std::string name;
    for (;;) {
      int c = next();
      // The character that ends the name also gives its class. These three, and '{', can therefore
      // appear inside a name only as '{' followed by their number.
      if (c == '~' || c == '|' || c == '^') {
        fonts_.push_back({name, c == '~' ? 'm' : c == '|' ? 'i' : '?'});
        return;
      }
      // Zero is refused because the name is later passed on as a C string, which it would cut
      // short.
      if (c == '{') c = InRange(in_.getCompactInt(), 1, 255);
      if (name.size() >= kMaxFontName) Fail(kErrDataError);
      name.push_back(static_cast<char>(c));
    }
  }

  void selectFont(int32_t index) {
    // An index outside the list is not an error: it clears the name and the class, and so leaves
    // the fonts defined so far.
    if (index < 0 || index >= static_cast<int32_t>(fonts_.size())) {
      style_.setName("");
      fontClass_ = '?';
      return;
    }
    const FontEntry& entry = fonts_[static_cast<size_t>(index)];
    fontClass_ = entry.fontClass;
    style_.setName(IsNaturalFontName(entry.name) ? "*" : entry.name.c_str());
  }

  void applyOldFaceCode(int32_t n) {
    // The old code keeps squeeze in bit 7; it is moved to bit 14, where it is read below. For
    // example, 0x85 gives bold, underline and squeeze. Italic is switched off by this code.
    if (n & 0x80) n = (n & ~0x80) | 0x4000;
    style_.bold = n & 1;
    style_.underline = (n >> 2) & 1;
    for (int i = 0; i < 4; ++i) style_.extraFaces[i] = static_cast<uint8_t>((n >> (3 + i)) & 1);
    style_.setSqueeze(static_cast<uint8_t>((n >> 14) & 1));
    style_.italic = 0;
    style_.setItalicCode(0);
  }

  // A backquote group: state it sets, or (for 'g') the picture character it holds.
  eExpr* readGroup() {
    const int letter = next();
    switch (letter) {
      case 'b': {
        const int32_t red = in_.getCompactInt();
        const int32_t green = in_.getCompactInt();
        const int32_t blue = in_.getCompactInt();
        // All three numbers are read before the test, so the stream stays in step. A negative red
        // means no background, and the colour is then set to white.
        background_.none = red < 0;
        background_.colour = red < 0
                                 ? RGBColour{255, 255, 255, 255}
                                 : RGBColour{static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                             static_cast<uint8_t>(blue), 255};
        break;
      }
      case 'f':
        colour_ = static_cast<uint8_t>(in_.getCompactInt());
        break;
      case 'g': {
        std::unique_ptr<PictureObject> picture = ReadPictureRecords(in_);
        in_.skipTo('}');
        // The colour in effect, so that a text read and written again is the same text.
        return NewPictureChar(TextPictureOf(std::move(picture)), nullptr, colour_);
      }
      case 'h':
        // Fence wrappers: not read by this reader; refused rather than dropped.
        Fail(kErrDataError);
      default:
        break;
    }
    in_.skipTo('}');
    return nullptr;
  }

  // A list's children up to its '}'; a sequence may not stand directly in a sequence.
  std::vector<NodeOwner> readChildren() {
    // Held while the children are parsed, so nesting is bounded before the recursion can exhaust
    // the stack.
    DepthGuard guard(depth_);
    std::vector<NodeOwner> children;
    for (;;) {
      NodeOwner node(parseNode(true, false));
      if (node == nullptr) return children;
      if (node->isSequence() || children.size() >= kMaxExprCodeChildren) Fail(kErrDataError);
      appendChild(children, std::move(node));
    }
  }

  // The old format gives the number of children and no closing '}', so a '}' met here is
  // malformed.
  std::vector<NodeOwner> readCountedChildren(int32_t n) {
    DepthGuard guard(depth_);
    std::vector<NodeOwner> children;
    for (int32_t i = 0; i < n; ++i) {
      NodeOwner node(parseNode(false, false));
      if (node->isSequence()) Fail(kErrDataError);
      appendChild(children, std::move(node));
    }
    return children;
  }

  // A word that the editor would keep as one with the word before it (punctuation written as
  // one escaped byte each, say) is read into that word, so the words read are the words written.
  void appendChild(std::vector<NodeOwner>& children, NodeOwner node) {
    if (!children.empty() && node->isWord() && children.back()->isWord()) {
      const auto& left = static_cast<const eWord&>(*children.back());
      const auto& right = static_cast<const eWord&>(*node);
      if (WordsJoinable(left, right)) {
        // The text is put together before the reset, because left refers to the node that the
        // reset destroys. The joined word takes the style and colour in force now, which are those
        // of the right-hand word.
        const std::string text = left.text() + right.text();
        children.back().reset(left.isWide() ? NewWideWord(text, 0, &style_, colour_)
                                            : NewWord(text, 0, &style_, colour_));
        return;
      }
    }
    children.push_back(std::move(node));
  }

  // Each release hands the node to the sequence, so the vector's owners are empty afterwards and
  // free nothing.
  static void fill(eExpr& sequence, std::vector<NodeOwner>& children) {
    for (size_t i = 0; i < children.size(); ++i)
      sequence.setChild(static_cast<int32_t>(i), children[i].release());
  }

  // '<', the kind code, a row for each slot, then up to the '}'. A kind naming no box built
  // here is refused.
  // The box's children follow its code; a box written with its kind code ends at '}'.
  eExpr* readBox(int32_t code, bool closed) {
    // Saved before the slots are read, because a colour change inside them alters the running
    // colour and the box must keep the one it started with. Rows, matrices and paragraphs do the
    // same.
    const uint8_t colour = colour_;
    std::unique_ptr<eBox, NodeDeleter> box(NewBoxFromKindCode(code));
    // A kind this program does not know keeps its children as a one-row matrix.
    if (box == nullptr) return readMatrix(1, code & 15);
    box->colour = colour;
    {
      DepthGuard guard(depth_);
      for (int32_t i = 0; i < box->childCount; ++i) {
        NodeOwner node(parseNode(false, false));
        // A slot must hold a row or other sequence. Unlike a matrix cell, a bare node is not
        // wrapped.
        if (!node->isSequence()) Fail(kErrDataError);
        box->setChild(i, node.release());
      }
    }
    if (closed) in_.skipTo('}');
    return box.release();
  }

  // The cells of a rows x columns matrix in child order, then up to the '}'.
  eExpr* readMatrix(int32_t rows, int32_t columns) {
    // The limit holds for the product too: 200 by 200 is 40000 cells and is refused, though both
    // numbers are in range. The test comes before the matrix is allocated.
    if (int64_t{rows} * columns > kMaxExprCodeChildren) Fail(kErrDataError);
    const uint8_t colour = colour_;
    std::unique_ptr<eMatrix, NodeDeleter> matrix(new eMatrix(rows, columns));
    matrix->colour = colour;
    {
      DepthGuard guard(depth_);
      for (int32_t k = 0; k < matrix->childCount; ++k) {
        NodeOwner cell(parseNode(false, false));
        // A cell may be written as a bare node; it is wrapped so that the matrix holds sequences
        // throughout.
        if (!cell->isSequence()) cell.reset(WrapInRow(cell.release()));
        matrix->setChild(k, cell.release());
      }
    }
    in_.skipTo('}');
    return matrix.release();
  }

  eExpr* readRow() {
    const uint8_t colour = colour_;
    const int32_t announced = InRange(in_.getCompactInt(), 0, kMaxExprCodeChildren);
    // In the newer format the announced count is merely range-checked. The list runs to its '}'
    // and the row is sized by the children found, which can be fewer than were written once words
    // have been joined.
    std::vector<NodeOwner> children = oldFormat_ ? readCountedChildren(announced) : readChildren();
    NodeOwner row(NewRow(static_cast<int32_t>(children.size())));
    row->colour = colour;
    fill(*row, children);
    return row.release();
  }

  eExpr* readSingleRow() {
    const uint8_t colour = colour_;
    NodeOwner node;
    {
      DepthGuard guard(depth_);
      node.reset(parseNode(false, true));
    }
    if (node->isSequence()) Fail(kErrDataError);
    eRow* row = WrapInRow(node.release());
    row->colour = colour;
    return row;
  }

  eExpr* readParagraph() {
    const uint8_t colour = colour_;
    // The count is checked and dropped; the children up to '}' decide the size. After them come
    // the tab stops, the ruler link and a second '}', so the order of the reads here is the
    // format.
    InRange(in_.getCompactInt(), 0, kMaxExprCodeChildren);
    const auto vertical = static_cast<VerticalAlign>(InRange(in_.getCompactInt(), 0, 4));
    const auto horizontal = static_cast<uint8_t>(InRange(in_.getCompactInt(), 0, 2));
    const int32_t width = InRange(in_.getCompactInt(), 0, kMaxParagraphWidth);
    std::vector<NodeOwner> children = readChildren();
    NodeOwner owner(NewParagraph(static_cast<int32_t>(children.size()), nullptr));
    auto& paragraph = static_cast<eParagraph&>(*owner);
    fill(paragraph, children);
    paragraph.colour = colour;
    paragraph.verticalAlign = vertical;
    paragraph.horizontalAlign = horizontal;
    paragraph.width = width;
    const int32_t count = InRange(in_.getCompactInt(), 0, kTabStops);
    // Every stop is marked unused first, so a list shorter than kTabStops leaves the rest unused.
    paragraph.tabs.fill(kUnusedTabStop);
    for (int32_t i = 0; i < count; ++i) {
      const auto kind = static_cast<uint16_t>(InRange(in_.getCompactInt(), 0, 7));
      int32_t position = InRange(in_.getCompactInt(), 0, kUnusedTabPosition);
      // In a full list the position 7808 is read as the unused position. In a shorter list it
      // stays an ordinary position.
      if (position == 7808 && count == kTabStops) position = kUnusedTabPosition;
      paragraph.tabs[static_cast<size_t>(i)] = MakeTabStop(kind, position);
    }
    paragraph.rulerLink = in_.getCompactInt() != 0;
    in_.skipTo('}');
    return owner.release();
  }

  eExpr* readWideWord() {
    const int32_t n = InRange(in_.getCompactInt(), 0, kMaxWideWordChars);
    std::vector<uint16_t> units(static_cast<size_t>(n));
    for (uint16_t& unit : units)
      unit = static_cast<uint16_t>(InRange(in_.getCompactInt(), 0, 0xFFFF));
    const int letter = next();
    std::string text;
    for (uint16_t unit : units) {
      // The letter after the units tells their byte order: with 'B' the two bytes are swapped, so
      // 0x4100 becomes 0x0041. The text then stores the high byte first in either case.
      if (letter == 'B') unit = static_cast<uint16_t>(unit << 8 | unit >> 8);
      text.push_back(static_cast<char>(unit >> 8));
      text.push_back(static_cast<char>(unit & 0xFF));
    }
    if (letter != '}') in_.skipTo('}');
    // A count of zero passes the range check above and is refused here, so no empty wide word is
    // made.
    if (text.empty()) Fail(kErrDataError);
    return NewWideWord(text, 0, &style_, colour_);
  }

  // Counts nesting for the length of a child list.
  class DepthGuard {
   public:
    // The count goes up for as long as the guard lives and comes down on every way out of the
    // scope, errors included. Depth 2000 is accepted and 2001 refused.
    explicit DepthGuard(int& depth) : depth_(depth) {
      if (++depth_ > kMaxExprCodeDepth) Fail(kErrDataError);
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    int& depth_;
  };

  oIStream& in_;
  TextStyle style_;
  uint8_t colour_ = 0;
  char fontClass_ = '?';
  bool oldFormat_ = false;
  int depth_ = 0;
  std::vector<FontEntry> fonts_;
  // Keeps its defaults, white and none, unless a 'b' group is met.
  ExprCodeBackground background_;
};

}  // namespace

// Bits 0-1 are bold, 2-4 the italic code, 5-6 underline, 7-14 the four extra faces at two bits
// each, and 15-16 squeeze. For example, 37 gives bold 1, italic code 1 and underline 1. Fields
// absent from the code are set to zero, not kept.
void ApplyFaceCode(TextStyle& style, int32_t code) {
  style.bold = static_cast<uint8_t>(code & 3);
  style.setItalicCode(static_cast<uint8_t>((code >> 2) & 7));
  // Derived from the italic code just stored, so the two must be set in this order.
  style.italic = style.italicCode() != 0 ? kStyleOn : kStyleOff;
  style.underline = static_cast<uint8_t>((code >> 5) & 3);
  for (int i = 0; i < 4; ++i) style.extraFaces[i] = static_cast<uint8_t>((code >> (7 + 2 * i)) & 3);
  style.setSqueeze(static_cast<uint8_t>((code >> 15) & 3));
}

eExpr* ReadExprCode(oIStream& in, ExprCodeBackground* background) {
  ExprCodeReader reader(in);
  return reader.readText(background);
}

eExpr* ReadExprCodeFromBuffer(const char* bytes, size_t length) {
  oIMemoryStream in(bytes, length);
  return ReadExprCode(in);
}

std::string UnescapeExprCodeHtml(const char* bytes, size_t length) {
  static constexpr struct {
    std::string_view entity;
    char c;
  } kEntities[] = {{"&amp;", '&'}, {"&gt;", '>'}, {"&lt;", '<'}, {"&quot;", '"'}};
  std::string out;
  const std::string_view text(bytes, length);
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    // Line breaks and backslashes are dropped wherever they stand, not just at the ends of lines.
    if (c == '\r' || c == '\n' || c == '\\') continue;
    if (c != '&') {
      out.push_back(c);
      continue;
    }
    bool known = false;
    for (const auto& e : kEntities) {
      if (text.substr(i, e.entity.size()) == e.entity) {
        out.push_back(e.c);
        // The loop's own step adds the last character. What has been replaced is not looked at
        // again, so "&amp;lt;" becomes "&lt;" and not "<".
        i += e.entity.size() - 1;
        known = true;
        break;
      }
    }
    // An ampersand that begins none of the four entities ends the copying, and the text so far is
    // returned.
    if (!known) break;
  }
  return out;
}

std::vector<std::string_view> ExprCodeWords(std::string_view text) {
  std::vector<std::string_view> words;
  // Seventy letters give runs of 32, 32 and 6 before joining is tried. The results are views into
  // text, so the caller must keep its bytes alive.
  for (size_t start = 0; start < text.size();) {
    const auto first = static_cast<uint8_t>(text[start]);
    size_t end = start + 1;
    while (end < text.size() && end - start < PlainRunLimit(first) &&
           ContinuesPlainRun(first, static_cast<uint8_t>(text[end])))
      ++end;
    const std::string_view run = text.substr(start, end - start);
    // The runs lie next to each other in text, so joining just lengthens the previous view. The
    // test sees the whole joined word so far, not its last run.
    if (!words.empty() && WordTextsJoinable(words.back(), run))
      words.back() = std::string_view(words.back().data(), words.back().size() + run.size());
    else
      words.push_back(run);
    start = end;
  }
  return words;
}

eExpr* FindExprCode(const char* text, size_t length) {
  const std::string_view all(text, length);
  const size_t start = all.find(kStartMark);
  if (start == std::string_view::npos) return nullptr;
  // The search may begin at the start mark because that mark does not contain the end mark. A
  // block with no end counts as no block and gives null.
  const size_t end = all.find(kEndMark, start);
  if (end == std::string_view::npos) return nullptr;
  const std::string_view block = all.substr(start, end + std::strlen(kEndMark) - start);
  // The word is looked for in the whole text, not just in the block, since it may stand in the
  // markup around it. When it is found, the block is taken as HTML-escaped; otherwise its bytes
  // are read as they are.
  if (all.find("exprcode") != std::string_view::npos) {
    const std::string plain = UnescapeExprCodeHtml(block.data(), block.size());
    return ReadExprCodeFromBuffer(plain.data(), plain.size());
  }
  return ReadExprCodeFromBuffer(block.data(), block.size());
}

}  // namespace zv
