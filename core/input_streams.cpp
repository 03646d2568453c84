/*
 * Supplies the readers with bytes, lines and encoded numbers from memory or from a file. The base
 * class builds its text and number reads on getc and ungetc alone. The buffered stream serves getc
 * from a window of bytes and calls LoadWindow for another when that runs out: the memory stream's
 * window is the caller's buffer, the file stream's a block read into its own. getc turns CR and CR
 * LF into '\n', while getBinary delivers the bytes unchanged.
 */
#include "core/input_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/errors.h"
#include "base/file_errors.h"
#include "core/file_system.h"
#include "core/printable_numbers.h"

namespace zv {

// ---- oIStream

void oIStream::getBinary(void*, size_t, size_t&) { AssertionFailure("oIStream::getBinary"); }

int64_t oIStream::tell() { AssertionFailure("oIStream::tell"); }

void oIStream::seek(int64_t) { AssertionFailure("oIStream::seek"); }

// Goes through getc, so line ends arrive translated; a count below n means the stream ended.
void oIStream::read(void* buffer, size_t n, size_t& count) {
  auto* out = static_cast<uint8_t*>(buffer);
  count = 0;
  while (count < n) {
    int c = getc();
    if (c < 0) break;
    out[count++] = static_cast<uint8_t>(c);
  }
}

// The delimiter is consumed but not stored. A longer line is split over calls: with size 4,
// "abcdef" comes back as "abc" and then "def".
size_t oIStream::getLine(char* buffer, size_t size, int delimiter) {
  if (size == 0) return 0;
  size_t stored = 0;
  while (stored < size - 1) {
    int c = getc();
    if (c < 0 || c == delimiter) break;
    buffer[stored++] = static_cast<char>(c);
  }
  buffer[stored] = '\0';
  return stored;
}

// A 0 byte or '}' stands for an omitted number: it is put back and the value is 0.
int32_t oIStream::getCompactInt() {
  int c = getc();
  if (c == 0 || c == '}') {
    ungetc(c);
    return 0;
  }
  int32_t value;
  if (CompactLeadValue(c, value)) return value;
  int digits = CompactDigitCount(c);
  if (digits == 0 || !CompactLeadValue(getc(), value)) Fail(kErrDataError);
  int64_t whole = value;
  for (int i = 1; i < digits; ++i) {
    int bits = CompactDigitBits(getc());
    if (bits < 0) Fail(kErrDataError);
    // Each further digit adds six bits: a lead value of 1 followed by 2 and 3 gives 1 * 64 + 2 =
    // 66, then 66 * 64 + 3 = 4227.
    whole = whole * 64 + bits;
  }
  if (whole < INT32_MIN || whole > INT32_MAX) Fail(kErrDataError);
  return static_cast<int32_t>(whole);
}

void oIStream::skipTo(int byte) {
  // getc returns bytes as 0 to 255, so a negative char argument has to be brought into that range
  // to match.
  const int wanted = static_cast<uint8_t>(byte);
  for (;;) {
    int c = getc();
    if (c == wanted) return;
    if (c < 0) Fail(kErrDataError);
  }
}

uint8_t oIStream::getHexByte() {
  int high = HexDigitValue(getc());
  int low = HexDigitValue(getc());
  return static_cast<uint8_t>(std::max(high, 0) * 16 + std::max(low, 0));
}

// The low byte comes first, so "3412" gives 0x1234; getHex32 likewise takes the low half first.
// The low part is read in its own statement to fix the order of the two reads.
uint16_t oIStream::getHex16() {
  uint16_t low = getHexByte();
  return static_cast<uint16_t>(low | getHexByte() << 8);
}

uint32_t oIStream::getHex32() {
  uint32_t low = getHex16();
  return low | static_cast<uint32_t>(getHex16()) << 16;
}

void oIStream::getHexPair(uint16_t& first, uint16_t& second) {
  first = getHex16();
  second = getHex16();
}

void oIStream::getHexBlock(void* buffer, size_t n) {
  auto* out = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i < n; ++i) out[i] = getHexByte();
}

// ---- oIBufferedStream

void oIBufferedStream::SetWindow(const uint8_t* bytes, size_t size, int64_t position) {
  window_ = bytes;
  windowSize_ = size;
  windowStart_ = position;
  index_ = 0;
}

bool oIBufferedStream::WindowHasData() {
  // LoadWindow replaces the window and resets index_, hence the second test.
  return index_ < windowSize_ || (LoadWindow(Position()) && index_ < windowSize_);
}

int oIBufferedStream::NextRaw() { return WindowHasData() ? window_[index_++] : kEndOfStream; }

void oIBufferedStream::MoveTo(int64_t position) {
  // The position just past the last byte counts as inside; the next read then loads from there.
  if (position >= windowStart_ && position <= windowStart_ + static_cast<int64_t>(windowSize_)) {
    index_ = static_cast<size_t>(position - windowStart_);
  } else {
    SetWindow(nullptr, 0, position);  // loaded at the next read
  }
}

