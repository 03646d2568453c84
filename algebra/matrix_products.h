// Products with matrices, what Expand multiplies with: the matrix product, a matrix scaled on
// either side, and the product of two factors either of which may be a matrix. Each element of a
// result is left an unsimplified product or sum of products. Every function here consumes the
// expressions it is given and returns a new or rewritten one; a failure frees what it was given.
// The matrix algebra (algebra/matrix_algebra.h) reads and writes cells through the helpers below.
#pragma once

#include "core/objects.h"

namespace zv {

class OwnedObj;

// Class 2 or below, a derivative operator or a summation: it may scale a matrix.
bool IsScalarFactor(ObjHandle e);
// a · b where one of them is a matrix: the matrix product, or the matrix scaled on the side the
// scalar stands; otherwise the plain product. A 1 x 1 result is its element.
ObjHandle MultiplyWithMatrix(ObjHandle a, ObjHandle b);
// The product of two matrices; the plain product a · b when the columns of a are not the rows
// of b. A product of more than 32,000 elements raises 654.
ObjHandle MatrixProduct(ObjHandle a, ObjHandle b);
// Every element e becomes s · e (left) or e · s, in place; s is consumed.
ObjHandle ScaleMatrix(ObjHandle matrix, ObjHandle s, bool left);

// The cells of a matrix record, row by row: its size, a copy of the cell in row i and column j,
// and that cell replaced by e.
int MatrixRows(ObjHandle m);
int MatrixColumns(ObjHandle m);
ObjHandle CopyMatrixCell(ObjHandle m, int i, int j);
void SetMatrixCell(ObjHandle m, int i, int j, ObjHandle e);
// a · b from two owners; nothing between the releases polls.
ObjHandle OwnedProduct(OwnedObj& a, OwnedObj& b);

}  // namespace zv
