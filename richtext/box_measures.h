// Small measures and strokes the box classes share in their layout and drawing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ports/port.h"
#include "ports/zone_utils.h"
#include "richtext/enode.h"

namespace zv::boxes {

// r(x, n): x / n rounded, at least 1.
inline int32_t Rounded(int32_t x, int32_t n) { return std::max(1, (x + n / 2) / n); }

inline int32_t Depth(const eExpr& node) { return node.height() - node.zone.axis; }

inline void PlaceChild(eExpr& node, int32_t x, int32_t y) {
  OffsetZone(node.zone, x - node.zone.left, y - node.zone.top);
}

// The box's own zone once its children are placed; its em size is `em`.
inline void FinishBox(eExpr& box, int32_t width, int32_t height, int32_t axis, int32_t baseline,
                      int32_t em) {
  box.zone = Zone{0, 0, width, height, axis, baseline};
  box.emSize = em;
  box.flags |= kLaidOutFlag | kPositionedFlag;
}

// A new box of the same class with the box's own fields (subkind, colour) and empty slots; `args`
// are the class's constructor arguments.
template <typename Box, typename... Args>
Box* CloneBoxFields(const Box& box, Args... args) {
  auto* fresh = new Box(args...);
  fresh->subkind = box.subkind;
  fresh->colour = box.colour;
  return fresh;
}

// The 16-bit kind code: the family in bits 12-15, the subkind's low byte in bits 4-11, the child
// count in bits 0-3. Subkind bit 8 adds 8 to the family (a fence with it is of family 9).
constexpr int32_t kWideSubkindBit = 0x100;
constexpr int32_t kWideFamilyBit = 8;
inline uint16_t BoxKindCode(int32_t family, int32_t subkind, int32_t count) {
  if ((subkind & kWideSubkindBit) != 0) family |= kWideFamilyBit;
  return static_cast<uint16_t>((family << 12) | ((subkind & 0xFF) << 4) | (count & 0xF));
}

inline void Stroke(oGr& port, int32_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  port.startLine(width);
  port.moveTo(x0, y0);
  port.lineTo(x1, y1);
  port.endLine();
}

}  // namespace zv::boxes
