/*
 * Decides whether two factors may change places, first by their commutativity classes and then by
 * structure. DoTwoCommute switches on the type of its first argument and hands calls, iteration
 * operators and compound expressions to helpers, which mostly call it again on the parts. Some
 * pairs that the first argument cannot settle are asked again with the arguments swapped.
 */
#include "algebra/commute_pairs.h"

#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/name_queries.h"
#include "algebra/recursion_guard.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

bool IsIterationOperator(ObjHandle e) { return TypeOf(e) == 'p' || TypeOf(e) == 's'; }

// b commutes with every child of e (every element of a matrix).
bool CommutesWithChildren(ObjHandle e, ObjHandle b, int first) {
  // Null children are skipped, and a node with no children from first on passes.
  for (int i = first; i < ChildCount(e); ++i)
    if (ChildAt(e, i) && !DoTwoCommute(ChildAt(e, i), b)) return false;
  return true;
}

bool CommutesWithElements(ObjHandle e, ObjHandle b) {
  return TypeOf(e) == 'm' ? CommutesWithChildren(e, b, 0) : DoTwoCommute(e, b);
}

bool CallCommutes(ObjHandle a, ObjHandle b) {
  ObjHandle function = ChildAt(a, 0);
  if (TypeOf(function) == '_' && !CommutesWithElements(ChildAt(function, 1), b)) return false;
  return CommutesWithElements(ChildAt(a, 1), b);
}

bool DerivOperatorCommutes(ObjHandle a, ObjHandle b) {
  ObjHandle variable = ChildCount(a) > 0 ? ChildAt(a, 0) : kNoObj;
  if (!variable || !IsVariable(variable)) return false;
  if (TypeOf(b) == 'p') return true;
  if (TypeOf(b) == 's') return CommutesWithChildren(b, a, 0);
  return IsFreeOf(b, variable);
}

bool SummationCommutes(ObjHandle a, ObjHandle b) {
  // Without a range variable there is nothing to test b against, so the answer is no.
  ObjHandle variable = RangeSpecVariable(a);
  if (!variable) return false;
  if (IsIterationOperator(b)) return CommutesWithChildren(a, b, 0);
  return IsFreeOf(b, variable);
}

}  // namespace

ObjHandle RangeSpecVariable(ObjHandle summation) {
  if (ChildCount(summation) == 0) return kNoObj;
  ObjHandle first = ChildAt(summation, 0);
  // Both i = 1 and a bare i yield i; a specification led by a non-variable yields null.
  if (first && TypeOf(first) == '=') first = ChildAt(first, 0);
  return first && IsVariable(first) ? first : kNoObj;
}

bool DoTwoCommute(ObjHandle a, ObjHandle b) {
  RecursionGuard guard;
  if (Commute(a) + Commute(b) < 6 || ExprEqual(a, b)) return true;
  switch (TypeOf(a)) {
    case ';': return CallCommutes(a, b);
    // For A_i against A the base passes as equal to b, so that equality is ruled out separately.
    case '_':
      return DoTwoCommute(ChildAt(a, 0), b) && !ExprEqual(ChildAt(a, 0), b) &&
             CommutesWithElements(ChildAt(a, 1), b);
    case 'm': return TypeOf(b) != 'm' && DoTwoCommute(b, a);
    case 'p': return DerivOperatorCommutes(a, b);
    case 's': return SummationCommutes(a, b);
    case 'v':
      if (TypeOf(b) == 'm') return false;
      if (TypeOf(b) == 'v') return VarsInteract(a, b);
      return DoTwoCommute(b, a);
    case '{': return CommutesWithChildren(ChildAt(a, 0), b, 0);
    default: break;
  }
  if (!IsLeaf(a)) return CommutesWithChildren(a, b, FirstChildIndex(a));
  // The types 'p' and 's' have cases of their own above, so this swap cannot come back here.
  return IsIterationOperator(b) && DoTwoCommute(b, a);
}

}  // namespace zv
