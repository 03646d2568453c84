/*
 * Wraps an input stream and, every 4096 calls of getc, may report the percent read to one sink
 * shared by all such streams. Nothing is shown until the read outlasts the poll interval, and the
 * destructor ends the showing only if it began.
 */
#include "core/read_progress.h"

#include <algorithm>

#include "base/host.h"
#include "base/interrupt_poll.h"

namespace zv {
namespace {

ReadProgressSink& Sink() {
  static ReadProgressSink sink = nullptr;
  return sink;
}

}  // namespace

void SetReadProgressSink(ReadProgressSink sink) { Sink() = sink; }

ProgressInStream::ProgressInStream(oIStream& in, int64_t size, int textId)
    : in_(in), size_(std::max<int64_t>(size, 1)), textId_(textId), start_(CurrentHost().Ticks()) {}

ProgressInStream::~ProgressInStream() {
  if (percent_ >= 0 && Sink() != nullptr) Sink()(textId_, -1);
}

int ProgressInStream::getc() {
  if (++sinceLook_ == kBytesPerLook) SayHowFar();
  return in_.getc();
}

void ProgressInStream::SayHowFar() {
  sinceLook_ = 0;
  // Unsigned difference, so a tick count that wraps still measures the read.
  if (Sink() == nullptr || CurrentHost().Ticks() - start_ <= kPollInterval) return;
  // The constructor keeps size_ at 1 or more, so this never divides by zero.
  const int percent = static_cast<int>(std::min<int64_t>(in_.tell() * 100 / size_, 100));
  if (percent == percent_) return;
  percent_ = percent;
  Sink()(textId_, percent);
}

}  // namespace zv
