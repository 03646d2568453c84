/*
 * Encodes frames as PNG images inside a QuickTime file built in memory, then has WriteEncodedFile
 * put it on disk. A MovieWriter sets up the encoder, the stream and the memory output in its
 * constructor, takes frames in order through AddFrame, and ends with a single Finish. Packets go
 * from the encoder to the muxer in Encode, and the muxer's bytes reach MovieBytes through
 * WriteBytes and SeekBytes. Any failure raises before the path is touched.
 */
#include "ports/pictures/movie_animation.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "ports/bitmap_port.h"
#include "ports/pictures/animation_frames.h"
#include "ports/pictures/codec_owners.h"
#include "ports/pictures/ffmpeg_calls.h"

namespace zv {
namespace {

constexpr int kIoBufferSize = 1 << 16;
constexpr AVRational kTickBase{1, kAnimationTicksPerSecond};

// The movie as it is laid out in memory. The muxer seeks back to fill in sizes, so writes land
// at the position and extend the bytes when past their end. Nothing is thrown through FFmpeg: a
// failure to grow is returned as its error.
struct MovieBytes {
  std::vector<uint8_t> bytes;
  size_t at = 0;
};

int WriteBytes(void* opaque, uint8_t* data, int length) {
  auto* out = static_cast<MovieBytes*>(opaque);
  const auto size = static_cast<size_t>(length);
  try {
    // Only the part beyond the end grows the vector: with 100 bytes and the position at 96,
    // writing 8 overwrites 4 and extends the size to 104.
    if (out->at + size > out->bytes.size()) out->bytes.resize(out->at + size);
  } catch (...) {
    return AVERROR(ENOMEM);
  }
  std::memcpy(out->bytes.data() + out->at, data, size);
  out->at += size;
  return length;
}

int64_t SeekBytes(void* opaque, int64_t offset, int whence) {
  auto* out = static_cast<MovieBytes*>(opaque);
  const auto size = static_cast<int64_t>(out->bytes.size());
  int64_t to = -1;
  // AVSEEK_FORCE is only a hint added to the mode, so it is masked off before the comparison.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      // A size query answers without moving the position.
      return size;
    case SEEK_SET:
      to = offset;
      break;
    case SEEK_CUR:
      to = static_cast<int64_t>(out->at) + offset;
      break;
    case SEEK_END:
      to = size + offset;
      break;
    default:
      break;
  }
  // Positions run from 0 to the size, so a write can never leave a gap. An unknown mode keeps -1
  // and is refused here.
  if (to < 0 || to > size) return AVERROR(EINVAL);
  out->at = static_cast<size_t>(to);
  return to;
}

// Freeing looks up Ffmpeg() again, which cannot raise here: an owner holds something only after
// the table was loaded.
struct FormatFreer {
  void operator()(AVFormatContext* format) const { Ffmpeg().avformat_free_context(format); }
};
struct IoFreer {
  void operator()(AVIOContext* io) const {
    // Freeing the context does not free its buffer. The field is used, not the pointer first
    // allocated, because FFmpeg may have replaced the buffer.
    Ffmpeg().av_freep(&io->buffer);
    Ffmpeg().avio_context_free(&io);
  }
};

// Raises kErrTooMuchMemory for a failed FFmpeg call (its result below 0).
void Check(int result) {
  if (result < 0) Fail(kErrTooMuchMemory);
}

// One encoder and one file layout, written into memory.
class MovieWriter {
 public:
  MovieWriter(int width, int height, int ticks) : ticks_(ticks) {
    AVFormatContext* format = nullptr;
    Check(Ffmpeg().avformat_alloc_output_context2(&format, nullptr, "mov", nullptr));
    format_.reset(format);
    const AVCodec* png = Ffmpeg().avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (png == nullptr) Fail(kErrTooMuchMemory);
    codec_.reset(Ffmpeg().avcodec_alloc_context3(png));
    frame_.reset(Ffmpeg().av_frame_alloc());
    packet_.reset(Ffmpeg().av_packet_alloc());
    if (!codec_ || !frame_ || !packet_) Fail(kErrTooMuchMemory);
    codec_->width = width;
    codec_->height = height;
    codec_->pix_fmt = AV_PIX_FMT_RGB24;
    codec_->time_base = kTickBase;
    codec_->framerate = AVRational{kAnimationTicksPerSecond, ticks};
    // This container keeps codec headers apart from the packets when the flag is set; the encoder
    // has to know before it is opened.
    if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0)
      codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(Ffmpeg().avcodec_open2(codec_.get(), png, nullptr));
    stream_ = Ffmpeg().avformat_new_stream(format_.get(), nullptr);
    if (stream_ == nullptr) Fail(kErrTooMuchMemory);
    stream_->time_base = kTickBase;
    // Copied after opening, when the encoder has settled its parameters.
    Check(Ffmpeg().avcodec_parameters_from_context(stream_->codecpar, codec_.get()));
    frame_->format = AV_PIX_FMT_RGB24;
    frame_->width = width;
    frame_->height = height;
    Check(Ffmpeg().av_frame_get_buffer(frame_.get(), 0));
    auto* buffer = static_cast<unsigned char*>(Ffmpeg().av_malloc(kIoBufferSize));
    if (buffer == nullptr) Fail(kErrTooMuchMemory);
    // The context keeps the address of out_, so a MovieWriter must stay where it was built. Until
    // this call succeeds the buffer has no owner, hence the release by hand below.
    io_.reset(Ffmpeg().avio_alloc_context(buffer, kIoBufferSize, 1, &out_, nullptr, WriteBytes, SeekBytes));
    if (!io_) {
      Ffmpeg().av_free(buffer);
      Fail(kErrTooMuchMemory);
    }
    format_->pb = io_.get();
    // Tells libavformat that the output belongs to the caller and is not its own to close.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Writing the header may change the stream's time base, which is why Encode rescales its
    // packets.
    Check(Ffmpeg().avformat_write_header(format_.get(), nullptr));
  }

