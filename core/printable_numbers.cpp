/*
 * Turns integers and bytes into printable characters and back. Encoding writes a whole number at
 * once, while decoding works on single characters and leaves it to the caller to gather the
 * digits.
 */
#include "core/printable_numbers.h"

#include <cstdlib>

namespace zv {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The smallest compact length for a magnitude: the limits of 2 to 5 digits (12 to 30 bits).
constexpr int64_t kLengthLimits[] = {2048, 131072, 8388608, 536870912};

char CompactDigit(int32_t group) { return static_cast<char>((group & 63) + 32); }

}  // namespace

int EncodeCompactInt(int32_t value, char (&out)[kMaxCompactIntLength]) {
  int64_t magnitude = std::llabs(static_cast<int64_t>(value));  // no overflow for INT32_MIN
  if (magnitude < 32) {
    out[0] = CompactDigit(value);
    return 1;
  }
  int digits = 6;
  for (int i = 0; i < 4; ++i) {
    if (magnitude < kLengthLimits[i]) {
      digits = i + 2;
      break;
    }
  }
  out[0] = static_cast<char>('b' + digits - 2);
  // 100 is below 2048, so it takes 2 digits: 'b', then 1 + 32 = '!' and 36 + 32 = 'D', length 3.
  for (int k = digits - 1, at = 1; k >= 0; --k, ++at) out[at] = CompactDigit(value >> (6 * k));
  return digits + 1;
}

bool CompactLeadValue(int c, int32_t& value) {
  if (c < ' ' || c > '`') return false;
  // Codes 32 and 96 both give 0, 63 gives 31, 64 gives -32 and 95 gives -1.
  value = (c & 63) - 32;
  return true;
}

int CompactDigitCount(int c) { return c >= 'b' && c <= 'f' ? c - 'b' + 2 : 0; }

int CompactDigitBits(int c) { return c >= ' ' && c <= '`' ? (c - 32) & 63 : -1; }

void EncodeHexByte(uint8_t byte, char (&out)[2]) {
  out[0] = kHexDigits[byte >> 4];
  out[1] = kHexDigits[byte & 15];
}

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace zv
