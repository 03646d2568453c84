// Locked notebooks: the settings and body of a locked notebook's file are scrambled by a small
// stream filter, so that the text cannot be read or changed in a text editor. This is an
// obfuscation, not a protection: the key is in the file. Each printable character ('!' to '~')
// is shifted through that range by a key that steps along a congruential sequence, one step
// per shifted character; spaces, line ends, control characters and bytes of 128 or more pass
// unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/input_streams.h"
#include "core/streams.h"

namespace zv {

class NotebookDoc;

constexpr uint32_t kLockKeyMask = 0xFFFFF;  // keys are 20 bits
constexpr int kLockBlockSize = 4096;

// One step of the key sequence, and the step back.
uint32_t NextLockKey(uint32_t state);
uint32_t PreviousLockKey(uint32_t state);
// Shifts n bytes of in into out for writing, advancing key once per printable character.
void LockShiftBlock(char* out, const char* in, size_t n, uint32_t& key);

// Writes through to the stream below, shifted. Closing deletes nothing but the filter's state:
// the stream below stays open and is the caller's.
class oOLockStream : public stream {
 public:
  oOLockStream(stream& below, uint32_t key) : below_(below), key_(key) {}
  void write(const void* bytes, size_t length) override;
  void close() override {}

 private:
  stream& below_;
  uint32_t key_;
};

// Reads from the stream below, shifted back. A pushed-back byte goes back to the stream below
// (shifted again, the key stepped back over it) and seek moves the key with the position, so that
// text read again (a record read once for each selected place) is shifted back as it was the
// first time.
class oILockStream : public oIStream {
 public:
  oILockStream(oIStream& below, uint32_t key) : below_(below), key_(key) {}
  int getc() override;
  void ungetc(int byte) override;
  // Raw bytes from the stream below, shifted back as getc shifts them (a locked notebook may hold
  // records of raw text).
  void getBinary(void* buffer, size_t n, size_t& count) override;
  int64_t tell() override { return below_.tell(); }
  void seek(int64_t position) override;

 private:
  // The byte c of the stream below shifted back, the key advanced past a printable one.
  int unshifted(int c);

  oIStream& below_;
  uint32_t key_;
};

std::unique_ptr<oOLockStream> NewLockOutStream(stream& below, uint32_t key);
std::unique_ptr<oILockStream> NewLockInStream(oIStream& below, uint32_t key);

constexpr int kErrNotebookLocked = 826;
// Raises 826 when the document (the current one when null) is locked.
void RefuseIfLocked(NotebookDoc* doc);
// The key that belongs to a password: 0 for an empty one, never 0 otherwise.
uint32_t LockPasswordHash(const char* password);
// A pseudo-random key from the tick count and a running value; never 0.
uint32_t RandomLockKey(uint32_t ticks);

}  // namespace zv
