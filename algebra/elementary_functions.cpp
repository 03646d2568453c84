#include "algebra/elementary_functions.h"

namespace zv {

// The table of built-in functions and their inverses is not installed yet: no function has a
// known inverse.
ObjHandle ApplyInverseFunction(ObjHandle, ObjHandle) { return kNoObj; }
ObjHandle CancelInverseCall(ObjHandle call) { return call; }

}  // namespace zv
