// The container records themselves: where a container's propositions start among its slots, and
// making an empty main theory or case theory. The operations on their propositions are in
// core/containers.h.
#pragma once

#include "core/objects.h"

namespace zv {

class NotebookDoc;

// The index of a container's first proposition slot: 'M' 2, 'T' 1, 'G' 76, 'Z' 102; any other
// type stops the program ("FirstProp").
int FirstProp(ObjHandle container);
int PropCount(ObjHandle container);

// A new root 'M' that points back to doc, and a new case theory 'T'; both without propositions.
ObjHandle NewMainTheory(NotebookDoc* doc);
ObjHandle NewCaseTheory();

}  // namespace zv
