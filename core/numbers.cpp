/*
 * Builds number records and reads them back. Signs are kept outside the leaves: constructors make
 * a non-negative 'i' or 'r' and wrap it in '-', and the readers and tests unwrap that node again.
 * NewReal picks between infinity, empty slot, exact integer and real, and NewComplex sends both
 * its parts through it. GetRealValue and GetIntValue raise an error on records they cannot read as
 * a number.
 */
#include "core/numbers.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/number_text.h"

namespace zv {
namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

ObjHandle NewUnsignedReal(double magnitude) {
  ObjHandle obj = NewObj('r', sizeof(double));
  RealPayload(obj) = magnitude;
  return obj;
}

ObjHandle Negated(bool negative, ObjHandle obj) { return negative ? NewNegation(obj) : obj; }

// Number text is not matched, so a typed 1 still held as 'n' does not count as one.
bool IsIntOrReal(ObjHandle obj, double value) {
  return (TypeOf(obj) == 'i' && IntPayload(obj) == value) ||
         (TypeOf(obj) == 'r' && RealPayload(obj) == value);
}

}  // namespace

int32_t SaturatedInt(double x) {
  // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
  if (std::isnan(x)) return 0;
  if (x <= kInt32Min) return kInt32Min;
  if (x >= kInt32Max) return kInt32Max;
  return static_cast<int32_t>(x);
}

ObjHandle NewInt(int32_t n) {
  // Negating this value would overflow 32 bits, so its magnitude is stored as a real.
  if (n == kInt32Min) return NewNegation(NewUnsignedReal(-static_cast<double>(n)));
  return Negated(n < 0, NewIntAtom(n < 0 ? -n : n));
}

ObjHandle NewReal(double x) {
  if (std::isinf(x)) return Negated(x < 0, NewInfinity());
  if (std::isnan(x)) return NewQuestion();
  // Zero has to be caught here: in SnapsToInt it would lead to 0/0 and fail the test. Negative
  // zero also ends as a plain 0.
  if (x == 0) return NewInt(0);
  int32_t integer;
  if (SnapsToInt(x, integer)) return NewInt(integer);
  return Negated(x < 0, NewUnsignedReal(std::fabs(x)));
}

bool SnapsToInt(double x, int32_t& integer) {
  // The difference is measured against rounded + x. For 3.0000000000000004 that is about 4.4e-16 /
  // 6, so it snaps to 3. For 0.3 it is 0.3 / 0.3 = 1, so nonzero values never snap to 0. The
  // negated comparison also rejects NaN.
  double rounded = std::floor(x + 0.5);
  if (rounded < -kInt32Max || rounded > kInt32Max ||
      !(std::fabs((rounded - x) / (rounded + x)) < kSnapTolerance))
    return false;
  integer = static_cast<int32_t>(rounded);
  return true;
}

ObjHandle NewComplex(double re, double im) {
  // Both parts zero is tested separately because 0/0 compares false. With re 2 and im 1e-14 the
  // ratio is 5e-15, so only 2 remains.
  if ((re == 0 && im == 0) || std::fabs(im / re) < kRelativeTolerance) return NewReal(re);
  ObjHandle unit = NameForBuiltin(kBuiltinImaginaryUnit);
  ObjHandle imaginary = NewProduct(NewReal(im), unit);
  if (std::fabs(re / im) < kRelativeTolerance) return imaginary;
  return NewSum(NewReal(re), imaginary);
}

ObjHandle NewMinusOne() { return NewInt(-1); }
ObjHandle NewInfinity() { return NameForBuiltin(kBuiltinInfinity); }

double GetRealValue(ObjHandle obj) {
  switch (TypeOf(obj)) {
    case 'r': return RealPayload(obj);
    case 'i': return IntPayload(obj);
    case 'n': return NumberTextValue(obj);
    case '-': return -GetRealValue(ChildAt(obj, 0));
    default:
      // Infinity is a built-in name rather than a number type, so it is recognised here; negative
      // infinity arrives through the '-' case.
      if (GetBuiltinId(obj) == kBuiltinInfinity) return PlusInfinity;
      FailWithObj(kErrNotAConstant, obj);
  }
}

int32_t GetIntValue(ObjHandle obj) {
  switch (TypeOf(obj)) {
    case 'i': return IntPayload(obj);
    case 'n': return SaturatedInt(NumberTextValue(obj));
    case '-': {
      int32_t value = GetIntValue(ChildAt(obj, 0));
      // The negation of the smallest integer does not fit 32 bits and is saturated.
      return value == kInt32Min ? kInt32Max : -value;
    }
    default: FailWithObj(kErrNotAConstant, obj);
  }
}

bool IsOne(ObjHandle obj) { return IsIntOrReal(obj, 1); }
bool IsTwo(ObjHandle obj) { return IsIntOrReal(obj, 2); }
bool IsMinusOne(ObjHandle obj) { return TypeOf(obj) == '-' && IsOne(ChildAt(obj, 0)); }

bool IsZero(ObjHandle obj) {
  while (TypeOf(obj) == '-') obj = ChildAt(obj, 0);
  return IsIntOrReal(obj, 0);
}

bool IsIntegerAtom(ObjHandle obj) {
  // Typed "12" counts as an integer, but "1.0" does not, as it holds more than digits.
  return TypeOf(obj) == 'i' || (TypeOf(obj) == 'n' && IsShortIntegerText(TextPayload(obj)));
}

bool IsSignedInt(ObjHandle obj) {
  if (TypeOf(obj) == '-') obj = ChildAt(obj, 0);
  return TypeOf(obj) == 'i';
}

bool IsSignedReal(ObjHandle obj) {
  if (TypeOf(obj) == '-') obj = ChildAt(obj, 0);
  return TypeOf(obj) == 'r';
}

bool IsQuestion(ObjHandle obj) { return TypeOf(obj) == '?'; }

bool IsRationalNumber(ObjHandle obj) {
  // One outer '-' is removed, and each part of a quotient may carry its own sign. A doubly negated
  // integer is refused.
  if (TypeOf(obj) == '-') obj = ChildAt(obj, 0);
  if (TypeOf(obj) == '/') return IsSignedInt(ChildAt(obj, 0)) && IsSignedInt(ChildAt(obj, 1));
  return TypeOf(obj) == 'i';
}

// Unlike IsRationalNumber, this accepts reals, number text and nested quotients such as (1/2)/3.
bool IsNumericFraction(ObjHandle obj) {
  switch (TypeOf(obj)) {
    case 'i':
    case 'n':
    case 'r': return true;
    case '-': return IsNumericFraction(ChildAt(obj, 0));
    case '/': return IsNumericFraction(ChildAt(obj, 0)) && IsNumericFraction(ChildAt(obj, 1));
    default: return false;
  }
}

}  // namespace zv
