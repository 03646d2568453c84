/*
 * Turns a picture into a run of typed text records and reads such a run back. Writing sends an
 * optional native record, then the size, then an optional PNG, and closes with '9'. Reading takes
 * one record at a time until the sequence ends, decodes its data into a buffer, and lets the first
 * record that yields a picture fill the result. The size record leaves its width and height in the
 * shared context, where the bitmap and PNG readers look for them, so it has to come before those
 * records.
 */
#include "ports/pictures/picture_records.h"

#include <cstring>
#include <vector>

#include "base/errors.h"
#include "core/input_streams.h"
#include "core/streams.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/pictures/picture_object.h"
#include "ports/pictures/png_pictures.h"
#include "ports/pictures/record_writing.h"

namespace zv {
namespace {

enum class Encoding { Raw, Base85 };

// The encoding decides which of a record's two counts gives the data length; bigEndian matters
// only for base-85 words.
struct PictureKind {
  char kind;
  Encoding encoding;
  bool bigEndian;
};
// Searched in this order; the encodings and word orders belong to the format.
constexpr PictureKind kPictureKindTable[] = {
    {'1', Encoding::Raw, false},    {'2', Encoding::Raw, false},    {'3', Encoding::Base85, true},
    {'M', Encoding::Base85, false}, {'E', Encoding::Base85, false}, {'D', Encoding::Base85, false},
};
// The reader uses only the first two values, width and height, but takes all five off the stream.
constexpr int kSizeValues = 5;

// Collects bytes exactly as written (a memory stream would store line ends as CR LF).
class ByteStream : public stream {
 public:
  void write(const void* data, size_t length) override {
    stream::write(data, length);
    bytes.append(static_cast<const char*>(data), length);
  }
  std::string bytes;
};

// A null result is not an error: the reader then steps over the record by its first count.
const PictureKind* FindKind(int c) {
  for (const PictureKind& kind : kPictureKindTable)
    if (kind.kind == c) return &kind;
  return nullptr;
}

std::string PrefixPair(const char* linePrefix) {
  return std::string("|") + (linePrefix != nullptr ? linePrefix : "") + "|";
}

// The next character after any prefix pairs; kEndOfStream at the end.
int NextRecordChar(oIStream& in) {
  // With "|> |A" the opening bar starts a skip to the closing one and 'A' comes back; pairs in a
  // row are all skipped. A '|' itself is never returned, so raw data cannot contain one.
  int c = in.getc();
  while (c == '|') {
    do c = in.getc();
    while (c != '|' && c != kEndOfStream);
    if (c == kEndOfStream) return c;
    c = in.getc();
  }
  return c;
}

// Prefix pairs and blanks may stand only before the first digit. The other four come straight from
// the stream, so a line break must not split a group. As an example, four '!' and a '"' give the
// value 1.
uint32_t ReadAscii85Word(oIStream& in) {
  int c = NextRecordChar(in);
  while (c != kEndOfStream && (c <= ' ' || c > 'y')) c = NextRecordChar(in);
  if (c == kEndOfStream) Fail(kErrPictureData);
  uint32_t value = static_cast<uint32_t>(c - 33);
  for (int i = 0; i < 4; ++i) {
    c = in.getc();
    if (c < '!' || c > 'u') Fail(kErrPictureData);
    value = value * 85 + static_cast<uint32_t>(c - 33);
  }
  return value;
}

// Stores whole words, so the buffer needs room up to the next multiple of four: a length of 5
// writes 8 bytes.
void ReadAscii85Words(uint8_t* buffer, size_t length, oIStream& in, bool bigEndian) {
  for (size_t at = 0; at < length; at += 4) {
    const uint32_t value = ReadAscii85Word(in);
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      buffer[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> shift);
    }
  }
}

// Blanks count as data here, unlike in base-85 records; only prefix pairs are dropped.
void ReadRawBytes(uint8_t* buffer, size_t count, oIStream& in) {
  for (size_t i = 0; i < count; ++i) {
    const int c = NextRecordChar(in);
    if (c == kEndOfStream) Fail(kErrPictureData);
    buffer[i] = static_cast<uint8_t>(c);
  }
}

// Stores the values unchecked; RecordSizeIsSound tests them when a picture record needs them.
void ReadSizeRecord(const uint8_t* data, size_t length) {
  auto in = NewMemoryInStream(data, length);
  int32_t values[kSizeValues];
  for (int32_t& value : values) value = in->getCompactInt();
  PictureRecords().recordWidth = values[0];
  PictureRecords().recordHeight = values[1];
}

// Has to pass before the size is used for any allocation. 16384 by 4096 is exactly the pixel limit
// and is accepted; one row more is refused.
bool RecordSizeIsSound() {
  const PictureRecordContext& records = PictureRecords();
  return records.recordWidth > 0 && records.recordHeight > 0 && records.recordWidth <= kMaxPictureSide &&
         records.recordHeight <= kMaxPictureSide &&
         int64_t{records.recordWidth} * records.recordHeight <= kMaxPicturePixels;
}

std::unique_ptr<PictureObject> ReadBitmapRecord(const uint8_t* data, size_t length) {
  if (!RecordSizeIsSound()) Fail(kErrPictureData);
  const int w = PictureRecords().recordWidth;
  const int h = PictureRecords().recordHeight;
  // Three pairs of pixels to a character, each row starting a new one.
  const size_t perRow = (static_cast<size_t>((w + 7) / 8 * 8) / 2 + 2) / 3;
  // A row 20 pixels wide rounds up to 24, which is 12 pairs and so 4 characters; with 10 rows the
  // record needs at least 40.
  if (length < perRow * static_cast<size_t>(h)) Fail(kErrPictureData);
  // The copy drops surplus bytes and supplies the closing NUL for the c_str call below.
  std::string mask(reinterpret_cast<const char*>(data), perRow * static_cast<size_t>(h));
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, w, h, h, h}, 16, kMonochromeDepth));
  port->setMaskBits(mask.c_str());
  return NewPictureFromPort(*port, 0);
}

