// The notebook's 8-bit character set (Windows-1252): the Unicode code points of bytes 0x80..0x9F.
// Every other byte is the code point of the same value. Shared by the string-table generator and
// the text edge of the platform layer.
#pragma once

namespace zv {

// 0 marks the five bytes the character set leaves unassigned.
inline constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point of one byte of the character set (an unassigned byte gives itself).
constexpr char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kCp1252High[byte - 0x80] != 0) return kCp1252High[byte - 0x80];
  return byte;
}

}  // namespace zv
