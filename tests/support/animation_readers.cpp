/*
 * Reads a GIF, MNG or QuickTime file into an AnimationContents through giflib, libmng or FFmpeg.
 * Each reader returns a result with read still false when the library refuses the file, and
 * otherwise sets it before the pictures are taken. libmng works through callbacks: they find their
 * MngPlayer through the handle's user data and supply bytes and canvas rows, and the display loop
 * copies the canvas at each wait. FFmpeg hands out packets that are sent to the decoder, whose
 * finished frames are collected after each one and once more at the end.
 */
#include "tests/support/animation_readers.h"

#include <gif_lib.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>

#include "ports/pictures/codec_owners.h"

namespace zv::test {
namespace {

constexpr int kMsPerSecond = 1000;
// GIF delays count hundredths of a second: a delay of 7 becomes 7 * 1000 / 100 = 70 ms.
constexpr int kGifTimeUnitsPerSecond = 100;

double TotalSeconds(const std::vector<int>& frameMs) {
  return std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / kMsPerSecond;
}

// libmng's player, fed the file from memory and drawing into a canvas of RGB rows; its clock
// moves on only by the waits the player asks for, so every frame is shown exactly once.
struct MngPlayer {
  std::vector<char> data;
  size_t at = 0;
  QImage canvas;
  mng_uint32 clock = 0;
  int wait = -1;  // the last wait asked for, in milliseconds
  int images = 0;
};

MngPlayer& PlayerOf(mng_handle handle) {
  return *static_cast<MngPlayer*>(mng_get_userdata(handle));
}

mng_bool MNG_DECL Open(mng_handle) { return MNG_TRUE; }
mng_bool MNG_DECL Close(mng_handle) { return MNG_TRUE; }
// Gives no more than is left, so the position never passes the end of the data; once all is read
// it reports 0 bytes and still succeeds.
mng_bool MNG_DECL Read(mng_handle handle, mng_ptr to, mng_uint32 length, mng_uint32p read) {
  MngPlayer& player = PlayerOf(handle);
  const size_t n = std::min<size_t>(length, player.data.size() - player.at);
  std::memcpy(to, player.data.data() + player.at, n);
  player.at += n;
  *read = static_cast<mng_uint32>(n);
  return MNG_TRUE;
}
// The canvas can only be made here, once the size is known. RGB888 and MNG_CANVAS_RGB8 must agree,
// as libmng writes three bytes a pixel straight into the image's rows.
mng_bool MNG_DECL Header(mng_handle handle, mng_uint32 width, mng_uint32 height) {
  PlayerOf(handle).canvas =
      QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
  return mng_set_canvasstyle(handle, MNG_CANVAS_RGB8) == MNG_NOERROR;
}
mng_ptr MNG_DECL CanvasLine(mng_handle handle, mng_uint32 line) {
  return PlayerOf(handle).canvas.scanLine(static_cast<int>(line));
}
mng_bool MNG_DECL Refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) {
  return MNG_TRUE;
}
mng_uint32 MNG_DECL Clock(mng_handle handle) { return PlayerOf(handle).clock; }
// Only notes the wait; the display loop in ReadMngAnimation adds it to the clock, so no real time
// has to pass.
mng_bool MNG_DECL Wait(mng_handle handle, mng_uint32 ms) {
  PlayerOf(handle).wait = static_cast<int>(ms);
  return MNG_TRUE;
}
mng_bool MNG_DECL CountImage(mng_handle handle, mng_handle, mng_chunkid id, mng_uint32) {
  PlayerOf(handle).images += id == MNG_UINT_IHDR;
  return MNG_TRUE;
}

struct FormatCloser {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

// The decoded frames the decoder has ready, as images (RGB frames only; others are left out).
void TakeDecodedFrames(AVCodecContext* codec, AVFrame* frame, AnimationContents& movie) {
  while (avcodec_receive_frame(codec, frame) == 0) {
    if (frame->format != AV_PIX_FMT_RGB24) continue;
    QImage image(frame->width, frame->height, QImage::Format_RGB888);
    // Rows are copied one at a time because the strides can differ: at width 5 a row has 15 bytes
    // of pixels, QImage pads it to 16, and the decoder's linesize may be larger still.
    for (int y = 0; y < frame->height; ++y)
      std::memcpy(image.scanLine(y),
                  frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0],
                  static_cast<size_t>(frame->width) * 3);
    movie.frames.push_back(image.convertToFormat(QImage::Format_RGB32));
  }
}

}  // namespace

