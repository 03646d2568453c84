/*
 * Writes the head and data of a single record in the layout that the reader of picture records
 * expects. Both public functions first write the head with its two counts, then the data, putting
 * a prefix pair wherever a line ends.
 */
#include "ports/pictures/record_writing.h"

#include <algorithm>

#include "core/streams.h"

namespace zv {
namespace {

constexpr size_t kRawLineLength = 60;
constexpr int kGroupsPerLine = 12;

// The digits run from '!' to 'u', most significant first, so none can be mistaken for the '|' of a
// prefix pair.
void WriteAscii85Word(stream& out, uint32_t value) {
  char digits[5];
  for (int i = 4; i >= 0; --i) {
    digits[i] = static_cast<char>(value % 85 + 33);
    value /= 85;
  }
  out.write(digits, 5);
}

void WriteRecordHead(stream& out, const std::string& prefixPair, char kind, size_t countA, size_t countB) {
  out.puts(prefixPair.c_str());
  out.putc(kind);
  out.putCompactInt(static_cast<int32_t>(countA));
  out.putCompactInt(static_cast<int32_t>(countB));
  out.puts(prefixPair.c_str());
}

}  // namespace

void WriteAscii85Record(stream& out, const std::string& prefixPair, char kind, const uint8_t* data, size_t length,
                        bool bigEndian) {
  // Five bytes make two groups: the counts are 10 characters and 5 bytes, and the second lets the
  // reader drop the padding.
  const size_t groups = (length + 3) / 4;
  WriteRecordHead(out, prefixPair, kind, 5 * groups, length);
  for (size_t g = 0; g < groups; ++g) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
      const size_t at = 4 * g + i;
      const uint32_t byte = at < length ? data[at] : 0;
      value |= bigEndian ? byte << (24 - 8 * i) : byte << (8 * i);
    }
    WriteAscii85Word(out, value);
    // Breaks fall only between groups, since the reader accepts none inside one.
    if ((g + 1) % kGroupsPerLine == 0) out.puts(prefixPair.c_str());
  }
}

void WriteRawRecord(stream& out, const std::string& prefixPair, char kind, const uint8_t* data, size_t length) {
  WriteRecordHead(out, prefixPair, kind, length, length);
  for (size_t at = 0; at < length; at += kRawLineLength) {
    if (at > 0) out.puts(prefixPair.c_str());
    out.write(data + at, std::min(kRawLineLength, length - at));
  }
}

}  // namespace zv
