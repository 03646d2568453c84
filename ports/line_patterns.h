// The sixteen 8 x 8 monochrome bitmaps the device port makes brushes of for dotted, dashed and
// sparse lines, loaded on first use and kept until display shutdown; and the drop-down arrow image
// of the arrow buttons.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace zv {

constexpr int kLinePatternCount = 16;

// The table index of a pattern (1 dotted, 2 dashed, 3 sparse, else solid) in a direction 0..3.
int LinePatternIndex(int pattern, int direction);
// The bitmap for a pattern and direction.
win::HBITMAP LinePatternFor(int pattern, int direction);
// Loads bitmap resource 512 + index on first use and keeps it.
win::HBITMAP LinePatternBitmap(int index);
// How many times a pattern bitmap was loaded since the table was last reset.
int LinePatternLoads();
// Empties the table and its count of loads (display set-up): bitmaps a program that ended without
// shutting its display down still held are deleted, never dropped.
void ResetLinePatterns();
// Deletes every loaded bitmap (display shutdown).
void FreeLinePatterns();
// The red, green and blue bytes of a colour word, without the palette flags.
constexpr uint32_t RgbOf(uint32_t colour) { return colour & 0xFFFFFF; }

// The arrow button's image: a light grey box with a black outline, the combo-box arrow centred in
// it, and a raised bevel (screen text scale + 5) / 12 lines deep.
void DrawArrowButtonImage(win::HDC dc, int width, int height);

}  // namespace zv
