// The two colour forms of the ports: the colour word 0x00RRGGBB (-1 for no colour) that object
// records keep, and RGBColour, whose first three bytes are laid out as a device colour reference.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace zv {

struct RGBColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;  // 255: the colour is present; 0: no colour
  bool operator==(const RGBColour&) const = default;
};

inline constexpr RGBColour kBlackColour{0, 0, 0, 255};
inline constexpr RGBColour kWhiteColour{255, 255, 255, 255};

RGBColour UnpackRGBColor(int32_t word);
int32_t PackRGBColor(const RGBColour& colour);
// The 3-3-2 colour code of old stored comment styles.
RGBColour Color332ToRGB(uint8_t code);
uint8_t PackRgb332(const RGBColour& colour);

// The palette-relative device colour of an RGBColour.
inline win::COLORREF GdiColour(const RGBColour& colour) {
  return win::PALETTERGB(colour.red, colour.green, colour.blue);
}

}  // namespace zv
