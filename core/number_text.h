// Numbers as text: the display form of a double, the value of a typed number, and the
// conversions between the number records 'i', 'r' and 'n' (in place; the handle stays).
//
// Number texts use the byte 0x90 as the exponent mark, 0xB0 for infinity and '?' for an
// undefined value. Everything is printed and read in the C locale.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr char kExponentMark = '\x90';
constexpr char kInfinityChar = '\xB0';
constexpr int kNumberBufferSize = 40;  // room for any FormatReal or FormatInt result

// Digits of displayed reals (1..15), installed from the document's settings by the layout.
int DisplayDigits();
void SetDisplayDigits(int digits);

void FormatInt(int32_t n, char* buffer);
// mode 0: the display digits; mode 1: 17 digits (14 when all nines); mode 2: 14 digits. Unless
// keepE is set the exponent 'e' becomes the mark; the exponent loses its '+' and leading zeros.
void FormatReal(double x, char* buffer, bool keepE, int mode);
// "?" NaN, 0xB0 +inf, "-" 0xB0 -inf; a leading '.' reads as "0."; a dangling exponent is
// ignored; text that is no number reads as 0.
double ParseNumberText(const char* text);
double NumberTextValue(ObjHandle obj);
// No digit 0-8 before the end or the first 'e'.
bool IsAllNines(const char* text);
// Only digits, at most 9 of them: a value that an 'i' holds exactly.
bool IsShortIntegerText(const char* text);

// 'n' to 'i' (short integer text) or 'r' (other finite values); stays 'n' otherwise. Returns
// the new type.
ObjType ConvertNumberText(ObjHandle obj);
ObjType IntToNumberText(ObjHandle obj);
// The real as 14-digit text; a character range in *range (a RangeCode, may be null) is carried
// over from the displayed text to the new one.
ObjType RealToNumberText(ObjHandle obj, int32_t* range);
// Grows obj to a 32-byte text payload and gives it `type`.
void RetypeAsText(ObjType type, ObjHandle obj);

// Where a character offset of the displayed text lands in the new text. Positions are -1 when
// the text has no such character.
int RemapTextOffset(int offset, int shownMark, int shownLength, int newLength, int shownDot,
                    int newDot);

}  // namespace zv
