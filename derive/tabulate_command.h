// The Tabulate command: the selected expressions (or, with nothing fit selected, an empty '?')
// are sampled over a domain the New Table dialog asks for, into new tables placed after their
// statements.
#pragma once

#include "core/objects.h"

namespace zv {

// Nothing without a current document. Each selected expression part or whole statement gives a
// table (an equation its right side); other propositions are passed over; with none, a table of
// '?' goes at the end of the notebook. Cancelling the dialog ends the command; a point count
// outside 1 .. the table limit is refused (726); a failure while the values are computed (718,
// the interrupt) abandons the table.
void TabulateCommand();

// Tabulates expr (not owned) with the dialog, the domain variable proposed (may be null), into a
// table placed after anchor one level deeper (at the end of the notebook when anchor is null),
// shown expanded with its values. False when the dialog was cancelled.
bool Tabulate(ObjHandle expr, ObjHandle variable, ObjHandle anchor, ObjHandle container);

}  // namespace zv
