// Change propagation: when a proposition changes or is removed, the conclusions that list it
// are marked dirty (or detached: they become assumptions), and what depends on them in turn.
// The Break Cascade and Divert Cascade commands cut and exchange derivations.
#pragma once

#include <vector>

#include "core/objects.h"

namespace zv {

constexpr int kErrNoCascadeToBreak = 749;
constexpr int kErrSelectTwoEquations = 753;
constexpr int kErrSelfDerivation = 754;

// Marks every proposition of container (at any depth) that lists changed: dirty, or, with
// detach, without sources (a conclusion becomes an assumption) and dirty.
void PropagateChange(ObjHandle container, ObjHandle changed, bool detach);
// A conclusion not yet dirty becomes dirty (queued when "Always ReCompute" and "Ripple Changes
// Immediately" are both on) and what depends on it is marked in turn.
void MarkDirty(ObjHandle prop);
// After an edit of an object of a proposition; after a proposition was deleted.
void PropositionChanged(ObjHandle obj);
void PropositionRemoved(ObjHandle prop);
// Every proposition inside the proposition's container, at any depth, that lists it.
std::vector<ObjHandle> ListDependents(ObjHandle prop);

// The commands of the Conclusions menu, on the current selection.
void BreakCascadeBelow();
void BreakCascadeAbove();
void DivertCascadeCommand();

}  // namespace zv
