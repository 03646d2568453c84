/*
 * Small tests on the type of a node that look through one leading minus sign or tell user names
 * from built-in ones.
 */
#include "algebra/expr_checks.h"

namespace zv {

bool IsSignedIntOrReal(ObjHandle obj) {
  ObjHandle v = WithoutNegation(obj);
  return IsType(v, 'i') || IsType(v, 'r');
}

ObjHandle WithoutNegation(ObjHandle obj) { return IsType(obj, '-') ? ChildAt(obj, 0) : obj; }

bool IsUserVariable(ObjHandle obj) {
  return (IsType(obj, 'v') || IsType(obj, '\'')) && GetBuiltinId(obj) == 0;
}

}  // namespace zv
