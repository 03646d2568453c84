// Geometric pens: a line drawn with one is a band of the pen's width centred on the path, round
// at its ends and joins, stroked as one path (so that nothing is covered twice) and anti-aliased
// where the device shows shades: on the screen, and as a smooth path on paper and in recorded
// pictures. Only solid pens of a solid brush's colour are offered, without a user style array.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace win {

constexpr int PS_STYLE_MASK = 0x0000000F;
constexpr int PS_ENDCAP_ROUND = 0x00000000;
constexpr int PS_JOIN_ROUND = 0x00000000;
constexpr int PS_GEOMETRIC = 0x00010000;
constexpr int PS_TYPE_MASK = 0x000F0000;
constexpr unsigned BS_SOLID = 0;

struct LOGBRUSH {
  unsigned lbStyle;
  COLORREF lbColor;
  uintptr_t lbHatch;
};

// Null for anything but a solid geometric pen of a solid brush.
HPEN ExtCreatePen(int style, int width, const LOGBRUSH* brush, uint32_t styleCount,
                  const uint32_t* styles);

}  // namespace win
