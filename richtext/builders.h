// Building a row piece by piece: names and numbers as words, Symbol-font glyphs, spaces, and plain
// strings split into words. The row under construction is replaced by every append, so the
// builder keeps the row it is given back.
#pragma once

#include <cstdint>
#include <string_view>

#include "richtext/text_style.h"

namespace zv {

class eExpr;
class eSequence;

struct ExprBuilderState {
  eSequence* row = nullptr;  // the row under construction (owned by whoever started it)
  int bracketDepth = 0;      // cycles 0, 1, 2
  uint8_t colour = 0;        // the colour of every piece made
};

ExprBuilderState& ExprBuilder();

void ExprAppendObject(eExpr* node);
void ExprAppendText(std::string_view text);
void ExprAppendSymbolText(std::string_view text);
eExpr* NewSpaceChar();
void ExprAppendSpace();
// Letters and digits become separate words, each punctuation character a word of its own, no
// word longer than 11 characters; spaces and tabs their special characters.
void ExprAppendPlainText(std::string_view text);
// The Symbol style: font "Symbol", size unchanged, every face plain.
const TextStyle& SymbolTextStyle();
// The bracket depth: entering a parenthesised group steps it up; leaving it steps it back and
// gives the fence subkind of that depth (17, 119, 34).
void EnterParenGroup();
int LeaveParenGroup();

}  // namespace zv
