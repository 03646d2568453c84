// Calc handlers of numbers, the arithmetic operators and matrices.
#include <cmath>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/brackets.h"
#include "core/constructors.h"
#include "core/number_text.h"
#include "numeric/calc.h"
#include "numeric/calc_handlers.h"
#include "numeric/central_difference.h"
#include "numeric/gamma.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/stack_matrix.h"
#include "numeric/vector_products.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

void CalcInteger(ObjHandle obj) { PushInt(IntPayload(obj)); }
void CalcRealAtom(ObjHandle obj) { PushReal(RealPayload(obj)); }

// A typed number: an integer when its value is one in the 32-bit range, else the real.
void CalcNumberText(ObjHandle obj) {
  double v = NumberTextValue(obj);
  double rounded = std::floor(v + 0.5);
  if (rounded == v && rounded >= -2147483648.0 && rounded <= 2147483647.0)
    PushInt(static_cast<int32_t>(rounded));
  else
    PushReal(v);
}

void CalcEmptySlot(ObjHandle) { PushReal(NotANumber); }
void CalcFirstChild(ObjHandle obj) { Calc(ChildAt(obj, 0)); }

void CalcSum(ObjHandle sum) {
  Calc(ChildAt(sum, 0));
  for (int i = 1; i < ChildCount(sum); ++i) {
    Calc(ChildAt(sum, i));
    AddValues();
  }
}

// Evaluates the operand(s), then applies `op` to the stack.
template <void (*op)()>
void CalcUnary(ObjHandle obj) {
  Calc(ChildAt(obj, 0));
  op();
}
template <void (*op)()>
void CalcBinary(ObjHandle obj) {
  Calc(ChildAt(obj, 0));
  Calc(ChildAt(obj, 1));
  op();
}

// radicand ^ (1 / index), so that odd roots of negative numbers stay real.
void CalcRoot(ObjHandle root) {
  Calc(ChildAt(root, 0));
  PushInt(1);
  Calc(ChildAt(root, 1));
  DivValues();
  PowValues();
}

void CalcMatrix(ObjHandle matrix) {
  int rows, cols;
  GetDimensions(matrix, rows, cols);
  if (rows > 255 || cols > 255) FailWithObj(kErrMatricesTooLarge, matrix);
  if (rows < 1 || cols < 1) FailWithObj(kErrNotNumeric, matrix);
  for (int k = 0; k < rows * cols; ++k) {
    Calc(ChildAt(matrix, k));
    ScalarizeStackTop();  // an element that is itself a matrix becomes the undefined value
  }
  BuildStackMatrix(rows, cols);
}

// A range, summation or partial derivative standing alone: these take effect only as factors.
void CalcNotNumeric(ObjHandle obj) { FailWithObj(kErrNotNumeric, obj); }

// The derivative's operand, child 1, standing for the factors after the operator.
void CalcOperand(ObjHandle derivative, int first) { Calc(ChildAt(derivative, first)); }

// A derivative written as d/dx or ∂/∂x over its operand is the operator applied to the operand,
// as in a product of the two; the other forms are operators that act only as a factor.
void CalcPartialDerivative(ObjHandle p) {
  const int32_t form = WordAfterChildren(p);
  if ((form != kDerivDOverDx && form != kDerivPOverPx) || ChildCount(p) != 2)
    FailWithObj(kErrNotNumeric, p);
  CalcCentralDifference(p, 0, p, CalcOperand);
}

}  // namespace

void RegisterArithmeticCalcHandlers(CalcTable& table) {
  table.Register('i', CalcInteger);
  table.Register('r', CalcRealAtom);
  table.Register('n', CalcNumberText);
  table.Register('?', CalcEmptySlot);
  table.Register('(', CalcFirstChild);
  table.Register('+', CalcSum);
  table.Register('-', CalcUnary<NegateValue>);
  table.Register('/', CalcBinary<DivValues>);
  table.Register('^', CalcBinary<PowValues>);
  table.Register('%', CalcUnary<SqrtValue>);
  table.Register('$', CalcRoot);
  table.Register('!', CalcUnary<FactorialValue>);
  table.Register('|', CalcUnary<AbsValue>);
  table.Register('a', CalcUnary<AdjointStack>);
  table.Register('c', CalcBinary<CrossProductStack>);
  table.Register('d', CalcBinary<DotProductStack>);
  table.Register('m', CalcMatrix);
  table.Register(":s", CalcNotNumeric);
  table.Register('p', CalcPartialDerivative);
}

}  // namespace zv
