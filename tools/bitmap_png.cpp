/*
 * Passes the rows a bitmap port exposes to libpng's simplified write API, which encodes and saves
 * them in one call.
 */
#include "tools/bitmap_png.h"

#include <png.h>

#include <cstdint>
#include <cstring>

namespace zv {

bool WriteBitmapPng(BitmapPort& port, const char* path) {
  const uint8_t* rows = nullptr;
  int stride = 0;
  port.getRows(rows, stride, false);
  if (rows == nullptr) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(port.width);
  image.height = static_cast<png_uint_32>(port.height);
  image.format = PNG_FORMAT_RGB;
  // The stride counts components, which for 8-bit RGB equals bytes.
  return png_image_write_to_file(&image, path, 0, rows, stride, nullptr) != 0;
}

}  // namespace zv
