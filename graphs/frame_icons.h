// The icons in the corners of a graph's frame: the resize grip at the bottom right, the graph's
// kind (2D or 3D) at the top left and, in 3D, the face of the cube nearest the eye at the bottom
// left, each in a square of the layout's icon side set off by a double rule.
#pragma once

#include "core/objects.h"

namespace zv {

class oGr;

// Draws the current graph's frame icons when the notebook shows icons.
void DrawFrameIcons(oGr& port);

}  // namespace zv
