// The Expr operation: a formula of the notebook typeset as rich text, one row of words, Symbol
// glyphs, spaces and boxes (fences, fractions, radicals, scripts, integrals) per expression.
#pragma once

#include "core/objects.h"

namespace zv {

class eExpr;

constexpr int kErrCannotConvert = 636;

// The rich text of expr (null for none): the bracket shapes start again from the outermost, the
// Symbol style is squeezed meanwhile. A proposition, theory, graph or plot inside raises 636.
// With parenthesise set, a child that binds no tighter than its operator is put in brackets.
eExpr* ExprToEObject(ObjHandle expr, bool parenthesise = false);
// The row of expr, explicit brackets around the whole left out (an empty row for none).
eExpr* ExprToRow(ObjHandle expr);

}  // namespace zv
