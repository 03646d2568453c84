// BitmapPort: a device port that draws into an offscreen bitmap, monochrome (depth 0), of the
// screen's depth (1), or a 24-bit image whose pixels can be read and written as rows (2). The
// origin is minus the zone's top-left, so drawing at the zone's coordinates lands at the bitmap's
// pixel (0, 0). Every BitmapPort is listed in BitmapPortList until it is destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_errors.h"  // kErrTooMuchMemory
#include "ports/dc_port.h"

namespace zv {

constexpr int kMonochromeDepth = 0;
constexpr int kScreenDepth = 1;
constexpr int kRgbDepth = 2;

class BitmapPort : public DcPort {
 public:
  BitmapPort(win::HBITMAP bitmap, void* bits, int depth);
  ~BitmapPort() override;

  oMeasurePort* clone() const override;
  // True when the rectangle lies inside the bounds (edges may touch).
  bool canSavePix(int x, int y, int width, int height) override;
  // The image as a printable mask: per row, pairs of pixels (left bit 0, right bit 1, 1 = ink),
  // three pairs to a character 32 + p0 + 4 p1 + 16 p2; rows start new characters.
  virtual std::string copyMask();
  // The image from a mask: ink black on white.
  virtual void setMaskBits(const char* mask);
  // The pixels as rows of red, green, blue (stride (width * 24 + 31) / 32 * 4) or, with `wide`,
  // of 0, red, green, blue (stride 4 * width). Null rows for a port without pixel access.
  virtual void getRows(const uint8_t*& rows, int& stride, bool wide);
  // Writes rows in the same layouts back into the image.
  virtual void putRows(const uint8_t* rows, int ignored, bool wide);
  virtual bool isEmpty() const { return bitmap_ == nullptr; }
  // Replaces the bitmap by a new one of the screen's depth; false when none can be made.
  virtual bool createDeviceBitmap();

  // Moves the bounds so that their top-left is (x, y); the clip moves with them.
  void moveBounds(int x, int y);
  // The 1-bit image as hexadecimal rows (one byte for every 8 pixels), inverted when asked.
  std::string hexRows(bool invert);

  win::HBITMAP bitmap() const { return bitmap_; }
  win::HBITMAP offscreenBitmap() const override { return bitmap_; }
  int depth() const { return depth_; }

 private:
  BitmapPort(const BitmapPort& other);
  win::HBITMAP bitmap_;
  uint8_t* bits_;  // a DIB section's pixels: 32-bit rows from the top, blue, green, red, unused
  std::vector<uint8_t> rows_;
  int depth_;
};

// A new offscreen port for the zone; raises 607 when no bitmap can be made.
BitmapPort* NewBitmapPort(const Zone& zone, int32_t scale, int depth);
// An offscreen port of the screen's depth for the zone, or null when it is 4096 or more in
// either direction or cannot be made.
BitmapPort* NewScreenBitmapPort(const Zone& zone);
// A copy turned by 0, 9000, -9000, 18000 or -18000 hundredths of a degree.
BitmapPort* RotatedBitmapPort(BitmapPort& source, int angle);
// The size of an image resource; false when there is none.
bool ResourceImageSize(int id, int& width, int& height);
// Deletes every offscreen port still listed (program shutdown).
void DeleteAllBitmapPorts();

}  // namespace zv
