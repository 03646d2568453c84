// The shared current objects of the engine: the theory a computation runs in and the root of the
// current document. Set around computations and when a view activates.
#pragma once

#include "core/objects.h"

namespace zv {

ObjHandle CurrentTheory();
void SetCurrentTheory(ObjHandle container);
ObjHandle CurrentRoot();
void SetCurrentRoot(ObjHandle root);

}  // namespace zv
