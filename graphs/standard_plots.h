// The plot records the graph commands make over a graph's bound names: contour and density
// plots, vector fields (2D and 3D) and shaded surfaces.
#pragma once

#include "core/objects.h"

namespace zv {

// The plot ((x, y), x = left...right, y = bottom...top, z) of a mesh kind: 'D' a density plot
// (no mesh, opaque, black to white), 'O' a contour plot.
ObjHandle NewMeshPlot(ObjType type, ObjHandle x, ObjHandle y, ObjHandle z);
// The vector field plot of arrows along z from the points (x, y) of (x = left...right)
// (y = bottom...top).
ObjHandle NewVectorFieldPlot(ObjHandle x, ObjHandle y, ObjHandle z);
// The surface plot (x, y, z) over x = west...east and y = south...north, coloured by z =
// bottom...top: meshed, white, solid colour mapping, lit by the "Optical" value.
ObjHandle NewShadedSurface(ObjHandle x, ObjHandle y, ObjHandle z, int optical);
// The same look for the surface plot of point over two ranges with the colour value (all taken
// over).
ObjHandle NewShadedSurfaceOf(ObjHandle point, ObjHandle across, ObjHandle along, ObjHandle value, int optical);
// The 3D vector field plot of arrows along field from the points (x, y, z) of (x = west...east)
// (y = south...north) (z = bottom...top).
ObjHandle NewVectorFieldPlot3D(ObjHandle x, ObjHandle y, ObjHandle z, ObjHandle field);

}  // namespace zv
