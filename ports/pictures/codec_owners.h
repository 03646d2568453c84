// Owners of the records libmng and FFmpeg hand out, so that each is released on every path, and
// the plain memory functions libmng is given.
#pragma once

#include <libmng.h>

#include <cstdlib>
#include <memory>

#include "ports/pictures/ffmpeg_calls.h"

namespace zv {

struct MngCleanup {
  void operator()(mng_data_struct* handle) const {
    mng_handle h = handle;
    mng_cleanup(&h);
  }
};
using MngOwner = std::unique_ptr<mng_data_struct, MngCleanup>;

// libmng's memory: blocks come zeroed, as it expects.
inline mng_ptr MNG_DECL MngAllocate(mng_size_t length) { return std::calloc(1, length); }
inline void MNG_DECL MngRelease(mng_ptr block, mng_size_t) { std::free(block); }

struct CodecFreer {
  void operator()(AVCodecContext* codec) const { Ffmpeg().avcodec_free_context(&codec); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { Ffmpeg().av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { Ffmpeg().av_packet_free(&packet); }
};
using CodecOwner = std::unique_ptr<AVCodecContext, CodecFreer>;
using FrameOwner = std::unique_ptr<AVFrame, FrameFreer>;
using PacketOwner = std::unique_ptr<AVPacket, PacketFreer>;

}  // namespace zv
