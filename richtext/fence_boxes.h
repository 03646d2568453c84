// Fences: a row between two delimiters (parentheses, braces, angle brackets, bars, floor,
// ceiling and square brackets), and the painter of one delimiter. The subkind holds the left
// delimiter's code in bits 4-7 and the right one's in bits 0-3.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "richtext/boxes.h"

namespace zv {

class oGr;

enum DelimiterCode : int32_t {
  kNoDelimiter = 0,
  kParenthesisDelimiter = 1,
  kBraceDelimiter = 2,
  kAngleDelimiter = 3,
  kBarDelimiter = 4,
  kFloorDelimiter = 5,
  kCeilingDelimiter = 6,
  kSquareDelimiter = 7,
  kDoubleBarDelimiter = 10,
};

constexpr int32_t FenceSubkind(int32_t left, int32_t right) { return (left << 4) | right; }

class eFence : public eBox {
 public:
  eFence() : eBox(1) {}
  void exportText() const override;
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  void drawAfterChildren() override;
  uint16_t kindCode() const override;
  int32_t leftCode() const { return (subkind >> 4) & 0xF; }
  int32_t rightCode() const { return subkind & 0xF; }
};

// Takes the child over.
eFence* NewFence(eExpr* child, int32_t subkind);

// The width a delimiter of the code takes at the height and em size.
int32_t DelimiterWidth(int32_t height, int32_t em, int32_t code);
// Paints one delimiter filling the zone in the port's foreground colour; `rightSide` mirrors it.
void DrawFenceDelimiter(oGr& port, const Zone& zone, int32_t em, int32_t code, bool rightSide);

}  // namespace zv
