// Helpers of the notebook text tests: the Text operation's output as a string.
#pragma once

#include <string>

#include "core/objects.h"

namespace zv::test {

// The text of obj as a clipboard copy writes it (CR LF line ends), from a fresh line.
std::string TextOf(ObjHandle obj, bool rounded = false, bool steps = false);

}  // namespace zv::test
