// The compiled drawing resources: the font-name map and character tables, the default palette,
// the line-pattern bitmaps, the rows' icons and the faces the platform layer draws with.
// Generated from resources/fonts.txt, palette.txt, line_patterns.txt and row_icons.txt at build
// time.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

// Resource ids of the raw data blocks.
constexpr unsigned kRcFaceMapFrom = 11000;  // NUL-ended names, ended by an empty name
constexpr unsigned kRcFaceMapTo = 11002;    // the same, one to-name per from-name
constexpr unsigned kRcSlantClass = 11005;   // 256 little-endian int16 entries
constexpr unsigned kRcCharClass = 11006;    // 128 little-endian int16 entries
constexpr unsigned kRcPalette = 11008;      // 256 records of four little-endian uint16: r, g, b, flags

// The bytes of a raw data block; empty when there is no block of that id.
std::span<const uint8_t> FindRcData(unsigned id);

// A monochrome bitmap resource: rows from the top, each widthBytes long (a multiple of 2), the
// leftmost pixel in the high bit; a 1 bit is white (background), a 0 bit black (foreground).
struct BitmapResource {
  uint16_t id;
  int width;
  int height;
  int widthBytes;
  const uint8_t* bits;
};
constexpr unsigned kLinePatternFirstId = 512;
// Null when there is no bitmap of that id.
const BitmapResource* FindBitmapResource(unsigned id);

// A face offered under a Windows name and the installed family that draws it.
struct FaceSubstitute {
  const char* face;
  const char* family;
};
std::span<const FaceSubstitute> FaceSubstitutes();
// Installed families whose glyphs are addressed by the symbol character set.
std::span<const char* const> SymbolFamilies();

}  // namespace zv
