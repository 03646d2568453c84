// Numbers, the leaves of every expression: the signed and real constructors (the unsigned leaves
// and names are in core/bare_records.h), the rule that snaps a computed double to an exact
// integer, value accessors and tests.
//
// 'i' holds a non-negative 32-bit magnitude and 'r' a non-negative double; a negative number is
// a '-' node over them. 'n' is a number as typed (text), ''' an undeclared name (text), the
// backquote a wildcard, '?' an empty slot.
#pragma once

#include <cstdint>

#include "core/bare_records.h"
#include "core/objects.h"

namespace zv {

constexpr int kErrNotAConstant = 651;

// The engine's relative tolerance for reals; NewReal snaps with a hundredth of it.
constexpr double kRelativeTolerance = 1e-13;
constexpr double kSnapTolerance = 1e-15;

// n < 0 gives '-' over 'i' -n; -2147483648 gives '-' over the real 2147483648.
ObjHandle NewInt(int32_t n);
// Infinity gives the built-in infinity (negated below 0), NaN an empty slot, a double within
// 1e-15 (relative) of an integer in -2147483647..2147483647 that integer, else an 'r' of |x|
// (negated below 0).
ObjHandle NewReal(double x);
// Whether NewReal makes an integer of the finite nonzero x, and that integer.
bool SnapsToInt(double x, int32_t& integer);
// re alone when the imaginary part is negligible (|im/re| < 1e-13, or both 0); im times the
// imaginary unit when the real part is; otherwise their sum.
ObjHandle NewComplex(double re, double im);
ObjHandle NewMinusOne();
ObjHandle NewInfinity();

// 'r', 'i', 'n', '-' over a number, the built-in infinity; anything else raises 651 showing obj.
double GetRealValue(ObjHandle obj);
// 'i', 'n' (truncated toward zero, saturated to 32 bits, NaN as 0), '-' of those; else 651.
int32_t GetIntValue(ObjHandle obj);

bool IsOne(ObjHandle obj);
bool IsMinusOne(ObjHandle obj);
bool IsTwo(ObjHandle obj);
bool IsZero(ObjHandle obj);  // through any number of '-'
bool IsIntegerAtom(ObjHandle obj);
bool IsSignedInt(ObjHandle obj);
bool IsSignedReal(ObjHandle obj);
bool IsQuestion(ObjHandle obj);
bool IsNumericFraction(ObjHandle obj);
// An integer, or a quotient of two integers, possibly negated (no reals, no number text).
bool IsRationalNumber(ObjHandle obj);

// A double converted to a 32-bit integer toward zero, saturated at the ends; NaN gives 0.
int32_t SaturatedInt(double x);

}  // namespace zv
