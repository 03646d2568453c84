// Helpers of the notebook text tests: the Text operation's output as a string, and conclusions
// with sources.
#pragma once

#include <initializer_list>
#include <string>

#include "core/objects.h"

namespace zv::test {

// The text of obj as a clipboard copy writes it (CR LF line ends), from a fresh line.
std::string TextOf(ObjHandle obj, bool rounded = false, bool steps = false);
// A conclusion of expr (taken over) that depends on sources.
ObjHandle MakeConclusion(ObjHandle expr, std::initializer_list<ObjHandle> sources);

}  // namespace zv::test
