#include "core/lock_streams.h"

#include <cmath>

#include "base/errors.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"

namespace zv {
namespace {

constexpr int kFirstPrintable = '!';
constexpr int kPrintableCount = 94;
constexpr uint32_t kKeyMultiplier = 3613;  // 1 mod 4, so the sequence has the full period
constexpr uint32_t kKeyAddend = 7919;      // odd
constexpr uint32_t kHashSeed = 0x5A3C1;
constexpr uint32_t kHashSubstitute = '_';
constexpr uint32_t kHashNonZero = 0x2B6D9;

bool IsPrintable(int c) { return c >= kFirstPrintable && c < kFirstPrintable + kPrintableCount; }

int ShiftedPosition(int position, uint32_t key, bool forward) {
  int shift = static_cast<int>(key % kPrintableCount);
  int moved = forward ? position - shift : position + shift;
  return ((moved % kPrintableCount) + kPrintableCount) % kPrintableCount;
}

}  // namespace

uint32_t NextLockKey(uint32_t state) { return (state * kKeyMultiplier + kKeyAddend) & kLockKeyMask; }

void LockShiftBlock(char* out, const char* in, size_t n, uint32_t& key) {
  for (size_t i = 0; i < n; ++i) {
    int c = static_cast<unsigned char>(in[i]);
    if (IsPrintable(c)) {
      c = kFirstPrintable + ShiftedPosition(c - kFirstPrintable, key, true);
      key = NextLockKey(key);
    }
    out[i] = static_cast<char>(c);
  }
}

void oOLockStream::write(const void* bytes, size_t length) {
  stream::write(bytes, length);
  const char* in = static_cast<const char*>(bytes);
  char block[kLockBlockSize];
  while (length > 0) {
    size_t n = length < sizeof block ? length : sizeof block;
    LockShiftBlock(block, in, n, key_);
    below_.write(block, n);
    in += n;
    length -= n;
  }
}

int oILockStream::getc() {
  if (pushed_ != kNothingPushed) {
    int c = pushed_;
    pushed_ = kNothingPushed;
    return c;
  }
  return unshifted(below_.getc());
}

int oILockStream::unshifted(int c) {
  if (!IsPrintable(c)) return c;
  c = kFirstPrintable + ShiftedPosition(c - kFirstPrintable, key_, false);
  key_ = NextLockKey(key_);
  return c;
}

void oILockStream::getBinary(void* buffer, size_t n, size_t& count) {
  auto* out = static_cast<uint8_t*>(buffer);
  count = 0;
  if (n > 0 && pushed_ != kNothingPushed) {
    out[count++] = static_cast<uint8_t>(pushed_);
    pushed_ = kNothingPushed;
  }
  size_t got = 0;
  below_.getBinary(out + count, n - count, got);
  for (size_t i = count; i < count + got; ++i) out[i] = static_cast<uint8_t>(unshifted(out[i]));
  count += got;
}

void oILockStream::ungetc(int byte) {
  if (byte != kEndOfStream) pushed_ = byte;
}

std::unique_ptr<oOLockStream> NewLockOutStream(stream& below, uint32_t key) {
  return std::make_unique<oOLockStream>(below, key);
}

std::unique_ptr<oILockStream> NewLockInStream(oIStream& below, uint32_t key) {
  return std::make_unique<oILockStream>(below, key);
}

void RefuseIfLocked(NotebookDoc* doc) {
  if (!doc) doc = gCurDoc;
  if (doc && doc->locked) Fail(kErrNotebookLocked);
}

uint32_t LockPasswordHash(const char* password) {
  if (!password || !*password) return 0;
  uint32_t value = kHashSeed;
  for (const char* p = password; *p; ++p) {
    uint32_t c = static_cast<unsigned char>(*p);
    if (c < ' ' || c == 0x7F) c = kHashSubstitute;
    value = ((value << 5) ^ (value >> 3) ^ c ^ (c << 11)) & kLockKeyMask;
  }
  return value != 0 ? value : kHashNonZero;
}

uint32_t RandomLockKey(uint32_t ticks) {
  static double running = 0.318309886;
  double x = std::sin(running * 1237.0 + static_cast<double>(ticks & kLockKeyMask) * 0.001) * 43758.5453;
  running = x - std::floor(x);
  uint32_t key = static_cast<uint32_t>(running * kLockKeyMask) & kLockKeyMask;
  return key != 0 ? key : kHashNonZero;
}

}  // namespace zv
