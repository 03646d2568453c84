// Commutativity classes: which factors simplification may reorder, how terms and factors sort,
// and which wildcards may bind what.
//   1 constants (numbers, the empty slot, the relations <=, !=, >=)
//   2 scalars that commute with each other
//   3 matrix-like values: they commute with scalars, not with each other
//   4 operators that act on what follows them (ranges, derivative operators, summations,
//     names not known to commute): never reordered
// A null expression has class 0. Declarations record a name's class; the algebra computes the
// class of any expression.
#pragma once

namespace zv {

constexpr int kClassConstant = 1;
constexpr int kClassScalar = 2;
constexpr int kClassMatrix = 3;
constexpr int kClassOperator = 4;

}  // namespace zv
