/*
 * Finds the leaf names of an expression that have no finite value and, as a separate step, puts
 * numbers in their place so that the expression can be calculated.
 */
#include "algebra/valueless_names.h"

#include <cmath>

#include "algebra/equiv.h"
#include "algebra/numeric_guard.h"
#include "algebra/quiet_ops.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/name_text.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/expr_checks.h"

namespace zv {

std::vector<ObjHandle> ValuelessNames(ObjHandle e, ObjHandle except) {
  std::vector<ObjHandle> names;
  WalkTree(
      e,
      [&](ObjHandle node) {
        if (ChildCount(node) != 0 || !NameText(node) || GetBuiltinId(node) != 0) return;
        ObjHandle parent = ParentOf(node);
        // In a call such as f(x) the function name is child 0 of the ';' node, so f is passed over
        // while x is still looked at.
        if (parent && IsType(parent, ';') && ChildAt(parent, 0) == node) return;
        if (except && ExprEqual(except, node)) return;
        for (ObjHandle seen : names)
          if (ExprEqual(seen, node)) return;
        // An undeclared name calculates to the undefined value.
        Complex value{};
        if (!TryCalcComplex(node, value) || !std::isfinite(value.re) || !std::isfinite(value.im))
          names.push_back(node);
      },
      [](ObjHandle) {});
  return names;
}

ObjHandle WithNumbersFor(ObjHandle e, const std::vector<ObjHandle>& names,
                         const std::vector<double>& values) {
  // The replacing is done on a copy, so e keeps its nodes; names without a value at the same index
  // stay as they are.
  OwnedObj copy(QuietCopy(e));
  for (size_t k = 0; k < names.size() && k < values.size(); ++k) {
    OwnedObj number(NewReal(values[k]));
    copy.reset(ReplaceAll(copy.release(), names[k], number.get()));
  }
  return copy.release();
}

}  // namespace zv
