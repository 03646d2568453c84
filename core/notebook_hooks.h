// Hooks the notebook core offers the rest of the program at fixed points: around a numeric
// evaluation met inside a name's definition, a function's definition or a matrix element; when
// an object is copied as text or by a key; and for the folder the Edit Starter Library command
// opens.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kStarterLibraryPathSize = 1024;

// Before such an evaluation the user may interrupt it (594); after it nothing is done.
void BeginCalcHook(ObjHandle obj);
void EndCalcHook();
// Nothing is done when an object is copied.
void ObjCopyHook(ObjHandle obj);
// The starter library's path for its edit command: the buffer (kStarterLibraryPathSize bytes)
// is left as it is, so the command keeps its own choice.
void GetStarterLibraryPath(char* buffer);

}  // namespace zv
