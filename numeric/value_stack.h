// The value stack: one 15,000-byte buffer on which numeric evaluation keeps its typed values.
//
// An entry is a 4-byte header (element type, rows, columns, 0) followed by the elements row by
// row, padded to a multiple of 4 bytes. Scalars have 0 rows and columns. The stack grows
// downward: the top entry lies at the stack pointer and the entries follow it back to back up to
// the end of the buffer. Element data is only 4-byte aligned, so it is always copied, never read
// through a typed pointer. A pointer into the stack stays valid until the next push.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numeric/complex.h"

namespace zv {

constexpr size_t kValueStackSize = 15000;

// Element types, in promotion order.
constexpr char kIntElement = '1';      // signed 32-bit integer
constexpr char kRealElement = '2';     // IEEE double
constexpr char kComplexElement = '3';  // two doubles, real part first

// String ids raised by the value stack.
constexpr int kErrVectorOf2Expected = 718;
constexpr int kErrVectorOf3Expected = 719;
constexpr int kErrNotNumeric = 724;
constexpr int kErrComplexNotReal = 725;
constexpr int kErrTooLargeOrStrange = 726;
constexpr int kErrOutOfCalcSpace = 728;

struct StackHeader {
  char type;
  uint8_t rows;  // 0 for a scalar
  uint8_t cols;  // 0 for a scalar
  uint8_t end;   // always 0
};
static_assert(sizeof(StackHeader) == 4);

// Bytes per element of a type (0 for an unknown type).
size_t ElementSize(char type);
// The size of a whole entry, header and padded data, from its address.
size_t StackEntrySize(const uint8_t* entry);
inline StackHeader EntryHeader(const uint8_t* entry) {
  return {static_cast<char>(entry[0]), entry[1], entry[2], entry[3]};
}
inline bool EntryIsScalar(const uint8_t* entry) { return entry[1] == 0; }

// Life of the buffer: allocated when the engine starts (false when memory runs out; every push
// then raises 728), freed at shutdown.
bool AllocValueStack();
void FreeValueStack();
// Empties the stack (every calculation starts so).
void ResetValueStack();
bool ValueStackIsEmpty();
// The stack pointer, for code that must restore it after a guarded evaluation failed.
size_t SaveStackPointer();
void RestoreStackPointer(size_t saved);

// Pushes. Each raises 728 when the stack pointer is not above the buffer start by more than the
// data length + 10, and then changes nothing.
// Pushes an entry whose data is copied from `data`, or left for the caller to fill when `data` is
// null; returns the address of the entry's data.
uint8_t* PushValue(StackHeader header, size_t dataLength, const void* data);
void PushInt(int32_t value);
// An integer when the value fits in 32 bits, else the real of the same value.
void PushWideInt(int64_t value);
void PushReal(double value);
// A real entry when the imaginary part is 0 or not a number.
void PushComplex(double re, double im);
inline void PushComplex(Complex z) { PushComplex(z.re, z.im); }
void Push2Vector(double x, double y);
void Push3Vector(double x, double y, double z);

// Pops. A matrix given to PopInt, PopReal or PopComplex is first replaced by the undefined value.
// Rounds halves upward; raises 726 outside -2147483647 .. 2147483646 and for the undefined value.
int32_t PopInt();
// A complex value gives its real part when the imaginary part is negligible, else the undefined
// value; a type that is no number raises 724.
double PopReal();
Complex PopComplex();
// A real 2- or 3-vector (or the undefined scalar, which gives undefined components); other values
// raise 718 or 719.
void Pop2Vector(double& x, double& y);
void Pop3Vector(double& x, double& y, double& z);
// Removes the top entry and returns the address of its data.
const uint8_t* PopBytes();

// The real part of a complex value when abs(im / re) < 1e-17 (or that quotient is no number),
// else the undefined value.
double RealPartIfNegligible(Complex z);

// Inspection (no conversion).
char StackTopType();
bool IsStackTopScalar();
bool TopTwoAreInts();
bool TopTwoAreRealScalars();
bool IsStackTop2Vector();
bool IsStackTop3Vector();
// The n-th entry from the top (0 = the top entry); n equal to the number of entries gives the end
// of the buffer.
uint8_t* StackEntryAt(int n);
int StackEntryCount();
size_t StackTopSize();

// Reordering (no conversion).
void DupStackTop();
void PushSecondEntry();
void SwapStackTop();
// Removes the `count` entries under the top `keep` entries; the kept entries move up.
void DropStackValues(int keep, int count);
// A matrix on top becomes the undefined real.
void ScalarizeStackTop();

}  // namespace zv
