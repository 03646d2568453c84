// Running a computation on the selected parts of the current notebook. Each selected statement
// ('A' or 'C') is copied into a new conclusion placed after it, one outline level deeper (or,
// with Alt held, computed in place); the step function computes on a copy of each selected
// part, the step is recorded in the conclusion, and the result replaces the part and is
// selected. Copies that came out equal to their sources are withdrawn again.
#pragma once

#include <vector>

#include "core/objects.h"
#include "core/selection.h"
#include "derive/computations.h"

namespace zv {

constexpr int kErrNothingSelected = 721;
constexpr int kErrOnlyEmptySlot = 722;
constexpr int kErrCaretOnly = 723;
constexpr int kErrTableOrDeclaration = 768;

// Set from the Alt key when a computation starts: nothing is copied, every entry is computed in
// place.
extern bool gComputeInPlace;

// Applies `step` to the current selection as computation `id`. Failures are raised after the
// untouched copies are withdrawn.
void ApplyToSelection(StepFunction step, int id);

// Copies the statements the entries (ended by a null object) lie in into new conclusions and
// points each entry into its copy. The propositions owning extraSources become contingencies of
// every copy and decide where copies go; forceAsIs copies a non-relation as it is instead of
// as e = e.
void CopySelectedRoots(SelEntry* entries, const ObjHandle* extraSources, int extraCount,
                       bool forceAsIs);
// Withdraws every copy of the last CopySelectedRoots: entries go back into the sources.
void RetargetSelection(SelEntry* entries);
// Withdraws the copies of the last CopySelectedRoots that came out equal to their sources;
// entries (ended by a null object) pointing into them go back into the sources.
void WithdrawUnchangedCopies(SelEntry* entries);
// The object of copyRoot at the position obj has under sourceRoot (the deepest one there is,
// should copyRoot be shaped differently); "InsideObj" stops the program when obj does not lie
// under sourceRoot.
ObjHandle InsideObj(ObjHandle sourceRoot, ObjHandle obj, ObjHandle copyRoot);

}  // namespace zv
