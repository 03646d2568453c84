// Style changes: merging a change onto a style and writing a style as a change against another.
// Relative sizes are steps along the font-size ladder.
#pragma once

#include <cstdint>

#include "richtext/text_style.h"

namespace zv {

void MergeTextStyle(TextStyle& base, const TextStyle& change);
void StyleRelativeTo(TextStyle& style, const TextStyle& reference);
int32_t SizeStepDifference(int32_t a, int32_t b);
int32_t CountSizeSteps(int32_t high, int32_t low);
// Merges a change into the natural style (at least 4 points), rescales the ladder's fixed sizes
// with it and rebuilds the ladder.
void RescaleDefaultStyle(const TextStyle& change);

}  // namespace zv
