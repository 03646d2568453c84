// The statement the user is typing in. Its edit lasts from the key that changes it until the
// selection leaves it (a click elsewhere, Enter, a move out); then the engine is told, and a
// working statement typed over into something that defines nothing stops being working. While
// it is typed it keeps its flag: a definition retyped passes through forms that define nothing.
#pragma once

#include "core/objects.h"

namespace zv {

// A user's edit changed obj: its statement is the one being typed in. A different statement
// typed in before, which the selection no longer holds, ends its edit.
void NoteStatementEdited(ObjHandle obj);
// Called after every command and click: when the selection of the current notebook no longer
// holds the statement being typed in, its edit ends.
void EndStatementEditIfLeft();

}  // namespace zv
