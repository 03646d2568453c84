// Assumptions 'A' and conclusions 'C': turning one into the other, the derivation a conclusion
// carries (its contingency list and steps), the flag word and the error code of its last
// recompute, and copying and freeing conclusions.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "derive/statement_flags.h"

namespace zv {

// Makes an 'A' a conclusion (steps none, clean, derived, error 0) or drops a conclusion's steps,
// then gives it a new contingency list holding the source (or empty without one); with a source
// it records the source step (1023 for a relation source, else 1022). Any other record stops
// the program ("txconc").
void txconc(ObjHandle statement, ObjHandle source);
// Takes a conclusion off the recompute queue and frees its steps.
void ClearConclusionSteps(ObjHandle conclusion);
// Drops a conclusion's steps and list; it becomes an 'A'.
void ConclusionToAssumption(ObjHandle conclusion);
// The copy gets its own copies of the source's list and steps.
void CopyDerivation(ObjHandle copy, ObjHandle source);
// The first step becomes 1021 (the conclusion plots its source equation as left - right).
void MarkSourceEquationStep(ObjHandle conclusion);
// Appends to the step word buffer the index of source in the conclusion's list (adding it
// first), or -1 with no source. Only for a 'C'.
void RecordContingency(ObjHandle conclusion, ObjHandle source);

// Registers copying and freeing of conclusions with the Dup and Dispose operations.
void RegisterConclusionOps();

}  // namespace zv
