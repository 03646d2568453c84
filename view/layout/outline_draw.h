// Drawing a container's propositions as an outline: each shown row, and the background between
// them.
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// Draws every proposition that is present and not hidden, then restores the port's colours.
void DrawContainer(ObjHandle container);
// Paints the part of zone that the container's shown propositions do not cover (their boxes
// moved by the drawing origin) in the port's background colour.
void PropRegion(const Zone& zone, ObjHandle container);

}  // namespace zv