// The sound size caps the row buffer at 256 MiB, and DecodePngRGB then insists that the PNG
// declares that very width and height.
std::unique_ptr<PictureObject> ReadPngRecord(const uint8_t* data, size_t length) {
  if (!RecordSizeIsSound()) Fail(kErrPng);
  const int w = PictureRecords().recordWidth;
  const int h = PictureRecords().recordHeight;
  // The text scale is two ninths of the resolution, rounded: 72 dpi gives 148 / 9 = 16, and 96 dpi
  // gives 196 / 9 = 21.
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, w, h, h, h}, (2 * Display().physicalDpi + 4) / 9, kRgbDepth));
  std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  DecodePngRGB(rows.data(), w, h, 4 * w, data, length);
  port->putRows(rows.data(), 0, true);
  return NewPictureFromPort(*port, 2);
}

// A null result leaves the slot free, so a later record can still supply the picture; damaged '2'
// and '3' records raise an error instead.
std::unique_ptr<PictureObject> ReadNativeRecord(char kind, const uint8_t* data, size_t length) {
  auto picture = std::make_unique<PictureObject>();
  if (kind == 'M') picture->setFromWmfRecord(data, length);
  if (kind == 'D') picture->setFromDib(data, length);
  // Enhanced metafiles ('E') are a Windows form this program cannot play.
  if (picture->empty()) picture.reset();
  return picture;
}

