// Small tests on expressions that the simplifier's rules share.
#pragma once

#include "core/builtin_names.h"
#include "core/objects.h"

namespace zv {

inline bool IsType(ObjHandle obj, ObjType type) { return obj && TypeOf(obj) == type; }
inline bool IsBuiltin(ObjHandle obj, int id) {
  return obj && (TypeOf(obj) == 'v' || TypeOf(obj) == '\'') && GetBuiltinId(obj) == id;
}
inline bool IsImaginaryUnit(ObjHandle obj) { return IsBuiltin(obj, kBuiltinImaginaryUnit); }
inline bool IsInfinityName(ObjHandle obj) { return IsBuiltin(obj, kBuiltinInfinity); }
inline bool IsDifferentialName(ObjHandle obj) { return IsBuiltin(obj, kBuiltinDifferential); }
// An 'i' record (a non-negative 32-bit integer).
inline bool IsIntRecord(ObjHandle obj) { return IsType(obj, 'i'); }
// 'i' or 'r', possibly under one negation.
bool IsSignedIntOrReal(ObjHandle obj);
// The child under a negation, or obj itself.
ObjHandle WithoutNegation(ObjHandle obj);
// obj without any parentheses around it.
inline ObjHandle WithoutParentheses(ObjHandle obj) {
  while (TypeOf(obj) == '(') obj = ChildAt(obj, 0);
  return obj;
}
// A name, declared or not, that is no built-in: a variable of the user's.
bool IsUserVariable(ObjHandle obj);
// Built only of sums, negations, quotients and two-factor products over numbers, the imaginary
// unit and other operators (powers, roots, applications: taken whole, not looked into), with at
// least one real-number record 'r' among its leaves. Any name other than i makes it false.
bool IsRealConstantExpr(ObjHandle obj);
// The i-th child, or null past the last.
inline ObjHandle ChildOrNull(ObjHandle obj, int i) {
  return i >= 0 && i < ChildCount(obj) ? ChildAt(obj, i) : kNoObj;
}

}  // namespace zv
