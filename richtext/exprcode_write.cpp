// The exprcode writer: the envelope, the running style state, line breaks, and each node class's
// own encoding.
#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/memory.h"
#include "core/streams.h"
#include "ports/fonts.h"
#include "ports/pictures/picture_records.h"
#include "richtext/boxes.h"
#include "richtext/chars.h"
#include "richtext/exprcode.h"
#include "richtext/paragraph.h"
#include "richtext/style_changes.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

// A line is counted in bytes written to the stream since lineStart_, and the reserve passed to
// lineBreakCheck is taken off this length.
constexpr int kLineLength = 72;
constexpr int kParagraphCloseReserve = 35;
constexpr int32_t kPathEnd = -9;

// The class letter a font definition ends with.
char FontTerminator(const char* name) {
  switch (FontClassOfFace(name)) {
    case 'm': return '~';
    case 'i': return '|';
    default: return '^';
  }
}

// The three font terminators '~', '|' and '^' are all covered here: the first two lie above 'z'
// and '^' is named. A terminator character inside a face name is therefore written as '{' and a
// number, and cannot end the definition early.
bool NeedsNameEscape(uint8_t c) { return c < ' ' || c > 'z' || c == '^'; }

}  // namespace

// Packs the faces into one number: bold in bits 0-1, italic code in bits 2-4, underline in bits
// 5-6, the four extra faces in bits 7-14 and squeeze in bits 15-17. Bold 1, italic code 4 and
// underline 1 give 1 + 16 + 32 = 49. The masks drop higher bits, so a wider code would lose them
// rather than spill into its neighbour.
int32_t FaceCodeOf(const TextStyle& style) {
  return (style.bold & 3) | (style.italicCode() & 7) << 2 | (style.underline & 3) << 5 |
         (style.extraFaces[0] & 3) << 7 | (style.extraFaces[1] & 3) << 9 | (style.extraFaces[2] & 3) << 11 |
         (style.extraFaces[3] & 3) << 13 | (style.squeeze() & 7) << 15;
}

ExprCodeWriter::ExprCodeWriter(stream& out, const ExprCodeOptions& options)
    : out_(out), options_(options), lineStart_(out.total()) {}

void ExprCodeWriter::code(char c) { out_.putc(static_cast<uint8_t>(c)); }
void ExprCodeWriter::number(int32_t n) { out_.putCompactInt(n); }

// With no reserve a break falls due after more than 72 bytes, with a reserve of 35 after more than
// 37. The prefix is written between two bars and not counted in the new line, as lineStart_ is
// taken after it. Without a prefix nothing is written and just the count starts again.
void ExprCodeWriter::lineBreakCheck(int reserve) {
  if (out_.total() - lineStart_ <= kLineLength - reserve) return;
  if (options_.linePrefix != nullptr && options_.linePrefix[0] != '\0') {
    code('|');
    out_.puts(options_.linePrefix);
    code('|');
  }
  lineStart_ = out_.total();
}

void ExprCodeWriter::beginNode(const eExpr& node, int reserve) {
  lineBreakCheck(reserve);
  // The colour is running state: it is written when it differs from the last one written, so
  // lastColour_ must change together with the output. It has to come before the node's own code.
  if (node.colour != lastColour_) {
    code('`');
    code('f');
    number(node.colour);
    code('}');
    lastColour_ = node.colour;
  }
  PollInterrupt();
}

void ExprCodeWriter::selectFont(const char* name) {
  auto found = std::find(fonts_.begin(), fonts_.end(), name);
  if (found == fonts_.end()) {
    // The check stands before the insertion, so the table never holds more than kMaxExprCodeFonts
    // names.
    if (fonts_.size() >= kMaxExprCodeFonts) Fail(kErrTooManyFonts);
    fonts_.emplace_back(name);
    // The iterator is taken anew because emplace_back can invalidate the one that find returned.
    found = fonts_.end() - 1;
    code('"');
    number(static_cast<int32_t>(found - fonts_.begin()));
    for (const char* p = name; *p != '\0'; ++p) {
      const auto c = static_cast<uint8_t>(*p);
      if (NeedsNameEscape(c)) {
        code('{');
        number(c);
      } else {
        code(static_cast<char>(c));
      }
    }
    code(FontTerminator(name));
  }
  // The selection is written for new and known fonts alike; a definition alone just ties the name
  // to its index. The index is the place in fonts_, so names must stay in the order in which they
  // were defined.
  code(':');
  number(static_cast<int32_t>(found - fonts_.begin()));
  lastName_ = name;
}

void ExprCodeWriter::writeCharStyle(const eChar& character) {
  beginNode(character);
  TextStyle style;
  UnpackTextStyle(style, character.ownStyle);
  if (options_.absolute) {
    // In absolute mode the character's own style is laid over the natural style, so what is
    // written no longer depends on the natural style at the time of reading.
    TextStyle resolved = StyleRecord(kNaturalStyle);
    MergeTextStyle(resolved, style);
    style = resolved;
  }
  // The test for an empty table makes the first character define its font even if its name equals
  // the starting value of lastName_.
  if (lastName_ != style.fontName || fonts_.empty()) selectFont(style.fontName);
  if (style.size != lastSize_) {
    code(';');
    number(style.size);
    lastSize_ = style.size;
  }
  const int32_t face = FaceCodeOf(style);
  if (face != lastFace_) {
    code('&');
    number(face);
    lastFace_ = face;
  }
}

