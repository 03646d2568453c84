#include "algebra/known_fixed_points.h"

#include "algebra/commute.h"
#include "algebra/order.h"
#include "algebra/sum_term_keys.h"
#include "core/declarations.h"
#include "core/name_binding.h"

namespace zv {
namespace {

// A variable of its own declaration (not a built-in such as i, e or infinity).
bool IsPlainVariable(ObjHandle e) {
  if (TypeOf(e) != 'v') return false;
  ObjHandle declaration = getvardef(e);
  return DeclBuiltinId(declaration) == 0;
}

bool IsPositiveInt(ObjHandle e, int32_t atLeast) {
  return TypeOf(e) == 'i' && IntPayload(e) >= atLeast;
}

// x or x^k with a whole k of 2 or more.
bool IsSimplifiedFactor(ObjHandle e) {
  if (TypeOf(e) == '^')
    return ChildCount(e) == 2 && IsPlainVariable(ChildAt(e, 0)) && IsPositiveInt(ChildAt(e, 1), 2);
  return IsPlainVariable(e);
}

// The term's key without its coefficient, or a key with factorCount -1 where the term is not a
// simplified monomial.
SumTermKey MonomialKey(ObjHandle term) {
  SumTermKey none{term, 0, -1, {}};
  if (TypeOf(term) == '*') {
    if (ChildCount(term) != 2 || !IsPositiveInt(ChildAt(term, 0), 2)) return none;
    term = ChildAt(term, 1);
  }
  if (!IsSimplifiedFactor(term)) return none;
  int commuteClass = Commute(term);
  if (commuteClass > kClassScalar) return none;
  return MakeSumTermKey(term, commuteClass);
}

}  // namespace

bool IsKnownSimplifiedSum(ObjHandle e) {
  if (TypeOf(e) != '+') return false;
  int n = ChildCount(e);
  if (n < 2) return false;
  SumTermKey previous{};
  for (int i = 0; i < n; ++i) {
    ObjHandle term = ChildAt(e, i);
    if (!term) return false;
    if (TypeOf(term) == '-') term = ChildAt(term, 0);
    if (i == n - 1 && i > 0 && IsPositiveInt(term, 1)) return true;
    SumTermKey key = MonomialKey(term);
    if (key.factorCount < 0) return false;
    if (i > 0 && SumTermKeyOrderOrZero(previous, key) != kOrderFirst) return false;
    previous = key;
  }
  return true;
}

}  // namespace zv
