/*
 * Finds the equation a part belongs to by climbing its parents, and swaps an equation's sides.
 */
#include "derive/equation_sides.h"

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"

namespace zv {

ObjHandle EquationAbove(ObjHandle node, int& side) {
  for (ObjHandle at = node; at;) {
    ObjHandle parent = ParentOf(at);
    if (!parent || IsStructuralObj(parent)) FailWithObj(kErrNotAnEquation, parent ? parent : at);
    if (TypeOf(parent) == '=') {
      side = IndexInParent(at);
      return parent;
    }
    at = parent;
  }
  FailWithObj(kErrNotAnEquation, node);
}

void FlipRelational(ObjHandle equation) {
  if (TypeOf(equation) != '=') AssertionFailure("FlipRelational");
  // The sides are moved, not copied: Qsum goes on using the part it held before the swap.
  ObjHandle left = TakeChild(equation, 0);
  SetChild(equation, 0, TakeChild(equation, 1));
  SetChild(equation, 1, left);
}

}  // namespace zv
