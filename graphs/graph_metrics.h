// The layout metrics graphs are sized and drawn with, taken from the current layout port: the
// layout unit (pixels per 16 points), the gap around a graph's box, the rule width and the icon
// side.
#pragma once

#include <cstdint>

namespace zv {

struct GraphMetrics {
  int32_t unit = 16;
  int32_t gap = 1;
  int32_t rule = 1;
  int32_t icon = 8;
};

GraphMetrics CurrentGraphMetrics();

// The gap of a layout unit: 1 below 23, else (unit + 8) / 16.
constexpr int32_t LayoutGapOf(int32_t unit) { return unit < 23 ? 1 : (unit + 8) / 16; }

}  // namespace zv
