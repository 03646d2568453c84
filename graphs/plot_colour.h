// The colour a plot's colour choice names, as the ports draw it.
#pragma once

#include <cstdint>

#include "ports/colours.h"

namespace zv {

// A plot colour choice's value (0xRRGGBB) as a port colour.
inline RGBColour PlotColour(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return RGBColour{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

}  // namespace zv
