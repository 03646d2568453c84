// The Simp operation: one simplification pass per record type, and the passes of AutoSimplify.
// A handler takes a detached expression, consumes it and returns the detached result.
#pragma once

#include "algebra/simplified_expr.h"
#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

constexpr int kComputationSimplify = 1;
constexpr int kMaxAutoSimplifyPasses = 10;

OpTable<ObjHandle(ObjHandle)>& SimpOps();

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
// The Simplify computation on one object: AutoSimplify with the setting on, else one pass.
ObjHandle SimplifyStep(ObjHandle expr);

// The auto-simplify setting: the current notebook's "Auto Simplify" (gAutoSimplifyOn, set when a
// notebook becomes current); commands that must not simplify switch it off around their work.
bool AutoSimplifyOn();
void SetAutoSimplify(bool on);

// Handlers shared with other modules.
ObjHandle SimpChildren(ObjHandle expr);
ObjHandle SimpKeep(ObjHandle expr);

}  // namespace zv
