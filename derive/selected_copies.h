// The copies a computation on the selection works in. Each selected statement ('A' or 'C') is
// copied into a new conclusion placed after it, one outline level deeper (or, with Alt held,
// computed in place), and the selection's entries are pointed into the copies; copies that came
// out equal to their sources are withdrawn again. The table of the last copies made is kept
// until they are withdrawn or the next copies are made.
#pragma once

#include <cstddef>

#include "core/objects.h"
#include "core/selection.h"

namespace zv {

constexpr int kErrTableOrDeclaration = 768;

// Set from the Alt key when a computation starts: nothing is copied, every entry is computed in
// place.
void SetComputeInPlace(bool on);

// Copies the statements the entries (ended by a null object) lie in into new conclusions and
// points each entry into its copy. The propositions owning extraSources become contingencies of
// every copy and decide where copies go; forceAsIs copies a non-relation as it is instead of
// as e = e.
void CopySelectedRoots(SelEntry* entries, const ObjHandle* extraSources, int extraCount,
                       bool forceAsIs);
// Withdraws every copy of the last CopySelectedRoots: entries go back into the sources.
void RetargetSelection(SelEntry* entries);
// Withdraws the copies of the last CopySelectedRoots that came out equal to their sources;
// entries (ended by a null object) pointing into them go back into the sources. Returns how many
// copies went.
size_t WithdrawUnchangedCopies(SelEntry* entries);
// How many copies the last CopySelectedRoots made that are not withdrawn.
size_t SelectedCopyCount();
// The object of copyRoot at the position obj has under sourceRoot (the deepest one there is,
// should copyRoot be shaped differently); "InsideObj" stops the program when obj does not lie
// under sourceRoot.
ObjHandle InsideObj(ObjHandle sourceRoot, ObjHandle obj, ObjHandle copyRoot);

}  // namespace zv
