// The font-size ladder: the sizes relative style sizes step along. Built from the natural text
// size S0 and the fixed sizes 14, 18 and 20; above its top the steps continue by doubling.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

constexpr int32_t kLargestFontSize = 1024;

void BuildFontSizeLadder();
const std::vector<int32_t>& SizeLadder();
int32_t FontSizeUp(int32_t size);
int32_t FontSizeDown(int32_t size);
// Rescales S1, S2 and S3 by newSize / oldSize, rounded to nearest, and rebuilds the ladder.
void RescaleFixedLadderSizes(int32_t oldSize, int32_t newSize);

}  // namespace zv
