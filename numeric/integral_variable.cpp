/*
 * Walks an expression tree depth first, last child first, until a product ends in a differential.
 */
#include "numeric/integral_variable.h"

#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {

ObjHandle FindIntegrationVar(ObjHandle expr) {
  if (!expr) return kNoObj;
  ObjType type = TypeOf(expr);
  int count = ChildCount(expr);
  if (type == '*' && count > 1 && IsDifferentialName(ChildAt(expr, count - 2)) &&
      IsVariable(ChildAt(expr, count - 1)))
    return ChildAt(expr, count - 1);
  // A nested integral's differential binds its own variable, which must not be returned for the
  // outer one.
  if (type == 'j') return kNoObj;
  for (int i = count - 1; i >= FirstChildIndex(expr); --i)
    if (ObjHandle variable = FindIntegrationVar(ChildAt(expr, i))) return variable;
  return kNoObj;
}

}  // namespace zv
