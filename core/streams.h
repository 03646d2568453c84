// Byte output streams: every text and byte the program serialises (notebook text, clipboard
// fragments, translation tables) is written through them.
//
// `stream` itself stores nothing: it only counts the bytes it is given, so a bare stream measures
// what would be written. Every operation reaches the bytes through the virtual write, so a
// derived stream that overrides write (a memory buffer, a file, a filter stacked on another
// stream) changes them all. Line ends are written as '\n'; memory and text-file streams store
// them as CR LF.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/file_save.h"

namespace zv {

class stream {
 public:
  stream() = default;
  virtual ~stream() = default;
  stream(const stream&) = delete;
  stream& operator=(const stream&) = delete;

  // The number of bytes passed in so far (line-end expansion does not count).
  int64_t total() const { return total_; }

  // The base adds length to total; an override calls it to keep the count.
  virtual void write(const void* bytes, size_t length);
  // Finishes the stream. A bare stream has nothing to finish: the program stops ("stream::close").
  virtual void close();

  void puts(const char* text);
  void putc(int byte);
  // Formats in the C locale; a result of any length is written whole.
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vprintf(const char* format, va_list args);
  void writeln(const char* text);
  void printfln(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void putCompactInt(int32_t value);
  void putHexByte(uint8_t byte);
  // Low byte first.
  void putHex16(uint16_t value);
  // Low half first.
  void putHex32(uint32_t value);
  void putHexPair(uint16_t first, uint16_t second);
  void putHexBlock(const void* bytes, size_t length);

 private:
  int64_t total_ = 0;
};

// A growable memory buffer; each '\n' is stored as CR LF. Finished with detach, not close.
class oOMemoryStream : public stream {
 public:
  explicit oOMemoryStream(size_t capacity);

  void write(const void* bytes, size_t length) override;
  // Stops the program ("oOMemoryStream::close").
  void close() override;

  // Makes room: the capacity becomes n + twice the old capacity. Raises 607 when that much
  // memory cannot be had.
  void grow(size_t n);
  // Hands over the data as a new NUL-terminated block (free it with FreePtr) and its length
  // without the NUL; the stream is left empty.
  char* detach(size_t& length);
  // What was written so far.
  std::string text() const;

 private:
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// A file, written through a temporary file beside it that replaces the target only when close
// succeeds (core/file_save.h). In text mode every line end (LF, CR LF or a lone CR) reaches the
// disk as CR LF; binary mode writes the bytes unchanged. Destroying the stream without closing
// it, or any failure, leaves the target as it was. Failures raise file errors naming the path.
class oOFileStream : public stream {
 public:
  oOFileStream(const char* path, bool binary);

  void write(const void* bytes, size_t length) override;
  // Writes out what is buffered and replaces the target with the new file.
  void close() override;

  const std::string& path() const { return save_.target(); }
  // close replaces the target only while it is still in that state (AtomicFileSave).
  void ReplaceOnlyIf(const PathEntry& state) { save_.ReplaceOnlyIf(state); }

 private:
  void Put(char byte);
  void Flush();

  static constexpr size_t kBufferSize = 4096;
  AtomicFileSave save_;
  bool binary_;
  bool afterCR_ = false;  // the last byte given was a CR (a LF right after it is the same line end)
  bool closed_ = false;
  size_t used_ = 0;
  char buffer_[kBufferSize];
};

// A memory stream with a buffer of capacity bytes (32 when 0).
std::unique_ptr<oOMemoryStream> NewMemoryOutStream(size_t capacity);
// A file stream for path, in text mode unless binary.
std::unique_ptr<oOFileStream> NewFileOutStream(const char* path, bool binary);

}  // namespace zv
