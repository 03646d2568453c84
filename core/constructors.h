// Constructors of operator nodes. Each takes ownership of the children it is given (they must be
// detached; a null child leaves its slot empty for the caller to fill) and links them with
// SetChild, so every child has the right parent and index.
#pragma once

#include <cstdint>

#include "core/bare_records.h"
#include "core/objects.h"

namespace zv {

ObjHandle NewUnary(ObjType type, ObjHandle child);
ObjHandle NewBinary(ObjType type, ObjHandle left, ObjHandle right);
// An 'm' of rows x columns empty slots (row-major), followed by the dimension word
// rows * 65536 + columns. Each dimension is 1..65535; any other stops the program ("NewMatrixObj").
ObjHandle NewMatrixObj(int rows, int columns);
// Reads the dimension word; a record that is not 'm' stops the program ("GetDimensions").
void GetDimensions(ObjHandle matrix, int& rows, int& columns);

ObjHandle NewPower(ObjHandle base, ObjHandle exponent);
ObjHandle NewSubscript(ObjHandle object, ObjHandle index);
ObjHandle NewQuotient(ObjHandle numerator, ObjHandle denominator);
ObjHandle NewProduct(ObjHandle a, ObjHandle b);
ObjHandle NewProduct3(ObjHandle a, ObjHandle b, ObjHandle c);
ObjHandle NewSum(ObjHandle a, ObjHandle b);
ObjHandle NewSum3(ObjHandle a, ObjHandle b, ObjHandle c);
ObjHandle NewDifference(ObjHandle a, ObjHandle b);  // a + (-b)
ObjHandle NewNegation(ObjHandle x);
ObjHandle NewSqrt(ObjHandle x);
ObjHandle NewRoot(ObjHandle radicand, ObjHandle index);
ObjHandle NewCubeRoot(ObjHandle x);    // x ^ (1/3)
ObjHandle NewSquare(ObjHandle x);      // x ^ 2
ObjHandle NewReciprocal(ObjHandle x);  // 1 / x
ObjHandle NewAbs(ObjHandle x);
ObjHandle NewRange(ObjHandle a, ObjHandle b);
ObjHandle NewEquation(ObjHandle left, ObjHandle right);
ObjHandle NewCall(ObjHandle function, ObjHandle argument);
// A limit 'l' of body as variable approaches point, followed by its side word: 0 (or a space)
// from both sides, '+' from above, '-' from below.
ObjHandle NewLimit(ObjHandle variable, ObjHandle point, ObjHandle body, char side);
// The side word of a limit; 0 for a record made without one.
char LimitSide(ObjHandle limit);
// The current theory's name of built-in `id` applied to argument (freed if naming fails).
ObjHandle NewBuiltinCall(int id, ObjHandle argument);
ObjHandle NewRow2(ObjHandle a, ObjHandle b);
ObjHandle NewRow3(ObjHandle a, ObjHandle b, ObjHandle c);
// '{' over the matrix of (value, condition) rows.
ObjHandle NewConditional2(ObjHandle value1, ObjHandle cond1, ObjHandle value2, ObjHandle cond2);
ObjHandle NewConditional3(ObjHandle value1, ObjHandle cond1, ObjHandle value2, ObjHandle cond2,
                          ObjHandle value3, ObjHandle cond3);

// Binding strength of a type, larger for tighter operators; decides where parentheses go. The
// table for files of old versions differs for the cross and dot products.
int BindingStrength(ObjType type);
void SelectBindingTable(bool old);

// Integer helpers; AbsInt(-2147483648) stays as it is.
constexpr int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
constexpr int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
constexpr int32_t AbsInt(int32_t a) { return a >= 0 || a == INT32_MIN ? a : -a; }
constexpr int32_t MinIntB(int32_t a, int32_t b) { return MinInt(a, b); }
constexpr int32_t MaxIntB(int32_t a, int32_t b) { return MaxInt(a, b); }
constexpr int32_t AbsIntB(int32_t a) { return AbsInt(a); }

}  // namespace zv
