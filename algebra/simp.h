// The Simp operation: one simplification pass per record type, and the passes of AutoSimplify.
// A handler takes a detached expression, consumes it and returns the detached result.
#pragma once

#include "algebra/simp_entry.h"
#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

constexpr int kMaxAutoSimplifyPasses = 10;

OpTable<ObjHandle(ObjHandle)>& SimpOps();

// One pass of SimpOne, and whether it changed the expression: whether its result differs from
// what went in as ExprEqualNumeric tells (integers and reals of equal value count as equal).
// AutoSimplify stops after the first pass that changed nothing, or whose result the sum or
// product handler knows to be final (knownFinal, as SimpOneKnowingFinal reports it).
struct ReportedPass {
  ObjHandle result;
  bool changed;
  bool knownFinal;
};
ReportedPass SimpOneReportingChange(ObjHandle expr);

// The Simplify computation on one object: AutoSimplify with the setting on, else one pass.
ObjHandle SimplifyStep(ObjHandle expr);

// The auto-simplify setting: the current notebook's "Auto Simplify" (gAutoSimplifyOn, set when a
// notebook becomes current); commands that must not simplify switch it off around their work.
bool AutoSimplifyOn();
void SetAutoSimplify(bool on);

// The handler of records a pass leaves as they are.
ObjHandle SimpKeep(ObjHandle expr);

}  // namespace zv
