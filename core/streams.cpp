/*
 * Turns text, numbers and formatted output into bytes that all pass through the virtual write. The
 * memory stream expands line ends into a growing buffer, which text copies and detach hands over.
 * The file stream collects bytes in a fixed buffer, passes it to the atomic save whenever it is
 * full, and reaches the target only through close.
 */
#include "core/streams.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <new>

#include "base/errors.h"
#include "base/file_errors.h"
#include "base/memory.h"
#include "core/c_locale_format.h"
#include "core/printable_numbers.h"

namespace zv {

// ---- stream

void stream::write(const void*, size_t length) { total_ += static_cast<int64_t>(length); }

void stream::close() { AssertionFailure("stream::close"); }

void stream::puts(const char* text) { write(text, std::strlen(text)); }

void stream::putc(int byte) {
  char c = static_cast<char>(byte);
  write(&c, 1);
}

void stream::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}

void stream::vprintf(const char* format, va_list args) {
  // Short results (every notebook format is) stay on the stack; longer ones are formatted again
  // into a block of their size rather than cut.
  char text[256];
  // The first formatting pass uses up args, so the copy for a second pass has to be made before
  // it.
  va_list again;
  va_copy(again, args);
  int length = VFormatC(text, sizeof text, format, args);
  // The terminating NUL needs a byte too: 255 characters fit in the array, 256 take the second
  // pass. A negative length, a formatting failure, writes nothing.
  if (length >= 0 && static_cast<size_t>(length) < sizeof text) {
    write(text, static_cast<size_t>(length));
  } else if (length > 0) {
    auto whole = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    VFormatC(whole.get(), static_cast<size_t>(length) + 1, format, again);
    write(whole.get(), static_cast<size_t>(length));
  }
  va_end(again);
}

void stream::writeln(const char* text) {
  puts(text);
  putc('\n');
}

void stream::printfln(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  putc('\n');
}

void stream::putCompactInt(int32_t value) {
  char code[kMaxCompactIntLength];
  int length = EncodeCompactInt(value, code);
  for (int i = 0; i < length; ++i) putc(code[i]);
}

void stream::putHexByte(uint8_t byte) {
  char digits[2];
  EncodeHexByte(byte, digits);
  write(digits, 2);
}

void stream::putHex16(uint16_t value) {
  putHexByte(static_cast<uint8_t>(value & 0xFF));
  putHexByte(static_cast<uint8_t>(value >> 8));
}

// 0x12345678 goes out as the bytes 78, 56, 34, 12.
void stream::putHex32(uint32_t value) {
  putHex16(static_cast<uint16_t>(value & 0xFFFF));
  putHex16(static_cast<uint16_t>(value >> 16));
}

void stream::putHexPair(uint16_t first, uint16_t second) {
  putHex16(first);
  putHex16(second);
}

void stream::putHexBlock(const void* bytes, size_t length) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < length; ++i) putHexByte(at[i]);
}

// ---- oOMemoryStream

oOMemoryStream::oOMemoryStream(size_t capacity) { grow(capacity); }

// Counts the line ends first, so the buffer grows at most once per call. Writing "a\nb" stores 4
// bytes but adds 3 to total.
void oOMemoryStream::write(const void* bytes, size_t length) {
  const char* from = static_cast<const char*>(bytes);
  size_t lineEnds = 0;
  for (size_t i = 0; i < length; ++i) lineEnds += from[i] == '\n';
  size_t needed = length + lineEnds;
  if (needed > capacity_ - size_) grow(needed);
  stream::write(bytes, length);
  char* to = buffer_.get() + size_;
  for (size_t i = 0; i < length; ++i) {
    if (from[i] == '\n') *to++ = '\r';
    *to++ = from[i];
  }
  size_ = static_cast<size_t>(to - buffer_.get());
}

void oOMemoryStream::close() { AssertionFailure("oOMemoryStream::close"); }

// Doubling keeps the copying cheap over many small writes: a capacity of 32 asked for 10 more
// becomes 74. The old content is kept.
void oOMemoryStream::grow(size_t n) {
  // Far below the address space, so that neither the sum nor a later length can overflow.
  constexpr size_t kLimit = SIZE_MAX / 8;
  // n is tested first, so kLimit - n cannot wrap around. Passing both tests means n + 2 *
  // capacity_ is at most kLimit.
  if (n > kLimit || capacity_ > (kLimit - n) / 2) Fail(kErrTooMuchMemory);
  size_t capacity = n + 2 * capacity_;
  char* fresh = new (std::nothrow) char[capacity];
  if (fresh == nullptr) Fail(kErrTooMuchMemory);
  if (size_ > 0) std::memcpy(fresh, buffer_.get(), size_);
  buffer_.reset(fresh);
  capacity_ = capacity;
}

std::string oOMemoryStream::text() const { return std::string(buffer_.get(), size_); }

char* oOMemoryStream::detach(size_t& length) {
  // The block is allocated before the stream is emptied, so a failure here loses nothing. The
  // extra cleared byte is the NUL.
  char* text = static_cast<char*>(AllocClear(size_ + 1));
  if (text == nullptr) Fail(kErrTooMuchMemory);
  if (size_ > 0) std::memcpy(text, buffer_.get(), size_);
  length = size_;
  buffer_.reset();
  size_ = 0;
  capacity_ = 0;
  return text;
}

// ---- oOFileStream

oOFileStream::oOFileStream(const char* path, bool binary) : save_(path), binary_(binary) {}

// In text mode afterCR_ survives from one call to the next, so a CR at the end of one write and an
// LF at the start of the next still make a single line end.
void oOFileStream::write(const void* bytes, size_t length) {
  if (closed_) AssertionFailure("oOFileStream::write");
  stream::write(bytes, length);
  const char* from = static_cast<const char*>(bytes);
  for (size_t i = 0; i < length; ++i) {
    char c = from[i];
    if (binary_) {
      Put(c);
      continue;
    }
    if (c == '\n' && afterCR_) {  // the LF of a CR LF already written
      // Cleared so that only one LF belongs to the CR: CR LF LF gives two line ends.
      afterCR_ = false;
      continue;
    }
    afterCR_ = c == '\r';
    if (c == '\r' || c == '\n') {
      Put('\r');
      Put('\n');
    } else {
      Put(c);
    }
  }
}

void oOFileStream::close() {
  if (closed_) AssertionFailure("oOFileStream::close");
  Flush();
  // Set before the commit, so a stream whose commit failed can be neither written nor closed
  // again.
  closed_ = true;
  save_.Commit();
}

void oOFileStream::Put(char byte) {
  // A full buffer waits for the next byte; the remainder goes out in close.
  if (used_ == kBufferSize) Flush();
  buffer_[used_++] = byte;
}

void oOFileStream::Flush() {
  size_t used = used_;
  // Reset before the write, so bytes whose write failed are not sent a second time.
  used_ = 0;
  save_.Write(buffer_, used);
}

std::unique_ptr<oOMemoryStream> NewMemoryOutStream(size_t capacity) {
  return std::make_unique<oOMemoryStream>(capacity == 0 ? 32 : capacity);
}

std::unique_ptr<oOFileStream> NewFileOutStream(const char* path, bool binary) {
  return std::make_unique<oOFileStream>(path, binary);
}

}  // namespace zv
