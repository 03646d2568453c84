#include "algebra/rules.h"

namespace zv {

// No theory holds rule records yet, so no rule ever matches.
ObjHandle ApplyUserRules(ObjHandle expr, int) { return expr; }

}  // namespace zv
