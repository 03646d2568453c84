/*
 * Converts colours between the packed word, RGBColour and the 3-3-2 byte, where a word of -1 and
 * an alpha of 0 both stand for no colour.
 */
#include "ports/colours.h"

namespace zv {

RGBColour UnpackRGBColor(int32_t word) {
  if (word == -1) return RGBColour{0, 0, 0, 0};
  return RGBColour{static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
                   static_cast<uint8_t>(word), 255};
}

int32_t PackRGBColor(const RGBColour& colour) {
  if (colour.alpha == 0) return -1;
  return ((colour.red << 16) | (colour.green << 8) | colour.blue) & 0xFFFFFF;
}

RGBColour Color332ToRGB(uint8_t code) {
  // The blue levels are not evenly spaced: 0, 73, 182, 255.
  static constexpr uint8_t kLevel3[8] = {0, 36, 73, 109, 145, 182, 218, 255};
  static constexpr uint8_t kLevel2[4] = {0, 73, 182, 255};
  return RGBColour{kLevel3[code >> 5], kLevel3[(code >> 2) & 7], kLevel2[code & 3], 255};
}

uint8_t PackRgb332(const RGBColour& colour) {
  // Keeps the top bits of each component: red 255, green 128, blue 64 give 0xE0 | 0x10 | 0x01 =
  // 0xF1.
  return static_cast<uint8_t>((colour.red & 0xE0) | ((colour.green >> 3) & 0x1C) | (colour.blue >> 6));
}

}  // namespace zv
