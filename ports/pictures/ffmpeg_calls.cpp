/*
 * Fills a table of FFmpeg function pointers at run time, so that the movie code can call FFmpeg
 * without being linked to it. Ffmpeg() is the only way in: its first call opens the three
 * libraries and looks up each function, and later calls return the same table. The table is handed
 * out complete or not at all, so callers need not test single entries. A function added to
 * FfmpegCalls needs its own lookup line here as well, or its pointer stays null.
 */
#include "ports/pictures/ffmpeg_calls.h"

#include <dlfcn.h>

#include <optional>

#include "base/errors.h"
#include "base/file_errors.h"

namespace zv {
namespace {

// The shared libraries of the FFmpeg the program was compiled against, by their versioned names.
constexpr const char* kAvformatLibrary = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
// The literals join at compile time, so headers of major version N give "libavcodec.so.N". The
// major has to match because the program uses FFmpeg's structures directly, with the layout its
// headers declare.
constexpr const char* kAvcodecLibrary = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvutilLibrary = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);

// A library loaded for good (it is never closed: its calls stay in use until the program ends).
void* OpenFfmpegLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL); }

// Sets `call` to the library's function of that name; false when there is none.
template <class Call>
bool FindFfmpegCall(void* library, const char* name, Call& call) {
  // Call is deduced from the table's field, whose type comes from FFmpeg's own declaration, so the
  // cast yields the declared signature. The name is only a string: the compiler cannot notice one
  // that does not match its field.
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

std::optional<FfmpegCalls> LoadFfmpegCalls() {
  void* format = OpenFfmpegLibrary(kAvformatLibrary);
  void* codec = OpenFfmpegLibrary(kAvcodecLibrary);
  void* util = OpenFfmpegLibrary(kAvutilLibrary);
  // Libraries that did open are left open when another is missing.
  if (format == nullptr || codec == nullptr || util == nullptr) return std::nullopt;
  FfmpegCalls calls{};
  // The chain stops at the first function not found, which leaves the remaining fields null; the
  // partly filled table is then discarded.
  const bool found =
      FindFfmpegCall(format, "avformat_alloc_output_context2", calls.avformat_alloc_output_context2) &&
      FindFfmpegCall(format, "avformat_new_stream", calls.avformat_new_stream) &&
      FindFfmpegCall(format, "avformat_write_header", calls.avformat_write_header) &&
      FindFfmpegCall(format, "av_interleaved_write_frame", calls.av_interleaved_write_frame) &&
      FindFfmpegCall(format, "av_write_trailer", calls.av_write_trailer) &&
      FindFfmpegCall(format, "avformat_free_context", calls.avformat_free_context) &&
      FindFfmpegCall(format, "avio_alloc_context", calls.avio_alloc_context) &&
      FindFfmpegCall(format, "avio_context_free", calls.avio_context_free) &&
      FindFfmpegCall(format, "avio_flush", calls.avio_flush) &&
      FindFfmpegCall(codec, "avcodec_find_encoder", calls.avcodec_find_encoder) &&
      FindFfmpegCall(codec, "avcodec_alloc_context3", calls.avcodec_alloc_context3) &&
      FindFfmpegCall(codec, "avcodec_open2", calls.avcodec_open2) &&
      FindFfmpegCall(codec, "avcodec_parameters_from_context", calls.avcodec_parameters_from_context) &&
      FindFfmpegCall(codec, "avcodec_send_frame", calls.avcodec_send_frame) &&
      FindFfmpegCall(codec, "avcodec_receive_packet", calls.avcodec_receive_packet) &&
      FindFfmpegCall(codec, "avcodec_free_context", calls.avcodec_free_context) &&
      FindFfmpegCall(codec, "av_packet_alloc", calls.av_packet_alloc) &&
      FindFfmpegCall(codec, "av_packet_free", calls.av_packet_free) &&
      FindFfmpegCall(codec, "av_packet_rescale_ts", calls.av_packet_rescale_ts) &&
      FindFfmpegCall(util, "av_frame_alloc", calls.av_frame_alloc) &&
      FindFfmpegCall(util, "av_frame_free", calls.av_frame_free) &&
      FindFfmpegCall(util, "av_frame_get_buffer", calls.av_frame_get_buffer) &&
      FindFfmpegCall(util, "av_frame_make_writable", calls.av_frame_make_writable) &&
      FindFfmpegCall(util, "av_malloc", calls.av_malloc) && FindFfmpegCall(util, "av_free", calls.av_free) &&
      FindFfmpegCall(util, "av_freep", calls.av_freep);
  if (!found) return std::nullopt;
  return calls;
}

}  // namespace

const FfmpegCalls& Ffmpeg() {
  // The static is initialised once, even with several threads calling. A failed load is remembered
  // too: each later call raises again without another attempt.
  static const std::optional<FfmpegCalls> calls = LoadFfmpegCalls();
  if (!calls) Fail(kErrTooMuchMemory);
  return *calls;
}

}  // namespace zv
