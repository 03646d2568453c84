// How far a long read has come (a paste, an open): once it has taken as long as it takes the
// interrupt poll to show the wait cursor, the status line shows the read's own text with the
// percent of its input read; afterwards it says again what it said before.
#pragma once

#include <cstdint>

#include "core/input_streams.h"

namespace zv {

// Shows string textId with the percent inserted on the status line; a percent below 0 ends the
// showing. The shell installs it; without one, nothing is shown.
using ReadProgressSink = void (*)(int textId, int percent) noexcept;
void SetReadProgressSink(ReadProgressSink sink);

// Reads `in`, `size` bytes long, and says how far the read has come with string textId.
class ProgressInStream final : public oIStream {
 public:
  ProgressInStream(oIStream& in, int64_t size, int textId);
  ~ProgressInStream() override;
  ProgressInStream(const ProgressInStream&) = delete;
  ProgressInStream& operator=(const ProgressInStream&) = delete;

  int getc() override;
  void ungetc(int byte) override { in_.ungetc(byte); }
  void getBinary(void* buffer, size_t n, size_t& count) override { in_.getBinary(buffer, n, count); }
  int64_t tell() override { return in_.tell(); }
  void seek(int64_t position) override { in_.seek(position); }

 private:
  static constexpr int kBytesPerLook = 4096;

  void SayHowFar();

  oIStream& in_;
  int64_t size_;
  int textId_;
  uint32_t start_;
  int sinceLook_ = 0;
  int percent_ = -1;  // the percent the status line shows; -1 before it shows any
};

}  // namespace zv
