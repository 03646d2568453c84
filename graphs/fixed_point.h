// Sample coordinates in 16-bit fixed point with 12 fraction bits (4096 = 1.0). 0x8000 marks a
// coordinate not evaluated or invalid; valid coordinates of the normalised cube lie within
// +-3.0.
#pragma once

#include <cstdint>

namespace zv {

using Fixed412 = int16_t;
constexpr Fixed412 kFixedInvalid = INT16_MIN;
constexpr int32_t kFixedOne = 4096;
constexpr int32_t kFixedLimit = 0x3000;

// (a * b + 2048) >> 12, as the caller stores it in 16 bits.
int32_t FixedMul(int32_t a, int32_t b);
// floor(x * 4096 + 0.5) within +-7.99975, else invalid (also for a value that is not finite).
Fixed412 DoubleToFixed(double x);
// Invalid outside +-3.0.
Fixed412 ClampFixed(int32_t v);
// v / 4096, NaN for the invalid value.
double FixedToDouble(Fixed412 v);

}  // namespace zv
