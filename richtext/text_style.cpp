/*
 * Carries text styles between the working form, the packed form and the text form read from a
 * stream, and merges, compares and matches them in the working form. Combining styles can leave
 * mixed marks, and packing turns these into unchanged marks on a copy before it stores anything.
 * Font names go into one pool shared by the process, and a packed style holds just the byte offset
 * of its name there.
 */
#include "richtext/text_style.h"

#include <cstring>
#include <vector>

#include "core/input_streams.h"

namespace zv {
namespace {

// The pool of interned font names: NUL-terminated names back to back, never shrunk.
std::vector<char>& Pool() {
  static std::vector<char> pool = [] {
    std::vector<char> bytes;
    bytes.reserve(10);
    return bytes;
  }();
  return pool;
}

}  // namespace

void TextStyle::setName(const char* name) {
  // Clearing all 32 bytes and copying at most 31 keeps the name NUL-terminated and cuts a longer
  // one. The argument must not point into fontName itself, which is wiped before the copy.
  std::memset(fontName, 0, sizeof fontName);
  std::strncpy(fontName, name, sizeof fontName - 1);
}

const TextStyle& NoChangeStyle() {
  static const TextStyle style = [] {
    TextStyle s;
    ResetTextStyle(s);
    s.sampleChar = '0';
    return s;
  }();
  return style;
}

void ResetTextStyle(TextStyle& style) {
  style.setName("*");
  style.size = kSizeUnchanged;
  style.bold = style.italic = style.underline = kStyleUnchanged;
  for (uint8_t& face : style.extraFaces) face = kStyleUnchanged;
  // Italics stand in two places, the italic flag and the low bits of faceCodes; both are set
  // because StyleMatchesTemplate tests both.
  style.setItalicCode(kStyleUnchanged);
  style.setSqueeze(kStyleUnchanged);
  style.sampleChar = ' ';
  style.inUse = 0;
}

// The accumulator has to start as a copy of the first style. A mixed mark then stays: bold 1 met
// by 0 becomes 5, and a third style with bold 1 differs from 5 and leaves it at 5.
void CombineTextStyles(TextStyle& accumulator, const TextStyle& other) {
  if (std::strncmp(accumulator.fontName, other.fontName, kFontNameBytes) != 0)
    accumulator.setName("?");
  if (accumulator.size != other.size) accumulator.size = kSizeMixed;
  if (accumulator.bold != other.bold) accumulator.bold = kStyleMixed;
  if (accumulator.underline != other.underline) accumulator.underline = kStyleMixed;
  for (int i = 0; i < 4; ++i)
    if (accumulator.extraFaces[i] != other.extraFaces[i]) accumulator.extraFaces[i] = kStyleMixed;
  // Italics are compared by code alone, and the flag is marked together with the code so that the
  // two agree.
  if (accumulator.italicCode() != other.italicCode()) {
    accumulator.setItalicCode(kStyleMixed);
    accumulator.italic = kStyleMixed;
  }
  if (accumulator.squeeze() != other.squeeze()) accumulator.setSqueeze(kStyleMixed);
}

// Without this step a mixed mark would be damaged by packing, which keeps two bits of bold and
// underline: 5 & 3 is 1, which reads as on.
void NormalizeTextStyle(TextStyle& style) {
  if (style.fontName[0] == '?') style.setName("*");
  if (style.size == kSizeMixed) style.size = kSizeUnchanged;
  auto normal = [](uint8_t& code) {
    if (code == kStyleMixed) code = kStyleUnchanged;
  };
  normal(style.bold);
  normal(style.italic);
  normal(style.underline);
  for (uint8_t& face : style.extraFaces) normal(face);
  if (style.italicCode() == kStyleMixed) {
    style.setItalicCode(kStyleUnchanged);
    style.italic = kStyleUnchanged;
  }
  if (style.squeeze() == kStyleMixed) style.setSqueeze(kStyleUnchanged);
}

// The italic flag, the extra faces, the sample character, inUse and bit 7 of the face codes are
// not compared, so styles that differ only there count as equal.
bool TextStyleEquals(const TextStyle& a, const TextStyle& b) {
  return std::strncmp(a.fontName, b.fontName, kFontNameBytes) == 0 && a.size == b.size &&
         a.bold == b.bold && a.underline == b.underline && a.italicCode() == b.italicCode() &&
         a.squeeze() == b.squeeze();
}

// An unchanged field of the template accepts whatever the style has, so a template with bold 1 and
// the rest unchanged matches each bold style. For the font, only the exact name "*" does this.
bool StyleMatchesTemplate(const TextStyle& style, const TextStyle& templ) {
  auto fixed = [](uint8_t t, uint8_t s) { return t == kStyleUnchanged || t == s; };
  return (std::strcmp(templ.fontName, "*") == 0 ||
          std::strncmp(templ.fontName, style.fontName, kFontNameBytes) == 0) &&
         (templ.size == kSizeUnchanged || templ.size == style.size) &&
         fixed(templ.bold, style.bold) && fixed(templ.italic, style.italic) &&
         fixed(templ.underline, style.underline) && fixed(templ.italicCode(), style.italicCode()) &&
         fixed(templ.squeeze(), style.squeeze());
}

int32_t InternFontName(const char* name) {
  std::vector<char>& pool = Pool();
  const size_t length = strnlen(name, kFontNameBytes - 1);
  // Steps from name to name by length plus the NUL: with "Times" at 0 the next name starts at 6.
  // Comparing lengths first keeps a name from matching a longer one that begins with it.
  for (size_t at = 0; at < pool.size(); at += std::strlen(pool.data() + at) + 1)
    if (std::strlen(pool.data() + at) == length &&
        std::strncmp(pool.data() + at, name, length) == 0)
      return static_cast<int32_t>(at);
  const auto offset = static_cast<int32_t>(pool.size());
  pool.insert(pool.end(), name, name + length);
  pool.push_back('\0');
  // Callers keep an offset and not a pointer, because growing the pool may move its bytes.
  return offset;
}

// An offset outside the pool gives an empty name. The pointer returned holds only until the next
// new name is interned.
const char* FontNameAt(int32_t offset) {
  const std::vector<char>& pool = Pool();
  if (offset < 0 || static_cast<size_t>(offset) >= pool.size()) return "";
  return pool.data() + offset;
}

size_t FontNamePoolBytes() { return Pool().size(); }

void PackTextStyle(const TextStyle& style, PackedTextStyle& packed) {
  TextStyle normal = style;
  NormalizeTextStyle(normal);
  packed.nameOffset = InternFontName(normal.fontName);
  packed.size = normal.size;
  // Bold 1 and underline 2 give 1 | 2 << 2 = 9, which UnpackTextStyle splits again into 9 & 3 = 1
  // and 9 >> 2 = 2.
  packed.faceA = static_cast<uint8_t>((normal.bold & 3) | ((normal.underline & 3) << 2));
  // The high half of byteB and all of byteD keep what the caller had, so packed must be
  // initialised; its operator== compares them too.
  packed.byteB = static_cast<uint8_t>(packed.byteB & 0xF0);
  packed.faceCodes = normal.faceCodes;
}

void UnpackTextStyle(TextStyle& style, const PackedTextStyle& packed) {
  style.setName(FontNameAt(packed.nameOffset));
  style.size = packed.size;
  style.bold = packed.faceA & 3;
  style.underline = (packed.faceA >> 2) & 3;
  style.faceCodes = packed.faceCodes;
  // The packed form has no italic flag, so it is derived from the code. The extra faces are not
  // packed either and come back as off, while sampleChar and inUse stay as they were.
  style.italic = style.italicCode() != 0 ? 1 : 0;
  for (uint8_t& face : style.extraFaces) face = 0;
}

void ReadTextStyle(oIStream& stream, TextStyle& style) {
  auto byte = [&stream] { return static_cast<uint8_t>(stream.getCompactInt()); };
  style.sampleChar = byte();
  style.inUse = byte();
  style.setSqueeze(static_cast<uint8_t>(byte() & 7));
  // Three integers of the text form are not used, but they must be read to reach the bold value
  // behind them.
  for (int ignored = 0; ignored < 3; ++ignored) stream.getCompactInt();
  style.bold = byte();
  style.setItalicCode(static_cast<uint8_t>(byte() & 15));
  style.italic = style.italicCode() != 0 ? 1 : 0;
  style.underline = byte();
  for (uint8_t& face : style.extraFaces) face = byte();
  style.size = stream.getCompactInt();
  char name[kFontNameBytes] = {};
  stream.getLine(name, sizeof name, '\n');
  style.setName(name);
}

}  // namespace zv
