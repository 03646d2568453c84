/*
 * Turns numbers into display text and typed text back into values, and converts number records
 * between 'i', 'r' and 'n' in place. FormatReal and ParseNumberText are the two directions and
 * share the same exponent mark and signs for infinity and undefined. The record conversions build
 * on them: each checks the record's type, reads the old payload into a local, and only then
 * retypes the record and stores the new payload. The display digit count is shared state that
 * FormatReal reads in mode 0.
 */
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/errors.h"
#include "base/float_values.h"

namespace zv {
namespace {

constexpr int kMaxDisplayDigits = 15;
constexpr int kRoundedDigits = 14;
constexpr int kFullDigits = 17;
// One byte of the text payload is kept for the terminator.
constexpr int kMaxTextLength = static_cast<int>(kObjTextSize) - 1;

int gDisplayDigits = kMaxDisplayDigits;

void FormatDigits(double x, char* buffer, int digits) {
  // std::to_chars writes no terminator, so the last buffer byte is held back for the one added
  // below.
  auto result = std::to_chars(buffer, buffer + kNumberBufferSize - 1, x,
                              std::chars_format::general, digits);
  *result.ptr = '\0';
}

// The exponent of printf's %g form becomes the system's: the mark (unless keepE), no '+', no
// leading zeros.
void TidyExponent(char* text, bool keepE) {
  char* e = std::strchr(text, 'e');
  if (e == nullptr) return;
  if (!keepE) *e = kExponentMark;
  // The text is edited in place, which works because out never gets ahead of in. "1.5e+07" ends as
  // 1.5, the mark and 7, and "2e-05" keeps its minus and ends in -5. The zero loop leaves the last
  // character alone, so an exponent of 00 becomes 0.
  char* in = e + 1;
  char* out = e + 1;
  if (*in == '+') ++in;
  else if (*in == '-') *out++ = *in++;
  while (*in == '0' && in[1] != '\0') ++in;
  while (*in) *out++ = *in++;
  *out = '\0';
}

// Significant digits of the shortest text that reads back as x: a value written with 15 or
// fewer is a decimal the user could have typed, never noise of a calculation.
int ShortestDigits(double x) {
  char text[kNumberBufferSize];
  auto result = std::to_chars(text, text + kNumberBufferSize - 1, x);
  int digits = 0;
  bool leading = true;
  for (const char* p = text; p < result.ptr && *p != 'e'; ++p) {
    if (*p < '0' || *p > '9') continue;
    // Zeros before the first other digit only place the decimal point: 0.05 has one significant
    // digit. Later zeros do count.
    if (leading && *p == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

int PositionOf(const char* text, char c) {
  const char* p = std::strchr(text, c);
  return p ? static_cast<int>(p - text) : -1;
}

void RequireType(ObjHandle obj, ObjType type, const char* tag) {
  if (TypeOf(obj) != type) AssertionFailure(tag);
}

}  // namespace

int DisplayDigits() { return gDisplayDigits; }
// Out-of-range settings are pulled to the nearest end: 0 becomes 1 and 20 becomes 15.
void SetDisplayDigits(int digits) { gDisplayDigits = std::clamp(digits, 1, kMaxDisplayDigits); }

void FormatInt(int32_t n, char* buffer) {
  auto result = std::to_chars(buffer, buffer + kNumberBufferSize - 1, n);
  *result.ptr = '\0';
}

void FormatReal(double x, char* buffer, bool keepE, int mode) {
  // NaN and the infinities are dealt with first, because std::to_chars would spell them out in
  // letters.
  if (std::isnan(x)) {
    std::strcpy(buffer, "?");
    return;
  }
  if (std::isinf(x)) {
    char* p = buffer;
    if (x < 0) *p++ = '-';
    *p++ = kInfinityChar;
    *p = '\0';
    return;
  }
  // Mode 2 overwrites the 17-digit text with 14 digits. Mode 1 does so only for a run of nines
  // that needs more than 15 digits, so a typed 99999 stays as it is.
  if (mode != 0) {
    FormatDigits(x, buffer, kFullDigits);
    // All nines at full precision is rounded away, unless the nines are the number itself.
    if (mode == 2 || (IsAllNines(buffer) && ShortestDigits(x) > kMaxDisplayDigits))
      FormatDigits(x, buffer, kRoundedDigits);
  } else {
    FormatDigits(x, buffer, gDisplayDigits);
    // At 15 digits, 9.99999999999999 prints as nothing but nines and becomes "10" at 14 digits. A
    // plain 9 also passes the test but reads the same afterwards. With fewer display digits the
    // text is left alone.
    if (gDisplayDigits == kMaxDisplayDigits && IsAllNines(buffer))
      FormatDigits(x, buffer, kRoundedDigits);
  }
  // Must come after the nines tests, since IsAllNines stops at 'e' and does not know the mark.
  TidyExponent(buffer, keepE);
}

double ParseNumberText(const char* text) {
  if (text[0] == '?') return NotANumber;
  if (text[0] == kInfinityChar) return PlusInfinity;
  if (text[0] != '\0' && text[1] == kInfinityChar) return MinusInfinity;

  // Room for the '0' put before a leading '.', kMaxTextLength characters and the terminator.
  char copy[kObjTextSize + 1];
  char* p = copy;
  if (text[0] == '.') *p++ = '0';
  std::strncpy(p, text, kMaxTextLength);
  // std::strncpy adds no terminator when the text fills the whole length.
  p[kMaxTextLength] = '\0';
  if (char* mark = std::strchr(copy, kExponentMark)) *mark = 'e';
  if (char* e = std::strchr(copy, 'e')) {
    // "5e" and "5e-" are cut back to "5", as happens while an exponent is still being typed.
    bool dangling = e[1] == '\0' || ((e[1] == '+' || e[1] == '-') && e[2] == '\0');
    if (dangling) *e = '\0';
  }

  const char* begin = copy;
  // std::from_chars does not accept a leading '+'.
  if (*begin == '+') ++begin;
  const char* end = begin + std::strlen(begin);
  double value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // std::from_chars leaves value unchanged in this case, so the sign of the exponent decides:
  // "1e400" gives infinity and "-1e-400" gives negative zero.
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: infinity or zero, with the number's sign.
    const char* e = std::strpbrk(begin, "eE");
    bool tiny = e != nullptr && e[1] == '-';
    value = tiny ? 0.0 : PlusInfinity;
    if (*begin == '-') value = -value;
  } else if (ec != std::errc()) {
    value = 0;
  }
  return std::isnan(value) ? NotANumber : value;
}

double NumberTextValue(ObjHandle obj) { return ParseNumberText(TextPayload(obj)); }

bool IsAllNines(const char* text) {
  for (; *text && *text != 'e'; ++text)
    if (*text >= '0' && *text <= '8') return false;
  return true;
}

bool IsShortIntegerText(const char* text) {
  size_t length = std::strlen(text);
  // Nine digits reach at most 999999999, which fits 32 bits; ten digits could overflow.
  if (length == 0 || length > 9) return false;
  return std::all_of(text, text + length, [](char c) { return c >= '0' && c <= '9'; });
}

// The old payload does not survive as text: callers read the value they need beforehand and call
// SetTextPayload afterwards.
void RetypeAsText(ObjType type, ObjHandle obj) {
  ResizeObjHandle(obj, kObjHeaderSize + kObjTextSize);
  Hdr(obj).type = type;
}

ObjType ConvertNumberText(ObjHandle obj) {
  RequireType(obj, 'n', "ConvertNumberText");
  const char* text = TextPayload(obj);
  if (IsShortIntegerText(text)) {
    // Parsed into a local because text points into the payload that the new value overwrites.
    int32_t value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    Hdr(obj).type = 'i';
    IntPayload(obj) = value;
    return 'i';
  }
  double value = ParseNumberText(text);
  if (IsNotFinite(value)) return 'n';
  Hdr(obj).type = 'r';
  RealPayload(obj) = value;
  return 'r';
}

ObjType IntToNumberText(ObjHandle obj) {
  RequireType(obj, 'i', "IntToNumberText");
  char text[kNumberBufferSize];
  FormatInt(IntPayload(obj), text);
  RetypeAsText('n', obj);
  SetTextPayload(obj, text);
  return 'n';
}

int RemapTextOffset(int offset, int shownMark, int shownLength, int newLength, int shownDot,
                    int newDot) {
  // Offsets after the exponent mark, or at the end, keep their distance from the end of the text.
  if ((shownMark >= 0 && offset > shownMark) || offset >= shownLength)
    return offset + newLength - shownLength;
  // Before the mark, offsets are matched by digits: the old dot is taken out of the count and the
  // new one put in. With 1.23 and an exponent shown for 123456, offset 3 follows two digits, so it
  // becomes 2 in the new text.
  if (shownDot >= 0 && offset > shownDot) {
    --offset;
    if (newDot >= 0 && offset >= newDot) ++offset;
    return offset;
  }
  if (newDot >= 0 && offset > newDot) return offset + 1;
  return offset;
}

ObjType RealToNumberText(ObjHandle obj, int32_t* range) {
  RequireType(obj, 'r', "RealToNumberText");
  double x = RealPayload(obj);
  // The extra bytes hold the mark and four zeros that may be appended below.
  char text[kNumberBufferSize + 8];
  char shown[kNumberBufferSize];
  FormatReal(x, text, false, 2);
  FormatReal(x, shown, false, 0);
  // If only the displayed text has an exponent, a zero one is appended, so that offsets inside the
  // shown exponent still land in an exponent. The value does not change.
  if (std::strchr(shown, kExponentMark) && !std::strchr(text, kExponentMark)) {
    char* end = text + std::strlen(text);
    *end++ = kExponentMark;
    std::strcpy(end, "0000");
  }
  // Codes from -8 to -1 are not offset pairs and pass through untouched. Other codes hold the
  // start in the high 16 bits and the end in the low 16, so 0x00010003 runs from 1 to 3.
  if (range != nullptr && (*range < -8 || *range >= 0)) {
    int shownMark = PositionOf(shown, kExponentMark);
    int shownLength = static_cast<int>(std::strlen(shown));
    int newLength = static_cast<int>(std::strlen(text));
    int shownDot = PositionOf(shown, '.'), newDot = PositionOf(text, '.');
    uint32_t code = static_cast<uint32_t>(*range);
    int start = RemapTextOffset(static_cast<int>(code >> 16), shownMark, shownLength, newLength,
                                shownDot, newDot);
    int end = RemapTextOffset(static_cast<int>(code & 0xFFFF), shownMark, shownLength, newLength,
                              shownDot, newDot);
    *range = static_cast<int32_t>((static_cast<uint32_t>(start) << 16) |
                                  (static_cast<uint32_t>(end) & 0xFFFF));
  }
  RetypeAsText('n', obj);
  SetTextPayload(obj, text);
  return 'n';
}

}  // namespace zv
