/*
 * Keeps calculation values as variable-sized entries in one fixed buffer that fills from its high
 * end downwards. An entry is a 4-byte header (type, rows, columns, an end byte) followed by its
 * data, padded to a multiple of 4, and the next deeper entry starts right behind it. PushValue
 * lowers the stack pointer and PopBytes raises it; the typed pushes and pops build on these two
 * and convert between integer, real and complex. Deeper entries are found by adding up sizes, so a
 * wrong header would misplace whatever lies below it.
 */
#include "numeric/value_stack.h"

#include <cmath>
#include <cstring>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/memory.h"

namespace zv {
namespace {

// The value stack, one for the process: the buffer and the stack pointer, as an offset from the
// buffer start (kValueStackSize when the stack is empty).
struct ValueStackState {
  uint8_t* base = nullptr;
  size_t sp = 0;
};
ValueStackState gValueStack;

constexpr size_t RoundUp4(size_t n) { return (n + 3) & ~size_t{3}; }

uint8_t* Top() { return gValueStack.base + gValueStack.sp; }

// The top entry; popping or reading an empty stack is an internal error.
uint8_t* TopEntry(const char* tag) {
  if (gValueStack.base == nullptr || gValueStack.sp >= kValueStackSize) AssertionFailure(tag);
  return Top();
}

template <class T>
T ReadElement(const uint8_t* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

Complex ReadComplex(const uint8_t* data) {
  return {ReadElement<double>(data), ReadElement<double>(data + 8)};
}

// floor(x + 0.5) when it lies in -2147483647 .. 2147483646; else 726 (also for the undefined
// value, which fails every comparison).
int32_t RoundToInt(double x) {
  // Halves go up: 2.5 gives 3 and -2.5 gives -2.
  double r = std::floor(x + 0.5);
  if (!(r >= -2147483647.0 && r < 2147483647.0)) Fail(kErrTooLargeOrStrange);
  return static_cast<int32_t>(r);
}

// The components of the vector on top as reals, then pops it.
void PopVectorElements(double* out, int n, const char* tag) {
  const uint8_t* entry = Top();
  char type = static_cast<char>(entry[0]);
  const uint8_t* data = entry + 4;
  for (int i = 0; i < n; ++i) {
    switch (type) {
      case kIntElement: out[i] = ReadElement<int32_t>(data + 4 * i); break;
      case kRealElement: out[i] = ReadElement<double>(data + 8 * i); break;
      case kComplexElement: out[i] = RealPartIfNegligible(ReadComplex(data + 16 * i)); break;
      default:
        if (n == 3) Fail(kErrComplexNotReal);
        AssertionFailure(tag);
    }
  }
  PopBytes();
}

bool IsTopVectorOf(int n) {
  const uint8_t* entry = TopEntry("StackTop");
  int rows = entry[1], cols = entry[2];
  if (rows == 0) return false;
  if (cols == 0) return rows == n;  // a single dimension byte
  return (rows == 1 && cols == n) || (cols == 1 && rows == n);
}

// At least two entries, found without counting the whole stack (arithmetic asks on every
// operation).
bool HasTwoEntries() {
  if (gValueStack.base == nullptr || gValueStack.sp >= kValueStackSize) return false;
  // The top entry ends where the next begins; if that is the end of the buffer, there is no
  // second.
  return gValueStack.sp + StackEntrySize(gValueStack.base + gValueStack.sp) < kValueStackSize;
}

}  // namespace

size_t ElementSize(char type) {
  switch (type) {
    case kIntElement: return 4;
    case kRealElement: return 8;
    case kComplexElement: return 16;
    default: return 0;
  }
}

// A zero dimension byte counts as 1. An integer scalar takes 4 + 4 = 8 bytes, a 1 x 3 real vector
// 4 + 24 = 28.
size_t StackEntrySize(const uint8_t* entry) {
  size_t count = 1;
  if (entry[1] != 0) {
    count = entry[1];
    if (entry[2] != 0) count *= entry[2];
  }
  return sizeof(StackHeader) + RoundUp4(ElementSize(static_cast<char>(entry[0])) * count);
}

bool AllocValueStack() {
  FreeValueStack();
  gValueStack.base = static_cast<uint8_t*>(AllocClear(kValueStackSize));
  gValueStack.sp = gValueStack.base ? kValueStackSize : 0;
  return gValueStack.base != nullptr;
}

void FreeValueStack() {
  FreePtr(gValueStack.base);
  gValueStack.base = nullptr;
  gValueStack.sp = 0;
}

void ResetValueStack() { gValueStack.sp = gValueStack.base ? kValueStackSize : 0; }

bool ValueStackIsEmpty() {
  return gValueStack.base == nullptr || gValueStack.sp == kValueStackSize;
}

size_t SaveStackPointer() { return gValueStack.sp; }

// Restoring discards whatever was pushed since the save; entries popped in the meantime are intact
// only if no later push wrote over them.
void RestoreStackPointer(size_t saved) {
  if (saved > kValueStackSize) AssertionFailure("RestoreStackPointer");
  gValueStack.sp = saved;
}

uint8_t* PushValue(StackHeader header, size_t dataLength, const void* data) {
  // Without a buffer gValueStack.sp is 0, so there is never room.
  if (gValueStack.sp <= dataLength + 10) Fail(kErrOutOfCalcSpace);
  // The margin of 10 checked above covers the 4 header bytes and up to 3 of padding, so neither
  // subtraction can pass below 0.
  gValueStack.sp -= RoundUp4(dataLength);
  uint8_t* where = Top();
  // The source may lie in this buffer, as in DupStackTop. Null data leaves the old bytes there, to
  // be filled through the returned address.
  if (data != nullptr) std::memmove(where, data, dataLength);
  gValueStack.sp -= sizeof header;
  // SetStackMatrix refuses an entry whose last header byte is not 0.
  header.end = 0;
  std::memcpy(Top(), &header, sizeof header);
  return where;
}

void PushInt(int32_t value) { PushValue({kIntElement, 0, 0, 0}, sizeof value, &value); }

void PushWideInt(int64_t value) {
  if (value >= INT32_MIN && value <= INT32_MAX) PushInt(static_cast<int32_t>(value));
  else PushReal(static_cast<double>(value));
}

void PushReal(double value) { PushValue({kRealElement, 0, 0, 0}, sizeof value, &value); }

void PushComplex(double re, double im) {
  // An undefined imaginary part makes the whole value undefined; dropping it would leave a
  // real part that looks trustworthy.
  if (im == 0 || std::isnan(im)) {
    PushReal(std::isnan(im) ? im : re);
    return;
  }
  double parts[2] = {re, im};
  PushValue({kComplexElement, 0, 0, 0}, sizeof parts, parts);
}

void Push2Vector(double x, double y) {
  double v[2] = {x, y};
  PushValue({kRealElement, 1, 2, 0}, sizeof v, v);
}

void Push3Vector(double x, double y, double z) {
  double v[3] = {x, y, z};
  PushValue({kRealElement, 1, 3, 0}, sizeof v, v);
}

// The returned data is still in place but no longer reserved: read or copy it before the next
// push, which may overwrite it.
const uint8_t* PopBytes() {
  uint8_t* entry = TopEntry("PopBytes Overflow");
  size_t size = StackEntrySize(entry);
  if (size > kValueStackSize - gValueStack.sp) AssertionFailure("PopBytes Overflow");
  gValueStack.sp += size;
  return entry + sizeof(StackHeader);
}

// A vector or matrix on top becomes the undefined value and so fails with 726 in RoundToInt. For a
// real or complex scalar the first double of the data is rounded.
int32_t PopInt() {
  ScalarizeStackTop();
  const uint8_t* entry = Top();
  switch (static_cast<char>(entry[0])) {
    case kIntElement: return ReadElement<int32_t>(PopBytes());
    case kRealElement: return RoundToInt(ReadElement<double>(PopBytes()));
    case kComplexElement: return RoundToInt(ReadElement<double>(PopBytes()));
    default: AssertionFailure("PopInt");
  }
}

double PopReal() {
  ScalarizeStackTop();
  const uint8_t* entry = Top();
  switch (static_cast<char>(entry[0])) {
    case kIntElement: return ReadElement<int32_t>(PopBytes());
    case kRealElement: return ReadElement<double>(PopBytes());
    case kComplexElement: return RealPartIfNegligible(ReadComplex(PopBytes()));
    default: Fail(kErrNotNumeric);
  }
}

Complex PopComplex() {
  ScalarizeStackTop();
  const uint8_t* entry = Top();
  switch (static_cast<char>(entry[0])) {
    case kIntElement: return InitComplex(ReadElement<int32_t>(PopBytes()));
    case kRealElement: return InitComplex(ReadElement<double>(PopBytes()));
    case kComplexElement: return ReadComplex(PopBytes());
    default: AssertionFailure("PopComplex");
  }
}

void Pop2Vector(double& x, double& y) {
  if (IsStackTop2Vector()) {
    double v[2];
    PopVectorElements(v, 2, "Pop2Vector");
    x = v[0];
    y = v[1];
    return;
  }
  if (!IsStackTopScalar()) Fail(kErrVectorOf2Expected);
  double value = PopReal();
  // An undefined scalar stands for a vector whose components are all undefined; any other scalar
  // is an error.
  if (!std::isnan(value)) Fail(kErrVectorOf2Expected);
  x = y = value;
}

void Pop3Vector(double& x, double& y, double& z) {
  if (IsStackTop3Vector()) {
    double v[3];
    PopVectorElements(v, 3, "Pop3Vector");
    x = v[0];
    y = v[1];
    z = v[2];
    return;
  }
  if (!IsStackTopScalar()) Fail(kErrVectorOf3Expected);
  double value = PopReal();
  if (!std::isnan(value)) Fail(kErrVectorOf3Expected);
  x = y = z = value;
}

// 1 + 1e-18i has the ratio 1e-18 and counts as 1, while 1 + 1e-10i becomes undefined. For 0 + 0i
// the ratio is NaN, which the first test lets through as 0; a nonzero imaginary part over a zero
// real part gives infinity and is refused.
double RealPartIfNegligible(Complex z) {
  double q = std::fabs(z.im / z.re);
  if (std::isnan(q) || q < 1e-17) return z.re;
  return NotANumber;
}

char StackTopType() { return static_cast<char>(TopEntry("StackTop")[0]); }

bool IsStackTopScalar() { return EntryIsScalar(TopEntry("StackTop")); }

bool TopTwoAreInts() {
  if (!HasTwoEntries()) return false;
  const uint8_t* a = StackEntryAt(0);
  const uint8_t* b = StackEntryAt(1);
  return EntryIsScalar(a) && EntryIsScalar(b) && a[0] == kIntElement && b[0] == kIntElement;
}

bool TopTwoAreRealScalars() {
  if (!HasTwoEntries()) return false;
  const uint8_t* a = StackEntryAt(0);
  const uint8_t* b = StackEntryAt(1);
  auto realScalar = [](const uint8_t* e) {
    return EntryIsScalar(e) && (e[0] == kIntElement || e[0] == kRealElement);
  };
  return realScalar(a) && realScalar(b);
}

bool IsStackTop2Vector() { return IsTopVectorOf(2); }
bool IsStackTop3Vector() { return IsTopVectorOf(3); }

// Entry n starts after the sizes of the n entries above it. With n equal to the number of entries
// the result is the end of the buffer, which DropStackValues needs to remove the deepest entry;
// callers that read the entry must rule this case out.
uint8_t* StackEntryAt(int n) {
  size_t offset = gValueStack.sp;
  for (int i = 0; i < n; ++i) {
    if (gValueStack.base == nullptr || offset >= kValueStackSize) AssertionFailure("StackEntryAt");
    offset += StackEntrySize(gValueStack.base + offset);
  }
  if (offset > kValueStackSize) AssertionFailure("StackEntryAt");
  return gValueStack.base + offset;
}

int StackEntryCount() {
  if (gValueStack.base == nullptr) return 0;
  int count = 0;
  for (size_t offset = gValueStack.sp; offset < kValueStackSize;
       offset += StackEntrySize(gValueStack.base + offset))
    ++count;
  return count;
}

size_t StackTopSize() { return StackEntrySize(TopEntry("StackTop")); }

void DupStackTop() {
  const uint8_t* entry = TopEntry("DupStackTop");
  size_t size = StackEntrySize(entry);
  PushValue(EntryHeader(entry), size - sizeof(StackHeader), entry + sizeof(StackHeader));
}

void PushSecondEntry() {
  const uint8_t* entry = StackEntryAt(1);
  if (entry >= gValueStack.base + kValueStackSize) AssertionFailure("PushSecondEntry");
  size_t size = StackEntrySize(entry);
  PushValue(EntryHeader(entry), size - sizeof(StackHeader), entry + sizeof(StackHeader));
}

// With a on top of b, the copy makes b, a, b and dropping the third leaves b, a. The copy needs
// free space for a moment, so a swap can run out of room.
void SwapStackTop() {
  PushSecondEntry();
  DropStackValues(2, 1);
}

// Slides the kept entries towards the high end over the removed ones. With an 8-byte integer kept
// above a 12-byte real, 8 bytes move up by 12 and the stack pointer rises by 12. The ranges
// overlap when the kept part is the longer, hence memmove.
void DropStackValues(int keep, int count) {
  uint8_t* kept = Top();
  uint8_t* removedStart = StackEntryAt(keep);
  uint8_t* removedEnd = StackEntryAt(keep + count);
  size_t keptSize = static_cast<size_t>(removedStart - kept);
  size_t removedSize = static_cast<size_t>(removedEnd - removedStart);
  std::memmove(kept + removedSize, kept, keptSize);
  gValueStack.sp += removedSize;
}

// Lets the scalar pops accept other shapes: a vector or matrix is replaced by one undefined real,
// so callers that must report it test the shape first.
void ScalarizeStackTop() {
  if (IsStackTopScalar()) return;
  PopBytes();
  PushReal(NotANumber);
}

}  // namespace zv