  void AddFrame(BitmapPort& frame) {
    const RgbFrame rgb(frame);
    // The encoder may still hold the previous frame's pixels; in that case this gives the frame a
    // buffer of its own.
    Check(Ffmpeg().av_frame_make_writable(frame_.get()));
    const size_t rowBytes = static_cast<size_t>(rgb.width()) * 3;
    // Rows are copied singly because FFmpeg may pad its lines beyond the 3 * width bytes of a row.
    for (int y = 0; y < rgb.height(); ++y)
      std::memcpy(frame_->data[0] + static_cast<ptrdiff_t>(y) * frame_->linesize[0], rgb.row(y),
                  rowBytes);
    // Frame times are in 1/60 second: with 6 ticks a frame they are 0, 6, 12.
    frame_->pts = static_cast<int64_t>(count_++) * ticks_;
    Encode(frame_.get());
  }

  // Ends the movie; its bytes.
  std::vector<uint8_t>& Finish() {
    Encode(nullptr);
    Check(Ffmpeg().av_write_trailer(format_.get()));
    Ffmpeg().avio_flush(io_.get());
    // A failed write is kept in the context, so it is checked after the last buffered bytes have
    // gone out.
    Check(io_->error);
    return out_.bytes;
  }

 private:
  // Sends the frame (none: the end) to the encoder and writes the packets it gives back.
  void Encode(const AVFrame* frame) {
    Check(Ffmpeg().avcodec_send_frame(codec_.get(), frame));
    for (;;) {
      const int result = Ffmpeg().avcodec_receive_packet(codec_.get(), packet_.get());
      // The encoder either wants another frame or, after the null one, has given its last packet.
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
      Check(result);
      // The duration is set in ticks before rescaling, which converts it with the timestamps: 6 at
      // 1/60 would become 60 in a base of 1/600.
      packet_->duration = ticks_;
      packet_->stream_index = stream_->index;
      Ffmpeg().av_packet_rescale_ts(packet_.get(), kTickBase, stream_->time_base);
      Check(Ffmpeg().av_interleaved_write_frame(format_.get(), packet_.get()));
    }
  }

  int ticks_;
  size_t count_ = 0;
  MovieBytes out_;
  // Members are destroyed in reverse order, so the format goes before the output it points to, and
  // out_ outlasts both.
  std::unique_ptr<AVIOContext, IoFreer> io_;
  std::unique_ptr<AVFormatContext, FormatFreer> format_;
  CodecOwner codec_;
  FrameOwner frame_;
  PacketOwner packet_;
  // Owned by format_, so it is not freed separately.
  AVStream* stream_ = nullptr;
};

}  // namespace

void WriteQuickTimeMovie(const std::string& path, std::span<BitmapPort* const> frames, int ticks) {
  if (frames.empty()) return;
  CheckEqualFrameSizes(frames, "WriteQuickTimeMovie");
  MovieWriter movie(frames[0]->width, frames[0]->height, ticks);
  // AddFrame copies by each frame's own size into a buffer of the first one's, so the size check
  // above has to come first.
  for (BitmapPort* frame : frames) movie.AddFrame(*frame);
  WriteEncodedFile(path, movie.Finish());
}

}  // namespace zv
