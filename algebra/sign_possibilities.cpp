#include "algebra/sign_possibilities.h"

#include "algebra/commute.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "core/builtin_names.h"
#include "core/commute_classes.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

int SignOfValue(Complex value) {
  if (value.im != 0) return kSignNonReal;
  if (value.re < 0) return kSignNegative;
  if (value.re > 0) return kSignPositive;
  return kSignZero;
}

// A bound may be another name with bounds of its own; a chain through more names than this
// narrows nothing, so that bounds that lead round in a circle (x > y with y > x) end.
constexpr int kMaxBoundChain = 8;

int SignsWithin(ObjHandle e, int chain);

// Narrows the signs of a name by one bound: `away` is the sign the bound rules out (negative
// for a lower bound, positive for an upper one).
int NarrowByBound(int signs, ObjHandle bound, bool inclusive, int away, int chain) {
  if (!bound) return signs;
  int boundSigns = SignsWithin(bound, chain);
  if (boundSigns & (away | kSignNonReal)) return signs;
  signs &= ~(away | kSignNonReal);
  if (!(boundSigns & kSignZero) || !inclusive) signs &= ~kSignZero;
  return signs;
}

int SignsOfName(ObjHandle name, int chain) {
  ObjHandle lower = kNoObj, upper = kNoObj;
  int inclusive = 0;
  if (chain >= kMaxBoundChain) return kSignUnknown;
  // A name without bounds is settled here, without the failure a lookup raises for a name the
  // current theory has no entry for.
  const KnowledgeEntry* entry = FindKnowledgeEntry(name);
  if (!entry || (!entry->lowerBound && !entry->upperBound)) return kSignUnknown;
  if (!TryNumeric([&] { GetNameBounds(name, lower, upper, inclusive); })) return kSignUnknown;
  int signs = NarrowByBound(kSignUnknown, lower, (inclusive & 2) != 0, kSignNegative, chain + 1);
  return NarrowByBound(signs, upper, (inclusive & 1) != 0, kSignPositive, chain + 1);
}

int SignsWithin(ObjHandle e, int chain) {
  if (IsFreeOf(e, kNoObj) && TypeOf(e) != 'm' && Commute(e) < kClassMatrix) {
    Complex value{};
    if (TryCalcComplex(e, value)) return SignOfValue(value);
  }
  // A name is bound to its declaration first; an undeclared one may have any sign.
  if (IsUserVariable(e) && IsVariable(e)) return SignsOfName(e, chain);
  return kSignUnknown;
}

}  // namespace

int SignPossibilities(ObjHandle e) { return SignsWithin(e, 0); }

}  // namespace zv
