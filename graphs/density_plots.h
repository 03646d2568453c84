// Surface plots ('D') in a 2D graph are density plots: every cell of the plot's mesh is filled
// with the colour its value expression gives at the cell's centre, as the plot's colour mapping
// says (v = lo...hi maps lo to the first colour and hi to the second). A cell whose colour is
// undefined is drawn as a frame only; a cell with a corner that cannot be placed is left out.
#pragma once

#include "core/objects.h"

namespace zv {

class oGr;

// The 2D pass entry of a surface plot.
void DrawSurfacePlot(oGr& port, ObjHandle plot);

}  // namespace zv
