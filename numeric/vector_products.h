// The cross and dot products of two vectors on the value stack, element by element with the
// stack's own arithmetic.
#pragma once

#include "numeric/stack_matrix.h"

namespace zv {

constexpr int kErrBadDotProduct = 698;
constexpr int kErrBadCrossProduct = 699;

// Left vector below, right vector on top; a 2-vector product is a scalar, a 3-vector product
// takes the right operand's orientation (699 for other shapes).
void CrossProductStack();
// Pushes left[a] * right[b] - left[b] * right[a] for the vectors 1 and 2 entries below the top
// before the call.
void CrossComponent(const StackMatrix& left, const StackMatrix& right, int a, int b);
// Left vector below, right vector on top, any common length (698 otherwise); not conjugated.
void DotProductStack();

}  // namespace zv
