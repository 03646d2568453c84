// What the engine and the dialogs ask about declared names: a variable's knowledge entry, whether
// two variables are declared independent, and another variable of an expression.
#pragma once

#include "core/objects.h"
#include "numeric/knowledge.h"

namespace zv {

// The knowledge entry of a variable (a declared name, or one subscripted), made when it has none
// yet, so that the name lists show it: 659 when obj is not a variable.
KnowledgeEntry* GetVarKnowledge(ObjHandle obj);

// Whether two variables are declared independent of each other. Never for a variable and
// itself. A built-in name is independent of every variable, except the differential d, which
// acts on them. Otherwise both must be named by the same independence declaration, or one of
// them by a declaration of independence from all variables.
bool VarsInteract(ObjHandle x, ObjHandle y);

// The first variable of tree, in pre-order, that is not equal to a or b (either may be null),
// is not a built-in name unless includeBuiltins, and has commutativity class commuteClass or 2
// (scalar); null when there is none. A variable is taken whole: the names inside a subscripted
// variable are not looked at on their own.
ObjHandle FindOtherVariable(ObjHandle tree, ObjHandle a, ObjHandle b, int commuteClass,
                            bool includeBuiltins);

}  // namespace zv