// Resumes where the stream stood before ungetc. If a CR LF at 10 was read and put back, tell gives
// 10, and after the next getc reading goes on at 12.
void oIBufferedStream::DropPushBack() {
  if (pushed_ == kEndOfStream) return;
  pushed_ = kEndOfStream;
  MoveTo(pushedEnd_);
}

int oIBufferedStream::getc() {
  lastStart_ = Position();
  if (pushed_ != kEndOfStream) {
    int byte = pushed_;
    DropPushBack();
    return byte;
  }
  int c = NextRaw();
  if (c == '\r') {
    int64_t afterCR = Position();
    // A lone CR must not swallow the byte after it, so the position moves back to just behind the
    // CR.
    if (NextRaw() != '\n') MoveTo(afterCR);
    return '\n';
  }
  if (c == 0 && nulIsLineEnd_) return '\n';
  return c;
}

void oIBufferedStream::ungetc(int byte) {
  if (byte == kEndOfStream) return;
  // Only one byte can be put back after each getc; a second ungetc, or one after getBinary or
  // seek, stops here.
  if (lastStart_ < 0) AssertionFailure("unGetChar");
  pushedEnd_ = Position();
  MoveTo(lastStart_);
  pushed_ = static_cast<uint8_t>(byte);
  lastStart_ = -1;
}

void oIBufferedStream::getBinary(void* buffer, size_t n, size_t& count) {
  auto* out = static_cast<uint8_t*>(buffer);
  count = 0;
  lastStart_ = -1;
  if (n > 0 && pushed_ != kEndOfStream) {
    out[count++] = static_cast<uint8_t>(pushed_);
    DropPushBack();
  }
  while (count < n && WindowHasData()) {
    size_t chunk = std::min(n - count, windowSize_ - index_);
    std::memcpy(out + count, window_ + index_, chunk);
    index_ += chunk;
    count += chunk;
  }
}

int64_t oIBufferedStream::tell() { return Position(); }

void oIBufferedStream::seek(int64_t position) {
  pushed_ = kEndOfStream;
  lastStart_ = -1;
  MoveTo(std::max<int64_t>(position, 0));
}

// ---- oIMemoryStream

oIMemoryStream::oIMemoryStream(const void* bytes, size_t length)
    : oIBufferedStream(true), bytes_(static_cast<const uint8_t*>(bytes)), length_(bytes ? length : 0) {
  // The bytes are not copied, so they must outlive the stream; a null pointer gives an empty one.
  SetWindow(bytes_, length_, 0);
}

bool oIMemoryStream::LoadWindow(int64_t position) {
  if (position < 0 || static_cast<uint64_t>(position) >= length_) return false;
  SetWindow(bytes_ + position, length_ - static_cast<size_t>(position), position);
  return true;
}

// ---- oIFileStream

oIFileStream::oIFileStream(const char* path) : oIBufferedStream(false), path_(path) {
  int error = CurrentFileSystem().OpenRead(path, fd_);
  if (error == ENOENT) Fail(kErrFileMissing);
  if (error != 0) FailFileError(FileAction::kRead, error, path);
}

oIFileStream::~oIFileStream() { CurrentFileSystem().Close(fd_); }

bool oIFileStream::LoadWindow(int64_t position) {
  FileSystem& files = CurrentFileSystem();
  // filePosition_ follows the descriptor, so reading straight on needs no seek.
  if (position != filePosition_) {
    if (int error = files.Seek(fd_, position)) FailFileError(FileAction::kRead, error, path_.c_str());
    filePosition_ = position;
  }
  size_t got = 0;
  if (int error = files.Read(fd_, buffer_, kBufferSize, got))
    FailFileError(FileAction::kRead, error, path_.c_str());
  filePosition_ += static_cast<int64_t>(got);
  if (got == 0) return false;
  SetWindow(buffer_, got, position);
  return true;
}

std::string oIFileStream::readAll() {
  std::string text;
  char chunk[1024];
  size_t count;
  // getBinary falls short only at the end of the file, so a chunk that is not full ends the loop;
  // a file of 2048 bytes takes a third, empty pass.
  do {
    getBinary(chunk, sizeof chunk, count);
    if (text.size() + count > kMaxReadAllSize) Fail(kErrTooMuchMemory);
    text.append(chunk, count);
  } while (count == sizeof chunk);
  return text;
}

std::unique_ptr<oIMemoryStream> NewMemoryInStream(const void* bytes, size_t length) {
  return std::make_unique<oIMemoryStream>(bytes, length);
}

std::unique_ptr<oIFileStream> NewFileInStream(const char* path) {
  return std::make_unique<oIFileStream>(path);
}

}  // namespace zv
