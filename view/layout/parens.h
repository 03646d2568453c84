// Brackets around children. Whether a child is bracketed is the engine's NeedsParens; here is
// how much room the brackets take, how that room is reserved and taken out of the stored boxes,
// and how the brackets are drawn. Nested brackets cycle through parentheses, square brackets
// and braces.
#pragma once

#include <cstdint>

#include "core/brackets.h"
#include "core/objects.h"
#include "base/zone.h"

namespace zv {

// Delimiter codes of the tall brackets, indexed by bracket level.
constexpr int kDelimiterCodes[3] = {1, 7, 2};
// Above this width a bracket is a tall delimiter rather than a line shape.
constexpr int32_t kMaxLineBracketWidth = 8;

// The width of each of child's brackets in parent: child height / 16 + the quarter unit, or 0
// when child is not bracketed.
int32_t ParenWidth(ObjHandle parent, ObjHandle child);
// The bracket width for content `height` pixels high.
int32_t ParenWidthForHeight(int32_t height);
// Takes the bracket room out of a bracketed child's stored box.
void InsetParenChild(ObjHandle parent, ObjHandle child);
// Paints child's two brackets around drawBox (the child's absolute box).
void DrawParens(ObjHandle parent, ObjHandle child);
// One bracket drawn as lines in box: side 0 opening, 1 closing; style 0 parenthesis, 1 square
// bracket, 2 brace; axis measured from the box's top (where a brace has its point).
void DrawParenShape(const Zone& box, int side, int style, int32_t axis);
// A tall bracket filling box (drawn with the line shapes until glyphs of the rich-text fences
// are available).
void DrawDelimiter(const Zone& box, int32_t size, int code, int side);

}  // namespace zv
