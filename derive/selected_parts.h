// The selection as computations use it: a selected part taken out as a copy, a result put back
// in its place, and the current selection saved around a recompute.
#pragma once

#include "core/objects.h"
#include "core/sel_range.h"
#include "core/selection.h"

namespace zv {

// A copy of the part of obj that range selects (null for a caret). With `checked` set (a
// computation the user started) text leaves are taken whole and a run that would part a
// D-linear operator from its operand raises 653.
ObjHandle ExtractPart(ObjHandle obj, const SelRange& range, bool checked);
// Puts result (taken over) in place of that part of obj, in obj's slot of its parent, and
// re-lays out what changed; returns the object now in the slot.
ObjHandle ReplacePart(ObjHandle obj, const SelRange& range, ObjHandle result);

// The current selection taken aside while a conclusion is recomputed; entries inside the
// conclusion become the conclusion itself (its parts are about to be replaced).
Selection SaveSelectionAround(ObjHandle conclusion);

}  // namespace zv