AnimationContents ReadGifAnimation(const std::string& path) {
  AnimationContents gif;
  int error = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &error);
  if (file == nullptr) return gif;
  if (DGifSlurp(file) == GIF_OK) {
    gif.read = true;
    gif.width = file->SWidth;
    gif.height = file->SHeight;
    gif.frameCount = file->ImageCount;
    for (int k = 0; k < file->ImageCount; ++k) {
      GraphicsControlBlock control{};
      // An image without a graphics control block adds no delay, so frameMs can be shorter than
      // frames.
      if (DGifSavedExtensionToGCB(file, k, &control) == GIF_OK)
        gif.frameMs.push_back(control.DelayTime * kMsPerSecond / kGifTimeUnitsPerSecond);
      const SavedImage& saved = file->SavedImages[k];
      const ColorMapObject* map =
          saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : file->SColorMap;
      QImage image(saved.ImageDesc.Width, saved.ImageDesc.Height, QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const GifColorType c = map->Colors[saved.RasterBits[y * image.width() + x]];
          image.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
        }
      gif.frames.push_back(image);
    }
    gif.seconds = TotalSeconds(gif.frameMs);
  }
  DGifCloseFile(file, &error);
  return gif;
}

AnimationContents ReadMngAnimation(const std::string& path) {
  AnimationContents mng;
  MngPlayer player;
  std::ifstream in(path, std::ios::binary);
  player.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // player is declared first so that it outlives the handle, whose callbacks point to it.
  MngOwner handle(mng_initialize(&player, MngAllocate, MngRelease, MNG_NULL));
  mng_handle h = handle.get();
  // The callbacks must be in place before mng_read, and chunk storing switched on before it too,
  // or mng_iterate_chunks would have no chunks to count.
  if (h == nullptr || mng_setcb_openstream(h, Open) != MNG_NOERROR ||
      mng_setcb_closestream(h, Close) != MNG_NOERROR ||
      mng_setcb_readdata(h, Read) != MNG_NOERROR ||
      mng_setcb_processheader(h, Header) != MNG_NOERROR ||
      mng_setcb_getcanvasline(h, CanvasLine) != MNG_NOERROR ||
      mng_setcb_refresh(h, Refresh) != MNG_NOERROR ||
      mng_setcb_gettickcount(h, Clock) != MNG_NOERROR ||
      mng_setcb_settimer(h, Wait) != MNG_NOERROR ||
      mng_set_storechunks(h, MNG_TRUE) != MNG_NOERROR || mng_read(h) != MNG_NOERROR ||
      mng_iterate_chunks(h, 0, CountImage) != MNG_NOERROR)
    return mng;
  mng.read = true;
  mng.width = static_cast<int>(mng_get_imagewidth(h));
  mng.height = static_cast<int>(mng_get_imageheight(h));
  mng.frameCount = player.images;
  mng_retcode played = mng_display(h);
  // Each wait marks a finished frame. With waits of 100 and 50 ms the clock goes to 100, then 150,
  // and seconds becomes 0.15. The image count ends the loop for an animation that repeats for
  // ever.
  while (played == MNG_NEEDTIMERWAIT && static_cast<int>(mng.frames.size()) < player.images) {
    // The conversion makes a copy, so later drawing into the canvas leaves this frame alone.
    mng.frames.push_back(player.canvas.convertToFormat(QImage::Format_RGB32));
    mng.frameMs.push_back(player.wait);
    player.clock += static_cast<mng_uint32>(player.wait);
    played = mng_display_resume(h);
  }
  mng.seconds = TotalSeconds(mng.frameMs);
  return mng;
}

AnimationContents ReadQuickTimeMovie(const std::string& path) {
  AnimationContents movie;
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return movie;
  std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
  const AVCodec* decoder = nullptr;
  if (avformat_find_stream_info(format.get(), nullptr) < 0) return movie;
  const int track = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (track < 0 || decoder == nullptr) return movie;
  const AVStream* stream = format->streams[track];
  CodecOwner codec(avcodec_alloc_context3(decoder));
  FrameOwner frame(av_frame_alloc());
  PacketOwner packet(av_packet_alloc());
  if (!codec || !frame || !packet ||
      avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0 ||
      avcodec_open2(codec.get(), decoder, nullptr) < 0)
    return movie;
  movie.read = true;
  movie.width = stream->codecpar->width;
  movie.height = stream->codecpar->height;
  // Durations are in time-base units: 600 units of 1/600 s make 1 second.
  movie.seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == track) {
      ++movie.frameCount;
      movie.frameMs.push_back(static_cast<int>(std::lround(
          static_cast<double>(packet->duration) * av_q2d(stream->time_base) * kMsPerSecond)));
      if (avcodec_send_packet(codec.get(), packet.get()) == 0)
        TakeDecodedFrames(codec.get(), frame.get(), movie);
    }
    av_packet_unref(packet.get());
  }
  // A null packet drains the decoder, which may still hold frames it was keeping back.
  if (avcodec_send_packet(codec.get(), nullptr) == 0)
    TakeDecodedFrames(codec.get(), frame.get(), movie);
  return movie;
}

}  // namespace zv::test
