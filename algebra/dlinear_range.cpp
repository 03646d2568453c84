/*
 * Decides whether a run of factors can leave a product without changing what its operators act on.
 * CheckDLinearRange pairs each operator in the run with each factor behind the run,
 * UnaffectedByOperator reduces an operator to the variables it acts by, and UnaffectedByVariable
 * searches a factor for them. Doubtful records count as affected, so an unclear case refuses the
 * move.
 */
#include "algebra/dlinear_range.h"

#include <algorithm>

#include "algebra/commute.h"
#include "algebra/name_queries.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {

bool UnaffectedByVariable(ObjHandle v, ObjHandle x) {
  if (IsDifferentialName(x)) return true;
  // A true result of VarsInteract is read as independence of the two names.
  if (IsVariable(x)) return VarsInteract(v, x);
  switch (TypeOf(x)) {
    case '\'':
    case '?':
    case '`':
      return false;
    case 'i':
    case 'n':
    case 'p':
    case 'r':
    case 's':
      return true;
    default:
      break;
  }
  for (int i = FirstChildIndex(x), n = ChildCount(x); i < n; ++i)
    if (ObjHandle child = ChildAt(x, i); child && !UnaffectedByVariable(v, child)) return false;
  return true;
}

// A composite operator leaves x alone when each of its operator-class children does; one without
// children to examine counts as affecting x.
bool UnaffectedByOperator(ObjHandle op, ObjHandle x) {
  if (IsVariable(op)) return UnaffectedByVariable(op, x);
  int count = ChildCount(op);
  switch (TypeOf(op)) {
    case 'i':
    case 'n':
    case 'r':
      return true;
    case 'p':
    case 's': {
      ObjHandle first = count > 0 ? ChildAt(op, 0) : kNoObj;
      return first && IsVariable(first) && UnaffectedByVariable(first, x);
    }
    case '\'':
    case '?':
    case '`':
      return false;
    case '*':
    case 'c':
    case 'd':
      // A product acts through its last factor, the one next to what follows it.
      return count > 0 && ChildAt(op, count - 1) && UnaffectedByOperator(ChildAt(op, count - 1), x);
    default:
      break;
  }
  if (count <= FirstChildIndex(op)) return false;
  for (int i = FirstChildIndex(op); i < count; ++i) {
    ObjHandle child = ChildAt(op, i);
    if (child && Commute(child) == kClassOperator && !UnaffectedByOperator(child, x)) return false;
  }
  return true;
}

bool CheckDLinearRange(ObjHandle product, int start, int end) {
  if (TypeOf(product) != '*') return true;
  int count = ChildCount(product);
  if (end == count) return true;
  // end is clamped first because it is the upper bound for start; a start beyond it gives an empty
  // run, which passes.
  end = std::clamp(end, 0, count);
  start = std::clamp(start, 0, end);
  for (int i = start; i < end; ++i) {
    ObjHandle factor = ChildAt(product, i);
    if (Commute(factor) != kClassOperator) continue;
    // For a run [0, 2) of four factors, an operator at 1 is tested against factors 2 and 3.
    for (int j = end; j < count; ++j)
      if (!UnaffectedByOperator(factor, ChildAt(product, j))) return false;
  }
  return true;
}

}  // namespace zv
