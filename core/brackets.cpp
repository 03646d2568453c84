/*
 * Decides bracketing by a chain of early returns in which the order of the tests matters, reading
 * a derivative's kind from the word behind its children.
 */
#include "core/brackets.h"

#include <cstring>

#include "core/constructors.h"

namespace zv {

int32_t WordAfterChildren(ObjHandle obj) {
  size_t count = static_cast<size_t>(ChildCount(obj) < 0 ? 0 : ChildCount(obj));
  // With two children the block must hold three slots' worth of bytes, or the answer is 0.
  if (GetHandleSize(obj) < SlotsSize(count + 1)) return 0;
  return Slot(obj, static_cast<int>(count)).int32;
}

bool IsFractionDerivative(ObjHandle obj) {
  if (!obj || TypeOf(obj) != 'p') return false;
  const int32_t kind = WordAfterChildren(obj);
  return kind == kDerivDOverDx || kind == kDerivPOverPx;
}

bool NeedsParens(ObjHandle parent, ObjHandle child) {
  ObjType c = TypeOf(child);
  if (c == 'm') return !parent || (TypeOf(parent) != '(' && TypeOf(parent) != '{');
  if (!parent) return false;
  ObjType p = TypeOf(parent);
  // Must precede the operator list below, which contains 'p' and would leave a sum here
  // unbracketed.
  if (IsFractionDerivative(parent)) return ChildCount(child) > 1 || c == '?' || c == '(';
  if (c == '(') return true;
  if (IsStructuralType(p)) return false;
  if (std::strchr("ps){/|%$", p) != nullptr) return false;
  bool isFirstChild = IndexInParent(child) == FirstChildIndex(parent);
  if (std::strchr("^_xj", p) != nullptr && !isFirstChild) return false;
  if (p == ';' && IndexInParent(child) == 1) return true;
  // Equal strength brackets too.
  return BindingStrength(c) <= BindingStrength(p);
}

}  // namespace zv
