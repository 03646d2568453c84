// The canonical order of terms and factors: three-way comparisons that return kOrderFirst when
// the first expression goes before the second, kOrderAfter when it goes after, and kOrderSame
// when the two count as equal for ordering. These are not strict weak orders (an undefined real
// sorts first against anything), so only sorts that are safe with any comparator use them.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

constexpr int kOrderFirst = 1;
constexpr int kOrderAfter = 2;
constexpr int kOrderSame = 3;

using OrderComparator = int (*)(ObjHandle, ObjHandle);
// A comparator given the commutativity classes (Commute) of both expressions.
using ClassOrderComparator = int (*)(ObjHandle, int, ObjHandle, int);

OpTable<int(ObjHandle, ObjHandle)>& OrderOps();

// Rank of a type in the two rank tables (lower first; 255 = no rank).
int OrderRank(ObjType type);
int FactorRank(ObjType type);

int Order(ObjHandle a, ObjHandle b);
int FactorRankOrder(ObjHandle a, ObjHandle b);
// The comparator of product factors, and of children inside the Order handlers.
int FactorOrder(ObjHandle a, ObjHandle b);
int FactorOrderOfClasses(ObjHandle a, int classA, ObjHandle b, int classB);
// FactorOrderOfClasses of two bound names ('v') of which neither is the imaginary unit: by their
// classes, then by their declarations.
int NameFactorOrder(ObjHandle a, int classA, ObjHandle b, int classB);
// The comparator of sum terms.
int SumTermOrder(ObjHandle a, ObjHandle b);
int SumTermOrderOfClasses(ObjHandle a, int classA, ObjHandle b, int classB);
int PowerOrder(ObjHandle a, ObjHandle b);
// Integers: the larger first.
int CompareIntValues(int32_t x, int32_t y);
// Names by their declarations: one declaration ties, the imaginary unit goes last, the rest by
// their names' text.
int CompareDeclarations(ObjHandle da, ObjHandle db);
// Signed bytes up to the shorter length, then the shorter text first.
int CompareText(const char* s, const char* t);

}  // namespace zv
