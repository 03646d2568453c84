/*
 * Multiplies two expressions either of which may be a matrix, and gives access to cells by row and
 * column. MultiplyWithMatrix chooses between MatrixProduct, ScaleMatrix and a plain product,
 * keeping the factors in their order throughout. Inputs are held by OwnedObj until they are passed
 * on, so a failure in between frees them.
 */
#include "algebra/matrix_products.h"

#include <cstdint>

#include "algebra/commute.h"
#include "algebra/deriv.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/owned_obj.h"

namespace zv {

int MatrixRows(ObjHandle m) {
  int rows = 0, columns = 0;
  GetDimensions(m, rows, columns);
  return rows;
}

int MatrixColumns(ObjHandle m) {
  int rows = 0, columns = 0;
  GetDimensions(m, rows, columns);
  return columns;
}

ObjHandle CopyMatrixCell(ObjHandle m, int i, int j) {
  // Cells lie row by row: with 3 columns, cell (1, 2) is child 5.
  return DupObj(ChildAt(m, i * MatrixColumns(m) + j));
}

void SetMatrixCell(ObjHandle m, int i, int j, ObjHandle e) {
  SetChild(m, i * MatrixColumns(m) + j, e);
}

// Leaves both owners empty; the new product takes over the two expressions.
ObjHandle OwnedProduct(OwnedObj& a, OwnedObj& b) {
  ObjHandle left = a.release();
  return NewProduct(left, b.release());
}

bool IsScalarFactor(ObjHandle e) {
  return Commute(e) <= kClassScalar || IsDerivOperator(e) || TypeOf(e) == 's';
}

ObjHandle MultiplyWithMatrix(ObjHandle a, ObjHandle b) {
  OwnedObj left(a), right(b);
  bool aMatrix = TypeOf(a) == 'm', bMatrix = TypeOf(b) == 'm';
  OwnedObj result;
  if (aMatrix && bMatrix) {
    ObjHandle l = left.release();
    result.reset(MatrixProduct(l, right.release()));
  } else if (aMatrix && IsScalarFactor(b)) {
    ObjHandle l = left.release();
    // The flag says on which side the scalar stands, here the right, so factors that may not
    // commute keep their order.
    result.reset(ScaleMatrix(l, right.release(), false));
  } else if (bMatrix && IsScalarFactor(a)) {
    ObjHandle r = right.release();
    result.reset(ScaleMatrix(r, left.release(), true));
  } else {
    ObjHandle l = left.release();
    return NewProduct(l, right.release());
  }
  ObjHandle m = result.get();
  // The type is tested again because MatrixProduct returns a plain product when the sizes do not
  // fit. A row (1, 2) times a column (3, 4) comes out as the sum 1·3 + 2·4, taken out before its
  // matrix is freed.
  if (TypeOf(m) == 'm' && ChildCount(m) == 1) {
    ObjHandle element = TakeChild0(m);
    result.reset();
    return element;
  }
  return result.release();
}

ObjHandle MatrixProduct(ObjHandle a, ObjHandle b) {
  OwnedObj left(a), right(b);
  int rows = MatrixRows(a), inner = MatrixColumns(a), columns = MatrixColumns(b);
  if (inner != MatrixRows(b)) {
    ObjHandle l = left.release();
    return NewProduct(l, right.release());
  }
  // Widened to 64 bits first, so the product of the dimensions cannot overflow before the
  // comparison.
  if (static_cast<int64_t>(rows) * columns > kMaxNaryChildren) Fail(kErrExpressionTooLarge);
  OwnedObj product(NewMatrixObj(rows, columns));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      PollInterrupt();
      ObjHandle sum = NewNary('+', inner);
      // The sum goes into the matrix before its terms are built, so an interruption or failure
      // frees it along with product.
      SetMatrixCell(product.get(), i, j, sum);
      for (int k = 0; k < inner; ++k) {
        OwnedObj x(CopyMatrixCell(a, i, k));
        OwnedObj y(CopyMatrixCell(b, k, j));
        SetChild(sum, k, OwnedProduct(x, y));
      }
    }
  }
  return product.release();
}

ObjHandle ScaleMatrix(ObjHandle matrix, ObjHandle s, bool left) {
  OwnedObj m(matrix), scale(s);
  for (int k = 0; k < ChildCount(matrix); ++k) {
    // Each element needs its own copy of the scalar; the original is freed by scale at the end.
    OwnedObj copy(DupObj(s));
    OwnedObj e(TakeChild(matrix, k));
    SetChild(matrix, k, left ? OwnedProduct(copy, e) : OwnedProduct(e, copy));
  }
  return m.release();
}

}  // namespace zv
