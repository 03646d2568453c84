// Commutativity classes: which factors simplification may reorder, how terms and factors sort,
// and which wildcards may bind what.
//   1 constants (numbers, the empty slot, the relations <=, !=, >=)
//   2 scalars that commute with each other
//   3 matrix-like values: they commute with scalars, not with each other
//   4 operators that act on what follows them (ranges, derivative operators, summations,
//     names not known to commute): never reordered
// A null expression has class 0.
#pragma once

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

constexpr int kClassConstant = 1;
constexpr int kClassScalar = 2;
constexpr int kClassMatrix = 3;
constexpr int kClassOperator = 4;

OpTable<int(ObjHandle)>& CommuteOps();
int Commute(ObjHandle expr);
// Whether a and b may change places in a product.
bool DoTwoCommute(ObjHandle a, ObjHandle b);
// The variable a summation ranges over (its specification's variable), or null.
ObjHandle RangeSpecVariable(ObjHandle summation);

}  // namespace zv
