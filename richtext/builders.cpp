/*
 * Grows one shared row by appending pieces at its end. The helpers make words or special
 * characters in the builder's colour and pass them to ExprAppendObject, which keeps the row that
 * resize returns. The builder must hold a row before the first append, since it is dereferenced at
 * once.
 */
#include "richtext/builders.h"

#include <string>

#include "ports/fonts.h"
#include "richtext/chars.h"
#include "richtext/rows.h"

namespace zv {

ExprBuilderState& ExprBuilder() {
  static ExprBuilderState state;
  return state;
}

void ExprAppendObject(eExpr* node) {
  NodeOwner owned(node);
  ExprBuilderState& builder = ExprBuilder();
  const int32_t count = builder.row->childCount;
  builder.row = builder.row->resize(count, count, 1);
  builder.row->setChild(count, owned.release());
}

void ExprAppendText(std::string_view text) {
  ExprAppendObject(NewWord(text, 0, &NoChangeStyle(), ExprBuilder().colour));
}

const TextStyle& SymbolTextStyle() {
  static const TextStyle style = [] {
    TextStyle s = NoChangeStyle();
    s.setName("Symbol");
    s.bold = s.italic = s.underline = 0;
    for (uint8_t& face : s.extraFaces) face = 0;
    s.setItalicCode(0);
    s.setSqueeze(0);
    return s;
  }();
  return style;
}

void ExprAppendSymbolText(std::string_view text) {
  ExprAppendObject(NewWord(text, 0, &SymbolTextStyle(), ExprBuilder().colour));
}

eExpr* NewSpaceChar() { return NewSpecialChar('s', &NoChangeStyle(), ExprBuilder().colour); }
void ExprAppendSpace() { ExprAppendObject(NewSpaceChar()); }

void ExprAppendPlainText(std::string_view text) {
  std::string buffer;
  int previous = -1;
  for (const char ch : text) {
    const int b = CharWordClass(static_cast<uint8_t>(ch));
    // Flushes the pending word before the character that ends it: "ab12" gives "ab" and "12", and
    // a run of 12 letters gives words of 11 and 1.
    if ((b != previous || previous == 2 || buffer.size() > 10) && previous >= 0 && previous <= 2 &&
        !buffer.empty()) {
      ExprAppendText(buffer);
      buffer.clear();
    }
    previous = b;
    if (b == 3) {
      if (ch == '\t') {
        ExprAppendObject(NewSpecialChar('T', &NoChangeStyle(), ExprBuilder().colour));
      } else {
        ExprAppendSpace();
      }
    } else {
      buffer.push_back(ch);
    }
  }
  if (!buffer.empty() && previous >= 0 && previous <= 2) ExprAppendText(buffer);
}

void EnterParenGroup() { ExprBuilder().bracketDepth = (ExprBuilder().bracketDepth + 1) % 3; }

int LeaveParenGroup() {
  int& depth = ExprBuilder().bracketDepth;
  // Adding 2 modulo 3 steps back without going negative. Leaving depth 2 gives depth 1 and 7 * 17
  // = 119, which is 0x77, the same digit twice.
  depth = (depth + 2) % 3;
  static constexpr int kDelimiters[3] = {1, 7, 2};
  return kDelimiters[depth] * 17;
}

}  // namespace zv
