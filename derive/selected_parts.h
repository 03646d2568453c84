// The selection as computations use it: a selected part taken out as a copy, a result put back
// in its place, and the current selection saved around a recompute.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/selection.h"

namespace zv {

// A copy of the part of obj that the stored range code selects (null for a caret). With
// `checked` set, a run that would part a D-linear operator from its operand raises 653.
ObjHandle ExtractPart(ObjHandle obj, int32_t code, bool checked);
// Puts result (taken over) in place of that part of obj, in obj's slot of its parent, and
// re-lays out what changed; returns the object now in the slot.
ObjHandle ReplacePart(ObjHandle obj, int32_t code, ObjHandle result);

// The current selection taken aside while a conclusion is recomputed; entries inside the
// conclusion become the conclusion itself (its parts are about to be replaced).
struct SavedSelection {
  Selection entries;
  bool present = false;
};
SavedSelection SaveSelectionAround(ObjHandle conclusion);
void RestoreSelection(const SavedSelection& saved);

}  // namespace zv
