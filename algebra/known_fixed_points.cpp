#include "algebra/known_fixed_points.h"

#include "algebra/order.h"
#include "algebra/sum_term_keys.h"
#include "core/commute_classes.h"
#include "core/declarations.h"
#include "core/name_binding.h"

namespace zv {
namespace {

// The commutativity class of a variable of its own declaration (not a built-in such as i, e or
// infinity) that commutes with everything, else 0; the class Commute gives it.
int ScalarVariableClass(ObjHandle e) {
  if (TypeOf(e) != 'v') return 0;
  ObjHandle declaration = getvardef(e);
  int kind = DeclKind(declaration);
  if (DeclBuiltinId(declaration) != 0 || kind < kClassConstant || kind > kClassScalar) return 0;
  return kind;
}

bool IsPositiveInt(ObjHandle e, int32_t atLeast) {
  return TypeOf(e) == 'i' && IntPayload(e) >= atLeast;
}

// The class of x or x^k (a whole k of 2 or more) for such a variable x, else 0.
int SimplifiedFactorClass(ObjHandle e) {
  if (TypeOf(e) != '^') return ScalarVariableClass(e);
  if (ChildCount(e) != 2 || !IsPositiveInt(ChildAt(e, 1), 2)) return 0;
  return ScalarVariableClass(ChildAt(e, 0));
}

// The term's key without its coefficient, or a key with factorCount -1 where the term is not a
// simplified monomial.
SumTermKey MonomialKey(ObjHandle term) {
  SumTermKey none{term, 0, -1, {}};
  if (TypeOf(term) == '*') {
    if (ChildCount(term) != 2 || !IsPositiveInt(ChildAt(term, 0), 2)) return none;
    term = ChildAt(term, 1);
  }
  int commuteClass = SimplifiedFactorClass(term);
  return commuteClass ? MakeSumTermKey(term, commuteClass) : none;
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