// One record; false when it ended the sequence.
bool ReadPictureRecord(oIStream& in, std::unique_ptr<PictureObject>& slot) {
  const int c = NextRecordChar(in);
  if (c == '9' || c == kEndOfStream) return false;
  // Both counts are read before the kind is looked up, because a record of unknown kind carries
  // them too.
  const int32_t countA = in.getCompactInt();
  const int32_t countB = in.getCompactInt();
  const PictureKind* kind = FindKind(c);
  if (kind == nullptr) {
    // Skipped: countA printable characters, blanks and line breaks not counting.
    for (int32_t counted = 0; counted < countA;) {
      const int next = NextRecordChar(in);
      if (next == kEndOfStream || next >= 0x80) return false;
      if (next >= '!' && next <= '~') ++counted;
    }
    return true;
  }
  if (countB < 0 || countB > kMaxPictureRecordBytes) Fail(kErrPictureData);
  // The four spare bytes take the overrun of the last base-85 word.
  std::vector<uint8_t> buffer(static_cast<size_t>(countB) + 4);
  size_t length = static_cast<size_t>(countB);
  if (kind->encoding == Encoding::Base85) {
    ReadAscii85Words(buffer.data(), length, in, kind->bigEndian);
  } else {
    // For raw data the first count is the length and the second only sizes the buffer; for base-85
    // the second is the length.
    if (countA < 0 || countA > countB) Fail(kErrPictureData);
    length = static_cast<size_t>(countA);
    ReadRawBytes(buffer.data(), length, in);
  }
  if (kind->kind == '1') {
    // Size records are taken even when a picture is already held. Later picture records are then
    // read only to reach the next record.
    ReadSizeRecord(buffer.data(), length);
  } else if (slot == nullptr) {
    if (kind->kind == '2') slot = ReadBitmapRecord(buffer.data(), length);
    else if (kind->kind == '3') slot = ReadPngRecord(buffer.data(), length);
    else slot = ReadNativeRecord(kind->kind, buffer.data(), length);
  }
  return true;
}

void WritePngRecord(stream& out, const std::string& prefixPair, PictureObject& picture, int width, int height) {
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, width, height, 0, 0}, 16, kRgbDepth));
  port->eraseZone(port->bounds);
  picture.draw(*port, 0, 0);
  const uint8_t* rows = nullptr;
  int stride = 0;
  port->getRows(rows, stride, true);
  // Nothing has been written yet, so the caller sees an empty stream and falls back to the native
  // form.
  if (rows == nullptr) return;
  const std::vector<uint8_t> png = EncodePngRGB(rows, width, height, stride, "");
  WriteAscii85Record(out, prefixPair, '3', png.data(), png.size(), true);
}

}  // namespace

PictureRecordContext& PictureRecords() {
  static PictureRecordContext context;
  return context;
}

// The native record goes first, so when both forms are written the reader prefers it and turns to
// the PNG only if the native one gives no picture.
void WritePictureRecords(stream& out, const char* linePrefix, PictureObject& picture) {
  const std::string prefixPair = PrefixPair(linePrefix);
  if (PictureRecords().nativeSwitch) picture.writeNativeRecord(out, prefixPair);
  int width = 0, height = 0;
  GetPictureSize(picture, &width, &height, nullptr);
  ByteStream size;
  // The three -1 values fill the places that ReadSizeRecord reads and ignores.
  for (int32_t value : {width, height, -1, -1, -1}) size.putCompactInt(value);
  WriteRawRecord(out, prefixPair, '1', reinterpret_cast<const uint8_t*>(size.bytes.data()), size.bytes.size());
  bool pngWritten = false;
  if (PictureRecords().pngSwitch && width > 0 && height > 0) {
    // A picture that cannot be made into PNG goes without its PNG record.
    ByteStream png;
    // The record is built in its own stream, so a failure part way leaves no half-written record
    // in the output.
    if (RunGuarded([&] { WritePngRecord(png, prefixPair, picture, width, height); }) == 0 &&
        !png.bytes.empty()) {
      out.write(png.bytes.data(), png.bytes.size());
      pngWritten = true;
    }
  }
  // Without a PNG record (an empty picture, or one PNG cannot hold) the picture goes in its own
  // form, so that what is written always reads back.
  if (!PictureRecords().nativeSwitch && !pngWritten) picture.writeNativeRecord(out, prefixPair);
  out.puts(prefixPair.c_str());
  out.putc('9');
}

std::unique_ptr<PictureObject> ReadPictureRecords(oIStream& in) {
  std::unique_ptr<PictureObject> picture;
  while (ReadPictureRecord(in, picture)) {
  }
  if (picture == nullptr) Fail(kErrPictureData);
  return picture;
}

}  // namespace zv
