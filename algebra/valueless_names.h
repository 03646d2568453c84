// The names of an expression that stand for no value: parameters, declared or not, that a check
// at sample points gives numbers to.
#pragma once

#include <vector>

#include "core/objects.h"

namespace zv {

// The leaf names of e, each once, other than built-ins, the function place of calls and
// `except` (an integration variable; may be null), that cannot be calculated or calculate to
// no finite value. The handles are
// e's own nodes.
std::vector<ObjHandle> ValuelessNames(ObjHandle e, ObjHandle except = kNoObj);

// A copy of e with each of names replaced by the number of values at the same index.
ObjHandle WithNumbersFor(ObjHandle e, const std::vector<ObjHandle>& names,
                         const std::vector<double>& values);

}  // namespace zv
