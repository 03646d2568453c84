// PNG through libpng's memory interface (png_image), which keeps the library's error jumps inside
// the library: a damaged file comes back as a failed call with a message, never as a jump through
// our code.
#include "ports/pictures/png_pictures.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/status_message.h"

namespace zv {
namespace {

constexpr char kTextKeyword[] = "ExprEncoding";
constexpr size_t kSignatureAndHeader = 8 + 25;  // the PNG signature and the IHDR chunk

[[noreturn]] void PngError(const char* message) {
  SetStatusMessage(message);
  Fail(kErrPng);
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The text chunk: tEXt with the keyword alone for an empty text, else zTXt.
std::vector<uint8_t> TextChunk(const std::string& text) {
  std::vector<uint8_t> data(kTextKeyword, kTextKeyword + sizeof kTextKeyword);  // with its NUL
  const char* type = "tEXt";
  if (!text.empty()) {
    type = "zTXt";
    data.push_back(0);  // compression method: deflate
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
      PngError("text compression failed");
    data.insert(data.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
  }
  std::vector<uint8_t> chunk;
  PutBig32(chunk, static_cast<uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  PutBig32(chunk, static_cast<uint32_t>(crc));
  return chunk;
}

void CheckSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide ||
      int64_t{width} * height > kMaxPngPixels)
    PngError("height or width don't conform to other clues");
}

// Rows of 0, red, green, blue to packed red, green, blue and back.
std::vector<uint8_t> PackRows(const uint8_t* rows, int width, int height, int stride) {
  std::vector<uint8_t> packed(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  uint8_t* out = packed.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x, in += 4) {
      *out++ = in[1];
      *out++ = in[2];
      *out++ = in[3];
    }
  }
  return packed;
}

}  // namespace

std::vector<uint8_t> EncodePngRGB(const uint8_t* rows, int width, int height, int stride, const std::string& text) {
  CheckSize(width, height);
  const std::vector<uint8_t> packed = PackRows(rows, width, height, stride);
  PollInterrupt();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // One pass into a buffer of the largest size the image can take (asking the size first would
  // compress the image twice).
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<uint8_t> png(size);
  if (png_image_write_to_memory(&image, png.data(), &size, 0, packed.data(), 0, nullptr) == 0)
    PngError(image.message[0] != '\0' ? image.message : "create_write failed");
  png.resize(size);
  png_image_free(&image);
  if (png.size() < kSignatureAndHeader) PngError("create_write failed");
  const std::vector<uint8_t> chunk = TextChunk(text);
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(kSignatureAndHeader), chunk.begin(), chunk.end());
  PollInterrupt();
  return png;
}

bool PngImageSize(const uint8_t* data, size_t length, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (data == nullptr || png_image_begin_read_from_memory(&image, data, length) == 0) return false;
  const bool fits = image.width <= static_cast<png_uint_32>(kMaxPngSide) && image.height <= static_cast<png_uint_32>(kMaxPngSide);
  width = fits ? static_cast<int>(image.width) : 0;
  height = fits ? static_cast<int>(image.height) : 0;
  png_image_free(&image);
  return fits;
}

void DecodePngRGB(uint8_t* rows, int width, int height, int stride, const uint8_t* data, size_t length) {
  CheckSize(width, height);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (data == nullptr || png_image_begin_read_from_memory(&image, data, length) == 0)
    PngError(image.message[0] != '\0' ? image.message : "libpng read off the end of the input");
  // Only 8-bit RGB: no alpha, no palette, no grey, no 16-bit samples.
  if (image.format != PNG_FORMAT_RGB || (image.flags & PNG_IMAGE_FLAG_16BIT_sRGB) != 0) {
    png_image_free(&image);
    PngError("bit depth or color type unusable");
  }
  if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height)) {
    png_image_free(&image);
    PngError("height or width don't conform to other clues");
  }
  std::vector<uint8_t> packed(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, packed.data(), 0, nullptr) == 0) {
    const std::string message = image.message;
    png_image_free(&image);
    PngError(message.empty() ? "libpng read off the end of the input" : message.c_str());
  }
  PollInterrupt();
  const uint8_t* in = packed.data();
  for (int y = 0; y < height; ++y) {
    uint8_t* out = rows + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      *out++ = 0;
      *out++ = *in++;
      *out++ = *in++;
      *out++ = *in++;
    }
  }
}

}  // namespace zv
