#include "ports/pictures/mng_animation.h"

#include <libmng.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "ports/bitmap_port.h"
#include "ports/pictures/animation_frames.h"
#include "ports/pictures/codec_owners.h"

namespace zv {
namespace {

// Chunk field values (the MNG and PNG formats' own numbers).
constexpr mng_uint8 kTermRepeat = 3;         // TERM: play the sequence again after its end
constexpr mng_uint8 kTermShowLastFrame = 0;  // TERM: after the last repeat (never reached)
constexpr mng_uint32 kTermRepeatForEver = 0x7fffffff;
constexpr mng_uint8 kFramingOneLayerPerFrame = 1;  // FRAM mode 1: each image is one frame
constexpr mng_uint8 kChangeDefault = 2;            // FRAM: the new delay holds for every frame
constexpr mng_uint8 kBitDepth = 8;
constexpr mng_uint8 kColourTypeRgb = 2;
constexpr uint8_t kFilterNone = 0;
// MHDR's layer count, frame count, play time and simplicity profile: 0 leaves each unstated (the
// counts of a sequence that repeats for ever are not finite).
constexpr mng_uint32 kUnstated = 0;

// The encoded bytes; libmng's output function appends to them (a failure to grow ends the
// writing, which libmng reports; nothing is thrown through it).
struct MngOutput {
  std::vector<uint8_t> bytes;
};

mng_bool MNG_DECL OpenStream(mng_handle) { return MNG_TRUE; }
mng_bool MNG_DECL CloseStream(mng_handle) { return MNG_TRUE; }

mng_bool MNG_DECL AppendBytes(mng_handle handle, mng_ptr data, mng_uint32 length,
                              mng_uint32p written) {
  auto* out = static_cast<MngOutput*>(mng_get_userdata(handle));
  const auto* from = static_cast<const uint8_t*>(data);
  try {
    out->bytes.insert(out->bytes.end(), from, from + length);
  } catch (...) {
    *written = 0;
    return MNG_FALSE;
  }
  *written = length;
  return MNG_TRUE;
}

// The frame as a PNG image's data stream: each row led by its filter byte, deflated.
std::vector<uint8_t> DeflatedRows(BitmapPort& frame) {
  const RgbFrame rgb(frame);
  const size_t rowBytes = static_cast<size_t>(rgb.width()) * 3;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<size_t>(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y) {
    raw.push_back(kFilterNone);
    raw.insert(raw.end(), rgb.row(y), rgb.row(y) + rowBytes);
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> deflated(size);
  if (compress2(deflated.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    Fail(kErrTooMuchMemory);
  deflated.resize(size);
  return deflated;
}

bool PutFrame(mng_handle handle, BitmapPort& frame) {
  std::vector<uint8_t> data = DeflatedRows(frame);
  const auto width = static_cast<mng_uint32>(frame.width);
  const auto height = static_cast<mng_uint32>(frame.height);
  return mng_putchunk_ihdr(handle, width, height, kBitDepth, kColourTypeRgb, 0, 0, 0) ==
             MNG_NOERROR &&
         mng_putchunk_idat(handle, static_cast<mng_uint32>(data.size()), data.data()) ==
             MNG_NOERROR &&
         mng_putchunk_iend(handle) == MNG_NOERROR;
}

// The header, the endless loop and the frame time shared by every frame.
bool PutHeader(mng_handle handle, const BitmapPort& first, int ticks) {
  const auto delay = static_cast<mng_uint32>(ticks);
  return mng_putchunk_mhdr(handle, static_cast<mng_uint32>(first.width),
                           static_cast<mng_uint32>(first.height), kAnimationTicksPerSecond,
                           kUnstated, kUnstated, kUnstated, kUnstated) == MNG_NOERROR &&
         mng_putchunk_term(handle, kTermRepeat, kTermShowLastFrame, 0, kTermRepeatForEver) ==
             MNG_NOERROR &&
         mng_putchunk_fram(handle, MNG_FALSE, kFramingOneLayerPerFrame, 0, nullptr, kChangeDefault,
                           0, 0, 0, delay, 0, 0, 0, 0, 0, 0, 0, nullptr) == MNG_NOERROR;
}

}  // namespace

void WriteMngAnimation(const std::string& path, std::span<BitmapPort* const> frames, int ticks) {
  if (frames.empty()) return;
  CheckEqualFrameSizes(frames, "WriteMngAnimation");
  MngOutput output;
  MngOwner handle(mng_initialize(&output, MngAllocate, MngRelease, MNG_NULL));
  if (handle == nullptr) Fail(kErrTooMuchMemory);
  bool written = mng_setcb_openstream(handle.get(), OpenStream) == MNG_NOERROR &&
                 mng_setcb_closestream(handle.get(), CloseStream) == MNG_NOERROR &&
                 mng_setcb_writedata(handle.get(), AppendBytes) == MNG_NOERROR &&
                 mng_create(handle.get()) == MNG_NOERROR &&
                 PutHeader(handle.get(), *frames[0], ticks);
  for (BitmapPort* frame : frames) {
    if (!written) break;
    written = PutFrame(handle.get(), *frame);
  }
  written = written && mng_putchunk_mend(handle.get()) == MNG_NOERROR &&
            mng_write(handle.get()) == MNG_NOERROR;
  if (!written) Fail(kErrTooMuchMemory);
  WriteEncodedFile(path, output.bytes);
}

}  // namespace zv
