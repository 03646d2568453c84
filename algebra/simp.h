// The Simp operation: one simplification pass per record type, and the passes of AutoSimplify.
// A handler takes a detached expression, consumes it and returns the detached result.
#pragma once

#include "algebra/simp_entry.h"
#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

constexpr int kMaxAutoSimplifyPasses = 10;

OpTable<ObjHandle(ObjHandle)>& SimpOps();

// The Simplify computation on one object: AutoSimplify with the setting on, else one pass.
ObjHandle SimplifyStep(ObjHandle expr);

// The auto-simplify setting: the current notebook's "Auto Simplify" (gAutoSimplifyOn, set when a
// notebook becomes current); commands that must not simplify switch it off around their work.
bool AutoSimplifyOn();
void SetAutoSimplify(bool on);

// The handler of records a pass leaves as they are.
ObjHandle SimpKeep(ObjHandle expr);

}  // namespace zv
