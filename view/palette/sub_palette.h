// The sub-palette a group button opens: one of the built-in grids, or for the name groups the
// page of declared names the name palette keeps.
#pragma once

#include "view/palette/palette_grid.h"

namespace zv {

// The sub-palette a group code opens (its slot is the code's low byte; slots 8-12 are the name
// pages once built), or null for an empty slot.
const PaletteGrid* SubPalette(int groupCode);

}  // namespace zv
