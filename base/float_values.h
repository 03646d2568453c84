// IEEE constants and tests used by the numeric code.
#pragma once

#include <bit>
#include <cstdint>

namespace zv {

inline constexpr double PlusInfinity = std::bit_cast<double>(uint64_t{0x7FF0000000000000});
inline constexpr double MinusInfinity = std::bit_cast<double>(uint64_t{0xFFF0000000000000});
inline constexpr double NotANumber = std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF});
// The smallest positive normal double, where NextDoubleUp/Down send values that are not finite.
inline constexpr double SmallestNormal = std::bit_cast<double>(uint64_t{0x0010000000000000});

// Start-up: floating-point exceptions masked, so arithmetic yields infinities and NaNs.
void InitFloatConstants();

// A quiet NaN (every NaN the arithmetic and NotANumber produce).
constexpr bool IsNaNValue(double x) {
  return ((std::bit_cast<uint64_t>(x) >> 48) & 0x7FF8) == 0x7FF8;
}
// An infinity (only the upper mantissa bits are examined, as the numeric code expects).
constexpr bool IsInfiniteValue(double x) {
  uint64_t bits = std::bit_cast<uint64_t>(x);
  return (((bits >> 48) | 0x8000) == 0xFFF0) && ((bits >> 32) & 0xFF) == 0;
}
// Infinity or any NaN.
constexpr bool IsNotFinite(double x) {
  return ((std::bit_cast<uint64_t>(x) >> 48) & 0x7FF0) == 0x7FF0;
}

// The next representable double above or below x, in place; values that are not finite become
// SmallestNormal.
void NextDoubleUp(double& x);
void NextDoubleDown(double& x);

}  // namespace zv
