// Byte input streams: everything the program reads back (notebook text, clipboard fragments,
// translation tables, pictures) comes through them.
//
// getc reads line ends as '\n' (CR LF, a lone CR or LF; in memory text a NUL too) and returns
// bytes as 0 to 255, kEndOfStream at the end, so a 0xFF byte is never taken for the end. A reader
// pushes back at most one byte with ungetc before its next getc. Input is untrusted: a malformed
// compact integer or a missing byte raises 617, never reads past the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zv {

constexpr int kEndOfStream = -1;

class oIStream {
 public:
  oIStream() = default;
  virtual ~oIStream() = default;
  oIStream(const oIStream&) = delete;
  oIStream& operator=(const oIStream&) = delete;

  virtual int getc() = 0;
  // Pushes byte back so that the next getc returns it; kEndOfStream is ignored.
  virtual void ungetc(int byte) = 0;
  // Up to n raw bytes (line ends unchanged) into buffer; count is how many. Streams without
  // raw access stop the program ("oIStream::getBinary").
  virtual void getBinary(void* buffer, size_t n, size_t& count);
  // The position for seek. Streams without positions stop the program ("oIStream::tell",
  // "oIStream::seek").
  virtual int64_t tell();
  virtual void seek(int64_t position);

  // Up to n bytes through getc, stopping at the end; count is how many.
  void read(void* buffer, size_t n, size_t& count);
  // Reads up to the delimiter (consumed, not stored), the end of the stream, or size - 1 bytes,
  // then stores a NUL; returns the number of bytes stored.
  size_t getLine(char* buffer, size_t size, int delimiter);
  // One compact integer (core/printable_numbers.h). A NUL or '}' is pushed back and reads as 0,
  // so a list can end there; a malformed or truncated one, or one beyond 32 bits, raises 617.
  int32_t getCompactInt();
  // Reads up to and including the next byte equal to byte; the end of the stream first raises 617.
  void skipTo(int byte);
  // Two hex digits, high nibble first; a first digit that is not hex counts as 0, a second one
  // adds nothing.
  uint8_t getHexByte();
  // Low byte first.
  uint16_t getHex16();
  // Low half first.
  uint32_t getHex32();
  void getHexPair(uint16_t& first, uint16_t& second);
  void getHexBlock(void* buffer, size_t n);
};

// The common part of the memory and file streams: reads a window of bytes that the derived class
// fills, maps line ends, and keeps the push-back and the position.
class oIBufferedStream : public oIStream {
 public:
  int getc() override;
  // Pushing back twice without a getc between stops the program ("unGetChar").
  void ungetc(int byte) override;
  void getBinary(void* buffer, size_t n, size_t& count) override;
  int64_t tell() override;
  void seek(int64_t position) override;

 protected:
  explicit oIBufferedStream(bool nulIsLineEnd) : nulIsLineEnd_(nulIsLineEnd) {}
  // Makes the window hold the bytes from position on (through SetWindow); false at the end.
  virtual bool LoadWindow(int64_t position) = 0;
  void SetWindow(const uint8_t* bytes, size_t size, int64_t position);

 private:
  int64_t Position() const { return windowStart_ + static_cast<int64_t>(index_); }
  bool WindowHasData();
  int NextRaw();
  void MoveTo(int64_t position);
  // Ends a pending push-back by moving past the pushed byte again.
  void DropPushBack();

  bool nulIsLineEnd_;
  const uint8_t* window_ = nullptr;
  size_t windowSize_ = 0;
  size_t index_ = 0;
  int64_t windowStart_ = 0;
  int64_t lastStart_ = -1;  // where the byte getc returned last began; -1: nothing to push back
  int pushed_ = kEndOfStream;
  int64_t pushedEnd_ = 0;   // where reading goes on after the pushed byte
};

// Reads the caller's bytes, which must outlive the stream.
class oIMemoryStream : public oIBufferedStream {
 public:
  oIMemoryStream(const void* bytes, size_t length);

 protected:
  bool LoadWindow(int64_t position) override;

 private:
  const uint8_t* bytes_;
  size_t length_;
};

// Reads a file. Read errors raise file errors naming the path.
class oIFileStream : public oIBufferedStream {
 public:
  // Opens path: a missing file raises 606, any other failure a file error.
  explicit oIFileStream(const char* path);
  ~oIFileStream() override;

  // The rest of the file, raw. More than kMaxReadAllSize bytes raise 607.
  std::string readAll();
  const std::string& path() const { return path_; }

 protected:
  bool LoadWindow(int64_t position) override;

 private:
  static constexpr size_t kBufferSize = 4096;
  std::string path_;
  int fd_ = -1;
  int64_t filePosition_ = 0;
  uint8_t buffer_[kBufferSize];
};

constexpr size_t kMaxReadAllSize = size_t{256} << 20;

std::unique_ptr<oIMemoryStream> NewMemoryInStream(const void* bytes, size_t length);
std::unique_ptr<oIFileStream> NewFileInStream(const char* path);

}  // namespace zv
