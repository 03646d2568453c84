// Turning bound names back into plain names: in the copies the undo journal keeps (declarations
// come and go under them) and wherever a name's declaration is going away.
#pragma once

#include "core/objects.h"

namespace zv {

// Turns a 'v' back into the ''' of its declaration's name, or into '?' when the declaration
// has no name yet.
void UnbindVar(ObjHandle v);
// Turns every bound name in tree back into a plain name.
void UnbindVarsIn(ObjHandle tree);
// Turns back into plain names the names under root bound to a declaration inside leaving, a
// record about to leave the notebook (deleted, or taken into the undo journal): none may go on
// naming a declaration that is freed with it later.
void UnbindVarsOfDeclarationsIn(ObjHandle root, ObjHandle leaving);

}  // namespace zv
