// What the animation file writers (GIF, MNG, QuickTime movie) share: a frame's pixels as plain
// rows of red, green, blue, and the finished file put on disk in one step.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zv {

class BitmapPort;

// Frame durations reach the writers in ticks of 1/60 second (the Animation Speed's unit).
constexpr int kAnimationTicksPerSecond = 60;

// A frame's pixels as 8-bit red, green, blue rows from the top. It owns the copy they live in.
class RgbFrame {
 public:
  // Copies the frame; raises kErrTooMuchMemory when there is no room for the copy.
  explicit RgbFrame(BitmapPort& frame);
  ~RgbFrame();
  RgbFrame(const RgbFrame&) = delete;
  RgbFrame& operator=(const RgbFrame&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The 3 * width bytes of row y.
  const uint8_t* row(int y) const { return rows_ + static_cast<ptrdiff_t>(y) * stride_; }

 private:
  std::unique_ptr<BitmapPort> copy_;
  const uint8_t* rows_ = nullptr;
  int stride_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Every frame has the first one's size (a caller's fault otherwise).
void CheckEqualFrameSizes(std::span<BitmapPort* const> frames, const char* writer);

// Writes the encoded file to path through a temporary file that replaces it only when whole;
// failures raise file errors naming it.
void WriteEncodedFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace zv
