/*
 * Helpers for writing animations: RGB copies of frames, a check that frames match in size, and
 * writing finished bytes to a file.
 */
#include "ports/pictures/animation_frames.h"

#include "base/errors.h"
#include "core/streams.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"

namespace zv {

RgbFrame::RgbFrame(BitmapPort& frame)
    : copy_(NewBitmapPort(frame.bounds, ScreenTextScale(), kRgbDepth)),
      width_(frame.width),
      height_(frame.height) {
  // Copying into a port of kRgbDepth gives rows of one depth, whatever the frame's own.
  copy_->restorePix(frame.bounds.left, frame.bounds.top, frame);
  copy_->getRows(rows_, stride_, false);
  if (rows_ == nullptr) Fail(kErrTooMuchMemory);
}

RgbFrame::~RgbFrame() = default;

void CheckEqualFrameSizes(std::span<BitmapPort* const> frames, const char* writer) {
  // An empty span passes, as frames[0] is read only inside the loop.
  for (BitmapPort* frame : frames)
    if (frame->width != frames[0]->width || frame->height != frames[0]->height)
      AssertionFailure(writer);
}

void WriteEncodedFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::unique_ptr<oOFileStream> file = NewFileOutStream(path.c_str(), true);
  file->write(bytes.data(), bytes.size());
  file->close();
}

}  // namespace zv
