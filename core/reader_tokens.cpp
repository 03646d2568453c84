// The token readers of the notebook reader: numbers and texts of records, each bounded by its
// room and its field's range.
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "base/errors.h"
#include "core/input_streams.h"
#include "core/notebook_reader.h"

namespace zv {

bool gForceOpen = false;

namespace {

ReaderState gReader;

constexpr size_t kShortTokenRoom = 14;  // 11 characters
constexpr size_t kLongTokenRoom = 19;   // 16 characters
constexpr size_t kRealTokenRoom = 64;

bool IsBlank(int c) { return c == ' ' || c == '\n' || c == '\r'; }

// Reads one token into buffer; false when it was cut (Force Open).
bool ReadOneToken(char*& out, char* end) {
  int c;
  do {
    c = ReaderStream().getc();
    if (c == kEndOfStream) Fail(kErrDataError);
  } while (IsBlank(c));
  for (;;) {
    if (end - out <= 3) {
      if (!gForceOpen) Fail(kErrDataError);
      ReaderStream().ungetc(c);
      return false;
    }
    *out++ = static_cast<char>(c);
    if (IsBlank(c)) return true;
    c = ReaderStream().getc();
    if (c == kEndOfStream) return true;
  }
}

// The token as a number: its digits up to the ending byte; false when it is not one.
bool ParseWhole(const char* token, long long& value) {
  const char* end = token + std::strlen(token);
  while (end > token && IsBlank(static_cast<unsigned char>(end[-1]))) --end;
  const char* start = token[0] == '+' ? token + 1 : token;
  auto [ptr, error] = std::from_chars(start, end, value);
  return error == std::errc() && ptr == end && end > start;
}

long long ReadInRange(long long low, long long high, size_t room) {
  char token[kLongTokenRoom + 1];
  ReadTokens(token, 1, room);
  if (token[0] == '?') return low;
  long long value;
  if (!ParseWhole(token, value)) {
    // A number cut by Force Open, or text where a number belongs.
    if (!gForceOpen) Fail(kErrDataError);
    return low;
  }
  if (value >= low && value <= high) return value;
  if (!gForceOpen) Fail(kErrDataError);
  return value < low ? low : high;
}

}  // namespace

ReaderState& Reader() { return gReader; }

ReadingFrom::ReadingFrom(oIStream& in) : outer_(gReader.in) { gReader.in = &in; }

ReadingFrom::~ReadingFrom() {
  EndLockedSection();
  gReader.in = outer_;
}

oIStream& ReaderStream() {
  if (gReader.in == nullptr) AssertionFailure("ReaderStream");
  return *gReader.in;
}
ReaderPlace& CurrentPlace() { return gReader.places[gReader.currentEntry]; }

void ReadTokens(char* buffer, int n, size_t room) {
  char* out = buffer;
  char* end = buffer + room;
  for (int i = 0; i < n; ++i)
    if (!ReadOneToken(out, end)) break;
  *out = '\0';
}

void ReadQuotedString(char* buffer, size_t room) {
  int c;
  do {
    c = ReadByteOrFail();
  } while (IsBlank(c));
  size_t used = 0;
  bool quoted = c == '"';
  if (quoted) c = ReadByteOrFail();
  while (quoted ? c != '"' : !IsBlank(c)) {
    if (used + 1 >= room) Fail(kErrDataError);
    buffer[used++] = static_cast<char>(c);
    c = ReaderStream().getc();
    if (c == kEndOfStream) {
      if (quoted) Fail(kErrDataError);
      break;
    }
  }
  buffer[used] = '\0';
  if (quoted) ReaderStream().getc();  // the byte after the closing quote
}

int16_t ReadShortInRange(int low, int high) {
  return static_cast<int16_t>(ReadInRange(low, high, kShortTokenRoom));
}

int32_t ReadLongInRange(int32_t low, int32_t high) {
  return static_cast<int32_t>(ReadInRange(low, high, kLongTokenRoom));
}

double ReadRealToken() {
  char token[kRealTokenRoom];
  ReadTokens(token, 1, sizeof token);
  if (token[0] == '?') return 0;
  const char* end = token + std::strlen(token);
  while (end > token && IsBlank(static_cast<unsigned char>(end[-1]))) --end;
  double value = 0;
  auto [ptr, error] = std::from_chars(token, end, value);
  if ((error != std::errc() || ptr != end) && !gForceOpen) Fail(kErrDataError);
  return value;
}

void SkipToken() {
  char token[kRealTokenRoom];
  ReadTokens(token, 1, sizeof token);
}

void SkipLine() {
  for (int c = ReaderStream().getc(); c != kEndOfStream && c != '\n';) c = ReaderStream().getc();
}

int ReadByteOrFail() {
  int c = ReaderStream().getc();
  if (c == kEndOfStream) Fail(kErrDataError);
  return c;
}

}  // namespace zv
