// Zone: the rectangle of the whole system (layout boxes, port bounds and clips, pane places).
// Left and top are inside; right and bottom are the first coordinates outside. Axis and baseline
// are offsets from the top: the line operators and fraction bars sit on, and where text sits.
#pragma once

#include <cstdint>

namespace zv {

struct Zone {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t axis = 0;
  int32_t baseline = 0;
  bool operator==(const Zone&) const = default;
};

struct ZonePoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const ZonePoint&) const = default;
};

}  // namespace zv
