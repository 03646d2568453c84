// The two printable number encodings the streams carry.
//
// Compact integers: a signed 32-bit value in characters from ' ' (32) to '`' (96), six bits per
// character, two's complement. A value of magnitude below 32 is one character, (value & 63) + 32;
// a larger one is a length letter 'b' to 'f' followed by 2 to 6 digits, most significant first,
// digit k being ((value >> 6k) & 63) + 32. Reading sign-extends the first six bits.
//
// Hex bytes: two upper-case digits, high nibble first; readers also take lower-case digits.
#pragma once

#include <cstdint>

namespace zv {

constexpr int kMaxCompactIntLength = 7;  // a length letter and six digits

// Writes the compact form of value into out; returns its length (1 to 7).
int EncodeCompactInt(int32_t value, char (&out)[kMaxCompactIntLength]);

// A compact-integer character from ' ' to '`' as a sign-extended six-bit value; false for any
// other character.
bool CompactLeadValue(int c, int32_t& value);
// The number of digits a length letter announces ('b' 2 .. 'f' 6), or 0 when c is none.
int CompactDigitCount(int c);
// A following digit's six bits, or -1 when c is not a digit character.
int CompactDigitBits(int c);

// The two hex digits of byte, high nibble first.
void EncodeHexByte(uint8_t byte, char (&out)[2]);
// A hex digit's value ('0'-'9', 'A'-'F', 'a'-'f'), or -1.
int HexDigitValue(int c);

}  // namespace zv
