/*
 * Shifts the printable characters of a byte stream on the way out and back on the way in, with a
 * key that steps once for each of them. Writer and reader keep in step because a shifted character
 * is itself printable, so the steps can be counted on either side of the filter. The password
 * hash, the key generator and the locked-notebook check stand beside the filter and share its
 * 20-bit key range.
 */
#include "core/lock_streams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The inverse of an odd number modulo 2^32: right in its low 3 bits at first, each Newton step
// doubles the bits that are right.
constexpr uint32_t OddInverse(uint32_t odd) {
  // An odd number is its own inverse modulo 8, hence the 3 right bits; four steps take them to 6,
  // 12, 24 and 48, past the 32 needed.
  uint32_t inverse = odd;
  for (int i = 0; i < 4; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}
constexpr uint32_t kKeyMultiplierInverse = OddInverse(kKeyMultiplier);
static_assert(((kKeyMultiplier * kKeyMultiplierInverse) & kLockKeyMask) == 1);

bool IsPrintable(int c) { return c >= kFirstPrintable && c < kFirstPrintable + kPrintableCount; }

int ShiftedPosition(int position, uint32_t key, bool forward) {
  int shift = static_cast<int>(key % kPrintableCount);
  int moved = forward ? position - shift : position + shift;
  // % keeps the sign of a negative number, so 94 is added to land in 0 to 93: position 0 with key
  // 1 is written as 93 ('~'), and reading gives (93 + 1) % 94 = 0 again.
  return ((moved % kPrintableCount) + kPrintableCount) % kPrintableCount;
}

}  // namespace

uint32_t NextLockKey(uint32_t state) { return (state * kKeyMultiplier + kKeyAddend) & kLockKeyMask; }

uint32_t PreviousLockKey(uint32_t state) {
  return ((state - kKeyAddend) * kKeyMultiplierInverse) & kLockKeyMask;
}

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

int oILockStream::getc() { return unshifted(below_.getc()); }

int oILockStream::unshifted(int c) {
  // kEndOfStream is below the printable range, so the end of the stream comes through without
  // stepping the key.
  if (!IsPrintable(c)) return c;
  c = kFirstPrintable + ShiftedPosition(c - kFirstPrintable, key_, false);
  key_ = NextLockKey(key_);
  return c;
}

void oILockStream::getBinary(void* buffer, size_t n, size_t& count) {
  auto* out = static_cast<uint8_t*>(buffer);
  below_.getBinary(out, n, count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(unshifted(out[i]));
}

void oILockStream::ungetc(int byte) {
  if (byte == kEndOfStream) return;
  if (IsPrintable(byte)) {
    // The key steps back first: the byte was read with the key before the current one, and only
    // that key turns it into what the stream below held.
    key_ = PreviousLockKey(key_);
    byte = kFirstPrintable + ShiftedPosition(byte - kFirstPrintable, key_, true);
  }
  below_.ungetc(byte);
}

void oILockStream::seek(int64_t position) {
  // The key steps once for each printable byte between here and there.
  const int64_t here = below_.tell();
  below_.seek(std::min(here, position));
  int64_t printable = 0;
  uint8_t block[kLockBlockSize];
  for (int64_t left = std::abs(position - here); left > 0;) {
    size_t got = 0;
    below_.getBinary(block, static_cast<size_t>(std::min<int64_t>(left, kLockBlockSize)), got);
    if (got == 0) break;
    // The bytes can be counted while still shifted. Seeking back over "ab c" counts 3 and steps
    // the key back 3 times.
    for (size_t i = 0; i < got; ++i) printable += IsPrintable(block[i]) ? 1 : 0;
    left -= static_cast<int64_t>(got);
  }
  for (; printable > 0; --printable)
    key_ = position < here ? PreviousLockKey(key_) : NextLockKey(key_);
  below_.seek(position);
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
    // Starting from the seed, "A" (0x41) gives 0xB6C419 before the mask and 0x6C419 after it.
    value = ((value << 5) ^ (value >> 3) ^ c ^ (c << 11)) & kLockKeyMask;
  }
  return value != 0 ? value : kHashNonZero;
}

uint32_t RandomLockKey(uint32_t ticks) {
  static double running = 0.318309886;
  double x = std::sin(running * 1237.0 + static_cast<double>(ticks & kLockKeyMask) * 0.001) * 43758.5453;
  // The fraction is kept for the next call, so two calls with the same ticks start from different
  // values.
  running = x - std::floor(x);
  uint32_t key = static_cast<uint32_t>(running * kLockKeyMask) & kLockKeyMask;
  return key != 0 ? key : kHashNonZero;
}

}  // namespace zv