void WriteExprCode(stream& out, const eExpr& root, const ExprCodeOptions& options) {
  // The writer notes the stream position here, before the envelope goes out, so the envelope's
  // bytes count toward the first line.
  ExprCodeWriter writer(out, options);
  PictureRecordContext& pictures = PictureRecords();
  // These switches go into the shared picture context, not into the writer, and stay set after the
  // call. They must be set before the tree is written.
  pictures.nativeSwitch = options.pictureNative;
  pictures.pngSwitch = options.picturePng;
  out.puts("]|Expr|[");
  out.putc('#');
  out.putCompactInt(kExprCodeVersion);
  out.puts("`b");
  if (options.noBackground) {
    // Three numbers are written in either case, so the background field keeps its shape; -1 in
    // each place stands for no background.
    for (int i = 0; i < 3; ++i) out.putCompactInt(-1);
  } else {
    out.putCompactInt(options.background.red);
    out.putCompactInt(options.background.green);
    out.putCompactInt(options.background.blue);
  }
  out.putc('}');
  root.writeExprCode(writer);
  out.puts("]|[");
}

std::string ExprCodeText(const eExpr& root, const ExprCodeOptions& options) {
  oOMemoryStream out(1024);
  WriteExprCode(out, root, options);
  size_t length = 0;
  char* bytes = out.detach(length);
  // The text is built with its length, so zero bytes in the code do not cut it short. The detached
  // buffer belongs to this function and is freed once copied.
  std::string text(bytes, length);
  FreePtr(bytes);
  return text;
}

// Each class's own encoding.

void eExpr::writeExprCode(ExprCodeWriter& writer) const { writer.beginNode(*this); }

void eWord::writeExprCode(ExprCodeWriter& writer) const {
  writer.writeCharStyle(*this);
  for (char byte : text_) {
    const auto b = static_cast<uint8_t>(byte);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) {
      writer.code(byte);
    } else {
      // Any other byte becomes two printable characters: one of ", - . /" for the top two bits,
      // then the low six bits plus 32. The byte '+' (43) gives ',' and 'K' (43 + 32 = 75); the
      // byte 233 gives '/' and 'I' (41 + 32 = 73).
      writer.code(static_cast<char>(',' + (b >> 6)));
      writer.code(static_cast<char>((b & 63) + 32));
    }
  }
}

void eWideWord::writeExprCode(ExprCodeWriter& writer) const {
  writer.writeCharStyle(*this);
  writer.code('~');
  // Two bytes make one character, high byte first: 0x4E 0x2D is written as 20013. An odd last byte
  // is left out of both the count and the loop, so the two agree.
  writer.number(length() / 2);
  for (int32_t i = 0; i + 1 < length(); i += 2) {
    const auto high = static_cast<uint8_t>(text_[static_cast<size_t>(i)]);
    const auto low = static_cast<uint8_t>(text_[static_cast<size_t>(i + 1)]);
    writer.number(high << 8 | low);
  }
  writer.code('L');
  writer.code('}');
}

void eSpecialChar::writeExprCode(ExprCodeWriter& writer) const {
  writer.writeCharStyle(*this);
  if (code_ == 's') {
    writer.code(' ');
  } else if (code_ == 't') {
    writer.code('!');
  } else {
    writer.code('\'');
    // The cast keeps codes from 128 up positive where char is signed.
    writer.number(static_cast<uint8_t>(code_));
  }
}

void eRow::writeExprCode(ExprCodeWriter& writer) const {
  writer.beginNode(*this);
  if (childCount == 0) {
    writer.code('_');
    return;
  }
  const eExpr& first = *child(0);
  // The short form takes a single child that is not a word, or a word of length 1; a longer word
  // alone in its row gets the counted form below. isWord is asked first because the cast to eWord
  // is valid only then.
  if (childCount == 1 && (!first.isWord() || static_cast<const eWord&>(first).length() == 1)) {
    writer.code('^');
    first.writeExprCode(writer);
    return;
  }
  writer.code('(');
  writer.number(childCount);
  for (int32_t i = 0; i < childCount; ++i) child(i)->writeExprCode(writer);
  writer.code('}');
}

void eParagraph::writeExprCode(ExprCodeWriter& writer) const {
  writer.beginNode(*this);
  writer.code(')');
  writer.number(childCount);
  writer.number(static_cast<int32_t>(verticalAlign));
  writer.number(horizontalAlign);
  writer.number(width);
  for (int32_t i = 0; i < childCount; ++i) child(i)->writeExprCode(writer);
  // The reserve makes the break come early, so that the closing fields have room to stay on one
  // line.
  writer.lineBreakCheck(kParagraphCloseReserve);
  writer.code('}');
  // The tab stops in use must stand together at the front: the first entry at or above
  // kUnusedTabStop ends the list, and its position is the count written.
  const auto used = std::find_if(tabs.begin(), tabs.end(), [](uint16_t stop) { return stop >= kUnusedTabStop; });
  writer.number(static_cast<int32_t>(used - tabs.begin()));
  for (auto stop = tabs.begin(); stop != used; ++stop) {
    writer.number(TabKindOf(*stop));
    writer.number(TabPosition(*stop));
  }
  writer.number(rulerLink ? 1 : 0);
  writer.number(kPathEnd);
  writer.number(kPathEnd);
  writer.code('}');
}

void eBox::writeExprCode(ExprCodeWriter& writer) const {
  writer.beginNode(*this);
  const uint16_t kind = kindCode();
  // The '$' form carries neither a kind number nor a closing '}', so its number of children must
  // be fixed. The test after the loop has to match this one.
  if (kind == kThreeChildScriptKind) {
    writer.code('$');
  } else {
    writer.code('<');
    writer.number(kind);
  }
  for (int32_t i = 0; i < childCount; ++i) child(i)->writeExprCode(writer);
  if (kind != kThreeChildScriptKind) writer.code('}');
}

}  // namespace zv
