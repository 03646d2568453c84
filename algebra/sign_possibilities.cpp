#include "algebra/sign_possibilities.h"

#include "algebra/commute.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "core/builtin_names.h"
#include "core/commute_classes.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

int SignOfValue(Complex value) {
  if (value.im != 0) return kSignNonReal;
  if (value.re < 0) return kSignNegative;
  if (value.re > 0) return kSignPositive;
  return kSignZero;
}

// Narrows the signs of a name by one bound: `away` is the sign the bound rules out (negative
// for a lower bound, positive for an upper one).
int NarrowByBound(int signs, ObjHandle bound, bool inclusive, int away) {
  if (!bound) return signs;
  int boundSigns = SignPossibilities(bound);
  if (boundSigns & (away | kSignNonReal)) return signs;
  signs &= ~(away | kSignNonReal);
  if (!(boundSigns & kSignZero) || !inclusive) signs &= ~kSignZero;
  return signs;
}

int SignsOfName(ObjHandle name) {
  ObjHandle lower = kNoObj, upper = kNoObj;
  int inclusive = 0;
  if (!TryNumeric([&] { GetNameBounds(name, lower, upper, inclusive); })) return kSignUnknown;
  int signs = NarrowByBound(kSignUnknown, lower, (inclusive & 2) != 0, kSignNegative);
  return NarrowByBound(signs, upper, (inclusive & 1) != 0, kSignPositive);
}

}  // namespace

int SignPossibilities(ObjHandle e) {
  if (IsFreeOf(e, kNoObj) && TypeOf(e) != 'm' && Commute(e) < kClassMatrix) {
    Complex value{};
    if (TryCalcComplex(e, value)) return SignOfValue(value);
  }
  if (TypeOf(e) == 'v' && GetBuiltinId(e) == 0) return SignsOfName(e);
  return kSignUnknown;
}

}  // namespace zv
