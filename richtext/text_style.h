// Text styles of rich text. TextStyle is the working form: a style, a change to a style (fields
// marked unchanged keep what they are merged onto) or the common style of a selection (fields
// marked mixed). PackedTextStyle is the compact form every character keeps, its font name interned
// in the process-wide FontNamePool. Changes that step sizes along the size ladder are in
// style_changes.h.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class oIStream;

constexpr uint8_t kStyleOff = 0;
constexpr uint8_t kStyleOn = 1;
constexpr uint8_t kStyleUnchanged = 2;
constexpr uint8_t kStyleMixed = 5;
constexpr int32_t kSizeUnchanged = -1000;  // -1000 + k: k steps along the size ladder
constexpr int32_t kSizeMixed = -2000;
constexpr int kFontNameBytes = 32;

// Italic codes beyond on and off: automatic italics by what a word is.
constexpr uint8_t kItalicAlphabetics = 3;
constexpr uint8_t kItalicNonFunctions = 4;

struct TextStyle {
  char fontName[kFontNameBytes] = {};  // "*..." unchanged, "?..." mixed
  int32_t size = 0;
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t extraFaces[4] = {};
  uint8_t faceCodes = 0;  // bits 0-3 italic code, 4-6 squeeze, bit 7 carried along
  uint8_t sampleChar = 0;
  uint8_t inUse = 0;

  uint8_t italicCode() const { return faceCodes & 0x0F; }
  uint8_t squeeze() const { return (faceCodes >> 4) & 0x07; }
  void setItalicCode(uint8_t code) {
    faceCodes = static_cast<uint8_t>((faceCodes & 0xF0) | (code & 0x0F));
  }
  void setSqueeze(uint8_t code) {
    faceCodes = static_cast<uint8_t>((faceCodes & 0x8F) | ((code & 0x07) << 4));
  }
  void setName(const char* name);
};

struct PackedTextStyle {
  int32_t nameOffset = 0;
  int32_t size = 0;
  uint8_t faceA = 0;  // bits 0-1 bold, 2-3 underline
  uint8_t byteB = 0;  // high half not part of the style
  uint8_t faceCodes = 0;
  uint8_t byteD = 0;  // not part of the style
  bool operator==(const PackedTextStyle&) const = default;
};

// The change that changes nothing (sample character '0').
const TextStyle& NoChangeStyle();
// Every field to unchanged, sample ' '; bit 7 of the face codes stays.
void ResetTextStyle(TextStyle& style);
void CombineTextStyles(TextStyle& accumulator, const TextStyle& other);
void NormalizeTextStyle(TextStyle& style);
bool TextStyleEquals(const TextStyle& a, const TextStyle& b);
bool StyleMatchesTemplate(const TextStyle& style, const TextStyle& templ);

void PackTextStyle(const TextStyle& style, PackedTextStyle& packed);
void UnpackTextStyle(TextStyle& style, const PackedTextStyle& packed);
// The style's text form: fourteen compact integers, then the font name up to a newline.
void ReadTextStyle(oIStream& stream, TextStyle& style);

// The interned names: an offset once given stays valid for the life of the process.
int32_t InternFontName(const char* name);
const char* FontNameAt(int32_t offset);
size_t FontNamePoolBytes();

}  // namespace zv
