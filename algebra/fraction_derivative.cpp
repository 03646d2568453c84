#include "algebra/deriv.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp_entry.h"
#include "algebra/simp_handlers.h"
#include "core/bare_records.h"
#include "core/brackets.h"
#include "core/child_ops.h"
#include "core/owned_obj.h"

namespace zv {
namespace {

constexpr int kOperandSlot = 1;

// An empty slot, or one in brackets as the derivative's template leaves it.
bool IsEmptyOperand(ObjHandle operand) {
  while (TypeOf(operand) == '(' && ChildCount(operand) == 1) operand = ChildAt(operand, 0);
  return TypeOf(operand) == '?';
}

// A fraction derivative whose operand slot is empty: the operator a derivative left unevaluated.
bool IsOperatorWithoutOperand(ObjHandle obj) {
  return IsFractionDerivative(obj) && ChildCount(obj) == 2 &&
         IsEmptyOperand(ChildAt(obj, kOperandSlot));
}

// A product that holds such an operator as a factor becomes the operator over the rest of the
// product (the operator replaced by 1, simplified): d/dx · y is written dy/dx again. Any other
// node is left as it is.
ObjHandle AttachDerivOperand(ObjHandle product) {
  if (TypeOf(product) != '*') return product;
  for (int i = 0; i < ChildCount(product); ++i) {
    if (!IsOperatorWithoutOperand(ChildAt(product, i))) continue;
    OwnedObj whole(product);
    OwnedObj op(TakeChild(product, i));
    SetChildQuietly(product, i, NewOne());
    ObjHandle rest = SimpOne(whole.release());
    SetChildQuietly(op.get(), kOperandSlot, rest);
    return op.release();
  }
  return product;
}

// `map` applied to every node of the tree, each node before its children (it takes the node and
// gives what stands in its place).
ObjHandle MapTreePreorder(ObjHandle e, ObjHandle (*map)(ObjHandle)) {
  OwnedObj node(map(e));
  for (int i = FirstChildIndex(node.get()); i < ChildCount(node.get()); ++i) {
    if (!ChildAt(node.get(), i)) continue;
    SetChildQuietly(node.get(), i, MapTreePreorder(TakeChild(node.get(), i), map));
  }
  return node.release();
}

}  // namespace

// A derivative written d(u)/dx or ∂u/∂x is the operator applied to u: its operand is taken out,
// the operator (its slot now empty) is applied to it, and what stays unevaluated is written as a
// fraction derivative again. Any other derivative is an operator: its children are simplified.
ObjHandle SimpDerivative(ObjHandle e) {
  if (!IsFractionDerivative(e) || ChildCount(e) != 2 || IsEmptyOperand(ChildAt(e, kOperandSlot)))
    return SimpChildren(e);
  OwnedObj op(e);
  OwnedObj operand(TakeChild(e, kOperandSlot));
  SetChildQuietly(e, kOperandSlot, NewQuestion());
  OwnedObj applied(NewNary('*', 2));
  SetChild(applied.get(), 0, op.release());
  SetChild(applied.get(), 1, operand.release());
  return MapTreePreorder(Deriv(applied.release()), AttachDerivOperand);
}

}  // namespace zv
