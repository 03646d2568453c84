/*
 * Reads, builds and multiplies matrices that lie as entries on the value stack. SetStackMatrix
 * describes an entry in place, and the element accessors work through that descriptor, widening
 * integers and reals as needed. A result is computed in an SMBlock off the stack while its
 * operands stay readable; ReplaceOperands then drops them and pushes the result. A descriptor
 * points into the stack buffer, so it must not be used once its entry has been popped, while
 * pushes above the entry leave it valid.
 */
#include "numeric/stack_matrix.h"

#include <cmath>
#include <cstring>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "base/memory.h"

namespace zv {
namespace {

// In a 2 x 3 real matrix elementSize is 8 and rowStride 24, so element (1, 2) lies 24 + 16 = 40
// bytes into the data. In a scalar-identity view both are 0 and each position leads to the one
// scalar.
uint8_t* ElementAddress(const StackMatrix& m, int row, int col) {
  return m.data + static_cast<ptrdiff_t>(row) * m.rowStride +
         static_cast<ptrdiff_t>(col) * m.elementSize;
}

// A zero rowStride marks a view made by InitScalarSM. Readers must ask this before they read,
// since ElementAddress would give the scalar off the diagonal too.
bool OffDiagonalOfView(const StackMatrix& m, int row, int col) {
  return m.rowStride == 0 && row != col;
}

// Copies bytes instead of casting the pointer: entry sizes are multiples of 4, so a double may
// start at an address that is no multiple of 8.
template <class T>
T Read(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class T>
void Write(uint8_t* p, T value) {
  std::memcpy(p, &value, sizeof value);
}

char LargerType(char a, char b) { return a > b ? a : b; }

}  // namespace

int VectorLength(const uint8_t* entry) {
  int rows = entry[1], cols = entry[2];
  if (rows == 0 || cols == 0) return 0;
  if (rows == 1) return cols;
  if (cols == 1) return rows;
  return 0;
}

void PushVectorElement(const StackMatrix& v, int i) {
  if (v.rows == 1) PushSMElement(v, 0, i);
  else PushSMElement(v, i, 0);
}

void SetStackMatrix(StackMatrix& m, int depth) {
  uint8_t* entry = StackEntryAt(depth);
  // StackEntryAt accepts a depth equal to the number of entries and returns the end of the buffer,
  // so this check has to come before the header is read.
  if (StackEntryCount() <= depth) AssertionFailure("SetStackMatrix");
  if (entry[3] != 0) Fail(kErrMatricesTooLarge);
  if (entry[1] != 0 && entry[2] == 0) AssertionFailure("SetStackMatrix");
  m.type = static_cast<char>(entry[0]);
  m.rows = entry[1] ? entry[1] : 1;
  m.cols = entry[2] ? entry[2] : 1;
  m.elementSize = static_cast<int>(ElementSize(m.type));
  m.rowStride = m.elementSize * m.cols;
  m.data = entry + sizeof(StackHeader);
  m.block = entry;
}

// Type and data stay as SetStackMatrix left them, so that call must come first.
void InitScalarSM(StackMatrix& m, int n) {
  m.rows = m.cols = n;
  m.elementSize = 0;
  m.rowStride = 0;
}

void SMBlock::Free::operator()(uint8_t* p) const { FreePtr(p); }

SMBlock::SMBlock(char type, int rows, int cols) {
  // The result replaces its operands as one stack entry, whose header holds each size in a byte.
  if (rows < 1 || rows > 255 || cols < 1 || cols > 255) AssertionFailure("SMBlock");
  size_t dataSize = ElementSize(type) * static_cast<size_t>(rows) * static_cast<size_t>(cols);
  // The block has room for a header so that its layout matches a stack entry, but those bytes stay
  // zero; ReplaceOperands makes the header it pushes.
  owner_.reset(static_cast<uint8_t*>(AllocClear(sizeof(StackHeader) + dataSize)));
  if (!owner_) Fail(kErrOutOfCalcSpace);
  m_.rows = rows;
  m_.cols = cols;
  m_.type = type;
  m_.elementSize = static_cast<int>(ElementSize(type));
  m_.rowStride = m_.elementSize * cols;
  m_.block = owner_.get();
  m_.data = m_.block + sizeof(StackHeader);
}

void SMBlock::ReplaceOperands(int operands, bool scalarIfSingle) {
  // The operands go first so that the result can use their space. The result is not affected, as
  // m_.data lies in the block this object owns.
  DropStackValues(0, operands);
  bool scalar = scalarIfSingle && m_.rows == 1 && m_.cols == 1;
  StackHeader header{m_.type, static_cast<uint8_t>(scalar ? 0 : m_.rows),
                     static_cast<uint8_t>(scalar ? 0 : m_.cols), 0};
  PushValue(header, static_cast<size_t>(m_.rowStride) * static_cast<size_t>(m_.rows), m_.data);
}

double GetSMReal(const StackMatrix& m, int row, int col) {
  if (OffDiagonalOfView(m, row, col)) return 0.0;
  const uint8_t* p = ElementAddress(m, row, col);
  switch (m.type) {
    case kIntElement: return Read<int32_t>(p);
    case kRealElement: return Read<double>(p);
    default: AssertionFailure("GetSMReal");
  }
}

void SetSMReal(const StackMatrix& m, int row, int col, double value) {
  uint8_t* p = ElementAddress(m, row, col);
  if (m.type == kRealElement) {
    Write(p, value);
  } else if (m.type == kComplexElement) {
    Write(p, value);
    Write(p + 8, 0.0);
  }
}

Complex GetSMComplex(const StackMatrix& m, int row, int col) {
  if (OffDiagonalOfView(m, row, col)) return {0.0, 0.0};
  const uint8_t* p = ElementAddress(m, row, col);
  switch (m.type) {
    case kIntElement: return InitComplex(Read<int32_t>(p));
    case kRealElement: return InitComplex(Read<double>(p));
    case kComplexElement: return {Read<double>(p), Read<double>(p + 8)};
    default: AssertionFailure("GetSMComplex");
  }
}

void SetSMComplex(const StackMatrix& m, int row, int col, Complex value) {
  if (m.type == kRealElement) AssertionFailure("SetSMComplex");
  if (m.type != kComplexElement) return;
  uint8_t* p = ElementAddress(m, row, col);
  Write(p, value.re);
  Write(p + 8, value.im);
}

void PushSMElement(const StackMatrix& m, int row, int col) {
  uint8_t element[16];
  std::memcpy(element, ElementAddress(m, row, col), static_cast<size_t>(m.elementSize));
  PushValue({m.type, 0, 0, 0}, static_cast<size_t>(m.elementSize), element);
}

// The top entry is the last element, so elements are popped from the highest index down: for 2 x 2
// the first pop fills (1, 1) at k = 3. One complex element makes the whole matrix complex, and the
// pops convert the others.
void BuildStackMatrix(int rows, int cols) {
  if (rows < 1 || rows > 255 || cols < 1 || cols > 255) AssertionFailure("BuildStackMatrix");
  int count = rows * cols;
  if (StackEntryCount() < count) AssertionFailure("BuildStackMatrix");
  char type = kIntElement;
  for (int k = 0; k < count; ++k) {
    char t = static_cast<char>(StackEntryAt(k)[0]);
    if (t <= kComplexElement) type = LargerType(type, t);
  }
  SMBlock result(type, rows, cols);
  StackMatrix& m = result.matrix();
  for (int k = count - 1; k >= 0; --k) {
    uint8_t* p = m.data + static_cast<size_t>(k * m.elementSize);
    switch (type) {
      case kIntElement: Write(p, PopInt()); break;
      case kRealElement: Write(p, PopReal()); break;
      default: {
        Complex z = PopComplex();
        Write(p, z.re);
        Write(p + 8, z.im);
      }
    }
  }
  // The pops above have already removed the operands, so none are left to drop; a 1 x 1 result
  // remains a matrix.
  result.ReplaceOperands(0, false);
  PollInterrupt();
}

void FloatStackMatrix() {
  if (IsStackTopScalar() || StackTopType() != kIntElement) return;
  StackMatrix source;
  SetStackMatrix(source, 0);
  SMBlock result(kRealElement, source.rows, source.cols);
  for (int i = 0; i < source.rows; ++i)
    for (int j = 0; j < source.cols; ++j)
      SetSMReal(result.matrix(), i, j, GetSMReal(source, i, j));
  result.ReplaceOperands(1, false);
}

void TransposeStack(bool conjugate) {
  bool complex = StackTopType() == kComplexElement;
  if (IsStackTopScalar()) {
    if (complex && conjugate) {
      Complex z = PopComplex();
      PushComplex(z.re, -z.im);
    }
    return;
  }
  StackMatrix source;
  SetStackMatrix(source, 0);
  SMBlock result(source.type, source.cols, source.rows);
  StackMatrix& m = result.matrix();
  for (int i = 0; i < source.rows; ++i) {
    for (int j = 0; j < source.cols; ++j) {
      uint8_t* to = ElementAddress(m, j, i);
      std::memcpy(to, ElementAddress(source, i, j), static_cast<size_t>(m.elementSize));
      if (complex && conjugate) Write(to + 8, -Read<double>(to + 8));
    }
  }
  result.ReplaceOperands(1, false);
}

void AdjointStack() { TransposeStack(true); }

Subscript PopSubscript() {
  if (IsStackTopScalar()) {
    int64_t index = PopInt();
    return {index - 1, 0, true};
  }
  StackMatrix m;
  SetStackMatrix(m, 0);
  if (m.rows * m.cols != 2) Fail(kErrBadSubscript);
  // Each element is pushed above the pair and popped at once, with PopInt doing the rounding, so m
  // stays valid until PopBytes removes the pair.
  PushVectorElement(m, 0);
  int64_t row = PopInt();
  PushVectorElement(m, 1);
  int64_t col = PopInt();
  PopBytes();
  return {row - 1, col - 1, false};
}

void SubscriptStack() {
  Subscript sub = PopSubscript();
  // A scalar acts as a multiple of the identity: with a pair, equal indices leave it as it is and
  // unequal ones give 0, except that an undefined scalar stays undefined. The indices are not
  // checked against a range, as a scalar has no size.
  if (IsStackTopScalar()) {
    if (sub.single) {
      PopBytes();
      PushReal(NotANumber);
    } else if (sub.row != sub.col) {
      double value = PopReal();
      if (std::isnan(value)) PushReal(NotANumber);
      else PushInt(0);
    }
    return;
  }
  StackMatrix m;
  SetStackMatrix(m, 0);
  int row = -1, col = -1;
  if (!sub.single) {
    if (sub.row >= 0 && sub.row < m.rows && sub.col >= 0 && sub.col < m.cols) {
      row = static_cast<int>(sub.row);
      col = static_cast<int>(sub.col);
    }
  } else if (m.rows == 1 || m.cols == 1) {
    if (sub.row >= 0 && sub.row < int64_t{m.rows} * m.cols) {
      // For a 1 x 4 vector the user's subscript 3 arrives as 2 and selects row 0, column 2; for a
      // 4 x 1 vector it selects row 2, column 0.
      row = m.rows == 1 ? 0 : static_cast<int>(sub.row);
      col = m.rows == 1 ? static_cast<int>(sub.row) : 0;
    }
  } else if (sub.row >= 0 && sub.row < m.rows) {
    SMBlock result(m.type, 1, m.cols);
    std::memcpy(result.matrix().data, ElementAddress(m, static_cast<int>(sub.row), 0),
                static_cast<size_t>(m.rowStride));
    result.ReplaceOperands(1, false);
    return;
  }
  if (row < 0) {
    PopBytes();
    PushReal(NotANumber);
    return;
  }
  uint8_t element[16];
  // Copied out before the pop, because the push that follows writes into the space the matrix
  // occupied.
  std::memcpy(element, ElementAddress(m, row, col), static_cast<size_t>(m.elementSize));
  PopBytes();
  PushValue({m.type, 0, 0, 0}, static_cast<size_t>(m.elementSize), element);
}

void ScaleStackMatrix(const StackMatrix& scalar, const StackMatrix& matrix) {
  bool complex = scalar.type == kComplexElement || matrix.type == kComplexElement;
  // Integer operands give a real result too, since SetSMReal stores nothing in an integer matrix.
  SMBlock result(complex ? kComplexElement : kRealElement, matrix.rows, matrix.cols);
  for (int i = 0; i < matrix.rows; ++i) {
    for (int j = 0; j < matrix.cols; ++j) {
      if (complex)
        SetSMComplex(result.matrix(), i, j,
                     ComplexMul(GetSMComplex(matrix, i, j), GetSMComplex(scalar, 0, 0)));
      else
        SetSMReal(result.matrix(), i, j, GetSMReal(matrix, i, j) * GetSMReal(scalar, 0, 0));
    }
  }
  result.ReplaceOperands(2, true);
}

void MatMulStack() {
  StackMatrix left, right;
  SetStackMatrix(left, 0);
  SetStackMatrix(right, 1);
  // A 1 x 1 factor has to be caught before the shape test, which it would fail against, say, a 3 x
  // 3 matrix.
  if (left.rows == 1 && left.cols == 1) return ScaleStackMatrix(left, right);
  if (right.rows == 1 && right.cols == 1) return ScaleStackMatrix(right, left);
  if (right.rows != left.cols) Fail(kErrMatMulShape);
  bool complex = left.type == kComplexElement || right.type == kComplexElement;
  SMBlock result(complex ? kComplexElement : kRealElement, left.rows, right.cols);
  for (int i = 0; i < left.rows; ++i) {
    for (int j = 0; j < right.cols; ++j) {
      if (complex) {
        Complex sum{0.0, 0.0};
        for (int k = 0; k < left.cols; ++k) {
          Complex a = GetSMComplex(left, i, k), b = GetSMComplex(right, k, j);
          sum.re += a.re * b.re - a.im * b.im;
          sum.im += a.re * b.im + b.re * a.im;
        }
        SetSMComplex(result.matrix(), i, j, sum);
      } else {
        double sum = 0.0;
        for (int k = 0; k < left.cols; ++k) sum += GetSMReal(left, i, k) * GetSMReal(right, k, j);
        SetSMReal(result.matrix(), i, j, sum);
      }
    }
    // Polled once per row, while both operands are still untouched on the stack.
    PollInterrupt();
  }
  result.ReplaceOperands(2, true);
}

}  // namespace zv
