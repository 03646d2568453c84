// Where an expression is bracketed: the one rule that the layout draws brackets by and that the
// text form of expressions writes parentheses by, so that both show the same structure.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// Kinds of a derivative 'p' (its word after the children): the partial-derivative operator,
// the d operator, d/dx written as a fraction and the partial form of that fraction.
constexpr int32_t kDerivPartial = 'p';
constexpr int32_t kDerivD = 'd';
constexpr int32_t kDerivDOverDx = 'u';
constexpr int32_t kDerivPOverPx = 'v';

// The 32-bit word that follows a record's child slots (a derivative's kind, a limit's side); 0
// when the record has no room for one.
int32_t WordAfterChildren(ObjHandle obj);

// Whether obj is a derivative written as a fraction, d(u)/dx or the partial form, which holds its
// operand u as child 1 (child 0 is the variable) and acts on nothing after it.
bool IsFractionDerivative(ObjHandle obj);

// Whether child is bracketed inside parent (null for none). Decided by the first rule that
// applies: a matrix always, except directly inside '(' or a conditional; nothing without a
// parent; inside a fraction-style derivative, a child of several children, '?' or '('; a '('
// always; nothing inside a proposition or inside the operators whose layout separates their
// children; never an exponent, subscript, bound or limit, only the base; a function argument
// always; else when the child binds no tighter than the parent.
bool NeedsParens(ObjHandle parent, ObjHandle child);

}  // namespace zv
