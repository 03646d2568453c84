// Making sure a name is declared a variable in a container before something uses it as one.
#pragma once

#include "core/objects.h"

namespace zv {

// Declares text a variable at the top of container unless container already declares it one.
void EnsureVariable(const char* text, ObjHandle container);

}  // namespace zv
