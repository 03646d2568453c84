// Switching on the equations a graph command draws: the change joins the command's undo step,
// so Undo (and the command's own rollback) finds each one off again as it was.
#pragma once

#include "core/objects.h"

namespace zv {

// Whether a statement or table is switched on as a definition.
bool IsSwitchedOn(ObjHandle prop);
// Switches prop on and records it as a definition (SetDeclarationOn); a proposition that was off
// and is on now is journalled as it was.
void SwitchOnForGraph(ObjHandle prop);

}  // namespace zv
