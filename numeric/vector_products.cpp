/*
 * Works out the products on the value stack itself: the operands stay where they lie while
 * components are pushed, multiplied and summed above them, and are removed once the result stands
 * on top.
 */
#include "numeric/vector_products.h"

#include "base/errors.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/value_stack.h"

namespace zv {

void CrossComponent(const StackMatrix& left, const StackMatrix& right, int a, int b) {
  PushVectorElement(left, a);
  PushVectorElement(right, b);
  MulValues();
  PushVectorElement(left, b);
  PushVectorElement(right, a);
  MulValues();
  NegateValue();
  AddValues();
}

void CrossProductStack() {
  int length = VectorLength(StackEntryAt(0));
  if (length != 2 && length != 3) Fail(kErrBadCrossProduct);
  if (VectorLength(StackEntryAt(1)) != length) Fail(kErrBadCrossProduct);
  StackMatrix left, right;
  SetStackMatrix(right, 0);
  SetStackMatrix(left, 1);
  if (length == 2) {
    CrossComponent(left, right, 0, 1);
  } else {
    CrossComponent(left, right, 1, 2);
    CrossComponent(left, right, 2, 0);
    CrossComponent(left, right, 0, 1);
    // The components were pushed in the order 0, 1, 2; for (1, 0, 0) and (0, 1, 0) they are 0, 0
    // and 1.
    if (right.cols == 1) BuildStackMatrix(3, 1);
    else BuildStackMatrix(1, 3);
  }
  DropStackValues(1, 2);
}

void DotProductStack() {
  int length = VectorLength(StackEntryAt(0));
  if (length < 1 || VectorLength(StackEntryAt(1)) != length) Fail(kErrBadDotProduct);
  StackMatrix left, right;
  SetStackMatrix(right, 0);
  SetStackMatrix(left, 1);
  // The sum starts as integer 0: (1, 2, 3) and (4, 5, 6) run through 4, 14 and 32.
  PushInt(0);
  for (int i = 0; i < length; ++i) {
    PushVectorElement(right, i);
    PushVectorElement(left, i);
    MulValues();
    AddValues();
  }
  DropStackValues(1, 2);
}

}  // namespace zv
