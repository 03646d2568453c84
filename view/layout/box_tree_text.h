// The laid-out box tree as text, one object a line, for reading and for golden comparisons:
//
//   + [0 0 30 13] axis 7 level 0
//     ' [0 0 10 13] axis 7 level 0 "a"
//
// Each box is relative to its parent's (left, top, right, bottom); "brackets N" follows when the
// parent brackets the object (N its bracket level). Leaves show their text.
#pragma once

#include <string>

#include "core/objects.h"

namespace zv {

std::string BoxTreeText(ObjHandle root);

}  // namespace zv
