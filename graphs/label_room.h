// Where an axis label may stand in the current graph: inside its frame, clear of the controls in
// its corners (the button column at the top right, the squares at the bottom corners and the
// kind icon at the top left).
#pragma once

#include "base/zone.h"

namespace zv {

// The box moved sideways as little as it takes to stand within the current graph's frame and
// beside the corner controls it would meet; unchanged while the graph has no box.
Zone KeptInLabelRoom(Zone box);

}  // namespace zv
