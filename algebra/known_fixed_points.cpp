#include "algebra/known_fixed_points.h"

#include "algebra/canonical_monomial.h"
#include "algebra/commute.h"
#include "algebra/order.h"
#include "algebra/sum_term_keys.h"

namespace zv {
namespace {

constexpr int kLookAhead = 8;

bool IsPositiveInt(ObjHandle e, int32_t atLeast) {
  return TypeOf(e) == 'i' && IntPayload(e) >= atLeast;
}

// The key the sum's sort gives the term without its coefficient, or a key with factorCount -1
// where the term is not a monomial one pass leaves as it is. A product's coefficient is an
// integer of 2 or more or a fraction in lowest terms (Simplify writes others apart), which the
// sum takes off and puts back.
SumTermKey MonomialKey(ObjHandle term) {
  SumTermKey none{term, 0, -1, {}};
  if (!IsCanonicalMonomial(term)) return none;
  int commuteClass = Commute(term);
  if (commuteClass > kClassScalar) return none;
  if (TypeOf(term) != '*' || !IsCanonicalCoefficient(ChildAt(term, 0)))
    return MakeSumTermKey(term, commuteClass);
  if (ChildCount(term) == 2) return MakeSumTermKey(ChildAt(term, 1), commuteClass);
  return MakeSumTermKeyOfFactors(term, 1, commuteClass);
}

}  // namespace

bool IsKnownSimplifiedSum(ObjHandle e) {
  if (TypeOf(e) != '+') return false;
  int n = ChildCount(e);
  if (n < 2) return false;
  SumTermKey previous{};
  for (int i = 0; i < n; ++i) {
    // The terms of a sum just sorted lie anywhere in memory: their records are asked for ahead.
    if (i + kLookAhead < n)
      if (ObjHandle ahead = ChildAt(e, i + kLookAhead)) __builtin_prefetch(HandleBlock(ahead));
    ObjHandle term = ChildAt(e, i);
    if (!term) return false;
    if (TypeOf(term) == '-') term = ChildAt(term, 0);
    // The constant: a whole number or a fraction in lowest terms.
    if (i == n - 1 && i > 0 && (IsPositiveInt(term, 1) || IsCanonicalCoefficient(term)))
      return true;
    SumTermKey key = MonomialKey(term);
    if (key.factorCount < 0) return false;
    if (i > 0 && SumTermKeyOrderOrZero(previous, key) != kOrderFirst) return false;
    previous = key;
  }
  return true;
}

}  // namespace zv
