#include "numeric/expr_checks.h"

namespace zv {

bool IsSignedIntOrReal(ObjHandle obj) {
  ObjHandle v = WithoutNegation(obj);
  return IsType(v, 'i') || IsType(v, 'r');
}

ObjHandle WithoutNegation(ObjHandle obj) { return IsType(obj, '-') ? ChildAt(obj, 0) : obj; }

namespace {

// The constant-expression walk: false for a name or a product of other than two factors; sets
// `hasReal` when it meets an 'r'.
bool IsConstantWalk(ObjHandle obj, bool& hasReal) {
  switch (TypeOf(obj)) {
    case 'r': hasReal = true; return true;
    case 'i':
    case 'n': return true;
    case 'v':
    case '\'': return IsImaginaryUnit(obj);
    case '*':
      if (ChildCount(obj) != 2) return false;
      [[fallthrough]];
    case '+':
    case '-':
    case '/':
      for (int i = 0; i < ChildCount(obj); ++i)
        if (!IsConstantWalk(ChildAt(obj, i), hasReal)) return false;
      return true;
    default: return true;
  }
}

}  // namespace

bool IsRealConstantExpr(ObjHandle obj) {
  bool hasReal = false;
  return obj && IsConstantWalk(obj, hasReal) && hasReal;
}

bool IsUserVariable(ObjHandle obj) {
  return (IsType(obj, 'v') || IsType(obj, '\'')) && GetBuiltinId(obj) == 0;
}

}  // namespace zv
