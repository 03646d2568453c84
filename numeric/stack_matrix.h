// Matrices and vectors on the value stack: element access through a descriptor, building and
// converting matrices, cross and dot products, the adjoint, numeric subscripts and products.
// Rows and columns count from 0 here; subscripts written by the user count from 1.
#pragma once

#include <cstdint>
#include <memory>

#include "numeric/complex.h"
#include "numeric/value_stack.h"

namespace zv {

constexpr int kErrMatricesTooLarge = 712;
constexpr int kErrMatMulShape = 713;
constexpr int kErrNotSquare = 714;
constexpr int kErrBadSubscript = 715;
constexpr int kErrSingularMatrix = 716;

// How the elements of one entry (or of a result block) are reached: element (r, c) lies at
// data + r * rowStride + c * elementSize. A scalar is a 1 x 1 matrix. In a scalar-identity view
// (InitScalarSM) elementSize and rowStride are 0: the diagonal reads the scalar, the rest 0.
struct StackMatrix {
  int rows = 0;
  int cols = 0;
  int elementSize = 0;
  int rowStride = 0;
  char type = 0;
  uint8_t* data = nullptr;
  uint8_t* block = nullptr;  // the entry itself, or the header of a result block
};

// Describes the entry `depth` entries below the top (0 = the top). 712 for an entry with a third
// dimension; an entry with rows but no columns byte is an internal error.
void SetStackMatrix(StackMatrix& m, int depth);
// Turns the descriptor of a scalar into an n x n view of that scalar times the identity.
void InitScalarSM(StackMatrix& m, int n);
inline bool IsScalarIdentityView(const StackMatrix& m) { return m.rowStride == 0 && m.rows > 1; }

// A result matrix built off the stack, so that the operands stay readable while it is computed.
// The block is freed when the object goes away, also when a failure unwinds.
class SMBlock {
 public:
  SMBlock(char type, int rows, int cols);  // zero-filled; 728 when memory runs out
  StackMatrix& matrix() { return m_; }
  // Removes `operands` entries from the top of the stack and pushes the result in their place;
  // a 1 x 1 result becomes a scalar when `scalarIfSingle` is set.
  void ReplaceOperands(int operands, bool scalarIfSingle);

 private:
  struct Free {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, Free> owner_;
  StackMatrix m_;
};

// Element access. GetSMReal of a complex element and SetSMComplex into a real matrix are
// internal errors; setting an element of an integer matrix stores nothing.
double GetSMReal(const StackMatrix& m, int row, int col);
void SetSMReal(const StackMatrix& m, int row, int col, double value);
Complex GetSMComplex(const StackMatrix& m, int row, int col);
void SetSMComplex(const StackMatrix& m, int row, int col, Complex value);
// Pushes element (row, col) as a scalar entry of the matrix's type.
void PushSMElement(const StackMatrix& m, int row, int col);

// Replaces the top rows * cols scalar entries (first element deepest) by one matrix entry whose
// type is the largest of theirs.
void BuildStackMatrix(int rows, int cols);
// An integer matrix on top becomes the real matrix of the same values.
void FloatStackMatrix();
// The length of a vector entry (1 x n or n x 1), or 0 for a scalar or a matrix.
int VectorLength(const uint8_t* entry);
// Pushes element i of a vector in storage order.
void PushVectorElement(const StackMatrix& v, int i);
void TransposeStack(bool conjugate);
// Matrix: conjugate transpose; complex scalar: conjugate; other scalars unchanged.
void AdjointStack();

struct Subscript {
  int64_t row;  // 64 bits: an index of -2^31 lowered by 1 still holds
  int64_t col;
  bool single;  // one index (in `row`)
};
// Pops a subscript: a scalar gives one index, a pair (2 elements) gives row and column (715 for
// other shapes); indices are rounded to integers and lowered by 1.
Subscript PopSubscript();
// Indexed value below, subscript on top: leaves the selected element, component or row, or the
// undefined value when an index is out of range.
void SubscriptStack();

// Left factor on top, right factor below, at least one of them a matrix: their product (713 when
// the shapes do not fit). A 1 x 1 factor scales the other one; a 1 x 1 result is a scalar.
void MatMulStack();
// Replaces the two top entries, described by `scalar` (1 x 1) and `matrix`, by scalar * matrix.
void ScaleStackMatrix(const StackMatrix& scalar, const StackMatrix& matrix);

}  // namespace zv
