// PNG pictures: 32-bit pixel rows of an offscreen bitmap (a zero filler byte, then red, green,
// blue) to a PNG file in memory and back. Only 8-bit RGB without alpha is written or accepted;
// every failure raises 635 with the reason as the status message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

constexpr int kErrPng = 635;
// The largest image a PNG picture may have, in pixels on each side and in all.
constexpr int kMaxPngSide = 16384;
constexpr int64_t kMaxPngPixels = int64_t{64} << 20;

// The whole PNG file of the rows (height rows, stride bytes apart), with a text chunk
// "ExprEncoding" holding `text` (compressed unless it is empty).
std::vector<uint8_t> EncodePngRGB(const uint8_t* rows, int width, int height, int stride, const std::string& text);
// Decodes the PNG file into the caller's rows; the image must be 8-bit RGB of exactly width x
// height.
// The width and height a PNG file declares; false when its header does not read.
bool PngImageSize(const uint8_t* data, size_t length, int& width, int& height);
void DecodePngRGB(uint8_t* rows, int width, int height, int stride, const uint8_t* data, size_t length);

}  // namespace zv
