// One level of solving an equation: the side that holds the target is peeled from the outside,
// and the outer operation of that side is undone on the other side (a + x = y becomes
// x = y + (-a), x^2 = y becomes x = y^(1/2)). Each operator type answers three questions: how
// many solutions the step has (0: it cannot be peeled), the step itself for one of them, and
// the condition that selects a solution (products and quotients only). Two steps serve
// selections that are not one child: the quadratic formula over a sum and the two cases of an
// absolute value.
#pragma once

#include "core/objects.h"
#include "core/owned_obj.h"

namespace zv {

// The index argument of the two special steps, in place of the child that leads on.
constexpr int kPeelQuadratic = -2;
constexpr int kPeelAbsolute = -3;
// How many cases a step can have at most (a fourth power).
constexpr int kMaxStepCases = 4;

// The terms of the quadratic step: in the sum being peeled, the index of the squared term and
// of the linear term, and the variable (held by the caller while the step runs).
struct QuadraticTerms {
  int square = -1;
  int linear = -1;
  ObjHandle variable;
};
void SetQuadraticTerms(const QuadraticTerms& terms);

// The number of solutions of peeling node (a side, `other` the other side) towards its child
// `index`; 0 when the node cannot be peeled.
int UnWrapCaseCount(ObjHandle node, ObjHandle other, int index);
// Performs the step for solution `choice` on the detached sides: node becomes the child that
// leads on, other its transformed form. With Auto Casing on, periodic solutions carry a fresh
// integer constant.
void UnWrapPerform(OwnedObj& node, OwnedObj& other, int index, int choice);
// The relation that selects solution `choice` (a new detached expression), or null when the
// step has none.
ObjHandle UnWrapCondition(ObjHandle node, ObjHandle other, int index, int choice);

// 1/e for a factor that commutes with scalars, else e^(-1), which keeps it in place. Takes e.
ObjHandle InverseFactor(ObjHandle e);
// Copies of the factors [start, end) of a product: null for none, the factor for one, else a
// new product.
ObjHandle ProductOfFactorRange(ObjHandle product, int start, int end);

}  // namespace zv
