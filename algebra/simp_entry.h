// The simplifier's entry for its handlers: a handler simplifies the parts of its expression
// through these. The simplifier (algebra/simp.h), which dispatches to the handlers, defines them.
#pragma once

#include "algebra/simplified_expr.h"
#include "core/objects.h"

namespace zv {

constexpr int kComputationSimplify = 1;

// One pass: the type's handler, then the user's Simplify rules; the result gets the
// collapse-check flag. Null stops the program ("SimpOne").
ObjHandle SimpOne(ObjHandle expr);
// SimpOne, telling whether its result is known to be final.
SimplifiedExpr SimpOneKnowingFinal(ObjHandle expr);
inline ObjHandle SimpObj(ObjHandle expr) { return SimpOne(expr); }
// The expression taken as a product, each factor simplified and the numbers folded into one
// coefficient, rebuilt without sorting or merging; no rules on the whole.
ObjHandle SimpOneNoRules(ObjHandle expr);
// With the auto-simplify setting on, passes until one changes nothing, at most ten; otherwise
// expr untouched.
ObjHandle AutoSimplify(ObjHandle expr);
// Every child simplified by one pass, the node kept.
ObjHandle SimpChildren(ObjHandle expr);

}  // namespace zv
