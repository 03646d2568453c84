/*
 * Encodes frames into a GIF held in memory, then writes it to disk in one go. WriteAnimatedGif
 * puts the screen description and the loop block first, then for each frame has IndexFrame make
 * colour indices and PutFrame write them. giflib's output arrives in the byte vector through
 * AppendBytes. The file is opened only after giflib has closed the stream successfully, so an
 * encoding failure leaves the path alone.
 */
#include "ports/pictures/gif_animation.h"

#include <gif_lib.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/errors.h"
#include "core/streams.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"

namespace zv {
namespace {

// The most colours an 8-bit index can reach, and the size of every frame's table.
constexpr int kColours = 256;
constexpr int kColourResolution = 8;
constexpr int kLoopBlockSize = 3;
constexpr GifByteType kLoopForEver[kLoopBlockSize] = {1, 0, 0};
constexpr char kNetscapeId[] = "NETSCAPE2.0";
constexpr int kGraphicsControlSize = 4;

// One frame as colour indices, row by row, and the colour table they index.
struct IndexedFrame {
  std::vector<GifByteType> pixels;
  GifColorType colours[kColours] = {};
};

// giflib's output function: appends to the byte buffer (a failure to grow ends the encoding,
// which giflib reports; nothing is thrown through it).
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  // UserData is the vector's address, given to EGifOpen.
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  try {
    out->insert(out->end(), data, data + length);
  } catch (...) {
    return 0;
  }
  return length;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};
struct MapFreer {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The frame's exact colours when it has at most 256, else giflib's reduction of them.
IndexedFrame IndexFrame(BitmapPort& frame, int width, int height) {
  // The frame is copied into a port of known depth, so that the loop can read three bytes per
  // pixel whatever the frame's own format.
  std::unique_ptr<BitmapPort> copy(NewBitmapPort(frame.bounds, ScreenTextScale(), kRgbDepth));
  copy->restorePix(frame.bounds.left, frame.bounds.top, frame);
  const uint8_t* rows = nullptr;
  int stride = 0;
  copy->getRows(rows, stride, false);
  if (rows == nullptr) Fail(kErrTooMuchMemory);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  IndexedFrame out;
  out.pixels.resize(count);
  std::vector<GifByteType> red(count), green(count), blue(count);
  std::unordered_map<uint32_t, GifByteType> seen;
  bool exact = true;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x, in += 3) {
      const size_t at =
          static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      red[at] = in[0];
      green[at] = in[1];
      blue[at] = in[2];
      // Once the colours are too many, only the three planes are still filled, because the
      // reduction needs them for the whole frame.
      if (!exact) continue;
      const uint32_t rgb = (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
      // A new colour gets the number of colours seen before it: the first gets 0, the third 2. The
      // 257th would get 256 % 256 = 0, but it clears `exact` on the next line, before it can
      // overwrite entry 0 of the table.
      auto [entry, added] = seen.try_emplace(rgb, static_cast<GifByteType>(seen.size() % kColours));
      if (added && seen.size() > kColours) exact = false;
      if (added && exact) out.colours[entry->second] = GifColorType{in[0], in[1], in[2]};
      out.pixels[at] = entry->second;
    }
  }
  if (exact) return out;
  int size = kColours;
  // This replaces both the indices and the table entries gathered so far, so nothing of the
  // abandoned exact attempt remains.
  if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &size,
                        red.data(), green.data(), blue.data(), out.pixels.data(),
                        out.colours) != GIF_OK)
    Fail(kErrTooMuchMemory);
  return out;
}

// The block is the 11-character identifier without its NUL, then the bytes 1, 0, 0: sub-block
// number 1 and a 16-bit repeat count, where 0 means without end. It applies to the whole file and
// so precedes the first frame.
bool PutLoop(GifFileType* gif) {
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, static_cast<int>(sizeof kNetscapeId - 1), kNetscapeId) ==
             GIF_OK &&
         EGifPutExtensionBlock(gif, kLoopBlockSize, kLoopForEver) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, const IndexedFrame& frame, int width, int height, int hundredths) {
  GraphicsControlBlock control{};
  // Each frame covers the whole screen and has no transparent colour, so the previous one can stay
  // in place and be painted over.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = hundredths;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[kGraphicsControlSize];
  EGifGCBToExtension(&control, extension);
  std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(kColours, frame.colours));
  // The control extension applies to the image that follows it, so it has to be written before the
  // image description.
  if (map == nullptr ||
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, kGraphicsControlSize, extension) != GIF_OK ||
      EGifPutImageDesc(gif, 0, 0, width, height, false, map.get()) != GIF_OK)
    return false;
  for (int y = 0; y < height; ++y) {
    // giflib takes rows through a non-const pointer, hence the cast.
    auto* row = const_cast<GifByteType*>(frame.pixels.data() +
                                         static_cast<size_t>(y) * static_cast<size_t>(width));
    if (EGifPutLine(gif, row, width) != GIF_OK) return false;
  }
  return true;
}

}  // namespace

void WriteAnimatedGif(const std::string& path, std::span<BitmapPort* const> frames,
                      int hundredths) {
  if (frames.empty()) return;
  const int width = frames[0]->width, height = frames[0]->height;
  std::vector<uint8_t> bytes;
  int error = 0;
  // `bytes` is declared before the owner and so outlives it: closing during an exception may still
  // append to the vector.
  std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, AppendBytes, &error));
  if (gif == nullptr) Fail(kErrTooMuchMemory);
  // Extensions belong to GIF89a, and the version must be chosen before the screen description,
  // which writes the file's signature.
  EGifSetGifVersion(gif.get(), true);
  bool written =
      EGifPutScreenDesc(gif.get(), width, height, kColourResolution, 0, nullptr) == GIF_OK &&
      PutLoop(gif.get());
  for (BitmapPort* frame : frames) {
    if (!written) break;
    if (frame->width != width || frame->height != height) AssertionFailure("WriteAnimatedGif");
    written = PutFrame(gif.get(), IndexFrame(*frame, width, height), width, height, hundredths);
  }
  // Closing writes the trailer and can fail, so it is done by hand and checked. It comes first in
  // the condition so that the released encoder is closed even when a frame failed.
  if (EGifCloseFile(gif.release(), &error) != GIF_OK || !written) Fail(kErrTooMuchMemory);
  std::unique_ptr<oOFileStream> file = NewFileOutStream(path.c_str(), true);
  file->write(bytes.data(), bytes.size());
  file->close();
}

}  // namespace zv
