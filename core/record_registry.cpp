/*
 * Runs a stream of tagged records through a fixed table of handlers, which must be installed
 * before the run. The loop reads a tag, and the handler found for it consumes the body from the
 * same stream. Bytes a handler leaves unread are taken as the next tag.
 */
#include "core/record_registry.h"

#include "base/errors.h"
#include "base/interrupt_poll.h"

namespace zv {
namespace {

struct ReaderHandlerEntry {
  char tag[2];
  ReaderHandler handler;
};

struct ReaderHandlerTable {
  ReaderHandlerEntry entries[kMaxReaderHandlers];
  int count = 0;
};

ReaderHandlerTable gHandlers;

ReaderHandler FindHandler(int first, int second) {
  // When a tag is installed twice, the earlier entry wins.
  for (int i = 0; i < gHandlers.count; ++i) {
    const ReaderHandlerEntry& entry = gHandlers.entries[i];
    // Without the casts, a tag byte such as 0xE9 would be negative where char is signed and could
    // not match 233.
    if (static_cast<uint8_t>(entry.tag[0]) == first && static_cast<uint8_t>(entry.tag[1]) == second)
      return entry.handler;
  }
  return nullptr;
}

// Reads the two characters of the next tag; false at the end of the stream.
bool ReadTag(oIStream& stream, int& first, int& second) {
  do first = stream.getc();
  while (first == '\n');
  if (first < 0) return false;
  second = stream.getc();
  if (second < 0) return false;
  // "%%AB" gives the tag AB, just as "AB" does.
  if (first == '%' && second == '%') {
    first = stream.getc();
    second = first < 0 ? kEndOfStream : stream.getc();
  }
  return second >= 0;
}

void ReadRecords(oIStream& stream) {
  int first, second;
  while (ReadTag(stream, first, second)) {
    if (ReaderHandler handler = FindHandler(first, second)) handler(stream);
    PollInterrupt();
  }
}

}  // namespace

void ResetReaderHandlers() { gHandlers.count = 0; }

void oInstallReaderHandler(const char* tag, ReaderHandler handler) {
  if (gHandlers.count >= kMaxReaderHandlers) AssertionFailure("oInstallReaderHandler()");
  ReaderHandlerEntry& entry = gHandlers.entries[gHandlers.count++];
  entry.tag[0] = tag[0];
  // An empty tag has no second character, so tag[1] is read only after a nonzero tag[0].
  entry.tag[1] = tag[0] != '\0' ? tag[1] : '\0';
  entry.handler = handler;
}

void RunReaderHandlers(std::unique_ptr<oIStream> stream) {
  int failure = RunGuarded([&] { ReadRecords(*stream); });
  stream.reset();
  FailIfError(failure);
}

}  // namespace zv
