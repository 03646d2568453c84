// Contingency lists: the propositions a conclusion depends on. A list is a handle block of a
// 32-bit count and that many proposition handles, with room for one more; the conclusion owns it
// (its contingency word). Reading a list is core/statement_record.h (ContingencyCount,
// ContingencyAt, DependsOn).
#pragma once

#include "core/objects.h"

namespace zv {

// A new list block holding n null entries.
ObjHandle NewContingencyList(int n);
// The list word of a conclusion (null for any other record).
ObjHandle ContingencyListOf(ObjHandle holder);
// Replaces the holder's list (the old one is freed).
void SetContingencyList(ObjHandle holder, ObjHandle list);
// Empties the holder's list; a holder without one stops the program ("ZeroContings").
void ZeroContings(ObjHandle holder);
// Adds the proposition owning obj to the holder's list unless it is there; a holder null means
// the proposition being computed, and with neither nothing happens. Only conclusions keep lists.
void AddContingency(ObjHandle holder, ObjHandle obj);
// The 0-based place of prop in the holder's list, -1 when absent.
int ContingencyIndex(ObjHandle holder, ObjHandle prop);
// Adds what evaluation recorded since the last ClearContingencies to the holder, and clears it.
void TakeEvaluationContingencies(ObjHandle holder);

// The proposition being computed: AddContingency adds to it by default.
ObjHandle ComputingProp();
void SetComputingProp(ObjHandle prop);

}  // namespace zv
